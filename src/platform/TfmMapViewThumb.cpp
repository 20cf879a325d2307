/*
 * Shows a small copy of the viewer's picture and ties a marker to the viewer's scroll bars in both
 * directions. UpdateMarker reads the bars to place FMarker, while MoveMarkerTo places it from the
 * mouse and writes the bars. FMarker is held in picture pixels; MarkerOnThumb converts it for
 * painting and hit tests. FHover selects the opaque drawing with the marker, and FDrag keeps that
 * drawing while the mouse is outside. SetView has to run again after the viewer's picture changes.
 */
#include "TfmMapViewThumb.h"
#include <algorithm>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include "TfmMapViewCanvas.h"
#include "zvMapViewZoom.h"

TfmMapViewThumb::TfmMapViewThumb(TfmMapViewCanvas* viewer) : QWidget(viewer->viewport()), FViewer(viewer)
{
    setObjectName(QStringLiteral("FThumb"));
    // Without tracking, moves would arrive only with a button down, and the cursor could not
    // change over the marker.
    setMouseTracking(true);
    // A moving dashed outline shows the marker can be taken while the mouse is over it.
    FAnimation.setInterval(100);
    connect(&FAnimation, &QTimer::timeout, this, [this] {
        ++FPhase;
        update();
    });
    hide();
}

void TfmMapViewThumb::SetView()
{
    const QImage& picture = FViewer->Picture();
    // The resize comes first, because the copy and the marker's half size are both computed from
    // size().
    resize(ZvMapZoom::ThumbSize(picture.size(), FSize));
    FImage = picture.isNull() ? QImage() : picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    FHalf = ZvMapZoom::MarkerHalfSize(picture.size(), size());
    UpdateMarker();
    Place();
}

void TfmMapViewThumb::SetSize(int size)
{
    FSize = std::clamp(size, ZvMapZoom::MinThumbSize, ZvMapZoom::MaxThumbSize);
    SetView();
}

void TfmMapViewThumb::SetAlpha(int alpha)
{
    FAlpha = std::clamp(alpha, 0, 255);
    update();
}

void TfmMapViewThumb::Place()
{
    const QSize v = parentWidget()->size();
    // Keeps 10 pixels from the right and bottom edges, but never goes past the top-left corner: a
    // 150 wide thumbnail in a 150 wide viewport would get -10 and is put at 0.
    move(std::max(0, v.width() - width() - 10), std::max(0, v.height() - height() - 10));
}

void TfmMapViewThumb::UpdateMarker()
{
    const QScrollBar* h = FViewer->horizontalScrollBar();
    const QScrollBar* v = FViewer->verticalScrollBar();
    FMarker = ZvMapZoom::MarkerRect(FViewer->Picture().size(), FHalf, h->value(), h->maximum(), v->value(),
                                    v->maximum());
    update();
}

QRectF TfmMapViewThumb::MarkerOnThumb() const
{
    const QSize pic = FViewer->Picture().size();
    // Guards the divisions below; without a picture the marker is an empty rectangle.
    if (pic.isEmpty())
        return {};
    const double kx = double(width()) / pic.width(), ky = double(height()) / pic.height();
    return {FMarker.left() * kx, FMarker.top() * ky, FMarker.width() * kx, FMarker.height() * ky};
}

void TfmMapViewThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!FHover) {
        // At rest: a see-through copy over the picture.
        p.setOpacity(FAlpha / 255.0);
        p.fillRect(rect(), QColor(170, 170, 170));
        p.drawImage(rect(), FImage);
        return;
    }
    p.fillRect(rect(), QColor(0x7F, 0x7F, 0x7F));
    p.drawImage(rect(), FImage);
    const QRectF marker = MarkerOnThumb();
    QColor red(0xFF, 0, 0);
    red.setAlpha(FHover ? 70 : 40);
    p.fillRect(marker, red);
    p.setPen(QColor(0xFF, 0, 0));
    p.drawRect(marker);
    QPen dashed(Qt::black);
    dashed.setStyle(Qt::DashLine);
    // Qt's dash line is 4 on and 2 off in pen widths, so the pattern repeats after 6 steps and the
    // outline moves without a jump.
    dashed.setDashOffset(FPhase % 6);
    p.setPen(dashed);
    p.drawRect(marker.adjusted(-1, -1, 1, 1));
}

void TfmMapViewThumb::enterEvent(QEnterEvent*)
{
    FHover = true;
    FAnimation.start();
    UpdateMarker();
}

void TfmMapViewThumb::leaveEvent(QEvent*)
{
    // A drag may leave the thumbnail; it stays opaque until mouseReleaseEvent ends the hover.
    if (FDrag)
        return;
    FHover = false;
    FAnimation.stop();
    update();
}

void TfmMapViewThumb::MoveMarkerTo(QPointF thumbPoint)
{
    const QSize pic = FViewer->Picture().size();
    if (pic.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const double kx = double(pic.width()) / width(), ky = double(pic.height()) / height();
    // The marker stays inside the picture; the view centres on the marker's centre.
    const double left = std::clamp((thumbPoint.x() - FGrab.x()) * kx, 0.0, double(std::max(0, pic.width() - FMarker.width())));
    const double top = std::clamp((thumbPoint.y() - FGrab.y()) * ky, 0.0, double(std::max(0, pic.height() - FMarker.height())));
    FMarker.moveTo(int(std::lround(left)), int(std::lround(top)));
    // The view follows through the same share of the scroll range that places the marker,
    // so the marker stays where it was dropped and a drag to an edge reaches the end.
    const auto follow = [](QScrollBar* bar, double at, int free) {
        // free is how far the marker can travel. With a picture width of 1000, a marker of 200,
        // left 400 and a bar maximum of 1500, the bar goes to 400 / 800 * 1500 = 750. At free 0
        // the marker spans the picture, and the test also avoids dividing by zero.
        if (free > 0)
            bar->setValue(int(std::lround(at / free * bar->maximum())));
    };
    // Moving a bar runs the viewer's OnScrolled at once. left and top are locals, so the second
    // bar still gets the dropped position if FMarker is placed anew in between.
    follow(FViewer->horizontalScrollBar(), left, pic.width() - FMarker.width());
    follow(FViewer->verticalScrollBar(), top, pic.height() - FMarker.height());
    update();
}

void TfmMapViewThumb::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QRectF marker = MarkerOnThumb();
    const QPointF at = event->position();
    if (marker.contains(at)) {
        // The offset within the marker is kept during the drag, so it does not jump to the
        // pointer: marker left 30 and a press at 42 give 12, and a move to 52 puts the left edge
        // at 40.
        FGrab = at - marker.topLeft();
    } else {
        // A press beside the marker takes it by its centre there.
        FGrab = QPointF(marker.width() / 2, marker.height() / 2);
        MoveMarkerTo(at);
    }
    FDrag = true;
}

void TfmMapViewThumb::mouseMoveEvent(QMouseEvent* event)
{
    if (FDrag)
        MoveMarkerTo(event->position());
    setCursor(MarkerOnThumb().contains(event->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void TfmMapViewThumb::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FDrag = false;
    // leaveEvent ignored the exit during the drag, so a release outside has to end the hover here.
    if (!rect().contains(event->position().toPoint())) {
        FHover = false;
        FAnimation.stop();
        update();
    }
}
