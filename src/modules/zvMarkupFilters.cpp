#include "zvMarkupFilters.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "zvPcre.h"

namespace {

const std::array<const char*, 17> HtmlNames = {"html", "meta", "body", "head", "title", "table",
                                                "br", "p", "div", "span", "class", "b",
                                                "i", "u", "font", "center", "a"};

constexpr char Placeholder = 7;

template <size_t N>
bool IsOneOf(const QByteArray& name, const std::array<const char*, N>& names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

const TPcre& HidePattern()
{
    static const TPcrePtr re = TPcre::Compile(
        "(<(?P<b1>TS[123]?)>(?P<c1>.*?)<(?P<e1>Ts[123]?)>)|(<(?P<b2>RF[^>]*)>(?P<c2>.*?)<(?P<e2>Rf)>)"
        "|(<(?P<b3>NB[^>]*)>(?P<c3>.*?)<(?P<e3>Nb)>)");
    return *re;
}

const TPcre& RestorePattern()
{
    static const TPcrePtr re = TPcre::Compile("<((T)S[123]?|(R)F[^>]*|(N)B[^>]*?)~\\.*~(Ts[123]?|Rf|Nb)>");
    return *re;
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '/' || c == '_';
}

// Replaces every match of re by what make returns for it.
template <typename F>
QByteArray ReplaceEach(const QByteArray& text, const TPcre& re, F make)
{
    QByteArray out;
    int from = 0;
    for (const TPcreMatch& m : re.MatchAll(text)) {
        out += text.mid(from, m.Start() - from);
        out += make(m);
        from = m.End();
    }
    out += text.mid(from);
    return out;
}

// Index of the first "<" or ">" at or after from; n when there is none. Sixteen bytes at
// a time where the processor allows: verse markup is scanned for every verse of a Bible.
qsizetype NextTagEdge(const char* buf, qsizetype from, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i gt = _mm_set1_epi8('>');
    for (; from + 16 <= n; from += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lt), _mm_cmpeq_epi8(x, gt)));
        if (mask)
            return from + __builtin_ctz(unsigned(mask));
    }
#endif
    while (from < n && buf[from] != '<' && buf[from] != '>')
        ++from;
    return from;
}

// +1 for the name of a block opener (TS, TS1..TS3, RF, NB), -1 for its closer (Ts,
// Ts1..Ts3, Rf, Nb), else 0; tested without building a string, since this runs per tag.
int BlockTagKind(const char* name, qsizetype len)
{
    if (len == 3)
        return name[0] == 'T' && name[2] >= '1' && name[2] <= '3' ? (name[1] == 'S' ? 1 : name[1] == 's' ? -1 : 0) : 0;
    if (len != 2)
        return 0;
    const char a = name[0], b = name[1];
    if ((a == 'T' && b == 'S') || (a == 'R' && b == 'F') || (a == 'N' && b == 'B'))
        return 1;
    if ((a == 'T' && b == 's') || (a == 'R' && b == 'f') || (a == 'N' && b == 'b'))
        return -1;
    return 0;
}

} // namespace

namespace Filters {

QByteArray TagName(const QByteArray& tagText)
{
    qsizetype i = 0;
    while (i < tagText.size() && !IsNameChar(tagText[i]))
        ++i;
    qsizetype j = i;
    while (j < tagText.size() && IsNameChar(tagText[j]))
        ++j;
    return tagText.mid(i, j - i);
}

// Both passes work in place: the first writes behind where it reads (a tag that asks for a
// separator is at least two bytes long and writes nothing, which leaves room for the mark),
// the second only drops or replaces marks. The search runs this on every verse of a Bible.
void ToPlainText(QByteArray& text, std::vector<int>* positions)
{
    const qsizetype n = text.size();
    if (n == 0 || (!text.contains('<') && !text.contains('>')))
        return;
    char* buf = text.data();
    int depth = 0;
    bool pending = false;  // a mark waits for the next visible character
    bool marks = false;
    qsizetype i = 0, w = 0;
    while (i < n) {
        // A run of text, kept outside blocks.
        const qsizetype end = NextTagEdge(buf, i, n);
        if (end > i && depth == 0) {
            if (pending) {
                buf[w++] = Placeholder;
                pending = false;
                marks = true;
            }
            memmove(buf + w, buf + i, size_t(end - i));
            w += end - i;
        }
        i = end;
        if (i >= n)
            break;
        if (buf[i] == '>') {  // a ">" outside a tag is dropped
            ++i;
            continue;
        }
        // A tag: its name is the first run of non-blanks; a "<" inside starts it over.
        qsizetype j = i + 1, nameAt = 0, nameLen = 0;
        for (;;) {
            const qsizetype edge = NextTagEdge(buf, j, n);
            while (j < edge && buf[j] == ' ')
                ++j;
            nameAt = j;
            while (j < edge && buf[j] != ' ')
                ++j;
            nameLen = std::min<qsizetype>(j - nameAt, 254);
            j = edge;
            if (j < n && buf[j] == '<') {
                ++j;
                continue;
            }
            break;
        }
        if (j >= n)
            break;  // an unclosed tag drops the rest
        if (nameLen > 0) {
            const char* name = buf + nameAt;
            const int block = BlockTagKind(name, nameLen);
            if (block < 0)
                depth = std::max(0, depth - 1);
            else if (block > 0)
                ++depth;
            if (depth == 0 && nameLen >= 2 && name[0] == 'C' && (name[1] == 'I' || name[1] == 'L' || name[1] == 'M'))
                pending = true;
            else if (depth > 0 && nameLen >= 2 && name[0] == 'T' && name[1] == 'S')
                pending = true;
        }
        i = j + 1;
    }
    if (!marks && !memchr(buf, Placeholder, size_t(w))) {
        text.truncate(w);
        return;
    }
    // A mark becomes a blank only where no blank stands beside it already.
    qsizetype out = 0;
    for (qsizetype i = 0; i < w; ++i) {
        if (buf[i] != Placeholder) {
            buf[out++] = buf[i];
            continue;
        }
        const bool blankBefore = out > 0 && buf[out - 1] == ' ';
        const bool blankAfter = i + 1 < w && buf[i + 1] == ' ';
        if (blankBefore || blankAfter)
            continue;
        buf[out++] = ' ';
        if (positions)
            positions->push_back(int(out));
    }
    text.truncate(out);
}

bool HasHtmlTags(const QByteArray& text)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf('<', from);
        if (open < 0)
            return false;
        const qsizetype close = text.indexOf('>', open + 1);
        if (close < 0)
            return false;
        const QByteArray name = TagName(text.mid(open + 1, close - open - 1)).toLower();
        if (IsOneOf(name, HtmlNames))
            return true;
        from = close + 1;
    }
}

void HideTitlesAndNotes(QByteArray& text, QByteArrayList& list)
{
    list.clear();
    if (!text.contains('<'))
        return;
    text = ReplaceEach(text, HidePattern(), [&](const TPcreMatch& m) {
        const QByteArray content = m.Named("c1") + m.Named("c2") + m.Named("c3");
        list.append(content);
        return "<" + m.Named("b1") + m.Named("b2") + m.Named("b3") + "~" + QByteArray(content.size(), '.') + "~"
               + m.Named("e1") + m.Named("e2") + m.Named("e3") + ">";
    });
}

void RestoreTitlesAndNotes(QByteArray& text, const QByteArrayList& list)
{
    if (list.isEmpty())
        return;
    qsizetype counter = 0;
    text = ReplaceEach(text, RestorePattern(), [&](const TPcreMatch& m) {
        const QByteArray content = counter < list.size() ? list[counter] : QByteArray();
        ++counter;
        return "<" + m.Group(1) + ">" + content + "<" + m.Group(5) + ">";
    });
}

void RemoveTags(QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    bool inTag = false;
    for (const char c : std::as_const(text)) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    text = out;
}

} // namespace Filters
