#pragma once
// The overview of the picture viewer: a small copy of the whole picture in a corner of
// the view. At rest it is a see-through overlay (grey behind the picture, at the chosen
// transparency); under the mouse it turns opaque and shows a red marker of the part in
// view, which can be dragged to move the view. A click on the thumbnail outside the
// marker centres the view there.
#include <QImage>
#include <QTimer>
#include <QWidget>

class TfmMapViewCanvas;

class TfmMapViewThumb : public QWidget {
    Q_OBJECT
public:
    explicit TfmMapViewThumb(TfmMapViewCanvas* viewer);

    // Takes the viewer's picture (a fast copy at thumbnail size).
    void SetView();
    // The longer side in pixels (clamped); the other follows the picture.
    void SetSize(int size);
    int ThumbSize() const { return FSize; }
    void SetAlpha(int alpha);
    int Alpha() const { return FAlpha; }
    // Follows the viewer's scroll position.
    void UpdateMarker();
    // The marker in picture pixels.
    QRect Marker() const { return FMarker; }
    bool Hovered() const { return FHover; }
    bool Dragging() const { return FDrag; }
    // Places itself in the viewer's bottom-right corner.
    void Place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF MarkerOnThumb() const;
    void MoveMarkerTo(QPointF thumbPoint);

    TfmMapViewCanvas* FViewer;
    QImage FImage;
    int FSize = 150;
    int FAlpha = 150;
    QSize FHalf;
    QRect FMarker;
    bool FHover = false;
    bool FDrag = false;
    QPointF FGrab;
    int FPhase = 0;
    QTimer FAnimation;
};
