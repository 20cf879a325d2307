/*
 * Builds a document of Bible verses with expanded templates around them and can write it to a
 * stream as RTF or text. RenderCopyVerses drives the work: it settles the parsing state, sets up
 * styles from that state, appends header, verses and footer in reading order, then adjusts the
 * finished document and saves it. One TCopyJob carries the editor, state and current paragraph
 * style from verse to verse. The order matters, because style setup reads the state and clears the
 * editor, so nothing may be appended before it.
 */
#include "RvCopyUtil.h"
#include <QStringEncoder>
#include "RvBibleUtil.h"
#include "RvBibleUtilChapterParts.h"
#include "RvPlainText.h"
#include "RvRtfWriter.h"
#include "TParsingHelper.h"
#include "TdataMod.h"
#include "zvEncoding.h"
#include "zvErrors.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace RvBibleUtil {

namespace {

using namespace Style;

// Counted in UTF-16 units, so a character outside the basic plane takes two.
constexpr int kBufferSize = 1000;

// Empty for style 0 or a book number outside 1 to MaxBook, which keeps the lookup inside
// BookInfos; %b then expands to nothing.
QString BookNameOf(TBCV verse, int nameStyle)
{
    const int book = BcvBook(verse);
    CheckRange(nameStyle, 0, 3);
    if (nameStyle == 0 || book < 1 || book > MaxBook)
        return {};
    return BookInfos[book].Names[size_t(nameStyle)].Name;
}

void AppendBuffered(QString& buffer, const QString& text)
{
    // Checked before appending: 990 characters plus 10 pass, 990 plus 11 raise and leave the
    // buffer as it was.
    CheckRange(int(buffer.size() + text.size()), 0, kBufferSize);
    buffer += text;
}

// The state a copy renders with: the first volume's options with the copy defaults, and
// what never suits copied text switched off.
void PrepareCopyState(TParsingHelper& state, TVolume* first, bool ownState, const TCopyFormat& format)
{
    // A caller's state keeps its own options, but the switches below are still changed in it and
    // stay changed after the copy.
    if (ownState) {
        LoadViewOptions(state, first, {}, nullptr);
        SetCopyFormatDefaults(state.Options);
    }
    BuildColorTable(state);
    TBibleFormatOptions& o = state.Options;
    // These flags only switch off; false leaves whatever the options already say.
    if (format.NoStrongs)
        o.ShowStrongs = false;
    if (format.NoMorph)
        o.ShowMorph = false;
    o.ShowParas = o.ShowXrefs = o.ShowFootnotes = o.ShowHeaderFooter = o.ParagraphMode = o.ShowHeadings = false;
    o.ShowUserFormatting = true;
    state.ColorTable.push_back(0x000080);
    state.TrimVerses = true;
}

void PrepareCopyStyles(RvDocument& editor, TVolume* first, const TParsingHelper& state, const TCopyFormat& f)
{
    SetupStyles(editor, first, state);
    RvChapter::DeleteUnusedDynamicStyles(editor);
    editor.Clear();
    RvStyleSheet& sheet = editor.Style();
    // Styles 1 and 2 are indexed below, so a shorter sheet is first filled up with copies of style
    // 0. The references are taken after this loop because adding a style may move the others.
    while (sheet.TextStyleCount() < 3)
        sheet.AddTextStyle(sheet.Text(0));
    RvTextStyle& small = sheet.TextStyles[1];
    small.vShiftPercent = 0;
    // Sizes are in half points: font size 10 with offset -2 gives 16, which is 8 points.
    small.sizeHalfPt = (f.FontSize + f.SmallSizeOffset) * 2;
    RvTextStyle& large = sheet.TextStyles[2];
    large.sizeHalfPt = (f.FontSize + f.LargeSizeOffset) * 2;
    small.bold = large.bold = f.Bold;
    const QString font = first->GetPreferredFont();
    if (!font.isEmpty())
        sheet.TextStyles[0].fontName = font;
}

void SaveCopy(const RvDocument& editor, int format, QIODevice& stream, uint16_t codePage)
{
    // A format other than 1, 2 or 3 writes nothing. The UTF-16 text carries no byte order mark, as
    // the encoder is made without the flag for one.
    if (format == 1) {
        stream.write(RvRtfWriter::Write(editor, RvRtfForOtherPrograms()));
    } else if (format == 2) {
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        stream.write(QByteArray(utf16(RvPlainText::FromDocument(editor))));
    } else if (format == 3) {
        stream.write(GlobalUtils::WideToAnsi(RvPlainText::FromDocument(editor), codePage));
    }
}

// Holds references only, so the editor, state, format and templates must outlive it. VerseParaNo
// is set anew for each volume when a verse list is copied.
struct TCopyJob {
    RvDocument& Editor;
    TParsingHelper& State;
    const TCopyFormat& Format;
    const TCopyTemplates& Templates;
    int VerseParaNo = psBibleText;

    // currentVerseIndex is the position in the list for a verse list, but the verse's own index
    // for a range.
    void Verse(TVolume* volume, TBCV verse, int currentVerseIndex)
    {
        State.BeginRender();
        State.CurrentVerseIndex = currentVerseIndex;
        const QString book = BookNameOf(verse, Format.NameStyle);
        const int chapter = BcvChapter(verse), number = BcvVerse(verse);
        // Only verse 1 brings the chapter line: a copy from 3:5 to 4:2 gets one before 4:1 and
        // none before 3:5.
        if (number == 1)
            Expand(Templates.ChapterStart, book, volume, chapter, number, tsBookHeader);
        Expand(Templates.BeforeVerse, book, volume, chapter, number, tsVerseNumber);
        if (!Format.ReferencesOnly)
            RenderVerse(Editor, Editor.Main(), verse, Format.FontSize, {}, State, volume, {});
        Expand(Templates.AfterVerse, book, volume, chapter, number, tsVerseNumber);
    }
    void Expand(const QString& pattern, const QString& book, TVolume* volume, int chapter, int verse, int style)
    {
        // The reference is passed empty, so %r yields nothing in the templates around a verse.
        ExpandCopyTemplate(Editor, pattern, book, VerseParaNo, volume->ShortTitle, {}, chapter, verse, style);
    }
};

// Takes the Bible's paragraph signs (with the blank after one) out of the copied texts.
void DropParaSigns(RvPart& part)
{
    RvForEachItem(part, false, [](RvPart& p, int i) {
        RvItem& item = p.Items[size_t(i)];
        // The sign with its blank goes first; removing the bare sign first would leave that blank
        // at the start of the text.
        if (item.IsText() && item.text.contains(u'\u00B6'))
            item.text.remove(QStringLiteral("\u00B6 ")).remove(u'\u00B6');
        return true;
    });
}

// With references only there is no verse text to set from right to left, so even a right-to-left
// volume uses the ordinary paragraph.
int VerseParaStyle(const TVolume* volume, bool referencesOnly)
{
    return volume->RightToLeft && !referencesOnly ? psBibleTextR2L : psBibleText;
}

} // namespace

TCopyFormat ReadCopyFormat()
{
    TCopyFormat f;
    const QByteArray section = "CopyVerses";
    // The last arguments repeat the defaults in TCopyFormat; change both together.
    f.FontSize = ReadConfigInteger("font.size", section, 10);
    f.LargeSizeOffset = ReadConfigInteger("header.rel.font.size", section, 1);
    f.SmallSizeOffset = ReadConfigInteger("footer.rel.font.size", section, -2);
    f.Bold = ReadConfigBool("bold.non.verse", section, true);
    f.ReferencesOnly = ReadConfigBool("refs.only", section, false);
    f.NoStrongs = ReadConfigBool("no.strongs", section, false);
    f.NoMorph = ReadConfigBool("no.morph", section, false);
    f.NoParaMarks = ReadConfigBool("no.para.marks", section, false);
    return f;
}

// Works in one pass and never rescans inserted text, so a percent sign in a book name stays as it
// is. For example, "%b %c:%v" with John, 3 and 16 gives "John 3:16".
void ExpandCopyTemplate(RvDocument& editor, const QString& pattern, const QString& bookName, int paraNo,
                        const QString& shortTitle, const QString& reference, int chapter, int verse, int textStyle)
{
    RvPart& main = editor.Main();
    QString buffer;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            AppendBuffered(buffer, QString(c));
            continue;
        }
        if (++i >= pattern.size())
            break;  // a "%" at the end stands for nothing
        switch (pattern[i].unicode()) {
        case u'b':
            AppendBuffered(buffer, bookName);
            break;
        case u'c':
            if (chapter > 0)
                AppendBuffered(buffer, GlobalUtils::IntToDigits(chapter));
            break;
        case u'v':
            if (verse > 0)
                AppendBuffered(buffer, GlobalUtils::IntToDigits(verse));
            break;
        case u't':
            AppendBuffered(buffer, shortTitle);
            break;
        case u'r':
            AppendBuffered(buffer, reference);
            break;
        case u'n':
            // The text so far ends the current paragraph, and an empty item opens the next one for
            // later text to join. The length limit starts again here.
            main.AddText(buffer, textStyle, -1);
            main.AddText({}, textStyle, paraNo);
            buffer.clear();
            break;
        case u'%':
            AppendBuffered(buffer, QStringLiteral("%"));
            break;
        default:
            break;  // no such placeholder: dropped with its "%"
        }
    }
    // The rest leaves its paragraph open, so verse text after a BeforeVerse template continues on
    // the same line.
    if (!buffer.isEmpty())
        main.AddText(buffer, textStyle, -1);
}

void RenderCopyVerses(RvDocument* editor, const TVolumes& volumes, TParsingHelper* state, const TCopyFormat& format,
                      QIODevice* stream, const TCopyTemplates& templates, const TBCVRs& verses, const TBCVR& range)
{
    // Returns before touching the editor or the stream.
    if (volumes.empty())
        return;
    TVolume* first = volumes.front();
    std::unique_ptr<RvDocument> own;
    if (!editor) {
        own = std::make_unique<RvDocument>(dataMod().CopyBibleStyle());
        editor = own.get();
    }
    std::unique_ptr<TParsingHelper> ownState;
    if (!state) {
        ownState = std::make_unique<TParsingHelper>();
        state = ownState.get();
    }
    PrepareCopyState(*state, first, ownState != nullptr, format);
    PrepareCopyStyles(*editor, first, *state, format);
    TCopyJob job{*editor, *state, format, templates, VerseParaStyle(first, format.ReferencesOnly)};
    // Opens the first paragraph in the right style, since template text is added as a continuation
    // and starts none itself.
    editor->Main().AddText({}, tsNormal, job.VerseParaNo);

    if (verses.empty() && !templates.Header.isEmpty())
        ExpandCopyTemplate(*editor, templates.Header, BookNameOf(range.First, format.NameStyle), job.VerseParaNo,
                           first->ShortTitle, GlobalUtils::BcvrToDisplayText(range, format.NameStyle),
                           BcvChapter(range.First), BcvVerse(range.First), tsBookHeader);
    if (!verses.empty()) {
        for (size_t i = 0; i < verses.size(); ++i) {
            // With two volumes and three verses, the third verse comes from the first volume
            // again. Font and paragraph style must follow the volume before its verse is rendered.
            TVolume* volume = i < volumes.size() ? volumes[i] : first;
            state->BaseFontName = volume->GetPreferredFont().toUtf8();
            job.VerseParaNo = VerseParaStyle(volume, format.ReferencesOnly);
            job.Verse(volume, verses[i].First, int(i));
        }
    } else {
        // Worked on as a copy, so the footer still shows the range as it was given. A zero Last
        // means a single verse.
        TBCVR all = range;
        if (all.Last == 0)
            all.Last = all.First;
        ExpandBcvrToVerses(all);
        TBCVs list;
        BcvrToBcvs(all, list);
        // MaxVerses 4 with ten verses in the list copies min(10, 5), which is five.
        const size_t count = format.MaxVerses > 0 ? std::min(list.size(), size_t(format.MaxVerses) + 1) : list.size();
        // A verse makes some twenty items; room for them at once spares moving a long
        // copy's items again each time the list would grow.
        editor->Main().Items.reserve(editor->Main().Items.size() + count * 20);
        for (size_t i = 0; i < count; ++i)
            job.Verse(first, list[i], BcvToVerseIndex(list[i]));
    }
    // Chapter and verse are -1 and the book name is empty, so of the placeholders for the place
    // only %r prints anything.
    if (verses.empty() && !templates.Footer.isEmpty())
        ExpandCopyTemplate(*editor, templates.Footer, {}, job.VerseParaNo, first->ShortTitle,
                           GlobalUtils::BcvrToDisplayText(range, format.NameStyle), -1, -1, tsVerseNumber);

    if (format.NoParaMarks)
        DropParaSigns(editor->Main());
    RvStyleSheet& sheet = editor->Style();
    // Raised and lowered texts (Strong's numbers, morphology) are made larger to make up
    // for the shrinking a word processor gives them, yet never as large as the verse text.
    const int verseSize = format.FontSize * 2;
    for (int n = 16; n < sheet.TextStyleCount(); ++n) {
        RvTextStyle& s = sheet.TextStyles[size_t(n)];
        // With verse text at 20 half points, a raised style of 12 becomes 16, while one of 15
        // would reach 20 and is held at 18. The floor of 2 keeps a size above zero when the verse
        // font is tiny.
        if (s.vAlign != RvVAlign::Normal)
            s.sizeHalfPt = std::max(2, std::min(qRound(s.sizeHalfPt * 2 / 1.5), verseSize - 2));
    }
    // Set before saving so that the writer finds it; the first volume decides, even when the
    // verses come from several.
    sheet.DefCodePage = first->CodePage;
    if (stream)
        SaveCopy(*editor, format.OutputFormat, *stream, uint16_t(AnsiCodePage));
}

} // namespace RvBibleUtil
