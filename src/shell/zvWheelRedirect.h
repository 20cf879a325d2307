#pragma once
// The wheel goes where the pointer is: a wheel turn over a pane gives that pane the
// focus before it scrolls, so the keyboard follows the reading; the mouse's back and
// forward buttons go the same way. With general/wheel.scrolling.on.pointer off the
// focused control takes every wheel turn and back/forward click instead. The suggestion
// list of a verse-reference box never takes the focus (it would close its drop-down).
#include <QObject>
#include <functional>

class TWheelRedirect : public QObject {
    Q_OBJECT
public:
    explicit TWheelRedirect(QObject* parent = nullptr);
    // The setting, read at every turn; replaceable for tests.
    std::function<bool()> OnPointer;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_sending = false;
};
