/*
 * Paints a colour set as a grid of square cells and turns mouse positions back into cells.
 * CellRect and CellAt use the same margin and cell size, so painting, hovering and clicking agree
 * on where a cell lies. Mouse moves keep the hot cell, (-1, -1) when there is none; a left release
 * on a filled cell sets the selection, closes the surrounding menu and then calls OnChange.
 */
#include "zvColorPalette.h"
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {
constexpr int Margin = 2;
}

TColorPalette::TColorPalette(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and hovering would mark no
    // cell.
    setMouseTracking(true);
}

void TColorPalette::SetColorSet(const TMyColorSet& set)
{
    m_set = set;
    m_hotCol = m_hotRow = -1;
    updateGeometry();
    adjustSize();
    update();
}

void TColorPalette::SetColor(TColor colour)
{
    m_color = colour;
    update();
}

QRect TColorPalette::CellRect(int col, int row) const
{
    return {Margin + col * CellSize, Margin + row * CellSize, CellSize, CellSize};
}

bool TColorPalette::CellAt(const QPoint& pos, int& col, int& row) const
{
    col = row = -1;
    // Tested before dividing because integer division rounds toward zero: x = 1 would give (1 - 2)
    // / 18 = 0 and count as column 0.
    if (pos.x() < Margin || pos.y() < Margin)
        return false;
    const int c = (pos.x() - Margin) / CellSize;
    const int r = (pos.y() - Margin) / CellSize;
    if (c >= TMyColorSet::ColCount || r >= m_set.RowCount())
        return false;
    col = c;
    row = r;
    return true;
}

QSize TColorPalette::sizeHint() const
{
    return {2 * Margin + TMyColorSet::ColCount * CellSize, 2 * Margin + m_set.RowCount() * CellSize};
}

void TColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int row = 0; row < m_set.RowCount(); ++row)
        for (int col = 0; col < TMyColorSet::ColCount; ++col) {
            const QRect cell = CellRect(col, row);
            const TColor colour = m_set.Color(col, row);
            // An empty cell holds clNone, which is also the initial selection; the first test
            // keeps such cells from being marked.
            const bool selected = colour != clNone && colour == m_color;
            const bool hot = col == m_hotCol && row == m_hotRow;
            if (selected || hot)
                p.fillRect(cell, palette().color(hot ? QPalette::Highlight : QPalette::Mid));
            const QRect swatch = cell.adjusted(3, 3, -3, -3);
            if (colour != clNone)
                p.fillRect(swatch, ToQColor(colour));
            p.setPen(palette().color(QPalette::Shadow));
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height, so the shrunk rectangle keeps the frame within the 12 by 12 swatch.
            p.drawRect(swatch.adjusted(0, 0, -1, -1));
        }
}

void TColorPalette::mouseMoveEvent(QMouseEvent* e)
{
    int col, row;
    CellAt(e->position().toPoint(), col, row);
    if (col != m_hotCol || row != m_hotRow) {
        m_hotCol = col;
        m_hotRow = row;
        setToolTip(col >= 0 ? m_set.Name(col, row) : QString());
        update();
    }
}

void TColorPalette::leaveEvent(QEvent*)
{
    m_hotCol = m_hotRow = -1;
    update();
}

void TColorPalette::mouseReleaseEvent(QMouseEvent* e)
{
    int col, row;
    if (e->button() != Qt::LeftButton || !CellAt(e->position().toPoint(), col, row))
        return;
    const TColor colour = m_set.Color(col, row);
    if (colour == clNone)
        return;
    m_color = colour;
    update();
    // The menu closes before the choice runs, as a menu item's click does.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            menu->close();
            break;
        }
    if (OnChange)
        OnChange(this);
}

QWidgetAction* TColorPalette::AddToMenu(QMenu* menu)
{
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(this);
    menu->addAction(action);
    return action;
}
