#pragma once
// The painting of the Bible search results tree that the style cannot give: the Bible
// rows' light gradient, the per-book hit bars and a flat header drawn by the pane.
#include <functional>
#include <QColor>
#include <QHeaderView>
#include <QTreeView>

class QPainter;
class QPalette;

namespace SearchPaint {
// Text colour of a book's rows: green for the Old Testament (books 1..39), dark red
// for the New.
QColor BookColour(int book);
// A Bible row's cell: the panel colour from a mid to a very light shade, top to bottom,
// inside a one-pixel frame.
void PaintBibleCell(QPainter& p, const QRect& cell, const QPalette& palette);
// The bar of a book row: hits / maxHits of the cell's width (rounded), 3 pixels in from
// the top and bottom, framed in a darker shade of the book colour and filled with a
// lighter shade of it fading left to right. Nothing for maxHits <= 0 or no hits.
void PaintBookBar(QPainter& p, const QRect& cell, int hits, int maxHits, const QColor& bookColour,
                  const QPalette& palette);
// The bar's width in pixels.
int BookBarWidth(int cellWidth, int hits, int maxHits);
}

// The results tree's header: a flat button-face band with darker lines above, below and
// between the sections, and the titles elided, right-aligned ones kept 20 pixels from
// the right edge. A pressed section's title moves right.
class TSearchResultsHeader final : public QHeaderView {
public:
    explicit TSearchResultsHeader(QWidget* parent);

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_pressed = -1;
};

// The results tree: a plain tree view that lets the pane draw over a whole row after its
// cells are painted (verse text spanning several columns), so no cell paints over it.
class TSearchResultsView final : public QTreeView {
public:
    using QTreeView::QTreeView;
    std::function<void(QPainter& p, const QRect& rowRect, const QModelIndex& row)> PaintRowOver;

protected:
    void drawRow(QPainter* p, const QStyleOptionViewItem& options, const QModelIndex& index) const override;
};
