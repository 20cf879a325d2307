// The clickable items of converted markup: Strong's numbers, morphology codes and explicit
// <a href> links, with the search-hit marks they carry.
#include <algorithm>
#include <array>
#include <charconv>
#include "IMorphTagMatcher.h"
#include "TDictionary.h"
#include "TParsingHelper.h"
#include "zvAppContext.h"
#include "zvFiltersInternal.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvRtfColor.h"
#include "zvSafeFormat.h"
#include "zvStrings.h"

namespace MarkupRtf {

namespace {

const QByteArray DefaultLinkFormat = "\\super  %s";

QByteArray FieldStart(const QByteArray& target)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt";
}

QByteArray HighlightCode(int colorNumber) { return "\\chcbpat" + QByteArray::number(colorNumber); }

// The search mark of a morphology tag text: the first pattern that matches it.
bool FindMorphMark(const QString& tagText, int base, TParsingHelper& s, QByteArray& mark)
{
    const IMorphTagMatcher* matcher = FindService<IMorphTagMatcher>();
    if (!matcher)
        return false;
    const TBibleFormatOptions& o = s.Options;
    for (size_t i = 0; i < o.MarkMorph.size(); ++i) {
        if (matcher->MorphTagMatches(tagText, o.MarkMorph[i], o.MarkIgnoreCase, s.MorphCaseSensitive)) {
            mark = SearchMarkCodes("\\uldb\\ulc1", HighlightCode(s.AppendPaletteColor(int(i), base)));
            return true;
        }
    }
    return false;
}

// The source-language word for a Strong's number, when a dictionary is to supply it.
bool OriginalWord(QByteArrayView number, const TBibleFormatOptions& o, QByteArray& word)
{
    auto* dictionary = dynamic_cast<TStrongDictionary*>(o.StrongsInsteadDictionary);
    if (!dictionary)
        return false;
    word = RtfText(dictionary->GetOriginalWord(QString::fromLatin1(number)));
    return true;
}

// "|zv://*.*?txt=..." that shows the lemma (and its gloss) of a morphology tag in a popup.
QByteArray LemmaPart(const QByteArray& tag, const TParsingHelper& s)
{
    const QByteArray lemma = GlobalUtils::GetAttrValue(tag, "l");
    if (lemma.isEmpty())
        return {};
    const QByteArray gloss = GlobalUtils::GetAttrValue(tag, "lh");
    const int font = s.CurrentVerseIndex <= 23145 ? 2 : 1;  // the popup's Hebrew and Greek fonts
    QByteArray text = "{\\b\\fs20 " + GlobalUtils::WideToRtf(GlobalUtils::EscapeRtfW(Translate("rc_lemma")))
                      + ":} \\fs28\\f" + QByteArray::number(font) + "  "
                      + GlobalUtils::WideToRtf(QString::fromUtf8(RtfText(lemma)));
    if (!gloss.isEmpty())
        text += "\\f0\\fs20  (" + RtfText(gloss) + ")";
    // The morphology target around it is percent-encoded as a whole.
    return '|' + ZvLinks::MakeTxtLink(text, ZvLinks::TTxtValue::AsIs);
}

// The value after a marker in a tag, up to the next "|" or the quote that ends the href
// the markers stand in; empty without the marker.
QByteArray MarkerValue(const QByteArray& tag, QByteArrayView marker)
{
    const qsizetype at = tag.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype start = at + marker.size();
    qsizetype end = start;
    while (end < tag.size() && tag[end] != '|' && tag[end] != '"' && tag[end] != '\'')
        ++end;
    return tag.mid(start, end - start);
}

// The Strong's dictionary id as it stands in every Strong's target; views keep one
// dictionary for long, so the last one is kept written.
const QByteArray& DictionaryTarget(const QString& id)
{
    thread_local QString lastId;
    thread_local QByteArray lastText;
    thread_local bool filled = false;
    if (!filled || id != lastId) {
        lastId = id;
        lastText = TargetText(id.toUtf8());
        filled = true;
    }
    return lastText;
}

// The markers of the numbers of an explicit link, "_STRONG_" .. "_STRONG6_", made once.
const QByteArray& StrongMarkerAt(size_t k)
{
    static const std::array<QByteArray, 6> markers = [] {
        std::array<QByteArray, 6> m;
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = ZvLinks::StrongMarker(int(i) + 1);
        return m;
    }();
    return markers[k];
}

void AppendNumber(QByteArray& out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

} // namespace

QByteArray LinkField(const QByteArray& target, const QByteArray& result)
{
    return FieldStart(target) + result + "}}";
}

QByteArray OpenLinkField(const QByteArray& target, const QByteArray& result)
{
    return FieldStart(target) + result;
}

QByteArray RtfText(const QByteArray& text)
{
    for (const char c : text)
        if (c == '\\' || c == '{' || c == '}')
            return GlobalUtils::EscapeRtf(text);
    return text;
}

QByteArray RtfTextFromEscaped(const QByteArray& text)
{
    return RtfText(GlobalUtils::UnescapeRtf(text));
}

QByteArray TargetText(const QByteArray& text)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '%' || c == '"' || c == '\\' || c == '{' || c == '}') {
            out += '%';
            out += Hex[uint8_t(c) >> 4];
            out += Hex[uint8_t(c) & 0x0F];
        } else {
            out += c;
        }
    }
    return GlobalUtils::AnsiToRtfHex(out);
}

void StrongLink(QByteArrayView tagName, TParsingHelper& s, QByteArray& out)
{
    const TBibleFormatOptions& o = s.Options;
    QByteArrayView name = tagName;
    const char flag = name.back();
    const bool untranslated = flag == 'X' || flag == 'x';
    const bool sameWord = flag == 'S' || flag == 's';
    if (untranslated || sameWord)
        name.chop(1);
    const QByteArrayView number = name.sliced(1).trimmed();

    const char* font = "\\f4";
    QByteArray replaced;  // the display text when it is not the number itself
    QByteArrayView display = number;
    if (OriginalWord(number, o, replaced)) {
        display = replaced;
        if (o.StrongsUseOrigFont)
            font = tagName[1] == 'G' ? "\\f2" : "\\f3";
    } else if (!o.StrongsInsteadText.isEmpty()) {
        replaced = RtfText(o.StrongsInsteadText.toUtf8());
        display = replaced;
    }

    QByteArray flagged;
    if (untranslated || sameWord) {
        const QByteArray& format = untranslated ? s.UntranslatedStrongFormat : s.SameWordStrongFormat;
        if (!AppendSafeFormat(flagged, format, display))
            AppendSafeFormat(flagged, untranslated ? "(%s)" : "[%s]", display);
        display = flagged;
    }

    QByteArray mark;
    for (size_t i = 0; i < o.MarkStrongs.size(); ++i) {
        const QByteArray& wanted = o.MarkStrongs[i];
        if (wanted.size() + 1 == name.size() && name.sliced(1).compare(wanted, Qt::CaseInsensitive) == 0
            && (name[0] == 'W' || name[0] == 'w')) {
            mark = SearchMarkCodes("\\uldb\\ulc4", HighlightCode(s.AppendPaletteColor(int(i), 8)));
            break;
        }
    }

    out.reserve(out.size() + 160 + display.size());
    out += "{\\field{\\*\\fldinst HYPERLINK \"";
    ZvLinks::AppendStrongTarget(out, DictionaryTarget(o.StrongsDictionary), number, o.StrongsOnCtrl,
                                untranslated ? ZvLinks::TStrongFlag::InOrig
                                : sameWord   ? ZvLinks::TStrongFlag::SameAsPrev
                                             : ZvLinks::TStrongFlag::None);
    out += "\"}{\\fldrslt \\cf3\\fs";
    AppendNumber(out, o.StrongsFontSize);
    out += font;
    out += mark;
    if (o.StrongFormat.isEmpty() || !AppendSafeFormat(out, o.StrongFormat, display))
        AppendSafeFormat(out, DefaultLinkFormat, display);
    out += "}}";
}

QByteArray MorphLink(const QByteArray& tag, TParsingHelper& s)
{
    const TBibleFormatOptions& o = s.Options;
    QByteArray code = tag.mid(2).trimmed();
    if (const qsizetype blank = code.indexOf(' '); blank >= 0)
        code.truncate(blank);
    if (o.MorphCase == 1)
        code = QString::fromUtf8(code).toLower().toUtf8();
    else if (o.MorphCase == 2)
        code = QString::fromUtf8(code).toUpper().toUtf8();

    QByteArray display = RtfText(o.MorphInsteadText.isEmpty() ? code : o.MorphInsteadText.toUtf8());
    QByteArray mark;
    if (!o.MarkMorph.empty())
        FindMorphMark('<' + QString::fromUtf8(tag.trimmed()) + '>', 6, s, mark);
    const QByteArray lemma = LemmaPart(tag, s);

    display = SafeFormatOr(o.MorphFormat.isEmpty() ? DefaultLinkFormat : o.MorphFormat, DefaultLinkFormat, display);
    const QByteArray target =
        ZvLinks::MakeMorphTarget(GlobalUtils::AnsiToRtfHex(o.MorphDictionary.toUtf8()), code, o.MorphOnCtrl, lemma);
    return LinkField(GlobalUtils::UrlEncode(target),
                     " \\ltrch\\f4\\cf4\\fs" + QByteArray::number(o.MorphFontSize) + mark + display);
}

QByteArray ExplicitLink(const QByteArray& tag, const QByteArray& href, TParsingHelper& s)
{
    const TBibleFormatOptions& o = s.Options;
    QByteArray mark;
    const QString morph = QString::fromUtf8(MarkerValue(tag, ZvLinks::MarkMorph));
    // A link without a morphology code is no morphology hit, whatever the pattern.
    if (!morph.isEmpty() && !o.MarkMorph.empty()) {
        QString withLemma = morph;
        if (tag.contains(ZvLinks::MarkLemma))
            withLemma += QStringLiteral(" l=\"") + QString::fromUtf8(MarkerValue(tag, ZvLinks::MarkLemma)) + '"';
        FindMorphMark(QStringLiteral("<WT") + withLemma + '>', 1, s, mark);
        // The code alone is tested as well; a hit there decides the mark.
        FindMorphMark(QStringLiteral("<WT") + morph + '>', 1, s, mark);
    }
    std::array<QByteArray, 6> numbers;
    for (size_t k = 0; k < numbers.size(); ++k)
        numbers[k] = MarkerValue(tag, StrongMarkerAt(k));
    for (size_t i = 0; i < o.MarkStrongs.size(); ++i) {
        const bool hit = std::any_of(numbers.begin(), numbers.end(), [&](const QByteArray& n) {
            return !n.isEmpty() && n.compare(o.MarkStrongs[i], Qt::CaseInsensitive) == 0;
        });
        if (hit) {
            mark = SearchMarkCodes("\\uldb\\ulc4", HighlightCode(s.AppendPaletteColor(int(i), 2)));
            break;
        }
    }
    return OpenLinkField(GlobalUtils::UrlEncode(href), mark + " ");
}

} // namespace MarkupRtf
