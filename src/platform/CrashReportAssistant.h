#pragma once
// The dialog in which the user describes what they were doing when an error occurred.
#include <QString>

// A modal dialog with the title, the e-mail field "EmailEdit" (filled with email) and a
// description field. True when the user confirmed; email and description then hold
// what was entered. False without a widget application.
bool ShowCrashReportAssistant(const QString& title, QString& email, QString& description);
