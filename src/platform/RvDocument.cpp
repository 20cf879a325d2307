/*
 * Holds the rich-text model: a part is a flat list of items, an item may own a table or a note,
 * and a table owns cells that each contain a part again, so walking, copying and renumbering
 * recurse. Content enters through the Add methods, which build an item and hand it to AddItem,
 * where the paragraph and checkpoint rules are applied. Tables, cells and parts point back at
 * their holders, and copying or inserting must reset those pointers. Items name styles by index
 * into a sheet that documents may share, so dropping styles means renumbering items. Pictures are
 * decoded on first use.
 */
#include "RvDocument.h"
#include <stdexcept>
#include <QBuffer>
#include <QImageReader>

// ---------------------------------------------------------------- pictures

RvPicture::RvPicture(QByteArray data, QByteArray format)
    : m_data(std::move(data)), m_format(format.toLower())
{
    // The name is already in lower case here, so "JPG" and "jpg" both end up as "jpeg".
    if (m_format == "jpg")
        m_format = "jpeg";
}

// Runs its body once per picture, also when several threads ask at the same time. The size is set
// to 64 x 64 first and stays so for metafiles, unreadable data and oversized images, for which the
// image stays null.
void RvPicture::Decode() const
{
    std::call_once(m_once, [this] {
        m_size = QSize(64, 64);
        if (IsMetafile())
            return;
        QByteArray bytes = m_data;  // QBuffer wants a non-const array
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        QImageReader reader(&buf, m_format.isEmpty() ? QByteArray() : m_format);
        reader.setAutoTransform(false);
        QSize size = reader.size();
        if (!size.isValid()) {
            // The stated format may not match the data, for example JPEG bytes labelled "png". The
            // second try rewinds the buffer, drops the format and lets the reader judge by
            // content.
            buf.seek(0);
            reader.setDevice(nullptr);
            reader.setFormat(QByteArray());
            reader.setDevice(&buf);
            reader.setDecideFormatFromContent(true);
            size = reader.size();
        }
        // Bounded decoding: a damaged header must not make us allocate gigabytes.
        if (!size.isValid() || qint64(size.width()) * size.height() > 64ll * 1024 * 1024)
            return;
        // The limit is 67,108,864 pixels, so 8192 x 8192 still gets here. The size is replaced
        // only after a successful read, which keeps image and size in step.
        QImage img;
        if (reader.read(&img)) {
            m_image = img;
            m_size = img.size();
        }
    });
}

const QImage& RvPicture::Image() const
{
    Decode();
    return m_image;
}

// Only the PNG bytes are kept; the pixels are decoded again from them when the new picture is
// first asked for its image or size.
std::shared_ptr<const RvPicture> RvPicture::FromImage(const QImage& image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return std::make_shared<RvPicture>(bytes, "png");
}

// Costs a full decode on the first call, not just a look at the header.
QSize RvPicture::NaturalSize() const
{
    Decode();
    return m_size;
}

// ---------------------------------------------------------------- items

RvItem::~RvItem() = default;

// Tables and notes are cloned, while the picture and the control pointer are shared with the
// source. The part that takes the copy must set the table's m_parent.
RvItem::RvItem(const RvItem& o)
    : styleNo(o.styleNo), paraNo(o.paraNo), text(o.text), tag(o.tag), startsPara(o.startsPara),
      startsLine(o.startsLine), checkpoint(o.checkpoint), picture(o.picture),
      imageWidth(o.imageWidth), imageHeight(o.imageHeight), breakWidth(o.breakWidth),
      breakColor(o.breakColor), control(o.control), controlWidth(o.controlWidth),
      controlHeight(o.controlHeight), controlCentered(o.controlCentered),
      table(o.table ? std::make_unique<RvTable>(*o.table) : nullptr),
      note(o.note ? std::make_unique<RvPart>(*o.note) : nullptr)
{
}

// The full copy is made before anything here is replaced, so a source lying inside this item's own
// table or note stays alive long enough, and a failed copy leaves this item as it was.
RvItem& RvItem::operator=(const RvItem& o)
{
    if (this != &o) {
        RvItem copy(o);
        *this = std::move(copy);
    }
    return *this;
}

// ---------------------------------------------------------------- parts

RvPart::RvPart(const RvPart& o) : Items(o.Items), EndCheckpoint(o.EndCheckpoint)
{
    // The cloned tables must name this part as their parent, not the one they were copied from.
    for (RvItem& it : Items)
        if (it.table)
            it.table->m_parent = this;
}

// m_cell is left alone: a part inside a cell still belongs to that cell after its content is
// replaced.
RvPart& RvPart::operator=(const RvPart& o)
{
    if (this != &o) {
        Items = o.Items;
        EndCheckpoint = o.EndCheckpoint;
        for (RvItem& it : Items)
            if (it.table)
                it.table->m_parent = this;
    }
    return *this;
}

RvItem& RvPart::Item(int i)
{
    if (!ValidIndex(i))
        throw std::out_of_range("item index out of range");
    return Items[size_t(i)];
}

const RvItem& RvPart::Item(int i) const
{
    if (!ValidIndex(i))
        throw std::out_of_range("item index out of range");
    return Items[size_t(i)];
}

// Appends the item and returns its index. The first item of a part is made a paragraph start
// whatever the caller set; a later item that does not start a paragraph takes the paragraph style
// of the item before it.
int RvPart::AddItem(RvItem item)
{
    if (Items.empty()) {
        item.startsPara = true;
        item.startsLine = false;
    } else if (!item.startsPara) {
        // A continuing item shares its paragraph's style.
        item.paraNo = Items.back().paraNo;
    }
    // An item starts a paragraph or a line, not both, and the paragraph wins.
    if (item.startsPara)
        item.startsLine = false;
    // A checkpoint waiting at the end of the part now belongs to the new item. If the item brings
    // its own, the waiting one is dropped.
    if (EndCheckpoint && !item.checkpoint) {
        item.checkpoint = std::move(EndCheckpoint);
    }
    EndCheckpoint.reset();
    if (item.table)
        item.table->m_parent = this;
    Items.push_back(std::move(item));
    return int(Items.size()) - 1;
}

namespace {
// A negative paraNo means "continue the current paragraph": -1 gives startsPara false and a
// placeholder 0, which AddItem overwrites with the previous item's style.
RvItem MakeItem(int styleNo, int paraNo, const QString& text, const QByteArray& tag)
{
    RvItem it;
    it.styleNo = styleNo;
    it.startsPara = paraNo >= 0;
    it.paraNo = paraNo >= 0 ? paraNo : 0;
    it.text = text;
    it.tag = tag;
    return it;
}
}

// styleNo also carries item kinds such as RvItemTab, so a negative style is raised to 0 to keep it
// a style index.
int RvPart::AddText(const QString& text, int styleNo, int paraNo, const QByteArray& tag)
{
    return AddItem(MakeItem(std::max(0, styleNo), paraNo, text, tag));
}

// In an empty part the line break is lost, because AddItem turns the first item into a paragraph
// start.
int RvPart::AddLineBreakText(const QString& text, int styleNo, const QByteArray& tag)
{
    RvItem it = MakeItem(std::max(0, styleNo), -1, text, tag);
    it.startsLine = true;
    return AddItem(std::move(it));
}

int RvPart::AddPicture(std::shared_ptr<const RvPicture> pic, int paraNo, const QString& name,
                       const QByteArray& tag, int width, int height)
{
    RvItem it = MakeItem(RvItemPicture, paraNo, name, tag);
    it.picture = std::move(pic);
    it.imageWidth = std::max(0, width);
    it.imageHeight = std::max(0, height);
    return AddItem(std::move(it));
}

int RvPart::AddBreak(int width, RvColor color, const QByteArray& tag)
{
    RvItem it = MakeItem(RvItemBreak, 0, QString(), tag);
    // A break starts its own paragraph, so AddItem will not hand down the style; it is taken from
    // the last item here, or stays 0 in an empty part.
    if (!Items.empty())
        it.paraNo = Items.back().paraNo;
    it.breakWidth = std::max(1, width);
    it.breakColor = color;
    return AddItem(std::move(it));
}

int RvPart::AddTab(int paraNo, const QByteArray& tag)
{
    return AddItem(MakeItem(RvItemTab, paraNo, QString(), tag));
}

int RvPart::AddControl(QObject* control, int width, int height, int paraNo, const QString& name,
                       const QByteArray& tag, bool centered)
{
    RvItem it = MakeItem(RvItemControl, paraNo, name, tag);
    it.control = control;
    it.controlWidth = std::max(0, width);
    it.controlHeight = std::max(0, height);
    it.controlCentered = centered;
    return AddItem(std::move(it));
}

// Raising paraNo to at least 0 makes a table always start a paragraph; it cannot continue one.
int RvPart::AddTable(std::unique_ptr<RvTable> table, int paraNo, const QString& name,
                     const QByteArray& tag)
{
    RvItem it = MakeItem(RvItemTable, std::max(0, paraNo), name, tag);
    it.table = std::move(table);
    return AddItem(std::move(it));
}

// The checkpoint waits at the end of the part until AddItem gives it to the next item. A second
// call before that replaces the first.
void RvPart::AddCheckpoint(const QString& name, const QByteArray& tag)
{
    EndCheckpoint = RvCheckpoint{name, tag};
}

void RvPart::Clear()
{
    Items.clear();
    EndCheckpoint.reset();
}

// Walks back to the item that opens the paragraph of item i, or returns -1 for an invalid index.
// Reaching item 0 ends the walk in any case.
int RvPart::ParagraphStart(int i) const
{
    if (!ValidIndex(i))
        return -1;
    while (i > 0 && !Items[size_t(i)].startsPara)
        --i;
    return i;
}

// Like ParagraphStart, but stops at line starts within a paragraph as well.
int RvPart::LineStart(int i) const
{
    if (!ValidIndex(i))
        return -1;
    while (i > 0 && !Items[size_t(i)].StartsNewLine())
        --i;
    return i;
}

// Deletes from..to, both included, after cutting the range to the existing items. With items A
// (paragraph start), B and C (both continuing), deleting 0..0 makes B the paragraph start, so the
// paragraph does not run into the one before it.
void RvPart::DeleteItems(int from, int to)
{
    from = std::max(0, from);
    to = std::min(to, ItemCount() - 1);
    if (from > to)
        return;
    // The paragraph of the first deleted item carries on in the next surviving item.
    const bool firstStarts = Items[size_t(from)].startsPara;
    const bool firstLine = Items[size_t(from)].startsLine;
    // Only the first deleted item's checkpoint is passed on, and only to a follower that has none.
    // This must come before the erase, which destroys the source.
    if (to + 1 < ItemCount() && !Items[size_t(to + 1)].checkpoint && Items[size_t(from)].checkpoint)
        Items[size_t(to + 1)].checkpoint = std::move(Items[size_t(from)].checkpoint);
    Items.erase(Items.begin() + from, Items.begin() + to + 1);
    // After the erase, index from holds the item that stood at to + 1.
    if (from < ItemCount()) {
        RvItem& next = Items[size_t(from)];
        if (firstStarts && !next.startsPara) {
            next.startsPara = true;
            next.startsLine = false;
        } else if (firstLine && !next.StartsNewLine()) {
            next.startsLine = true;
        }
    }
    if (!Items.empty()) {
        // Whatever was removed, the first item of a part must start a paragraph.
        Items.front().startsPara = true;
        Items.front().startsLine = false;
    }
}

// Inserts the items as they are, with at cut to 0..ItemCount(). Unlike AddItem, it neither hands
// down the paragraph style nor touches EndCheckpoint; only the front item's flags are corrected.
void RvPart::InsertItems(int at, std::vector<RvItem> items)
{
    at = std::clamp(at, 0, ItemCount());
    for (RvItem& it : items)
        if (it.table)
            it.table->m_parent = this;
    Items.insert(Items.begin() + at, std::make_move_iterator(items.begin()),
                 std::make_move_iterator(items.end()));
    if (!Items.empty()) {
        Items.front().startsPara = true;
        Items.front().startsLine = false;
    }
}

// Needed after Items has been filled or replaced directly, since the table's parent pointer is
// otherwise set only by the methods that add, insert or copy.
void RvPart::AdoptTables()
{
    for (RvItem& it : Items)
        if (it.table)
            it.table->m_parent = this;
}

// ---------------------------------------------------------------- tables

RvCell::RvCell() { Part.m_cell = this; }

// The copied part has to point at this cell. Table, row and column are not taken over; Attach sets
// them when the cell is placed.
RvCell::RvCell(const RvCell& o)
    : Part(o.Part), Color(o.Color), BestWidth(o.BestWidth), BestHeight(o.BestHeight),
      VAlign(o.VAlign), Background(o.Background), ColSpan(o.ColSpan), RowSpan(o.RowSpan)
{
    Part.m_cell = this;
}

// The cell keeps its own place in its table; only content and properties are replaced.
RvCell& RvCell::operator=(const RvCell& o)
{
    if (this != &o) {
        Part = o.Part;
        Part.m_cell = this;
        Color = o.Color;
        BestWidth = o.BestWidth;
        BestHeight = o.BestHeight;
        VAlign = o.VAlign;
        Background = o.Background;
        ColSpan = o.ColSpan;
        RowSpan = o.RowSpan;
    }
    return *this;
}

// Negative sizes count as 0. The cells lie row by row in one vector, and each slot starts with a
// cell of its own.
RvTable::RvTable(int rows, int cols) : m_rows(std::max(0, rows)), m_cols(std::max(0, cols))
{
    m_cells.resize(size_t(m_rows) * size_t(m_cols));
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            Attach(new RvCell, r, c);
}

// Empty slots, left where a merge swallowed a cell, stay empty in the copy.
RvTable::RvTable(const RvTable& o)
    : RvTableProps(o), m_rows(o.m_rows), m_cols(o.m_cols)
{
    m_cells.resize(o.m_cells.size());
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (const RvCell* src = o.Cell(r, c))
                Attach(new RvCell(*src), r, c);
}

// Takes ownership of the cell and deletes the one that was in the slot. The position must be in
// range, and m_cols must already hold the current width because it goes into the slot index.
void RvTable::Attach(RvCell* cell, int r, int c)
{
    cell->m_table = this;
    cell->m_row = r;
    cell->m_col = c;
    m_cells[size_t(r) * size_t(m_cols) + size_t(c)].reset(cell);
}

// Null means either a position outside the table or a slot swallowed by a merge; CoveringCell
// tells the two apart.
RvCell* RvTable::Cell(int r, int c) const
{
    if (r < 0 || c < 0 || r >= m_rows || c >= m_cols)
        return nullptr;
    return m_cells[size_t(r) * size_t(m_cols) + size_t(c)].get();
}

// Searches up and to the left for a cell whose span reaches (r, c). With a 2 x 2 cell at (0, 0), a
// query for (1, 1) passes three empty slots and then finds it, as 0 + 2 > 1 in both directions.
RvCell* RvTable::CoveringCell(int r, int c) const
{
    if (r < 0 || c < 0 || r >= m_rows || c >= m_cols)
        return nullptr;
    for (int rr = r; rr >= 0; --rr)
        for (int cc = c; cc >= 0; --cc)
            if (RvCell* cell = Cell(rr, cc))
                if (rr + cell->RowSpan > r && cc + cell->ColSpan > c)
                    return cell;
    return nullptr;
}

// Note the argument order: columns before rows. All checks are done before the first change, so a
// false result leaves the table untouched.
bool RvTable::MergeCells(int r, int c, int cols, int rows)
{
    RvCell* top = Cell(r, c);
    if (!top || cols < 1 || rows < 1 || r + rows > m_rows || c + cols > m_cols)
        return false;
    // Every covered cell must lie wholly inside the new span.
    for (int rr = r; rr < r + rows; ++rr)
        for (int cc = c; cc < c + cols; ++cc) {
            RvCell* cov = CoveringCell(rr, cc);
            if (!cov || cov->m_row < r || cov->m_col < c || cov->m_row + cov->RowSpan > r + rows
                || cov->m_col + cov->ColSpan > c + cols)
                return false;
        }
    for (int rr = r; rr < r + rows; ++rr)
        for (int cc = c; cc < c + cols; ++cc) {
            if (rr == r && cc == c)
                continue;
            auto& slot = m_cells[size_t(rr) * size_t(m_cols) + size_t(cc)];
            if (slot) {
                std::vector<RvItem> moved = std::move(slot->Part.Items);
                // A cell with nothing but one empty text item counts as empty and adds no blank
                // paragraph. Other content is appended row by row, each cell's content starting a
                // new paragraph so that texts do not run together.
                if (!moved.empty() && !(moved.size() == 1 && moved[0].IsText() && moved[0].text.isEmpty())) {
                    moved.front().startsPara = true;
                    top->Part.InsertItems(top->Part.ItemCount(), std::move(moved));
                }
                slot.reset();
            }
        }
    top->ColSpan = cols;
    top->RowSpan = rows;
    return true;
}

// With 3 rows, at 1 and count 2, row 0 stays, rows 1 and 2 become 3 and 4, and rows 1 and 2 get
// new cells. A position past the end appends.
void RvTable::InsertRows(int at, int count)
{
    at = std::clamp(at, 0, m_rows);
    if (count <= 0)
        return;
    std::vector<std::unique_ptr<RvCell>> cells(size_t(m_rows + count) * size_t(m_cols));
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            const int nr = r < at ? r : r + count;
            cells[size_t(nr) * size_t(m_cols) + size_t(c)] =
                std::move(m_cells[size_t(r) * size_t(m_cols) + size_t(c)]);
        }
    m_cells = std::move(cells);
    m_rows += count;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c) {
            auto& slot = m_cells[size_t(r) * size_t(m_cols) + size_t(c)];
            // Moved cells still hold their old row numbers, so these are rewritten. An empty slot
            // outside the new rows belongs to a merged cell and stays empty.
            if (slot) {
                slot->m_row = r;
                slot->m_col = c;
            } else if (r >= at && r < at + count) {
                Attach(new RvCell, r, c);
            }
        }
}

// Adds columns at the right edge. The slot index depends on the width, so cells must move: going
// from 2 to 3 columns, cell (1, 0) goes from slot 2 to slot 3.
void RvTable::AddCols(int count)
{
    if (count <= 0)
        return;
    const int nc = m_cols + count;
    std::vector<std::unique_ptr<RvCell>> cells(size_t(m_rows) * size_t(nc));
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            cells[size_t(r) * size_t(nc) + size_t(c)] =
                std::move(m_cells[size_t(r) * size_t(m_cols) + size_t(c)]);
    m_cells = std::move(cells);
    const int oldCols = m_cols;
    // Must be set before Attach, which computes the slot from it. Existing cells keep their row
    // and column numbers.
    m_cols = nc;
    for (int r = 0; r < m_rows; ++r)
        for (int c = oldCols; c < nc; ++c)
            Attach(new RvCell, r, c);
}

// ---------------------------------------------------------------- document

RvDocument::RvDocument() : m_style(std::make_shared<RvStyleSheet>()) {}

RvDocument::RvDocument(std::shared_ptr<RvStyleSheet> style)
    : m_style(style ? std::move(style) : std::make_shared<RvStyleSheet>())
{
}

// The content is copied in depth, but the style sheet is shared: a style changed through one
// document shows in the other.
RvDocument::RvDocument(const RvDocument& o) : m_style(o.m_style), m_main(o.m_main) {}

RvDocument& RvDocument::operator=(const RvDocument& o)
{
    if (this != &o) {
        m_style = o.m_style;
        m_main = o.m_main;
    }
    return *this;
}

// A null sheet is ignored and the current one stays.
void RvDocument::SetStyleSheet(std::shared_ptr<RvStyleSheet> style)
{
    if (style)
        m_style = std::move(style);
}

// ---------------------------------------------------------------- walking

bool RvForEachItem(RvPart& part, bool allItems, const RvItemVisitor& fn, int first, int last)
{
    // A negative or too large last means "to the end of the part".
    if (last < 0 || last >= part.ItemCount())
        last = part.ItemCount() - 1;
    for (int i = std::max(0, first); i <= last; ++i) {
        RvItem& it = part.Items[size_t(i)];
        if (it.styleNo == RvItemTable && it.table) {
            // The table item itself is not reported, even with allItems; its cells are walked in
            // full, as first and last apply to the outer part only. Notes are not entered. A false
            // from the visitor ends the whole walk at every level.
            RvTable& t = *it.table;
            for (int r = 0; r < t.RowCount(); ++r)
                for (int c = 0; c < t.ColCount(); ++c)
                    if (RvCell* cell = t.Cell(r, c))
                        if (!RvForEachItem(cell->Part, allItems, fn))
                            return false;
            continue;
        }
        if ((it.IsText() || allItems) && !fn(part, i))
            return false;
    }
    return true;
}

namespace {
// Marks the style numbers in use, going into table cells and notes. Numbers beyond the sheet are
// skipped, and Renumber later sets them to 0.
void CollectUsed(RvPart& part, std::vector<char>& text, std::vector<char>& para)
{
    for (RvItem& it : part.Items) {
        if (it.paraNo >= 0 && it.paraNo < int(para.size()))
            para[size_t(it.paraNo)] = 1;
        if (it.IsText() && it.styleNo < int(text.size()))
            text[size_t(it.styleNo)] = 1;
        if (it.table)
            for (int r = 0; r < it.table->RowCount(); ++r)
                for (int c = 0; c < it.table->ColCount(); ++c)
                    if (RvCell* cell = it.table->Cell(r, c))
                        CollectUsed(cell->Part, text, para);
        if (it.note)
            CollectUsed(*it.note, text, para);
    }
}

// An empty map means that kind of style was not compacted and its numbers stay. It must reach the
// same nested parts as CollectUsed, or items there would keep old numbers.
void Renumber(RvPart& part, const std::vector<int>& textMap, const std::vector<int>& paraMap)
{
    for (RvItem& it : part.Items) {
        if (!paraMap.empty())
            it.paraNo = (it.paraNo >= 0 && it.paraNo < int(paraMap.size())) ? paraMap[size_t(it.paraNo)] : 0;
        if (!textMap.empty() && it.IsText())
            it.styleNo = it.styleNo < int(textMap.size()) ? textMap[size_t(it.styleNo)] : 0;
        if (it.table)
            for (int r = 0; r < it.table->RowCount(); ++r)
                for (int c = 0; c < it.table->ColCount(); ++c)
                    if (RvCell* cell = it.table->Cell(r, c))
                        Renumber(cell->Part, textMap, paraMap);
        if (it.note)
            Renumber(*it.note, textMap, paraMap);
    }
}

// Drops unmarked styles and returns the map from old to new numbers. Style 0 is kept as the
// fallback, so the list must not be empty. With four styles and 1 and 3 marked, 0, 1 and 3 stay
// and the map is 0, 1, 0, 2.
template <typename T>
std::vector<int> Compact(std::vector<T>& styles, std::vector<char>& used)
{
    std::vector<int> map(styles.size(), 0);
    used[0] = 1;
    std::vector<T> kept;
    for (size_t i = 0; i < styles.size(); ++i)
        if (used[i]) {
            map[i] = int(kept.size());
            kept.push_back(std::move(styles[i]));
        }
    styles = std::move(kept);
    return map;
}
}

// Marks first, then compacts the sheet, then renumbers the items with the maps. The sheet is
// changed in place and only this document's items are renumbered.
void RvDeleteUnusedStyles(RvDocument& doc, bool textStyles, bool paraStyles)
{
    RvStyleSheet& sheet = doc.Style();
    std::vector<char> text(sheet.TextStyles.size(), 0), para(sheet.ParaStyles.size(), 0);
    CollectUsed(doc.Main(), text, para);
    // A style that another used style names as its next style stays as well.
    for (size_t i = 0; i < text.size(); ++i) {
        const int next = sheet.TextStyles[i].nextStyleNo;
        if (text[i] && next >= 0 && next < int(text.size()))
            text[size_t(next)] = 1;
    }
    std::vector<int> textMap, paraMap;
    if (textStyles && !text.empty()) {
        textMap = Compact(sheet.TextStyles, text);
        // The next-style links are indexes into the same list and must follow the map too;
        // negative ones mean no link and are left.
        for (RvTextStyle& s : sheet.TextStyles)
            if (s.nextStyleNo >= 0)
                s.nextStyleNo = s.nextStyleNo < int(textMap.size()) ? textMap[size_t(s.nextStyleNo)] : -1;
    }
    if (paraStyles && !para.empty())
        paraMap = Compact(sheet.ParaStyles, para);
    if (!textMap.empty() || !paraMap.empty())
        Renumber(doc.Main(), textMap, paraMap);
}

// Joins neighbouring texts with equal style and tag and returns how many items vanished, table
// cells included: "ab" and "cd" become one "abcd" and count 1. Item indexes held by callers no
// longer fit afterwards.
int RvMergeTextItems(RvPart& part)
{
    int removed = 0;
    std::vector<RvItem> out;
    out.reserve(part.Items.size());
    for (RvItem& it : part.Items) {
        if (it.table)
            for (int r = 0; r < it.table->RowCount(); ++r)
                for (int c = 0; c < it.table->ColCount(); ++c)
                    if (RvCell* cell = it.table->Cell(r, c))
                        removed += RvMergeTextItems(cell->Part);
        if (!out.empty()) {
            RvItem& prev = out.back();
            // An item that starts a line or carries a checkpoint stays separate, as joining it
            // would lose the break or the marked position.
            if (it.IsText() && prev.IsText() && !it.StartsNewLine() && !it.checkpoint && it.styleNo == prev.styleNo
                && it.tag == prev.tag) {
                prev.text += it.text;
                ++removed;
                continue;
            }
        }
        out.push_back(std::move(it));
    }
    part.Items = std::move(out);
    part.AdoptTables();
    return removed;
}
