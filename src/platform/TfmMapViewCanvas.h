#pragma once
// The scroll view of the picture viewer: draws one picture at a scale over a checker or
// white background, in one of three qualities, scrolls and pans with the mouse. The
// frame around it (TfmMapView) owns the zoom rules and the thumbnail; this view only
// draws what it is told and reports the wheel and its size changes.
#include <functional>
#include <QAbstractScrollArea>
#include <QImage>
#include <QRectF>

enum class TMapQuality { Low = 0, Good = 1, Excellent = 2 };

class TfmMapViewCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TfmMapViewCanvas(QWidget* owner = nullptr);

    // The picture, kept in a format that draws fast (opaque pictures stay opaque).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return FPicture; }
    bool HasPicture() const { return !FPicture.isNull(); }

    double Scale() const { return FScale; }
    // Clamped to the viewer's limits; keeps the picture point at the viewport's centre.
    void SetScale(double scale);
    TMapQuality Quality() const { return FQuality; }
    void SetQuality(TMapQuality quality);
    bool PatternBackground() const { return FPattern; }
    void SetPatternBackground(bool on);

    // The picture's size at the current scale, and where its top-left lies in the viewport.
    QSize ScaledSize() const;
    QPointF PictureOrigin() const;
    // Scrolls so that the picture point lies at the viewport's centre.
    void CenterOn(QPointF picturePoint);
    void ScrollBy(int dx, int dy);

    bool Panning() const { return FPanning; }

    std::function<void(QWheelEvent* event)> OnWheel;
    std::function<void()> OnResize;
    std::function<void()> OnScrolled;
    std::function<void(QMouseEvent* event)> OnMouseMoveHook;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();
    void PaintBackground(QPainter& p, const QRect& area);
    void PaintPicture(QPainter& p);

    QImage FPicture;
    double FScale = 1.0;
    TMapQuality FQuality = TMapQuality::Good;
    bool FPattern = true;
    bool FPanning = false;
    QPoint FLastPoint;
    // The excellent-quality drawing of the visible part, kept until view or picture change.
    QImage FCubic;
    QRectF FCubicSource;
    QSize FCubicTarget;
    qint64 FCubicKey = 0;
};
