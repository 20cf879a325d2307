/*
 * Draws one picture at a scale inside a scroll area and turns left-button drags into scroll bar
 * moves. Picture and FScale decide ScaledSize; that and the viewport size decide the bar ranges in
 * UpdateScrollBars; the bar values then decide PictureOrigin, which painting and SetScale read. A
 * change of picture, scale or viewport size therefore has to pass through UpdateScrollBars before
 * the origin is used again. Wheel, resize, scroll and mouse move events are handed on through
 * optional callbacks.
 */
#include "TfmMapViewCanvas.h"
#include <cmath>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include "zvImageResample.h"
#include "zvMapViewZoom.h"

TfmMapViewCanvas::TfmMapViewCanvas(QWidget* owner) : QAbstractScrollArea(owner)
{
    setObjectName(QStringLiteral("Viewer"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setCursor(Qt::PointingHandCursor);
    // Qt no longer clears the viewport before paintEvent, so PaintBackground has to fill all of it
    // with opaque colour first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TfmMapViewCanvas::SetPicture(const QImage& picture)
{
    if (picture.isNull())
        FPicture = QImage();
    else
        FPicture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                     : QImage::Format_RGB32);
    FCubic = QImage();
    UpdateScrollBars();
    viewport()->update();
}

void TfmMapViewCanvas::SetScale(double scale)
{
    scale = ZvMapZoom::ClampScale(scale);
    // The comparison follows the clamping, so zooming on at a limit ends here without a repaint.
    if (scale == FScale)
        return;
    // The picture point at the viewport's centre stays there.
    const QPointF origin = PictureOrigin();
    // Undoes the paint mapping, so it needs the old FScale and the old origin. With a 400 pixel
    // wide viewport, origin -300 and scale 2, the centre is picture x (200 + 300) / 2 = 250; at
    // scale 4 CenterOn then sets the bar to 250 * 4 - 200 = 800.
    const QPointF centre((viewport()->width() / 2.0 - origin.x()) / FScale,
                         (viewport()->height() / 2.0 - origin.y()) / FScale);
    FScale = scale;
    // The new ranges come before CenterOn, because a scroll bar cuts a value to its current range.
    UpdateScrollBars();
    if (HasPicture())
        CenterOn(centre);
    viewport()->update();
}

void TfmMapViewCanvas::SetQuality(TMapQuality quality)
{
    FQuality = quality;
    FCubic = QImage();
    viewport()->update();
}

void TfmMapViewCanvas::SetPatternBackground(bool on)
{
    FPattern = on;
    viewport()->update();
}

QSize TfmMapViewCanvas::ScaledSize() const
{
    if (!HasPicture())
        return {};
    // A side that would round to 0 stays at 1, so PaintPicture can divide by it.
    return {std::max(1, int(std::lround(FPicture.width() * FScale))),
            std::max(1, int(std::lround(FPicture.height() * FScale)))};
}

QPointF TfmMapViewCanvas::PictureOrigin() const
{
    // A picture smaller than the viewport is centred; a larger one follows the scroll bars.
    const QSize s = ScaledSize();
    const QSize v = viewport()->size();
    // The halving is integer division, which keeps a centred picture on whole pixels: 401 - 100
    // leaves 301, so x is 150.
    const double x = s.width() < v.width() ? (v.width() - s.width()) / 2 : -horizontalScrollBar()->value();
    const double y = s.height() < v.height() ? (v.height() - s.height()) / 2 : -verticalScrollBar()->value();
    return {x, y};
}

void TfmMapViewCanvas::CenterOn(QPointF picturePoint)
{
    // Near a picture edge the bar stops at its range end, so the point lands only as close to the
    // centre as scrolling allows.
    horizontalScrollBar()->setValue(int(std::lround(picturePoint.x() * FScale - viewport()->width() / 2.0)));
    verticalScrollBar()->setValue(int(std::lround(picturePoint.y() * FScale - viewport()->height() / 2.0)));
}

void TfmMapViewCanvas::ScrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void TfmMapViewCanvas::UpdateScrollBars()
{
    const QSize s = ScaledSize();
    const QSize v = viewport()->size();
    // The range is the part that does not fit: 1000 scaled pixels in a viewport of 400 give
    // 0..600. A picture that fits gives 0..0, which also puts the bar back to 0.
    horizontalScrollBar()->setRange(0, std::max(0, s.width() - v.width()));
    horizontalScrollBar()->setPageStep(std::max(1, v.width()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, s.height() - v.height()));
    verticalScrollBar()->setPageStep(std::max(1, v.height()));
    verticalScrollBar()->setSingleStep(20);
}

void TfmMapViewCanvas::PaintBackground(QPainter& p, const QRect& area)
{
    if (!FPattern) {
        p.fillRect(area, Qt::white);
        return;
    }
    // 8 x 8 squares, light where column and row parities match; the brush tiles from the
    // viewport's corner, so the checker stays put while the picture scrolls.
    static const QPixmap tile = [] {
        QImage t(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                t.setPixel(x, y, ((x / 8) % 2 == (y / 8) % 2) ? 0xFFB0B0B0 : 0xFF888888);
        return QPixmap::fromImage(t);
    }();
    p.fillRect(area, QBrush(tile));
    // A gradient from the button face to the workspace colour, ever stronger downwards.
    QColor top = palette().color(QPalette::Button);
    QColor bottom = palette().color(QPalette::Dark);
    top.setAlpha(50);
    bottom.setAlpha(150);
    QLinearGradient g(0, 0, 0, std::max(1, viewport()->height()));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(area, g);
}

void TfmMapViewCanvas::PaintPicture(QPainter& p)
{
    const QPointF origin = PictureOrigin();
    const QSize scaled = ScaledSize();
    const QRectF whole(origin, QSizeF(scaled));
    // Only the part in view is drawn, so the cost follows the viewport and not the scaled size.
    const QRectF visible = whole.intersected(QRectF(viewport()->rect()));
    if (visible.isEmpty())
        return;
    // Whole viewport pixels, so the drawing lands on pixel edges at any scale.
    const QRect target = visible.toAlignedRect().intersected(viewport()->rect());
    // Picture pixels per drawn pixel, taken from the rounded size and not from 1 / FScale, so the
    // drawn width spans the picture exactly. A width of 3 at scale 0.5 is drawn 2 wide, giving
    // 1.5.
    const double sx = double(FPicture.width()) / scaled.width();
    const double sy = double(FPicture.height()) / scaled.height();
    const QRectF source((target.left() - origin.x()) * sx, (target.top() - origin.y()) * sy, target.width() * sx,
                        target.height() * sy);
    switch (FQuality) {
    case TMapQuality::Low:
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRectF(target), FPicture, source);
        break;
    case TMapQuality::Good:
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(target), FPicture, source);
        break;
    case TMapQuality::Excellent:
        // Resampling is repeated only if the picture, the part shown or the drawn size differs.
        // The target's position is not compared, since it does not alter the pixels: a small
        // picture that is merely centred anew reuses FCubic.
        if (FCubic.isNull() || FCubicKey != FPicture.cacheKey() || FCubicSource != source
            || FCubicTarget != target.size()) {
            FCubic = ZvResample::CubicScaled(FPicture, source, target.size());
            FCubicKey = FPicture.cacheKey();
            FCubicSource = source;
            FCubicTarget = target.size();
        }
        p.drawImage(target.topLeft(), FCubic);
        break;
    }
}

void TfmMapViewCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    PaintBackground(p, area);
    if (HasPicture())
        PaintPicture(p);
    // Drawn last so the picture cannot cover it. A one-pixel pen draws a rectangle one pixel wider
    // and higher than its size, hence the -1.
    p.setPen(QColor(0xAA, 0xAA, 0xAA));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

void TfmMapViewCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Ranges are renewed before OnResize, so the callback already sees bars that match the new
    // viewport.
    UpdateScrollBars();
    if (OnResize)
        OnResize();
}

void TfmMapViewCanvas::wheelEvent(QWheelEvent* event)
{
    // Accepted even without a callback, so the wheel neither reaches the parent nor scrolls by
    // itself.
    event->accept();
    if (OnWheel)
        OnWheel(event);
}

void TfmMapViewCanvas::mousePressEvent(QMouseEvent* event)
{
    if (parentWidget() && parentWidget()->focusPolicy() != Qt::NoFocus)
        parentWidget()->setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        FPanning = true;
        FLastPoint = event->position().toPoint();
        viewport()->setCursor(Qt::SizeAllCursor);
    }
}

void TfmMapViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (FPanning) {
        const QPoint point = event->position().toPoint();
        // Old point minus new, so the picture follows the hand: a move from x 100 to 110 gives
        // -10, the bar drops by 10 and the origin goes 10 to the right.
        const QPoint d = FLastPoint - point;
        FLastPoint = point;
        ScrollBy(d.x(), d.y());
    }
    if (OnMouseMoveHook)
        OnMouseMoveHook(event);
}

void TfmMapViewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    viewport()->setCursor(Qt::PointingHandCursor);
    if (event->button() == Qt::LeftButton)
        FPanning = false;
}

void TfmMapViewCanvas::scrollContentsBy(int, int)
{
    // The checker and the border stay fixed while the picture moves, so everything is repainted
    // instead of shifting the pixels already there.
    viewport()->update();
    if (OnScrolled)
        OnScrolled();
}
