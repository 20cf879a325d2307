/*
 * Keeps a set of verse-to-verse cross-references in an SQLite table, each row pairing a referring
 * verse with its target as packed numbers whose lowest byte holds how many further verses the
 * reference spans. Rows come from tags in Bible text, from single additions or from merging
 * another set. Creating a table also registers it in the file's config table, which is how the
 * listing finds sets that don't bear the default name. Reading, deletion and statistics query the
 * table afresh, so no cached rows need refreshing after a change.
 */
#include "TBXrefs.h"
#include <algorithm>
#include <QFileInfo>
#include "TSQLTableMessages.h"
#include "zvErrors.h"

namespace {

// Book, chapter and verse of the referring verse, as the statistics group them.
const QByteArray kBook = "((vi1 & 2130706432)>>24)";
// The reference 1.2.3 packs to 0x01020300; masking with 0xFF0000 and shifting by 16 leaves chapter
// 2. The same verse masked with 0xFF00 and shifted by 8 gives verse 3.
const QByteArray kChapter = "((vi1 & 16711680)>>16)";
const QByteArray kVerse = "((vi1 & 65280)>>8)";

// A cross-reference tag: RX book.chapter.verse, optionally followed by "-" or "." and the
// last verse of the same chapter, or by "+" or ":" and the number of verses that follow.
const char kTagPattern[] = "(<\\s*RX\\s*(\\d+)\\.(\\d+)\\.(\\d+)(([\\-\\+\\.\\:])(\\d+))?(\\ .*)?\\s*>)";

// The target of one tag as a counted reference; throws EZvError (range or conversion)
// when a number does not fit a reference.
TBCVR ParseTag(const TPcreMatch& m)
{
    TBCVR r{StrToBcv(m.Group(2), m.Group(3), m.Group(4)), 0};
    if (!m.Group(5).isEmpty()) {
        const QByteArray sep = m.Group(6);
        if (sep == "-" || sep == ".") {
            r.Last = StrToBcv(m.Group(2), m.Group(3), m.Group(7));
        } else {
            bool ok = false;
            const int n = m.Group(7).toInt(&ok);
            if (!ok)
                throw ERangeError();
            r.Last = VerseIndexToBcv(n + BcvToVerseIndex(r.First));
        }
        // The span is stored in the low byte of First as the distance between the two indexes:
        // 40.5.3-7 gives 4. A last verse that lies before the first is clamped to 0, and a
        // distance above 255 to 255, so the value cannot spill into the verse field. An index of
        // -1 leaves the span at 0.
        const int lastIndex = BcvToVerseIndex(r.Last);
        if (lastIndex != -1)
            r.First |= TBCV(std::clamp(lastIndex - BcvToVerseIndex(r.First), 0, 255));
    }
    return r;
}

}

// SQLite ignores letter case in table names, so names that differ only in case are listed once and
// the sort ignores case too.
QStringList ListXrefTables(sqlite3* db)
{
    QStringList names;
    auto add = [&names](const QString& name) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    };
    if (sql_table_exists(db, "xrefs"))
        add(QStringLiteral("xrefs"));
    // A registered name counts only while its table exists, so a stale config row does not produce
    // a set that cannot be read.
    if (sql_table_exists(db, "config")) {
        TSqlStatement st(db, "select value from config where name='table.xrefs'");
        while (st.Step()) {
            const QByteArray name = st.Text(0);
            if (!name.isEmpty() && sql_table_exists(db, name))
                add(QString::fromUtf8(name));
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

TBXrefs::TBXrefs(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                 const QString& description, bool isUserSet)
    : TSQLTable(fileName, db, tableName, ownsDb), m_isUserSet(isUserSet)
{
    Open(description);
}

void TBXrefs::CreateTable()
{
    const QByteArray t = Quoted();
    const QByteArray sql = "CREATE TABLE " + t + "(id integer primary key, vi1 int, vi2 int);"
                         + "CREATE INDEX " + Quoted("_idx_vi1") + " ON " + t + "(vi1);"
                         + "CREATE INDEX " + Quoted("_idx_vi2") + " ON " + t + "(vi2);"
                         + "CREATE VIEW " + Quoted("_bcv") + " AS SELECT id, "
                         + SqlBcv::Split("vi1", "fbi", "fci", "fvi", "fspan") + ", "
                         + SqlBcv::Split("vi2", "tbi", "tci", "tvi", "tspan") + " FROM " + t + ";"
                         + "CREATE TRIGGER " + Quoted("_bcv_ins_trg") + " INSTEAD OF INSERT ON " + Quoted("_bcv")
                         + " BEGIN INSERT INTO " + t + "(id, vi1, vi2) VALUES(new.id, "
                         + SqlBcv::Pack("fbi", "fci", "fvi", "fspan") + ", " + SqlBcv::Pack("tbi", "tci", "tvi", "tspan")
                         + "); END;";
    // The existence test, the creation and the config row share one transaction, so a table is not
    // left behind without its registration.
    InTransaction([&] {
        if (sql_table_exists(Db(), TableName()))
            return;
        sql_exec(Db(), sql);
        CreateConfigTable();
        sql_exec_params(Db(), "insert into config(name, value) values('table.xrefs', ?)", {TableName()});
    });
}

// ---- reading and indexing --------------------------------------------------------------

TBCVRs TBXrefs::GetXrefs(const TBCVR& range, bool bothWays)
{
    // Each returned element is a pair, the referring verse in First and the target in Last, not a
    // range of verses. With bothWays, each half of the union filters on one indexed column, and a
    // row with both ends inside the range comes back twice because "union all" keeps duplicates.
    // The bounds compare whole packed numbers, including the span byte.
    const QByteArray t = Quoted();
    const QByteArray sql = bothWays
        ? "select vi1, vi2 from (select vi1, vi2 from " + t + " where (vi1>=?1 and vi1<=?2) union all "
              "select vi1, vi2 from " + t + " where (vi2>=?1 and vi2<=?2)) order by vi1, vi2"
        : "select vi1, vi2 from " + t + " where (vi1>=?1 and vi1<=?2) order by vi1, vi2";
    TBCVRs out;
    TSqlStatement st(Db(), sql, {SqlBcv::ToSql(range.First), SqlBcv::ToSql(range.Last)});
    // The statement is prepared before the try block, so an error in the query itself still
    // reaches the caller; only errors while stepping are shown and end in a partial result.
    try {
        while (st.Step())
            out.push_back({SqlBcv::ColumnBcv(st, 0), SqlBcv::ColumnBcv(st, 1)});
    } catch (const ESQLiteError&) {
        // A pane that renders a chapter keeps what it got; the user sees why it is short.
        DataMessages::ShowError(QString::fromUtf8(sqlite3_errmsg(Db())));
    }
    return out;
}

void TBXrefs::IndexVerse(TBCV verse, const QByteArray& text)
{
    // A cheap byte search spares most work for verses without tags. The pattern is case-sensitive
    // as well, so a tag written in lower case is skipped in both places.
    if (!text.contains("RX"))
        return;
    if (!m_tagPattern) {
        m_tagPattern = TPcre::Compile(kTagPattern, PcreOpt::Ungreedy | PcreOpt::Utf8);
        if (!m_tagPattern)
            throw EZvError(QStringLiteral("Cross-reference tag pattern does not compile"));
    }
    // Bad tags are gathered so that the user is asked at most once per verse, not once per tag.
    QByteArray invalid;
    for (const TPcreMatch& m : m_tagPattern->MatchAll(text)) {
        TBCVR target;
        bool valid = false;
        try {
            target = ParseTag(m);
            valid = IsValidBcvr(target);
        } catch (const EZvError&) {
            // A number beyond a reference's fields spoils this tag only, not the Bible.
        }
        // Only First is stored, since its low byte already carries the span. Unlike AddXref,
        // nothing looks for an existing row here: the same tag twice in a verse gives two rows.
        if (valid)
            CachedInsert("insert into " + Quoted() + "(vi1, vi2) values(?, ?)",
                         {SqlBcv::ToSql(verse), SqlBcv::ToSql(target.First)});
        else
            invalid += m.Group(1) + '\r';
    }
    if (!invalid.isEmpty() && !m_ignoreInvalidTags)
        ReportInvalidTags(invalid);
}

void TBXrefs::ReportInvalidTags(const QByteArray& tags)
{
    const QString text = QStringLiteral("Invalid XREF(s) detected during indexing of ")
                       + QFileInfo(FileName()).fileName() + QStringLiteral(": ") + QString::fromUtf8(tags)
                       + QStringLiteral("\rIt will be ignored\r\rWould you like to ignore similar errors for this module?");
    // The answer only silences later questions from this object; invalid tags are left out of the
    // table either way.
    if (DataMessages::AskYesNo(text))
        m_ignoreInvalidTags = true;
}

// ---- changing ----------------------------------------------------------------------------

void TBXrefs::AddXref(TBCV vi1, TBCV vi2)
{
    if (!HasXref({vi1, vi2}))
        sql_exec_params(Db(), "insert into " + Quoted() + "(vi1, vi2) values(?, ?)",
                        {SqlBcv::ToSql(vi1), SqlBcv::ToSql(vi2)});
}

// Both numbers must match in full, so the same target with another span is a different pair, and
// AddXref stores it as a further row.
bool TBXrefs::HasXref(const TBCVR& pair)
{
    return sql_scalar_int(Db(), "select count(*) from " + Quoted() + " where vi1=? and vi2=?", 0,
                          {SqlBcv::ToSql(pair.First), SqlBcv::ToSql(pair.Last)})
         > 0;
}

// The condition is pasted into the statement as it stands and needs its leading space; values
// belong in params. An empty condition deletes every row. The count must be read straight after
// the delete, because SQLite reports it for the latest change on the connection.
int TBXrefs::DeleteWhere(const QByteArray& condition, TSqlParams params)
{
    sql_exec_params(Db(), "delete from " + Quoted() + condition, params);
    return sqlite3_changes(Db());
}

int TBXrefs::DeleteXref(const TBCVR& pair)
{
    return DeleteWhere(" where vi1=? and vi2=?", {SqlBcv::ToSql(pair.First), SqlBcv::ToSql(pair.Last)});
}

int TBXrefs::DeleteFromVerse(TBCV verse)
{
    return DeleteWhere(" where vi1=?", {SqlBcv::ToSql(verse)});
}

// Only the book and chapter of the argument matter; its verse and span are ignored.
int TBXrefs::DeleteChapter(TBCV verse)
{
    return DeleteWhere(" where " + kBook + "=? and " + kChapter + "=?", {BcvBook(verse), BcvChapter(verse)});
}

int TBXrefs::DeleteBook(TBCV verse)
{
    return DeleteWhere(" where " + kBook + "=?", {BcvBook(verse)});
}

int TBXrefs::DeleteAll()
{
    return DeleteWhere("", {});
}

void TBXrefs::DropTable()
{
    // The table's indexes go with it, but the view is a separate object and the two config rows
    // are plain data, so each needs its own statement.
    InTransaction([&] {
        sql_exec(Db(), "drop table " + Quoted() + ";");
        // Dropping the view takes its insert trigger with it.
        sql_exec(Db(), "drop view if exists " + Quoted("_bcv") + ";");
        sql_exec_params(Db(), "delete from config where name='table.xrefs' and value=?", {TableName()});
        sql_exec_params(Db(), "delete from config where name=?", {"tables." + TableName() + ".description"});
    });
}

bool TBXrefs::FileHasXrefTables()
{
    return !ListXrefTables(Db()).isEmpty();
}

// Combines both sets through a scratch table and writes back the distinct pairs. If this set holds
// A-B twice and the source holds A-B and A-C, two rows remain. Rows get new ids, and the source is
// only read.
void TBXrefs::MergeFrom(TBXrefs& source)
{
    const bool otherFile = source.FileName() != FileName();
    if (otherFile)
        sql_exec_params(Db(), "attach database ? as source_db",
                        {QFileInfo(source.FileName()).absoluteFilePath()});
    const QByteArray from = (otherFile ? "source_db." : "") + QuoteName(source.TableName());
    try {
        // One transaction: a failure between the delete and the re-insert must not leave
        // this set empty.
        InTransaction([&] {
            // A scratch table left in the file would make the create below fail.
            if (sql_table_exists(Db(), "tmptable"))
                sql_exec(Db(), "drop table tmptable");
            sql_exec(Db(), "create table tmptable as select vi1, vi2 from " + from);
            sql_exec(Db(), "insert into tmptable select vi1, vi2 from " + Quoted());
            sql_exec(Db(), "delete from " + Quoted());
            sql_exec(Db(), "insert into " + Quoted() + "(vi1, vi2) select distinct * from tmptable");
            sql_exec(Db(), "drop table tmptable");
        });
    } catch (...) {
        // Uses the plain SQLite call and ignores its result, so that a failing detach cannot
        // replace the error being rethrown.
        if (otherFile)
            sqlite3_exec(Db(), "detach database source_db", nullptr, nullptr, nullptr);
        throw;
    }
    if (otherFile)
        sql_exec(Db(), "detach database source_db");
}

// ---- statistics --------------------------------------------------------------------------

void TBXrefs::CountByBook(std::array<int, MaxBook>& counts)
{
    counts.fill(0);
    TSqlStatement st(Db(), "select " + kBook + ", count(*) from " + Quoted() + " group by 1");
    while (st.Step()) {
        // Rows of a book outside the Bible are damaged file data: they are left out, and
        // the set still opens in the viewer.
        const int book = st.Int(0);
        if (book >= 1 && book <= MaxBook)
            counts[size_t(book - 1)] = st.Int(1);
    }
}

// Here n counts from 0 over the chapters that have references, in ascending order. With references
// in chapters 2 and 5, n=0 sets chapter to 2, n=1 to 5, and n=2 returns 0 and leaves chapter as it
// was. CountChapters gives the number of usable values.
int TBXrefs::GetChapterStat(int book, int n, int& chapter)
{
    TSqlStatement st(Db(),
                     "select " + kChapter + " c, count(*) from " + Quoted() + " where " + kBook
                         + "=? group by c order by c limit 1 offset ?",
                     {book, n});
    if (!st.Step())
        return 0;
    chapter = st.Int(0);
    return st.Int(1);
}

int TBXrefs::CountChapters(int book)
{
    return sql_scalar_int(Db(), "select count(distinct " + kChapter + ") from " + Quoted() + " where " + kBook + "=?",
                          0, {book});
}

int TBXrefs::GetVerseStat(int book, int chapter, int n, int& verse)
{
    TSqlStatement st(Db(),
                     "select " + kVerse + " v, count(*) from " + Quoted() + " where " + kBook + "=? and "
                         + kChapter + "=? group by v order by v limit 1 offset ?",
                     {book, chapter, n});
    if (!st.Step())
        return 0;
    verse = st.Int(0);
    return st.Int(1);
}

int TBXrefs::CountVerses(int book, int chapter)
{
    return sql_scalar_int(Db(),
                          "select count(distinct " + kVerse + ") from " + Quoted() + " where " + kBook + "=? and "
                              + kChapter + "=?",
                          0, {book, chapter});
}

int TBXrefs::MaxPerVerse()
{
    // The inner query sorts by its second column, the count, and keeps the largest; an empty table
    // yields the default 0.
    return sql_scalar_int(Db(),
                          "select c from (select vi1, count(*) c from " + Quoted()
                              + " group by vi1 order by 2 desc limit 1)",
                          0);
}

void TBXrefs::GetTotals(int& total, int& books, int& chapters, int& verses)
{
    // The masks keep the (7-bit) book, book and chapter, and book, chapter and verse.
    TSqlStatement st(Db(), "select count(*), count(distinct vi1 & 2130706432), count(distinct vi1 & 2147418112), "
                           "count(distinct vi1 & 2147483392) from " + Quoted());
    total = books = chapters = verses = 0;
    if (st.Step()) {
        total = st.Int(0);
        books = st.Int(1);
        chapters = st.Int(2);
        verses = st.Int(3);
    }
}

void TBXrefs::GetTestamentTotals(int& oldTestament, int& newTestament)
{
    oldTestament = newTestament = 0;
    // Integer division sorts the books into testaments: 39/40 is 0 and 40/40 up to 66/40 is 1.
    // Groups from 80 upwards match neither branch and are not counted.
    TSqlStatement st(Db(), "select " + kBook + "/40, count(*) from " + Quoted() + " group by 1");
    while (st.Step()) {
        if (st.Int(0) == 0)
            oldTestament = st.Int(1);
        else if (st.Int(0) == 1)
            newTestament = st.Int(1);
    }
}

TBCVR TBXrefs::ParseXrefLink(const QByteArray& link)
{
    // Compiled on the first call and then shared by later ones. A link ending in
    // _XREF_16843008:16843264 gives the pair 1.1.1 and 1.1.2. Whether the numbers name real verses
    // is not checked here.
    static const TPcrePtr pattern = TPcre::Compile(".*_XREF_(\\d+):(\\d+).*");
    TPcreMatch m;
    if (!pattern || !pattern->Match(link, 0, &m))
        return {};
    bool ok1 = false, ok2 = false;
    const qulonglong vi1 = m.Group(1).toULongLong(&ok1);
    const qulonglong vi2 = m.Group(2).toULongLong(&ok2);
    // A number beyond 32 bits names no pair.
    if (!ok1 || !ok2 || vi1 > 0xFFFFFFFFull || vi2 > 0xFFFFFFFFull)
        return {};
    return {TBCV(vi1), TBCV(vi2)};
}

// ---- transactions ------------------------------------------------------------------------

void TBXrefs::BeginTransaction()
{
    // Inserts made in bulk, as by IndexVerse and AddXref, open no transaction of their own;
    // without this call SQLite commits each one separately. The caller must end it with Commit or
    // Rollback.
    sql_begin(Db());
}

void TBXrefs::Commit()
{
    sql_commit(Db());
}

void TBXrefs::Rollback()
{
    sql_rollback(Db());
}
