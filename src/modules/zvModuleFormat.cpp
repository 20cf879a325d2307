#include "zvModuleFormat.h"
#include <QFileInfo>
#include "zvSqlFunctions.h"
#include "zvSqlite.h"

namespace {

constexpr int kBusyTimeoutMs = 10000;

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

} // namespace

void HardenModuleConnection(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

sqlite3* OpenModuleDatabase(const QString& fileName, TModuleOpenMode mode)
{
    // The engine would read an empty name as a temporary database and refuses folders only
    // late; a module is always an existing regular file, named by its absolute path so that
    // a name beginning with "file:" is never read as a URI.
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        RaiseOpenError(SQLITE_CANTOPEN, QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN)));
    const int flags = mode == TModuleOpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    return OpenWithFlags(info.absoluteFilePath().toUtf8(), flags);
}

sqlite3* OpenMemoryModuleDatabase()
{
    return OpenWithFlags(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY);
}
