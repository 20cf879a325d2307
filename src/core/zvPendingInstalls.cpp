#include "zvPendingInstalls.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <vector>
#include "WideStringFile.h"
#include "zvAccess.h"
#include "zvFolders.h"
#include "zvRestart.h"
#include "zvStartup.h"

namespace {
const QString TempInstallPrefix = QStringLiteral("zvinstmod_");

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString Absolute(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// The path with every link resolved: the nearest existing folder above it made
// canonical, the rest appended. Empty when nothing of it exists.
QString Resolved(const QString& path)
{
    QString head = Absolute(path);
    QStringList tail;
    for (;;) {
        const QFileInfo info(head);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (canonical.isEmpty())
                return {};
            return tail.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + tail.join(u'/'));
        }
        if (head == QLatin1String("/") || head.isEmpty())
            return {};
        tail.prepend(info.fileName());
        head = info.absolutePath();
    }
}

bool IsInside(const QString& path, const QString& folder)
{
    const QString f = Resolved(folder);
    return !f.isEmpty() && !path.isEmpty() && path.startsWith(WithSlash(f));
}

// The temporary installation folder the path lies in ("<staging>/zvinstmod_x"), or
// empty.
QString TempInstallRoot(const QString& path)
{
    const QString staging = WithSlash(Absolute(GetInstallStagingFolder()));
    const QString p = Absolute(path);
    if (!p.startsWith(staging))
        return {};
    const QString first = p.mid(staging.size()).section(u'/', 0, 0);
    if (!first.startsWith(TempInstallPrefix) || first.size() == TempInstallPrefix.size())
        return {};
    return staging + first;
}

bool IsModuleFileName(const QString& path)
{
    const QString lower = path.toLower();
    for (const char* ext : {".zvm", ".ont", ".ot", ".nt"})
        if (lower.endsWith(QLatin1String(ext)) && lower.size() > qsizetype(strlen(ext)))
            return true;
    return false;
}

// The target is the old or the new file at every moment.
bool CopyOver(const QString& source, const QString& target)
{
    return CopyBesideTarget(source, target, QFileInfo(source).permissions(), [&target](const QString& temporary) {
        return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    });
}

// Puts the source in place of the target in one rename; a move between file systems
// copies over the target and then removes the source.
bool ReplaceTarget(const QString& source, const QString& target, bool move)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    if (move) {
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
            return true;
        if (errno != EXDEV || !CopyOver(source, target))
            return false;
        QFile::remove(source);
        return true;
    }
    return CopyOver(source, target);
}

struct TPendingLine {
    QString target;
    QString source;
    bool valid = false;
};

TPendingLine ParseLine(const QString& line)
{
    const int eq = int(line.indexOf(u'='));
    if (eq <= 0 || eq == line.size() - 1)
        return {};
    return {line.left(eq), line.mid(eq + 1), true};
}

bool SourceStillNeeded(const QStringList& lines, const QString& root)
{
    for (const QString& line : lines) {
        const TPendingLine l = ParseLine(line);
        if (l.valid && Absolute(l.source).startsWith(root + u'/'))
            return true;
    }
    return false;
}

// After a move: the temporary folder goes once its source's folder is empty and no
// other line still waits for a file in it.
void RemoveEmptiedTempFolder(const QString& source, const QStringList& remaining)
{
    const QString folder = QFileInfo(Absolute(source)).absolutePath();
    if (!IsTempInstallPath(folder + u'/') || !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return;
    const QString root = TempInstallRoot(folder + u'/');
    if (root.isEmpty() || SourceStillNeeded(remaining, root))
        return;
    QDir(root).removeRecursively();
}

// One line: true when it is done with (applied, or can never be applied).
bool ApplyLine(const QString& line, const QStringList& others)
{
    const TPendingLine l = ParseLine(line);
    if (!l.valid) {
        DebugLog(QStringLiteral("Dropped malformed pending installation: ") + line);
        return true;
    }
    if (!QFileInfo::exists(l.source))
        return true;
    if (!IsPendingInstallAllowed(l.target, l.source)) {
        DebugLog(QStringLiteral("Refused pending installation: ") + line);
        return true;
    }
    const bool move = IsTempInstallPath(l.source);
    if (!ReplaceTarget(l.source, l.target, move))
        return false;
    GrantEveryoneAccess(l.target);
    if (move)
        RemoveEmptiedTempFolder(l.source, others);
    return true;
}

// Empties the staging folder of what an installation that ended without finishing (the
// program was killed) left there; only when no other copy of the program runs (it might
// be installing). The staged files are never loaded as modules either way: the module
// scan skips the cache folder.
void ClearAbandonedStaging()
{
    const QString staging = GetInstallStagingFolder();
    if (!QFileInfo(staging).isDir() || !Utils::IsOnlyInstance())
        return;  // another running copy may be installing right now
    const QFileInfoList folders = QDir(staging).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : folders) {
        const QString root = Absolute(fi.absoluteFilePath());
        DebugLog(QStringLiteral("Removed what an ended installation left: ") + root);
        if (fi.isDir() && !fi.isSymLink())
            QDir(root).removeRecursively();
        else
            QFile::remove(root);
    }
}
}

QString PendingModulesListPath()
{
    return GetCacheFolder() + QStringLiteral("install.modules.list");
}

QString GetInstallStagingFolder()
{
    return GetCacheFolder() + QStringLiteral("staging/");
}

QString CreateTempInstallFolder()
{
    const QString staging = GetInstallStagingFolder();
    if (!QDir().mkpath(staging))
        return {};
    QFile::setPermissions(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = TempInstallPrefix + QString::number(GetTickCount())
                             + u'_' + QString::number(QRandomGenerator::global()->bounded(1000000000, 2000000000));
        // mkdir fails when the folder exists, so a folder is never shared with another run.
        if (QDir(staging).mkdir(name))
            return staging + name + u'/';
    }
    return {};
}

bool IsTempInstallPath(const QString& path)
{
    return !TempInstallRoot(path).isEmpty();
}

QStringList ModuleInstallFolders()
{
    QStringList folders{GetUserDataFolder(), GetCommonDataFolder()};
    if (PortableMode)
        folders.append(GetProgramFolder());
    folders.removeDuplicates();
    return folders;
}

bool IsPendingInstallAllowed(const QString& target, const QString& source)
{
    if (!IsModuleFileName(target))
        return false;
    const QString t = Resolved(target);
    const QString s = Resolved(source);
    if (!IsInside(s, GetInstallStagingFolder()))
        return false;
    if (IsInside(t, GetCacheFolder()))
        return false;
    for (const QString& folder : ModuleInstallFolders())
        if (IsInside(t, folder))
            return true;
    return false;
}

bool AddPendingModuleInstall(const QString& target, const QString& source)
{
    auto hasBreak = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    if (target.isEmpty() || source.isEmpty() || target.contains(u'=') || hasBreak(target) || hasBreak(source))
        return false;
    if (!IsPendingInstallAllowed(target, source))
        return false;
    const QString listPath = PendingModulesListPath();
    QStringList lines;
    if (QFileInfo::exists(listPath) && !WideStringFile::Load(listPath, lines))
        return false;  // never overwrite a list that could not be read
    lines.append(target + u'=' + source);
    return WideStringFile::Save(listPath, lines, TFileDurability::Durable);
}

void InstallPendingModules()
{
    const QString listPath = PendingModulesListPath();
    QStringList lines;
    if (!QFileInfo::exists(listPath)) {
        // Without a list nothing staged is waiting: what is there was left by an
        // installation that never finished.
        ClearAbandonedStaging();
        return;
    }
    if (!WideStringFile::Load(listPath, lines))
        return;
    for (int i = 0; i < lines.size();) {
        QStringList others = lines;
        others.removeAt(i);
        if (ApplyLine(lines.at(i), others))
            lines.removeAt(i);
        else
            ++i;
    }
    if (lines.isEmpty())
        QFile::remove(listPath);
    else
        WideStringFile::Save(listPath, lines, TFileDurability::Durable);
}

bool CopyBesideTarget(const QString& source, const QString& target, QFileDevice::Permissions permissions,
                      const std::function<bool(const QString& temporary)>& place)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.zvinstall-XXXXXX"));
    if (!out.open())
        return false;
    std::vector<char> buffer(1 << 20);
    for (qint64 n; (n = in.read(buffer.data(), qint64(buffer.size()))) > 0;)
        if (out.write(buffer.data(), n) != n)
            return false;
    if (in.error() != QFileDevice::NoError || !out.flush())
        return false;
    out.setPermissions(permissions);
    out.close();
    if (!place(out.fileName()))
        return false;  // the temporary file goes with `out`
    out.setAutoRemove(false);
    return true;
}
