#pragma once
// The thin layer every module and personal-data file goes through: plain functions over
// the engine's own handles. Every engine failure becomes an ESQLiteError whose message is
// "[code]: engine message". Texts are UTF-8 in QByteArray unless a QString is taken.
#include <initializer_list>
#include <sqlite3.h>
#include <QByteArray>
#include <QString>
#include "zvErrors.h"

// An engine failure; Code() is the engine's result code (SQLITE_MISUSE for misuse of the
// layer itself, such as a commit without an open transaction).
class ESQLiteError : public EZvError {
public:
    ESQLiteError(int code, const QString& message) : EZvError(message), m_code(code) {}
    int Code() const { return m_code; }
    // "[code]: message", the one form engine failures are reported in.
    static ESQLiteError FromEngine(int code, const char* engineMessage);

private:
    int m_code;
};

// A memory block bound as a blob (copied by the engine when bound).
struct TSqlBlob {
    const void* data = nullptr;
    int size = 0;
    TSqlBlob(const void* d, int n) : data(d), size(n) {}
    explicit TSqlBlob(const QByteArray& b) : data(b.constData()), size(int(b.size())) {}
};

// One parameter value of sql_exec_params and the scalar questions. Only the kinds the
// layer knows how to bind can be built, so an unknown kind is a compile error.
class TSqlParam {
public:
    enum class Kind { Int, Text, Blob };
    TSqlParam(int v) : m_kind(Kind::Int), m_int(v) {}
    TSqlParam(qint64 v) : m_kind(Kind::Int), m_int(v) {}
    TSqlParam(bool v) : m_kind(Kind::Int), m_int(v ? 1 : 0) {}
    TSqlParam(char c) : m_kind(Kind::Text), m_text(1, c) {}
    TSqlParam(QChar c) : m_kind(Kind::Text), m_text(QString(c).toUtf8()) {}
    TSqlParam(const char* s) : m_kind(Kind::Text), m_text(s) {}
    TSqlParam(const QByteArray& s) : m_kind(Kind::Text), m_text(s) {}
    TSqlParam(const QString& s) : m_kind(Kind::Text), m_text(s.toUtf8()) {}
    TSqlParam(const TSqlBlob& b) : m_kind(Kind::Blob), m_blob(b) {}
    // Any other pointer would silently turn into a Boolean.
    template <typename T> TSqlParam(const T*) = delete;

    // Binds the value to parameter n of the statement; an empty text or blob binds NULL.
    void Bind(sqlite3_stmt* stmt, int n) const;

private:
    Kind m_kind;
    qint64 m_int = 0;
    QByteArray m_text;
    TSqlBlob m_blob{nullptr, 0};
};

using TSqlParams = std::initializer_list<TSqlParam>;

// Opening. sql_open opens an existing file only (a missing file fails instead of leaving
// an empty database behind); sql_create opens the file and makes it when it is missing.
// Both raise "Error opening database: ..." on failure, set a 10 s busy time-out and
// register the program's SQL functions and collation. Connections run in serialized
// mode, so one handle may be used from the GUI thread and a worker. Close with
// sqlite3_close (or sql_close).
sqlite3* sql_open(const QString& fileName);
sqlite3* sql_create(const QString& fileName);
// For a database that only caches what the program can build again (a Bible's side
// index): the engine no longer syncs it to disk at every commit. The journal still
// undoes a transaction cut short by a crash of the program.
void sql_skip_syncs(sqlite3* db);
void sql_close(sqlite3* db);

// Running statements.
void sql_exec(sqlite3* db, const QByteArray& sql);
bool sql_exec_params(sqlite3* db, const QByteArray& sql, TSqlParams params);
sqlite3_stmt* sql_prepare(sqlite3* db, const QByteArray& sql);
bool sql_step(sqlite3_stmt* stmt);
void sql_finalize(sqlite3* db, sqlite3_stmt* stmt);
void sql_check(sqlite3* db, int resultCode);

// Columns (from 0) and parameters (from 1).
int sql_column_int(sqlite3_stmt* stmt, int column);
qint64 sql_column_int64(sqlite3_stmt* stmt, int column);
QByteArray sql_column_text(sqlite3_stmt* stmt, int column);
QByteArray sql_column_blob(sqlite3_stmt* stmt, int column);
void sql_bind_int(sqlite3_stmt* stmt, int param, int value);
void sql_bind_int64(sqlite3_stmt* stmt, int param, qint64 value);
void sql_bind_text(sqlite3_stmt* stmt, int param, const QByteArray& utf8);
void sql_bind_blob(sqlite3_stmt* stmt, int param, const QByteArray& bytes);
void sql_bind_blob_ptr(sqlite3_stmt* stmt, int param, const void* data, int size);
void sql_bind_params(sqlite3_stmt* stmt, TSqlParams params);

// A prepared statement that finalizes itself; for callers that read rows in a loop.
class TSqlStatement {
public:
    TSqlStatement(sqlite3* db, const QByteArray& sql, TSqlParams params = {});
    ~TSqlStatement();
    TSqlStatement(const TSqlStatement&) = delete;
    TSqlStatement& operator=(const TSqlStatement&) = delete;
    bool Step() { return sql_step(m_stmt); }
    sqlite3_stmt* Handle() const { return m_stmt; }
    int Int(int column) const { return sql_column_int(m_stmt, column); }
    QByteArray Text(int column) const { return sql_column_text(m_stmt, column); }
    QByteArray Blob(int column) const { return sql_column_blob(m_stmt, column); }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Scalar questions: the first column of the first row, or the default without a row.
QByteArray sql_scalar_text(sqlite3* db, const QByteArray& sql, const QByteArray& def,
                           TSqlParams params = {});
int sql_scalar_int(sqlite3* db, const QByteArray& sql, int def, TSqlParams params = {});

// Schema tests. Names compare without regard to (ASCII) case, as the engine does.
bool sql_table_exists(sqlite3* db, const QByteArray& name);
bool sql_column_exists(sqlite3* db, const QByteArray& table, const QByteArray& column);

// Nested transactions, counted per connection. Only the outermost begin and commit reach
// the engine; a rollback at any level dooms the whole transaction, and the outermost
// commit then rolls back and raises "Intermediate rolllback: transaction aborted".
void sql_begin(sqlite3* db);
void sql_commit(sqlite3* db);
void sql_rollback(sqlite3* db);
int sql_transaction_depth(sqlite3* db);

// One level of a nested transaction for the length of a scope: the constructor begins
// it, Commit or Rollback ends it, and a scope left without either (an exception) rolls
// the level back, which dooms the whole transaction. A failure of that rollback is not
// raised from the destructor: the exception already on its way is the one that counts.
class TSqlTransaction {
public:
    explicit TSqlTransaction(sqlite3* db);
    ~TSqlTransaction();
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;

    // Both end the level even when they raise, so the destructor never ends it twice.
    void Commit();
    void Rollback();

private:
    sqlite3* m_db;
    bool m_open = true;
};
