#pragma once
// The one way the program replaces a file on disk. Bytes go to a temporary file beside
// the target ("<name>.XXXXXX"), every write is checked (a full disk shows as a failure
// at once, never as a short file), and only a complete temporary is renamed over the
// target: a crash, a full disk or a killed process leaves either the old file or the
// new one. User data (settings, lists the user cannot get back) is synced to disk
// before and after the rename; caches the program can rebuild skip the syncs, because
// a cold start writes hundreds of them and a lost cache is only rebuilt.
// Temporaries a killed save left behind are removed by RemoveStaleTemporaries.
#include <QByteArray>
#include <QFile>
#include <QString>

class QIODevice;

enum class TFileDurability {
    Durable,      // user data: synced to disk before the rename and the folder after it
    Rebuildable,  // caches and indexes: no sync; a damaged one is detected and rebuilt
};

class TSafeFileWriter {
public:
    TSafeFileWriter(const QString& path, TFileDurability durability);
    ~TSafeFileWriter();  // an uncommitted temporary is removed
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    // Creates the temporary file. False (see ErrorString) when it cannot be created.
    bool Open();
    // Appends bytes; false at the first failed or short write (later calls fail too).
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Syncs (when durable), closes and renames over the target. False when any earlier
    // step failed or this one fails; the target is then untouched.
    bool Commit();
    // Drops the temporary; the target is untouched.
    void Cancel();

    QString ErrorString() const { return m_error; }
    QString TemporaryPath() const { return m_temp.fileName(); }

private:
    bool Fail(const QString& reason);

    QString m_path;
    TFileDurability m_durability;
    QFile m_temp;
    QString m_error;
    bool m_failed = false;
};

namespace SafeFile {

// Writes the whole buffer to the device, going on after short writes. False at the first
// write that fails or makes no progress.
bool WriteFully(QIODevice& device, const char* data, qint64 size);

// Replaces the file at `path` with `bytes` through TSafeFileWriter.
bool Write(const QString& path, const QByteArray& bytes, TFileDurability durability,
           QString* error = nullptr);

// Whether a file name has the form of a temporary of TSafeFileWriter made for
// `targetName`: the target's name, ".", and six letters or digits.
bool IsTemporaryName(const QString& fileName, const QString& targetName);

// Deletes the temporaries left beside `path` by saves that never finished (a killed
// process, a power cut). Temporaries touched within the last `minAgeSeconds` are kept,
// since another running copy of the program may be writing them. Returns how many
// files were deleted.
int RemoveStaleTemporaries(const QString& path, int minAgeSeconds = 60);

// The same for a folder that holds only the program's own files (the cache folder):
// every stale temporary made for a file whose name has an extension.
int RemoveStaleTemporariesIn(const QString& folder, int minAgeSeconds = 60);

}
