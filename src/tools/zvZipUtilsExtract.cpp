// Extracting one archive item. The item path comes from outside, so the file is written
// only below the target folder, through descriptors opened without following links, as a
// new file, and the writing stops at the size the archive declared or the fixed cap: a
// damaged or hostile entry can neither fill the disk nor leave a partial file behind.
#include "zvZipUtils.h"
#include "zvZipUtilsReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <archive.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zvErrors.h"
#include "zvLanguage.h"

namespace {

// A descriptor closed on every way out.
class TFd {
public:
    explicit TFd(int fd = -1) : m_fd(fd) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now; false when the close reports a write error.
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, size_t size, qint64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
        offset += written;
    }
    return true;
}

// Opens (creating when missing) each folder of the item's folder part below the target
// folder, never following a link; -1 when one cannot be made or is no folder.
int OpenItemFolder(const QString& targetFolder, const QStringList& folders)
{
    TFd dir(::open(QFile::encodeName(targetFolder).constData(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        return -1;
    for (const QString& folder : folders) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdirat(dir.Get(), name.constData(), 0755) != 0 && errno != EEXIST)
            return -1;
        const int next = ::openat(dir.Get(), name.constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        dir.Reset(next);
    }
    return dir.Release();
}

// Writes the current item's data into fd, from the first block on; false when the
// library reports an error, the data runs past the declared size or the cap, or a write
// fails. Holes between blocks (sparse entries) stay holes.
bool WriteItem(ZipUtils::TArchiveReader& reader, int fd, qint64 declared,
               const TArchiveProgressCallback& progress)
{
    const qint64 cap = ArchiveItemByteCap;
    qint64 end = 0;
    if (progress)
        progress(true, declared > 0 ? declared : 0);
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader.Handle(), &block, &size, &offset);
        reader.RaiseCallbackError();
        if (result == ARCHIVE_EOF)
            break;
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN)
            return false;
        // Blocks never go back.
        if (offset < end)
            return false;
        // More data than declared: stop before writing it.
        const qint64 blockEnd = qint64(offset) + qint64(size);
        if (blockEnd > cap || (declared >= 0 && blockEnd > declared))
            return false;
        if (!WriteAll(fd, static_cast<const char*>(block), size, offset))
            return false;
        end = blockEnd;
        if (progress)
            progress(false, end);
    }
    return ::ftruncate(fd, off_t(end)) == 0;
}

}  // namespace

bool ExtractArchiveItem(const QString& archivePath, const QUuid& formatId, const QString& itemPath,
                        const TArchivePasswordCallback& password,
                        const TArchiveProgressCallback& progress, bool keepFolders,
                        const QString& targetFolder, QString* why)
{
    const auto refuse = [why](const char* key) {
        if (why)
            *why = Translate(key);
        return false;
    };
    if (!QFileInfo(archivePath).isFile())
        return refuse("rc_instmod_why_missing");
    if (!HasArchiveFormat(formatId))
        throw EZvError(QStringLiteral("No archive format for ") + archivePath);
    ZipUtils::TArchiveReader reader(archivePath, password);
    if (!reader.Open())
        throw EZvError(QStringLiteral("Cannot open archive ") + archivePath
                       + QStringLiteral(": ") + reader.ErrorText());
    // The content decides the format; an archive that no longer is what it was listed
    // as is not read under another format.
    if (reader.FormatId() != formatId)
        throw EZvError(QStringLiteral("Archive ") + archivePath
                       + QStringLiteral(" is not in the format it was listed under"));
    // The first regular file of that exact path.
    for (;;) {
        const ZipUtils::TNext next = reader.Next();
        if (next == ZipUtils::TNext::End)
            return refuse("rc_instmod_why_missing");
        if (next == ZipUtils::TNext::Broken)
            throw EZvError(QStringLiteral("Cannot read archive ") + archivePath
                           + QStringLiteral(": ") + reader.ErrorText());
        if (next == ZipUtils::TNext::Item && reader.ItemPath() == itemPath)
            break;
    }
    if (!IsSafeArchiveItemPath(itemPath))
        return refuse("rc_instmod_why_path");
    QStringList parts = ZipUtils::ItemPathParts(itemPath);
    const QString fileName = parts.takeLast();
    if (!keepFolders)
        parts.clear();

    const qint64 declared = reader.DeclaredSize();
    if (declared > ArchiveItemByteCap)
        return refuse("rc_instmod_why_size");
    if (!QDir().mkpath(targetFolder))
        return refuse("rc_instmod_why_write");
    const QStorageInfo storage(targetFolder);
    if (declared > 0 && storage.isValid() && storage.isReady() && declared > storage.bytesAvailable())
        return refuse("rc_instmod_why_space");

    const int folderFd = OpenItemFolder(targetFolder, parts);
    if (folderFd < 0)
        return refuse("rc_instmod_why_write");
    TFd folder(folderFd);
    const QByteArray name = QFile::encodeName(fileName);
    // An existing file of that name is removed and the item written as a new file, so
    // that nothing is written through a file or link someone else placed there.
    struct stat existing;
    if (::fstatat(folder.Get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode) || ::unlinkat(folder.Get(), name.constData(), 0) != 0)
            return refuse("rc_instmod_why_write");
    }
    TFd out(::openat(folder.Get(), name.constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.Get() < 0)
        return refuse("rc_instmod_why_write");

    bool ok;
    try {
        ok = WriteItem(reader, out.Get(), declared, progress);
    } catch (...) {
        out.Close();
        ::unlinkat(folder.Get(), name.constData(), 0);
        throw;
    }
    if (!out.Close())
        ok = false;
    if (ok && declared > 0) {
        struct stat written;
        ok = ::fstatat(folder.Get(), name.constData(), &written, AT_SYMLINK_NOFOLLOW) == 0
             && qint64(written.st_size) == declared;
    }
    if (!ok) {
        ::unlinkat(folder.Get(), name.constData(), 0);
        return refuse("rc_instmod_why_damaged");
    }
    return true;
}
