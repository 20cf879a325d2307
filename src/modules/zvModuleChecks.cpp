#include "zvModuleChecks.h"
#include "TModule.h"
#include "zvLanguage.h"
#include "zvSqlite.h"

namespace ModuleChecks {

namespace {

// What each kind reads, as statements that prepare only when every table and column is
// there ("limit 0": nothing is read).
const char* const kDictionaryReads[] = {
    "select id, pid, rel_order, subject, content_type from topics limit 0",
    "select topic_id, data from content limit 0",
};
const char* const kCommentaryReads[] = {
    "select topic_id, bi, ci, fvi, tvi, content_type from bible_refs limit 0",
    "select topic_id, data from content limit 0",
};

QString WithDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + u')';
}

[[noreturn]] void Raise(const QByteArray& key, const QString& detail)
{
    throw EModuleFileFault(WithDetail(Translate(key), detail));
}

} // namespace

void CheckPlainTables(sqlite3* db)
{
    // Names compare without regard to case, as the engine does.
    const QByteArray name = sql_scalar_text(
        db,
        "select name from sqlite_master where type = 'view' and lower(name) in "
        "('config', 'topics', 'content', 'bible_refs', 'content_search', 'content_orig', 'topics_wordindex', "
        "'sessions', 'instance', 'calendar') limit 1",
        QByteArray());
    if (!name.isEmpty())
        Raise("rc_modfail_views", QString::fromUtf8(name));
}

void CheckNoTriggers(sqlite3* db)
{
    const QByteArray name =
        sql_scalar_text(db, "select name from sqlite_master where type = 'trigger' limit 1", QByteArray());
    if (!name.isEmpty())
        Raise("rc_modfail_views", QString::fromUtf8(name));
}

void CheckHasConfig(sqlite3* db)
{
    if (!sql_table_exists(db, "config"))
        Raise("rc_modfail_noconfig", {});
}

void CheckTables(sqlite3* db, int type)
{
    if (type < 1 || type > 4)
        return;
    for (const char* sql : type == 2 ? kCommentaryReads : kDictionaryReads) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            Raise("rc_modfail_tables", detail);
        }
        sqlite3_finalize(st);
    }
}

void CheckIntegrity(sqlite3* db)
{
    // Each finding is one row; "ok" alone means none. The first finding is detail enough.
    QByteArray first;
    try {
        TSqlStatement st(db, "pragma quick_check(1)");
        if (st.Step())
            first = st.Text(0);
    } catch (const ESQLiteError& e) {
        Raise("rc_modfail_damaged", e.Message());
    }
    if (first != "ok")
        Raise("rc_modfail_damaged", QString::fromUtf8(first));
}

QString DescribeFailure(const std::exception& e)
{
    if (dynamic_cast<const EModuleFileFault*>(&e))
        return ExceptionMessage(e);
    if (const auto* sql = dynamic_cast<const ESQLiteError*>(&e)) {
        switch (sql->Code() & 0xFF) {
        case SQLITE_NOTADB:
            return WithDetail(Translate("rc_modfail_notdb"), sql->Message());
        case SQLITE_CORRUPT:
            return WithDetail(Translate("rc_modfail_damaged"), sql->Message());
        case SQLITE_INTERRUPT:
        case SQLITE_TOOBIG:
        case SQLITE_NOMEM:
            return WithDetail(Translate("rc_modfail_costly"), sql->Message());
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return WithDetail(Translate("rc_modfail_unreadable"), sql->Message());
        default:
            break;
        }
    }
    return ExceptionMessage(e);
}

} // namespace ModuleChecks
