#include "TfrmInstallModulesCopy.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr QFileDevice::Permissions kInstalledPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

namespace InstallCopy {

bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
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
    out.setPermissions(kInstalledPermissions);
    out.close();
    if (!RenameNoReplace(out.fileName(), target))
        return false;  // the temporary file goes with `out`
    out.setAutoRemove(false);
    return true;
}

bool MoveNoReplace(const QString& source, const QString& target)
{
    if (RenameNoReplace(source, target)) {
        QFile::setPermissions(target, kInstalledPermissions);
        return true;
    }
    if (errno != EXDEV || !CopyNoReplace(source, target))
        return false;
    QFile::remove(source);
    return true;
}

} // namespace InstallCopy
