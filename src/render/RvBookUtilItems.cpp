/*
 * Adjusts freshly loaded items: writing direction, Greek and Hebrew colour, reference notations as
 * links, self links and the reader's fonts. RTF goes through FixRtfItems and native streams
 * through the shorter PostProcessRvfItems; ApplyReaderFonts works on the result of either. Some
 * steps give a single item a changed copy of its style, while others edit the shared style in
 * place and so reach other items that use it. Which of the two a step does matters when changing
 * it.
 */
#include "RvBookUtilItems.h"
#include <set>
#include <QRegularExpression>
#include "RvBookUtil.h"
#include "TModule.h"
#include "TURLData.h"
#include "zvConst.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvFontUtils.h"
#include "zvRefParser.h"
#include "zvStartup.h"
#include "zvStrings.h"

namespace RvBookUtil {

namespace {

constexpr RvColor kLinkBlue = RvRgb(0, 0, 255);
constexpr RvColor kGreekHebrewColor = RvRgb(128, 0, 0);
constexpr int kGreekCharset = 161;
constexpr int kHebrewCharset = 177;

const QByteArray kSelfPrefix = QByteArrayLiteral("zv://[self]");

uint16_t CodePageOf(const RvTextStyle& style)
{
    return GlobalUtils::CharsetToCodePage(uint8_t(style.charset));
}

// The item's text as the 8-bit text of its style's code page.
QByteArray AnsiText(const RvItem& item, const RvTextStyle& style)
{
    return GlobalUtils::WideToAnsi(item.text, CodePageOf(style));
}

// A link copy of the item's style: the notations below become links item by item, so the
// other texts that happen to share the style keep their look.
void MakeItemLink(RvStyleSheet& sheet, RvItem& item, bool plain)
{
    // A copy, not a reference, because adding a style to the sheet may move the stored ones.
    RvTextStyle link = sheet.Text(item.styleNo);
    link.jump = true;
    link.color = kLinkBlue;
    if (plain) {
        link.bold = false;
        link.italic = false;
        link.underline = RvUnderline::None;
    }
    item.styleNo = sheet.FindOrAddTextStyle(link);
}

// A "Ge_1:1"-like notation: a book abbreviation, "_", chapter, ":", verse.
bool IsUnderscoreReference(const QByteArray& text)
{
    // The whole item must match: "1Co_13:4" is digit, book, "_", chapter 13, verse 4, while the
    // same notation inside a sentence is left alone. A match has at most 12 characters, so the
    // length test merely spares long texts the expression.
    static const QRegularExpression re(QStringLiteral("^[0-9]?[A-Za-z0-9_]{1,3}_[0-9]{1,3}:[0-9]{1,3}$"));
    return text.size() < 20 && re.match(QString::fromLatin1(text)).hasMatch();
}

// "#<reference>|" that reads as a verse reference once folded.
bool IsHashReference(const QByteArray& text, uint16_t codePage)
{
    // At least four bytes must stand between the two marks.
    if (text.size() <= 5 || !text.startsWith('#') || !text.endsWith('|'))
        return false;
    int16_t first = 0, last = 0;
    // Whether the text parses is the answer; the two numbers are not used.
    return Utils::ParseVerseRange(Foldings::FoldAnsi(text, codePage), first, last, codePage);
}

void FixDirection(RvStyleSheet& sheet, RvItem& item, bool rightToLeftModule)
{
    if (!GlobalUtils::IsRightToLeftText(item.text))
        return;
    // The item moves to a right-to-left twin of its style, so left-to-right items sharing the old
    // style are untouched.
    item.styleNo = GetRtlTextStyle(sheet, item.styleNo);
    if (item.paraNo < 0 || item.paraNo >= sheet.ParaStyleCount())
        return;
    RvParaStyle& para = sheet.ParaStyles[size_t(item.paraNo)];
    // The paragraph style is edited in place and affects the other paragraphs that use it. In a
    // left-to-right module a Hebrew quotation keeps its paragraph left-to-right, and the alignment
    // is not touched.
    if (rightToLeftModule) {
        para.bidi = RvBiDi::RightToLeft;
        para.alignment = RvAlign::Right;
    } else {
        para.bidi = RvBiDi::LeftToRight;
    }
}

void FixSelfLink(RvItem& item, const TModule* module)
{
    if (module && item.tag.size() > kSelfPrefix.size() && item.tag.startsWith(kSelfPrefix))
        item.tag = "zv://" + module->Id.toUtf8() + item.tag.mid(kSelfPrefix.size());
}

bool IsBlackOrNone(RvColor c)
{
    return c == RvColorNone || c == RvSysWindowText || c == RvRgb(0, 0, 0);
}

void FixLinkItem(RvStyleSheet& sheet, RvItem& item, TModule* module, bool fixSelfLinks)
{
    if (GlobalUtils::IsAscii(item.tag)) {
        if (TURLData::IsInternalLink(item.tag)) {
            // A placeholder for the verse the link points to: the text becomes the written
            // reference if the link is no module link and its range is valid.
            if (item.text.trimmed() == QLatin1String("[vref]")) {
                const IURLDataPtr url = ParseURL(item.tag, module);
                if (url && !url->IsModuleLink() && IsValidBcvr(url->GetRange()))
                    item.text = GlobalUtils::BcvrToDisplayText(url->GetRange(), 3);
            }
            if (fixSelfLinks)
                FixSelfLink(item, module);
        }
    } else if (!GlobalUtils::LooksLikeUtf8(item.tag)) {
        // A tag that is neither ASCII nor UTF-8 is taken as text in the code page of the item's
        // style.
        item.tag = GlobalUtils::AnsiToUtf8(item.tag, CodePageOf(sheet.Text(item.styleNo)));
    }
    RvTextStyle& style = sheet.TextStyles[size_t(item.styleNo)];
    // A link that brings a colour of its own keeps it.
    if (IsBlackOrNone(style.color))
        style.color = kLinkBlue;
}

struct TRtfFixer {
    RvStyleSheet& sheet;
    TModule* module;
    bool fixSelfLinks;
    bool rightToLeftModule;
    bool noGreekHebrewColor;

    void Fix(RvItem& item) const
    {
        if (item.styleNo >= sheet.TextStyleCount())
            return;
        // Direction comes first, as it may give the item another style, and the colour must go to
        // the style the item ends up with.
        FixDirection(sheet, item, rightToLeftModule);
        ColourScript(item);
        // Taken before underscores are replaced, so both notation tests see the text as loaded.
        const QByteArray ansi = AnsiText(item, sheet.Text(item.styleNo));
        if (IsUnderscoreReference(ansi))
            MakeItemLink(sheet, item, false);
        // Applies to links from the module as well as to those just made: "Ge_1:1" now reads "Ge
        // 1:1".
        if (sheet.Text(item.styleNo).jump)
            item.text.replace(u'_', u' ');
        if (IsHashReference(ansi, CodePageOf(sheet.Text(item.styleNo)))) {
            MakeItemLink(sheet, item, true);
            // Drops the two marks: "#Ge 1:1|" has 8 characters, and the 6 from position 1 are "Ge
            // 1:1".
            item.text = item.text.mid(1, item.text.size() - 2);
        }
        // Tested again because the steps above may have turned the item into a link.
        if (sheet.Text(item.styleNo).jump)
            FixLinkItem(sheet, item, module, fixSelfLinks);
    }

    void ColourScript(const RvItem& item) const
    {
        RvTextStyle& style = sheet.TextStyles[size_t(item.styleNo)];
        if (style.charset != kHebrewCharset && style.charset != kGreekCharset)
            return;
        // In a right-to-left module Hebrew keeps its colour, while Greek is still coloured.
        if (noGreekHebrewColor || (style.charset == kHebrewCharset && rightToLeftModule))
            return;
        style.color = kGreekHebrewColor;
    }
};

} // namespace

int GetRtlTextStyle(RvStyleSheet& sheet, int styleNo)
{
    const RvTextStyle& style = sheet.Text(styleNo);
    if (style.bidi == RvBiDi::RightToLeft)
        return styleNo;
    // Copied before the search, since adding the twin may move the style that the reference names.
    // An equal twin is reused, so repeated calls do not pile up styles.
    RvTextStyle twin = style;
    twin.bidi = RvBiDi::RightToLeft;
    return sheet.FindOrAddTextStyle(twin);
}

void FixRtfItems(RvDocument& doc, RvPart& part, int firstItem, TModule* module, bool fixSelfLinks,
                 bool rightToLeftModule, bool noGreekHebrewColor)
{
    const TRtfFixer fixer{doc.Style(), module, fixSelfLinks, rightToLeftModule, noGreekHebrewColor};
    RvForEachItem(
        part, false,
        [&](RvPart& p, int i) {
            fixer.Fix(p.Item(i));
            return true;
        },
        firstItem);
}

void PostProcessRvfItems(RvDocument& doc, RvPart& part, int firstItem, TModule* module, bool fixSelfLinks)
{
    RvStyleSheet& sheet = doc.Style();
    const bool rightToLeftModule = module && module->IsRightToLeft();
    RvForEachItem(
        part, false,
        [&](RvPart& p, int i) {
            RvItem& item = p.Item(i);
            // Native content gets direction and self links alone; notations are not searched and
            // scripts not coloured.
            FixDirection(sheet, item, rightToLeftModule);
            if (fixSelfLinks)
                FixSelfLink(item, module);
            return true;
        },
        firstItem);
    // Covers the whole sheet, including styles that were there before this content.
    for (RvTextStyle& style : sheet.TextStyles)
        style.unicode = true;
}

void ApplyReaderFonts(RvDocument& doc, RvPart& part, TModule* module, int firstItem)
{
    const TReaderFonts fonts = ReadReaderFonts(QStringLiteral("Tahoma"));
    RvStyleSheet& sheet = doc.Style();
    std::set<int> seen;
    RvForEachItem(
        part, false,
        [&](RvPart& p, int i) {
            const int styleNo = p.Item(i).styleNo;
            // Styles are changed in place, so one visit per style is enough however many items use
            // it.
            if (styleNo >= sheet.TextStyleCount() || !seen.insert(styleNo).second)
                return true;
            RvTextStyle& style = sheet.TextStyles[size_t(styleNo)];
            const QString& name = style.fontName;
            // Text already in the reader's study, Greek or Hebrew font stays as it is; letter case
            // does not matter.
            const bool readerFont = !name.isEmpty()
                                    && (name.compare(fonts.Study, Qt::CaseInsensitive) == 0
                                        || name.compare(fonts.Greek, Qt::CaseInsensitive) == 0
                                        || name.compare(fonts.Hebrew, Qt::CaseInsensitive) == 0);
            if (readerFont)
                return true;
            // A style without a font name takes the study font. A named font gives way to it
            // unless the module preserves that font or it is fixed-pitch.
            if (name.isEmpty()
                || (!(module && module->IsFontPreserved(name)) && !IsFixedPitchFont(name.toUtf8())))
                style.fontName = fonts.Study;
            return true;
        },
        firstItem);
}

void CheckTopicScripts(RvPart& part)
{
    // Leaves early once the check is done, which saves gathering the text of the whole part for
    // later topics.
    if (ComplexScriptCheckDone())
        return;
    QString text;
    RvForEachItem(part, false, [&](RvPart& p, int i) {
        text += p.Item(i).text;
        return true;
    });
    CheckComplexScriptSupport(text, {});
}

} // namespace RvBookUtil
