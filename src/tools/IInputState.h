#pragma once
// The user's keyboard and pointer as the tools read them at a given moment, and the clock
// that times clipboard changes: the held modifier keys, the pointer's place on the screen
// and the milliseconds of a monotonic clock. The program reads the desktop (the shell
// provides TDesktopInputState); a test provides values of its own, since offscreen no key
// is ever held and the pointer never moves.
#include <QPoint>
#include <qnamespace.h>

class IInputState {
public:
    virtual ~IInputState() = default;
    virtual Qt::KeyboardModifiers KeyboardModifiers() const = 0;
    virtual QPoint CursorPos() const = 0;
    virtual qint64 TickCount() const = 0;
};

// The desktop's own state.
class TDesktopInputState final : public IInputState {
public:
    Qt::KeyboardModifiers KeyboardModifiers() const override;
    QPoint CursorPos() const override;
    qint64 TickCount() const override;
};

// The input state of the run, or the desktop's when none is provided (the tools on their
// own).
const IInputState& InputState();
