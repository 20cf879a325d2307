#include "zvSafeOpener.h"

#include <QDesktopServices>

namespace SafeOpener {

std::function<bool(const QUrl&)> Opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

bool IsOpenable(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().trimmed().isEmpty();
    return false;
}

bool OpenExternal(const QString& address)
{
    // Strict parsing: a text that is not a well-formed address is refused rather than
    // repaired into something else.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsOpenable(url) || !Opener)
        return false;
    return Opener(url);
}

} // namespace SafeOpener
