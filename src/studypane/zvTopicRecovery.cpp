/*
 * Keeps unsaved topic text in one binary file per topic and finds those files again. Write and
 * Remove reach a file through the same name from FileFor, so a later Write replaces the earlier
 * copy. Pending runs Read over the folder and sorts what passes. Write and Read must keep the same
 * field order and stream version, since the data carries no field names.
 */
#include "zvTopicRecovery.h"
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include "TModule.h"
#include "zvFolders.h"

namespace TopicRecovery {

namespace {
// Marks a recovery file and its layout; a file without it is not read.
constexpr quint32 kMagic = 0x5A565243;  // "ZVRC"
// Read accepts this exact number only, so a change to the fields or their order needs a new one;
// otherwise older files would be misread instead of refused.
constexpr quint32 kVersion = 1;
// A recovery file is the user's text, not a module: a file much larger than any topic is
// not one of ours.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
const QString kSuffix = QStringLiteral(".zvrecover");
} // namespace

QString Folder()
{
    return GetCacheFolder() + QStringLiteral("recovery/");
}

QString FileFor(const TModule& module, int32_t topicId)
{
    return Folder() + PathHash(module.FileName) + u'-' + QString::number(topicId) + kSuffix;
}

bool Write(const TModule& module, int32_t topicId, const QString& subject, const QByteArray& content)
{
    EnsureFolder(Folder());
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a return before
    // that leaves the previous copy untouched.
    QSaveFile file(FileFor(module, topicId));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << kVersion << module.Id << module.FileName << qint32(topicId) << subject
        << QDateTime::currentDateTimeUtc() << content;
    return out.status() == QDataStream::Ok && file.commit();
}

void Remove(const TModule& module, int32_t topicId)
{
    QFile::remove(FileFor(module, topicId));
}

bool Read(const QString& path, TEntry& entry)
{
    QFile file(path);
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    qint32 topicId = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;
    entry = {};
    in >> entry.ModuleId >> entry.ModulePath >> topicId >> entry.Subject >> entry.Written >> entry.Content;
    // A file cut short sets the stream's status to an error. By then the entry may be partly
    // filled, so callers must not use it after false.
    if (in.status() != QDataStream::Ok || topicId == 0)
        return false;
    entry.File = path;
    entry.TopicId = topicId;
    return true;
}

std::vector<TEntry> Pending()
{
    std::vector<TEntry> result;
    const QDir dir(Folder());
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        TEntry entry;
        if (Read(dir.filePath(name), entry))
            result.push_back(std::move(entry));
    }
    // Entries with equal times keep the name order that entryList gives.
    std::stable_sort(result.begin(), result.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Written < b.Written; });
    return result;
}

} // namespace TopicRecovery
