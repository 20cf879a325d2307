#pragma once
// The layout of study module files (.zvm): the statements that create their tables, the
// marker of meta topics, and the safe way to open a module file.
//
// Module files come from anywhere (downloads, shared folders), so every connection made
// here refuses to create a missing file, runs in the engine's defensive mode (no writes to
// the schema table, no corrupting pragmas) and does not trust the schema: views and
// triggers in the file cannot call the program's own SQL functions behind its back.
#include <sqlite3.h>
#include <QByteArray>
#include <QString>

namespace ModuleFormat {

// Tables of dictionaries, books and media modules.
inline constexpr const char* CreateTopicsSql =
    "create table topics(id integer primary key, pid integer default 0, subject text, rel_order, "
    "content_type string);";
inline constexpr const char* CreateTopicsOrderIndexSql =
    "CREATE INDEX idx_topics_rel_order on topics(rel_order)";
// Commentaries.
inline constexpr const char* CreateBibleRefsSql =
    "CREATE TABLE bible_refs(topic_id integer primary key AUTOINCREMENT, bi integer, ci integer, "
    "fvi integer, tvi integer, content_type text);";
inline constexpr const char* CreateBibleRefsIndexSql =
    "CREATE INDEX idx_bible_refs on bible_refs(bi, ci, fvi, tvi);";
inline constexpr const char* CreateBibleRefsChapterIndexSql =
    "CREATE INDEX idx_bible_refs_bi_ci on bible_refs(bi, ci);";
// Every module kind.
inline constexpr const char* CreateContentSql =
    "CREATE TABLE content(topic_id integer primary key, data BLOB, data2 blob);";
inline constexpr const char* CreateConfigSql = "CREATE TABLE config(name text, value text);";
// Derived data the program adds to existing files.
inline constexpr const char* CreateContentSearchSql =
    "create table content_search(topic_id integer primary key, data blob)";
inline constexpr const char* CreateContentOrigSql =
    "create table content_orig(topic_id integer primary key, data blob, content_type text)";
inline constexpr const char* CreateWordIndexSql =
    "create table topics_wordindex(id integer, word text, priority integer)";
inline constexpr const char* CreateWordIndexIndexSql =
    "create index idx_topics_wordindex_word on topics_wordindex(word, priority)";
// Reading plans: one statement text, run at once.
inline constexpr const char* CreateReadingPlanSql =
    "create table sessions(id integer primary key, sid integer, itemorder integer, URL text);"
    "create table instance(id integer primary key, sid integer, status text);"
    "create table calendar(id integer primary key, sid integer, wDate text);"
    "create index idx_calendar_sid on calendar(sid);"
    "CREATE TABLE config(name text, value text);";

// First line of every meta topic's content.
inline constexpr const char* MetaMarker = "meta=_zvmgc_";

// The search data version a current module carries in search.index.ver, and the word
// index version written to search.topics.index.ver.
inline constexpr int SearchIndexVersion = 4;
inline constexpr int TopicsIndexVersion = 3;

// The program version a module without `requires` asks for.
inline constexpr const char* DefaultRequiredVersion = "3.0.0.702";

} // namespace ModuleFormat

enum class TModuleOpenMode { ReadOnly, ReadWrite };

// Opens an existing module file (never creates one) in serialized mode with the program's
// SQL functions, a 10 s busy time-out, defensive mode and an untrusted schema. Raises
// ESQLiteError "Error opening database: ..." on failure, also for a missing file or a
// folder. Close with sql_close.
sqlite3* OpenModuleDatabase(const QString& fileName, TModuleOpenMode mode);
// A private in-memory database with the same settings (in-memory dictionaries, tests).
sqlite3* OpenMemoryModuleDatabase();
// Turns on defensive mode and turns off schema trust on a connection made elsewhere
// (sql_open, sql_create): what every module connection runs with.
void HardenModuleConnection(sqlite3* db);
