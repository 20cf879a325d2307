// Search data: the plain UTF-16 text of every topic in content_search, which the book
// search scans instead of the formatted content. Built once per run when found stale.
#include "TModule.h"
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvContentType.h"
#include "zvEncoding.h"
#include "zvModuleFormat.h"
#include "zvSearchData.h"
#include "zvSqlite.h"

using ModuleTexts::EscapeAmpersands;
using ModuleTexts::TranslateFormat;

QString TModule::ContentToPlainText(const QByteArray& content, const QByteArray& contentType) const
{
    QString text;
    // The conversion result is dropped here. Code that must tell a failure from an empty text has
    // to call ConvertContentToPlainText itself.
    ConvertContentToPlainText(content, contentType, text);
    return text;
}

void TModule::DeleteSearchIndex()
{
    if (TableExists("content_search")) {
        sql_exec(Db, "drop table content_search");
        if (Config)
            Config->SetValue("searchindexmem", "0");
    }
    // Dropping a table merely marks its pages as free; vacuum rewrites the file without them.
    // SQLite refuses it inside a transaction, so none may be open when this is called.
    sql_exec(Db, "vacuum;");
}

void TModule::SetCompressedSearchData(bool flag)
{
    // The rows are converted before the setting is stored, so if the conversion throws, the
    // setting still has its old value. The call can then be repeated, because rows already in the
    // wanted form are passed over.
    if (flag != CompressedSearchData) {
        if (flag)
            CompressSearchData();
        else
            DecompressSearchData();
    }
    StoreConfig("compressed.search.data", flag ? "1" : "0");
    CompressedSearchData = flag;
}

void TModule::CompressSearchData()
{
    // compress, compressed and decompress are not SQLite core functions and must be registered on
    // this connection. The where clause keeps a row from being compressed twice.
    if (TableExists("content_search"))
        sql_exec(Db, "update content_search set data=compress(data) where not compressed(data);");
    sql_exec(Db, "vacuum;");
}

void TModule::DecompressSearchData()
{
    if (TableExists("content_search"))
        sql_exec(Db, "update content_search set data=decompress(data) where compressed(data);");
    sql_exec(Db, "vacuum;");
}

void TModule::RefreshTopicSearchData(int32_t id, const QByteArray& contentType)
{
    // Without the table there is nothing to keep in step; a later full build reads the topic's
    // content anyway.
    if (!TableExists("content_search"))
        return;
    // The same text the full build would give the topic: none for hidden topics, for
    // types that are no text, or for content that does not convert.
    const QByteArray type = contentType.isEmpty() ? ContentType : contentType;
    const bool hidden =
        HasHiddenFlags && sql_scalar_int(Db, "select count(*) from topics_flags where id=? and hidden=1", 0, {id}) > 0;
    QString text;
    if (!hidden && ContentTypes::IsTextType(type)) {
        TSqlStatement st(Db, "select decompress(data) from content where topic_id=?", {id});
        const QByteArray content = st.Step() ? st.Blob(0) : QByteArray();
        if (!content.isEmpty() && ConvertContentToPlainText(content, type, text) == TPlainTextResult::Failed)
            text.clear();
    }
    // An empty text removes the topic's old row, so the search no longer finds words that are
    // gone. The replace relies on topic_id being unique in content_search, and GetSearchValueExpr
    // must supply exactly one placeholder, since two values are bound.
    if (text.isEmpty())
        sql_exec_params(Db, "delete from content_search where topic_id=?", {id});
    else
        sql_exec_params(Db, "replace into content_search(topic_id, data) values (?," + GetSearchValueExpr() + ")",
                        {id, TSqlBlob(GlobalUtils::WideToBytes(text))});
}

namespace {

// Whether content and content_search are both empty or both not: an index built for an
// empty module holds the row (0, "") and so counts as stale again in the next run.
bool SameEmptiness(sqlite3* db)
{
    // The inner limit makes each count 0 or 1, so neither table is scanned in full.
    return sql_scalar_int(db, "select count(*) from (select topic_id from content limit 1)", 0)
           == sql_scalar_int(db, "select count(*) from (select topic_id from content_search limit 1)", 0);
}

} // namespace

bool TModule::BuildSearchIndex(bool buildAllowed, bool force)
{
    if (!Config)
        throw EModuleAssertion();
    // Clearing the flag and dropping the table makes both shortcuts below fail. This happens
    // before buildAllowed is looked at, so force without permission leaves the module with no
    // index.
    if (force) {
        Config->SetValue("searchindexmem", "0");
        if (TableExists("content_search"))
            sql_exec(Db, "drop table content_search");
    }
    if (IsSearchIndexInMemory())
        return true;
    // An index from an earlier run is taken over if its version matches and its emptiness fits the
    // content. The second test also catches a build the user stopped, which leaves the new table
    // without rows.
    if (Config->Value("search.index.ver").trimmed().toInt() == ModuleFormat::SearchIndexVersion
        && TableExists("content_search") && SameEmptiness(Db)) {
        Config->SetValue("searchindexmem", "1");
        return true;
    }
    if (!buildAllowed)
        return false;

    if (TableExists("content_search"))
        sql_exec(Db, "drop table content_search");
    Utils::ShowStatus(TranslateFormat("rc_bookview_idx_starting", {EscapeAmpersands(Abbrev)}));
    sql_exec(Db, ModuleFormat::CreateContentSearchSql);
    // Counts hidden topics too, though the build skips them, so the progress may end early: with
    // 200 rows of which 50 are hidden, it stops at 150*100/200=75 percent.
    const int rowCount = sql_scalar_int(Db, "select count(topic_id) from content", 0);
    try {
        if (ConvertTopicsForSearch(rowCount)) {
            // Content that yields no text, such as pictures alone, would leave the table empty and
            // SameEmptiness false, and the build would run again each time. The row for topic 0
            // prevents that.
            if (sql_scalar_int(Db, "select count(*) from content_search", 0) == 0)
                sql_exec(Db, "insert into content_search(topic_id, data) values (0, '')");
            Config->SetValue("searchindexmem", "1");
            // Stored after the rows are committed, so that an aborted build does not record the
            // new version.
            StoreConfig("search.index.ver", QByteArray::number(ModuleFormat::SearchIndexVersion));
        }
    } catch (...) {
        // ConvertTopicsForSearch clears the status when it returns, but not when it throws.
        Utils::ClearStatus();
        RollbackIgnoringErrors();
        throw;
    }
    RollbackIgnoringErrors();
    return false;
}

// Writes one content_search row per topic that yields text, in one transaction. False
// when the user stopped the build at a conversion error (everything is rolled back).
bool TModule::ConvertTopicsForSearch(int rowCount)
{
    // The left join keeps topics that have no flags row; their f.hidden is null and counts as
    // visible.
    const QByteArray select =
        HasHiddenFlags ? QByteArray("select c.topic_id, decompress(c.data) from content c left outer join topics_flags f "
                                    "on c.topic_id = f.id where f.hidden is null or f.hidden<>1")
                       : QByteArray("select topic_id, decompress(data) from content");
    TSqlStatement rows(Db, select);
    TSqlTransaction transaction(Db);
    TSqlStatement insert(Db, "insert into content_search(topic_id, data ) values (?," + GetSearchValueExpr() + ")");
    const QString abbrev = EscapeAmpersands(Abbrev);
    int n = 0, lastPercent = -1, errors = 0;
    bool ignoreErrors = false, stopped = false;
    while (!stopped && rows.Step()) {
        ++n;
        // The product is formed in 64 bits because n*100 would overflow an int beyond 21,474,836
        // rows. The status changes only with the percentage, which keeps the number of updates
        // small.
        const int percent = rowCount > 0 ? int(qint64(n) * 100 / rowCount) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            Utils::ShowStatus(TranslateFormat("rc_bookview_idx_progress", {abbrev, QString::number(percent)}));
        }
        const int32_t id = rows.Int(0);
        const QByteArray content = rows.Blob(1);
        if (content.isEmpty())
            continue;
        const QByteArray type = GetTopicContentType(id, false);
        if (!ContentTypes::IsTextType(type))
            continue;
        QString text;
        const TPlainTextResult result = ConvertContentToPlainText(content, type, text);
        if (result == TPlainTextResult::Failed) {
            ++errors;
            // The user is asked at the first failure. Yes skips this topic and later failing ones
            // without another question; No ends the loop and discards the rows written so far.
            if (!ignoreErrors) {
                const QString question = TranslateFormat("rc_bookview_createsidx_err", {Title, QString::number(id)})
                                         + QStringLiteral("\r\r(error: n/a)");
                if (AppMessageBox(question, MB_YESNO | MB_ICONWARNING) == IDYES)
                    ignoreErrors = true;
                else
                    stopped = true;
            }
            continue;
        }
        if (text.isEmpty())
            continue;
        const QByteArray bytes = GlobalUtils::WideToBytes(text);
        // SQLite rejects new bindings on a statement that has been stepped, so it is reset before
        // each row.
        sqlite3_reset(insert.Handle());
        sql_bind_int(insert.Handle(), 1, id);
        sql_bind_blob(insert.Handle(), 2, bytes);
        insert.Step();
    }
    Utils::ClearStatus();
    if (stopped) {
        transaction.Rollback();
        if (errors > 0)
            AppMessageBox(Translate("rc_bookview_createsidx_err3"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    transaction.Commit();
    return true;
}
