/*
 * Draws the shaded cells, hit bars and header sections of the search results tree, taking its
 * shades from the palette and the book colours. The free functions keep no state and work only on
 * the painter, rectangle and colours passed in. The header remembers one thing, the pressed
 * section: the mouse handlers change it and ask for a repaint, and paintSection reads it to shift
 * the title. The tree view paints a row first, then passes the same painter to the callback.
 */
#include "TfmBibleSearchPaint.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include "RvColor.h"
#include "zvFillGradient.h"
#include "zvMulDiv.h"
#include "zvSysUtils.h"

namespace {

QColor WithLuminance(const QColor& c, int luminance)
{
    return ToQColor(Utils::ColorWithLuminance(FromQColor(c), luminance));
}

// Each channel lowered by amount, not below 0.
QColor Lowered(const QColor& c, int amount)
{
    return QColor(std::max(c.red() - amount, 0), std::max(c.green() - amount, 0), std::max(c.blue() - amount, 0));
}

void Gradient(QPainter& p, const QColor& from, const QColor& to, uint8_t style, const QRect& rect)
{
    FillGradient(p, RvFromQColor(from), RvFromQColor(to), style, rect);
}

// The frame the panel colour gets around painted cells and header sections.
QColor FrameColour(const QPalette& palette)
{
    return palette.color(QPalette::Mid);
}

void Frame(QPainter& p, const QRect& rect, const QColor& colour)
{
    p.save();
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so both
    // shrink by one: a 10-pixel-wide cell is framed on columns 0 to 9.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
}

} // namespace

namespace SearchPaint {

QColor BookColour(int book)
{
    // Book 39 is still green and 40 is red; the number is not range-checked, so 0 would be green
    // too.
    return book <= 39 ? QColor(0, 102, 0) : QColor(128, 0, 0);
}

void PaintBibleCell(QPainter& p, const QRect& cell, const QPalette& palette)
{
    const QColor panel = palette.color(QPalette::Button);
    Gradient(p, WithLuminance(panel, 200), WithLuminance(panel, 240), 5, cell);
    Frame(p, cell, FrameColour(palette));
}

int BookBarWidth(int cellWidth, int hits, int maxHits)
{
    // Also keeps a zero maxHits from becoming the divisor below.
    if (maxHits <= 0 || hits <= 0)
        return 0;
    // In a 200-pixel cell with maxHits 20, 5 hits give 50 pixels; 1 hit of 1000 rounds to 0 and
    // shows no bar.
    return GlobalUtils::MulDiv(hits, cellWidth, maxHits);
}

void PaintBookBar(QPainter& p, const QRect& cell, int hits, int maxHits, const QColor& bookColour,
                  const QPalette& palette)
{
    const int width = BookBarWidth(cell.width(), hits, maxHits);
    const QRect bar(cell.left(), cell.top() + 3, width, cell.height() - 6);
    // The 3-pixel margins use up a cell of 6 pixels or less, which therefore gets no bar.
    if (width <= 0 || bar.height() <= 0)
        return;
    const QColor frame = WithLuminance(bookColour, 90);
    p.fillRect(bar, palette.color(QPalette::Button));
    Frame(p, bar, frame);
    // Both shades come from the frame colour, and the fill stays one pixel inside so the frame
    // remains visible.
    Gradient(p, WithLuminance(frame, 230), WithLuminance(frame, 160), 0, bar.adjusted(1, 1, -1, -1));
}

} // namespace SearchPaint

TSearchResultsHeader::TSearchResultsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // What a tree view gives its own header.
    setStretchLastSection(true);
    setSectionsMovable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TSearchResultsHeader::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QPalette& pal = palette();
    const QColor skin = pal.color(QPalette::Button);
    p->save();
    p->fillRect(rect, skin);
    Frame(*p, rect, FrameColour(pal));
    p->setPen(Lowered(skin, 10));
    // These lines go over the frame just drawn, so only its left edge keeps the frame colour.
    p->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    p->setPen(Lowered(skin, 20));
    p->drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    p->setPen(Lowered(skin, 25));
    p->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());

    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const auto align = Qt::Alignment(
        model() ? model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0);
    const bool right = align & Qt::AlignRight;
    const bool pressed = logicalIndex == m_pressed;
    QRect text = rect.adjusted(5, 2, 0, 0);
    if (right)
        text = rect.adjusted(0, 2, -20, 0);
    text.translate(pressed ? (right ? 1 : 3) : 0, 0);
    p->setFont(font());
    p->setPen(pal.color(QPalette::ButtonText));
    p->drawText(text, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                fontMetrics().elidedText(title, Qt::ElideRight, std::max(text.width(), 0)));
    p->restore();
}

void TSearchResultsHeader::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && sectionsClickable())
        m_pressed = logicalIndexAt(e->position().toPoint());
    // The base class still has to see the press, as it handles resizing and moving sections.
    QHeaderView::mousePressEvent(e);
    viewport()->update();
}

void TSearchResultsHeader::mouseReleaseEvent(QMouseEvent* e)
{
    // Cleared whichever button is released, and before the base class reacts to the click.
    m_pressed = -1;
    QHeaderView::mouseReleaseEvent(e);
    viewport()->update();
}

void TSearchResultsView::drawRow(QPainter* p, const QStyleOptionViewItem& options, const QModelIndex& index) const
{
    QTreeView::drawRow(p, options, index);
    if (PaintRowOver)
        PaintRowOver(*p, options.rect, index);
}
