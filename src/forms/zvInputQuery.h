#pragma once
// A small text input box (a caption, a prompt and one line of text) for the panes below
// the shell, which may not use the shell's dialogs. Tests answer it through the hook.
#include <QString>
#include <functional>

class QWidget;

namespace FormUtils {

// Asks for a line of text starting from value; true with the entered text in value, false
// (value unchanged) when the user cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent = nullptr);

// Replaces the box (tests); an empty hook brings the box back.
using TInputQueryHook = std::function<bool(const QString& caption, const QString& prompt, QString& value)>;
void SetInputQueryHook(TInputQueryHook hook);

} // namespace FormUtils
