#pragma once
// What study modules ask of the rest of the program: translated texts, the application
// message box and the main window's status text. The module library cannot show windows
// itself; the shell installs the real implementations at start-up, tests install
// recorders. Without an installed hook a text is "..." (missing), a box answers "no" and a
// status text goes nowhere.
#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TModuleMessage {
    Warning,      // a warning with an OK button
    Information,  // an information with an OK button
    Error,        // an error with an OK button
    YesNoWarning  // a Yes/No question with the warning icon
};

namespace ModuleServices {

// Translated text of a language key; "..." when the language has no such text.
using TTranslateHook = std::function<QString(const QByteArray& key)>;
// Shows a message; true when the user answered Yes (questions only).
using TMessageHook = std::function<bool(const QString& text, TModuleMessage kind)>;
using TStatusHook = std::function<void(const QString& text)>;

void SetTranslateHook(TTranslateHook hook);
void SetMessageHook(TMessageHook hook);
// ShowStatus with the text; ClearStatus calls it with an empty text.
void SetStatusHook(TStatusHook hook);

QString Translate(const QByteArray& key);
bool ShowMessage(const QString& text, TModuleMessage kind);
void ShowStatus(const QString& text);
void ClearStatus();

// Fills the placeholders "%s" and "%d" of a translated pattern with the arguments in
// order ("%%" is a percent sign). The pattern is never used as a printf format: a pattern
// with more placeholders than arguments keeps the extra ones as they stand.
QString FormatText(const QString& pattern, const QStringList& args);
// The translated pattern of a key with its placeholders filled.
QString TranslateFormat(const QByteArray& key, const QStringList& args);
// A text with every "&" doubled, so a label does not take it as an accelerator mark.
QString EscapeAmpersands(const QString& text);

} // namespace ModuleServices
