/*
 * Text helpers for bytes and UTF-16: splitting and joining lists, picking values out of tags,
 * escaping text for links and testing which scripts a text uses. Rules that serve both text types
 * are templates in the unnamed namespace, and the public pairs only choose the type. The regular
 * expression functions share one compile step that turns a bad pattern into an exception, while a
 * search without a match gives an empty or false result. The functions share no changing state, so
 * calls need no particular order.
 */
#include "zvStrings.h"
#include <algorithm>
#include <QStringView>
#include <QUuid>
#include "zvErrors.h"
#include "zvPcre.h"

namespace {
// The cast keeps bytes within 0 to 255. Where char is signed, 0xE9 would otherwise widen to a huge
// number instead of 233.
uint CodeOf(char c) { return static_cast<unsigned char>(c); }
uint CodeOf(QChar c) { return c.unicode(); }
bool IsQuote(uint c) { return c == '"' || c == '\''; }

template <typename S>
S UnquoteT(const S& text)
{
    // The length test leaves a lone quote alone, as its first and last character are the same one.
    // Only the outer pair goes, so "'a'" keeps its apostrophes.
    if (text.size() >= 2 && IsQuote(CodeOf(text.front())) && text.front() == text.back())
        return text.mid(1, text.size() - 2);
    return text;
}

// Trims blanks and control characters (everything up to U+0020) from both ends.
template <typename S>
S TrimControls(const S& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && CodeOf(s.at(b)) <= 0x20)
        ++b;
    // Stopping at b means a text of nothing but blanks ends with b equal to e and gives an empty
    // result.
    while (e > b && CodeOf(s.at(e - 1)) <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Finds the name, then the next "=", then the value's bounds. With the name n, the text a n= "x y"
// b has "=" at 3, the opening quote at 5 and the closing one at 9, so end is 10 and the result is
// x y.
template <typename S>
S AttrValueT(const S& text, const S& name)
{
    // An empty name would be found at position 0 and return the first value in the text.
    if (name.isEmpty())
        return S();
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return S();
    const qsizetype len = text.size();
    qsizetype eq = -1;
    // An "=" in the last place has no value after it, so leaving it out still gives an empty
    // result.
    for (qsizetype i = at + name.size(); i < len - 1; ++i) {  // the last character is not examined
        if (CodeOf(text.at(i)) == '=') {
            eq = i;
            break;
        }
    }
    if (eq < 0)
        return S();
    qsizetype start = eq + 1;
    while (start < len && (CodeOf(text.at(start)) == ' ' || CodeOf(text.at(start)) == '\t'))
        ++start;
    if (start >= len)
        return S();
    qsizetype end = len;  // exclusive
    const uint first = CodeOf(text.at(start));
    for (qsizetype i = start + 1; i < len; ++i) {
        const uint c = CodeOf(text.at(i));
        // The first character decides what ends the value: the same quote again, or a blank or tab
        // when it is unquoted. A quote that is never closed runs to the end of the text and stays
        // in the result.
        const bool stop = IsQuote(first) ? c == first : (c == ' ' || c == '\t');
        if (stop) {
            end = i + 1;
            break;
        }
    }
    // The slice includes the character that stopped the scan: unquoting removes a closing quote,
    // trimming removes a blank or tab. Trimming comes last, so blanks just inside the quotes go
    // too.
    return TrimControls(UnquoteT(text.mid(start, end - start)));
}

// Compares single UTF-16 units with inclusive ranges. Characters above U+FFFF arrive as two
// surrogates, so they can't match a range given by their code point.
bool AnyCodeUnitIn(const QString& text, std::initializer_list<std::pair<char16_t, char16_t>> ranges)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        for (const auto& r : ranges)
            if (u >= r.first && u <= r.second)
                return true;
    }
    return false;
}

TPcrePtr CompileOrThrow(const QByteArray& pattern, unsigned options)
{
    QString error;
    TPcrePtr re = TPcre::Compile(pattern, options, &error);
    if (!re)
        throw EZvError(QStringLiteral("Invalid regular expression \"%1\": %2")
                           .arg(QString::fromUtf8(pattern), error));
    return re;
}
}

// A number too large for int fails the conversion as letters do, and also gives 0.
int StrToIntOrZero(const QByteArray& text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

bool IsLetterChar(QChar c)
{
    const char16_t u = c.unicode();
    return c.isLetter() || (u >= 0x4E00 && u <= 0x9FC3) || (u >= 0xAC00 && u <= 0xD7A3);
}

bool IsLetterOrDigitChar(QChar c) { return IsLetterChar(c) || c.isNumber(); }

QByteArray RegexExtract(const QByteArray& subject, const QByteArray& pattern, int from, unsigned options)
{
    // Cutting makes a new subject, so "^" matches at the cut and a lookbehind can't see the text
    // before it. With from 3, "abcd" is searched as "cd".
    const QByteArray s = from > 1 ? subject.mid(from - 1) : subject;
    const TPcrePtr re = CompileOrThrow(pattern, options);
    TPcreMatch m;
    if (!re->Match(s, 0, &m))
        return {};
    QByteArray out;
    // Counting from 1 leaves out group 0, the whole match, so a pattern needs parentheses to
    // return text.
    for (int i = 1; i <= m.GroupCount(); ++i)
        out += m.Group(i);
    return out;
}

bool RegexMatches(const QByteArray& subject, const QByteArray& pattern, unsigned options)
{
    return CompileOrThrow(pattern, options)->Match(subject);
}

namespace GlobalUtils {

QString UnquoteW(const QString& text) { return UnquoteT(text); }
QByteArray Unquote(const QByteArray& text) { return UnquoteT(text); }

void SplitString(const QByteArray& text, char separator, QByteArrayList& list)
{
    qsizetype start = 0;
    for (qsizetype i = text.indexOf(separator); i >= 0; i = text.indexOf(separator, start)) {
        list.append(text.mid(start, i - start));
        start = i + 1;
    }
    // After a final separator start equals the size and nothing is added: "a,,b," gives "a", ""
    // and "b". An empty text adds nothing.
    if (start < text.size())
        list.append(text.mid(start));
}

void SplitWideString(const QString& text, QChar separator, QStringList& list)
{
    list.clear();
    QStringView rest(text);
    const qsizetype nul = rest.indexOf(QChar(0));
    if (nul >= 0)
        rest = rest.left(nul);
    qsizetype start = 0;
    for (qsizetype i = rest.indexOf(separator); i >= 0; i = rest.indexOf(separator, start)) {
        // Unquoting follows splitting, so quotes don't protect a separator: "a,b" in quotes still
        // becomes two pieces, each keeping its single quote.
        list.append(UnquoteW(rest.mid(start, i - start).toString()));
        start = i + 1;
    }
    if (start < rest.size())
        list.append(UnquoteW(rest.mid(start).toString()));
}

QByteArray JoinStrings(const QByteArrayList& list, const QByteArray& separator)
{
    return list.join(separator);  // sizes the result once
}

QString JoinWideStrings(const QStringList& list, const QString& separator)
{
    return list.join(separator);
}

std::vector<int> SplitEvenly(int total, int count)
{
    if (count < 1)
        throw ERangeError();
    // Floor division keeps the sum equal to total for negative totals as well.
    int base = total / count;
    int rest = total % count;
    // Division in C++ rounds toward zero: -7 / 3 gives base -2 and rest -1. The correction makes
    // them -3 and 2, so the parts are -2, -2 and -3.
    if (rest < 0) {
        --base;
        rest += count;
    }
    std::vector<int> parts(size_t(count), base);
    for (int i = 0; i < rest; ++i)
        ++parts[size_t(i)];
    return parts;
}

QByteArray GetAttrValue(const QByteArray& text, const QByteArray& name) { return AttrValueT(text, name); }
QString GetAttrValueW(const QString& text, const QString& name) { return AttrValueT(text, name); }

QString GetTaggedValue(const QString& text, const QString& marker)
{
    if (marker.isEmpty())
        return {};
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    const qsizetype bar = text.indexOf(u'|', start);
    return bar < 0 ? text.mid(start) : text.mid(start, bar - start);
}

QByteArray UrlEncode(const QByteArray& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // The unsigned value keeps the shift below from giving a negative index. Byte 0xE9 splits
        // into 14 and 9 and is written as "%E9".
        const auto b = static_cast<unsigned char>(c);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                          b == '-' || b == '.' || b == '_';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

QString EscapeLinkValue(const QString& value)
{
    QString s;
    s.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'%': s += QLatin1String("%25"); break;
        case u'=': s += QLatin1String("%3D"); break;
        case u'&': s += QLatin1String("%26"); break;
        case u'#': s += QLatin1String("%23"); break;
        case u'|': s += QLatin1String("%7C"); break;
        default: s += c;
        }
    }
    return s;
}

QString UnescapeLinkValue(const QString& value)
{
    static const struct {
        const char* code;
        char16_t c;
    } kCodes[] = {{"25", u'%'}, {"3D", u'='}, {"26", u'&'}, {"23", u'#'}, {"7C", u'|'}};
    QString s;
    s.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'%' && i + 2 < value.size()) {
            const QStringView hex = QStringView(value).mid(i + 1, 2);
            bool decoded = false;
            for (const auto& k : kCodes) {
                if (hex.compare(QLatin1String(k.code), Qt::CaseInsensitive) == 0) {
                    s += QChar(k.c);
                    // Together with the loop's own step this passes all three characters. The
                    // decoded one is not read again, so "%2523" becomes "%23" and not "#".
                    i += 2;
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        s += value[i];
    }
    return s;
}

int FindDashOrComma(const QString& text)
{
    // The order is the priority, since each mark is sought in the whole text before the next. In
    // "1,3-5" the hyphen at index 3 wins and the result is 4.
    static const char16_t kMarks[] = {u'-', 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, u','};
    for (const char16_t mark : kMarks) {
        const qsizetype at = text.indexOf(QChar(mark));
        if (at >= 0)
            return int(at) + 1;
    }
    return 0;
}

QString ReplaceInvalidFileChars(const QString& fileName, QChar replacement)
{
    static const QString kInvalid = QStringLiteral("\\/:*?\"<>|");
    QString s = fileName;
    for (QChar& c : s)
        if (kInvalid.contains(c))
            c = replacement;
    return s;
}

QString Abbreviate(const QString& text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // A negative limit counts as 0. The dots come on top of the limit: "abcdef" with 4 becomes
    // "abcd...", seven characters.
    qsizetype keep = std::max(0, maxLength);
    // Never leave half of a surrogate pair: it would turn into a replacement character.
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + QStringLiteral("...");
}

uint32_t HashText(const QString& text)
{
    // An empty text hashes to 0. For "ab", h is 97 after the first unit, then 388 xor 98, which is
    // 486.
    uint32_t h = 0;
    for (const QChar c : text)
        h = ((h << 2) | (h >> 30)) ^ c.unicode();
    return h;
}

QByteArray NewGuidHex()
{
    const QUuid id = QUuid::createUuid();
    QByteArray bytes;
    bytes.reserve(16);
    // Data1..Data3 are little-endian in memory, Data4 is a plain byte array.
    for (int i = 0; i < 4; ++i)
        bytes += char((id.data1 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i)
        bytes += char((id.data2 >> (8 * i)) & 0xFF);
    for (int i = 0; i < 2; ++i)
        bytes += char((id.data3 >> (8 * i)) & 0xFF);
    for (const uchar b : id.data4)
        bytes += char(b);
    // The first three fields read byte-reversed against the usual printed form: a data1 of
    // 0x01020304 gives "04030201".
    return bytes.toHex().toUpper();
}

bool HasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool HasHebrew(const QString& text) { return AnyCodeUnitIn(text, {{0x0590, 0x05FF}}); }

bool HasGreek(const QString& text) { return AnyCodeUnitIn(text, {{0x0342, 0x03CE}, {0x1F00, 0x1FFE}}); }

// The first range contains the Hebrew block, so text that passes HasHebrew passes here too.
bool HasComplexScript(const QString& text)
{
    return AnyCodeUnitIn(text, {{0x0530, 0x06FF},
                                {0x0900, 0x0C7F},
                                {0x0D00, 0x0E7F},
                                {0x10A0, 0x10FF},
                                {0x1900, 0x194F},
                                {0x1C00, 0x1C7F},
                                {0xA800, 0xA82F},
                                {0xA880, 0xA8DF}});
}

// Kana and Hangul count as well as ideographs, so purely Korean text passes.
bool HasCjk(const QString& text)
{
    return AnyCodeUnitIn(text, {{0x1100, 0x11FF},
                                {0x3040, 0x30FF},
                                {0x3130, 0x318F},
                                {0x31F0, 0x31FF},
                                {0x4E00, 0x9FC3},
                                {0xAC00, 0xD7AF}});
}

bool IsRightToLeftText(const QString& text)
{
    bool rtl = false;
    // Whole code points are needed because right-to-left scripts also exist above U+FFFF, where
    // single surrogates tell nothing. Digits and punctuation decide nothing: Hebrew with "123" is
    // right-to-left, but one Latin letter makes it false.
    for (const char32_t cp : text.toUcs4()) {
        const QChar::Direction d = QChar::direction(cp);
        if (d == QChar::DirL)
            return false;
        if (d == QChar::DirR || d == QChar::DirAL)
            rtl = true;
    }
    return rtl;
}

}
