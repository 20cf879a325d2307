#pragma once
// Texts that study modules build for the user from translated patterns.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ModuleTexts {

// The translated pattern of a key with its "%s" placeholders filled in order (never
// through a printf-style formatter); a pattern the arguments do not fit comes back as it
// stands, so the user still sees the message.
QString TranslateFormat(const QByteArray& key, const QStringList& args);
// A text with every "&" doubled, so a label does not take it as an accelerator mark.
QString EscapeAmpersands(const QString& text);

} // namespace ModuleTexts
