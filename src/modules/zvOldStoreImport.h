#pragma once
// The one-time import of the previous major version's personal data store ("user.edb"):
// verse lists and highlights into personal data files, footnotes and verse notes into
// commentaries, subject notes into a book.
//
// The old store is a file of a third-party table component whose format is not known
// here, so it is read only through the reader interface below. This library brings no
// reader: until one is installed (SetOldStoreReader) nothing offers the import and the
// user data manager's one-time imports find nothing to import.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <sqlite3.h>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

class TVolumeManager;

// Field types of the old tables the copier knows.
enum class TOldFieldType { SmallInt, Integer, Word, AutoInc, String, Memo, Other };

// One open table of the old store, walked record by record.
class IOldTable {
public:
    virtual ~IOldTable() = default;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
    // Whether the table has the field (by name, any case).
    virtual bool HasField(const QByteArray& name) const = 0;
    virtual TOldFieldType FieldType(const QByteArray& name) const = 0;
    virtual qint64 AsInteger(const QByteArray& name) const = 0;
    // 8-bit text in the system's code page.
    virtual QByteArray AsText(const QByteArray& name) const = 0;
    // Records, after the filter when one is set.
    virtual int RecordCount() = 0;
    // A filter of the component's own expression language ("(type='G')"); empty: none.
    virtual void SetFilter(const QByteArray& expression) = 0;
};

class IOldStore {
public:
    virtual ~IOldStore() = default;
    virtual bool Exists() const = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    // The table, open and at its first record; raises when there is no such table.
    virtual std::unique_ptr<IOldTable> OpenTable(const QByteArray& name) = 0;
};

namespace OldStoreImport {

// Opens an old store by path (not connected yet).
using TOldStoreReader = std::function<std::unique_ptr<IOldStore>(const QString& path)>;
// Turns HTML (UTF-8) into an RTF document; raises when it cannot.
using THtmlToRtf = std::function<QByteArray(const QByteArray& html)>;
// Installs the reader with the converter for the old HTML notes and, with them, the
// imports the user data manager runs once at start-up; an empty reader takes them away
// again.
void SetOldStoreReader(TOldStoreReader reader, THtmlToRtf htmlToRtf = {});
// Whether an import can be offered at all.
bool ImportAvailable();
// The old store at the path (FindOldUserStore when empty), connected; null when no reader
// is installed or the file does not exist.
std::unique_ptr<IOldStore> ConnectOldStore(const QString& path);

// The old store's path: the first existing file of user.file.paths (section "general"),
// else, outside portable mode, the one under the local data folder's virtual store, else
// the relative name "user.edb".
QString FindOldUserStore();

// Per copied column: how its value is transformed on the way.
enum TColumnTransform : uint8_t {
    ctNone = 0,
    ctVerseIndex = 1,  // integer: an old verse index of 1 or more becomes a packed verse
    ctCommaToBar = 2,  // text: every "," becomes "|"
    ctCallback = 3,    // text: the copy's text callback gives the value
    ctOffset = 4,      // integer: the copy's offset is added
};
// Text callback of a copy: column name, old text, the table at the current record.
using TOldTextCallback = std::function<QByteArray(const QByteArray& column, const QByteArray& text, IOldTable& record)>;

// Copies every record of the old table into the target table inside one nested
// transaction (rolled back and raised on failure); the number of records copied.
int CopyOldTable(IOldStore& store, const QByteArray& oldTable, sqlite3* target, int offset,
                 const TOldTextCallback& callback, const std::vector<uint8_t>& transforms,
                 const QByteArrayList& targetColumns, const QByteArrayList& oldColumns, const QByteArray& targetTable);
int CountOldTableRows(IOldStore& store, const QByteArray& table);

// The imports; an empty path means FindOldUserStore. A store that does not exist imports
// nothing and is no error.
void ImportOldVerseLists(const QString& path, sqlite3* target, const QByteArray& master, const QByteArray& rows);
// Errors are rolled back and swallowed. With merge, volumes whose highlights changed are
// told to read them again (through volumes, when given).
void ImportOldHighlights(const QString& path, sqlite3* target, bool merge, const QByteArray& rows,
                         const QByteArray& master, TVolumeManager* volumes = nullptr);
// The same, but a failure (rolled back) is raised for the caller to report.
void ImportOldHighlightsChecked(const QString& path, sqlite3* target, bool merge, const QByteArray& rows,
                                const QByteArray& master, TVolumeManager* volumes = nullptr);
// True when every note text converted; count: the notes written.
bool ImportOldFootnotes(const QString& path, sqlite3* target, int& count);
bool ImportOldVerseNotes(const QString& path, sqlite3* target, int& count, bool withBookAndChapterNotes);
bool ImportOldSubjectNotes(const QString& path, sqlite3* target, int& count);

struct TOldStoreCounts {
    int VerseLists = 0, Highlights = 0, SubjectNotes = 0, VerseNotes = 0, Footnotes = 0;
};
// False when the store does not exist or cannot be read.
bool CountOldStoreItems(const QString& path, TOldStoreCounts& counts);

// The old link forms of note texts made internal links.
QByteArray FixOldLinks(const QByteArray& text);
// "01,001": the book and chapter of an absolute chapter index given as text.
QByteArray OldChapterKey(const QByteArray& column, const QByteArray& text, IOldTable& record);

// A note text of the old store as RTF. fmt 1 plain text, 2 HTML, others detected; failed
// HTML conversions set failed and keep the text.
QByteArray ConvertOldNoteText(const QByteArray& text, int format, bool& failed);

// The converter SetOldStoreReader installed; without one every HTML note counts as failed.
extern THtmlToRtf HtmlToRtf;

} // namespace OldStoreImport
