/*
 * Draws a row of square cells, one for each place a panel can take in a dock area, and docks the
 * panel when a cell is clicked. StripOf gives the geometry for a dock kind, DivisionPoints cuts
 * the strip into parts, and HighlightSpan picks the part a cell lights. Mouse moves go through
 * CellAt to SetHot, whose m_hot drives both the cell's frame and the dock guide on screen.
 */
#include "zvDockToPalette.h"
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"
#include "zvDockGuide.h"

namespace DockToCells {

TStrip StripOf(int kind)
{
    switch (kind) {
    case 0:
        return {true, 3, 16, 0, 36, 2, 2, 38};
    case 1:
        return {true, 25, 39, 0, 36, 2, 2, 38};
    case 2:
        return {false, 2, 15, 0, 36, 2, 2, 38};
    case 3:
        return {false, 25, 37, 0, 36, 2, 2, 38};
    default:
        return {true, 8, 32, 7, 30, 8, 7, 30};
    }
}

// The last step divides by 1, so the final point is exactly L whatever was rounded before. From 0
// to 36 with n = 2 the points are 12, 24 and 36; with n = 7 the first step is 4.5, which rounds to
// 4, and the next takes 32 / 7, giving 9.
std::vector<int> DivisionPoints(int s0, int L, int n)
{
    std::vector<int> points;
    long p = s0;
    for (int i = 0; i <= n; ++i) {
        p += std::lrint(double(L - p) / double(n + 1 - i));
        points.push_back(int(p));
    }
    return points;
}

// The cell c must lie in 0..n, as it indexes the points. For kind 0 with n = 2 the spans are
// 2..13, 14..25 and 26..37, so neighbours never overlap.
std::pair<int, int> HighlightSpan(int kind, int n, int c)
{
    const TStrip s = StripOf(kind);
    if (n == 0)
        return {s.single0, s.single1};
    const std::vector<int> p = DivisionPoints(s.s0, s.L, n);
    return {c == 0 ? s.firstStart : p[size_t(c - 1)] + 2, p[size_t(c)] + 1};
}

}

using namespace DockToCells;

namespace {
// The small window of a cell, with the dock area shaded.
void PaintThumbnail(QPainter& p, const QRect& cell, const TStrip& s)
{
    p.fillRect(cell.adjusted(1, 1, -1, -1), QColor(250, 250, 250));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(cell.adjusted(1, 1, -2, -2));
    const QRect area = s.alongY ? QRect(s.across0, s.s0, s.across1 - s.across0, s.L - s.s0 + 2)
                                : QRect(s.s0, s.across0, s.L - s.s0 + 2, s.across1 - s.across0);
    p.fillRect(area.translated(cell.topLeft()), QColor(190, 200, 215));
}

// QRect built from two points includes both, so equal from and to give a line one pixel thick.
QRect AlongRect(const TStrip& s, int from, int to)
{
    return s.alongY ? QRect(QPoint(s.across0, from), QPoint(s.across1, to))
                    : QRect(QPoint(from, s.across0), QPoint(to, s.across1));
}
}

TDockToPalette::TDockToPalette(TTbxDockablePanelEx* panel, int kind, int cells, QWidget* parent)
    : QWidget(parent), m_panel(panel), m_kind(kind), m_cells(std::max(1, cells))
{
    setObjectName(QStringLiteral("dock_to_%1").arg(kind));
    setFixedSize(m_cells * CellSize, CellSize);
    setMouseTracking(true);
}

int TDockToPalette::CellAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return -1;
    return std::min(m_cells - 1, pos.x() / CellSize);
}

void TDockToPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int c = 0; c < m_cells; ++c)
        PaintCell(p, c);
}

void TDockToPalette::PaintCell(QPainter& p, int c) const
{
    const QRect cell(c * CellSize, 0, CellSize, CellSize);
    const TStrip s = StripOf(m_kind);
    PaintThumbnail(p, cell, s);
    const int n = m_cells - 1;
    p.save();
    p.translate(cell.topLeft());
    const std::vector<int> points = DivisionPoints(s.s0, s.L, n);
    for (int i = 0; i < n; ++i) {
        // The divider lies on the last pixel of part i, so the yellow fill has to come later to
        // cover it.
        const int at = points[size_t(i)] + 1;
        p.fillRect(AlongRect(s, at, at), Qt::white);
    }
    const auto [from, to] = HighlightSpan(m_kind, n, c);
    const QRect lit = AlongRect(s, from, to);
    p.fillRect(lit, QColor(255, 230, 0));
    p.setPen(QColor(0, 70, 200));
    p.drawRect(lit.adjusted(0, 0, -1, -1));
    p.restore();
    if (c == m_hot) {
        p.setPen(palette().color(QPalette::Highlight));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void TDockToPalette::SetHot(int cell)
{
    // Moves within one cell stop here, sparing a repaint and a new guide placement.
    if (cell == m_hot)
        return;
    m_hot = cell;
    update();
    if (cell < 0)
        return TfrmDockGuide::HideGuide();
    QRect r;
    TDockInfo::GetDropRect(m_kind, cell, r);
    TfrmDockGuide::EnsureCreated()->ShowAt(r);
}

void TDockToPalette::mouseMoveEvent(QMouseEvent* e)
{
    SetHot(CellAt(e->position().toPoint()));
}

void TDockToPalette::leaveEvent(QEvent*)
{
    SetHot(-1);
}

void TDockToPalette::mouseReleaseEvent(QMouseEvent* e)
{
    const int cell = CellAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || cell < 0)
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<QMenu*>(w))
            menu->close();
    m_panel->DockToCell(m_kind, cell);
}
