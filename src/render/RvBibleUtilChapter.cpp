/*
 * Builds a chapter, or another range of verses, into a rich-text document, volume by volume and
 * verse by verse. RenderVolumes turns the first mark into a chapter range and sets up the styles;
 * RenderBody then lays the range out as header, optional table, verses and footer, taking what is
 * not verse text from RvChapter. One TJob travels through the calls and carries the layout (V
 * volumes, C commentaries, stacked or side by side), the reading session and what has been shown
 * so far. The layout has to be settled before the table is made, because its rows and columns are
 * worked out from it.
 */
#include "RvBibleUtilChapter.h"

#include <algorithm>
#include "RvBibleUtilChapterParts.h"
#include "RvBibleUtilOptions.h"
#include "RvBibleUtilVerse.h"
#include "RvBookUtil.h"
#include "RvRtfReader.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TCommentary.h"
#include "TParsingHelper.h"
#include "zvErrors.h"
#include "zvFilters.h"

using namespace RvBibleUtil::Style;
using RvChapter::TJob;

namespace {

// A passage can be wider than a verse, so it is expanded to verses first. That happens on a copy,
// because ExpandBcvrToVerses changes its argument and the job's passages are compared again for
// later verses.
int FirstVerseAt(const TBCVR& range)
{
    TBCVR r = range;
    ExpandBcvrToVerses(r);
    return BcvToVerseIndex(r.First);
}

// A Last that is still 0 after the expansion stands for a single verse, whose end is then its
// First.
int LastVerseAt(const TBCVR& range)
{
    TBCVR r = range;
    ExpandBcvrToVerses(r);
    return BcvToVerseIndex(r.Last ? r.Last : r.First);
}

// Takes up the first session and ignores further ones. Passages that do not parse (First is 0) are
// dropped; a session left without passages gets no bars. The job keeps a pointer into the caller's
// list, which has to outlive the rendering.
void ReadPassages(TJob& job, const TReadingPlanSessions& sessions)
{
    if (sessions.empty())
        return;
    job.Session = &sessions.front();
    for (const QString& text : job.Session->Passages) {
        const TBCVR r = StrToBcvr(text.toUtf8());
        if (r.First != 0)
            job.Passages.push_back(r);
    }
}

// Tells whether one of the session's passages begins (start) or ends at the verse. The job's
// StartShown and StopShown flags, not this test, keep the bars to one of either kind.
bool PassageAt(TJob& job, int verseIndex, bool start)
{
    for (const TBCVR& r : job.Passages)
        if ((start ? FirstVerseAt(r) : LastVerseAt(r)) == verseIndex)
            return true;
    return false;
}

void LookUpCommentaryLinks(TJob& job)
{
    const TBibleFormatOptions& o = job.State.Options;
    if (!o.ShowCmtLinks)
        return;
    const TBCVR range = VerseIndexesToBcvr(job.First, job.Last);
    for (TModule* module : o.CmtLinkModules) {
        std::vector<int32_t> ids;
        if (auto* commentary = dynamic_cast<TCommentary*>(module))
            commentary->CommentExistsForRange(range, ids);
        // A module that is no commentary still adds an empty list, because AddCommentaryLinks uses
        // the same index for CmtLinkIds and CmtLinkModules; skipping one would pair ids with the
        // wrong module.
        job.CmtLinkIds.push_back(std::move(ids));
    }
}

// Gathers the stored pairs for the whole body at once, the volume's own first and then those of
// the overlay sets. The same target may come from several sets; AddXrefLinks drops the repeats for
// each verse.
TBCVRs VolumeXrefs(TJob& job, TVolume* volume)
{
    const TBibleFormatOptions& o = job.State.Options;
    TBCVRs xrefs;
    if (!o.ShowXrefs)
        return xrefs;
    // Targets carry a count byte: the range's end takes any count.
    const TBCVR range{VerseIndexToBcv(job.First), VerseIndexToBcv(job.Last) | 0xFF};
    if (!o.OverlayHideOriginal)
        volume->GetXrefs(range, xrefs);
    for (TBXrefs* set : o.OverlayXrefs) {
        if (!set)
            throw EZvError(QStringLiteral("Assertion failure (zvRvBibleUtil)"));
        const TBCVRs more = set->GetXrefs(range, true);
        xrefs.insert(xrefs.end(), more.begin(), more.end());
    }
    return xrefs;
}

// Gives the three heading levels of the volume's writing direction its font and charset. It runs
// once per volume, before the verses, since volumes side by side may differ in both.
void CopyHeadingStyles(TJob& job, TVolume* volume)
{
    const bool r2l = volume->RightToLeft;
    for (int base : {r2l ? tsHeadingR2L : tsHeading, r2l ? tsHeading2R2L : tsHeading2, r2l ? tsHeading3R2L : tsHeading3}) {
        const int no = RvBibleUtil::CopyTextStyle(job.Doc, base);
        RvTextStyle& s = job.Doc.Style().TextStyles[size_t(no)];
        s.fontName = QString::fromLocal8Bit(job.State.BaseFontName);
        s.charset = volume->Charset;
    }
}

// The limit pos < 3 matches the one in AddHeadings. If the two differed, AddParagraphMark could
// leave out a break for a heading that is never written. The last verse of the index has no
// successor and gives false.
bool NextVerseOpensWithHeading(TJob& job, int verseIndex)
{
    TBHeadings* source = job.State.Options.HeadingsSource;
    if (!source || verseIndex + 1 > MaxVerseIndex)
        return false;
    int count = 0, level = 0, pos = 0;
    QString content;
    source->GetHeading(VerseIndexToBcv(verseIndex + 1), 1, count, content, level, pos);
    return !content.isEmpty() && pos < 3;
}

// Headings from the chosen table at the start of the verse; true when any was written.
bool AddHeadings(TJob& job, RvPart& part, TVolume* volume, int verseIndex)
{
    TParsingHelper& s = job.State;
    TBHeadings* source = s.Options.HeadingsSource;
    if (!s.Options.ShowHeadings || !source)
        return false;
    RvRtfReadOptions options;
    options.paraStyleMode = RvStyleMode::UseSpecified;
    options.paraStyleNo = volume->RightToLeft ? psHeadingR2L : psHeading;
    bool any = false;
    // Headings are numbered from 1. With a count of 2 the loop reads numbers 1 and 2 and leaves at
    // 3; an empty heading or one placed beyond position 2 also ends it, so headings after that one
    // are not looked at.
    for (int n = 1;; ++n) {
        int count = 0, level = 0, pos = 0;
        QString content;
        source->GetHeading(VerseIndexToBcv(verseIndex), n, count, content, level, pos);
        if (content.isEmpty() || pos > 2 || n > count)
            break;
        RvRtfReader::Read(s.HeadingToRtf(content, level, volume->RightToLeft), job.Doc, &part, options);
        ++s.SideHeadingsShown;
        any = true;
    }
    return any;
}

// Outside paragraph mode the number opens its own line and needs just a blank after it. In
// paragraph mode it also needs one before it, to stand apart from the preceding verse.
QString VerseNumberPrefix(TJob& job, TVolume* volume, int verseIndex, bool block)
{
    const TBibleFormatOptions& o = job.State.Options;
    const QString number = RvBibleUtil::VerseNumberText(verseIndex, job.ChapterIndex, false);
    if (!o.ParagraphMode)
        return number + u' ';
    QString text = QStringLiteral(" ");
    if (o.ShowParas && volume->HasParas() && !block) {
        QByteArray plain = volume->GetVerseText(verseIndex);
        Filters::ToPlainText(plain);
        qsizetype blanks = 0;
        while (blanks < plain.size() && plain[blanks] == ' ')
            ++blanks;
        // The number takes the place of part of the verse's leading blanks. With 5 blanks and the
        // number "12", 5 - 2 - 1 = 2 blanks are added before it; with 2 blanks the result would be
        // -1 and is held at 0.
        text += QString(std::max<qsizetype>(blanks - number.size() - 1, 0), u' ');
    }
    return text + number + u' ';
}

// Writes the break that follows a verse. Mark 1 breaks the line within the paragraph, 2 opens a
// paragraph in the new-line style and 3 one in the body style; other values add nothing. In
// paragraph mode the break is left out before a heading, which opens a paragraph itself.
void AddParagraphMark(TJob& job, RvPart& part, TVolume* volume, int verseIndex, bool afterStopBar)
{
    const TBibleFormatOptions& o = job.State.Options;
    if (!o.ShowParas || !o.ParasSource || (o.ParagraphMode && NextVerseOpensWithHeading(job, verseIndex)))
        return;
    const bool r2l = volume->RightToLeft;
    const int d = r2l ? tsBibleTextR2L : tsBibleText;
    const int newLine = r2l ? psNewLineR2L : psNewLine;
    // The stop bar is a table of its own, so the text after it gets a new paragraph whatever the
    // source says about this verse.
    if (afterStopBar) {
        part.AddText(QString(), d, newLine);
        return;
    }
    switch (o.ParasSource->GetParaMark(VerseIndexToBcv(verseIndex))) {
    case 1:
        part.AddLineBreakText(QString(), d);
        break;
    case 2:
        part.AddText(QString(), d, newLine);
        break;
    case 3:
        part.AddText(QString(), d, r2l ? psBibleTextR2L : psBibleText);
        break;
    default:
        break;
    }
}

// Returns the part the verse is written to: the main text without a table, otherwise the emptied
// cell. Stacked, a verse owns a block of rows: with two volumes and one commentary, rows 0 and 1
// hold the texts, 2 the comment and 3 the dark separator, with labels in column 0.
RvPart& PrepareVerseCell(TJob& job, TVolume* volume, int volumeNo, int offset)
{
    if (!job.Table)
        return job.Main();
    const int row = job.Stacked ? job.RowsPerVerse() * offset + volumeNo : offset;
    RvCell* cell = job.Table->Cell(row, job.Stacked ? 1 : volumeNo);
    if (!cell)  // merged into the cell before it
        cell = job.Table->CoveringCell(row, job.Stacked ? 1 : volumeNo);
    cell->Part.Clear();
    cell->Color = RvColorNone;
    if (job.Stacked) {
        RvCell* label = job.Table->Cell(row, 0);
        label->Part.Clear();
        label->Part.AddText(volume->ShortTitle, tsVerseNumber, psNormal);
        // The separator belongs to the verse and not to a volume, so the first volume sets it up
        // for the others.
        if (volumeNo == 0) {
            const int separator = job.RowsPerVerse() * offset + job.V + job.C;
            for (int c = 0; c < 2; ++c) {
                RvCell* sep = job.Table->Cell(separator, c);
                sep->Part.Clear();
                sep->BestHeight = 1;
                sep->Color = job.DarkBack;
            }
        }
    }
    return cell->Part;
}

// Has to run after PrepareVerseCell and RenderCommentaryCells, which both reset the colour of
// their cells. Cells swallowed by a merge come back as null and are passed over. The flag even
// means the second, fourth and so on verse of the range, counted from offset 0.
void ColourCells(TJob& job, int volumeNo, int offset)
{
    if (!job.Table)
        return;
    const TBibleFormatOptions& o = job.State.Options;
    const bool even = offset % 2 == 1;
    const auto paint = [&](int row, int col, RvColor colour) {
        if (RvCell* cell = job.Table->Cell(row, col))
            cell->Color = colour;
    };
    const int base = job.Stacked ? job.RowsPerVerse() * offset : offset;
    if (volumeNo == 0)
        for (int j = 0; j < job.C; ++j) {
            // Side by side, comment cells are coloured throughout when they have a colour of their
            // own and the rows do not alternate; with alternating rows only the even ones are.
            // Stacked, a colour of their own applies to every verse.
            const bool coloured = job.Stacked ? o.InlineUseBackColor || (o.ParAltColorUse && even)
                                              : (even && (o.InlineUseBackColor || o.ParAltColorUse))
                                                    || (o.InlineUseBackColor && !o.ParAltColorUse);
            if (!coloured)
                continue;
            if (job.Stacked) {
                paint(base + job.V + j, 0, RvColor(o.InlineBackColor));
                paint(base + job.V + j, 1, RvColor(o.InlineBackColor));
            } else {
                paint(base, job.V + j, RvColor(o.InlineBackColor));
            }
        }
    if (o.ParAltColorUse && even) {
        if (job.Stacked) {
            paint(base + volumeNo, 0, RvColor(o.ParAltColor));
            paint(base + volumeNo, 1, RvColor(o.ParAltColor));
        } else {
            paint(base, volumeNo, RvColor(o.ParAltColor));
        }
    }
}

// Writes one verse with everything around it, in reading order: start bar, headings, number, text,
// cross-references, commentary links, comments, stop bar, paragraph mark. commentAfterPrevious
// goes in with the result of the verse before and comes out with that of this one.
void RenderVerseOfVolume(TJob& job, TVolume* volume, int volumeNo, int verseIndex, const TBCVRs& xrefs,
                         bool& commentAfterPrevious)
{
    TParsingHelper& s = job.State;
    const TBibleFormatOptions& o = s.Options;
    const int offset = verseIndex - job.First;
    const bool r2l = volume->RightToLeft;
    RvPart& part = PrepareVerseCell(job, volume, volumeNo, offset);
    s.BeginRender();
    s.CurrentVerseIndex = verseIndex;
    // The commentary cells serve the whole verse, so they are filled once, along with the first
    // volume.
    if (job.Table && volumeNo == 0 && job.C > 0) {
        int mergeable = 0;
        RvChapter::RenderCommentaryCells(job, offset, mergeable);
        // Empty comment cells next to the text are given to it: with three commentaries of which
        // the first two have nothing new, the text cell spans 3 columns.
        if (job.V == 1 && !job.Stacked && o.InlineCmtsMerge && mergeable > 0)
            job.Table->MergeCells(offset, 0, 1 + mergeable, 1);
    }
    ColourCells(job, volumeNo, offset);

    bool block = false;
    // StartShown is kept in the job, not per volume, so with several volumes the bar stands in the
    // first one.
    if (job.Session && !job.StartShown && PassageAt(job, verseIndex, true)) {
        RvChapter::AddReadingPlanBar(job, part, true);
        job.StartShown = block = true;
    }
    // AddHeadings comes first in the expression on purpose: with block in front, a start bar would
    // short-circuit the call and the headings would be missing.
    block = AddHeadings(job, part, volume, verseIndex) || block;
    // A verse runs on in the paragraph of the one before only for a single volume in paragraph
    // mode. A bar, a heading or a comment in between forces a new paragraph, as does a freshly
    // emptied table cell.
    const bool continues = o.ParagraphMode && job.V == 1 && !block && verseIndex != job.First
                           && !part.IsEmpty() && !commentAfterPrevious;
    if (!continues)
        part.AddText(QString(), r2l ? tsBibleTextR2L : tsBibleText, r2l ? psBibleTextR2L : psBibleText);
    // The tag counts from the first verse of the starting chapter: if that is index 32, index 34
    // is tagged 3. Verses beyond the chapter's end simply go on counting.
    part.AddCheckpoint(QString(), "_ZV_VLIDX:" + QByteArray::number(verseIndex - ChapterFirstVerse[size_t(job.ChapterIndex)] + 1));
    if (job.Last > job.First)
        part.AddText(VerseNumberPrefix(job, volume, verseIndex, block), tsVerseNumber, -1);
    // An index below 1 comes from a range that could not be resolved; RenderBody has then cut the
    // range to this one entry, so the message appears once per volume.
    if (verseIndex < 1)
        part.AddText(QStringLiteral("Invalid verse reference"), tsNormal, -1);
    else
        RvBibleUtil::RenderVerse(job.Doc, part, VerseIndexToBcv(verseIndex), 10, QByteArray(), s, volume, job.Marks);
    if (o.ShowXrefs)
        RvChapter::AddXrefLinks(job, part, volume, verseIndex, xrefs);
    if (o.ShowCmtLinks && !o.CmtLinkModules.empty())
        RvChapter::AddCommentaryLinks(job, part, offset);
    commentAfterPrevious = false;
    if (o.InlineCmts && o.InlineCmtsAfter && !job.Stacked && !job.Table)
        commentAfterPrevious = RvChapter::AppendCommentsAfterVerse(job, verseIndex);
    bool stopBar = false;
    if (job.Session && !job.StopShown && PassageAt(job, verseIndex, false)) {
        RvChapter::AddReadingPlanBar(job, part, false);
        job.StopShown = stopBar = true;
    }
    AddParagraphMark(job, part, volume, verseIndex, stopBar);
    job.LastPart = &part;
}

// Renders the range in one volume. In a table the view options are loaded anew for each volume, so
// the adjustments below must follow the load or they would be lost.
void RenderVolume(TJob& job, TVolume* volume, int volumeNo)
{
    TParsingHelper& s = job.State;
    if (job.Table) {
        RvBibleUtil::LoadViewOptions(s, volume, QByteArray(), nullptr);
        TBibleFormatOptions& o = s.Options;
        // Position 4 is the one whose collected notes AddFooter writes below the text; a table
        // uses position 2 instead.
        if (o.FootnotesPos == 4)
            o.FootnotesPos = 2;
        if (job.V > 1)
            o.InlineCmtsAfter = job.Stacked;
        // Without a colour of their own, comment cells take the alternating row colour, which
        // ColourCells then paints through InlineBackColor.
        if (o.ParAltColorUse && !o.InlineUseBackColor)
            o.InlineBackColor = o.ParAltColor;
    }
    const TBCVRs xrefs = VolumeXrefs(job, volume);
    CopyHeadingStyles(job, volume);
    bool commentAfterPrevious = false;
    for (int vi = job.First; vi <= job.Last; ++vi)
        RenderVerseOfVolume(job, volume, volumeNo, vi, xrefs, commentAfterPrevious);
}

// Indents the paragraph styles that AppendCommentsAfterVerse collected. Several comments can share
// a style, so this waits until the verses are finished and treats a style once; doing it per
// comment would add the indent up.
void GrowInlineParaStyles(TJob& job)
{
    RvStyleSheet& sheet = job.Doc.Style();
    const int indent = job.State.Options.InlineIndent;
    for (int no : job.InlineParaStyles) {
        if (no < 0 || no >= sheet.ParaStyleCount())
            continue;
        RvParaStyle& p = sheet.ParaStyles[size_t(no)];
        p.leftIndent += indent;
        p.rightIndent += indent;
        if (p.bidi != RvBiDi::RightToLeft)
            p.bidi = RvBiDi::LeftToRight;
    }
}

} // namespace

namespace RvBibleUtil {

bool RenderInlineTopic(RvDocument& editor, RvPart& target, TModule* module, int32_t topicId)
{
    return RvBookUtil::RenderTopic(editor, &target, module, topicId, {}, RvBookUtil::InlineCommentFlags);
}

// Everything is appended, so several bodies can follow one another in a document. Header and
// footer are written just for a range that starts at a valid verse.
void RenderBody(RvDocument& editor, const TVolumes& volumes, const TReadingPlanSessions& sessions, bool final,
                TParsingHelper& state, const TVsRefArray& marks, const TBCVR& range)
{
    if (volumes.empty())
        return;
    TJob job{editor, state, volumes, marks};
    job.First = BcvToVerseIndex(range.First);
    job.Last = range.Last ? BcvToVerseIndex(range.Last) : job.First;
    // An unusable start or a reversed range shrinks to its first entry; the line below limits a
    // range to 1001 verses.
    if (job.First < 1 || job.Last < job.First)
        job.Last = job.First;
    job.Last = std::min(job.Last, job.First + 1000);
    job.ChapterIndex = job.First >= 1 ? GlobalUtils::VerseIndexToChapterIndex(job.First) : 0;
    try {
        RvChapter::DeleteUnusedDynamicStyles(editor);
    } catch (const std::exception&) {
        // A sheet that cannot be compacted only grows; rendering goes on.
    }
    ReadPassages(job, sessions);
    BuildColorTable(state);

    const TBibleFormatOptions& o = state.Options;
    job.V = int(volumes.size());
    job.Stacked = state.ParVertical && job.V > 1;
    job.C = o.InlineCmts ? int(o.InlineCmtModules.size()) : 0;
    // Several volumes need a table, and so does a single one with comments beside its text.
    // Without a table C drops to 0, as there are no comment columns; comments after the verses go
    // by the options and not by C.
    job.HasTable = job.V > 1 || (o.InlineCmts && !o.InlineCmtsAfter && job.C > 0);
    if (!job.HasTable)
        job.C = 0;
    job.DarkBack = RvChapter::Darken(state.BackColor);
    if (job.ChapterIndex >= 1)
        RvChapter::AddHeader(job);
    RvChapter::CreateVerseTable(job);
    auto& paras = editor.Style().ParaStyles;
    // These are fixed styles of the sheet, so both cases are set: a value left from an earlier
    // rendering would otherwise show.
    paras[psHeading].spaceBefore = paras[psHeadingR2L].spaceBefore = job.HasTable ? 0 : 12;
    LookUpCommentaryLinks(job);
    state.BeginChapter();
    for (int n = 0; n < job.V; ++n)
        RenderVolume(job, volumes[size_t(n)], n);
    GrowInlineParaStyles(job);

    // LastPart is the main text or, with a table, the last verse's cell in the last volume; the
    // end mark -1 goes there so that it directly follows the verses.
    RvPart& last = job.LastPart ? *job.LastPart : editor.Main();
    last.AddCheckpoint(QString(), "_ZV_VLIDX:-1");
    if (job.ChapterIndex >= 1)
        RvChapter::AddFooter(job);
    if (final)
        RvChapter::FinishDocument(job);
}

void RenderBodySingle(RvDocument& editor, TVolume* volume, const TReadingPlanSessions& sessions, bool final,
                      TParsingHelper& state, const TVsRefArray& marks, const TBCVR& range)
{
    RenderBody(editor, VolumeAsArray(volume), sessions, final, state, marks, range);
}

// Shows the whole chapter around the first mark and leaves the document untouched without volumes
// or marks. The range ends one before the next chapter's first verse: starts at 32 and 57 give 32
// to 56. Styles are set up from the first volume.
void RenderVolumes(RvDocument& editor, const TVolumes& volumes, const TReadingPlanSessions& sessions,
                   TParsingHelper& state, const TVsRefArray& marks)
{
    if (volumes.empty() || marks.empty())
        return;
    const int chapter = GlobalUtils::VerseIndexToChapterIndex(CheckRange(int(marks.front().VerseIndex), 1, MaxVerseIndex));
    const TBCVR range = VerseIndexesToBcvr(ChapterFirstVerse[size_t(chapter)], ChapterFirstVerse[size_t(chapter) + 1] - 1);
    SetupStyles(editor, volumes.front(), state);
    RenderBody(editor, volumes, sessions, true, state, marks, range);
}

void RenderChapter(RvDocument& editor, TVolume* volume, const TReadingPlanSessions& sessions, TParsingHelper& state,
                   const TVsRefArray& marks)
{
    RenderVolumes(editor, VolumeAsArray(volume), sessions, state, marks);
}

// Within chapter 3 its fifth verse gives "5"; the first verse of chapter 4 gives "4:1" there. The
// book name is added at 1:1 alone, where a range crosses into another book.
QString VerseNumberText(int verseIndex, int chapterIndex, bool withBook)
{
    const int verse = GlobalUtils::VerseIndexToVerse(verseIndex);
    const int chapter = GlobalUtils::VerseIndexToChapterIndex(verseIndex);
    if (chapter == chapterIndex)
        return GlobalUtils::IntToDigits(verse);
    const int book = GlobalUtils::ChapterIndexToBook(chapter);
    const int chapterNo = GlobalUtils::ChapterIndexToChapter(chapter);
    QString text = GlobalUtils::IntToDigits(chapterNo) + u':' + GlobalUtils::IntToDigits(verse);
    if (withBook && chapterNo == 1 && verse == 1)
        text = BookInfos[book].Names[3].Name + u' ' + text;
    return text;
}

} // namespace RvBibleUtil
