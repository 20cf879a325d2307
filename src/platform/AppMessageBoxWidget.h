#pragma once
// The message box on screen: what the core's message-box service (IMessageBox) shows once
// the program runs with a screen. The header needs no widget headers, so the start-up can
// provide it from anywhere.
//
// Texts in a box are plain text: module names, paths and error texts come from outside
// and must show as written, never as markup. Line breaks may be CR, LF or CR LF (the
// language files write #13).
#include <QString>
#include <cstdint>
#include "IMessageBoxCaptions.h"
#include "MessageBoxTypes.h"

class QObject;

// Shows a modal box with the caption, text, buttons, icon and default button of the
// type, over the owner (a widget; else the active window). Afterwards the window that
// was active before is active again. Returns the id of the pressed button (the escape
// answer when the box is closed otherwise). Without a widget application the default
// button is the answer. An empty caption takes the caption of the box's kind. Button
// texts and kind captions come from the IMessageBoxCaptions of the run.
int ShowWidgetMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner);

// The text as the box shows it: every CR LF and lone CR made a LF.
QString MessageBoxLines(const QString& text);

// The button's caption in the language of the user interface; empty when none is given
// (a box of its own then keeps the toolkit's text).
QString MessageBoxButtonCaption(TMsgDlgBtn button);
