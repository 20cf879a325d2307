#include "TModuleTexts.h"
#include "zvLanguage.h"

namespace ModuleTexts {

QString FormatText(const QString& pattern, const QStringList& args)
{
    QString out;
    out.reserve(pattern.size() + 32);
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c != u'%' || i + 1 >= pattern.size()) {
            out.append(c);
            continue;
        }
        const QChar spec = pattern[i + 1];
        if (spec == u'%') {
            out.append(u'%');
            ++i;
        } else if ((spec == u's' || spec == u'd') && next < args.size()) {
            out.append(args[next++]);
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

QString TranslateFormat(const QByteArray& key, const QStringList& args)
{
    return FormatText(Translate(key), args);
}

QString EscapeAmpersands(const QString& text)
{
    QString s = text;
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace ModuleTexts
