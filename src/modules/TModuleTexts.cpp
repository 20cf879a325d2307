/*
 * Turns plain string lists into the arguments the global TranslateFormat takes, and doubles
 * ampersands for label texts.
 */
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"

namespace ModuleTexts {

QString TranslateFormat(const QByteArray& key, const QStringList& args)
{
    return ::TranslateFormat(key, FormatArgs(args));
}

QString EscapeAmpersands(const QString& text)
{
    QString s = text;
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace ModuleTexts
