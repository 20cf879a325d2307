#pragma once
// A small text input box (a caption, a prompt and one line of text) for the panes below
// the shell, which may not use the shell's dialogs. Tests answer it through the
// IInputQuery service.
#include <QString>

class QWidget;

namespace FormUtils {

// Asks for a line of text starting from value; true with the entered text in value, false
// (value unchanged) when the user cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent = nullptr);

} // namespace FormUtils
