#pragma once
// The message box on screen: what the core's message-box hook shows once the program
// runs with a screen. The header needs no widget headers, so the start-up can install
// it from anywhere.
//
// Texts in a box are plain text: module names, paths and error texts come from outside
// and must show as written, never as markup. Line breaks may be CR, LF or CR LF (the
// language files write #13).
#include <QString>
#include <cstdint>
#include <functional>
#include "MessageBoxTypes.h"

class QObject;

// The buttons and kinds of box whose captions the user interface's language gives.
enum class TMsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Shows a modal box with the caption, text, buttons, icon and default button of the
// type, over the owner (a widget; else the active window). Afterwards the window that
// was active before is active again. Returns the id of the pressed button (the escape
// answer when the box is closed otherwise). Without a widget application the default
// button is the answer. An empty caption takes the caption of the box's kind.
int ShowWidgetMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner);

// The text as the box shows it: every CR LF and lone CR made a LF.
QString MessageBoxLines(const QString& text);

// Captions in the language of the user interface: of a button, and of a box that has
// no caption of its own (by its kind). An empty provider, or an empty answer, keeps the
// toolkit's own button text and an empty caption.
using TButtonCaptionProvider = std::function<QString(TMsgDlgBtn button)>;
using TDialogCaptionProvider = std::function<QString(TMsgDlgType kind)>;
void SetMessageBoxCaptionProviders(TButtonCaptionProvider buttons, TDialogCaptionProvider captions);
// The button's caption in the language of the user interface; empty when none is given
// (a box of its own then keeps the toolkit's text).
QString MessageBoxButtonCaption(TMsgDlgBtn button);
