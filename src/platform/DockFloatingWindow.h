#pragma once
// The small window a dockable panel floats in: frameless (the panel's caption bar is
// its title bar), a child window of the panel's form so that it stays above it, with a
// size grip in its bottom-right corner. Every placement goes through ConstrainGeometry,
// so descendants can keep the window on the screen.
#include <QPointer>
#include <QWidget>

class QSizeGrip;
class TDockablePanel;

class TDockFloatingWindow : public QWidget {
    Q_OBJECT
public:
    TDockFloatingWindow(TDockablePanel* panel, QWidget* owner);
    ~TDockFloatingWindow() override;

    TDockablePanel* Panel() const { return m_panel; }
    // Takes the panel in (or gives it up with null).
    void SetPanel(TDockablePanel* panel);
    // Moves the window's top-left corner, as constrained.
    void MoveTo(const QPoint& topLeft);
    // Places the window at the bounds, as constrained.
    void Place(const QRect& bounds);
    // Where the window may stand when it is asked to stand at wanted; as wanted here.
    virtual QRect ConstrainGeometry(const QRect& wanted) const { return wanted; }

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPointer<TDockablePanel> m_panel;
    QSizeGrip* m_grip;
};
