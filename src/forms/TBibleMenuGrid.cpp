/*
 * Lays out, paints and drives one popup level of a columned menu, and links levels into a chain
 * through m_parent and m_child. SetCells feeds Relayout, whose column tables then serve painting,
 * hit testing and key movement. Mouse events go by global position to the level under the pointer,
 * keys to the deepest open level. OpenChild asks the OnOpenChild handler for the next level, while
 * Pick closes the whole chain and then calls OnPick. The links are separate from QWidget parentage
 * and must be cut when a level closes, because Root and LevelAt walk them.
 */
#include "TBibleMenuGrid.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int Frame = 3;        // border and margin round the cells
constexpr int BarGap = 7;       // room for a separating bar between two columns
constexpr int TextMargins = 8;  // both sides of a caption together
constexpr int BookBlock = 16;   // highlight block at the right of a selected book
constexpr int ChapterBlock = 12;

const QColor OldTestamentColor(0, 102, 0);
const QColor NewTestamentColor(0x80, 0x00, 0x00);

// The small arrow of a cell that opens a child level, centred in its block.
void DrawArrow(QPainter& p, const QRect& block, const QColor& colour)
{
    const QPoint c = block.center();
    const QPolygon arrow({QPoint(c.x() - 2, c.y() - 3), QPoint(c.x() + 1, c.y()), QPoint(c.x() - 2, c.y() + 3)});
    p.setPen(colour);
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

} // namespace

TBibleMenuGrid::TBibleMenuGrid(TLevel level, QWidget* parent) : QWidget(parent, Qt::Popup), m_level(level)
{
    setFont(QApplication::font("QMenu"));
    // Without tracking, Qt sends moves only while a button is held, and hovering would select
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setSingleShot(true);
    const int delay = style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay, nullptr, this);
    // A style that gives no positive delay gets 200 ms.
    m_hoverTimer->setInterval(delay > 0 ? delay : 200);
    connect(m_hoverTimer, &QTimer::timeout, this, &TBibleMenuGrid::HoverTimeout);
    Relayout();
}

TBibleMenuGrid::~TBibleMenuGrid()
{
    // Levels are often children of one another: neither may point at the other once
    // one of them is gone.
    if (m_child)
        m_child->m_parent = nullptr;
    if (m_parent && m_parent->m_child == this)
        m_parent->m_child = nullptr;
}

// Replaces the cells and drops the selection, whose index belonged to the old ones. An open child
// is not closed here; TBibleMenu calls CloseChild before refilling a level.
void TBibleMenuGrid::SetCells(std::vector<TCell> cells)
{
    m_cells = std::move(cells);
    m_current = -1;
    Relayout();
    update();
}

int TBibleMenuGrid::ItemHeight() const
{
    return std::max(15, QFontMetrics(font()).height() + 2);
}

// Computes column starts, positions and widths, the bars and the total size in one pass. It must
// run after any change of the cells, since CellRect, CellAt and the key movement read these
// tables.
void TBibleMenuGrid::Relayout()
{
    const int h = ItemHeight();
    m_cellHeight = m_level == lvBooks ? h : m_level == lvChapters ? h + 3 : h + 5;
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics plain(font()), heavy(bold);
    const int block = m_level == lvBooks ? BookBlock : m_level == lvChapters ? ChapterBlock : 0;
    m_columnStart.clear();
    m_columnX.clear();
    m_columnWidth.clear();
    m_barX.clear();
    int x = Frame, rows = 0, row = 0;
    for (int i = 0; i < CellCount(); ++i) {
        const TCell& c = m_cells[size_t(i)];
        if (i == 0 || c.NewColumn) {
            if (i > 0) {
                // The finished column's width is known only now that the next one starts, so x
                // moves on here. A bar counts only on a cell that starts a later column.
                x += m_columnWidth.back();
                if (c.Bar) {
                    m_barX.push_back(x + BarGap / 2);
                    x += BarGap;
                }
            }
            m_columnStart.push_back(i);
            m_columnX.push_back(x);
            m_columnWidth.push_back(0);
            row = 0;
        }
        // Each level widens or narrows the plain width of a caption in its own way:
        // book names get room to breathe, verse numbers sit close together.
        const int margins = m_level == lvVerses ? 2 * TextMargins : TextMargins;
        // A book caption 50 pixels wide gives 50 + 8 + 16 = 74, times 1.4 is 104. A chapter of 14
        // gives 14 + 8 + 12 + 3 = 37. A verse of 14 gives 14 + 16 - 5 = 25, or the cell height if
        // that is larger, so that short numbers get a cell at least as wide as it is high.
        const int plainWidth = (c.Bold ? heavy : plain).horizontalAdvance(c.Caption) + margins + block;
        const int width = m_level == lvBooks      ? int(std::lround(plainWidth * 1.4))
                          : m_level == lvChapters ? plainWidth + 3
                                                  : std::max(m_cellHeight, plainWidth - 5);
        m_columnWidth.back() = std::max(m_columnWidth.back(), width);
        rows = std::max(rows, ++row);
    }
    if (!m_columnWidth.empty())
        x += m_columnWidth.back();
    // With no cells only the frame remains, 6 by 6 pixels.
    m_size = QSize(x + Frame, 2 * Frame + rows * m_cellHeight);
    // A hidden level takes its new size in FitToScreen when it is next opened.
    if (isVisible())
        resize(m_size);
}

QSize TBibleMenuGrid::sizeHint() const
{
    return m_size;
}

std::vector<int> TBibleMenuGrid::ColumnSizes() const
{
    std::vector<int> sizes;
    // A column ends where the next starts, the last at the cell count: starts 0, 16 and 32 with 39
    // cells give 16, 16 and 7.
    for (size_t c = 0; c < m_columnStart.size(); ++c)
        sizes.push_back((c + 1 < m_columnStart.size() ? m_columnStart[c + 1] : CellCount()) - m_columnStart[c]);
    return sizes;
}

int TBibleMenuGrid::ColumnOf(int cell) const
{
    // Finds the first column that starts after the cell and steps back one. With starts 0, 16 and
    // 32, cell 20 stops at index 2, so its column is 1.
    const auto it = std::upper_bound(m_columnStart.begin(), m_columnStart.end(), cell);
    return int(it - m_columnStart.begin()) - 1;
}

QRect TBibleMenuGrid::CellRect(int cell) const
{
    if (cell < 0 || cell >= CellCount())
        return {};
    const size_t col = size_t(ColumnOf(cell));
    const int row = cell - m_columnStart[col];
    return {m_columnX[col], Frame + row * m_cellHeight, m_columnWidth[col], m_cellHeight};
}

int TBibleMenuGrid::CellAt(const QPoint& pos) const
{
    for (size_t col = 0; col < m_columnX.size(); ++col) {
        if (pos.x() < m_columnX[col] || pos.x() >= m_columnX[col] + m_columnWidth[col])
            continue;
        // Division truncates towards zero, so a point in the top frame also gives row 0; the test
        // against Frame below rejects it. The test against end keeps a point under a short column
        // from landing in the next column's cells.
        const int row = (pos.y() - Frame) / m_cellHeight;
        const int cell = m_columnStart[col] + row;
        const int end = col + 1 < m_columnStart.size() ? m_columnStart[col + 1] : CellCount();
        return pos.y() >= Frame && cell < end ? cell : -1;
    }
    return -1;
}

void TBibleMenuGrid::SetCurrent(int cell)
{
    // A disabled cell or one past the end becomes no selection, so keys and the hover timer act on
    // enabled cells only.
    if (cell >= CellCount() || (cell >= 0 && !m_cells[size_t(cell)].Enabled))
        cell = -1;
    if (cell == m_current)
        return;
    m_current = cell;
    update();
}

TBibleMenuGrid* TBibleMenuGrid::Root()
{
    TBibleMenuGrid* level = this;
    while (level->m_parent)
        level = level->m_parent;
    return level;
}

TBibleMenuGrid* TBibleMenuGrid::LevelAt(const QPoint& globalPos)
{
    // The search runs from the deepest level upwards because a child may lie over its parent, and
    // the one on top must get the mouse.
    TBibleMenuGrid* deepest = Root();
    while (deepest->m_child)
        deepest = deepest->m_child;
    for (TBibleMenuGrid* level = deepest; level; level = level->m_parent)
        if (level->isVisible() && level->geometry().contains(globalPos))
            return level;
    return nullptr;
}

// Opens the child level of a cell, or closes the open one when the cell is disabled, out of range
// or has no child. With selectFirst, as for keys, the child's first enabled cell is selected.
void TBibleMenuGrid::OpenChild(int cell, bool selectFirst)
{
    // A hover still waiting would otherwise fire later and undo or repeat this choice.
    m_hoverTimer->stop();
    if (cell < 0 || cell >= CellCount() || !m_cells[size_t(cell)].Enabled || !m_cells[size_t(cell)].HasChild) {
        CloseChild();
        return;
    }
    SetCurrent(cell);
    // The child is already open for this cell: it stays as it is, and a key only moves the
    // selection into it.
    if (m_child && m_childCell == cell) {
        if (selectFirst)
            m_child->SetCurrent(m_child->NextEnabled(-1, 1));
        return;
    }
    // Must come before OnOpenChild: the handler may return the same widget refilled for another
    // cell, and that has to be hidden and unlinked first.
    CloseChild();
    TBibleMenuGrid* child = OnOpenChild ? OnOpenChild(this, cell) : nullptr;
    if (!child || child->CellCount() == 0)
        return;
    // Linked before it is shown, so that Root and LevelAt already know the child when its first
    // events arrive.
    child->m_parent = this;
    m_child = child;
    m_childCell = cell;
    child->SetCurrent(selectFirst ? child->NextEnabled(-1, 1) : -1);
    // Beside this level, level with the cell; on the other side when there is no room;
    // with no room on either side, over the half of this level away from the cell, so
    // that the column in use stays in sight.
    const QRect r = CellRect(cell);
    const QSize size = child->sizeHint();
    const QScreen* screen = this->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(QPoint(), size);
    // The child overlaps this level by 2 pixels. For a level at 500, 200 wide, a child 300 wide
    // starts at 698 and ends at 998; if the screen ends at 900, it goes to 502 - 300 = 202
    // instead. QRect's right() is the last pixel inside, hence the + 1 in these tests.
    int x = mapToGlobal(QPoint(width() - 2, 0)).x();
    if (x + size.width() > avail.right() + 1) {
        x = mapToGlobal(QPoint(2, 0)).x() - size.width();
        if (x < avail.left())
            x = r.center().x() < width() / 2 ? avail.right() + 1 - size.width() : avail.left();
    }
    // The child's cells begin Frame pixels below its top, so this lifts its first row level with
    // the cell. FitToScreen may still shift it to keep it on the screen.
    child->FitToScreen(QPoint(x, mapToGlobal(r.topLeft()).y() - Frame));
    child->show();
    child->setFocus();
}

void TBibleMenuGrid::CloseChild()
{
    m_hoverTimer->stop();
    TBibleMenuGrid* child = m_child;
    if (!child)
        return;
    // Closes from the deepest level upwards. The links on this side are cleared before hide(), so
    // the child's hideEvent finds itself already detached from its parent.
    child->CloseChild();
    m_child = nullptr;
    m_childCell = -1;
    child->hide();
    child->m_parent = nullptr;
}

void TBibleMenuGrid::CloseAll()
{
    TBibleMenuGrid* root = Root();
    root->CloseChild();
    root->hide();
}

void TBibleMenuGrid::Pick(int cell)
{
    if (cell < 0 || cell >= CellCount() || !m_cells[size_t(cell)].Enabled || m_cells[size_t(cell)].HasChild)
        return;
    // The whole chain is closed before the handler runs, so the handler may open windows of its
    // own. The cells are kept, so the index is still good for reading the picked cell.
    CloseAll();
    if (OnPick)
        OnPick(this, cell);
}

void TBibleMenuGrid::FitToScreen(const QPoint& globalPos)
{
    const QSize size = sizeHint();
    resize(size);
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(globalPos);
        return;
    }
    const QRect avail = screen->availableGeometry();
    // The left and top edges win when the level is larger than the screen, so its first cells stay
    // visible. For example, 300 wide at x 900 on a screen 1024 wide moves to 724.
    const int x = std::max(avail.left(), std::min(globalPos.x(), avail.right() + 1 - size.width()));
    const int y = std::max(avail.top(), std::min(globalPos.y(), avail.bottom() + 1 - size.height()));
    move(x, y);
}

int TBibleMenuGrid::NextEnabled(int from, int step) const
{
    const int n = CellCount();
    if (n == 0)
        return -1;
    // No selection starts just outside the end that the step leaves from, so the first try is cell
    // 0 going forward and cell n - 1 going back.
    int i = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int k = 0; k < n; ++k) {
        // Wraps at both ends; the added n keeps the remainder from being negative. With 10 cells,
        // stepping back from 0 gives -1, then 9. After n tries the search is back at its start, so
        // a lone enabled cell finds itself.
        i = ((i + step) % n + n) % n;
        if (m_cells[size_t(i)].Enabled)
            return i;
    }
    return -1;
}

void TBibleMenuGrid::MoveToColumn(int column, int row, int step)
{
    // Columns without an enabled cell are skipped in the direction of the step. If none is left,
    // the selection stays where it was.
    for (; column >= 0 && column < ColumnCount(); column += step) {
        const int start = m_columnStart[size_t(column)];
        const int size = ColumnSizes()[size_t(column)];
        // A shorter column is entered at its last row at most: row 12 into a column of 7 becomes
        // row 6. At equal distance the cell above wins, as it is tried first.
        const int wanted = std::min(row, size - 1);
        // The same row when it can be chosen, else the nearest one that can.
        for (int d = 0; d < size; ++d)
            for (const int r : {wanted - d, wanted + d})
                if (r >= 0 && r < size && m_cells[size_t(start + r)].Enabled) {
                    SetCurrent(start + r);
                    return;
                }
    }
}

void TBibleMenuGrid::Activate(int cell, bool byKey)
{
    if (cell < 0 || cell >= CellCount() || !m_cells[size_t(cell)].Enabled)
        return;
    if (m_cells[size_t(cell)].HasChild)
        OpenChild(cell, byKey);
    else
        Pick(cell);
}

void TBibleMenuGrid::keyPressEvent(QKeyEvent* e)
{
    // Each level passes the event on to its own child, so it travels down the chain until a level
    // has none open.
    if (m_child && m_child->isVisible()) {
        // Keys belong to the deepest open level.
        QApplication::sendEvent(m_child, e);
        return;
    }
    const int col = m_current >= 0 ? ColumnOf(m_current) : -1;
    const int row = m_current >= 0 ? m_current - m_columnStart[size_t(col)] : 0;
    switch (e->key()) {
    case Qt::Key_Down:
        SetCurrent(NextEnabled(m_current, 1));
        break;
    case Qt::Key_Up:
        SetCurrent(NextEnabled(m_current, -1));
        break;
    case Qt::Key_Home:
        SetCurrent(NextEnabled(-1, 1));
        break;
    case Qt::Key_End:
        SetCurrent(NextEnabled(-1, -1));
        break;
    case Qt::Key_Right:
        // Right first makes a selection, then moves across the columns, and only from the last
        // column opens the child.
        if (m_current < 0)
            SetCurrent(NextEnabled(-1, 1));
        else if (col + 1 < ColumnCount())
            MoveToColumn(col + 1, row, 1);
        else
            OpenChild(m_current, true);
        break;
    case Qt::Key_Left:
        // Left mirrors this: from the first column it goes back to the parent level, and on the
        // root it only makes a selection when there is none.
        if (col > 0)
            MoveToColumn(col - 1, row, -1);
        else if (m_parent)
            m_parent->CloseChild();
        else if (m_current < 0)
            SetCurrent(NextEnabled(-1, 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Activate(m_current, true);
        break;
    case Qt::Key_Escape:
        if (m_parent)
            m_parent->CloseChild();
        else
            CloseAll();
        break;
    default:
        // A menu swallows the other keys: nothing typed reaches the window below.
        break;
    }
    e->accept();
}

// Selects the cell under the pointer and leaves opening or closing the child to the timer. It is
// called on the level the pointer is over, which need not be the one that received the event.
void TBibleMenuGrid::HoverAt(const QPoint& pos)
{
    // Back on a level whose child is open: the path to the child stays as it is.
    for (TBibleMenuGrid* level = this; level->m_parent; level = level->m_parent) {
        // On its way here the pointer may have crossed other cells of the parent levels. Stopping
        // their timers and selecting the cell that leads here again keeps this level from being
        // closed.
        level->m_parent->m_hoverTimer->stop();
        level->m_parent->SetCurrent(level->m_parent->m_childCell);
    }
    const int cell = CellAt(pos);
    if (cell < 0)
        return;  // margins and bars change nothing
    if (!m_cells[size_t(cell)].Enabled) {
        // With nothing selected, HoverTimeout closes the open child.
        SetCurrent(-1);
        if (m_child)
            m_hoverTimer->start();
        return;
    }
    // Nothing to do when the cell is selected and the child state already fits: either its own
    // child is open, or none is open and it has none.
    if (cell == m_current && (m_child ? m_childCell == cell : !m_cells[size_t(cell)].HasChild))
        return;
    SetCurrent(cell);
    // Child levels open and close after a short rest, so that crossing cells on the way
    // to an open child level does not close it.
    if (m_cells[size_t(cell)].HasChild || m_child)
        m_hoverTimer->start();
}

void TBibleMenuGrid::HoverTimeout()
{
    // Acts on the selection at the time of firing. Each hover restarts the delay, so only the cell
    // the pointer rests on counts.
    if (m_current >= 0 && m_cells[size_t(m_current)].HasChild)
        OpenChild(m_current, false);
    else
        CloseChild();
}

void TBibleMenuGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    // A popup can receive moves that lie outside itself, so the level is looked up by global
    // position and the point mapped into it.
    if (TBibleMenuGrid* level = LevelAt(global))
        level->HoverAt(level->mapFromGlobal(global));
    e->accept();
}

void TBibleMenuGrid::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    const QPoint global = e->globalPosition().toPoint();
    TBibleMenuGrid* level = LevelAt(global);
    if (!level) {
        // Outside every level: the menu goes, as menus do.
        CloseAll();
        return;
    }
    const int cell = level->CellAt(level->mapFromGlobal(global));
    // Kept on the root because the release may arrive at another level, such as a child that this
    // press opens.
    Root()->m_pressLevel = level;
    Root()->m_pressCell = cell;
    if (cell >= 0 && level->m_cells[size_t(cell)].Enabled && level->m_cells[size_t(cell)].HasChild)
        level->OpenChild(cell, false);
    else if (cell >= 0)
        level->SetCurrent(cell);
}

void TBibleMenuGrid::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    TBibleMenuGrid* root = Root();
    const QPoint global = e->globalPosition().toPoint();
    TBibleMenuGrid* level = LevelAt(global);
    const int cell = level ? level->CellAt(level->mapFromGlobal(global)) : -1;
    // Only a press and release on the same cell picks it. A release without a press in the menu,
    // or after dragging to another cell, picks nothing.
    const bool sameCell = level && level == root->m_pressLevel && cell == root->m_pressCell;
    // Cleared before Pick, whose handler may open the menu again.
    root->m_pressLevel = nullptr;
    root->m_pressCell = -1;
    // Cells with a child are left out, as the press has already opened theirs.
    if (sameCell && cell >= 0 && !level->m_cells[size_t(cell)].HasChild)
        level->Pick(cell);
}

void TBibleMenuGrid::hideEvent(QHideEvent* e)
{
    // Closed from outside (a press elsewhere, the window system): the chain follows.
    m_hoverTimer->stop();
    if (m_child)
        CloseChild();
    // When CloseChild did the hiding, the parent's link is already gone and this is skipped.
    // Otherwise it must be cut here, or the parent would go on sending keys and hovers by way of a
    // closed level.
    if (m_parent && m_parent->m_child == this) {
        m_parent->m_child = nullptr;
        m_parent->m_childCell = -1;
    }
    m_parent = nullptr;
    m_pressLevel = nullptr;
    m_pressCell = -1;
    QWidget::hideEvent(e);
}

void TBibleMenuGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Dark));
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, hence the
    // -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (const int x : m_barX) {
        p.setPen(pal.color(QPalette::Dark));
        // A dark line with a light one to its right makes the bar look engraved.
        p.drawLine(x - 1, Frame, x - 1, height() - Frame - 1);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(x, Frame, x, height() - Frame - 1);
    }
    for (int i = 0; i < CellCount(); ++i)
        DrawCell(p, i);
}

void TBibleMenuGrid::DrawCell(QPainter& p, int i) const
{
    const TCell& c = m_cells[size_t(i)];
    const QRect r = CellRect(i);
    const QPalette& pal = palette();
    const bool selected = c.Enabled && i == m_current;
    const int indent = m_level == lvBooks ? 5 : m_level == lvChapters ? 2 : 0;
    const QRect textRect = r.adjusted(indent, 0, 0, 0);
    const int align = (m_level == lvVerses ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
    const int block = m_level == lvBooks ? BookBlock : ChapterBlock;
    // right() is the last pixel inside the cell, so + 1 makes the block exactly its width and
    // flush with the edge.
    const QRect blockRect(r.right() - block + 1, r.top(), block, r.height());
    // Font, pen, brush and antialiasing change below; restoring them keeps one cell's settings out
    // of the next.
    p.save();
    QFont f = font();
    // A disabled book loses its bold face, but Relayout measured it in bold, so the caption still
    // fits.
    f.setBold(c.Bold && c.Enabled);
    p.setFont(f);
    p.fillRect(r, pal.color(QPalette::Window));
    if (!c.Enabled) {
        // Engraved: a light copy one pixel down and right under the shadow colour.
        p.setPen(pal.color(QPalette::Light));
        p.drawText(textRect.translated(1, 1), align, c.Caption);
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(textRect, align, c.Caption);
    } else if (m_level == lvVerses) {
        // A number cell with rounded corners, filled with the highlight when selected.
        const QRect cell(QPoint(r.left() + 1, r.top() + 2), QPoint(r.right() - 1, r.bottom() - 1));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::WindowText));
        p.setBrush(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Window));
        // Shifting by half a pixel centres the antialiased outline on whole pixels, which keeps
        // its straight sides sharp.
        p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
        p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
        p.drawText(r, align, c.Caption);
    } else if (selected) {
        // Books keep their testament's colour when selected, chapters the highlight's.
        const QColor text = m_level == lvChapters ? pal.color(QPalette::Highlight)
                            : c.Number >= 40      ? NewTestamentColor
                                                  : OldTestamentColor;
        p.setPen(text);
        p.drawText(textRect, align, c.Caption);
        p.setPen(pal.color(QPalette::Highlight));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The block is painted for a selected book or chapter even without a child; only the arrow
        // depends on that.
        p.fillRect(blockRect, pal.color(QPalette::Highlight));
        if (c.HasChild)
            DrawArrow(p, blockRect, pal.color(QPalette::HighlightedText));
    } else {
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(textRect, align, c.Caption);
        if (c.HasChild)
            DrawArrow(p, blockRect, pal.color(QPalette::WindowText));
    }
    p.restore();
}
