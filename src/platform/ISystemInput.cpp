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
    // Command-line tools run without a GUI application: there is no keyboard to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Qt::NoModifier;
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
