#pragma once
// Texts that study modules build for the user from translated patterns.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ModuleTexts {

// Fills the placeholders "%s" and "%d" of a translated pattern with the arguments in
// order ("%%" is a percent sign). The pattern is never used as a printf format: a pattern
// with more placeholders than arguments keeps the extra ones as they stand.
QString FormatText(const QString& pattern, const QStringList& args);
// The translated pattern of a key with its placeholders filled.
QString TranslateFormat(const QByteArray& key, const QStringList& args);
// A text with every "&" doubled, so a label does not take it as an accelerator mark.
QString EscapeAmpersands(const QString& text);

} // namespace ModuleTexts
