#include "zvMarkupFilters.h"

#include <array>
#include "zvPcre.h"

namespace {

const std::array<const char*, 6> BlockOpeners = {"TS", "RF", "TS1", "TS2", "TS3", "NB"};
const std::array<const char*, 6> BlockClosers = {"Ts", "Rf", "Ts1", "Ts2", "Ts3", "Nb"};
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

void ToPlainText(QByteArray& text, std::vector<int>* positions)
{
    QByteArray out;
    out.reserve(text.size());
    int depth = 0;
    bool pending = false;
    bool inTag = false;
    bool nameDone = false;
    QByteArray name;
    for (const char c : std::as_const(text)) {
        if (c == '<') {
            inTag = true;
            nameDone = false;
            name.clear();
        } else if (c == '>') {
            if (inTag && !name.isEmpty()) {
                if (IsOneOf(name, BlockClosers))
                    depth = std::max(0, depth - 1);
                else if (IsOneOf(name, BlockOpeners))
                    ++depth;
                if (depth == 0 && name.size() >= 2 && name[0] == 'C'
                    && (name[1] == 'I' || name[1] == 'L' || name[1] == 'M'))
                    pending = true;
                else if (depth > 0 && name.startsWith("TS"))
                    pending = true;
            }
            inTag = false;
        } else if (inTag) {
            if (c == ' ') {
                nameDone = nameDone || !name.isEmpty();
            } else if (!nameDone && name.size() < 254) {
                name += c;
            }
        } else if (depth == 0) {
            if (pending) {
                out += Placeholder;
                pending = false;
            }
            out += c;
        }
    }
    // A mark becomes a blank only where no blank stands beside it already.
    text.clear();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != Placeholder) {
            text += out[i];
            continue;
        }
        const bool blankBefore = !text.isEmpty() && text.back() == ' ';
        const bool blankAfter = i + 1 < out.size() && out[i + 1] == ' ';
        if (blankBefore || blankAfter)
            continue;
        text += ' ';
        if (positions)
            positions->push_back(int(text.size()));
    }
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
