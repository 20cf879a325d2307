#include "uFrmPrintPreviewShadow.h"
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace PrintPreviewLook {

void PaintPageShadows(const QGraphicsView& view, QPainter& painter, const QColor& background, const QColor& shadow)
{
    if (!view.scene())
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const QGraphicsItem* page : view.scene()->items()) {
        // A page item's paper lies at (0, 0) with an equal border all round it, which
        // holds the widget's shadow.
        const QRectF all = page->boundingRect();
        const qreal border = -all.left();
        const QRectF paper(0, 0, all.width() - 2 * border, all.height() - 2 * border);
        const QTransform toView = page->sceneTransform() * view.viewportTransform();
        const QRect outer = toView.mapRect(all).toAlignedRect();
        // The pixels the paper covers whole: a pixel it only partly covers on its right
        // or bottom edge goes to the band, so that no grey seam of the widget's shadow
        // stays between the paper and the band.
        const QRectF exact = toView.mapRect(paper);
        const QRect sheet(QPoint(qFloor(exact.left()), qFloor(exact.top())),
                          QPoint(qFloor(exact.right()) - 1, qFloor(exact.bottom()) - 1));
        QPainterPath around;
        around.addRect(outer);
        around.addRect(sheet);
        painter.fillPath(around, background);
        const int band = PageShadowPixels;
        painter.fillRect(QRect(sheet.right() + 1, sheet.top() + band, band, sheet.height()), shadow);
        painter.fillRect(QRect(sheet.left() + band, sheet.bottom() + 1, sheet.width() - band, band), shadow);
    }
    painter.restore();
}

}  // namespace PrintPreviewLook
