// The converter's tag callback: the meaning of every tag of module markup in RTF.
#include <algorithm>
#include <cstring>
#include "TParsingHelper.h"
#include "zvFilters.h"
#include "zvFiltersInternal.h"
#include "zvRtfColor.h"
#include "zvStrings.h"

using namespace Filters;
using namespace MarkupRtf;

namespace {

// One row of the table below: a tag name, compared exactly and with case, and the RTF written in
// its place.
struct TSimpleTag {
    const char* Name;
    const char* Code;
};

// Tags that stand for a fixed RTF code. Colour numbers refer to the view's colour table:
// 1 added words, 2 words of Jesus, 3 Strong's, 4 morphology, 5 notes, 6 cross-references,
// 7 headings.
const TSimpleTag SimpleTags[] = {
    {"PI", "\\li600\\fi0 "},   {"PI1", "\\li600\\fi0 "},  {"PI2", "\\li900\\fi0 "},
    {"PI3", "\\li1200\\fi0 "}, {"PI4", "\\li1500\\fi0 "}, {"PI5", "\\li1800\\fi0 "},
    {"PI6", "\\li2100\\fi0 "}, {"PI7", "\\li2400\\fi0 "}, {"PI0", "\\li0\\fi0 "},
    {"Pi0", "\\li0\\fi0 "},    {"PF0", "\\fi-15 "},       {"PF", "\\fi300 "},
    {"PF1", "\\fi300 "},       {"PF2", "\\fi600 "},       {"PF3", "\\fi900 "},
    {"PF4", "\\fi1200 "},      {"PF5", "\\fi1500 "},      {"PF6", "\\fi1800 "},
    {"PF7", "\\fi2100 "},      {"CM", "\\par\\sb140\\ "}, {"CL", "\\line\\ "},
    {"CI", "\\par\\sb20\\sa20\\ "}, {"br", "\\line\\ "},  {"p", "\\par\\sb140 "},
    {"FR", "{\\cf2 "},         {"Fr", "}"},               {"FU", "{\\ul "},
    {"Fu", "}"},               {"u", "{\\ul "},           {"/u", "}"},
    {"i", "{\\i "},            {"/i", "}"},               {"b", "{\\b "},
    {"/b", "}"},               {"s", "{\\strike "},       {"/s", "}"},
    {"sup", "{\\super "},      {"/sup", "}"},             {"sub", "{\\sub "},
    {"/sub", "}"},             {"font", "{"},             {"/font", "}"},
    {"span", "{"},             {"/span", "}}"},           {"ltr", "{\\ltrch "},
    {"/ltr", "}"},             {"rtl", "{\\rtlch "},      {"/rtl", "}"},
};

// Answers null for a name that is not in the table, which sends ConvertTag on to its rule for
// unknown tags.
const char* SimpleCode(QByteArrayView name)
{
    for (const TSimpleTag& t : SimpleTags)
        if (name == t.Name)
            return t.Code;
    return nullptr;
}

// The volume's tag rules rewrite tags that begin like the rule's tag (or that the rule's
// tag begins like). A rule that does not compile, or runs into the matching limits, is
// skipped from then on.
void ApplyTagRules(QByteArray& tag, TParseRules& rules)
{
    // The rules run in order, and a later rule sees the tag as the earlier ones left it.
    for (TParseRule& rule : rules) {
        // A rule with an empty Tag would compare zero bytes below and so match whatever tag comes.
        if (!PrepareRule(rule, 0) || rule.Tag.isEmpty())
            continue;
        const qsizetype n = std::min(rule.Tag.size(), tag.size());
        if (std::memcmp(rule.Tag.constData(), tag.constData(), size_t(n)) == 0)
            tag = ApplyRule(rule, tag);
    }
}

// Shown notes keep both of their tags in the output, where ApplyFootnotes finds them after the
// walk. Hidden notes use the walker's skip count, so the opening and closing answers must stay a
// pair.
int FootnoteTag(bool opening, TParsingHelper& s)
{
    if (s.Options.ShowFootnotes) {
        s.FootnotesPending = true;
        return taKeep;
    }
    return opening ? taSkipBegin : taSkipEnd;
}

// Only an RX tag the cross-reference step can read is kept for it; anything else (a
// closing Rx, an RX without book.chapter.verse) would stay in the verse as visible text.
int XrefTag(bool opening, const QByteArray& original, TParsingHelper& s)
{
    if (!s.Options.ShowXrefs || s.Options.OverlayHideOriginal || !opening)
        return taRemove;
    // The test uses the tag as it stood before the volume's rules and the unescaping, because
    // taKeep makes the walker copy that original text into the output.
    if (!s.ExprXref->Match('<' + original + '>'))
        return taRemove;
    s.XrefsPending = true;
    return taKeep;
}

// Turns a title into a paragraph inside a link field that leads nowhere, or has the walker skip
// it. The opening tag leaves two groups open, the field and its result, and the closing tag's "}}"
// ends both.
int TitleTag(QByteArrayView name, QByteArray& out, TParsingHelper& s)
{
    const bool opening = name[1] == 'S';
    const TBibleFormatOptions& o = s.Options;
    // Each heading the renderer already showed from a headings table swallows one title.
    if (!o.ShowHeadings || o.ForeignHeadings || s.SideHeadingsShown > 0) {
        if (opening)
            return taSkipBegin;
        // Counted down on the closing tag, so that both tags of a title see the same count. Taken
        // off at the opening tag, a count of 1 would be 0 by the closing tag, which would then
        // write "}}" for groups that were never opened.
        --s.SideHeadingsShown;
        return taSkipEnd;
    }
    if (opening) {
        // \fs counts half points: 11 points for TS3, 12 for TS2, and bold 12 for the other titles.
        const char* size = name == "TS3" ? "\\fs22" : name == "TS2" ? "\\fs24" : "\\b\\fs24";
        // A title that directly follows another needs no new paragraph, since the closing code of
        // the one before already ended with \par.
        out = s.AfterTitle ? QByteArray() : QByteArray("\\par\\sb120 ");
        out += OpenLinkField(NoLinkTarget, QByteArray(" \\ql") + size + "\\cf7 ");
    } else {
        out = "}}\\par ";
        s.AfterTitle = true;
    }
    return taReplace;
}

int ToggleTag(QByteArrayView name, const QByteArray& tag, QByteArray& out, TParsingHelper& s)
{
    const bool opening = name[1] == 'B' || name[1] == 'T';
    // The toggle attribute is read only while no hidden block is open. After a hidden opening tag
    // the flag stays set, so the closing tag gets its taSkipEnd without needing the attribute.
    if (!s.InHiddenBlock)
        s.InHiddenBlock = !s.IsOptionOn(GlobalUtils::GetAttrValue(tag, "toggle"));
    if (s.InHiddenBlock) {
        if (opening)
            return taSkipBegin;
        s.InHiddenBlock = false;
        return taSkipEnd;
    }
    // A visible ST block keeps its text and loses its tags, while a visible NB block is grouped in
    // a field.
    if (name[0] == 'S')
        return taRemove;
    out = opening ? OpenLinkField(NoLinkTarget, " ") : QByteArray("}}");
    return taReplace;
}

// The brackets stand in fields of their own outside the coloured group, so the closing code ends
// that group before it writes "]".
QByteArray AddedWords(bool opening, const TBibleFormatOptions& o)
{
    if (opening) {
        QByteArray code = o.AddedBrackets ? LinkField(NoLinkTarget, " \\cf1 [") : QByteArray();
        return code + (o.AddedItalic ? "{\\cf1\\i " : "{\\cf1 ");
    }
    return "}" + (o.AddedBrackets ? LinkField(NoLinkTarget, " \\cf1 ]") : QByteArray());
}

// The colour number of a colour attribute: "defclrN" names entry N of the table.
int ColorReference(const QByteArray& value, TParsingHelper& s)
{
    if (value.size() > 6 && value.left(6).compare("defclr", Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int n = value.mid(6).toInt(&ok);
        // "defclr7" gives 7 only if the table has at least eight entries; otherwise the whole
        // value goes on to be read as a colour text.
        if (ok && n >= 0 && size_t(n) < s.ColorTable.size())
            return n;
    }
    return s.ColorNumber(ColorFromText(value));
}

QByteArray FontCodes(const QByteArray& tag, TParsingHelper& s)
{
    QByteArray out;
    if (const QByteArray color = GlobalUtils::GetAttrValue(tag, "color"); !color.isEmpty())
        out += "\\cf" + QByteArray::number(ColorReference(color, s)) + ' ';
    if (const QByteArray size = GlobalUtils::GetAttrValue(tag, "size"); !size.isEmpty()) {
        bool ok = false;
        const qlonglong n = size.toLongLong(&ok);
        const bool relative = size.startsWith('+') || size.startsWith('-');
        // A signed size is relative and moves in steps of 4 half points from 20: "+1" gives 24 (12
        // points) and "-2" gives 12 (6 points). An unsigned "3" gives 26 (13 points).
        const qlonglong half = relative ? 4 * n + 20 : 2 * n + 20;
        if (ok && half >= INT32_MIN && half <= INT32_MAX && n >= INT32_MIN && n <= INT32_MAX)
            out += "\\fs" + QByteArray::number(half) + ' ';
    }
    if (const QByteArray name = GlobalUtils::GetAttrValue(tag, "name").toLower(); !name.isEmpty()) {
        if (name == "[greek]")
            out += "\\f2 ";
        else if (name == "[hebrew]")
            out += "\\f3 ";
        else if (name == "[default]")
            out += "\\f5 ";
        else
            out += "\\f" + QByteArray::number(s.FontNumber(name)) + ' ';
    }
    return out;
}

// A hexadecimal colour is taken only where no letter follows, so names that begin with
// a-f (blue, black, aqua) are read as names.
const TPcre& SpanStylePattern()
{
    // SpanCodes reads the groups by number: 1 to 3 are the first form, its property and its
    // colour; 8 and 9 are the line style and colour of border-bottom. A new capturing bracket
    // would shift them.
    static const TPcrePtr re = TPcre::Compile(
        R"(((background|color)\s*:\s*((#?[0-9a-f]+)(?![a-z])|([a-z]+));?))"
        R"(|((border\-bottom)\s*:.*(solid|dashed|dotted|ridge)\s*((#?[0-9a-f]+)(?![a-z])|([a-z]+));?))");
    return *re;
}

// Whatever the style holds, the answer opens exactly one group. With the "{" from the simple table
// that makes two, which the "}}" of "/span" closes, so even a span without a known style must
// answer "{". Only the first match in the style counts: "color:red; border-bottom:solid blue" sets
// the text colour alone.
QByteArray SpanCodes(const QByteArray& tag, TParsingHelper& s)
{
    TPcreMatch m;
    if (!SpanStylePattern().Match(GlobalUtils::GetAttrValue(tag, "style").toLower(), 0, &m))
        return "{";
    if (m.HasGroup(1)) {
        const QByteArray n = QByteArray::number(ColorReference(m.Group(3), s));
        return (m.Group(2) == "background" ? "{\\chcbpat" : "{\\cf") + n + ' ';
    }
    const QByteArray n = QByteArray::number(ColorReference(m.Group(9), s));
    const QByteArray style = m.Group(8);
    const QByteArray thick = s.Options.ThickUnderline ? "th" : "";
    if (style == "solid")
        return "{\\ul" + thick + "\\ulc" + n + ' ';
    if (style == "dashed")
        return "{\\ul" + thick + "dash\\ulc" + n + ' ';
    if (style == "dotted")
        return "{\\ul" + thick + "d\\ulc" + n + ' ';
    return "{\\uldb\\ulc" + n + ' ';
}

} // namespace

// Tests the tag kinds from special to general, and the first branch that returns decides. A kind
// whose display option is off either answers for itself, as notes and titles do, or falls through
// to the last line, as Strong's and morphology tags do.
int ConvertTag(const QByteArray& original, QByteArray& out, TParsingHelper* state)
{
    if (!state)
        return taRemove;
    TParsingHelper& s = *state;
    const TBibleFormatOptions& o = s.Options;
    QByteArray tag = original;
    // The rules see the tag still RTF-escaped; unescaping comes after them, so a rule's result is
    // unescaped too.
    if (!s.TagRules.empty())
        ApplyTagRules(tag, s.TagRules);
    if (tag.contains('\\'))
        tag = GlobalUtils::UnescapeRtf(tag);
    // This local must outlive name, which is only a view of its bytes.
    const QByteArray nameText = TagName(tag);
    const QByteArrayView name = nameText;
    const qsizetype n = name.size();
    // Missing letters read as 0, so the tests below need no separate check for an empty or
    // one-letter name.
    const char c0 = n > 0 ? name[0] : 0;
    const char c1 = n > 1 ? name[1] : 0;

    if (n > 2 && (c1 == 'G' || c1 == 'H') && o.ShowStrongs) {
        StrongLink(name, s, out);
        return taReplace;
    }
    if (n >= 2 && c0 == 'W' && c1 == 'T' && tag.size() > 2 && o.ShowMorph) {
        out = MorphLink(tag, s);
        return taReplace;
    }
    if (n == 2 && c0 == 'R' && (c1 == 'F' || c1 == 'f'))
        return FootnoteTag(c1 == 'F', s);
    if (n >= 2 && c0 == 'R' && (c1 == 'X' || c1 == 'x'))
        return XrefTag(c1 == 'X', original, s);
    // The level moves by one whatever digit follows: "PI3" adds 1 to it and still gets the \li1200
    // of the table. "Pi" without the 0 has no entry there and ends as an unknown tag.
    if (n >= 2 && c0 == 'P' && (c1 == 'I' || c1 == 'i'))
        s.IndentLevel += c1 == 'I' ? 1 : -1;  // and on to the simple tags
    if ((n == 2 || n == 3) && c0 == 'T' && (c1 == 'S' || c1 == 's'))
        return TitleTag(name, out, s);
    if (n >= 2 && ((c0 == 'N' && (c1 == 'B' || c1 == 'b')) || (c0 == 'S' && (c1 == 'T' || c1 == 't'))))
        return ToggleTag(name, tag, out, s);
    if (n >= 2 && c0 == 'F' && (c1 == 'I' || c1 == 'i')) {
        out = AddedWords(c1 == 'I', o);
        return taReplace;
    }
    if (n >= 2 && c0 == 'F' && (c1 == 'O' || c1 == 'o')) {
        // With the option off, out stays empty and taReplace makes the tag vanish, even when
        // unknown tags are kept.
        if (o.ShowOTQuotes)
            out = c1 == 'O' ? "{\\b " : "}";
        return taReplace;
    }
    if (name == "a") {
        if (const QByteArray href = GlobalUtils::GetAttrValue(tag, "href"); !href.isEmpty()) {
            out = ExplicitLink(tag, href, s);
            return taReplace;
        }
    }
    if (name == "/a") {
        out = "}}";
        return taReplace;
    }
    if (const char* code = SimpleCode(name)) {
        // For "font" and "span" the table gives just the opening brace, and the codes read from
        // the attributes follow inside that group.
        out = code;
        if (name == "font")
            out += FontCodes(tag, s);
        else if (name == "span")
            out += SpanCodes(tag, s);
        return taReplace;
    }
    return s.KeepUnknownTags ? taKeep : taRemove;
}
