/*
 * Converts between item offsets of a document and positions in its flattened text, and builds text
 * extraction and the saving of selections on that. ItemLength and PartLength define the measure,
 * ItemToLinearPos and LinearPosToItem count by it in opposite directions, and Walk writes the
 * characters themselves, so a change to how breaks, cells or non-text items count has to be made
 * in all of them. The counting functions include the first item's line break while public
 * positions leave it out, which is why PositionOf and GetLinearTextLength subtract one and
 * LinearPosToItem shortens item 0. The caret and selection functions go through PositionOf and
 * ItemOf.
 */
#include "zvRVLinearW.h"

namespace {
constexpr QChar kLineBreak = QChar(0x000D);

int Break(const RvItem& it)
{
    return it.StartsNewLine() ? 1 : 0;
}

// A cell is one line break and its items; an empty cell still has its break.
int CellLength(const RvCell& cell)
{
    return std::max(1, PartLength(cell.Part));
}

// Visits the cells row by row, which fixes their order in the linear text, and skips grid places
// where Cell gives null. fn returns false to end the whole walk, not just the row.
template <class Fn>
void ForEachCell(const RvTable& t, Fn fn)
{
    for (int r = 0; r < t.RowCount(); ++r)
        for (int c = 0; c < t.ColCount(); ++c)
            if (RvCell* cell = t.Cell(r, c))
                if (!fn(*cell))
                    return;
}
}

int ItemLength(const RvPart& part, int item)
{
    const RvItem& it = part.Item(item);
    if (it.styleNo == RvItemTable) {
        // The 1 is the break that closes the table after its last cell; it counts even when the
        // item has no table object, as in Walk.
        int len = Break(it) + 1;
        if (it.table)
            ForEachCell(*it.table, [&](const RvCell& cell) {
                len += CellLength(cell);
                return true;
            });
        return len;
    }
    return Break(it) + (it.IsText() ? int(it.text.size()) : 1);
}

int PartLength(const RvPart& part)
{
    int len = 0;
    for (int i = 0; i < part.ItemCount(); ++i)
        len += ItemLength(part, i);
    return len;
}

// Recurses through table cells in text order. A part that does not hold the target leaves pos
// advanced by its full length, so a failed search of one cell is also the count needed to go on
// with the next.
bool ItemToLinearPos(const RvPart& searched, const RvPart* target, int& pos, int offset, int item)
{
    if (&searched == target) {
        if (!searched.ValidIndex(item))
            return false;
        for (int i = 0; i < item; ++i)
            pos += ItemLength(searched, i);
        const RvItem& it = searched.Items[size_t(item)];
        // A non-text item has only two places: offset 0 lies after its own break but before its
        // content, and 1 or more lies behind the whole item, for a table behind its cells and
        // closing break.
        if (!it.IsText())
            pos += offset >= 1 ? ItemLength(searched, item) : Break(it);
        else
            pos += Break(it) + std::clamp(offset, 0, int(it.text.size()));
        return true;
    }
    for (int i = 0; i < searched.ItemCount(); ++i) {
        const RvItem& it = searched.Items[size_t(i)];
        if (it.styleNo != RvItemTable || !it.table) {
            pos += ItemLength(searched, i);
            continue;
        }
        pos += Break(it);
        bool found = false;
        ForEachCell(*it.table, [&](const RvCell& cell) {
            if (cell.Part.IsEmpty()) {
                // PartLength of an empty part is 0, so the cell's one break is added by hand,
                // matching CellLength.
                pos += 1;
                return true;
            }
            found = ItemToLinearPos(cell.Part, target, pos, offset, item);
            return !found;
        });
        if (found)
            return true;
        // The table's closing break, passed only when the target was in none of its cells.
        pos += 1;
    }
    return false;
}

// Uses up pos item by item until the rest falls inside one. On entry pos must not count the first
// item's break, so at the top level position 0 is the start of the document. The outputs are set
// only when the answer is true.
bool LinearPosToItem(RvPart& part, int& pos, int& offset, int& item, RvPart*& foundPart)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.styleNo == RvItemTable && it.table) {
            // The table's own break is taken off first, except for item 0, whose break is not part
            // of the position. A rest of 0 then means the place before the table.
            if (i > 0 && it.startsPara)
                pos -= 1;
            if (pos == 0) {
                item = i, offset = 0, foundPart = &part;
                return true;
            }
            bool found = false;
            ForEachCell(*it.table, [&](RvCell& cell) {
                // Takes off the cell's leading break, so the nested call again gets a position
                // without its first item's break. If the cell does not hold the position, pos
                // comes back reduced by the cell's content, ready for the next cell.
                pos -= 1;
                found = LinearPosToItem(cell.Part, pos, offset, item, foundPart);
                return !found;
            });
            if (found)
                return true;
            // The closing break. For a document that is one table with the single cell "ab",
            // position 0 is before the table, 1 to 3 lie in the cell, and 4 ends here as offset 1.
            pos -= 1;
            if (pos == 0) {
                item = i, offset = 1, foundPart = &part;
                return true;
            }
            continue;
        }
        const int len = ItemLength(part, i) - (i == 0 ? 1 : 0);
        // Strictly less, so a position on the border belongs to the end of the earlier item. With
        // "abc" and a new paragraph "de", position 3 is offset 3 of the first item; position 4
        // leaves 1, which the break below uses up, giving offset 0 of the second.
        if (len < pos) {
            pos -= len;
            continue;
        }
        if (i > 0 && it.StartsNewLine())
            pos -= 1;
        const int last = it.IsText() ? int(it.text.size()) : 1;
        item = i, offset = std::clamp(pos, 0, last), foundPart = &part;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- text

namespace {
// Collects characters [start, start + length) of the linear text while it is walked.
class Collector {
public:
    Collector(int start, int length) : m_skip(std::max(0, start)), m_left(length < 0 ? -1 : length) {}
    bool Done() const { return m_left == 0; }
    void Put(QStringView s)
    {
        // Pieces wholly before the start only lower the skip count; the first piece reaching past
        // it is cut at the front, and later ones are taken from their beginning.
        if (m_skip >= s.size()) {
            m_skip -= int(s.size());
            return;
        }
        s = s.mid(m_skip);
        m_skip = 0;
        if (m_left >= 0 && s.size() > m_left)
            s = s.left(m_left);
        m_out += s;
        if (m_left >= 0)
            m_left -= int(s.size());
    }
    void Put(QChar c) { Put(QStringView(&c, 1)); }
    const QString& Text() const { return m_out; }

private:
    int m_skip;
    int m_left;  // -1: to the end
    QString m_out;
};

// `first`: the next item is the document's first (it brings no line break).
void Walk(const RvPart& part, Collector& out, bool& first)
{
    for (const RvItem& it : part.Items) {
        if (out.Done())
            return;
        if (it.StartsNewLine() && !first)
            out.Put(kLineBreak);
        // Shared by reference with the nested calls, so when the document begins with a table, the
        // first item of its first cell still brings its break.
        first = false;
        if (it.styleNo == RvItemTable) {
            if (it.table)
                ForEachCell(*it.table, [&](const RvCell& cell) {
                    if (cell.Part.IsEmpty())
                        out.Put(kLineBreak);
                    else
                        Walk(cell.Part, out, first);
                    return !out.Done();
                });
            out.Put(kLineBreak);
        } else if (it.IsText()) {
            out.Put(QStringView(it.text));
        } else {
            out.Put(it.styleNo == RvItemTab ? QChar(u'\t') : QChar(u' '));
        }
    }
}
}

QString GetLinearText(RvPart& part, int start, int length)
{
    if (length == 0)
        return QString();
    Collector out(start, length);
    bool first = true;
    Walk(part, out, first);
    return out.Text();
}

QString GetLinearText(RvViewAccess& view, int start, int length)
{
    return GetLinearText(view.Document().Main(), start, length);
}

int GetLinearTextLength(const RvPart& part)
{
    // Drops the first item's break; an empty part has length 0 and must not become -1.
    return std::max(0, PartLength(part) - 1);
}

int GetLinearTextLength(RvViewAccess& view)
{
    return GetLinearTextLength(view.Document().Main());
}

// ---------------------------------------------------------------- caret and selection

namespace {
// Linear position of an item offset of the document, -1 when it is not in it.
int PositionOf(RvViewAccess& view, const RvItemPos& at)
{
    int pos = 0;
    if (!at.Valid() || !ItemToLinearPos(view.Document().Main(), at.part, pos, at.offset, at.item))
        return -1;
    // The lower bound also keeps a found position apart from -1, which means not found.
    return std::max(0, pos - 1);
}

bool ItemOf(RvViewAccess& view, int position, RvItemPos& at)
{
    if (position < 0)
        return false;
    // A copy, because LinearPosToItem uses up its argument.
    int pos = position;
    return LinearPosToItem(view.Document().Main(), pos, at.offset, at.item, at.part);
}
}

int GetLinearCaret(RvViewAccess& view)
{
    RvItemPos anchor, active;
    view.GetSelection(anchor, active);
    return std::max(0, PositionOf(view, active));
}

void SetLinearCaret(RvViewAccess& view, int position)
{
    RvItemPos at;
    if (ItemOf(view, position, at))
        view.SetSelection(at, at);
}

void GetLinearSelection(RvViewAccess& view, int& start, int& length)
{
    start = length = 0;
    RvItemPos anchor, active;
    if (!view.GetSelection(anchor, active))
        return;
    const int a = PositionOf(view, anchor);
    const int b = PositionOf(view, active);
    if (a < 0 || b < 0)
        return;
    start = a;
    // Measured from the anchor to the active end: an anchor at 10 and a caret at 6 give start 10
    // and length -4, which SetLinearSelection turns back into the same two ends.
    length = b - a;
}

void SetLinearSelection(RvViewAccess& view, int start, int length)
{
    RvItemPos anchor, active;
    if (ItemOf(view, start, anchor) && ItemOf(view, start + length, active) && anchor.part == active.part)
        view.SetSelection(anchor, active);
}

void SaveLinearSelection(RvViewAccess& view, TLinearSelection& selection)
{
    selection = TLinearSelection();
    RvPart* part = nullptr;
    int table = -1;
    RvCellRange cells;
    if (view.GetCellSelection(part, table, cells)) {
        // Offset 0 of the table item gives the position just before the table, which FindTableAt
        // compares with later. If it cannot be placed, the ordinary selection is saved instead.
        const int pos = PositionOf(view, RvItemPos{part, table, 0});
        if (pos >= 0) {
            selection.Start = pos;
            selection.IsCellSelection = true;
            selection.FirstRow = cells.firstRow;
            selection.RowCount = cells.rowCount;
            selection.FirstCol = cells.firstCol;
            selection.ColCount = cells.colCount;
            return;
        }
    }
    int start = 0, length = 0;
    GetLinearSelection(view, start, length);
    selection.Start = start;
    selection.Length = length;
}

namespace {
// The table item whose linear position is `position` (nested tables too).
bool FindTableAt(RvViewAccess& view, RvPart& part, int position, RvItemPos& found)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.styleNo != RvItemTable || !it.table)
            continue;
        // Each candidate is measured from the start of the document, so tables nested in cells
        // compare with the same kind of position as outer ones.
        if (PositionOf(view, RvItemPos{&part, i, 0}) == position) {
            found = RvItemPos{&part, i, 0};
            return true;
        }
        bool inCell = false;
        ForEachCell(*it.table, [&](RvCell& cell) {
            inCell = FindTableAt(view, cell.Part, position, found);
            return !inCell;
        });
        if (inCell)
            return true;
    }
    return false;
}
}

void RestoreLinearSelection(RvViewAccess& view, const TLinearSelection& selection)
{
    if (selection.IsCellSelection) {
        RvItemPos table;
        if (FindTableAt(view, view.Document().Main(), selection.Start, table))
            view.SelectCells(*table.part, table.item,
                             RvCellRange{selection.FirstRow, selection.RowCount, selection.FirstCol, selection.ColCount});
        // When no table starts at the saved position, nothing is selected; Start is not reused as
        // a text position.
        return;
    }
    SetLinearSelection(view, selection.Start, selection.Length);
}
