/*
 * Puts a file under a new name while refusing to replace whatever holds it. Copy and move both
 * rely on one no-replace rename, so the file system itself decides whether the name is free. A
 * move turns to copying only across file systems.
 */
#include "TfrmInstallModulesCopy.h"
#include "zvPendingInstalls.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr QFileDevice::Permissions kInstalledPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

namespace InstallCopy {

bool SetInstalledPermissions(const QString& path)
{
    return QFile::setPermissions(path, kInstalledPermissions);
}

bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors lead to the fallback; any other, such as EEXIST for a taken name, is
    // final and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails just as well when the name is
    // taken, and the temporary name goes afterwards.
    if (::link(f.constData(), t.constData()) != 0)
        return false;
    ::unlink(f.constData());
    return true;
}

bool CopyNoReplace(const QString& source, const QString& target)
{
    return CopyBesideTarget(source, target, kInstalledPermissions,
                            [&target](const QString& temporary) { return RenameNoReplace(temporary, target); });
}

bool MoveNoReplace(const QString& source, const QString& target)
{
    if (RenameNoReplace(source, target)) {
        QFile::setPermissions(target, kInstalledPermissions);
        return true;
    }
    // EXDEV means the paths lie on different file systems; a taken target gives EEXIST and ends
    // here, source untouched.
    if (errno != EXDEV || !CopyNoReplace(source, target))
        return false;
    QFile::remove(source);
    return true;
}

} // namespace InstallCopy
