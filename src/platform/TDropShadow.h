#pragma once
// A soft drop shadow under a frameless top-level window (the popup tips, the welcome
// window, the clipboard viewer): a separate translucent window, transparent for the mouse,
// that follows the window's place, size and visibility and lies just below it. A shadow
// needs a compositor to blend with what lies under it; where none runs (CompositorRunning,
// IWindowEffects.h) no shadow is made and the window shows its own plain frame only.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;

class TDropShadow : public QObject {
    Q_OBJECT
public:
    // size: how far the shadow reaches beyond the window, in pixels; opacity: its darkest
    // part in per cent; offset: how far it is moved right and down. Lives as a child of
    // the window.
    TDropShadow(QWidget* window, int size, int opacity, QPoint offset = {});
    ~TDropShadow() override;

    // Makes the shadow (again) for the window as it now lies, when the window is visible
    // and a compositor runs; otherwise removes it. Moves, resizes and showings of the
    // window renew it by themselves.
    void Show();
    // Removes the shadow until the next Show or showing of the window.
    void Remove();

    // The shadow's window while one is shown, else null.
    QWidget* ShadowWindow() const;
    // Where the shadow lies on the screen for the window's present place.
    QRect ShadowRect() const;
    int Size() const { return m_size; }
    int Opacity() const { return m_opacity; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_shadow;  // a window of its own; it goes with the owner window
    int m_size;
    int m_opacity;
    QPoint m_offset;
};
