// Files and folders of the system utilities.
#include "zvSystem.h"
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QUrl>
#include <dirent.h>
#include "WideStringFile.h"
#include "zvErrors.h"

namespace {

// Splits "folder/mask" into the folder (with its "/") and the mask; "*.*" means all.
void SplitWildcard(const QString& wildcard, QString& folder, QString& mask)
{
    const qsizetype slash = wildcard.lastIndexOf(u'/');
    folder = wildcard.left(slash + 1);
    mask = wildcard.mid(slash + 1);
    // A wildcard ending in "/" has an empty mask and also lists everything. Passed on as it is,
    // "*.*" would match only names that contain a dot.
    if (mask.isEmpty() || mask == QLatin1String("*.*"))
        mask = QStringLiteral("*");
}

QStringList MatchingFiles(const QString& wildcard, bool withHidden)
{
    QString folder, mask;
    SplitWildcard(wildcard, folder, mask);
    QDir::Filters filters = QDir::Files;
    if (withHidden)
        filters |= QDir::Hidden;
    // An empty folder part is read from the current directory, but the results get no prefix, so
    // they stay relative just as the wildcard was.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList paths;
    for (const QString& name : dir.entryList({mask}, filters, QDir::Name))
        paths << folder + name;
    return paths;
}

// True when b ends with the folder names of tail, starting at a name boundary.
bool EndsWithFolders(const QString& b, const QString& tail)
{
    // The empty tail always matches, and this is what ends the shortening loop in MergePaths.
    if (tail.isEmpty())
        return true;
    if (!b.endsWith(tail, Qt::CaseInsensitive))
        return false;
    // "/m/Data" ends with the folder "Data", but "/m/MyData" does not, because a "y" stands before
    // the match. The size test comes first so that at() is never asked for position -1.
    return b.size() == tail.size() || b.at(b.size() - tail.size() - 1) == u'/';
}

QString FolderPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// Refuses relative paths that could place a file outside the base folder.
void CheckStaysInside(const QString& base, const QString& relative)
{
    // An absolute path is refused before its parts are looked at.
    bool bad = relative.startsWith(u'/');
    int depth = 0;
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (bad)
            break;
        // The depth is tested at each "..", not just at the end: "a/../b" runs 1, 0, 1 and passes,
        // while "../Data/x" drops to -1 at once and is refused even if it would lead back inside.
        if (part == QLatin1String(".."))
            bad = --depth < 0;
        else if (part != QLatin1String("."))
            ++depth;
    }
    if (bad)
        throw EZvError(QStringLiteral("The path \"%1\" leaves the folder \"%2\"")
                           .arg(relative, base));
}

// Guards g_probeCache. IsFolderReadOnly holds it during the probe as well, so two threads never
// probe at the same time.
QMutex g_probeLock;
QHash<QString, bool> g_probeCache;  // folder -> read-only

bool ProbeReadOnly(const QString& folder)
{
    // The folder must still end with its "/", since the name is appended directly. The time in
    // milliseconds makes a clash with an existing file unlikely; WriteOnly would empty such a
    // file.
    const QString probe = folder + QString::number(QDateTime::currentMSecsSinceEpoch())
                          + QStringLiteral(".zelvora.tmp.lock");
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly))
        return true;
    f.close();
    // A folder where the probe can be created but not removed also counts as read-only.
    return !f.remove();
}

}

void CopyFileTo(const QString& source, const QString& dest, bool overwrite)
{
    // Tested before the source is opened, so an existing destination hides a missing source: no
    // error is raised then.
    if (!overwrite && QFileInfo::exists(dest))
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EZvError(QStringLiteral("Cannot open file \"%1\". %2").arg(source, in.errorString()));
    TSafeFileWriter out(dest, TFileDurability::Durable);
    if (!out.Open())
        throw EZvError(QStringLiteral("Cannot create file \"%1\". %2").arg(dest, out.ErrorString()));
    char buf[64 * 1024];
    for (;;) {
        // read gives a negative count on an error and 0 at the end of the file. Commit is reached
        // only through the latter, so a failed read or write throws before a partial copy can take
        // the place of dest.
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            throw EZvError(QStringLiteral("Cannot read file \"%1\". %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        if (!out.Write(buf, n))
            throw EZvError(QStringLiteral("Cannot write file \"%1\". %2").arg(dest, out.ErrorString()));
    }
    if (!out.Commit())
        throw EZvError(QStringLiteral("Cannot create file \"%1\". %2").arg(dest, out.ErrorString()));
}

void CopyFiles(const QString& wildcard, const QString& destFolder, bool overwrite)
{
    if (!QFileInfo(destFolder).isDir())
        return;
    QString folder = destFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Hidden files are left out here, while ListFiles includes them. An exception from one file
    // ends the loop; the files copied before it stay.
    for (const QString& path : MatchingFiles(wildcard, false))
        CopyFileTo(path, folder + QFileInfo(path).fileName(), overwrite);
}

namespace GlobalUtils {

int ListFiles(const QString& wildcard, QStringList& list)
{
    const QStringList found = MatchingFiles(wildcard, true);
    // The list is extended, not replaced; the result counts only the paths added by this call.
    list << found;
    return int(found.size());
}

QString MergePaths(const QString& base, const QString& relative)
{
    // The check has to see the path as given, before cleanPath folds its ".." parts.
    CheckStaysInside(base, relative);
    if (base.isEmpty() || relative.isEmpty())
        return base + relative;
    QString b = base, r = QDir::cleanPath(relative);
    // The closing "/" would keep the folder names from matching at the end of the base. The root
    // "/" alone is kept.
    if (b.endsWith(u'/') && b.size() > 1)
        b.chop(1);
    // The longest run of leading folders is tried first, then one folder less each time. For
    // "/m/Data" and "Data/Bibles/a.x", "Data/Bibles" fails and "Data" matches; removing it leaves
    // "/Bibles/a.x".
    QString candidate = FolderPart(r);
    while (!EndsWithFolders(b, candidate))
        candidate = FolderPart(candidate);
    r.remove(0, candidate.size());
    // After a match the rest starts with its own "/"; without one a separator has to be added.
    if (!b.endsWith(u'/') && !r.startsWith(u'/'))
        b += u'/';
    return b + r;
}

bool IsFolderReadOnly(const QString& path)
{
    // The last name always counts as the file part: "/m/Data" asks about "/m/", and "/m/Data/"
    // about the folder itself. A path without "/" probes the current directory.
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    QMutexLocker lock(&g_probeLock);
    const auto it = g_probeCache.constFind(folder);
    if (it != g_probeCache.constEnd())
        return *it;
    const bool readOnly = ProbeReadOnly(folder);
    g_probeCache.insert(folder, readOnly);
    return readOnly;
}

bool IsFolderEmpty(const QString& folder)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    int entries = 0;
    // Names starting with a dot are counted too, so a folder holding just a hidden file is not
    // empty.
    while (readdir(dir))
        ++entries;
    closedir(dir);
    return entries == 2;  // "." and ".."
}

qint64 GetFileSize64(const QString& path)
{
    const QFileInfo fi(path);
    // A folder or a missing file gives 0, the same as an empty file.
    return fi.isFile() ? fi.size() : 0;
}

QString MakeUniqueFileName(const QString& pattern, const QString& numberPattern)
{
    // Plain substitution of the last "%s" (the one in the file name): folder names may
    // hold "%" and even "%s" themselves.
    const auto fill = [](QString text, const QString& with) {
        const qsizetype at = text.lastIndexOf(QLatin1String("%s"));
        return at < 0 ? text : text.replace(at, 2, with);
    };
    QString name = fill(pattern, QString());
    // With "/m/a%s.txt" and "(%s)" the names tried are "/m/a.txt", "/m/a(1).txt", "/m/a(2).txt"
    // and so on. Number 10000 is still tested before the throw.
    for (int i = 1; QFileInfo::exists(name); ++i) {
        if (i > 10000)
            throw EZvError(QStringLiteral("No free file name for \"%1\"").arg(pattern));
        name = fill(pattern, fill(numberPattern, QString::number(i)));
    }
    return name;
}

void SaveResourceToFile(const QByteArray& name, const QString& path)
{
    QFile res(QStringLiteral(":/") + QString::fromUtf8(name));
    // When the resource cannot be opened nothing is written, so a file already at the path stays
    // as it was.
    if (res.open(QIODevice::ReadOnly))
        WideStringFile::SaveBytes(path, res.readAll(), TFileDurability::Rebuildable);
}

void ShowInExplorer(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isDir() || !fi.exists()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // File managers that follow the freedesktop interface select the file; the
    // arguments go to the program directly, never through a shell.
    const QStringList args{QStringLiteral("--session"),
                           QStringLiteral("--dest=org.freedesktop.FileManager1"),
                           QStringLiteral("--type=method_call"),
                           QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                           QStringLiteral("array:string:")
                               + QUrl::fromLocalFile(fi.absoluteFilePath())
                                     .toString(QUrl::FullyEncoded)
                                     .replace(u',', QLatin1String("%2C")),  // list separator
                           QStringLiteral("string:")};
    // startDetached returns false when the program cannot be started, for example when dbus-send
    // is not installed; the folder is then opened without a selection.
    if (!QProcess::startDetached(QStringLiteral("dbus-send"), args))
        QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absolutePath()));
}

}
