/*
 * Gives a data table its working frame over one SQLite file: the connection, a prepared insert,
 * the description and the transactions. The constructor only takes over a connection that was
 * handed in; Open, called later by the derived kind, opens the file when there was none and then
 * works out description and Id. The connection sits in a shared pointer whose deleter decides
 * whether letting go closes it. The prepared insert belongs to that connection, so it is finalized
 * before the connection is let go. The functions at the end build the SQL text that splits and
 * packs verse columns.
 */
#include "TSQLTable.h"
#include "zvModuleFormat.h"
#include <climits>
#include <QFileInfo>
#include "zvLanguage.h"

TSharedDb ShareDb(sqlite3* db)
{
    return TSharedDb(db, [](sqlite3* p) { sql_close(p); });
}

namespace {
TSharedDb Borrow(sqlite3* db)
{
    // The empty deleter leaves closing to whoever owns the handle.
    return TSharedDb(db, [](sqlite3*) {});
}

QByteArray DescriptionKey(const QByteArray& table)
{
    return "tables." + table + ".description";
}
}

TSQLTable::TSQLTable(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb)
    : m_fileName(fileName), m_tableName(tableName), m_ownsDb(ownsDb)
{
    // A shared handle overrides the owns flag. With no handle at all m_db stays empty, which is
    // how Open knows that it must open the file itself.
    if (db.Shared()) {
        m_db = db.Shared();
        m_ownsDb = true;
    } else if (db.Raw()) {
        m_db = ownsDb ? ShareDb(db.Raw()) : Borrow(db.Raw());
    }
}

TSQLTable::~TSQLTable()
{
    // This body runs before m_db is released, so the statement is finalized while its connection
    // is still held.
    DropCachedInsert();
}

void TSQLTable::DropCachedInsert()
{
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    m_insertSql.clear();
}

void TSQLTable::CachedInsert(const QByteArray& sql, TSqlParams params)
{
    if (m_insert && m_insertSql != sql)
        DropCachedInsert();
    if (!m_insert) {
        m_insert = sql_prepare(Db(), sql);
        m_insertSql = sql;
    }
    // An earlier run that ended in an exception would have skipped the reset below, and SQLite
    // refuses to bind to a statement that is still running.
    sqlite3_reset(m_insert);
    sql_bind_params(m_insert, params);
    sql_step(m_insert);
    sqlite3_reset(m_insert);
}

void TSQLTable::Open(const QString& description)
{
    if (!m_db) {
        m_db = ShareDb(sql_create(m_fileName));
        m_ownsDb = true;
        if (HardenedConnection())
            HardenModuleConnection(Db());
        // Has to come before the inserts, which need the config table.
        CreateTable();
        if (!description.isEmpty())
            sql_exec_params(Db(), "insert into config(name, value) values(?, ?)",
                            {DescriptionKey(m_tableName), description});
        if (!sql_exec_params(Db(), "select 1 from config where name = 'type'", {}))
            sql_exec_params(Db(), "insert into config(name, value) values('type', ?)", {GetTypeCode()});
    }
    m_description = description;
    if (m_description.isEmpty() && sql_table_exists(Db(), "config"))
        ReadDescription();
    // Last resort is the file name up to its last dot: "my.xrefs.zvm" gives "my.xrefs".
    if (m_description.isEmpty())
        m_description = QFileInfo(m_fileName).completeBaseName();
    m_id = QFileInfo(m_fileName).fileName() + QLatin1Char('-') + QString::fromUtf8(m_tableName);
}

void TSQLTable::ReadDescription()
{
    const QByteArray key = DescriptionKey(m_tableName);
    const QByteArray localized =
        sql_scalar_text(Db(), "select value from config where name = ?", {}, {key + ".localized"});
    if (!localized.isEmpty())
        m_description = Translate(localized);
    // A key that no language file knows translates to "...": fall back to the plain row.
    if (m_description.isEmpty() || m_description == QLatin1String("..."))
        m_description = QString::fromUtf8(sql_scalar_text(Db(), "select value from config where name = ?", {}, {key}));
}

void TSQLTable::Reopen()
{
    // Open first: when the file cannot be opened the table keeps its working connection.
    TSharedDb fresh = ShareDb(sql_open(m_fileName));
    if (HardenedConnection())
        HardenModuleConnection(fresh.get());
    // The statement was prepared on the old connection and cannot run on the new one; the next
    // CachedInsert prepares it again.
    DropCachedInsert();
    m_db = std::move(fresh);
    m_ownsDb = true;
}

bool TSQLTable::HasRows()
{
    if (m_hasRowsCache == -1) {
        // Stored before the query, so a failed read is remembered as "no rows" and not tried
        // again.
        m_hasRowsCache = 0;
        try {
            if (sql_table_exists(Db(), m_tableName)
                && sql_exec_params(Db(), "select 1 from " + Quoted() + " limit 1", {}))
                m_hasRowsCache = 1;
        } catch (const ESQLiteError&) {
            // A table that cannot be read has nothing to show.
        }
    }
    return m_hasRowsCache == 1;
}

bool TSQLTable::IsReadOnly()
{
    if (m_readOnlyCache == -1) {
        // Marked read-only (no owner write bit; an administrator could still write it) or
        // not writable for this user.
        const QFileInfo info(m_fileName);
        // A file that does not exist counts as writable.
        m_readOnlyCache =
            info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) ? 1 : 0;
    }
    return m_readOnlyCache == 1;
}

void TSQLTable::SetDescription(const QString& text)
{
    m_description = text;
    const QByteArray key = DescriptionKey(m_tableName);
    InTransaction([&] {
        sql_exec_params(Db(), "update config set value = ? where name = ?", {text, key});
        // SQLite counts the rows an update matched, even when the value stays the same, so storing
        // an unchanged name adds no second row.
        if (sqlite3_changes(Db()) == 0)
            sql_exec_params(Db(), "insert into config(name, value) values(?, ?)", {key, text});
    });
}

QByteArray TSQLTable::QuoteName(const QByteArray& name)
{
    // An inner quote is doubled: my"t becomes "my""t".
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

void TSQLTable::CreateConfigTable()
{
    if (!sql_table_exists(Db(), "config"))
        sql_exec(Db(), "CREATE TABLE config(name text, value text)");
}

void TSQLTable::CreateObjects(const QByteArray& mainTable, const QByteArray& statements, bool withConfig)
{
    // One transaction covers both steps, so a failure in the config table also takes back the main
    // table.
    InTransaction([&] {
        if (!sql_table_exists(Db(), mainTable))
            sql_exec(Db(), statements);
        if (withConfig)
            CreateConfigTable();
    });
}

namespace SqlBcv {

int Column32(const TSqlStatement& st, int column)
{
    return int(CheckRange(sql_column_int64(st.Handle(), column), INT32_MIN, INT32_MAX));
}

QByteArray Split(const char* column, const char* book, const char* chapter, const char* verse,
                 const char* count)
{
    const QByteArray c(column);
    // 16974081 splits into book 1, chapter 3, verse 1, count 1. The book mask leaves out the sign
    // bit, so a book reads as 0 to 127 even from a negative value.
    QByteArray s = "(" + c + " & 2130706432)>>24 AS " + book + ", (" + c + " & 16711680)>>16 AS " + chapter
                 + ", (" + c + " & 65280)>>8 AS " + verse;
    if (count)
        s += ", (" + c + " & 255) AS " + count;
    return s;
}

QByteArray Pack(const char* book, const char* chapter, const char* verse, const char* count)
{
    // The parentheses are needed because + binds tighter than << in SQL.
    return QByteArray("(new.") + book + "<<24)+(new." + chapter + "<<16)+(new." + verse + "<<8)+"
         + (count ? QByteArray("new.") + count : QByteArray("0"));
}

}
