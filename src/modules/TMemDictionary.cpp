/*
 * Builds a module on an in-memory database with the topic, content and word index tables, and
 * registers it with the module manager when there is one. Create is the way in: it makes the
 * tables before the object exists, and the destructor signs the module off again.
 */
#include "TMemDictionary.h"
#include <atomic>
#include "TModuleManager.h"
#include "zvEncoding.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace {

// Ids only have to differ among the live in-memory dictionaries; a counter never repeats
// within a run, where a millisecond tick could.
std::atomic<int> g_counter{0};

} // namespace

TMemDictionary::TMemDictionary(sqlite3* db, TPrivate)
    : TDictionary(mkDictionary, db, std::make_unique<TModuleConfig>(), TBaseOnly{})
{
    // The base-only constructor reads no identity, so the id and content type are set here. The
    // first dictionary becomes _mem_obj_1, and IsMemoryModule recognises the prefix.
    Id = QStringLiteral("_mem_obj_") + QString::number(++g_counter);
    ContentType = "rtf";
}

std::shared_ptr<TMemDictionary> TMemDictionary::Create()
{
    sqlite3* db = OpenMemoryModuleDatabase();
    try {
        for (const char* sql : {ModuleFormat::CreateTopicsSql, ModuleFormat::CreateTopicsOrderIndexSql,
                                ModuleFormat::CreateContentSql, ModuleFormat::CreateWordIndexSql})
            sql_exec(db, sql);
    } catch (...) {
        // Until the object is constructed nothing else owns the handle, so a failed table creation
        // has to close it here.
        sql_close(db);
        throw;
    }
    auto module = std::make_shared<TMemDictionary>(db, TPrivate{});
    if (ModuleManager())
        ModuleManager()->AddMemoryModule(module);
    return module;
}

TMemDictionary::~TMemDictionary()
{
    if (ModuleManager())
        ModuleManager()->RemoveMemoryModule(this);
}

void TMemDictionary::Clear()
{
    sql_exec(Db, "delete from content");
    sql_exec(Db, "delete from topics");
}

int32_t TMemDictionary::AddTopic(const QString& subject, const QByteArray& content)
{
    try {
        TSqlTransaction transaction(Db);
        // Unlike the inherited AddTopic, this writes no word index rows and no order, and it
        // stores a content row even for empty content.
        sql_exec_params(Db, "insert into topics(subject) values(?)", {WideToUtf8(subject)});
        const int32_t id = int32_t(sqlite3_last_insert_rowid(Db));
        sql_exec_params(Db, "insert into content(topic_id, data) values (?,?)", {id, TSqlBlob(content)});
        transaction.Commit();
        return id;
    } catch (const std::exception&) {
        return 0;
    }
}
