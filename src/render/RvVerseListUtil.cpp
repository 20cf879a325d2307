/*
 * Turns lists of verse ranges into document items for verse lists, copied references and link
 * passages. A rendering loads the pane's options into a fresh TParsingHelper, overrides what a
 * list must not show, and then adds a label or heading and the verse text for one range after
 * another. That state is shared by the ranges of a run, so values depending on a volume, such as
 * the base font, are set again along the way. Lists in columns have one table item per row, which
 * makes the row number equal the item number and lets RenderVerseListRows swap rows in place.
 * Style corrections run after the content, because rendering may add styles.
 */
#include "RvVerseListUtil.h"
#include "RvBibleUtil.h"
#include "RvBibleUtilChapterParts.h"
#include "RvRtfReader.h"
#include "TParsingHelper.h"
#include "TTntMemIniFile.h"
#include "zvBibleViewKeys.h"
#include "zvLanguage.h"
#include "zvRtfColor.h"
#include "zvSettings.h"

namespace RvBibleUtil {

namespace {

using namespace Style;

// What every list rendering starts from: the pane's options without notes,
// cross-references, header, footer, headings and paragraph marks, verses run on.
void PrepareListOptions(RvDocument& editor, TParsingHelper& state, TVolume* volume, const QByteArray& section)
{
    RvChapter::DeleteUnusedDynamicStyles(editor);
    LoadViewOptions(state, volume, section, GetConfig());
    BuildColorTable(state);
    // The overrides must follow LoadViewOptions, which would otherwise put the pane's own settings
    // back.
    TBibleFormatOptions& o = state.Options;
    o.ShowParas = o.ShowXrefs = o.ShowFootnotes = o.ShowHeaderFooter = o.ShowHeadings = false;
    o.ParagraphMode = true;
}

// Without a configuration the key is not looked up and the user interface font stands in.
QString SectionFont(const QString& section, const char* key)
{
    const TTntMemIniFile* ini = GetConfig();
    return ini ? BibleViewKeys::ReadText(*ini, section, key) : BibleViewKeys::UiFontName();
}

// The font of everything but the verse text.
QString OthersFont(const QString& section)
{
    const TTntMemIniFile* ini = GetConfig();
    // The separate font counts when its switch is on; otherwise the verse font key serves for the
    // labels as well. With no configuration the choice makes no difference, since SectionFont then
    // ignores the key.
    const bool own = !ini || BibleViewKeys::ReadBool(*ini, section, "font.name.others.user");
    return SectionFont(section, own ? "font.name.others" : "font.name");
}

// Overwrites the font of the styles from index `from` to the end of the sheet, whatever font they
// had.
void SetAllFonts(RvStyleSheet& sheet, const QString& font, int from = 0)
{
    for (int n = from; n < sheet.TextStyleCount(); ++n)
        sheet.TextStyles[size_t(n)].fontName = font;
}

// Raised and lowered text (Strong's numbers, note marks) is made larger again, since a
// list shows it at the small base size.
void EnlargeSubSuper(RvStyleSheet& sheet, int from)
{
    for (int n = from; n < sheet.TextStyleCount(); ++n) {
        RvTextStyle& s = sheet.TextStyles[size_t(n)];
        // The factor is 4/3: 9 half-points become 18 / 1.5 = 12. A second pass over the same style
        // would enlarge it again, which is why callers pass the first index still to be treated.
        if (s.vAlign != RvVAlign::Normal)
            s.sizeHalfPt = qRound(s.sizeHalfPt * 2 / 1.5);
    }
}

// A font preferred by the volume wins over the section's verse font. The name is handed on as
// UTF-8 because the parsing state holds it as bytes.
QByteArray BaseFont(TVolume* volume, const QString& section)
{
    const QString preferred = volume ? volume->GetPreferredFont() : QString();
    return (preferred.isEmpty() ? SectionFont(section, "font.name") : preferred).toUtf8();
}

TBCVR EntryRange(const TVLRec& e)
{
    const TBCV first = TBCV(uint32_t(e.Fvi));
    // A zero Tvi marks a single verse, so the range then ends where it starts.
    return MakeBcvr(first, e.Tvi ? TBCV(uint32_t(e.Tvi)) : first);
}

// The verses of a range (its ends completed to whole verses), in order.
TBCVs RangeVerses(TBCVR range)
{
    TBCVs verses;
    // A zero end is replaced before expansion, so that a lone verse is a proper range with both
    // ends set.
    if (range.Last == 0)
        range.Last = range.First;
    ExpandBcvrToVerses(range);
    BcvrToBcvs(range, verses);
    return verses;
}

RvColor Darkened(TColor colour, int by)
{
    const RvColor c = RvColor(colour);
    // The channels are clamped at 0 separately: a red of 20 darkened by 30 becomes 0 rather than a
    // negative value.
    return RvRgb(std::max(0, RvRed(c) - by), std::max(0, RvGreen(c) - by), std::max(0, RvBlue(c) - by));
}

// One row of a list in columns. Each row is a table of its own: a change in a table lays
// the whole table out again, so a list of many one-row tables lays out again only the rows
// an entry command touched.
std::unique_ptr<RvTable> EntryTable(const TParsingHelper& state, int columns)
{
    auto table = std::make_unique<RvTable>(1, columns);
    table->Options = RvTableOpt::HiddenGridLines | RvTableOpt::NoRowSizing;
    table->VRuleColor = Darkened(state.BackColor, 30);
    table->VRuleWidth = 1;
    table->CellHSpacing = 1;
    table->BestWidth = -100;
    table->Color = RvColorNone;
    table->CellPadding = 4;
    return table;
}

// Adds one entry to `target`, which is the main part for a plain list and a table cell for a list
// in columns. The label, the verses and the closing volume title carry the same entry index in
// their tags, so a click on them leads back to entries[i]. Both the index and the volume must
// therefore belong to `entry`.
void RenderEntry(RvDocument& editor, RvPart& target, TParsingHelper& state, int i, const TVLRec& entry,
                 TVolume* volume, const QString& section)
{
    const QByteArray tag = "VLIDX:" + QByteArray::number(i);
    const TBCVR range = EntryRange(entry);
    target.AddCheckpoint({}, "_ZV_VLIDX:" + QByteArray::number(i));
    target.AddText(GlobalUtils::BcvrToDisplayText(range, 3) + u' ', tsNormal, volume->RightToLeft ? 1 : 0,
                   tag + "|_VLVREF_");
    const TBCVs verses = RangeVerses(range);
    // The first verse's chapter is passed along with the number of every verse of the range, so
    // the numbers of a range that crosses into another chapter are still formed against its
    // starting chapter.
    const int chapter = GlobalUtils::VerseIndexToChapterIndex(BcvToVerseIndex(verses.front()));
    for (const TBCV verse : verses) {
        // Entries may come from different volumes while sharing `state`; without this, an entry
        // could take over the font of the one before it.
        state.BaseFontName = BaseFont(volume, section);
        // A single verse gets no number, since the label in front of it already names the verse.
        if (verses.size() > 1)
            target.AddText(u' ' + VerseNumberText(BcvToVerseIndex(verse), chapter, true) + u' ', tsVerseNumber, -1);
        RenderVerse(editor, target, verse, 10, tag, state, volume, {});
    }
    target.AddText(u' ' + volume->ShortTitle, tsBookHeader, -1, tag);
}

TVolume* VolumeOf(const TVLRec& e, const TVolumes& volumes)
{
    // Negative indexes and those past the end fall back to the first volume, so `volumes` must not
    // be empty; the list renderers check that beforehand.
    return e.Vol >= 0 && size_t(e.Vol) < volumes.size() ? volumes[size_t(e.Vol)] : volumes.front();
}

TVolume* VerseListVolume(const TVLRecs& entries, const TVolumes& volumes, int i)
{
    // The index is clamped into the list: with 5 entries, 9 gives entry 4. The list must hold at
    // least one entry, or the upper bound would be -1.
    return VolumeOf(entries[size_t(std::clamp(i, 0, int(entries.size()) - 1))], volumes);
}

// Row `row` of a list in columns, appended to `target` as a one-row table; its item number.
int AddRow(RvDocument& editor, RvPart& target, TParsingHelper& state, const TVLRecs& entries,
           const TVolumes& volumes, int columns, int row, const QString& section)
{
    // The table goes into the target first and is filled through the pointer afterwards. That
    // pointer stays good because the entries are added to the cells' own parts, not to `target`.
    const int item = target.AddTable(EntryTable(state, columns), 0, QStringLiteral("bible_view_table"));
    RvTable* table = target.Item(item).table.get();
    for (int col = 0; col < columns; ++col) {
        // Entries fill the columns from left to right, row by row: row 2, column 1 of 3 columns is
        // entry 2 * 3 + 1 = 7. With 8 entries the last cell of that row would be entry 8, so it
        // stays empty.
        const size_t i = size_t(row) * size_t(columns) + size_t(col);
        RvCell* cell = table->Cell(0, col);
        cell->Part.Clear();
        cell->Color = RvColorNone;
        if (i < entries.size())
            RenderEntry(editor, cell->Part, state, int(i), entries[i], VolumeOf(entries[i], volumes), section);
    }
    return item;
}

// The heading above a passage: a link to it in the volume and the volume's short title.
QByteArray PassageHeading(const TParsingHelper& state, TVolume* volume, const TBCVR& range, bool single)
{
    const QByteArray id = BcvrToStr(range);
    const QString text = GlobalUtils::EscapeRtfW(GlobalUtils::BcvrToDisplayText(range, 1));
    const QByteArray field = "{\\b  }{\\field{\\*\\fldinst HYPERLINK \"zv://bible.*?id=" + id + "\"}{\\fldrslt\\cf9 "
                             + GlobalUtils::WideToRtf(text) + "}}";
    // A lone passage has a centred heading. Several are aligned to the volume's reading direction,
    // with 5 points of space above (\sb100 is 100 twips) to set them apart.
    const QByteArray align = single ? "\\qc" : volume->RightToLeft ? "\\qr\\sb100" : "\\ql\\sb100";
    // The paragraph mark stays inside the group, so the alignment is still in force there.
    const QByteArray body = "{" + align + "\\fs20\\b0 " + field + " {\\fs16\\cf10  ("
                            + GlobalUtils::WideToRtf(GlobalUtils::EscapeRtfW(volume->ShortTitle)) + ")}\\par}";
    return state.WrapRtf(body, 10);
}

} // namespace

void RenderVerseList(TRvView& view, const TVLRecs& entries, bool showUserFormatting, int columns,
                     const QByteArray& section, const TVolumes& volumes)
{
    RvDocument& editor = view.Document();
    // With no entries or no volumes there is nothing to take options from, so the default text is
    // shown and the function ends before VolumeOf could be asked for a volume.
    if (entries.empty() || volumes.empty()) {
        editor.Clear();
        AddHtml(view, TranslateUtf8("rc_html_verse_list_default"));
        if (editor.Style().TextStyleCount() > 0)
            editor.Style().TextStyles[0].fontName = BibleViewKeys::UiFontName();
        return;
    }
    TParsingHelper state;
    // The display options come from the first entry's volume for the whole list, even when later
    // entries use other volumes.
    PrepareListOptions(editor, state, VolumeOf(entries.front(), volumes), section);
    // Set after PrepareListOptions, because loading the options would overwrite the caller's
    // choice.
    state.Options.ShowUserFormatting = showUserFormatting;
    editor.Clear();
    const QString sectionText = QString::fromUtf8(section);
    // Runs before any entry is rendered, so that styles added later for verse text keep the font
    // given through BaseFontName.
    SetAllFonts(editor.Style(), OthersFont(sectionText));
    if (columns >= 2) {
        for (int row = 0; row < ListRows(entries, columns); ++row) {
            const int item = AddRow(editor, editor.Main(), state, entries, volumes, columns, row, sectionText);
            if (row == 0)
                state.VerseTableItemNo = item;
        }
    } else {
        // An entry makes some twenty items; room for them at once spares moving a long
        // list's items again each time the list would grow.
        editor.Main().Items.reserve(entries.size() * 24);
        for (size_t i = 0; i < entries.size(); ++i)
            RenderEntry(editor, editor.Main(), state, int(i), entries[i], VolumeOf(entries[i], volumes), sectionText);
    }
    // Comes last to include styles added while the entries were rendered; the first four styles
    // are left at their size.
    EnlargeSubSuper(editor.Style(), 4);
}

int ListRows(const TVLRecs& entries, int columns)
{
    // Rounds up, so a partly filled last row counts: 7 entries in 3 columns give (7 + 2) / 3 = 3
    // rows. Fewer than 2 columns means one row per entry, which also keeps a zero out of the
    // division.
    return columns < 2 ? int(entries.size()) : int((entries.size() + size_t(columns) - 1) / size_t(columns));
}

// Renders the wanted rows into a separate part and then exchanges them for the old tables. The
// checks come before any change, so a false answer leaves the document as it was.
bool RenderVerseListRows(TRvView& view, const TVLRecs& entries, bool showUserFormatting, int columns,
                         const QByteArray& section, const TVolumes& volumes, int firstRow, int lastRow)
{
    RvDocument& editor = view.Document();
    RvPart& main = editor.Main();
    const int rows = ListRows(entries, columns);
    if (columns < 2 || entries.empty() || volumes.empty() || firstRow < 0 || lastRow < firstRow
        || lastRow >= rows || main.ItemCount() != rows)
        return false;
    // The item count alone could match some other content, so the items must also be tables with
    // the requested number of columns.
    for (const RvItem& it : main.Items)
        if (!it.table || it.table->ColCount() != columns)
            return false;
    TParsingHelper state;
    // The styles the list already uses stay as they are: the rows not rendered again
    // still point at them. Styles the new rows add are completed like the list's own.
    LoadViewOptions(state, VerseListVolume(entries, volumes, firstRow * columns), section, GetConfig());
    BuildColorTable(state);
    // These switches must stay the same as in PrepareListOptions, or replaced rows would look
    // different from their untouched neighbours.
    TBibleFormatOptions& o = state.Options;
    o.ShowParas = o.ShowXrefs = o.ShowFootnotes = o.ShowHeaderFooter = o.ShowHeadings = false;
    o.ParagraphMode = true;
    o.ShowUserFormatting = showUserFormatting;
    // Taken before rendering, as the border between styles the list already had and those the new
    // rows add.
    const int styles = editor.Style().TextStyleCount();
    const QString sectionText = QString::fromUtf8(section);
    RvPart fresh;
    for (int row = firstRow; row <= lastRow; ++row)
        AddRow(editor, fresh, state, entries, volumes, columns, row, sectionText);
    // Styles below the old count were enlarged when the list was first rendered and would grow
    // again. With 30 styles before and 32 now, just 30 and 31 are treated; the minimum of 4
    // matches RenderVerseList.
    EnlargeSubSuper(editor.Style(), std::max(4, styles));
    // Both bounds are row numbers and item numbers at once. Inserting as many tables at firstRow
    // as were deleted keeps the later rows at their numbers.
    main.DeleteItems(firstRow, lastRow);
    main.InsertItems(firstRow, std::move(fresh.Items));
    return true;
}

void RenderVerseListIndex(RvDocument& editor, const TTntStringListWin9x* names)
{
    // Returns before clearing, so whatever the document showed stays there when no names are
    // given.
    if (!names || names->Count() == 0)
        return;
    editor.Clear();
    RvChapter::DeleteUnusedDynamicStyles(editor);
    for (int i = 0; i < names->Count(); ++i)
        editor.Main().AddText(names->Strings(i), 0, 0, "vl:" + QByteArray::number(names->Data(i)));
}

// Appends the ranges to the document without clearing it here; a caller that wants just these
// ranges has to start with an empty one.
void RenderClipboardRanges(RvDocument& editor, TVolume* volume, int referenceIndex, const QString& section,
                           bool allFonts, const TBCVRs& ranges)
{
    const QString sectionText = section.isEmpty() ? QStringLiteral("general") : section;
    TParsingHelper state;
    PrepareListOptions(editor, state, volume, sectionText.toUtf8());
    TBibleFormatOptions& o = state.Options;
    o.ShowUserFormatting = o.ShowStrongs = o.ShowMorph = false;
    if (allFonts)
        SetAllFonts(editor.Style(), OthersFont(sectionText));
    RvPart& main = editor.Main();
    for (size_t i = 0; i < ranges.size(); ++i) {
        const TBCVR& range = ranges[i];
        // The checkpoint holds three fields separated by bars: the range, its position in `ranges`
        // and the caller's reference index, which is the same for the whole call.
        main.AddCheckpoint({}, "_ZV_CMBCVR:" + BcvrToStr(range) + "|_ZV_CMBCVRIDX:" + QByteArray::number(qulonglong(i))
                                   + "|_ZV_CMBREFIDX:" + QByteArray::number(referenceIndex));
        main.AddText(u'(' + GlobalUtils::BcvrToDisplayText(range, 0) + QStringLiteral(") "), tsRangeLabel,
                     volume->RightToLeft ? psBibleTextR2L : psBibleText);
        const TBCVs verses = RangeVerses(range);
        for (const TBCV verse : verses) {
            state.BaseFontName = BaseFont(volume, sectionText);
            // As in RenderEntry, numbers appear when a range has several verses, but here they are
            // bare verse numbers without regard to the chapter.
            if (verses.size() > 1)
                main.AddText(u' ' + GlobalUtils::IntToDigits(BcvVerse(verse)), tsVerseNumber, -1);
            RenderVerse(editor, main, verse, 10, {}, state, volume, {});
        }
    }
}

// Builds the passages in the document and hands back the background colour instead of applying it,
// since it has no view to set it on. `ranges` is a copy because whole chapters are converted to
// verse ranges in it first.
RvColor RenderPassages(RvDocument& editor, TVolume* volume, const QString& section, bool withHeadings,
                       const TVsRefArray& marks, TBCVRs ranges)
{
    ChapterBcvrsToVerses(ranges);
    TParsingHelper state;
    // Without a section every key takes its default: the options come from an empty ini.
    TTntMemIniFileEx defaults;
    TTntMemIniFile* ini = section.isEmpty() ? &defaults : GetConfig();
    LoadViewOptions(state, volume, section.toUtf8(), ini ? ini : &defaults);
    BuildColorTable(state);
    TBibleFormatOptions& o = state.Options;
    if (const TTntMemIniFile* config = GetConfig()) {
        const QString strong = config->ReadString(QStringLiteral("general"), QStringLiteral("popup.strong"), {});
        // The popup settings have three states: empty keeps the value loaded for the section, "1"
        // turns the option on, and other text turns it off.
        if (!strong.isEmpty())
            o.ShowStrongs = strong == QLatin1String("1");
        const QString morph = config->ReadString(QStringLiteral("general"), QStringLiteral("popup.morph"), {});
        if (!morph.isEmpty())
            o.ShowMorph = morph == QLatin1String("1");
    }
    o.ShowXrefs = o.ShowFootnotes = o.ShowHeaderFooter = o.ShowHeadings = o.InlineCmts = o.ShowCmtLinks = false;
    SetupStyles(editor, volume, state);
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (withHeadings)
            RvRtfReader::Read(PassageHeading(state, volume, ranges[i], ranges.size() == 1), editor);
        RenderBodySingle(editor, volume, {}, i + 1 == ranges.size(), state, marks, ranges[i]);
        // Done after each passage, so that blank lines at its end do not add to the space above
        // the next heading.
        DeleteTrailingEmptyLines(editor.Main());
    }
    // Runs after the last passage to reach styles added on the way. With the hover colour equal to
    // the normal one, pointing at a link changes nothing but the underline.
    for (RvTextStyle& s : editor.Style().TextStyles) {
        s.hoverColor = s.color;
        s.hoverUnderline = true;
    }
    return RvColor(state.BackColor);
}

} // namespace RvBibleUtil
