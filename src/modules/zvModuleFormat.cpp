#include "zvModuleFormat.h"
#include <QFileInfo>
#include <QtGlobal>
#include "zvSqlFunctions.h"
#include "zvSqlite.h"

namespace {

constexpr int kBusyTimeoutMs = 10000;

// What one statement on a module file may cost. A file is data: a view over an endless
// recursive query or a value of a gigabyte must cost the program a moment and some
// megabytes, then be reported, never hang or flood it. Work is counted in the engine's
// own steps, not in time, so a caller that reads rows slowly is never cut off; the budget
// is about a second of engine work, far above what any real module's statement needs.
constexpr int kStepsPerCheck = 10000;
constexpr qint64 kStepBudget = 100'000'000;
constexpr int kLongestValue = 100 * 1024 * 1024;

// The steps of the statement running on one connection. Owned by the connection: the
// engine frees it when the connection closes (the destructor of a function only it knows).
struct TStatementBudget {
    qint64 checks = 0;
};

int CountStatementStart(unsigned, void* context, void*, void*)
{
    static_cast<TStatementBudget*>(context)->checks = 0;
    return 0;
}

int SpendSteps(void* context)
{
    auto* budget = static_cast<TStatementBudget*>(context);
    return ++budget->checks > kStepBudget / kStepsPerCheck ? 1 : 0;
}

void NoOp(sqlite3_context*, int, sqlite3_value**) {}

void BoundStatements(sqlite3* db)
{
    auto* budget = new TStatementBudget;
    const int rc = sqlite3_create_function_v2(db, "zv_statement_budget", 0, SQLITE_UTF8, budget, NoOp, nullptr,
                                              nullptr, [](void* p) { delete static_cast<TStatementBudget*>(p); });
    if (rc != SQLITE_OK)
        return;  // the engine freed the budget already
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatementStart, budget);
    sqlite3_progress_handler(db, kStepsPerCheck, SpendSteps, budget);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
}

[[noreturn]] void RaiseOpenError(int code, const QString& message)
{
    throw ESQLiteError(code, QStringLiteral("Error opening database: ") + message);
}

sqlite3* OpenWithFlags(const QByteArray& name, int flags)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = RegisterSqlFunctions(db);
    }
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        RaiseOpenError(rc, message);
    }
    HardenModuleConnection(db);
    return db;
}

// A save that was cut short (the program ended, or the disk refused the file, in the middle
// of writing) leaves the module's rollback journal beside it. Only a connection that may
// write can roll the file back to its last saved state; until one has, every read-only
// reader is refused, and a user's own notes would no longer load at all. Where the file
// cannot be written either, the read that follows reports it as before.
void FinishInterruptedSave(const QString& path)
{
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) ==
        SQLITE_OK) {
        HardenModuleConnection(db);
        // The first read of the schema is where the engine finds the journal and rolls back.
        sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

} // namespace

// Besides defensive mode and an untrusted schema, every statement is bounded: about a
// second of engine work (then it fails with SQLITE_INTERRUPT) and values of at most
// 100 MB (SQLITE_TOOBIG).
void HardenModuleConnection(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    BoundStatements(db);
}

sqlite3* OpenModuleDatabase(const QString& fileName, TModuleOpenMode mode)
{
    // The engine would read an empty name as a temporary database and refuses folders only
    // late; a module is always an existing regular file, named by its absolute path so that
    // a name beginning with "file:" is never read as a URI.
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        RaiseOpenError(SQLITE_CANTOPEN, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    const QString path = info.absoluteFilePath();
    if (mode == TModuleOpenMode::ReadOnly)
        FinishInterruptedSave(path);
    const int flags = mode == TModuleOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return OpenWithFlags(path.toUtf8(), flags);
}

sqlite3* OpenMemoryModuleDatabase()
{
    return OpenWithFlags(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}
