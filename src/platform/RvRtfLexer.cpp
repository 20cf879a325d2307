/*
 * Next chooses the token by its first byte and leaves everything after a backslash to ReadControl.
 * Both share m_pos, which only moves forward, and once the data is used up Next keeps returning
 * End. Token names are views into the input bytes, so that buffer has to outlive the tokens.
 */
#include "RvRtfLexer.h"
#include <climits>

namespace {
RvRtfLexer::Token Make(RvRtfLexer::Kind k)
{
    RvRtfLexer::Token t;
    t.kind = k;
    return t;
}
inline bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

RvRtfLexer::Token RvRtfLexer::Next()
{
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            return Make(Kind::GroupStart);
        }
        if (c == '}') {
            ++m_pos;
            return Make(Kind::GroupEnd);
        }
        if (c == '\\')
            return ReadControl();
        if (c == '\r' || c == '\n' || c == 0) {
            ++m_pos;  // line ends carry no meaning in RTF
            continue;
        }
        const qsizetype start = m_pos;
        while (m_pos < n) {
            const char d = m_data[m_pos];
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == 0)
                break;
            ++m_pos;
        }
        Token t = Make(Kind::Text);
        t.name = m_data.sliced(start, m_pos - start);
        return t;
    }
    return Make(Kind::End);
}

RvRtfLexer::Token RvRtfLexer::ReadControl()
{
    const qsizetype n = m_data.size();
    ++m_pos;  // the backslash
    if (m_pos >= n)
        return Make(Kind::End);
    const char c = m_data[m_pos];
    if (!IsAlpha(c)) {
        ++m_pos;
        if (c == '\'') {
            const int hi = m_pos < n ? HexValue(m_data[m_pos]) : -1;
            const int lo = m_pos + 1 < n ? HexValue(m_data[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken escape: take what is there as nothing.
                if (hi >= 0)
                    ++m_pos;
                // The token has symbol 0. In \'4x only the 4 is dropped, and x is then read as
                // text.
                return Make(Kind::Symbol);
            }
            m_pos += 2;
            Token t = Make(Kind::Hex);
            // \'e9 gives 14 * 16 + 9 = 233.
            t.param = hi * 16 + lo;
            return t;
        }
        if (c == '\r' || c == '\n') {
            Token t = Make(Kind::Word);  // "\<newline>" is a paragraph mark
            t.name = QByteArrayView("par");
            return t;
        }
        Token t = Make(Kind::Symbol);
        t.symbol = c;
        return t;
    }
    const qsizetype start = m_pos;
    while (m_pos < n && IsAlpha(m_data[m_pos]))
        ++m_pos;
    Token t = Make(Kind::Word);
    t.name = m_data.sliced(start, std::min<qsizetype>(m_pos - start, 32));
    bool neg = false;
    // A minus belongs to the parameter only when a digit follows; otherwise it is left for the
    // text.
    if (m_pos < n && m_data[m_pos] == '-' && m_pos + 1 < n && IsDigit(m_data[m_pos + 1])) {
        neg = true;
        ++m_pos;
    }
    if (m_pos < n && IsDigit(m_data[m_pos])) {
        long long v = 0;
        while (m_pos < n && IsDigit(m_data[m_pos])) {
            // Past INT_MAX further digits are skipped but not added, so v can't overflow and no
            // digits spill into the text.
            if (v <= INT_MAX)
                v = v * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        v = std::min<long long>(v, INT_MAX);
        t.hasParam = true;
        t.param = int(neg ? -v : v);
    }
    // One space ends the control word and is swallowed with it; a second one is text.
    if (m_pos < n && m_data[m_pos] == ' ')
        ++m_pos;
    // The data is taken by count, as its bytes may be braces or backslashes. A missing or negative
    // count takes nothing, and \bin10 with 4 bytes left takes 4.
    if (t.name == QByteArrayView("bin")) {
        const qsizetype len = t.hasParam && t.param > 0 ? std::min<qsizetype>(t.param, n - m_pos) : 0;
        Token b = Make(Kind::Bin);
        b.name = m_data.sliced(m_pos, len);
        m_pos += len;
        return b;
    }
    return t;
}
