#pragma once
// A window's own title bar, drawn by the program in place of the system frame when
// the skin draws the window border: the window's caption with minimise, maximise and
// close buttons. Inactive, the bar hides and the window gets its system frame back.
// The caller puts the bar at the top of the window's layout.
#include <QWidget>

class QLabel;
class QToolButton;

class TTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TTitleBar(QWidget* window);

    bool Active() const { return m_active; }
    // Active: the window loses its system frame and the bar shows; inactive: the
    // other way round. The window keeps its place and visibility.
    void SetActive(bool active);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QLabel* CaptionLabel() const { return m_caption; }
    QToolButton* MinimizeButton() const { return m_min; }
    QToolButton* MaximizeButton() const { return m_max; }
    QToolButton* CloseButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void ToggleMaximized();
    void UpdateMaximizeGlyph();

    QWidget* m_window;
    QLabel* m_caption;
    QToolButton* m_min;
    QToolButton* m_max;
    QToolButton* m_close;
    bool m_active = false;
    bool m_moving = false;
    QPoint m_grab;
};
