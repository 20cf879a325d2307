/*
 * Answers view calls by passing them to one reader, converting between RvItemPos and the reader's
 * own RvHit on the way. Most calls go straight through. The two cell selection calls do more,
 * because the text cursor knows Qt tables while callers name a table by part and item; both use
 * QtTableOf, which goes from an item's layout entry to the Qt table that starts there.
 */
#include "RvReaderAccess.h"
#include <QScrollBar>
#include <QTextCursor>
#include <QTextTable>
#include "RvReader.h"

namespace {
RvItemPos ToPos(const RvHit& h)
{
    return RvItemPos{h.part, h.item, h.offset};
}

RvHit ToHit(const RvItemPos& p)
{
    RvHit h;
    h.part = p.part;
    h.item = p.item;
    h.offset = p.offset;
    return h;
}

// The Qt table that lays out a table item: the one that begins where the item's entry
// stands (an enclosing table may cover that place as well).
QTextTable* QtTableOf(RvReader& reader, const RvPart* part, int tableItem)
{
    const RvLayoutEntry* e = reader.Layout().EntryOf(part, tableItem);
    if (!e)
        return nullptr;
    QTextCursor c(reader.document());
    // The highest position a cursor can take; the search must not run past it when the table
    // stands at the end of the document.
    const int end = reader.document()->characterCount() - 1;
    // The first cell may begin slightly after the entry: for an entry at 40, positions 40, 41 and
    // 42 are tried.
    for (int p = e->pos; p <= std::min(e->pos + 2, end); ++p) {
        c.setPosition(p);
        QTextTable* t = c.currentTable();
        if (t && t->firstPosition() >= e->pos && t->firstPosition() <= e->pos + 2)
            return t;
    }
    return nullptr;
}
}

RvDocument& RvReaderAccess::Document()
{
    return m_reader.Document();
}

void RvReaderAccess::Format()
{
    m_reader.Format();
}

QPoint RvReaderAccess::ClientToDoc(const QPoint& client)
{
    return m_reader.ClientToDoc(client);
}

RvItemPos RvReaderAccess::ItemAtDocPoint(const QPoint& doc)
{
    // HitTest works in client coordinates, so the document point is converted back first.
    return ToPos(m_reader.HitTest(m_reader.DocToClient(doc), true));
}

int RvReaderAccess::ItemTop(const RvPart* part, int item)
{
    return m_reader.ItemTop(part, item);
}

int RvReaderAccess::ClientHeight()
{
    return m_reader.viewport()->height();
}

void RvReaderAccess::ScrollTo(int docY)
{
    m_reader.ScrollTo(docY);
}

bool RvReaderAccess::HasSelection()
{
    return m_reader.HasSelection();
}

QString RvReaderAccess::SelectedText()
{
    return m_reader.SelectedText();
}

bool RvReaderAccess::GetSelection(RvItemPos& anchor, RvItemPos& active)
{
    RvHit a, b;
    const bool any = m_reader.GetSelection(a, b);
    // Both positions are written even when nothing is selected; the return value tells whether
    // they mean anything.
    anchor = ToPos(a);
    active = ToPos(b);
    return any;
}

void RvReaderAccess::SetSelection(const RvItemPos& anchor, const RvItemPos& active)
{
    m_reader.SetSelection(ToHit(anchor), ToHit(active));
}

bool RvReaderAccess::GetCellSelection(RvPart*& part, int& tableItem, RvCellRange& range)
{
    m_reader.Document();  // an editor brings its model up to date first
    const QTextCursor c = m_reader.textCursor();
    // Qt calls a selection complex when it spans at least two cells, so text marked inside one
    // cell is not reported here.
    if (!c.hasComplexSelection())
        return false;
    QTextTable* qt = c.currentTable();
    if (!qt)
        return false;
    // Find the table item laid out as this Qt table.
    for (const RvLayoutEntry& e : m_reader.Layout().Entries()) {
        if (!e.part || !e.part->ValidIndex(e.item) || e.part->Items[size_t(e.item)].styleNo != RvItemTable)
            continue;
        if (QtTableOf(m_reader, e.part, e.item) != qt)
            continue;
        // The outputs are set only once the table is found; on false the caller's variables are
        // unchanged.
        part = e.part;
        tableItem = e.item;
        c.selectedTableCells(&range.firstRow, &range.rowCount, &range.firstCol, &range.colCount);
        return true;
    }
    return false;
}

bool RvReaderAccess::SelectCells(RvPart& part, int tableItem, const RvCellRange& range)
{
    m_reader.Document();
    QTextTable* qt = QtTableOf(m_reader, &part, tableItem);
    // The range must lie wholly inside the table: in one of 3 rows, firstRow 2 with rowCount 2
    // gives 4 and is refused.
    if (!qt || range.rowCount < 1 || range.colCount < 1 || range.firstRow < 0 || range.firstCol < 0 ||
        range.firstRow + range.rowCount > qt->rows() || range.firstCol + range.colCount > qt->columns())
        return false;
    QTextCursor c(m_reader.document());
    // Anchor in the first cell, position in the last: Qt extends this to the rectangle of cells
    // between them.
    c.setPosition(qt->cellAt(range.firstRow, range.firstCol).firstCursorPosition().position());
    const QTextTableCell last = qt->cellAt(range.firstRow + range.rowCount - 1, range.firstCol + range.colCount - 1);
    c.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    m_reader.setTextCursor(c);
    return true;
}

RvColor RvReaderAccess::Color()
{
    return m_reader.Color();
}

bool RvReaderAccess::HasBackgroundStyle()
{
    return m_reader.BackgroundStyle() != RvBackgroundStyle::None;
}

void RvReaderAccess::SetBackground(const QImage& picture, bool tiled)
{
    // When not tiled, the style already set on the reader is kept and only the picture changes.
    m_reader.SetBackgroundPicture(picture, tiled ? RvBackgroundStyle::Tiled : m_reader.BackgroundStyle());
}
