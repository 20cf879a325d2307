/*
 * Prefers a provided service's modifiers, else queries the live keys, not the last event's state.
 */
#include "IKeyboardState.h"
#include <QGuiApplication>
#include "zvAppContext.h"

Qt::KeyboardModifiers HeldKeyboardModifiers()
{
    if (const IKeyboardState* keyboard = FindService<IKeyboardState>())
        return keyboard->Modifiers();
    return QGuiApplication::queryKeyboardModifiers();
}
