/*
 * Keeps a flat list of cells and maps cell numbers to equal-sized rectangles and back for
 * painting, hovering and clicking. Item changes and the layout setters go through Relayout, which
 * recounts columns and rows and drops the cached cell size; CellSize measures again when next
 * asked. SetRowsPerColumn overrides those counts only until the next Relayout, so it has to be
 * called after the items and settings are in place. Mouse moves just track the hot cell, and a
 * left release closes the surrounding menu before reporting the cell.
 */
#include "TMyToolPalette.h"

#include <algorithm>
#include <cmath>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

TMyToolPalette::TMyToolPalette(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is down, and the hot cell would not
    // follow the pointer.
    setMouseTracking(true);
    setObjectName(QStringLiteral("TMyToolPalette"));
}

void TMyToolPalette::AddItem(const QString& text, const QVariant& data, int imageIndex)
{
    m_cells.push_back({text, data});
    // The key is the number of the cell just appended, so the push has to come first. Cells
    // without a picture get no entry.
    if (imageIndex >= 0)
        m_images[int(m_cells.size()) - 1] = imageIndex;
    Relayout();
}

QString TMyToolPalette::ItemText(int cell) const
{
    return cell >= 0 && cell < GetItemCount() ? m_cells[size_t(cell)].text : QString();
}

void TMyToolPalette::ClearItems()
{
    m_cells.clear();
    m_images.clear();
    Relayout();
}

void TMyToolPalette::Relayout()
{
    m_cellSizeValid = false;
    const int count = GetItemCount();
    if (count > 0) {
        // A near-square grid leaning to more rows than columns, as menus are taller than wide.
        const int a = int(std::ceil(std::sqrt(double(count))));
        // For 100 cells a is 10 and int(5.8) is 5, so 5 columns and 20 rows. For 12 cells a is 4,
        // less 2 leaves 2 columns, the default minimum raises that to 3, and 4 rows follow.
        m_cols = std::max(a - int(a * 0.58), m_minColumnCount);
        m_rows = count / m_cols + (count % m_cols ? 1 : 0);
    } else {
        m_cols = m_rows = 0;
    }
    updateGeometry();
    update();
}

void TMyToolPalette::SetRowsPerColumn(int n)
{
    const int count = GetItemCount();
    if (count <= 0 || n <= 0)
        return;
    // Never more columns than the grid allows: the rows per column grow instead.
    n = std::max(n, (count + MaxGridSize - 1) / MaxGridSize);
    // With 250 cells and n = 2, n has become 349 / 100 = 3, which gives 3 rows and 249 / 3 + 1 =
    // 84 columns.
    m_rows = std::clamp(std::min(count, n), 1, MaxGridSize);
    m_cols = std::clamp((count - 1) / n + 1, 1, MaxGridSize);
    m_cellSizeValid = false;
    updateGeometry();
    update();
}

int TMyToolPalette::CellNumber(int col, int row) const
{
    // The inverse of the split in CellRect, so the two must change together. With 3 rows, column 1
    // and row 2 is cell 5 when numbering runs down the columns.
    return m_topToBottom ? col * m_rows + row : row * m_cols + col;
}

// Images and CalcTextAsBold are plain fields that do not reset the cached size, so they should be
// set before the size is first asked for or before a Relayout.
QSize TMyToolPalette::ComputeCellSize() const
{
    if (m_cells.empty())
        return {0, 0};
    QFont f = font();
    f.setBold(CalcTextAsBold);
    const QFontMetrics fm(f);
    int widest = 0;
    int tallest = 0;
    for (const Cell& c : m_cells) {
        const QRect r = fm.boundingRect(c.text);
        widest = std::max(widest, fm.horizontalAdvance(c.text));
        tallest = std::max(tallest, std::max(r.height(), fm.height()));
    }
    // The margin counts towards the maximum, but the picture added below does not: with the
    // default limits, text 250 wide gives min(258, 200) = 200, and a 16-pixel picture makes the
    // cell 220. The first picture sets the allowance for every cell.
    int w = std::min(std::max(widest, m_minCellWidth) + m_marginWidth, m_maxCellWidth);
    int h = std::min(std::max(tallest, m_minCellHeight) + m_marginHeight, m_maxCellHeight);
    if (!Images.empty()) {
        w += Images.front().width() + 4;
        h = std::max(h, Images.front().height());
    }
    return {w, h};
}

QSize TMyToolPalette::CellSize()
{
    if (!m_cellSizeValid) {
        m_cellSize = ComputeCellSize();
        m_cellSizeValid = true;
    }
    return m_cellSize;
}

QSize TMyToolPalette::sizeHint() const
{
    // A const method cannot fill the cache, so a stale size is measured here without being stored.
    const QSize cell = m_cellSizeValid ? m_cellSize : ComputeCellSize();
    return {cell.width() * m_cols, cell.height() * m_rows};
}

QRect TMyToolPalette::CellRect(int cell)
{
    if (cell < 0 || cell >= GetItemCount() || m_rows <= 0 || m_cols <= 0)
        return {};
    const int col = m_topToBottom ? cell / m_rows : cell % m_cols;
    const int row = m_topToBottom ? cell % m_rows : cell / m_cols;
    const QSize size = CellSize();
    return {col * size.width(), row * size.height(), size.width(), size.height()};
}

int TMyToolPalette::CellAt(const QPoint& pos)
{
    const QSize size = CellSize();
    if (size.isEmpty() || pos.x() < 0 || pos.y() < 0)
        return -1;
    const int col = pos.x() / size.width();
    const int row = pos.y() / size.height();
    // The column and row limits come first because a row below the grid would otherwise yield the
    // number of a cell in the next column. CellVisible rejects the unfilled end: with 7 cells in 3
    // rows, column 2 and row 1 is number 7, past the last cell 6.
    if (col >= m_cols || row >= m_rows || !CellVisible(col, row))
        return -1;
    return CellNumber(col, row);
}

void TMyToolPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int imageWidth = Images.empty() ? 0 : Images.front().width() + 4;
    for (int cell = 0; cell < GetItemCount(); ++cell) {
        const QRect r = CellRect(cell);
        if (r.isEmpty())
            continue;
        bool checked = false, enabled = true, hot = cell == m_hot, pushed = false;
        // The flags go by reference with hot already set from the pointer, so the owner can
        // override that as well.
        if (OnGetItemState)
            OnGetItemState(this, cell, checked, enabled, hot, pushed);
        if (hot || pushed || checked)
            p.fillRect(r, palette().color(QPalette::Highlight));
        const QColor textColour = !enabled           ? palette().color(QPalette::Disabled, QPalette::Text)
                                  : (hot || pushed || checked) ? palette().color(QPalette::HighlightedText)
                                                             : palette().color(QPalette::Text);
        p.setFont(font());
        p.setPen(textColour);
        // Called after the default font and pen are set and before the text is shortened, so a
        // font chosen by the owner is the one measured and drawn.
        if (OnPaintText)
            OnPaintText(this, cell, p);
        const QRect textRect = r.adjusted(imageWidth + m_marginWidth / 2, 0, -m_marginWidth / 2, 0);
        const QString text = p.fontMetrics().elidedText(m_cells[size_t(cell)].text, Qt::ElideRight, textRect.width());
        p.drawText(textRect, int(Alignment | Qt::AlignVCenter), text);
        p.setFont(font());
        if (const auto image = m_images.find(cell); image != m_images.end() && image->second >= 0
                                                   && size_t(image->second) < Images.size()) {
            const QPixmap& pm = Images[size_t(image->second)];
            p.drawPixmap(r.left(), r.top() + (r.height() - pm.height()) / 2, pm);
        }
    }
}

void TMyToolPalette::mouseMoveEvent(QMouseEvent* e)
{
    const int hot = CellAt(e->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        update();
    }
}

void TMyToolPalette::leaveEvent(QEvent*)
{
    m_hot = -1;
    update();
}

void TMyToolPalette::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int cell = CellAt(e->position().toPoint());
    if (cell < 0)
        return;
    // The menu goes first: the owner may open something else from the click.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            // Only the nearest enclosing menu is closed here; a palette outside any menu still
            // reports its click.
            menu->close();
            break;
        }
    if (OnItemClick)
        OnItemClick(this, m_cells[size_t(cell)].text, cell, m_cells[size_t(cell)].data);
}

QWidgetAction* TMyToolPalette::AddToMenu(QMenu* menu)
{
    auto* action = new QWidgetAction(menu);
    // The action now owns the palette and the menu owns the action, so pointers to the palette
    // must not be used after the menu is deleted.
    action->setDefaultWidget(this);
    menu->addAction(action);
    return action;
}
