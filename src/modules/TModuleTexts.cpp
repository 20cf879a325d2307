#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvModuleHooks.h"

namespace ModuleTexts {

QString TranslateFormat(const QByteArray& key, const QStringList& args)
{
    const QString pattern = Translate(key);
    bool ok = false;
    const QString text = ModuleHooks::FormatMessage(pattern, args, &ok);
    return ok ? text : pattern;
}

QString EscapeAmpersands(const QString& text)
{
    QString s = text;
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace ModuleTexts
