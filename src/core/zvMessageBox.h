#pragma once
// Every message or question the program puts to the user goes through AppMessageBox,
// so that all boxes carry the same translated caption and give the focus back to the
// window that had it. The core only describes the box; the message-box service of the run
// (IMessageBox: the widget box of the program, an answering one in tests) shows it, so
// the core never needs a screen. Long operations report a short status text to the main
// window (IMainForm).
#include <QObject>
#include <QString>
#include <cstdint>
#include "IMessageBox.h"

// A box with its own caption (the crash reporter's question, the critical-error box).
// Without a message-box service the text goes to the log and the default button is the
// answer.
int ShowMessageBox(const QString& text, const QString& caption, uint32_t type,
                   QObject* owner = nullptr);
// The program's box: the caption is the translated rc_app_message_title.
int AppMessageBox(const QString& text, uint32_t type = MB_OK, QObject* owner = nullptr);

// The application's main window (the IMainForm service of the run), which receives the
// status message; null while there is none.
QObject* MainForm();

namespace Utils {
// Shows the text as the current status of the main window. Sent and waited for, so it
// may be called from a worker thread only when the GUI thread is not waiting for that
// worker. Dropped without error while no main window exists.
void ShowStatus(const QString& text);
// Clears the status; posted, returns at once.
void ClearStatus();
}
