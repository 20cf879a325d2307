#pragma once
// Global hot keys: key combinations that reach the program while another program has the
// keyboard. A grabber takes a key under an id and reports its presses through OnHotKey.
// Whether a key can be taken is the display system's affair: on X11 the key is grabbed
// on the root window; Wayland and the offscreen platform offer no global grabs, so there
// every registration fails. A key another program holds is simply not available: the
// failure is answered, never reported to the user.
#include <QObject>
#include <functional>

class THotKeyGrabber : public QObject {
public:
    explicit THotKeyGrabber(QObject* parent = nullptr) : QObject(parent) {}
    // Takes the key (a Qt::Key) with exactly these modifiers under the id, giving up
    // what the id held before; false when the key cannot be had.
    virtual bool Register(int id, int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void Unregister(int id) = 0;
    // Called on the GUI thread, after the event that brought the key has been handled.
    std::function<void(int id)> OnHotKey;

    // The grabber of the running display system, owned by parent; the one the
    // IHotKeyGrabberFactory of the run makes when there is one (tests).
    static THotKeyGrabber* Create(QObject* parent);
};
