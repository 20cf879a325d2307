#pragma once
// The message box on screen: what the core's message-box hook shows once the program
// runs with a screen. The header needs no widget headers, so the start-up can install
// it from anywhere.
#include <QString>
#include <cstdint>
#include "MessageBoxTypes.h"

class QObject;

// Shows a modal box with the caption, text, buttons, icon and default button of the
// type, over the owner (a widget; else the active window). Afterwards the window that
// was active before is active again. Returns the id of the pressed button (the escape
// answer when the box is closed otherwise). Without a widget application the default
// button is the answer.
int ShowWidgetMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner);
