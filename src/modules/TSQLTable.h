#pragma once
// The common base of the personal data files and of a Bible's side index: one named,
// verse-keyed table of a small SQLite file that also holds a "config" table of name/value
// rows. The base opens or creates the file and the table, works out the table's display
// name and gives it an identity (file name, "-", table name) that settings store.
//
// Verse columns hold a TBCV as a signed 32-bit integer. Every table T comes with a view
// T_bcv that splits the packed columns into book, chapter, verse and count, and an
// INSTEAD OF INSERT trigger on that view that packs them again, so that other tools can
// read and write the files without knowing the packing.
#include <memory>
#include <sqlite3.h>
#include <QByteArray>
#include <QString>
#include "zvConst.h"
#include "zvSqlite.h"

// A connection shared by several tables of one file (the sets of one cross-reference
// file); it is closed when the last table holding it is freed or reopened.
using TSharedDb = std::shared_ptr<sqlite3>;
TSharedDb ShareDb(sqlite3* db);

// The connection handed to a table's constructor: none (the table opens the file itself,
// creating what is missing), a plain handle (owned or borrowed as the owns flag says) or
// a shared handle (held jointly; the owns flag does not apply). A table keeps a prepared
// insert on its connection after indexing; the owner of a borrowed connection closes it
// with sql_close, which waits for that statement, so either may go first.
class TDbArg {
public:
    TDbArg(std::nullptr_t) {}
    TDbArg(sqlite3* db) : m_db(db) {}
    TDbArg(TSharedDb db) : m_shared(std::move(db)) {}
    sqlite3* Raw() const { return m_shared ? m_shared.get() : m_db; }
    const TSharedDb& Shared() const { return m_shared; }

private:
    sqlite3* m_db = nullptr;
    TSharedDb m_shared;
};

// Type codes stored in the "type" row of a file's config table.
namespace SqlTableType {
constexpr int Verses = 10;      // cross references, chapter headings, paragraph marks
constexpr int VerseLists = 11;
constexpr int Highlights = 12;
constexpr int Layouts = 13;
}

class TSQLTable {
public:
    virtual ~TSQLTable();
    TSQLTable(const TSQLTable&) = delete;
    TSQLTable& operator=(const TSQLTable&) = delete;

    sqlite3* Db() const { return m_db.get(); }
    // The connection as a shared handle, for further tables of the same file.
    const TSharedDb& SharedDb() const { return m_db; }
    // File name with extension, "-" and the table name: "my.xrefs.zvm-xrefs".
    const QString& Id() const { return m_id; }
    const QString& FileName() const { return m_fileName; }
    const QByteArray& TableName() const { return m_tableName; }
    const QString& Description() const { return m_description; }
    bool OwnsDb() const { return m_ownsDb; }

    // Closes this table's hold on the connection and opens the file again, for use after
    // another table of the same file was added or dropped. The new connection is owned.
    void Reopen();
    // True when the table exists and has a row; asked once, then cached.
    bool HasRows();
    // True when the file cannot be written by this user; asked once, then cached.
    bool IsReadOnly();
    // Stores the display name in the file. A file that has a config table but no
    // description row gets one, so a new name is not lost when the file is opened again.
    void SetDescription(const QString& text);

    virtual int GetTypeCode() const = 0;
    // Creates the kind's table, indexes, view and trigger when the table is missing; a file
    // that already has the table is left alone. Any failure (a full disk, a read-only
    // file that lacks the table) is rolled back and raised.
    virtual void CreateTable() = 0;

    // A table or other schema name as a quoted SQL identifier.
    static QByteArray QuoteName(const QByteArray& name);

protected:
    TSQLTable(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb);
    // Whether connections this table opens itself run with the hardened settings of module
    // files (files that may come from anywhere).
    virtual bool HardenedConnection() const { return false; }
    // The rest of construction, run by each kind's constructor once the kind's own
    // CreateTable and GetTypeCode can be called: opens or creates the file when no
    // connection was given, then works out the description and Id.
    void Open(const QString& description);

    // TableName quoted, optionally with a suffix ("_master", "_bcv").
    QByteArray Quoted(const char* suffix = "") const { return QuoteName(m_tableName + suffix); }
    // Runs the statements in one (nested) transaction; on failure it rolls back and
    // raises the failure.
    template <typename F>
    void InTransaction(F&& body);
    // The usual creation frame: nothing when the main table exists, else the statements
    // in one transaction, then the config table when withConfig and it is missing.
    void CreateObjects(const QByteArray& mainTable, const QByteArray& statements, bool withConfig);
    void CreateConfigTable();
    // Runs an insert through a statement prepared once per table and connection; indexing
    // a Bible writes tens of thousands of rows.
    void CachedInsert(const QByteArray& sql, TSqlParams params);

private:
    void DropCachedInsert();

    void ReadDescription();

    TSharedDb m_db;
    QString m_id;
    QString m_fileName;
    QByteArray m_tableName;
    QString m_description;
    bool m_ownsDb = false;
    int m_readOnlyCache = -1;  // -1 not asked yet, 0 writable, 1 read-only
    int m_hasRowsCache = -1;   // -1 not asked yet, 0 no row or no table, 1 has rows
    sqlite3_stmt* m_insert = nullptr;
    QByteArray m_insertSql;
};

// SQL expressions over packed verse columns.
namespace SqlBcv {
// "(x & 2130706432)>>24 AS b, ..." for the given column and output names; count may be
// null when the view shows no count.
QByteArray Split(const char* column, const char* book, const char* chapter, const char* verse,
                 const char* count = nullptr);
// "(new.b<<24)+(new.c<<16)+(new.v<<8)+new.n" (count "0" when null).
QByteArray Pack(const char* book, const char* chapter, const char* verse, const char* count = nullptr);
// A TBCV as the signed 32-bit integer stored in the file.
inline int ToSql(TBCV v) { return int(int32_t(v)); }
inline TBCV FromSql(int v) { return TBCV(uint32_t(v)); }
// Column readers for file data: a value that does not fit 32 bits raises ERangeError
// instead of being cut to its low bits.
int Column32(const TSqlStatement& st, int column);
inline TBCV ColumnBcv(const TSqlStatement& st, int column) { return FromSql(Column32(st, column)); }
}

template <typename F>
void TSQLTable::InTransaction(F&& body)
{
    TSqlTransaction transaction(Db());
    body();
    transaction.Commit();
}
