/*
 * Text is gathered into one run and becomes an item only when something ends it, so Flush comes
 * first in the methods that end a run. Two pending flags carry a paragraph or line start to the
 * next item, and m_paraFirst marks the first item still waiting for its paragraph style. Open
 * tables form a stack; their cells are separate parts, and m_part points to the part being filled.
 * CloseTable builds the RvTable once all rows are known. Finish has to come last, as it writes out
 * the final run and closes the open tables.
 */
#include "RvRtfBuilder.h"
#include <algorithm>

namespace {
constexpr int kMaxLevel = 16;
constexpr int kMaxCols = 256;

RvItem EmptyText(int styleNo)
{
    RvItem it;
    it.styleNo = std::max(0, styleNo);
    return it;
}
}

RvRtfBuilder::RvRtfBuilder(RvPart& target, std::function<int()> textStyle, std::function<int()> paraStyle)
    : m_textStyle(std::move(textStyle)), m_paraStyle(std::move(paraStyle)), m_target(&target), m_part(&target)
{
}

RvRtfBuilder::~RvRtfBuilder() = default;

// Content resumes at a paragraph start in the new part. m_paraFirst is an index into the part
// being left and would mean nothing here.
void RvRtfBuilder::SetPart(RvPart* part)
{
    m_part = part;
    m_pendingPara = true;
    m_pendingLine = false;
    m_paraFirst = -1;
}

// Moves the pending marks onto the item and spends them. A paragraph start outranks a line start,
// so an item never carries both.
void RvRtfBuilder::StartItem(RvItem& item)
{
    item.startsPara = m_pendingPara;
    item.startsLine = !m_pendingPara && m_pendingLine;
    m_pendingPara = false;
    m_pendingLine = false;
}

// Writes the gathered run out as one text item. m_runLocked is left alone, so callers that end a
// native item clear it themselves.
void RvRtfBuilder::Flush()
{
    if (!m_runActive)
        return;
    m_runActive = false;
    RvItem it;
    it.styleNo = m_runStyle;
    it.text = std::move(m_runText);
    it.tag = std::move(m_runTag);
    m_runText.clear();
    m_runTag.clear();
    StartItem(it);
    const int idx = m_part->AddItem(std::move(it));
    if (m_paraFirst < 0)
        m_paraFirst = idx;
    // FirstNewItem indexes the main part, so items added to table cells don't count.
    if (m_part == m_target && m_firstNew < 0)
        m_firstNew = idx;
}

// Pieces join the active run while style and tag match: "ab" and "cd" in style 3 with one tag
// become "abcd", and a piece in style 4 then flushes it.
void RvRtfBuilder::AddText(QStringView text, int styleNo, const QByteArray& tag)
{
    // Returning before m_info is used keeps the native information for the next item with content.
    if (text.isEmpty())
        return;
    if (m_info) {
        // A native item starts here: its own tag, and it stays one item until the next
        // item boundary whatever the tags of its pieces.
        Flush();
        m_runActive = true;
        m_runStyle = styleNo;
        m_runTag = m_info->hasTag ? m_info->tag : tag;
        m_runLocked = true;
        m_info.reset();
        m_runText.append(text);
        return;
    }
    if (m_runActive && m_runStyle == styleNo && (m_runLocked || m_runTag == tag)) {
        m_runText.append(text);
        return;
    }
    Flush();
    m_runActive = true;
    m_runLocked = false;
    m_runStyle = styleNo;
    m_runTag = tag;
    m_runText.append(text);
}

// Takes over the item and overrides only what the native information gives. That information is
// spent here, so it can't reach a second item.
void RvRtfBuilder::AddObject(RvItem item)
{
    Flush();
    m_runLocked = false;
    if (m_info) {
        if (m_info->hasTag)
            item.tag = m_info->tag;
        if (m_info->hasName)
            item.text = m_info->name;
        if (item.IsPicture() && (m_info->styleNo == RvItemHotPicture || m_info->styleNo == RvItemPicture))
            item.styleNo = m_info->styleNo;
        if (item.IsPicture() && m_info->imageWidth >= 0) {
            item.imageWidth = m_info->imageWidth;
            item.imageHeight = std::max(0, m_info->imageHeight);
        }
        m_info.reset();
    }
    if (item.styleNo == RvItemBreak)
        m_pendingPara = true;  // a break is a paragraph of its own
    StartItem(item);
    const int idx = m_part->AddItem(std::move(item));
    if (m_paraFirst < 0)
        m_paraFirst = idx;
    if (m_part == m_target && m_firstNew < 0)
        m_firstNew = idx;
    // The local item has been moved from, so the one in the part is asked. What follows a break
    // starts a paragraph too.
    if (m_part->Items[size_t(idx)].styleNo == RvItemBreak)
        m_pendingPara = true;
}

// An empty text item keeps a line (or paragraph) that holds nothing else in the document.
void RvRtfBuilder::AddEmptyText()
{
    RvItem it = EmptyText(m_textStyle());
    StartItem(it);
    const int idx = m_part->AddItem(std::move(it));
    if (m_paraFirst < 0)
        m_paraFirst = idx;
    if (m_part == m_target && m_firstNew < 0)
        m_firstNew = idx;
}

// Only marks the next item as a line start. A mark that no item has used yet means an empty line,
// so "a" with two breaks leaves "a", an empty item and a pending line.
void RvRtfBuilder::LineBreak()
{
    Flush();
    m_runLocked = false;
    if (m_pendingLine || m_pendingPara) {
        AddEmptyText();
    }
    m_pendingLine = true;
}

// A paragraph with no items, or one ending right after a line break, gets an empty item. Two marks
// in a row after "a" therefore give "a" and one empty paragraph.
void RvRtfBuilder::EndParagraph()
{
    Flush();
    m_runLocked = false;
    if (m_pendingLine || m_paraFirst < 0) {
        AddEmptyText();
    }
    AssignParagraph();
    m_pendingPara = true;
    m_pendingLine = false;
}

// Styles all items from m_paraFirst to the end of the part, so m_paraFirst must still belong to
// the current part.
void RvRtfBuilder::AssignParagraph()
{
    if (m_paraFirst < 0)
        return;
    const int paraNo = std::max(0, m_paraStyle());
    for (int i = m_paraFirst; i < m_part->ItemCount(); ++i)
        m_part->Items[size_t(i)].paraNo = paraNo;
    m_paraFirst = -1;
}

// Flushing first puts the text read so far ahead of the checkpoint. With tagOnly an existing end
// checkpoint only has its tag replaced; if there is none, a new checkpoint is added.
void RvRtfBuilder::AddCheckpoint(const QString& name, const QByteArray& tag, bool tagOnly)
{
    Flush();
    m_runLocked = false;
    if (tagOnly && m_part->EndCheckpoint) {
        m_part->EndCheckpoint->tag = tag;
        return;
    }
    m_part->AddCheckpoint(name, tag);
}

void RvRtfBuilder::SetItemInfo(RvRtfItemInfo info)
{
    Flush();
    m_runLocked = false;
    m_info = std::move(info);
}

// The current cell always exists, so it counts only once it holds an item or unflushed text.
bool RvRtfBuilder::RowOpen() const
{
    if (m_tables.empty())
        return false;
    const TableBuild& t = *m_tables.back();
    return !t.cells.empty() || (t.cell && !t.cell->Items.empty()) || m_runActive;
}

// Closing stops at a table whose row is open, so asking for level 0 in the middle of a row leaves
// that table as it is.
void RvRtfBuilder::EnsureLevel(int level)
{
    level = std::clamp(level, 0, kMaxLevel);
    while (TableLevel() > level && !RowOpen())
        CloseTable();
    while (TableLevel() < level)
        OpenTable();
}

// Adds a placeholder table item and moves into its first cell. CloseTable finds the item by
// itemIndex, which stays right because nothing is added to the parent while the table is open.
void RvRtfBuilder::OpenTable()
{
    Flush();
    m_runLocked = false;
    auto tb = std::make_unique<TableBuild>();
    tb->parent = m_part;
    RvItem item;
    item.styleNo = RvItemTable;
    item.table = std::make_unique<RvTable>(0, 0);
    if (m_info && m_info->styleNo == RvItemTable) {
        if (m_info->hasTag)
            item.tag = m_info->tag;
        if (m_info->hasName)
            item.text = m_info->name;
        tb->info = std::move(m_info);
        m_info.reset();
    }
    // An unfinished paragraph before the table ends here.
    AssignParagraph();
    m_pendingPara = true;
    StartItem(item);
    tb->itemIndex = m_part->AddItem(std::move(item));
    if (m_part == m_target && m_firstNew < 0)
        m_firstNew = tb->itemIndex;
    tb->cell = std::make_unique<RvPart>();
    RvPart* cell = tb->cell.get();
    m_tables.push_back(std::move(tb));
    SetPart(cell);
}

// Opens missing tables as well: a cell mark for level 2 outside any table opens two.
void RvRtfBuilder::EndCell(int level)
{
    level = std::clamp(level, 1, kMaxLevel);
    // Content of a deeper table that was never closed ends here.
    while (TableLevel() > level)
        CloseTable();
    EnsureLevel(level);
    TableBuild& t = *m_tables.back();
    Flush();
    // A paragraph mark right before the cell mark, and a cell with nothing at all,
    // leave no empty paragraph behind.
    const bool nothingPending = m_paraFirst < 0 && m_pendingPara && !m_pendingLine;
    if (!nothingPending)
        EndParagraph();
    // Empty cells are kept too, since they hold their column's place.
    t.cells.push_back(std::move(t.cell));
    t.cell = std::make_unique<RvPart>();
    SetPart(t.cell.get());
}

// Unlike EndCell this opens nothing. Content after the last cell mark becomes one more cell, and a
// row with no cells is dropped.
void RvRtfBuilder::EndRow(int level, const RvRtfRowDef& def)
{
    level = std::clamp(level, 1, kMaxLevel);
    while (TableLevel() > level)
        CloseTable();
    if (TableLevel() < level)
        return;  // a row mark with no cells
    Flush();
    TableBuild& t = *m_tables.back();
    if (!t.cell->Items.empty()) {
        t.cells.push_back(std::move(t.cell));
        t.cell = std::make_unique<RvPart>();
    }
    if (!t.cells.empty()) {
        Row row;
        row.cells = std::move(t.cells);
        row.def = def;
        t.rows.push_back(std::move(row));
        t.cells.clear();
    }
    SetPart(t.cell.get());
}

namespace {
// Sizes come in twips, 15 to a pixel at 96 pixels per inch; a negative BestWidth is a percentage.
// A width of 1440 with widthType 3 gives 96, 2500 with widthType 2 gives -50, and without either,
// edges at 720 and 2160 give 96.
void ApplyCellDef(RvCell& cell, const RvRtfCellDef& d, int prevX, const RvRtfRowDef& row)
{
    cell.Color = d.color;
    cell.VAlign = d.valign;
    if (d.widthType == 3 && d.width > 0)
        cell.BestWidth = std::max(1, d.width / 15);
    else if (d.widthType == 2 && d.width > 0)
        cell.BestWidth = -std::clamp(d.width / 50, 1, 100);
    else if (d.cellx > prevX && prevX >= 0)
        cell.BestWidth = std::min((d.cellx - prevX) / 15, 100000);
    if (row.height != 0)
        cell.BestHeight = std::min(std::abs(row.height) / 15, 100000);
}
}

// The entry leaves the stack at once, but tb keeps its cells alive to the end. Cells left without
// a row mark form a last row, which borrows the definition of the row before it.
void RvRtfBuilder::CloseTable()
{
    Flush();
    m_runLocked = false;
    std::unique_ptr<TableBuild> tb = std::move(m_tables.back());
    m_tables.pop_back();
    if (!tb->cell->Items.empty())
        tb->cells.push_back(std::move(tb->cell));
    if (!tb->cells.empty()) {
        Row row;
        row.cells = std::move(tb->cells);
        if (!tb->rows.empty())
            row.def = tb->rows.back().def;
        tb->rows.push_back(std::move(row));
    }
    RvPart* parent = tb->parent;
    SetPart(parent);
    // With no rows the placeholder is removed, and a checkpoint on it moves to the end of the
    // parent.
    if (tb->rows.empty()) {
        if (tb->itemIndex == parent->ItemCount() - 1) {
            if (parent->Items.back().checkpoint)
                parent->EndCheckpoint = parent->Items.back().checkpoint;
            parent->Items.pop_back();
            if (m_firstNew == tb->itemIndex && parent == m_target)
                m_firstNew = -1;
        }
        return;
    }
    int cols = 1;
    for (const Row& r : tb->rows)
        cols = std::max({cols, int(r.cells.size()), int(r.def.cells.size())});
    cols = std::min(cols, kMaxCols);
    auto table = std::make_unique<RvTable>(int(tb->rows.size()), cols);
    // The first row's definition speaks for the whole table. A padding of 0 counts as given; only
    // a negative one falls back to the gap.
    const RvRtfRowDef& first = tb->rows.front().def;
    if (first.padding >= 0)
        table->CellPadding = std::min(first.padding / 15, 1000);
    else if (first.gap > 0)
        table->CellPadding = std::min(first.gap / 15, 1000);
    if (first.spacing >= 0)
        table->CellHSpacing = table->CellVSpacing = std::min(first.spacing / 15, 1000);
    if (first.borderWidth > 0) {
        // 10 twips would divide down to 0, so a border that was asked for gets at least 1.
        table->BorderWidth = table->CellBorderWidth = std::max(1, std::min(first.borderWidth / 15, 100));
        if (first.borderColor != RvColorNone)
            table->BorderColor = table->CellBorderColor = first.borderColor;
    }
    for (int r = 0; r < int(tb->rows.size()); ++r) {
        Row& row = tb->rows[size_t(r)];
        int prevX = row.def.left;
        for (int c = 0; c < int(row.cells.size()); ++c) {
            RvCell* cell = table->Cell(r, std::min(c, cols - 1));
            std::vector<RvItem> items = std::move(row.cells[size_t(c)]->Items);
            // Cells past the column limit are appended to the last column, each from a new
            // paragraph: with 256 columns, index 300 goes into column 255.
            if (c >= cols && !items.empty())
                items.front().startsPara = true;
            cell->Part.InsertItems(cell->Part.ItemCount(), std::move(items));
            if (row.cells[size_t(c)]->EndCheckpoint)
                cell->Part.EndCheckpoint = row.cells[size_t(c)]->EndCheckpoint;
        }
        for (int c = 0; c < int(row.def.cells.size()) && c < cols; ++c) {
            ApplyCellDef(*table->Cell(r, c), row.def.cells[size_t(c)], prevX, row.def);
            prevX = row.def.cells[size_t(c)].cellx;
        }
    }
    // Merged cells: horizontal spans first, then vertical ones.
    for (int r = 0; r < int(tb->rows.size()); ++r) {
        const auto& defs = tb->rows[size_t(r)].def.cells;
        for (int c = 0; c < int(defs.size()) && c < cols; ++c) {
            if (!defs[size_t(c)].hMergeFirst)
                continue;
            int span = 1;
            while (c + span < int(defs.size()) && c + span < cols && defs[size_t(c + span)].hMerged)
                ++span;
            if (span > 1)
                table->MergeCells(r, c, span, 1);
        }
    }
    for (int r = 0; r < int(tb->rows.size()); ++r) {
        const auto& defs = tb->rows[size_t(r)].def.cells;
        for (int c = 0; c < int(defs.size()) && c < cols; ++c) {
            if (!defs[size_t(c)].vMergeFirst || !table->Cell(r, c))
                continue;
            int rows = 1;
            while (r + rows < int(tb->rows.size())) {
                const auto& below = tb->rows[size_t(r + rows)].def.cells;
                if (c >= int(below.size()) || !below[size_t(c)].vMerged)
                    break;
                ++rows;
            }
            // ColSpan carries over the width from the horizontal pass, so a cell 2 wide over 3
            // rows is merged as 2 by 3.
            if (rows > 1)
                table->MergeCells(r, c, table->Cell(r, c)->ColSpan, rows);
        }
    }
    // Native properties come after the values derived from the first row and replace them.
    if (tb->info && tb->info->tableProps)
        static_cast<RvTableProps&>(*table) = *tb->info->tableProps;
    parent->Items[size_t(tb->itemIndex)].table = std::move(table);
    parent->AdoptTables();
}

// Works outward from the innermost table. LineBreak fills a trailing empty line but sets the flag
// again, hence the reset. Styles are assigned before CloseTable, which forgets m_paraFirst when it
// returns to the parent.
void RvRtfBuilder::Finish()
{
    Flush();
    for (;;) {
        if (m_pendingLine) {
            LineBreak();
            m_pendingLine = false;
        }
        AssignParagraph();
        if (m_tables.empty())
            break;
        CloseTable();
    }
}
