#include "zvSafeOpener.h"

#include <algorithm>
#include <QDesktopServices>
#include <QUrlQuery>

namespace SafeOpener {

bool IsOpenable(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto")) {
        if (url.path().trimmed().isEmpty())
            return false;
        // Some mail programs take header fields such as "attach" from the address and
        // attach the named local file: only the fields of an ordinary message pass.
        static const QStringList plainFields = {QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                                QStringLiteral("subject"), QStringLiteral("body")};
        const auto fields = QUrlQuery(url).queryItems();
        return std::all_of(fields.begin(), fields.end(), [](const auto& field) {
            return plainFields.contains(field.first.trimmed(), Qt::CaseInsensitive);
        });
    }
    return false;
}

bool OpenExternal(const QString& address)
{
    // Strict parsing: a text that is not a well-formed address is refused rather than
    // repaired into something else.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsOpenable(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace SafeOpener
