#pragma once
// A grid of text cells offered inside a menu: chapter or verse numbers, reference
// headings, topic names shown as one compact grid instead of a long menu. The column and
// row counts follow the cell count (a near-square grid, at least MinColumnCount columns)
// or a fixed number of rows per column; cells are numbered down the columns unless
// TopToBottom is off. The owner draws state and fonts through OnGetItemState and
// OnPaintText and hears clicks through OnItemClick; a click closes the menu around it.
// Put it into a menu with AddToMenu (a QWidgetAction holding the palette).
#include <functional>
#include <map>
#include <vector>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

class QMenu;
class QPainter;
class QWidgetAction;

class TMyToolPalette : public QWidget {
    Q_OBJECT
public:
    // A palette may never grow past this many columns or rows.
    static constexpr int MaxGridSize = 100;

    explicit TMyToolPalette(QWidget* parent = nullptr);

    // Appends a cell; a valid data travels with the cell's clicks; an image index of 0 or
    // more draws that picture of Images at the cell's left.
    void AddItem(const QString& text, const QVariant& data = {}, int imageIndex = -1);
    int GetItemCount() const { return int(m_cells.size()); }
    QString ItemText(int cell) const;
    void ClearItems();
    // rows := min(cell count, n), columns := enough for the cells. Both stay within
    // 1..MaxGridSize: more cells than n × MaxGridSize get more rows per column, so a
    // long list never spills past the last column.
    void SetRowsPerColumn(int n);

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    // The cell at (column, row) and whether it holds an item.
    int CellNumber(int col, int row) const;
    bool CellVisible(int col, int row) const { return CellNumber(col, row) < GetItemCount(); }
    // Width and height of every cell (computed once until the next layout).
    QSize CellSize();
    // The cell under a point of the widget, -1 for none.
    int CellAt(const QPoint& pos);
    QRect CellRect(int cell);

    // Look and layout; the setters of the grid values lay out again.
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool CalcTextAsBold = false;
    std::vector<QPixmap> Images;
    void SetTopToBottom(bool v) { m_topToBottom = v; Relayout(); }
    void SetMarginHeight(int v) { m_marginHeight = v; Relayout(); }
    void SetMarginWidth(int v) { m_marginWidth = v; Relayout(); }
    void SetMinCellWidth(int v) { m_minCellWidth = v; Relayout(); }
    void SetMaxCellWidth(int v) { m_maxCellWidth = v; Relayout(); }
    void SetMinCellHeight(int v) { m_minCellHeight = v; Relayout(); }
    void SetMaxCellHeight(int v) { m_maxCellHeight = v; Relayout(); }
    void SetMinColumnCount(int v) { m_minColumnCount = v; Relayout(); }
    bool TopToBottom() const { return m_topToBottom; }

    std::function<void(TMyToolPalette* sender, const QString& text, int cell, const QVariant& data)> OnItemClick;
    std::function<void(TMyToolPalette* sender, int cell, bool& checked, bool& enabled, bool& hot, bool& pushed)>
        OnGetItemState;
    std::function<void(TMyToolPalette* sender, int cell, QPainter& canvas)> OnPaintText;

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
    struct Cell {
        QString text;
        QVariant data;
    };
    void Relayout();
    QSize ComputeCellSize() const;

    std::vector<Cell> m_cells;
    std::map<int, int> m_images;  // cell number -> image index
    bool m_topToBottom = true;
    int m_marginHeight = 2;
    int m_marginWidth = 8;
    int m_minCellWidth = 5;
    int m_maxCellWidth = 200;
    int m_minCellHeight = 12;
    int m_maxCellHeight = 30;
    int m_minColumnCount = 3;
    int m_cols = 0;
    int m_rows = 0;
    QSize m_cellSize;
    bool m_cellSizeValid = false;
    int m_hot = -1;
};
