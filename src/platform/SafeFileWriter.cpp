#include "SafeFileWriter.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kSuffixLength = 6;
constexpr int kCreateAttempts = 64;

QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString RandomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < kSuffixLength; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))]);
    return s;
}

// A link is replaced at the file it points to, so that the link itself survives.
QString ResolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

// Makes a finished rename survive a power cut. A file system that cannot sync a folder
// says so with an error that changes nothing for the file itself, so it is not reported.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}

TSafeFileWriter::TSafeFileWriter(const QString& path, TFileDurability durability)
    : m_path(ResolvedTarget(path)), m_durability(durability)
{
}

TSafeFileWriter::~TSafeFileWriter()
{
    Cancel();
}

bool TSafeFileWriter::Fail(const QString& reason)
{
    if (!m_failed)
        m_error = reason;
    m_failed = true;
    return false;
}

bool TSafeFileWriter::Open()
{
    Cancel();
    m_failed = false;
    m_error.clear();
    // Unbuffered: every write reaches the system at once, so a full disk fails the write
    // that hit it instead of a later flush whose failure would go unnoticed.
    const auto mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        m_temp.setFileName(m_path + QLatin1Char('.') + RandomSuffix());
        if (m_temp.open(mode))
            break;
        if (!m_temp.exists())
            return Fail(m_temp.errorString());
    }
    if (!m_temp.isOpen())
        return Fail(QStringLiteral("No free temporary name for \"%1\"").arg(m_path));
    // The new file keeps the access rights of the one it replaces.
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) == 0)
        ::fchmod(m_temp.handle(), st.st_mode & 07777);
    return true;
}

bool TSafeFileWriter::Write(const char* data, qint64 size)
{
    if (m_failed)
        return false;
    if (!m_temp.isOpen())
        return Fail(QStringLiteral("File not open"));
    if (!SafeFile::WriteFully(m_temp, data, size))
        return Fail(m_temp.errorString());
    return true;
}

bool TSafeFileWriter::Commit()
{
    if (!m_failed && !m_temp.isOpen())
        Fail(QStringLiteral("File not open"));
    if (!m_failed && !m_temp.flush())
        Fail(m_temp.errorString());
    if (!m_failed && m_durability == TFileDurability::Durable && ::fsync(m_temp.handle()) != 0)
        Fail(SystemError(errno));
    if (!m_failed) {
        m_temp.close();
        if (m_temp.error() != QFileDevice::NoError)
            Fail(m_temp.errorString());
    }
    if (m_failed) {
        Cancel();
        return false;
    }
    const QByteArray from = QFile::encodeName(m_temp.fileName());
    const QByteArray to = QFile::encodeName(m_path);
    if (::rename(from.constData(), to.constData()) != 0) {
        Fail(SystemError(errno));
        Cancel();
        return false;
    }
    m_temp.setFileName(QString());
    if (m_durability == TFileDurability::Durable)
        SyncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

void TSafeFileWriter::Cancel()
{
    if (m_temp.fileName().isEmpty())
        return;
    if (m_temp.isOpen())
        m_temp.close();
    m_temp.remove();
    m_temp.setFileName(QString());
}

namespace SafeFile {

bool WriteFully(QIODevice& device, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = device.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool Write(const QString& path, const QByteArray& bytes, TFileDurability durability, QString* error)
{
    TSafeFileWriter out(path, durability);
    if (out.Open() && out.Write(bytes) && out.Commit())
        return true;
    if (error)
        *error = out.ErrorString();
    return false;
}

bool IsTemporaryName(const QString& fileName, const QString& targetName)
{
    if (targetName.isEmpty() || fileName.size() != targetName.size() + 1 + kSuffixLength
        || !fileName.startsWith(targetName) || fileName.at(targetName.size()) != u'.')
        return false;
    for (qsizetype i = targetName.size() + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum)
            return false;
    }
    return true;
}

namespace {

// Removes the files of `folder` matching `pattern` whose name is a temporary name of the
// target that `targetOf` gives for it (empty: none) and that are old enough.
template <typename F>
int RemoveOldTemporaries(const QString& folder, const QString& pattern, int minAgeSeconds, F targetOf)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    int removed = 0;
    const QFileInfoList found =
        QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : found) {
        const QString target = targetOf(f.fileName());
        if (target.isEmpty() || !IsTemporaryName(f.fileName(), target) || f.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}

int RemoveStaleTemporaries(const QString& path, int minAgeSeconds)
{
    const QFileInfo target(ResolvedTarget(path));
    const QString name = target.fileName();
    if (name.isEmpty())
        return 0;
    // The folder listing ignores case; the name test does not: "Config.ini.ABCDEF"
    // belongs to another file.
    return RemoveOldTemporaries(target.absolutePath(), name + QStringLiteral(".??????"), minAgeSeconds,
                                [&name](const QString&) { return name; });
}

int RemoveStaleTemporariesIn(const QString& folder, int minAgeSeconds)
{
    return RemoveOldTemporaries(folder, QStringLiteral("*.*.??????"), minAgeSeconds, [](const QString& file) {
        const QString base = file.left(file.size() - 1 - kSuffixLength);
        const qsizetype dot = base.lastIndexOf(u'.');
        return dot > 0 && dot + 1 < base.size() ? base : QString();
    });
}

}
