#include "zvSqlite.h"
#include <climits>
#include <mutex>
#include <unordered_map>
#include <QFileInfo>
#include "zvSqlFunctions.h"

namespace {

constexpr int kBusyTimeoutMs = 10000;

// Holds the connection's own mutex (recursive in serialized mode) so that the error text
// read after a failed call is the one that call left, not another thread's.
class TDbLock {
public:
    explicit TDbLock(sqlite3* db) : m_mutex(db ? sqlite3_db_mutex(db) : nullptr) { sqlite3_mutex_enter(m_mutex); }
    ~TDbLock() { sqlite3_mutex_leave(m_mutex); }
    TDbLock(const TDbLock&) = delete;
    TDbLock& operator=(const TDbLock&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

[[noreturn]] void RaiseEngine(sqlite3* db, int code)
{
    throw ESQLiteError::FromEngine(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// ---- transaction state -----------------------------------------------------------------

// One per connection: created on first use, freed by the engine when the connection closes
// (it is the user data of a small function registered on the connection), so a closed
// handle whose address is reused never inherits a stale depth.
struct TTxnState {
    sqlite3* db;
    int depth = 0;
    bool aborted = false;
};

std::mutex g_txnMutex;
std::unordered_map<sqlite3*, TTxnState*> g_txnStates;

void DropTxnState(void* p)
{
    auto* state = static_cast<TTxnState*>(p);
    {
        std::lock_guard<std::mutex> lock(g_txnMutex);
        auto it = g_txnStates.find(state->db);
        if (it != g_txnStates.end() && it->second == state)
            g_txnStates.erase(it);
    }
    delete state;
}

// select zv_transaction_depth(): the layer's nesting depth, handy when tracing a file.
void SqlTxnDepth(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, static_cast<TTxnState*>(sqlite3_user_data(ctx))->depth);
}

TTxnState& TxnState(sqlite3* db)
{
    {
        std::lock_guard<std::mutex> lock(g_txnMutex);
        auto it = g_txnStates.find(db);
        if (it != g_txnStates.end())
            return *it->second;
    }
    auto* state = new TTxnState{db};
    // On failure the engine itself calls DropTxnState, which frees the state.
    const int rc = sqlite3_create_function_v2(db, "zv_transaction_depth", 0, SQLITE_UTF8, state,
                                              SqlTxnDepth, nullptr, nullptr, DropTxnState);
    if (rc != SQLITE_OK)
        RaiseEngine(db, rc);
    std::lock_guard<std::mutex> lock(g_txnMutex);
    g_txnStates[db] = state;
    return *state;
}

// Rolls the engine back when it still holds a transaction; the engine ends some
// transactions on its own after I/O or full-disk errors, and a second "rollback" would fail.
void RollbackEngine(sqlite3* db)
{
    if (!sqlite3_get_autocommit(db))
        sql_exec(db, "rollback");
}

sqlite3* OpenDatabase(const QString& fileName, int flags)
{
    // An empty name would give a private temporary database, and the engine reads a name
    // that begins with "file:" as a URI with options; an absolute path is always a file.
    if (fileName.isEmpty())
        throw ESQLiteError(SQLITE_CANTOPEN, QStringLiteral("Error opening database: ")
                                                + QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    const QByteArray path = QFileInfo(fileName).absoluteFilePath().toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    int failure = rc;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        failure = RegisterSqlFunctions(db);
    }
    if (failure != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(failure));
        sqlite3_close(db);
        throw ESQLiteError(failure, QStringLiteral("Error opening database: ") + message);
    }
    try {
        TxnState(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

} // namespace

ESQLiteError ESQLiteError::FromEngine(int code, const char* engineMessage)
{
    return ESQLiteError(code, QStringLiteral("[%1]: %2").arg(code).arg(QString::fromUtf8(engineMessage)));
}

// ---- parameters ------------------------------------------------------------------------

void TSqlParam::Bind(sqlite3_stmt* stmt, int n) const
{
    switch (m_kind) {
    case Kind::Int:
        sql_bind_int64(stmt, n, m_int);
        break;
    case Kind::Text:
        sql_bind_text(stmt, n, m_text);
        break;
    case Kind::Blob:
        sql_bind_blob_ptr(stmt, n, m_blob.data, m_blob.size);
        break;
    }
}

// ---- opening and running ---------------------------------------------------------------

sqlite3* sql_open(const QString& fileName)
{
    return OpenDatabase(fileName, SQLITE_OPEN_READWRITE);
}

sqlite3* sql_create(const QString& fileName)
{
    return OpenDatabase(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void sql_skip_syncs(sqlite3* db)
{
    sql_exec(db, "pragma synchronous=off");
}

void sql_close(sqlite3* db)
{
    sqlite3_close_v2(db);
}

void sql_check(sqlite3* db, int resultCode)
{
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE)
        return;
    RaiseEngine(db, resultCode);
}

void sql_exec(sqlite3* db, const QByteArray& sql)
{
    TDbLock lock(db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QByteArray message = error ? QByteArray(error) : QByteArray(sqlite3_errmsg(db));
        sqlite3_free(error);
        throw ESQLiteError::FromEngine(rc, message.constData());
    }
}

sqlite3_stmt* sql_prepare(sqlite3* db, const QByteArray& sql)
{
    TDbLock lock(db);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    sql_check(db, rc);
    // Text without any statement (blank, a comment) gives no handle; no caller can use that.
    if (!stmt)
        throw ESQLiteError::FromEngine(SQLITE_MISUSE, "no SQL statement in the text");
    return stmt;
}

bool sql_step(sqlite3_stmt* stmt)
{
    sqlite3* db = sqlite3_db_handle(stmt);
    TDbLock lock(db);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    RaiseEngine(db, rc);
}

void sql_finalize(sqlite3* db, sqlite3_stmt* stmt)
{
    TDbLock lock(db);
    sql_check(db, sqlite3_finalize(stmt));
}

bool sql_exec_params(sqlite3* db, const QByteArray& sql, TSqlParams params)
{
    TSqlStatement st(db, sql, params);
    return st.Step();
}

// ---- columns and parameters ------------------------------------------------------------

int sql_column_int(sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_int(stmt, column);
}

qint64 sql_column_int64(sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_int64(stmt, column);
}

QByteArray sql_column_text(sqlite3_stmt* stmt, int column)
{
    const unsigned char* p = sqlite3_column_text(stmt, column);
    const int n = sqlite3_column_bytes(stmt, column);
    return p && n > 0 ? QByteArray(reinterpret_cast<const char*>(p), n) : QByteArray();
}

QByteArray sql_column_blob(sqlite3_stmt* stmt, int column)
{
    const void* p = sqlite3_column_blob(stmt, column);
    const int n = sqlite3_column_bytes(stmt, column);
    return p && n > 0 ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

namespace {
void CheckBind(sqlite3_stmt* stmt, int rc)
{
    if (rc != SQLITE_OK)
        RaiseEngine(sqlite3_db_handle(stmt), rc);
}
}

void sql_bind_int(sqlite3_stmt* stmt, int param, int value)
{
    CheckBind(stmt, sqlite3_bind_int(stmt, param, value));
}

void sql_bind_int64(sqlite3_stmt* stmt, int param, qint64 value)
{
    CheckBind(stmt, sqlite3_bind_int64(stmt, param, value));
}

// An empty text or blob binds NULL explicitly: a statement that is reset and bound again
// must not keep the previous row's value.
void sql_bind_text(sqlite3_stmt* stmt, int param, const QByteArray& utf8)
{
    CheckBind(stmt, utf8.isEmpty() ? sqlite3_bind_null(stmt, param)
                                   : sqlite3_bind_text(stmt, param, utf8.constData(), int(utf8.size()),
                                                       SQLITE_TRANSIENT));
}

void sql_bind_blob(sqlite3_stmt* stmt, int param, const QByteArray& bytes)
{
    CheckBind(stmt, bytes.isEmpty() ? sqlite3_bind_null(stmt, param)
                                    : sqlite3_bind_blob(stmt, param, bytes.constData(), int(bytes.size()),
                                                        SQLITE_TRANSIENT));
}

void sql_bind_blob_ptr(sqlite3_stmt* stmt, int param, const void* data, int size)
{
    CheckRange(size, 0, INT_MAX);
    CheckBind(stmt, sqlite3_bind_blob(stmt, param, data, size, SQLITE_TRANSIENT));
}

void sql_bind_params(sqlite3_stmt* stmt, TSqlParams params)
{
    int n = 1;
    for (const TSqlParam& p : params)
        p.Bind(stmt, n++);
}

TSqlStatement::TSqlStatement(sqlite3* db, const QByteArray& sql, TSqlParams params)
    : m_stmt(sql_prepare(db, sql))
{
    try {
        sql_bind_params(m_stmt, params);
    } catch (...) {
        sqlite3_finalize(m_stmt);
        throw;
    }
}

TSqlStatement::~TSqlStatement()
{
    // The failure of a step was already raised by sql_step; finalizing repeats its code.
    sqlite3_finalize(m_stmt);
}

// ---- scalar questions and schema -------------------------------------------------------

QByteArray sql_scalar_text(sqlite3* db, const QByteArray& sql, const QByteArray& def, TSqlParams params)
{
    TSqlStatement st(db, sql, params);
    return st.Step() ? st.Text(0) : def;
}

int sql_scalar_int(sqlite3* db, const QByteArray& sql, int def, TSqlParams params)
{
    TSqlStatement st(db, sql, params);
    return st.Step() ? st.Int(0) : def;
}

bool sql_table_exists(sqlite3* db, const QByteArray& name)
{
    return sql_exec_params(db, "select 1 from sqlite_master where name = ? collate nocase", {name});
}

bool sql_column_exists(sqlite3* db, const QByteArray& table, const QByteArray& column)
{
    // The engine's own column list, not the CREATE text: that text may span lines, quote
    // names or hold the column name inside another one.
    return sql_exec_params(db,
                           "select 1 from sqlite_master m, pragma_table_info(m.name) c "
                           "where m.type = 'table' and m.name = ?1 collate nocase "
                           "and c.name = ?2 collate nocase",
                           {table, column});
}

// ---- transactions ----------------------------------------------------------------------

void sql_begin(sqlite3* db)
{
    TDbLock lock(db);
    TTxnState& t = TxnState(db);
    if (t.depth == 0) {
        t.aborted = false;
        sql_exec(db, "begin");
    }
    ++t.depth;
}

void sql_rollback(sqlite3* db)
{
    TDbLock lock(db);
    TTxnState& t = TxnState(db);
    if (t.depth <= 0)
        throw ESQLiteError::FromEngine(SQLITE_MISUSE, "rollback without an open transaction");
    t.aborted = true;  // stays set, so an outer level learns of the abort
    if (--t.depth == 0)
        RollbackEngine(db);
}

void sql_commit(sqlite3* db)
{
    TDbLock lock(db);
    TTxnState& t = TxnState(db);
    if (t.depth <= 0)
        throw ESQLiteError::FromEngine(SQLITE_MISUSE, "commit without an open transaction");
    if (--t.depth > 0)
        return;
    if (t.aborted) {
        RollbackEngine(db);
        throw ESQLiteError(SQLITE_ABORT, QStringLiteral("Intermediate rolllback: transaction aborted"));
    }
    try {
        sql_exec(db, "commit");
    } catch (...) {
        // A failed commit (a busy or full disk) would leave the engine inside a transaction
        // that no level of the caller still counts; end it so the connection stays usable.
        try {
            RollbackEngine(db);
        } catch (...) {
        }
        throw;
    }
}

TSqlTransaction::TSqlTransaction(sqlite3* db) : m_db(db)
{
    sql_begin(db);
}

TSqlTransaction::~TSqlTransaction()
{
    if (!m_open)
        return;
    try {
        sql_rollback(m_db);
    } catch (...) {
        // The engine may already have ended the transaction; the first failure counts.
    }
}

void TSqlTransaction::Commit()
{
    m_open = false;
    sql_commit(m_db);
}

void TSqlTransaction::Rollback()
{
    m_open = false;
    sql_rollback(m_db);
}

int sql_transaction_depth(sqlite3* db)
{
    std::lock_guard<std::mutex> lock(g_txnMutex);
    auto it = g_txnStates.find(db);
    return it == g_txnStates.end() ? 0 : it->second->depth;
}
