#pragma once
// One pass through an archive with libarchive, for listing and extraction alike: opens the
// file by its content (only formats and filters that decode inside the library; nothing
// that would read other local files or start a program), gives the format identifier it
// opened under and steps through its entries, naming only regular files as items.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <exception>

#include "zvZipUtils.h"

struct archive;
struct archive_entry;

namespace ZipUtils {

// The components of an item path; both "/" and "\" separate them, since an archive made
// on another system may use either.
QStringList ItemPathParts(const QString& itemPath);

enum class TNext {
    Item,     // a regular file: ItemPath and DeclaredSize describe it
    Skipped,  // a folder, link, device or an entry the library cannot describe
    End,
    Broken,   // the archive cannot be read on
};

// The password question as libarchive asks it: at most once per pass (a wrong password
// fails like a cancelled one); an exception of the question is kept and raised again
// once libarchive has returned.
struct TPasswordAsk {
    const TArchivePasswordCallback* Callback = nullptr;
    QString ArchivePath;
    QByteArray Answer;
    bool Asked = false;
    std::exception_ptr Error;
};

class TArchiveReader {
public:
    TArchiveReader(const QString& archivePath, const TArchivePasswordCallback& password);
    ~TArchiveReader();
    TArchiveReader(const TArchiveReader&) = delete;
    TArchiveReader& operator=(const TArchiveReader&) = delete;

    // Opens the archive and reads its first entry; false when no enabled format reads it
    // or the first entry is already unreadable.
    bool Open();
    TNext Next();
    QString ItemPath() const { return m_itemPath; }
    // -1 when the archive does not say.
    qint64 DeclaredSize() const { return m_declaredSize; }
    QUuid FormatId() const { return m_formatId; }
    // How many opening attempts Open made (each is logged in debug mode).
    int Attempts() const { return m_attempts; }
    // The library's last error text.
    QString ErrorText() const;
    archive* Handle() const { return m_archive; }
    // Raises again what the password question raised inside the library.
    void RaiseCallbackError();

private:
    bool TryOpen(bool raw, int attempt);
    void Close();
    TNext Describe(int result);

    QString m_path;
    TPasswordAsk m_ask;
    archive* m_archive = nullptr;
    archive_entry* m_entry = nullptr;
    bool m_raw = false;
    int m_attempts = 0;
    int m_pending = 0;  // the first header's result, handed out by the first Next
    bool m_hasPending = false;
    QUuid m_formatId;
    QString m_itemPath;
    qint64 m_declaredSize = -1;
};

}  // namespace ZipUtils
