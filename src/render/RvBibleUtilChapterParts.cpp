/*
 * Adds to a chapter what surrounds the verse text: header, verse table, reading-plan bars,
 * cross-reference and commentary links, comments in cells or after the verse, and the footer. The
 * functions work on the TJob that RenderBody fills and append to the main text or to the part they
 * are given, so the order of calls is the order on screen. ShownComments keeps a comment that
 * covers several verses from being repeated, while ShownXrefs is emptied for each verse. Header
 * and footer links carry command tags, and checkpoints mark the places other code looks for.
 */
#include "RvDocHelpers.h"
#include "RvBibleUtilChapterParts.h"

#include <algorithm>
#include "RvBibleUtilChapter.h"
#include "RvBibleUtilOptions.h"
#include "RvBibleUtilVerse.h"
#include "RvBibleUtilView.h"
#include "RvRtfReader.h"
#include "TCommentary.h"
#include "TParsingHelper.h"
#include "TdataMod.h"
#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvRtfColor.h"
#include "zvSafeFormat.h"
#include "zvSystem.h"

namespace RvChapter {

using namespace RvBibleUtil::Style;

namespace {

QString Digits(int n) { return GlobalUtils::IntToDigits(n); }

QString BookDisplayName(int book)
{
    const TBookInfo& info = BookInfos[CheckRange(book, 1, MaxBook)];
    return info.Name.isEmpty() ? info.Names[1].Name : info.Name;
}

void InternalError() { throw EZvError(QStringLiteral("Assertion failure (zvRvBibleUtil)")); }

// The frame shared by the header and the reading-plan bars: no rules, no spacing, and nothing the
// user could edit, resize or select.
std::unique_ptr<RvTable> FixedTable(int rows, int cols)
{
    auto t = std::make_unique<RvTable>(rows, cols);
    t->Options = RvTableOpt::HiddenGridLines | RvTableOpt::NoEditing | RvTableOpt::NoRowSizing
                 | RvTableOpt::NoColSizing | RvTableOpt::NoSelection;
    t->HRuleWidth = t->VRuleWidth = 0;
    t->CellHSpacing = t->CellVSpacing = 0;
    t->Color = RvColorNone;
    return t;
}

// With several volumes the answer is false without a lookup. The heading is read from the volume's
// own table, not from the chosen headings source.
bool HeadingOpensChapter(TJob& job)
{
    if (job.V != 1)
        return false;
    int count = 0, level = 0, pos = 0;
    const QString heading = job.Volumes[0]->GetHeading(VerseIndexToBcv(job.First), 1, count, level, pos);
    return !heading.isEmpty() && pos <= 3;
}

// The target range of a stored pair; the count byte belongs to the storage form only.
TBCVR TargetOf(const TBCVR& pair)
{
    TBCVR target = CountedBcvToBcvr(pair.Last);
    // Clearing the low byte makes the target comparable with a plain verse value: a First ending
    // in 0x03 ends in 0x00 afterwards.
    target.First &= ~TBCV(0xFF);
    return target;
}

// The end of a cross-reference tag: the verse the link stands at and the volume it was shown in.
QByteArray VerseSuffix(TBCV verse, TVolume* volume)
{
    return "|verse:" + BcvToStr(verse) + "|modid:" + volume->Name.toUtf8();
}

// Recolours the text items from firstNew on; a negative setting turns this off. The items first
// get styles of their own through CloneItemStyles, since changing the shared ones would lighten
// text elsewhere in the document.
void LightenNewItems(TJob& job, RvPart& part, int firstNew, bool onlyPlainOrLinks)
{
    const int percent = job.State.Options.InlineLightenPercent;
    if (percent < 0 || firstNew >= part.ItemCount())
        return;
    RvStyleSheet& sheet = job.Doc.Style();
    RvBibleUtil::CloneItemStyles(job.Doc, part, firstNew, sheet.ParaStyleCount(), sheet.TextStyleCount());
    // A setting of 0 gives a luminance of 95, a setting of 4 gives 155.
    const int luminance = (percent + 1) * 15 + 80;
    for (int i = firstNew; i < part.ItemCount(); ++i) {
        const RvItem& item = part.Item(i);
        if (!item.IsText())
            continue;
        RvTextStyle& s = sheet.TextStyles[size_t(item.styleNo)];
        // In the restricted mode links pass, and other styles only while their nextStyleNo is
        // negative. It is set to 0 below, so a later item with the same non-link style is skipped.
        if (onlyPlainOrLinks && !s.jump && s.nextStyleNo >= 0)
            continue;
        s.color = RvColor(GlobalUtils::SetColorLuminance(ColorToRGB(TColor(s.color)), luminance));
        if (onlyPlainOrLinks)
            s.nextStyleNo = 0;
    }
}

// Names the range the comment was found under; where the lookup left it empty, the label names the
// verse itself.
QString CommentLabel(TModule* module, const TBCVR& found, TBCV verse)
{
    const TBCVR range = found.First ? found : BcvToBcvr(verse);
    return module->Abbrev + QStringLiteral(" - ") + GlobalUtils::BcvrToDisplayText(range, 1);
}

// Puts the module's mark on an item that already exists, replacing a checkpoint it may have. If
// the topic added no item, the index is invalid and nothing is marked.
void MarkCommentStart(RvPart& part, int itemNo, TModule* module)
{
    if (part.ValidIndex(itemNo))
        part.Item(itemNo).checkpoint = RvCheckpoint{QString(), "_ZV_MODID:" + module->Id.toUtf8()};
}

} // namespace

// For places that cannot go on without a commentary: another kind of module raises an error here,
// whereas LookUpCommentaryLinks just gives it an empty list.
TCommentary* AsCommentary(TModule* module)
{
    auto* commentary = dynamic_cast<TCommentary*>(module);
    if (!commentary)
        InternalError();
    return commentary;
}

// Takes 30 off each channel and stops at 0: (255, 255, 20) becomes (225, 225, 0). ColorToRGB comes
// first because a system colour has no channels to read.
RvColor Darken(TColor back)
{
    const TColor rgb = ColorToRGB(back);
    return RvColor(RGBToColor(std::max(GetRValue(rgb) - 30, 0), std::max(GetGValue(rgb) - 30, 0),
                              std::max(GetBValue(rgb) - 30, 0)));
}

// Writes the book title and a link per chapter into a table of one row, between two checkpoints of
// the same name. HeaderItemNo is reset before the early return, so a hidden header does not leave
// the number of an earlier one behind.
void AddHeader(TJob& job)
{
    TParsingHelper& s = job.State;
    s.HeaderItemNo = -1;
    if (!s.Options.ShowHeaderFooter)
        return;
    RvPart& main = job.Main();
    const int book = GlobalUtils::ChapterIndexToBook(job.ChapterIndex);
    const int chapter = GlobalUtils::ChapterIndexToChapter(job.ChapterIndex);
    main.AddCheckpoint(QStringLiteral("_HEADER_SECTION_"));
    auto table = FixedTable(1, 2);
    RvCell* title = table->Cell(0, 0);
    title->BestWidth = 10;
    title->Part.AddText(BookDisplayName(book) + u' ' + Digits(chapter), tsBookHeader, psHeaderBook);
    RvPart& links = table->Cell(0, 1)->Part;
    // This blank opens the paragraph of the links; the items after it pass -1 and run on in the
    // same one.
    links.AddText(QStringLiteral("  "), tsSeparator, psHeader);
    const int firstChapter = BookFirstChapter[size_t(book)];
    for (int n = 1; n <= BookInfos[book].ChapterCount; ++n) {
        // Links carry the chapter's index over the whole Bible: in a book whose first chapter has
        // index 51, chapter 3 leads to 53.
        const int index = firstChapter + n - 1;
        links.AddText(Digits(n), n == chapter ? tsCurrentChapter : tsChapterLink, -1,
                      RvBibleUtil::MakeTag("cmd:viewCh:" + QByteArray::number(index)));
        links.AddText(QStringLiteral(" "), tsSeparator, -1);
    }
    s.HeaderItemNo = main.AddTable(std::move(table), psNormal, QStringLiteral("bible_view_header_table"));
    const TBibleFormatOptions& o = s.Options;
    // In paragraph mode an empty paragraph separates header and text unless a heading may do so:
    // it is added when headings are off, or for a single volume whose chapter does not open with
    // one.
    if (o.ParagraphMode && (!o.ShowHeadings || (job.V == 1 && !HeadingOpensChapter(job))))
        main.AddText(QString(), tsBibleText, psBibleText);
    main.AddCheckpoint(QStringLiteral("_HEADER_SECTION_"));
}

// Makes the empty grid that the verse and commentary functions fill later. Side by side, 31 verses
// in two volumes with one commentary need 32 rows and 3 columns; stacked, there are two columns,
// label and text.
void CreateVerseTable(TJob& job)
{
    TParsingHelper& s = job.State;
    s.VerseTableItemNo = -1;
    if (!job.HasTable)
        return;
    const int verses = job.Last - job.First + 1;
    const int rows = job.Stacked ? job.RowsPerVerse() * verses + 1 : verses + 1;
    const int cols = job.Stacked ? 2 : job.V + job.C;
    auto t = std::make_unique<RvTable>(rows, cols);
    t->Options = RvTableOpt::HiddenGridLines | RvTableOpt::NoEditing | RvTableOpt::NoRowSizing;
    t->BestWidth = -100;
    t->Color = RvColorNone;
    if (job.Stacked) {
        t->HRuleWidth = 2;
        t->VRuleWidth = 3;
        t->HRuleColor = t->VRuleColor = job.DarkBack;
        t->CellHSpacing = t->CellVSpacing = 1;
        for (int r = 0; r < rows - 1; ++r)
            t->Cell(r, 0)->BestWidth = 35;
    } else {
        t->VRuleWidth = 1;
        t->VRuleColor = job.DarkBack;
        t->CellHSpacing = 1;
        t->CellPadding = 3;
    }
    // The extra row at the end holds no verse and is kept as low as possible.
    for (int c = 0; c < cols; ++c) {
        RvCell* last = t->Cell(rows - 1, c);
        last->BestHeight = 1;
        last->Color = RvColorNone;
    }
    // The pointer has to be taken before the table is handed over. The document owns the table
    // from then on, and the job merely refers to it.
    job.Table = t.get();
    s.VerseTableItemNo = job.Main().AddTable(std::move(t), psNormal, QStringLiteral("bible_view_table"));
}

// Needs job.Session to be set, which the caller checks. "Done" is offered while the session is
// still open, "Close" in either case; the start and stop bars differ in picture, label and table
// name.
void AddReadingPlanBar(TJob& job, RvPart& part, bool start)
{
    const TReadingPlanSession& session = *job.Session;
    auto t = FixedTable(1, 3);
    t->Cell(0, 0)->Part.AddPicture(dataMod().ReadingPlanPicture(start ? 0 : 1), psPlanStart,
                                   start ? QStringLiteral("start_reading_img") : QStringLiteral("stop_reading_img"));
    RvCell* text = t->Cell(0, 1);
    text->BestWidth = -100;
    text->VAlign = RvCellVAlign::Center;
    const QString label = start ? QStringLiteral("Start Reading") : QStringLiteral("Stop Reading");
    text->Part.AddText(label + QStringLiteral(" - ") + GlobalUtils::DateToLocalStr(session.Date, 1),
                       tsReadingPlanHeader, psPlanStart);
    RvCell* commands = t->Cell(0, 2);
    commands->VAlign = RvCellVAlign::Center;
    commands->Part.AddText(QStringLiteral(" "), tsNormal, psPlanStart);
    if (!session.Done) {
        commands->Part.AddText(QStringLiteral("Done"), tsChapterLink, -1, RvBibleUtil::MakeTag("cmd:rpDone"));
        commands->Part.AddText(QStringLiteral(" | "), tsReadingPlanHeader, -1);
    }
    commands->Part.AddText(QStringLiteral("Close"), tsChapterLink, -1, RvBibleUtil::MakeTag("cmd:rpClose"));
    part.AddTable(std::move(t), psNormal,
                  start ? QStringLiteral("reading_plan_tbl_start") : QStringLiteral("reading_plan_tbl_stop"));
}

// Writes the links in two passes over the same pairs: those that lead away from the verse, then,
// with XrefsBiDi, those that lead to it. Targets listed in the state's XrefVerses are left out of
// both.
void AddXrefLinks(TJob& job, RvPart& part, TVolume* volume, int verseIndex, const TBCVRs& xrefs)
{
    TParsingHelper& s = job.State;
    const TBCV verse = VerseIndexToBcv(verseIndex);
    const auto inlineAlready = [&](TBCV first) {
        return std::find(s.XrefVerses.begin(), s.XrefVerses.end(), first) != s.XrefVerses.end();
    };
    const auto shown = [&](const TBCVR& r) {
        return std::find(job.ShownXrefs.begin(), job.ShownXrefs.end(), r) != job.ShownXrefs.end();
    };
    const QByteArray suffix = VerseSuffix(verse, volume);
    // Repeats are dropped within a verse only; the next verse may show the same target again.
    job.ShownXrefs.clear();
    for (const TBCVR& pair : xrefs) {
        const TBCVR target = TargetOf(pair);
        if (pair.First != verse || inlineAlready(target.First) || shown(target))
            continue;
        job.ShownXrefs.push_back(target);
        // The marker holds the pair exactly as stored, count byte included, while the link itself
        // uses the cleaned target range.
        const QByteArray tag = ZvLinks::MakeXrefMarker({pair.First, pair.Last}) + "|zv://bible.*?id="
                               + BcvrToStr(target) + suffix;
        part.AddText(u' ' + GlobalUtils::BcvrToDisplayText(target, 3) + u';', tsXref, -1, RvBibleUtil::MakeTag(tag));
    }
    if (!s.Options.XrefsBiDi)
        return;
    const QByteArray pattern = s.Options.XrefsBackPattern.toUtf8();
    // For a pair from A to B, the first pass shows B at verse A and this one shows A at verse B.
    // It sees just the pairs collected for the body. A pair that leads from the verse to itself
    // was dealt with above.
    for (const TBCVR& pair : xrefs) {
        const TBCVR target = TargetOf(pair);
        const TBCVR source = BcvToBcvr(pair.First);
        if (target.First != verse || pair.First == verse || inlineAlready(pair.First) || shown(source))
            continue;
        job.ShownXrefs.push_back(source);
        // The pattern comes from the options, so it goes through SafeFormatOr, with a bare "%s" as
        // the alternative, instead of being used directly.
        const QByteArray text = SafeFormatOr(pattern, "%s", GlobalUtils::BcvrToDisplayText(source, 3).toUtf8());
        const QByteArray tag = ZvLinks::MakeXrefMarker({pair.First, pair.Last}) + "|zv://bible.*?id="
                               + BcvToStr(pair.First) + suffix;
        part.AddText(u' ' + QString::fromUtf8(text) + u';', tsXref, -1, RvBibleUtil::MakeTag(tag));
    }
}

// Writes one bracket for the verse, such as " [AB, CD]": the first hit brings " [", further ones
// ", ", and the bracket is closed only if it was opened. A list shorter than the offset counts as
// no comment.
void AddCommentaryLinks(TJob& job, RvPart& part, int verseOffset)
{
    const TBibleFormatOptions& o = job.State.Options;
    bool any = false;
    for (size_t j = 0; j < job.CmtLinkIds.size(); ++j) {
        const auto& ids = job.CmtLinkIds[j];
        const int32_t id = verseOffset < int(ids.size()) ? ids[size_t(verseOffset)] : 0;
        if (id == 0)
            continue;
        TModule* module = o.CmtLinkModules[j];
        part.AddText(any ? QStringLiteral(", ") : QStringLiteral(" ["), tsCmtLink, -1);
        const QByteArray tag = ZvLinks::MakeCommentaryLink(module->Id.toUtf8(), id, o.CmtLinksPopup) + "|_CMTLINK_";
        part.AddText(module->Abbrev, tsCmtLink, -1, RvBibleUtil::MakeTag(tag));
        any = true;
    }
    if (any)
        part.AddText(QStringLiteral("]"), tsCmtLink, -1);
}

// Fills the verse's comment cells and reports in mergeable how many of them, counted from the text
// outwards, stayed empty. Of three cells, empty, empty, filled gives 2, but filled, empty, empty
// gives 0, because a merge has to start right beside the text.
void RenderCommentaryCells(TJob& job, int verseOffset, int& mergeable)
{
    const TBibleFormatOptions& o = job.State.Options;
    const TBCV verse = VerseIndexToBcv(job.First + verseOffset);
    mergeable = 0;
    bool leading = true;
    for (int j = 0; j < job.C; ++j) {
        TCommentary* commentary = AsCommentary(o.InlineCmtModules[size_t(j)]);
        const int row = job.Stacked ? job.RowsPerVerse() * verseOffset + job.V + j : verseOffset;
        RvCell* cell = job.Table->Cell(row, job.Stacked ? 1 : job.V + j);
        cell->Part.Clear();
        cell->Color = RvColorNone;
        TBCVR found;
        const int32_t id = commentary->CommentExistForVerse(verse, found);
        const QString label = CommentLabel(commentary, found, verse);
        if (job.Stacked) {
            RvPart& labelPart = job.Table->Cell(row, 0)->Part;
            labelPart.Clear();
            labelPart.AddText(label, tsVerseNumber, psNormal);
        }
        // Ids are looked up per commentary, so the title is part of the key. A comment on verses 1
        // to 5 fills the cell of verse 1 and leaves the next four empty.
        const QString key = u'_' + QString::number(id) + u'_' + commentary->Title;
        if (id == 0 || job.ShownComments.count(key)) {
            mergeable += leading ? 1 : 0;
            continue;
        }
        leading = false;
        job.ShownComments.insert(key);
        RvStyleSheet& sheet = job.Doc.Style();
        if (o.InlineTitle && !job.Stacked) {
            // psInline is a style of the sheet, so this change holds for the whole document and
            // not just for this cell.
            RvParaStyle& title = sheet.ParaStyles[psInline];
            title.leftIndent = title.rightIndent = 0;
            title.bidi = RvBiDi::LeftToRight;
            cell->Part.AddText(label, tsInlineTitle, psInline);
        }
        // Counted after the title, so that LightenNewItems leaves the title's colour alone.
        const int firstTopicItem = cell->Part.ItemCount();
        RvBibleUtil::RenderInlineTopic(job.Doc, cell->Part, commentary, id);
        for (const RvItem& item : cell->Part.Items)
            if (item.paraNo >= 0 && item.paraNo < sheet.ParaStyleCount())
                sheet.ParaStyles[size_t(item.paraNo)].bidi = RvBiDi::LeftToRight;
        LightenNewItems(job, cell->Part, firstTopicItem, false);
        MarkCommentStart(cell->Part, 0, commentary);
    }
}

// The counterpart for a single volume without a table: comments go into the main text below the
// verse. The result tells the caller that the next verse must open its own paragraph.
bool AppendCommentsAfterVerse(TJob& job, int verseIndex)
{
    const TBibleFormatOptions& o = job.State.Options;
    RvStyleSheet& sheet = job.Doc.Style();
    RvPart& main = job.Main();
    const TBCV verse = VerseIndexToBcv(verseIndex);
    bool appended = false;
    // The fixed styles are shifted while the topics are rendered and shifted back by the same 23
    // after the loop; unequal amounts would move the text further with each verse.
    for (int n = 0; n < FixedParaStyles; ++n)
        sheet.ParaStyles[size_t(n)].leftIndent -= 23;
    for (TModule* module : o.InlineCmtModules) {
        TCommentary* commentary = AsCommentary(module);
        TBCVR found;
        const int32_t id = commentary->CommentExistForVerse(verse, found);
        const QString key = u'_' + QString::number(id) + u'_' + commentary->Abbrev;
        if (id == 0 || job.ShownComments.count(key))
            continue;
        job.ShownComments.insert(key);
        // Two positions are kept: the mark goes on the title, if there is one, while lightening
        // and background begin with the topic.
        const int start = main.ItemCount();
        if (o.InlineTitle)
            main.AddText(CommentLabel(commentary, found, verse), tsInlineTitle, psInline);
        const int firstTopicItem = main.ItemCount();
        RvBibleUtil::RenderInlineTopic(job.Doc, main, commentary, id);
        LightenNewItems(job, main, firstTopicItem, true);
        for (int i = firstTopicItem; i < main.ItemCount(); ++i) {
            const int para = main.Item(i).paraNo;
            // The indent is not added here but by GrowInlineParaStyles at the end; the set keeps a
            // style that several items use to one entry.
            job.InlineParaStyles.insert(para);
            if (o.InlineUseBackColor && para >= 0 && para < sheet.ParaStyleCount())
                sheet.ParaStyles[size_t(para)].backColor = RvColor(o.InlineBackColor);
        }
        MarkCommentStart(main, start, commentary);
        if (o.ParagraphMode)
            main.AddText(QString(), tsNormal, psNormal);
        appended = true;
    }
    for (int n = 0; n < FixedParaStyles; ++n)
        sheet.ParaStyles[size_t(n)].leftIndent += 23;
    return appended;
}

// Collected footnotes come before the check of ShowHeaderFooter, so they appear even when the
// footer is switched off.
void AddFooter(TJob& job)
{
    TParsingHelper& s = job.State;
    RvPart& main = job.Main();
    if (s.Options.FootnotesPos == 4 && !s.FootnoteText.isEmpty())
        RvRtfReader::Read(s.WrapRtf(s.FootnoteText, 10), job.Doc, &main);
    if (!s.Options.ShowHeaderFooter)
        return;
    main.AddText(QString(), tsVerseNumber, psFooter);
    // DropNavigation cuts from this checkpoint to the next named one, so the closing one below
    // ends what is removed from a printed copy.
    main.AddCheckpoint(QStringLiteral("_FOOTER_SECTION_"));
    const int index = job.ChapterIndex;
    const auto chapterLink = [&](const char* key, int target, bool newParagraph) {
        main.AddText(Translate(key) + QStringLiteral(" (") + GlobalUtils::ChapterIndexToDisplayText(target) + u')',
                     tsChapterLink, newParagraph ? psFooter : -1,
                     RvBibleUtil::MakeTag("cmd:viewCh:" + QByteArray::number(target)));
    };
    // Chapter indexes run on across books, so the neighbour may belong to another book; only the
    // very first and last chapter lack a link.
    if (index > 1) {
        chapterLink("rc_btext_prev_chapter", index - 1, true);
        main.AddText(QStringLiteral(" | "), tsSeparator, -1);
    }
    // The first link opens the footer's paragraph. That is the previous chapter or, at index 1,
    // this one; the others continue it with -1.
    main.AddText(Translate("rc_btext_start_of_chapter"), tsChapterLink, index > 1 ? -1 : psFooter,
                 RvBibleUtil::MakeTag("cmd:scrollToTop"));
    if (index < MaxChapterIndex) {
        main.AddText(QStringLiteral(" | "), tsSeparator, -1);
        chapterLink("rc_btext_next_chapter", index + 1, false);
    }
    main.AddCheckpoint(QStringLiteral("_FOOTER_SECTION_"));
}

// Final touches to the styles added beyond the fixed ones. It belongs after the last body, because
// a second run would enlarge the same raised or lowered text again.
void FinishDocument(TJob& job)
{
    RvStyleSheet& sheet = job.Doc.Style();
    for (int n = FixedTextStyles; n < sheet.TextStyleCount(); ++n) {
        RvTextStyle& t = sheet.TextStyles[size_t(n)];
        if (t.vAlign != RvVAlign::Normal)
            t.sizeHalfPt = int(std::lround(t.sizeHalfPt * 2 / 1.5));
    }
    ::UnlinkNoLinkItems(job.Doc);
    for (int n = FixedParaStyles; n < sheet.ParaStyleCount(); ++n) {
        RvParaStyle& p = sheet.ParaStyles[size_t(n)];
        // Styles derived from the Bible text are recognised by the start of their name, so
        // renaming the base style would lose them this spacing.
        if (p.name.startsWith(QLatin1String("Bible Text"))) {
            p.rightIndent = 3;
            p.lineSpacingType = RvLineSpacing::SpaceBetween;
            p.lineSpacing = 3;
        }
    }
}

} // namespace RvChapter
