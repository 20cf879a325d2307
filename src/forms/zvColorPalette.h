#pragma once
// A grid of colour cells inside a menu: the sixteen named colours of the built-in set or
// the user's recent colours (TMyColorSet), eight to a row. One colour is the palette's
// selection (framed when it is among the cells); a click makes the clicked colour the
// selection, tells OnChange and closes the menu around the palette. Setting the
// selection by code tells nobody.
#include <functional>
#include <QWidget>
#include "TMyColorSet.h"

class QMenu;
class QWidgetAction;

class TColorPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellSize = 18;

    explicit TColorPalette(QWidget* parent = nullptr);

    const TMyColorSet& ColorSet() const { return m_set; }
    void SetColorSet(const TMyColorSet& set);
    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    // The cell under a point of the widget as (column, row); false outside every cell.
    bool CellAt(const QPoint& pos, int& col, int& row) const;
    QRect CellRect(int col, int row) const;

    std::function<void(TColorPalette* sender)> OnChange;

    // A menu entry that shows this palette (the menu takes the action, the action the palette).
    QWidgetAction* AddToMenu(QMenu* menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TMyColorSet m_set;
    TColor m_color = clNone;
    int m_hotCol = -1, m_hotRow = -1;
};
