#pragma once
// The main window's own frame, used when the skin draws the window border: the window
// drops the system frame, its own title bar stands at the top, and a thin edge all
// round lets the pointer resize it as a system frame would. The window manager does
// the moving and resizing where it can (startSystemMove/startSystemResize); where it
// cannot, the frame resizes the window itself while the button is held.
#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;
class QWidget;
class TTitleBar;

class TOwnWindowFrame : public QObject {
    Q_OBJECT
public:
    static constexpr int EdgeWidth = 5;

    // The bar is a child of the window; the frame places it.
    TOwnWindowFrame(QWidget* window, TTitleBar* bar);

    bool Active() const;
    void SetActive(bool active);
    // The window edges a point (window coordinates) lies on; none while inactive or
    // maximised.
    Qt::Edges EdgesAt(const QPoint& pos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PlaceBar();
    bool MouseEvent(QMouseEvent* e);
    void ShowEdgeCursor(Qt::Edges edges);

    QWidget* m_window;
    TTitleBar* m_bar;
    Qt::Edges m_resizing;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
    bool m_edgeCursor = false;
};
