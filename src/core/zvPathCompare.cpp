/*
 * Turns both paths into one canonical spelling by asking the file system, then compares plain
 * strings. The comparisons rest on Canonical, so an answer depends on what exists at the time of
 * the call. An empty path matches nothing, not even another empty one.
 */
#include "zvPathCompare.h"
#include <QDir>
#include <QFileInfo>

namespace PathCompare {

QString Canonical(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        return real;
    // Not there (yet): its folder may still exist under another spelling.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir::cleanPath(folder + u'/' + info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool Same(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && Canonical(a) == Canonical(b);
}

bool IsInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    QString root = Canonical(folder);
    // The root folder already ends with a slash; "//" would match no path.
    if (!root.endsWith(u'/'))
        root += u'/';
    return Canonical(path).startsWith(root);
}

bool IsDirectlyIn(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return Canonical(QFileInfo(Canonical(path)).absolutePath()) == Canonical(folder);
}

} // namespace PathCompare
