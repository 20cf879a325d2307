#include "IKeyboardState.h"
#include <QGuiApplication>
#include "zvAppContext.h"

Qt::KeyboardModifiers HeldKeyboardModifiers()
{
    if (const IKeyboardState* state = FindService<IKeyboardState>())
        return state->HeldModifiers();
    // Command-line tools run without a GUI application: there is no keyboard to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Qt::NoModifier;
    return QGuiApplication::queryKeyboardModifiers();
}
