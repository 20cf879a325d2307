/*
 * Reads keyboard, pointer and clock from the desktop unless a service is provided. InputState
 * looks the service up on each call, so one provided later takes over from then on.
 */
#include "IInputState.h"
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include "zvAppContext.h"

Qt::KeyboardModifiers TDesktopInputState::KeyboardModifiers() const
{
    // Asks the window system for the keys held now, where keyboardModifiers() would give the state
    // as of the last event.
    return QGuiApplication::queryKeyboardModifiers();
}

QPoint TDesktopInputState::CursorPos() const
{
    return QCursor::pos();
}

qint64 TDesktopInputState::TickCount() const
{
    // One clock for the process, started on first use: only differences count.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

const IInputState& InputState()
{
    static const TDesktopInputState desktop;
    if (const IInputState* provided = FindService<IInputState>())
        return *provided;
    return desktop;
}
