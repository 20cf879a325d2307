#include "ISystemInput.h"
#include <QCursor>
#include <QDrag>
#include <QElapsedTimer>
#include <QGuiApplication>
#include "zvAppContext.h"

QPoint TSystemInput::CursorPos() const
{
    return QCursor::pos();
}

Qt::KeyboardModifiers TSystemInput::KeyboardModifiers() const
{
    return QGuiApplication::queryKeyboardModifiers();
}

Qt::MouseButtons TSystemInput::MouseButtons() const
{
    return QGuiApplication::mouseButtons();
}

qint64 TSystemInput::Milliseconds() const
{
    // One clock for the process, started by the first reading.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

Qt::DropAction TSystemInput::ExecDrag(QDrag* drag, Qt::DropActions actions)
{
    return drag ? drag->exec(actions) : Qt::IgnoreAction;
}

ISystemInput& SystemInput()
{
    if (ISystemInput* provided = FindService<ISystemInput>())
        return *provided;
    static TSystemInput real;
    return real;
}
