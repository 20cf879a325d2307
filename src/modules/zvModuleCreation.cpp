/*
 * Creates a module file on a hardened connection, running the caller's statements before the
 * config rows because the inserts need the config table those statements make.
 */
#include "zvModuleCreation.h"
#include "zvModuleFormat.h"

namespace ModuleCreation {

sqlite3* WriteNewFile(const QString& fileName, const QByteArrayList& statements, const TConfigRows& rows)
{
    sqlite3* db = sql_create(fileName);
    HardenModuleConnection(db);
    try {
        // Set before the transaction opens, since SQLite refuses to change this level inside one.
        sql_exec(db, "pragma synchronous=full;");
        try {
            TSqlTransaction transaction(db);
            for (const QByteArray& sql : statements)
                sql_exec(db, sql);
            for (const auto& [name, value] : rows)
                sql_exec_params(db, "insert into config(name,value) values(?,?);", {name, value});
            transaction.Commit();
        } catch (const std::exception&) {
            // A module without its tables reports that when it is used.
        }
    } catch (...) {
        sql_close(db);
        throw;
    }
    return db;
}

} // namespace ModuleCreation
