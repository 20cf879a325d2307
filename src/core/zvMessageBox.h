#pragma once
// Every message or question the program puts to the user goes through AppMessageBox,
// so that all boxes carry the same translated caption and give the focus back to the
// window that had it. The core only describes the box; the widget that shows it is
// installed as a hook at start-up (tests install their own answers), so the core never
// needs a screen. Long operations report a short status text to the main window.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include "MessageBoxTypes.h"

// One box to show. owner is the window the box belongs to (a widget); null means the
// application's main window.
struct TMessageBoxRequest {
    QString text;
    QString caption;
    uint32_t type = MB_OK;
    QObject* owner = nullptr;
};
// Shows the box and returns the id of the pressed button.
using TMessageBoxHook = std::function<int(const TMessageBoxRequest&)>;

// Installs the box (the widget one at start-up, an answering one in tests); an empty
// hook removes it.
void SetMessageBoxHook(TMessageBoxHook hook);
bool HasMessageBoxHook();
// A box with its own caption (the crash reporter's question, the critical-error box).
// Without a hook the text goes to the log and the default button is the answer.
int ShowMessageBox(const QString& text, const QString& caption, uint32_t type,
                   QObject* owner = nullptr);
// The program's box: the caption is the translated rc_app_message_title.
int AppMessageBox(const QString& text, uint32_t type = MB_OK, QObject* owner = nullptr);

// The application's main window, which receives the status message; registered by the
// shell once the main window exists, cleared when it goes (the pointer is guarded).
void SetMainForm(QObject* mainForm);
QObject* MainForm();

namespace Utils {
// Shows the text as the current status of the main window. Sent and waited for, so it
// may be called from a worker thread only when the GUI thread is not waiting for that
// worker. Dropped without error while no main window exists.
void ShowStatus(const QString& text);
// Clears the status; posted, returns at once.
void ClearStatus();
}
