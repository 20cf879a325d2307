#pragma once
// Checks a study module file must pass before it is registered, and the words a failed
// file is reported in. Module files come from anywhere (downloads, copies cut short,
// files renamed by mistake): one that is not a database, is damaged, or lacks the tables
// its kind reads is reported at start-up, never taken in and found out later as empty
// topics, and never skipped in silence.
#include <sqlite3.h>
#include <QString>
#include "zvErrors.h"

namespace ModuleChecks {

// A module file that cannot be used; the message is already in the reader's words.
class EModuleFileFault : public EZvError {
public:
    using EZvError::EZvError;
};

// Every table and column the module object of this config `type` (1 to 4) reads; raises
// EModuleFileFault naming what is missing. Reading plans (5) are not checked here.
void CheckTables(sqlite3* db, int type);
// The engine's quick check of the file's structure (pages, b-trees, record sizes); raises
// EModuleFileFault on any finding, also for a file cut short.
void CheckIntegrity(sqlite3* db);
// A table the program reads that is a view is refused as damaged (EModuleFileFault)
// before anything is read: a module is data, and a view would make reading it run the
// file's own query.
void CheckPlainTables(sqlite3* db);
// A study module (not a personal file, whose views of verses are the program's own)
// carrying a trigger is refused the same way: writing the program's own indexes into it
// would run the file's code.
void CheckNoTriggers(sqlite3* db);
// The config table is read first: a database without one is no module (EModuleFileFault).
void CheckHasConfig(sqlite3* db);

// A file offered for installation is checked to be a module of its kind before it is
// installed, so junk is refused with the reason rather than installed and found out at
// the next start. A Bible text (by its extension) is text, no larger than
// MaxBibleTextBytes, with a line for every verse its scope holds; any other module file
// is a database with a config table naming a known kind, no views where tables belong,
// no triggers, a sound structure and every table its kind reads. Raises
// EModuleFileFault, or the engine's error (see DescribeFailure for the words).
void CheckInstallable(const QString& path);
inline constexpr qint64 MaxBibleTextBytes = 256 * 1024 * 1024;
// The same check on the first bytes of such a file alone (at least HeadSize of them, or
// all of a shorter file), while it is still being extracted: a file of zeros is refused
// after its first block, never written whole first.
void CheckInstallableHead(const QString& fileName, const QByteArray& head);
inline constexpr int HeadSize = 16;

// The text a failure is recorded with: what is wrong in plain words, then the technical
// detail in parentheses for a bug report.
QString DescribeFailure(const std::exception& e);

} // namespace ModuleChecks
