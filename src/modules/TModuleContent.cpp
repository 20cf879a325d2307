// Topic content: reading and writing the stored bytes, content types, meta links to other
// topics, saved originals and the compression of stored content.
#include <algorithm>
#include <climits>
#include <optional>
#include <QRegularExpression>
#include "TModule.h"
#include "zvContentType.h"
#include "zvEncoding.h"
#include "zvModuleFormat.h"
#include "zvTopicLimits.h"
#include "zvSqlite.h"

namespace {

// Meta links may form a ring or a very long chain; following stops at a topic already met
// or after this many links, and the reader gets that meta topic itself.
constexpr size_t kMaxMetaHops = 32;

// The list begins with the topic first asked for, so 32 entries mean 31 links followed and the
// next one refused. With 5 -> 8 -> 5 the list is {5, 8} when 5 turns up again, and the walk ends
// at 8.
bool MetaChainEnds(const std::vector<int32_t>& visited, int32_t target)
{
    return visited.size() >= kMaxMetaHops || std::find(visited.begin(), visited.end(), target) != visited.end();
}

// True when the text is a decimal integer (an optional sign, then digits only).
bool ParseDecimal(const QString& text, int32_t& value)
{
    // The pattern turns away text that toInt() would accept, such as digits with blanks around
    // them. "2147483648" passes the pattern but overflows, so ok comes back false and value
    // becomes 0.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

// ---- reading ---------------------------------------------------------------------------------

namespace {

// Lowers the connection's longest value while a topic is read: a stored text over the cap,
// and a compressed one that would inflate past it, then fail with SQLITE_TOOBIG instead of
// being built whole in memory.
class TValueCap {
public:
    // sqlite3_limit returns the former limit, which the destructor puts back. The cap is clamped
    // because the limit is an int.
    TValueCap(sqlite3* db, qsizetype cap) : m_db(db)
    {
        if (m_db)
            m_old = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, int(std::min<qsizetype>(cap, INT_MAX)));
    }
    ~TValueCap()
    {
        if (m_db)
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_old);
    }
    TValueCap(const TValueCap&) = delete;
    TValueCap& operator=(const TValueCap&) = delete;

private:
    sqlite3* m_db;
    int m_old = 0;
};

} // namespace

// Reads one topic per round and, with followMeta, moves on to the linked one until the text is no
// usable link or MetaChainEnds stops it. A link to a topic without a content row gives false with
// no fault set. Each call resets m_contentFault, also when made through ReadMetaLink, so look at
// it before asking about another topic.
bool TModule::GetTopicContent(int32_t id, QByteArray& content, bool followMeta)
{
    std::vector<int32_t> visited{id};
    int32_t current = id;
    bool found = false;
    m_contentFault = TContentFault::None;
    const qsizetype cap = TopicLimits::TopicSizeCap(*this);
    try {
        for (;;) {
            // The stored size first: a text over the cap is never read at all.
            if (sql_scalar_int(Db, "select length(data) from content where topic_id=?", 0, {current}) > cap) {
                m_contentFault = TContentFault::TooLarge;
                return false;
            }
            // Declared before the statement, so it is destroyed after it and the lowered limit
            // covers both Step and Blob.
            const TValueCap limit(Db, cap);
            TSqlStatement st(Db, "select decompress(data) from content where topic_id=?", {current});
            if (!st.Step())
                return false;
            found = true;
            content = st.Blob(0);
            if (!followMeta || !IsMetaContent(content))
                return true;
            const TMetaRec link = ParseMetaText(Utf8ToWide(content));
            if (!link.Valid || MetaChainEnds(visited, link.TopicId))
                return true;
            visited.push_back(link.TopicId);
            current = link.TopicId;
            // Cleared for the next round: a failure on the linked topic must be reported, although
            // content still holds the meta text read before it.
            found = false;
        }
    } catch (const ESQLiteError& e) {
        // The low byte is SQLite's primary result code; extended codes add their detail in the
        // higher bits.
        if (!found)
            m_contentFault = (e.Code() & 0xFF) == SQLITE_TOOBIG ? TContentFault::TooLarge : TContentFault::Damaged;
        return found;
    } catch (const std::exception&) {
        if (!found)
            m_contentFault = TContentFault::Damaged;
        return found;
    }
}

// A loaded topic answers first, even with an empty type; otherwise the database is asked. A
// commentary topic without a bible_refs row has its type worked out from its content. Empty, which
// is also the result of a failed query, makes GetTopicContentType use the module's own type.
QByteArray TModule::ReadStoredContentType(int32_t id, bool followMeta)
{
    if (const TTopic* t = Topics.FindByKey(id))
        return t->ContentType;
    try {
        if (IsDictionaryFamily())
            return sql_scalar_text(Db, "select content_type from topics where id = ?", {}, {id});
        if (IsCommentaryFamily()) {
            TSqlStatement st(Db, "select content_type from bible_refs where topic_id = ?", {id});
            if (st.Step())
                return st.Text(0);
            QByteArray content;
            if (GetTopicContent(id, content, followMeta))
                return SniffContentType(content);
        }
    } catch (const std::exception&) {
    }
    return {};
}

// Walks the links as GetTopicContent does and answers with the type of the last topic reached. If
// the link cannot be used or closes a ring, the answer stays Meta, in line with the meta text
// GetTopicContent returns then.
QByteArray TModule::GetTopicContentType(int32_t id, bool followMeta)
{
    std::vector<int32_t> visited{id};
    int32_t current = id;
    for (;;) {
        QByteArray type = ReadStoredContentType(current, followMeta);
        if (type.isEmpty())
            type = ContentType;
        if (!followMeta || type != ContentTypes::Meta)
            return type;
        const TMetaRec link = ReadMetaLink(current);
        if (!link.Valid || MetaChainEnds(visited, link.TopicId))
            return type;
        visited.push_back(link.TopicId);
        current = link.TopicId;
    }
}

// Reads the topic's own link without following it. Kind is tested, not Valid, so the anchor is
// returned even when the link's id is unusable.
QByteArray TModule::GetTopicAnchor(int32_t id)
{
    const TMetaRec link = ReadMetaLink(id);
    return link.Kind == 1 ? link.Anchor : QByteArray();
}

bool TModule::IsMetaTopic(int32_t id)
{
    return GetTopicContentType(id, false) == ContentTypes::Meta;
}

// Asks the database alone: unlike IsMetaTopic, it ignores the loaded topics, the module's own type
// and the content itself.
bool TModule::IsStoredMetaTopic(int32_t id)
{
    try {
        if (IsDictionaryFamily())
            return sql_scalar_text(Db, "select content_type from topics where id = ?", {}, {id}) == ContentTypes::Meta;
        if (IsCommentaryFamily())
            return sql_scalar_text(Db, "select content_type from bible_refs where topic_id = ?", {}, {id})
                   == ContentTypes::Meta;
    } catch (const std::exception&) {
    }
    return false;
}

TMetaRec TModule::ParseMetaText(const QString& text)
{
    // name=value lines; the first line of a name counts, as a name=value list answers.
    std::optional<QString> type, id, anchor;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreak)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        std::optional<QString>* slot = name == QLatin1String("type")     ? &type
                                       : name == QLatin1String("id")     ? &id
                                       : name == QLatin1String("anchor") ? &anchor
                                                                         : nullptr;
        // An empty first value still fills the slot: "id=" followed by "id=7" leaves the id empty
        // and the link invalid.
        if (slot && !*slot)
            *slot = line.mid(eq + 1);
    }
    // The lines "type=link", "id=12" and "anchor=a=b" give Kind 1, Valid true, TopicId 12 and
    // Anchor "a=b". With another type or none, the record keeps its defaults.
    TMetaRec rec;
    if (type && *type == QLatin1String("link")) {
        rec.Kind = 1;
        rec.Valid = id && ParseDecimal(*id, rec.TopicId);
        rec.Anchor = anchor ? WideToUtf8(*anchor) : QByteArray();
    }
    return rec;
}

// followMeta must be false here: a followed read would return the target's text instead of the
// link.
TMetaRec TModule::ReadMetaLink(int32_t id)
{
    QByteArray content;
    if (!GetTopicContent(id, content, false))
        return {};
    return ParseMetaText(Utf8ToWide(content));
}

// Takes one link only: for 5 -> 8 -> 9 it turns 5 into 8. With an unusable link the id itself
// comes back.
int32_t TModule::ResolveTopicId(int32_t id)
{
    if (!IsMetaTopic(id))
        return id;
    const TMetaRec link = ReadMetaLink(id);
    return link.Valid ? link.TopicId : id;
}

bool TModule::TopicHasContent(int32_t id)
{
    TTopic* t = Topics.FindByKey(id);
    if (!t)
        return false;
    // ContentState is 2 while unknown, 0 with content and 1 without. The queries run only in state
    // 2, and a NULL or zero-length value counts as no content.
    if (t->ContentState == 2) {
        const int count = sql_scalar_int(Db, "select count(topic_id) from content where topic_id=?", 0, {id});
        const bool has = count > 0
                         && sql_scalar_int(Db, "select ifnull(length(data),0) from content where topic_id=?", 0, {id}) > 0;
        t->ContentState = has ? 0 : 1;
    }
    return t->ContentState == 0;
}

qint64 TModule::GetTopicDataSize(int32_t id)
{
    // Measures the bytes as stored, so a compressed row gives its compressed length. A NULL value
    // or a missing row gives 0.
    TSqlStatement st(Db, "select data from content where topic_id=?", {id});
    return st.Step() ? sqlite3_column_bytes(st.Handle(), 0) : 0;
}

std::vector<int32_t> TModule::GetTopicIdsByContentType(const QByteArray& contentType)
{
    QByteArray sql;
    std::vector<int32_t> ids;
    if (contentType.isEmpty()) {
        TSqlStatement st(Db, "select topic_id from content where data is not null ");
        while (st.Step())
            ids.push_back(st.Int(0));
        return ids;
    }
    // A NULL (or empty) type means the module's own.
    if (IsDictionaryFamily())
        sql = "select c.topic_id from content c join topics t on t.id = c.topic_id "
              "where c.data is not null and coalesce(nullif(t.content_type, ''), ?) = ?";
    else if (IsCommentaryFamily())
        sql = "select c.topic_id from content c join bible_refs b on b.topic_id = c.topic_id "
              "where c.data is not null and coalesce(nullif(b.content_type, ''), ?) = ?";
    else
        throw EModuleAssertion();
    // The order of the parameters matters: the first replaces a missing type, the second is the
    // type wanted. A row with a NULL type is therefore found when contentType equals the module's
    // own.
    TSqlStatement st(Db, sql, {ContentType, contentType});
    while (st.Step())
        ids.push_back(st.Int(0));
    return ids;
}

// ---- writing -------------------------------------------------------------------------------

void TModule::SetTopicContent(int32_t id, const QByteArray& content)
{
    // Two values are bound, the id and the content, so the value expression has to contain exactly
    // one placeholder.
    sql_exec_params(Db, "replace into content(topic_id, data) values(?," + GetContentValueExpr() + ")",
                    {id, TSqlBlob(content)});
}

void TModule::SetTopicContentType(int32_t id, const QByteArray& contentType)
{
    if (IsCommentaryFamily())
        sql_exec_params(Db, "update bible_refs set content_type=? where topic_id=?", {contentType, id});
    else
        sql_exec_params(Db, "update topics set content_type=? where id=?", {contentType, id});
    // ReadStoredContentType trusts a loaded topic before the database, so the loaded copy has to
    // follow the row.
    if (TTopic* t = Topics.FindByKey(id))
        t->ContentType = contentType;
}

// Topics without a type of their own take this one, so GetTopicContentType answers differently for
// them afterwards.
void TModule::SetContentType(const QByteArray& contentType)
{
    ContentType = contentType;
    StoreConfig("content.type", contentType);
}

// ---- originals -----------------------------------------------------------------------------

bool TModule::ResolveContentOrigState(bool create)
{
    // 2 means not asked yet, 0 that the table exists, 1 that it is missing. The answer is
    // remembered, so code that creates the table elsewhere must reset it, as KeepOriginalContent
    // does.
    if (ContentOrigState == 2)
        ContentOrigState = TableExists("content_orig") ? 0 : 1;
    if (ContentOrigState == 1 && create) {
        sql_exec(Db, ModuleFormat::CreateContentOrigSql);
        ContentOrigState = 0;
    }
    return ContentOrigState == 0;
}

bool TModule::StoredTopicExists(int32_t id) const
{
    return IsCommentaryFamily()
               ? sql_scalar_int(Db, "select count(*) from bible_refs where topic_id=?", 0, {id}) > 0
               : sql_scalar_int(Db, "select count(*) from topics where id=?", 0, {id}) > 0;
}

// The first copy wins: a later call finds it and leaves it alone, so an edited text cannot replace
// the original.
void TModule::KeepOriginalContent(int32_t id)
{
    if (!TableExists("content_orig")) {
        sql_exec(Db, ModuleFormat::CreateContentOrigSql);
        // Made inside the caller's transaction, which may still roll it back: asked again.
        ContentOrigState = 2;
    }
    if (sql_scalar_int(Db, "select count(topic_id) from content_orig where topic_id=?", 0, {id}) > 0)
        return;
    const QByteArray typeOf = IsCommentaryFamily() ? "(select content_type from bible_refs where topic_id=?)"
                                                   : "(select content_type from topics where id=?)";
    // Copies the stored bytes as they are. A topic without a content row gets NULL data, which
    // RestoreOriginalRow takes to mean that there was no content.
    sql_exec_params(Db,
                    "insert into content_orig(topic_id, data, content_type) "
                    "values(?, (select data from content where topic_id=?), " + typeOf + ")",
                    {id, id, id});
}

// The copy is filed under the topic a meta link points to, not under the link. HasOriginalContent
// and RestoreOriginalContent resolve the id the same way and so look for the same row.
bool TModule::SaveOriginalContent(int32_t id)
{
    try {
        const int32_t rid = ResolveTopicId(id);
        TSqlTransaction transaction(Db);
        if (!StoredTopicExists(rid))
            throw EZvError(QStringLiteral("The topic does not exist"));
        KeepOriginalContent(rid);
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TModule::HasOriginalContent(int32_t id)
{
    try {
        const int32_t rid = ResolveTopicId(id);
        if (!ResolveContentOrigState(false) || rid == 0)
            return false;
        return sql_scalar_int(Db, "select count(topic_id) from content_orig where topic_id=?", 0, {rid}) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Needs a content_orig row for the id, or it throws, and should run inside the caller's
// transaction because it makes several writes. The kept row is left for the caller to delete, and
// the returned type is meant for ApplyRestoredState.
QByteArray TModule::RestoreOriginalRow(int32_t id)
{
    bool hadRow = false;
    QByteArray type;
    {
        TSqlStatement st(Db, "select data is not null, content_type from content_orig where topic_id=?", {id});
        if (!st.Step())
            throw EModuleAssertion();
        hadRow = st.Int(0) != 0;
        type = st.Text(1);
    }
    // The content row may be gone (an emptied topic was saved): written whole, not updated.
    if (hadRow)
        sql_exec_params(Db,
                        "insert or replace into content(topic_id, data) "
                        "select topic_id, data from content_orig where topic_id=?",
                        {id});
    else
        sql_exec_params(Db, "delete from content where topic_id=?", {id});
    if (IsCommentaryFamily())
        sql_exec_params(Db,
                        "update bible_refs set content_type=(select content_type from content_orig where "
                        "topic_id=? limit 1) where topic_id=?",
                        {id, id});
    else
        sql_exec_params(Db,
                        "update topics set content_type=(select content_type from content_orig where "
                        "topic_id=? limit 1) where id=?",
                        {id, id});
    RefreshTopicSearchData(id, type);
    return type;
}

// Call it only after the commit: it changes loaded topics, which a rollback would not put back.
void TModule::ApplyRestoredState(int32_t id, const QByteArray& contentType)
{
    if (TTopic* t = Topics.FindByKey(id)) {
        t->ContentType = contentType;
        t->ContentState = 2;  // asked again from the restored row
    }
}

bool TModule::RestoreOriginalContent(int32_t id)
{
    const int32_t rid = ResolveTopicId(id);
    // Checked outside the try, so a restore without a kept copy throws, while a restore that fails
    // midway returns false.
    if (!TableExists("content_orig")
        || sql_scalar_int(Db, "select count(topic_id) from content_orig where topic_id=?", 0, {rid}) == 0)
        throw EModuleAssertion();
    try {
        QByteArray type;
        bool restored = false;
        TSqlTransaction transaction(Db);
        // A copy kept for a topic deleted since is of no use: dropped, never written back
        // as a content row without its topic.
        if ((restored = StoredTopicExists(rid)))
            type = RestoreOriginalRow(rid);
        // Runs in both cases, so a result of true can also mean that the copy was dropped and
        // nothing restored.
        sql_exec_params(Db, "delete from content_orig where topic_id=?", {rid});
        transaction.Commit();
        if (restored)
            ApplyRestoredState(rid, type);
        return true;
    } catch (const std::exception&) {
        // Rolled back: the topic is as it was and the kept copy stays for another try; the
        // caller tells the user.
        return false;
    }
}

bool TModule::RestoreAllOriginalContent()
{
    if (!TableExists("content_orig"))
        return true;
    std::vector<std::pair<int32_t, QByteArray>> restored;
    try {
        // The ids are collected before the loop starts writing, so no select on content_orig is
        // still open while rows change.
        std::vector<int32_t> ids;
        {
            TSqlStatement st(Db, "select topic_id from content_orig");
            while (st.Step())
                ids.push_back(st.Int(0));
        }
        TSqlTransaction transaction(Db);
        // Copies whose topic is gone are skipped here and disappear with the delete below.
        for (const int32_t id : ids)
            if (StoredTopicExists(id))
                restored.emplace_back(id, RestoreOriginalRow(id));
        sql_exec(Db, "delete from content_orig");
        transaction.Commit();
    } catch (const std::exception&) {
        // Rolled back: nothing was restored, and the kept copies stay for another try.
        return false;
    }
    for (const auto& [id, type] : restored)
        ApplyRestoredState(id, type);
    return true;
}

// Empties the table but does not drop it, so a remembered ContentOrigState stays right.
void TModule::ClearOriginalContent()
{
    if (TableExists("content_orig"))
        sql_exec(Db, "delete from content_orig");
}

// ---- compression ---------------------------------------------------------------------------

void TModule::SetCompressed(bool flag)
{
    if (flag == Compressed)
        return;
    if (flag)
        CompressContent();
    else
        DecompressContent();
    // Recorded after the conversion: if that throws, both the setting and Compressed keep their
    // old value.
    StoreConfig("compressed", flag ? "1" : "0");
    Compressed = flag;
}

void TModule::CompressContent()
{
    if (!TableExists("content"))
        return;
    // Rows already compressed are skipped, so a pass that was cut short can be repeated without
    // compressing anything twice. The kept originals are converted too, because RestoreOriginalRow
    // copies their bytes straight into content.
    sql_exec(Db, "update content set data=compress(data) where not compressed(data);");
    if (TableExists("content_orig"))
        sql_exec(Db, "update content_orig set data=compress(data) where not compressed(data);");
    // SQLite refuses VACUUM inside a transaction, so SetCompressed has to be called outside one.
    sql_exec(Db, "vacuum;");
}

void TModule::DecompressContent()
{
    if (!TableExists("content"))
        return;
    // The same filter in reverse: plain rows are left alone, so a table with both kinds ends up
    // all plain.
    sql_exec(Db, "update content set data=decompress(data) where compressed(data);");
    if (TableExists("content_orig"))
        sql_exec(Db, "update content_orig set data=decompress(data) where compressed(data);");
    sql_exec(Db, "vacuum;");
}
