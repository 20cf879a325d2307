// The style sheet of a Bible document: its fixed styles prepared for one volume, and the
// dynamic copies rendering appends after them.
#include "RvBibleUtilOptions.h"

#include "TParsingHelper.h"
#include "TVolume.h"
#include "TdataMod.h"
#include "zvBibleViewKeys.h"
#include "zvReadableColor.h"
#include "zvSettings.h"

namespace {

using namespace RvBibleUtil::Style;

// A general-section setting of the catalogue from the state's settings, else the settings
// object of the run.
int GeneralInt(const TParsingHelper& state, const char* key)
{
    if (const TTntMemIniFile* ini = state.Ini ? state.Ini : GetConfig())
        return BibleViewKeys::ReadInt(*ini, QString(), key);
    return QByteArray(BibleViewKeys::Find(key).Default).toInt();
}

// Every property but the name, the standard flag and the three that FindOrAddParaStyle
// sets is equal.
bool SameButIndents(const RvParaStyle& a, const RvParaStyle& b)
{
    RvParaStyle x = a;
    x.leftIndent = b.leftIndent;
    x.spaceAfter = b.spaceAfter;
    x.firstIndent = b.firstIndent;
    return x.SameAs(b);
}

void EnsureBibleSheet(RvStyleSheet& sheet)
{
    const RvStyleSheet& def = dataMod().rvsBibleDef;
    if (sheet.TextStyleCount() < def.TextStyleCount() || sheet.ParaStyleCount() < def.ParaStyleCount())
        sheet.AssignStyles(def);
}

} // namespace

namespace RvBibleUtil {

void SetupStyles(RvDocument& editor, TVolume* volume, const TParsingHelper& state)
{
    editor.Clear();
    RvStyleSheet& sheet = editor.Style();
    EnsureBibleSheet(sheet);
    const TBibleFormatOptions& o = state.Options;
    auto& t = sheet.TextStyles;
    auto& p = sheet.ParaStyles;
    const QString preferred = volume ? volume->GetPreferredFont() : QString();
    t[tsBibleText].fontName = preferred.isEmpty() ? QString::fromLocal8Bit(state.BaseFontName) : preferred;
    const QString others = QString::fromLocal8Bit(o.OthersFontName);
    if (!others.isEmpty())
        for (int n : {tsVerseNumber, tsBookHeader, tsReadingPlanHeader, tsChapterLink, tsXref, tsCmtLink, tsInlineTitle})
            t[size_t(n)].fontName = others;
    if (volume)
        for (int n : {tsVerseNumber, tsBookHeader, tsChapterLink, tsXref, tsCmtLink})
            t[size_t(n)].charset = volume->Charset;
    t[tsVerseNumber].sizeHalfPt = 2 * GeneralInt(state, "verse.numbers.font.size");
    for (int n : {tsVerseNumber, tsBookHeader, tsReadingPlanHeader, tsCurrentChapter})
        t[size_t(n)].color = RvColor(o.HeaderColor);
    t[tsChapterLink].color = RvColor(o.LinkColor);
    for (int n : {tsHeadingR2L, tsHeading, tsHeading2, tsHeading2R2L, tsHeading3, tsHeading3R2L})
        t[size_t(n)].color = RvColor(o.HeadingsColor);
    t[tsBibleText].color = RvColor(o.FontColor);
    t[tsXref].color = RvColor(o.XrefsColor);
    t[tsCmtLink].color = RvColor(o.CmtLinksColor);
    t[tsInlineTitle].color = RvColor(o.InlineTitleColor);

    p[psHeaderBook].noWrap = true;
    p[psInline].backColor = RvColor(o.InlineTitleBackColor);
    p[psInline].leftIndent = p[psInline].rightIndent = o.InlineIndent;
    p[psInline].bidi = RvBiDi::LeftToRight;
    const int firstIndent = o.ShowParas && o.ParagraphMode ? GeneralInt(state, "bible.first.indent") : 0;
    for (int n : {psNewLine, psNewLineR2L, psBibleText, psBibleTextR2L})
        p[size_t(n)].firstIndent = firstIndent;
    p[psBibleText].leftIndent = p[psBibleTextR2L].leftIndent = 0;

    sheet.HoverColor = RvColor(o.HoverColor);
    // On the skin's own background the fixed colours of numbers, headers and links are
    // made readable: dark red verse numbers would vanish on a dark skin. A background of
    // the user's own keeps the colours chosen with it.
    if (state.BackFollowsSkin) {
        const QColor back = ToQColor(state.BackColor);
        for (RvTextStyle& style : t)
            if (style.color != RvColorNone && !RvIsSystemColor(style.color))
                style.color = RvFromQColor(ReadableColor::On(RvToQColor(style.color), back));
    }
    editor.Clear();
}

int CopyTextStyle(RvDocument& editor, int styleNo)
{
    RvTextStyle copy = editor.Style().Text(styleNo);
    copy.standard = false;
    copy.name = QStringLiteral("_dyna_style_") + QString::number(styleNo);
    return editor.Style().AddTextStyle(copy);
}

int CopyParaStyle(RvDocument& editor, int paraNo)
{
    RvParaStyle copy = editor.Style().Para(paraNo);
    copy.standard = false;
    copy.name = QStringLiteral("dyna_para_style_") + QString::number(paraNo);
    return editor.Style().AddParaStyle(copy);
}

int FindOrAddParaStyle(RvDocument& editor, int baseParaNo, int leftIndent, int spaceAfter, int firstIndent)
{
    RvStyleSheet& sheet = editor.Style();
    const RvParaStyle base = sheet.Para(baseParaNo);
    for (int i = 0; i < sheet.ParaStyleCount(); ++i) {
        const RvParaStyle& s = sheet.ParaStyles[size_t(i)];
        if (s.leftIndent == leftIndent && s.spaceAfter == spaceAfter && s.firstIndent == firstIndent
            && SameButIndents(s, base))
            return i;
    }
    const int no = CopyParaStyle(editor, baseParaNo);
    RvParaStyle& s = sheet.ParaStyles[size_t(no)];
    s.name = QStringLiteral("Bible Text_") + QString::number(no);
    s.leftIndent = leftIndent;
    if (leftIndent > 0)
        s.firstIndent = 0;
    s.spaceAfter = spaceAfter;
    if (firstIndent != 0)
        s.firstIndent = std::max(firstIndent, 0);
    return no;
}

} // namespace RvBibleUtil
