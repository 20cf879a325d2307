/*
 * Turns the bible_refs rows of a commentary into topics, finds the entry that belongs to a verse
 * or span, and writes entries back. The three loaders share one row reader, which empties the
 * topics and passes on rows sorted by place; the tree-building ones rely on that order to meet a
 * book before its chapters and a chapter before its verses. Most look-ups query the file rather
 * than the loaded topics, so they do not depend on the tree shape. Writing goes to the file first,
 * and loaded topics follow after the commit or through a reload.
 */
#include "TCommentary.h"
#include <QDir>
#include <QFile>
#include "SafeFileWriter.h"
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvContentType.h"
#include "zvEncoding.h"
#include "zvModuleCreation.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"
#include "zvStrings.h"

namespace {

// Ids of made-up book and chapter nodes in the by-verse tree: far below any real id, and
// negative so they never meet a row of the file.
constexpr int32_t kBookNodeBase = 300000;
constexpr int32_t kChapterNodeBase = 400000;

// The range check comes before the table access, so a book number outside 1 to MaxBook raises
// instead of reading past BookInfos.
QByteArray ShortName(int book)
{
    return WideToUtf8(BookInfos[CheckRange(book, 1, MaxBook)].Names[3].Name);
}

QByteArray Num(int n)
{
    return QByteArray::number(n);
}

QByteArray ChapterSubject(int book, int chapter)
{
    return ShortName(book) + ' ' + Num(chapter) + ' ';
}

std::unique_ptr<std::vector<TTopic*>> EmptyChildren()
{
    return std::make_unique<std::vector<TTopic*>>();
}

// A made-up grouping node of the by-verse tree.
std::unique_ptr<TTopic> MakeGroupNode(int32_t id, int32_t parentId, int32_t relOrder, const QByteArray& subject,
                                      TBCV range)
{
    // The content type is left empty because no stored entry stands behind the node. Its range
    // holds the place it groups, which the loader reads back to decide whether the next row still
    // belongs under it.
    auto node = std::make_unique<TTopic>(id, parentId, relOrder, subject, QByteArray());
    node->IsGroup = true;
    node->Range = {range, range};
    node->Children = EmptyChildren();
    return node;
}

// Runs a look-up and rethrows any standard exception as a LookupError that carries the method name
// and the module title. The result type is that of the body, so the same wrapper serves look-ups
// of different kinds.
template <typename F>
auto WrapLookup(const char* method, const QString& title, F&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        throw LookupError(QString::fromLatin1(method), title, e);
    }
}

// Expects bi, ci, fvi and tvi in four neighbouring columns starting at first. A tvi of 0 leaves
// Last at 0 rather than making a place with verse 0.
TBCVR RangeOfColumns(const TSqlStatement& st, int first)
{
    const int b = st.Int(first), c = st.Int(first + 1), tvi = st.Int(first + 3);
    return {MakeBcv(b, c, st.Int(first + 2)), tvi ? MakeBcv(b, c, tvi) : 0};
}

} // namespace

// One bible_refs row as read from the file. Zeros in ci and fvi tell the level of the entry, so
// the book test must come before the chapter test.
struct TCommentary::TEntryRow {
    int32_t id = 0;
    int bi = 0, ci = 0, fvi = 0, tvi = 0;
    QByteArray contentType;

    // Compares the place but not the id, so two entries with different texts at one place count as
    // repeats.
    bool SamePlace(const TEntryRow& o) const { return bi == o.bi && ci == o.ci && fvi == o.fvi && tvi == o.tvi; }
    bool IsBookEntry() const { return ci == 0; }
    bool IsChapterEntry() const { return ci != 0 && fvi == 0; }
    // First = (bi, ci, fvi), Last = (bi, ci, tvi) unless tvi is 0. Numbers above 255 raise.
    TBCVR Range() const { return {MakeBcv(bi, ci, fvi), tvi ? MakeBcv(bi, ci, tvi) : 0}; }
    QByteArray Subject() const
    {
        if (IsBookEntry())
            return ShortName(bi);
        if (IsChapterEntry())
            return ChapterSubject(bi, ci);
        // For chapter 3 with fvi 16 and tvi 18 this gives the book's short name, 3, the separator
        // and 16-18. When tvi is 0 or equals fvi, the dash and second number are left out.
        const QByteArray head = ShortName(bi) + ' ' + Num(ci) + WideToUtf8(ChapterVerseSeparator) + Num(fvi);
        return tvi == 0 || tvi == fvi ? head + "  " : head + '-' + Num(tvi) + "  ";
    }
};

TCommentary::TCommentary(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
    : TModule(mkCommentary, db, std::move(config), fileName)
{
}

std::shared_ptr<TCommentary> TCommentary::CreateNew(const QString& fileName, const TNewModuleInfo& info)
{
    // The verse index is made here with the same statement that EnsureVerseIndex runs for files
    // lacking it.
    auto module = ModuleCreation::OpenNew<TCommentary>(
        fileName,
        {ModuleFormat::CreateBibleRefsSql, ModuleFormat::CreateBibleRefsIndexSql,
         ModuleFormat::CreateBibleRefsChapterIndexSql, ModuleFormat::CreateContentSql, ModuleFormat::CreateConfigSql},
        {{"title", info.Title},
         {"description", info.Description},
         {"about", info.About},
         {"type", "2"},
         {"user", "1"},
         {"content.type", info.ContentType},
         {"preserve.fonts", "1"},
         {"schema.version", "1"}});
    module->BuildSearchIndex(true, false);
    return module;
}

// ---- loading ---------------------------------------------------------------------------------

void TCommentary::EnsureVerseIndex()
{
    if (sql_table_exists(Db, "idx_bible_refs"))
        return;
    // If building the index throws, the line that clears the status is not reached, which is why
    // LoadTopics clears it in its handler.
    Utils::ShowStatus(Translate("rc_bookview_indexing"));
    sql_exec(Db, ModuleFormat::CreateBibleRefsIndexSql);
    Utils::ClearStatus();
}

void TCommentary::LoadTopics(int mode)
{
    try {
        EnsureVerseIndex();
    } catch (const std::exception&) {
        // A read-only file without the index is still readable, only slower.
        Utils::ClearStatus();
    }
    // Loads even when the shape is unchanged, unlike SetTopicTreeMode. GetOrAddCommentTopic needs
    // this to bring a new row into the current tree.
    if (mode == 0)
        LoadTopicsFlat();
    else if (mode == 1)
        LoadTopicsByChapter();
    else
        LoadTopicsByVerse();
}

void TCommentary::SetTopicTreeMode(int mode)
{
    if (mode == TreeMode)
        return;
    if (mode == 0)
        LoadTopicsFlat();
    else if (mode == 1)
        LoadTopicsByChapter();
    else if (mode == 2)
        LoadTopicsByVerse();
}

// Feeds each usable row to onRow after emptying the topics, so a loader starts from nothing and
// must keep no topic pointer from an earlier load. Errors from the query, the checks or onRow end
// the reading with a message box; topics added up to then stay.
template <typename F>
void TCommentary::ForEachEntryRow(bool skipRepeats, F&& onRow)
{
    UnloadTopics();
    std::optional<TEntryRow> previous;
    // The left join gives a null hidden value to entries without a flag row, so the condition has
    // to accept null or those entries would vanish. In either query the sorting puts ci 0 before
    // the chapters and fvi 0 before the verses of a chapter.
    const QByteArray sql =
        HasHiddenFlags && !ShowHiddenTopics
            ? QByteArray("select topic_id, bi, ci, fvi, tvi, content_type from bible_refs left outer join "
                         "topics_flags on topic_id=id where hidden is null or hidden<>1 order by bi, ci, fvi, tvi")
            : QByteArray("select topic_id, bi, ci, fvi, tvi, content_type from bible_refs order by bi, ci, fvi, tvi");
    try {
        TSqlStatement st(Db, sql);
        while (st.Step()) {
            TEntryRow row{st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4), st.Text(5)};
            // These two values are not accepted as topic ids; the row is reported and the reading
            // goes on with the next one.
            if (row.id == 0 || row.id == -1) {
                WarnInvalidTopicId(row.id);
                continue;
            }
            CheckRange(row.bi, 1, MaxBook);
            // The tree shapes show one entry per place; the flat list shows every row.
            if (skipRepeats && previous && previous->SamePlace(row))
                continue;
            // Remembering one row is enough to find repeats, since sorting puts rows of the same
            // place next to each other.
            previous = row;
            onRow(row);
        }
    } catch (const std::exception&) {
        AppMessageBox(ModuleTexts::TranslateFormat("rc_bookview_loadtopics_err", {Title}), MB_OK | MB_ICONERROR);
    }
}

// The parent id stays 0 here; AddUnder fills it in once the place in the tree is known.
std::unique_ptr<TTopic> TCommentary::MakeEntryTopic(const TEntryRow& row, int32_t relOrder) const
{
    auto topic = std::make_unique<TTopic>(row.id, 0, relOrder, row.Subject(), row.contentType);
    topic->Range = row.Range();
    return topic;
}

// Links the topic to its parent by plain pointer and then hands ownership to Topics. The pointer
// is taken before the move and returned so that a loader can use the topic as the parent of later
// rows.
TTopic* TCommentary::AddUnder(std::unique_ptr<TTopic> topic, TTopic* parent)
{
    TTopic* t = topic.get();
    t->ParentId = parent->Id;
    parent->AddChild(t);
    Topics.AddWithKey(t->Id, std::move(topic));
    return t;
}

// Makes no parent links and passes false for skipRepeats, so several entries at one place each get
// their own topic.
void TCommentary::LoadTopicsFlat()
{
    ForEachEntryRow(false, [this](const TEntryRow& row) {
        Topics.AddWithKey(row.id, std::make_unique<TTopic>(row.id, 0, 0, row.Subject(), row.contentType));
    });
    TreeMode = 0;
}

// Hangs each entry under the nearest real entry above it, or under Root when there is none. With
// entries for book 1, for its chapter 1, for 1:1:5 and for 1:2:3, verse 5 goes under the chapter,
// while 1:2:3 goes straight under the book because chapter 2 has no entry.
void TCommentary::LoadTopicsByChapter()
{
    TTopic* book = nullptr;
    TTopic* chapter = nullptr;
    int32_t n = 0;
    ForEachEntryRow(true, [&](const TEntryRow& row) {
        auto t = MakeEntryTopic(row, n++);
        TTopic* parent = &Root;
        if (row.IsBookEntry() || row.IsChapterEntry())
            t->Children = EmptyChildren();
        if (row.IsChapterEntry()) {
            // The current book may be an earlier one when this row's book has no entry of its own;
            // the chapter then stays under Root.
            if (book && BcvBook(book->Range.First) == row.bi)
                parent = book;
        } else if (!row.IsBookEntry()) {
            // A chapter node takes only verses of its own book and chapter.
            if (chapter && BcvBook(chapter->Range.First) == row.bi && BcvChapter(chapter->Range.First) == row.ci)
                parent = chapter;
            else if (book && BcvBook(book->Range.First) == row.bi)
                parent = book;
        }
        TTopic* added = AddUnder(std::move(t), parent);
        if (row.IsBookEntry()) {
            book = added;
            // Verses that follow a new book entry must not look at the chapter of the book before.
            chapter = nullptr;
        } else if (row.IsChapterEntry()) {
            chapter = added;
        }
    });
    TreeMode = 1;
}

// Builds a full book, chapter and verse tree, making up the levels that have no entry. The counter
// n numbers real and made-up nodes alike and gives both their order and the made-up ids. If the
// only row is 1:2:3, the book node gets id -300000 with n 0, the chapter node -400001 with n 1,
// and the verse order 2.
void TCommentary::LoadTopicsByVerse()
{
    TTopic* book = nullptr;
    TTopic* chapter = nullptr;
    int32_t n = 0;
    // A new book node ends the current chapter node: a chapter never takes verses of
    // another book.
    auto ensureBook = [&](int bi) {
        if (book && BcvBook(book->Range.First) == bi)
            return;
        book = AddUnder(MakeGroupNode(-n - kBookNodeBase, 0, n, ShortName(bi), MakeBcv(bi, 0, 0)), &Root);
        ++n;
        chapter = nullptr;
    };
    ForEachEntryRow(true, [&](const TEntryRow& row) {
        if (row.IsBookEntry()) {
            auto t = MakeEntryTopic(row, n++);
            t->Children = EmptyChildren();
            book = AddUnder(std::move(t), &Root);
            chapter = nullptr;
            return;
        }
        ensureBook(row.bi);
        // A real chapter entry sorts before its verses, so it becomes their parent and no group
        // node is made for that chapter.
        if (row.IsChapterEntry()) {
            auto t = MakeEntryTopic(row, n++);
            t->Children = EmptyChildren();
            chapter = AddUnder(std::move(t), book);
            return;
        }
        // Comparing the chapter number alone is enough, because ensureBook has already cleared the
        // chapter if the book changed.
        if (!chapter || BcvChapter(chapter->Range.First) != row.ci) {
            chapter = AddUnder(MakeGroupNode(-n - kChapterNodeBase, book->Id, n, ChapterSubject(row.bi, row.ci),
                                             MakeBcv(row.bi, row.ci, 0)),
                               book);
            ++n;
        }
        AddUnder(MakeEntryTopic(row, n++), chapter);
    });
    TreeMode = 2;
}

// ---- look-ups --------------------------------------------------------------------------------

bool TCommentary::TopicExists(int32_t id)
{
    // Asks the file and not the loaded topics, so entries that are hidden or left out as repeats
    // count as existing.
    return sql_scalar_int(Db, "select count(*) from bible_refs where topic_id=?", 0, {id}) > 0;
}

int32_t TCommentary::CommentExists(const TBCVR& range, TBCVR& found)
{
    return WrapLookup("CommentExists", Title, [&] {
        const int b = BcvBook(range.First), c = BcvChapter(range.First), f = BcvVerse(range.First);
        const int l = range.Last ? BcvVerse(range.Last) : f;
        // When the range names no last verse, the first verse serves as both ends.
        const int lv = l ? l : f;
        // OrderID ranks the matches, highest first: an entry starting at 1:2:3 has 1002003, the
        // one for chapter 2 has 1002000 and the one for the book 1000000. Among verse entries the
        // one that starts latest therefore wins.
        TSqlStatement st(Db,
                         "select   topic_id, +fvi+ci*1000+bi*1000000 OrderID, bi,ci,fvi,tvi from   bible_refs "
                         "where   bi=? and   (ci=? or ci=0) and   ((?>=fvi and (?<=tvi or tvi=0)) or "
                         "(tvi<>0 and ?>=fvi and ?<=tvi) or (tvi<>0 and ?<=fvi and ?>=tvi) or (fvi=0)) "
                         "order by   OrderID desc limit 1",
                         {b, c, f, f, lv, lv, f, lv});
        // Cleared before the first step, so a look-up without a match does not leave the caller's
        // old range in place.
        ClearBcvr(found);
        if (!st.Step())
            return 0;
        found = RangeOfColumns(st, 2);
        return st.Int(0);
    });
}

void TCommentary::CommentExistsForRange(const TBCVR& range, std::vector<int32_t>& ids)
{
    WrapLookup("CommentExists/2", Title, [&] {
        const int b = BcvBook(range.First), c = BcvChapter(range.First), f = BcvVerse(range.First);
        const int l = range.Last ? BcvVerse(range.Last) : 0;
        if (l != 0 && l < f)
            throw EModuleAssertion();
        // Slot 0 stands for the first verse: asking for verses 16 to 18 gives three slots, and
        // verse 17 is at index 1.
        ids.assign(size_t(l ? l - f + 1 : 1), 0);
        // A range without a last verse is the first verse alone.
        const int last = l ? l : f;
        // With book and chapter fixed, the negative fvi in a descending sort puts the lowest first
        // verse in front. The earliest entry thus claims its slots first: for 16 to 18, entries on
        // 16-17 and 17-18 fill the slots with the first, the first and the second.
        TSqlStatement st(Db,
                         "select topic_id, -fvi+ci*1000+bi*1000000 OrderID, fvi,tvi from bible_refs where bi=? and "
                         "ci=? and ((?>=fvi and ?<=tvi) or (?>=fvi and ?<=tvi) or (?<=fvi and ?>=tvi)) "
                         "order by OrderID desc",
                         {b, c, f, f, last, last, f, last});
        while (st.Step()) {
            const int fvi = st.Int(2), tvi = st.Int(3);
            // The query also returns entries that merely overlap the range. Dropping them here
            // keeps v - f within the slots.
            if (tvi < fvi || fvi < f || tvi > last)
                continue;
            for (int v = fvi; v <= tvi; ++v)
                if (int32_t& slot = ids[size_t(v - f)]; slot == 0)
                    slot = st.Int(0);
        }
        return 0;
    });
}

int32_t TCommentary::CommentExistForVerse(TBCV verse, TBCVR& found)
{
    return WrapLookup("CommentExistForVerse", Title, [&] {
        const int v = BcvVerse(verse);
        // Sorts by tvi*(tvi-fvi), smallest first. For verse 5 an entry on that verse alone gives
        // 0, one on 4-6 gives 12 and one on 1-9 gives 72, so the single-verse entry is taken
        // first.
        TSqlStatement st(Db,
                         "select topic_id, tvi*(tvi-fvi), bi, ci, fvi, tvi from bible_refs where bi=? and ci=? and "
                         "(((tvi=fvi or tvi=0) and fvi=?) or (tvi<>0 and ?>=fvi and ?<=tvi))order by 2 limit 1",
                         {BcvBook(verse), BcvChapter(verse), v, v, v});
        ClearBcvr(found);
        if (!st.Step())
            return 0;
        found = RangeOfColumns(st, 2);
        return st.Int(0);
    });
}

int32_t TCommentary::FindExactComment(const TBCVR& range)
{
    const TBCV first = range.First, last = range.Last;
    if (first == 0)
        return 0;
    // A row holds one book and one chapter, so a range that crosses either can have no exact
    // match.
    if (last != 0 && (BcvBook(last) != BcvBook(first) || BcvChapter(last) != BcvChapter(first)))
        return 0;
    const int b = BcvBook(first), c = BcvChapter(first), f = BcvVerse(first);
    if (last != 0 && last != first)
        return sql_scalar_int(Db, "select topic_id from bible_refs where bi=? and ci=? and fvi=? and tvi=?", 0,
                              {b, c, f, BcvVerse(last)});
    // A single verse may be stored with tvi 0 or with tvi equal to fvi, and both forms count as
    // the same place.
    return sql_scalar_int(Db, "select topic_id from bible_refs where bi=? and ci=? and fvi=? and (tvi=fvi or tvi=0)",
                          0, {b, c, f});
}

TBCVR TCommentary::GetTopicVerseRange(int32_t id)
{
    TSqlStatement st(Db, "select bi,ci,fvi,tvi from bible_refs where topic_id=?", {id});
    if (st.Step())
        return RangeOfColumns(st, 0);
    // Made-up group nodes have no row in the file, so their range can come from the loaded topic
    // alone. An id found in neither place gives an empty range.
    if (const TTopic* t = Topics.FindByKey(id))
        return t->Range;
    return {};
}

void TCommentary::ListTopicsForReference(TTntStringListWin9x& list, TBCV bcv)
{
    const int b = BcvBook(bcv), c = BcvChapter(bcv), v = BcvVerse(bcv);
    const QByteArray order = " order by bi, ci, fvi, tvi";
    std::unique_ptr<TSqlStatement> st;
    if (c == 0 && v == 0)
        st = std::make_unique<TSqlStatement>(Db, "select topic_id from bible_refs where bi=?" + order, TSqlParams{b});
    else if (v != 0)
        st = std::make_unique<TSqlStatement>(Db, "select topic_id from bible_refs where bi=? and ci=? and fvi=?" + order,
                                             TSqlParams{b, c, v});
    else
        st = std::make_unique<TSqlStatement>(Db, "select topic_id from bible_refs where bi=? and ci=?" + order,
                                             TSqlParams{b, c});
    // Rows whose topic is not loaded, such as hidden entries, are passed over.
    while (st->Step())
        if (const TTopic* t = Topics.FindByKey(st->Int(0)))
            list.AddData(Utf8ToWide(t->Subject), t->Id);
}

// ---- writing ---------------------------------------------------------------------------------

int32_t TCommentary::GetOrAddCommentTopic(TBCVR range)
{
    if (range.First == 0)
        return 0;
    BuildSearchIndex(true, false);
    // Stores a single verse with both ends equal; FindExactComment accepts that form as well as a
    // last verse of 0.
    if (range.Last == 0)
        range.Last = range.First;
    if (const int32_t existing = FindExactComment(range))
        return existing;
    // The three inserts share one id and one transaction, so an entry cannot end up without its
    // content or search row. The id must be read right after the first insert, before the others
    // change the last row id.
    TSqlTransaction transaction(Db);
    sql_exec_params(Db, "insert into bible_refs(bi,ci,fvi,tvi) values(?, ?, ?, ?)",
                    {BcvBook(range.First), BcvChapter(range.First), BcvVerse(range.First), BcvVerse(range.Last)});
    const int32_t id = int32_t(sqlite3_last_insert_rowid(Db));
    sql_exec_params(Db, "insert into content(topic_id) values(?)", {id});
    sql_exec_params(Db, "insert into content_search(topic_id) values (?)", {id});
    transaction.Commit();
    // Runs after the commit and rebuilds the topics, so callers should look topics up again by id.
    LoadTopics(TreeMode);
    return id;
}

bool TCommentary::SetCommentContent(int32_t id, const QByteArray& content, const QString& plainText)
{
    // Id 0 means there is no entry to write to, which counts as success.
    if (id == 0)
        return true;
    bool typeChanged = false;
    try {
        if (IsUserModule())
            BuildSearchIndex(true, false);
        // The statements and the topic look-ups below work with the resolved id, not the one
        // passed in.
        id = ResolveTopicId(id);
        TSqlTransaction transaction(Db);
        // Another pane may have deleted the entry: its text would be a row of nobody's.
        if (!StoredTopicExists(id))
            throw EZvError(QStringLiteral("The commentary entry no longer exists"));
        // Has to come before the update, which overwrites the text it is meant to keep.
        if (!IsUserModule())
            KeepOriginalContent(id);
        // An entry made elsewhere may have no content row yet: the text is then inserted,
        // never silently dropped.
        sql_exec_params(Db, "update content set data=" + GetContentValueExpr() + " where topic_id=?",
                        {TSqlBlob(content), id});
        if (sqlite3_changes(Db) == 0)
            sql_exec_params(Db, "insert into content(topic_id, data) values(?, " + GetContentValueExpr() + ")",
                            {id, TSqlBlob(content)});
        // The search row is written in the same transaction as the text, with the same fallback
        // from update to insert.
        if (IsSearchIndexInMemory()) {
            const QByteArray bytes = GlobalUtils::WideToBytes(plainText);
            sql_exec_params(Db, "update content_search set data=" + GetSearchValueExpr() + " where topic_id=?",
                            {TSqlBlob(bytes), id});
            if (sqlite3_changes(Db) == 0)
                sql_exec_params(Db,
                                "insert into content_search(topic_id, data) values(?, " + GetSearchValueExpr() + ")",
                                {id, TSqlBlob(bytes)});
        }
        // The loaded topic is asked first for the type; the file is read when the entry is not
        // loaded, for example because it is hidden.
        const TTopic* topic = Topics.FindByKey(id);
        const QByteArray type = topic ? topic->ContentType
                                      : sql_scalar_text(Db, "select content_type from bible_refs where topic_id=?",
                                                        {}, {id});
        if (type != ContentTypes::Rvf) {
            sql_exec_params(Db, "update bible_refs set content_type=\"rvf\" where topic_id=?", {id});
            typeChanged = true;
        }
        transaction.Commit();
    } catch (const std::exception&) {
        // The transaction was left without Commit and the loaded topic has not been touched yet.
        return false;
    }
    // The loaded entry takes the new state only once the file holds it.
    if (TTopic* topic = Topics.FindByKey(id)) {
        // State 1 marks an entry whose plain text is empty or all blanks, 0 one with text.
        topic->ContentState = plainText.trimmed().isEmpty() ? 1 : 0;
        if (typeChanged)
            topic->ContentType = ContentTypes::Rvf;
    }
    return true;
}

bool TCommentary::SetCommentRange(int32_t id, const TBCVR& range)
{
    try {
        // Changes the file alone: a loaded topic keeps its old range, subject and place in the
        // tree until the topics are loaded again.
        sql_exec_params(Db, "update bible_refs set bi=?, ci=?, fvi=?, tvi=? where topic_id=?",
                        {BcvBook(range.First), BcvChapter(range.First), BcvVerse(range.First), BcvVerse(range.Last),
                         id});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCommentary::SaveTopicsToFolder(const QString& folder, bool)
{
    const QString dir = QDir::fromNativeSeparators(folder);
    if (!QDir(dir).exists())
        return false;
    const QString prefix = dir.endsWith(u'/') ? dir : dir + u'/';
    // Walks the loaded topics, so entries that the current load left out are not exported.
    for (int i = 0; i < Topics.Count(); ++i) {
        const TTopic* t = Topics.Items(i);
        if (t->ContentType == ContentTypes::Meta)
            continue;
        QByteArray content;
        const QByteArray type = GetTopicContentType(t->Id, true);
        // An entry whose content cannot be fetched is skipped, while a failed write further down
        // ends the export and leaves the files written so far.
        if (!GetTopicContent(t->Id, content, true))
            continue;
        // Subjects end in blanks, which are trimmed so that none stand before the dot. The content
        // type serves as the extension, and characters not allowed in file names become dots.
        const QString name =
            GlobalUtils::ReplaceInvalidFileChars(Utf8ToWide(t->Subject).trimmed() + u'.' + QString::fromUtf8(type), u'.');
        if (!SafeFile::Write(prefix + name, content, TFileDurability::Durable))
            return false;
    }
    return true;
}
