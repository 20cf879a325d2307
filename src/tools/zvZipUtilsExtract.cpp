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

#include <algorithm>
#include <functional>

#include <archive.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvSevenZip.h"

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

// The file one item is written to: made new below the target folder, filled within the
// size the archive declared and the cap, and removed again unless it was finished whole
// (also when an exception of the progress callback ends the extraction).
class TItemFile {
public:
    TItemFile(qint64 declared, const TArchiveProgressCallback& progress)
        : m_declared(declared), m_cap(ArchiveItemByteCap), m_progress(progress)
    {
    }
    ~TItemFile()
    {
        if (m_out.Get() >= 0 || (m_created && !m_finished)) {
            m_out.Close();
            ::unlinkat(m_folder.Get(), m_name.constData(), 0);
        }
    }
    TItemFile(const TItemFile&) = delete;
    TItemFile& operator=(const TItemFile&) = delete;

    // Makes the folders and the empty file; the language key of the reason on failure.
    const char* Create(const QString& targetFolder, const QStringList& folders, const QString& fileName)
    {
        if (!QDir().mkpath(targetFolder))
            return "rc_instmod_why_write";
        const QStorageInfo storage(targetFolder);
        if (m_declared > 0 && storage.isValid() && storage.isReady() && m_declared > storage.bytesAvailable())
            return "rc_instmod_why_space";
        const int folderFd = OpenItemFolder(targetFolder, folders);
        if (folderFd < 0)
            return "rc_instmod_why_write";
        m_folder.Reset(folderFd);
        m_name = QFile::encodeName(fileName);
        // An existing file of that name is removed and the item written as a new file, so
        // that nothing is written through a file or link someone else placed there.
        struct stat existing;
        if (::fstatat(m_folder.Get(), m_name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(existing.st_mode) || ::unlinkat(m_folder.Get(), m_name.constData(), 0) != 0)
                return "rc_instmod_why_write";
        }
        m_out.Reset(::openat(m_folder.Get(), m_name.constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (m_out.Get() < 0)
            return "rc_instmod_why_write";
        m_created = true;
        if (m_progress)
            m_progress(true, m_declared > 0 ? m_declared : 0);
        return nullptr;
    }

    // One block at its offset; false when it goes back, runs past the declared size or the
    // cap (nothing of it is written then), or cannot be written. Holes between blocks
    // (sparse entries) stay holes.
    bool Write(const char* data, size_t size, qint64 offset)
    {
        if (offset < m_end)
            return false;
        const qint64 blockEnd = offset + qint64(size);
        if (blockEnd > m_cap || (m_declared >= 0 && blockEnd > m_declared))
            return false;
        if (!WriteAll(m_out.Get(), data, size, offset))
            return false;
        m_end = blockEnd;
        Progress();
        return true;
    }
    // The next block right after the last.
    bool Append(const char* data, size_t size) { return Write(data, size, m_end); }
    // Reports the amount done again (a callback that cancels is heard while nothing comes).
    void Progress()
    {
        if (m_progress)
            m_progress(false, m_end);
    }

    // Closes the file; true when it is whole: its length set, closed without a write
    // error, and of the declared size when the archive declared one.
    bool Finish()
    {
        bool ok = ::ftruncate(m_out.Get(), off_t(m_end)) == 0;
        if (!m_out.Close())
            ok = false;
        if (ok && m_declared > 0) {
            struct stat written;
            ok = ::fstatat(m_folder.Get(), m_name.constData(), &written, AT_SYMLINK_NOFOLLOW) == 0
                 && qint64(written.st_size) == m_declared;
        }
        m_finished = ok;
        return ok;
    }

private:
    qint64 m_declared;
    qint64 m_cap;
    const TArchiveProgressCallback& m_progress;
    TFd m_folder;
    TFd m_out;
    QByteArray m_name;
    bool m_created = false;
    bool m_finished = false;
    qint64 m_end = 0;
};

// Writes the reader's current item into file; false when the library reports an error
// or the file refuses a block.
bool WriteItem(ZipUtils::TArchiveReader& reader, TItemFile& file)
{
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader.Handle(), &block, &size, &offset);
        reader.RaiseCallbackError();
        if (result == ARCHIVE_EOF)
            return true;
        if (result != ARCHIVE_OK && result != ARCHIVE_WARN)
            return false;
        if (!file.Write(static_cast<const char*>(block), size, qint64(offset)))
            return false;
    }
}

// The xx of a format identifier {23170F69-40C1-278A-1000-000110xx0000}.
int FormatNumber(const QUuid& formatId)
{
    return formatId.data4[5];
}

// Formats read through the 7-Zip program: NSIS installers always, 7-Zip archives when
// the program is there (libarchive reads them without encryption otherwise).
bool ReadsThroughSevenZip(const QUuid& formatId)
{
    const int xx = FormatNumber(formatId);
    return formatId == ArchiveFormatId(xx)
           && (xx == SevenZip::kNsisFormat
               || (xx == SevenZip::kSevenZipFormat && !SevenZip::ProgramPath().isEmpty()));
}

// The item's folders below the target folder (none when they are not kept) and its name;
// false when its path would lead out of the target folder.
bool SplitItemPath(const QString& itemPath, bool keepFolders, QStringList& folders, QString& fileName)
{
    if (!IsSafeArchiveItemPath(itemPath))
        return false;
    folders = ZipUtils::ItemPathParts(itemPath);
    fileName = folders.takeLast();
    if (!keepFolders)
        folders.clear();
    return true;
}

bool ExtractThroughSevenZip(const QString& archivePath, const QUuid& formatId, const QString& itemPath,
                            const TArchivePasswordCallback& password, const TArchiveProgressCallback& progress,
                            bool keepFolders, const QString& targetFolder,
                            const std::function<bool(const char*)>& refuse)
{
    const int xx = FormatNumber(formatId);
    SevenZip::TPassword asked;
    asked.Callback = &password;
    QList<SevenZip::TItem> items;
    switch (SevenZip::List(archivePath, xx, asked, items)) {
    case SevenZip::TResult::Ok: break;
    case SevenZip::TResult::Cancelled: return refuse("rc_instmod_why_nopassword");
    case SevenZip::TResult::WrongPassword: return refuse("rc_instmod_why_wrongpassword");
    default:
        throw EZvError(QStringLiteral("Cannot open archive ") + archivePath);
    }
    const auto item = std::find_if(items.cbegin(), items.cend(),
                                   [&itemPath](const SevenZip::TItem& i) { return i.Path == itemPath; });
    if (item == items.cend())
        return refuse("rc_instmod_why_missing");
    QStringList folders;
    QString fileName;
    if (!SplitItemPath(itemPath, keepFolders, folders, fileName))
        return refuse("rc_instmod_why_path");
    if (item->Size > ArchiveItemByteCap)
        return refuse("rc_instmod_why_size");
    TItemFile file(item->Size, progress);
    if (const char* why = file.Create(targetFolder, folders, fileName))
        return refuse(why);
    const SevenZip::TResult result = SevenZip::Extract(
        archivePath, xx, *item, asked,
        [&file](const char* data, qint64 size) { return file.Append(data, size_t(size)); },
        [&file] { file.Progress(); });
    switch (result) {
    case SevenZip::TResult::Ok: break;
    case SevenZip::TResult::Cancelled: return refuse("rc_instmod_why_nopassword");
    case SevenZip::TResult::WrongPassword: return refuse("rc_instmod_why_wrongpassword");
    default: return refuse("rc_instmod_why_damaged");
    }
    return file.Finish() || refuse("rc_instmod_why_damaged");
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
    if (ReadsThroughSevenZip(formatId))
        return ExtractThroughSevenZip(archivePath, formatId, itemPath, password, progress, keepFolders,
                                      targetFolder, refuse);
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
    QStringList folders;
    QString fileName;
    if (!SplitItemPath(itemPath, keepFolders, folders, fileName))
        return refuse("rc_instmod_why_path");
    const qint64 declared = reader.DeclaredSize();
    if (declared > ArchiveItemByteCap)
        return refuse("rc_instmod_why_size");
    TItemFile file(declared, progress);
    if (const char* failure = file.Create(targetFolder, folders, fileName))
        return refuse(failure);
    if (!WriteItem(reader, file) || !file.Finish())
        return refuse("rc_instmod_why_damaged");
    return true;
}
