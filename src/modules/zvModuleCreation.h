#pragma once
// Making a new module file: its tables and first config rows in one transaction, then the
// module object of a kind on the open file. The kinds' creators differ only in the tables,
// the rows and what they build afterwards.
#include <memory>
#include <utility>
#include <vector>
#include <QByteArrayList>
#include <QString>
#include "TModuleConfig.h"
#include "zvSqlite.h"

namespace ModuleCreation {

using TConfigRows = std::vector<std::pair<QByteArray, TSqlParam>>;

// Opens (creating when missing) the file with the module connection's settings and writes
// the statements and config rows in one transaction. A failure rolls the transaction back
// and the file is returned in whatever state it then has; only a file that cannot be opened
// raises.
sqlite3* WriteNewFile(const QString& fileName, const QByteArrayList& statements, const TConfigRows& rows);

// The new file opened as a module of class T, which owns the connection from then on.
template <typename T>
std::shared_ptr<T> OpenNew(const QString& fileName, const QByteArrayList& statements, const TConfigRows& rows)
{
    sqlite3* db = WriteNewFile(fileName, statements, rows);
    try {
        auto config = std::make_unique<TModuleConfig>();
        config->ReadFrom(db);
        return std::make_shared<T>(db, std::move(config), fileName);
    } catch (...) {
        sql_close(db);
        throw;
    }
}

} // namespace ModuleCreation
