/*
 * Creates new module files and edits the topics of existing ones, in the file and, for moves and
 * updates, among the loaded topics too. Creation goes through CreateFile, which the kinds call
 * with their own class and type number. Adding a topic inserts its row first and then lets
 * MoveTopic give it its place, so one routine settles the order. Adding, moving and updating run
 * inside InModuleTransaction, which turns an exception into false, so a nested failure has to be
 * raised again to undo the outer work. A topic that is not loaded is changed in the file alone.
 */
#include "TDictionary.h"
#include <algorithm>
#include "zvContentType.h"
#include "zvEncoding.h"
#include "zvModuleCreation.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace {

// Runs the body in a module transaction; false (rolled back) when it raises.
template <typename F>
bool InModuleTransaction(TModule& m, F&& body)
{
    // The exception stops here. When the body runs inside another module transaction, the outer
    // one learns of the failure only through the false result and must raise by itself to be
    // rolled back as well.
    try {
        TSqlTransaction transaction(m.Db);
        body();
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The children list a topic sits in: its parent's, or the top level's.
std::vector<TTopic*>* SiblingList(TModule& m, const TTopic* t)
{
    // The root is not an entry of Topics, so parent id 0 needs its own branch. Null comes back
    // when the parent is not loaded or has no child list yet.
    if (t->ParentId == 0)
        return m.Root.Children.get();
    const TTopic* parent = m.Topics.FindByKey(t->ParentId);
    return parent ? parent->Children.get() : nullptr;
}

// Takes out the pointer alone; the topic itself stays alive in Topics. A null list is accepted, so
// SiblingList's result can be passed on untested.
void RemoveFromList(std::vector<TTopic*>* list, const TTopic* t)
{
    if (list)
        std::erase(*list, t);
}

} // namespace

// The template's body stands in this source, so a further module kind has to be instantiated from
// here too.
template <typename T>
std::shared_ptr<T> TDictionary::CreateFile(const QString& fileName, const TNewModuleInfo& info, int type)
{
    // The user row makes ReadIdentity treat the file as a user module, whose title and
    // abbreviation are not overridden by the settings. An empty content type is read back as
    // "rtf".
    auto module = ModuleCreation::OpenNew<T>(
        fileName,
        {ModuleFormat::CreateTopicsSql, ModuleFormat::CreateTopicsOrderIndexSql, ModuleFormat::CreateContentSql,
         ModuleFormat::CreateConfigSql},
        {{"title", info.Title},
         {"description", info.Description},
         {"about", info.About},
         {"type", QByteArray::number(type)},
         {"user", "1"},
         {"content.type", info.ContentType},
         {"preserve.fonts", "1"},
         {"schema.version", "1"}});
    module->BuildTopicsWordIndex();
    module->BuildSearchIndex(true, false);
    return module;
}

std::shared_ptr<TDictionary> TDictionary::CreateNew(const QString& fileName, const TNewModuleInfo& info)
{
    return CreateFile<TDictionary>(fileName, info, 1);
}

std::shared_ptr<TBook> TBook::CreateNew(const QString& fileName, const TNewModuleInfo& info)
{
    // The type number in the file is not the TModuleKind value: a book is stored as 3 here, while
    // mkBook is 0 and 3 is mkMedia.
    return CreateFile<TBook>(fileName, info, 3);
}

std::shared_ptr<TMedia> TMedia::CreateNew(const QString& fileName, const TNewModuleInfo& info)
{
    return CreateFile<TMedia>(fileName, info, 4);
}

// ---- editing topics --------------------------------------------------------------------------

int32_t TDictionary::AddTopic(const QString& subject, const QByteArray& content, bool asChild, bool before,
                              int32_t referenceId, const QString& plainText)
{
    int32_t id = 0;
    try {
        // The search data is brought up before the transaction starts, because the body may insert
        // into content_search. A failure here ends the call with nothing added.
        BuildSearchIndex(true, false);
    } catch (const std::exception&) {
        return 0;
    }
    const bool ok = InModuleTransaction(*this, [&] {
        // A sibling takes over the reference topic's parent. When the reference has no row, the
        // default 0 puts the topic at the top level, and the later MoveTopic fails unless the
        // reference id is 0.
        const int32_t parent =
            asChild ? referenceId : sql_scalar_int(Db, "select pid from topics where id=?", 0, {referenceId});
        const QByteArray utf8 = WideToUtf8(subject);
        sql_exec_params(Db, "insert into topics(subject, pid) values(?,?)", {utf8, parent});
        id = int32_t(sqlite3_last_insert_rowid(Db));
        // The id serves as a provisional order so that the row has a value before MoveTopic
        // computes the final one.
        sql_exec_params(Db, "update topics set rel_order=id where id=?", {id});
        AddTopicWords(id, utf8, 1);
        if (!content.isEmpty())
            sql_exec_params(Db, "insert into content(topic_id, data) values (?," + GetContentValueExpr() + ")",
                            {id, TSqlBlob(content)});
        if (!plainText.isEmpty()) {
            const QByteArray bytes = GlobalUtils::WideToBytes(plainText);
            sql_exec_params(Db, "insert into content_search(topic_id, data) values (?," + GetSearchValueExpr() + ")",
                            {id, TSqlBlob(bytes)});
        }
        if (asChild) {
            // The new row already carries this parent, so it is excluded from the search for the
            // last child. With no other child the result is 0, and MoveTopic then puts the topic
            // at the end of the whole table.
            const int32_t lastChild = sql_scalar_int(
                Db, "select id from topics where pid=? and id<>? order by rel_order desc limit 1", 0, {parent, id});
            if (!MoveTopic(id, lastChild, false))
                throw EZvError(QStringLiteral("The new topic could not be placed"));
        } else if (!MoveTopic(id, referenceId, before)) {
            throw EZvError(QStringLiteral("The new topic could not be placed"));
        }
    });
    // The id was set inside the body and survives a rollback, so it counts only when the
    // transaction was committed.
    return ok ? id : 0;
}

void TDictionary::MoveLoadedTopic(int32_t id, int32_t targetId, bool before)
{
    TTopic* topic = Topics.FindByKey(id);
    TTopic* target = Topics.FindByKey(targetId);
    // Only a move among siblings is mirrored in memory. Unloaded topics, a topic moved next to
    // itself and topics with different parents leave the loaded tree as it is.
    if (!topic || !target || topic == target || topic->ParentId != target->ParentId)
        return;
    std::vector<TTopic*>* siblings = SiblingList(*this, topic);
    // Both must be in the list before anything is taken out: with the target missing, the search
    // below would give end(), and at + 1 would point past it.
    if (!siblings || std::find(siblings->begin(), siblings->end(), target) == siblings->end()
        || std::find(siblings->begin(), siblings->end(), topic) == siblings->end())
        return;
    RemoveFromList(siblings, topic);
    // The target is looked up after the removal, since erasing shifts the elements behind it and
    // invalidates their iterators.
    auto at = std::find(siblings->begin(), siblings->end(), target);
    siblings->insert(before ? at : at + 1, topic);

    // Topics owns the objects, so the topic is extracted as a unique_ptr rather than deleted, and
    // the raw pointers in the child lists stay valid. The target's index is asked for only
    // afterwards, because the extraction can lower it by one.
    std::unique_ptr<TTopic> owned = Topics.ExtractWithKey(id, topic);
    const int targetIndex = Topics.IndexOf(target);
    Topics.InsertWithKey(before ? targetIndex : targetIndex + 1, id, std::move(owned));
}

bool TDictionary::MoveTopic(int32_t id, int32_t targetId, bool before)
{
    // For a topic that AddTopic has just inserted this does nothing, as the topic is not loaded
    // yet.
    MoveLoadedTopic(id, targetId, before);
    int position = 0;
    try {
        // With target 0 the position is 1 for the start, or one above the highest order for the
        // end: with a maximum of 7 the position is 8 and the topic gets 9. The gap is harmless to
        // the order, which depends on comparison alone.
        if (targetId != 0)
            position = sql_scalar_int(Db, "select rel_order from topics where id=?", 0, {targetId});
        else
            position = before ? 1 : sql_scalar_int(Db, "select ifnull(max(rel_order),0) from topics", 0) + 1;
    } catch (const std::exception&) {
        return false;
    }
    if (position == 0)
        return false;
    return InModuleTransaction(*this, [&] {
        // Makes room for the topic. With the target at 5, "before" shifts the rows from 5 up, so
        // the topic gets 5 and the target 6; "after" shifts the rows from 6 up, and the topic gets
        // 6. Both updates share one transaction, so a shift is not kept without the placement.
        sql_exec_params(Db, before ? "update topics set rel_order=rel_order+1 where rel_order>=?"
                                   : "update topics set rel_order=rel_order+1 where rel_order>?",
                        {position});
        sql_exec_params(Db, "update topics set rel_order=? where id=?", {before ? position : position + 1, id});
    });
}

bool TDictionary::UpdateTopic(int32_t id, const QString& subject, bool rename, bool replaceContent,
                              const QString& plainText, const QByteArray& content)
{
    bool result = true;
    if (rename) {
        const QByteArray utf8 = WideToUtf8(subject);
        // The rename has a transaction of its own, so it stays in the file even if replacing the
        // content fails later; the method then still answers false.
        result = InModuleTransaction(*this, [&] {
            sql_exec_params(Db, "update topics set subject=? where id=?", {utf8, id});
            if (sqlite3_changes(Db) == 0)
                throw EZvError(QStringLiteral("The topic no longer exists"));
            // The old subject's words go first, otherwise the topic would still be found by its
            // former name.
            sql_exec_params(Db, "delete from topics_wordindex where id=?", {id});
            AddTopicWords(id, utf8, 1);
        });
        if (result)
            if (TTopic* t = Topics.FindByKey(id))
                t->Subject = utf8;
    }
    if (!replaceContent)
        return result;
    try {
        if (IsUserModule())
            BuildSearchIndex(true, false);
        // The rename used the id as given, while the content goes to the topic this id resolves
        // to. From here on, id means that resolved topic.
        id = ResolveTopicId(id);
    } catch (const std::exception&) {
        return false;
    }
    // The loaded topic takes the new state only once the file holds it.
    uint8_t newState = 1;
    bool typeChanged = false;
    const bool written = InModuleTransaction(*this, [&] {
        // Another pane may have deleted the topic: its content would be a row of nobody's.
        if (!StoredTopicExists(id))
            throw EZvError(QStringLiteral("The topic no longer exists"));
        // This must come before the content is replaced or deleted, or the copy kept as the
        // original would already be the new state.
        if (!IsUserModule())
            KeepOriginalContent(id);
        if (!content.isEmpty()) {
            sql_exec_params(Db, "replace into content(topic_id, data) values(?," + GetContentValueExpr() + ")",
                            {id, TSqlBlob(content)});
            // The state is 0 only for content whose plain text has more than white space; empty
            // content and content without visible text both give 1.
            newState = plainText.trimmed().isEmpty() ? 1 : 0;
        } else {
            sql_exec_params(Db, "delete from content where topic_id=?", {id});
        }
        if (IsSearchIndexInMemory()) {
            if (!plainText.isEmpty())
                sql_exec_params(Db,
                                "replace into content_search(topic_id, data) values (?," + GetSearchValueExpr() + ")",
                                {id, TSqlBlob(GlobalUtils::WideToBytes(plainText))});
            else
                sql_exec_params(Db, "delete from content_search where topic_id=?", {id});
        }
        // The loaded topic's type is preferred and the table is asked only when the topic is not
        // loaded. The type becomes rvf even when the content was deleted.
        const TTopic* topic = Topics.FindByKey(id);
        const QByteArray type =
            topic ? topic->ContentType : sql_scalar_text(Db, "select content_type from topics where id=?", {}, {id});
        if (type != ContentTypes::Rvf) {
            sql_exec_params(Db, "update topics set content_type=\"rvf\" where id=?", {id});
            typeChanged = true;
        }
    });
    if (written)
        if (TTopic* topic = Topics.FindByKey(id)) {
            topic->ContentState = newState;
            if (typeChanged)
                topic->ContentType = ContentTypes::Rvf;
        }
    return result && written;
}

void TBook::SetTopicParent(int32_t id, int32_t newParentId)
{
    TTopic* topic = Topics.FindByKey(id);
    if (!topic || topic->ParentId == newParentId)
        return;
    // Walking up from the new parent must not meet the topic itself.
    std::vector<int32_t> seen;
    // Moving topic 5 under 9, whose parent is 5, visits 9 and then meets 5, so the move is
    // refused. The seen list ends the walk if the stored parents already form a ring.
    for (int32_t up = newParentId; up != 0; ) {
        if (up == id || std::find(seen.begin(), seen.end(), up) != seen.end())
            return;
        seen.push_back(up);
        const TTopic* t = Topics.FindByKey(up);
        up = t ? t->ParentId : 0;
    }
    // The topic must leave its old list before ParentId changes, because SiblingList finds that
    // list through ParentId.
    RemoveFromList(SiblingList(*this, topic), topic);
    topic->ParentId = newParentId;
    TTopic* parent = newParentId == 0 ? &Root : Topics.FindByKey(newParentId);
    if (parent)
        parent->AddChild(topic);
    sql_exec_params(Db, "update topics set pid=? where id=?", {newParentId, id});
}

QByteArray TStrongDictionary::GetOriginalWord(const QString& key)
{
    const QByteArray utf8 = WideToUtf8(key);
    QByteArray word;
    try {
        // The subjects have no index of their own; the word index holds every subject
        // lower-cased, so it finds the candidate rows of a chapter's hundreds of numbers
        // without scanning the table each time.
        bool found = false;
        // The index word is lower-cased and trimmed, but the subject must still equal the key
        // exactly. A row that is found with an empty source word skips the table scan below and
        // goes straight to the last look-up.
        if (TableExists("topics_wordindex")) {
            TSqlStatement st(Db,
                             "select t.strong_orig_word from topics_wordindex w join topics t on t.id = w.id "
                             "where w.word = ? and w.priority = 1 and t.subject = ? limit 1",
                             {WideToUtf8(key.toLower().trimmed()), utf8});
            if ((found = st.Step()))
                word = st.Text(0);
        }
        if (!found)
            word = sql_scalar_text(Db, "select strong_orig_word from topics where subject=?", {}, {utf8});
    } catch (const std::exception&) {
    }
    if (word.isEmpty()) {
        // The comparison is by text, not by number: for G25 a subject G3 qualifies and G100 does
        // not. Its own try block lets this look-up run even after the first one raised.
        try {
            word = sql_scalar_text(Db, "select strong_orig_word from topics where subject >= ? limit 1", {}, {utf8});
        } catch (const std::exception&) {
        }
    }
    return word.isEmpty() ? utf8 : word;
}
