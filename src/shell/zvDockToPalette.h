#pragma once
// The cells of the "Dock to" menu: for one dock area, one 40 x 40 cell per place a
// panel can take there (the panels now in it plus one). Each cell shows a small
// window with the area's strip divided into as many parts as there are places, the
// cell's own part in yellow. Hovering a cell lays the dock guide over the place the
// panel would take; a click docks the panel there.
#include <QWidget>
#include <utility>
#include <vector>

class TTbxDockablePanelEx;

namespace DockToCells {
constexpr int CellSize = 40;

// Where the area's strip lies in a cell (offsets from the cell's top-left): across
// the strip, along it (s0 .. L, the first part starting at firstStart) and the part a
// lone cell lights.
struct TStrip {
    bool alongY;
    int across0, across1;
    int s0, L;
    int firstStart;
    int single0, single1;
};
TStrip StripOf(int kind);
// The ends of the n + 1 parts of a strip from s0 to L: each step takes the rest over
// the parts left, rounded to the nearest integer (halves to the even one).
std::vector<int> DivisionPoints(int s0, int L, int n);
// The lit span (both ends inside) of cell c among n + 1 cells of the dock kind.
std::pair<int, int> HighlightSpan(int kind, int n, int c);
}

class TDockToPalette : public QWidget {
    Q_OBJECT
public:
    // cells = the number of panels in the area + 1.
    TDockToPalette(TTbxDockablePanelEx* panel, int kind, int cells, QWidget* parent);
    int Kind() const { return m_kind; }
    int Cells() const { return m_cells; }
    int HotCell() const { return m_hot; }
    // The cell under a point of the palette; -1 outside.
    int CellAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void PaintCell(QPainter& p, int cell) const;
    void SetHot(int cell);

    TTbxDockablePanelEx* m_panel;
    int m_kind;
    int m_cells;
    int m_hot = -1;
};
