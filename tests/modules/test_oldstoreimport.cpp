// The import of the older user store, run through an in-memory stand-in of the old
// table reader: mapping of every table, offsets, merging of highlights, note texts and
// links, counts and the absence of any import without a reader.
#include <map>
#include <QVariant>
#include "PdataTestUtil.h"
#include "TBibleHL.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TVerseLists.h"
#include "zvBookPatterns.h"
#include "zvOldStoreImport.h"
#include "zvSettings.h"

using namespace PdataTest;
using namespace OldStoreImport;

namespace {

// An old table: typed fields and rows of values.
struct TFakeTable {
    // A row's values stand in the order of these fields, so rows[r][c] belongs to fields[c] and
    // each row needs a value for every field a test makes the import read.
    std::vector<std::pair<QByteArray, TOldFieldType>> fields;
    std::vector<std::vector<QVariant>> rows;
};
using TFakeData = std::map<QByteArray, TFakeTable>;

// Walks the rows of one table in the way the import expects of the old reader. m_at is the index
// of the current row, or rows.size() at the end. The table is held by reference and must outlive
// the cursor.
class TFakeCursor : public IOldTable {
public:
    explicit TFakeCursor(const TFakeTable& t) : m_t(t) {}
    // Goes through the private Next so that leading rows refused by the filter are skipped. With
    // types G, B, B and a filter for B the cursor lands on row 1.
    void First() override { m_at = Next(0); }
    bool Eof() const override { return m_at >= m_t.rows.size(); }
    void Next() override { m_at = Next(m_at + 1); }
    bool HasField(const QByteArray& name) const override { return Index(name) >= 0; }
    // The field must exist: Index answers -1 for an unknown name, which is no valid position here.
    // HasField is the question to ask first.
    TOldFieldType FieldType(const QByteArray& name) const override { return m_t.fields[size_t(Index(name))].second; }
    qint64 AsInteger(const QByteArray& name) const override { return Value(name).toLongLong(); }
    QByteArray AsText(const QByteArray& name) const override { return Value(name).toByteArray(); }
    // Counts only the rows that pass the current filter and leaves the cursor where it is.
    int RecordCount() override
    {
        int n = 0;
        for (size_t i = 0; i < m_t.rows.size(); ++i)
            n += Passes(i);
        return n;
    }
    // The two filters the import uses: "(type='B' or type='C')" and "(type='G')".
    void SetFilter(const QByteArray& expression) override
    {
        // A new filter replaces the old one but does not move the cursor, so First must follow
        // before a row is read. An expression without any "type='" leaves m_types empty, and then
        // every row passes.
        m_types.clear();
        // "type='" is six characters long, so the letter stands at at + 6. "(type='B' or
        // type='C')" gives "BC".
        for (qsizetype at = expression.indexOf("type='"); at >= 0; at = expression.indexOf("type='", at + 1))
            m_types += expression.at(at + 6);
    }

private:
    int Index(const QByteArray& name) const
    {
        // Field names are compared without regard to case, so a table may declare "Format" and
        // still be asked for "format".
        for (size_t i = 0; i < m_t.fields.size(); ++i)
            if (m_t.fields[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    // Both at() calls check their range: reading past the last row or asking for an unknown field
    // throws std::out_of_range and does not yield an empty value.
    QVariant Value(const QByteArray& name) const { return m_t.rows.at(m_at).at(size_t(Index(name))); }
    bool Passes(size_t row) const
    {
        const int type = Index("type");
        // Once a filter is set, a table without a type column passes no row at all.
        return m_types.isEmpty() || (type >= 0 && m_types.contains(m_t.rows[row][size_t(type)].toByteArray()));
    }
    // Returns the first row at or after from that passes the filter, or rows.size() if none is
    // left, which is what Eof tests for.
    size_t Next(size_t from) const
    {
        while (from < m_t.rows.size() && !Passes(from))
            ++from;
        return from;
    }
    const TFakeTable& m_t;
    size_t m_at = 0;
    QByteArray m_types;
};

// A store whose tables are the fixture's map. It refers to that map and does not copy it, so the
// map must outlive the store and its cursors.
class TFakeStore : public IOldStore {
public:
    TFakeStore(const TFakeData& data, bool exists) : m_data(data), m_exists(exists) {}
    bool Exists() const override { return m_exists; }
    void Connect() override {}
    void Disconnect() override {}
    std::unique_ptr<IOldTable> OpenTable(const QByteArray& name) override
    {
        auto it = m_data.find(name);
        // A missing table is an error, not an empty table. The tests of failing imports and counts
        // rely on this exception.
        if (it == m_data.end())
            throw EZvError(QStringLiteral("no table ") + QString::fromLatin1(name));
        auto cursor = std::make_unique<TFakeCursor>(it->second);
        // The cursor is handed out already standing on the first row, so a caller can loop until
        // Eof without calling First itself.
        cursor->First();
        return cursor;
    }

private:
    const TFakeData& m_data;
    bool m_exists;
};

// One-letter names keep the table definitions in the tests short enough to read as rows.
constexpr auto I = TOldFieldType::Integer;
constexpr auto S = TOldFieldType::String;
constexpr auto M = TOldFieldType::Memo;

// Installs the in-memory reader before each test. A test fills data, and exists if needed, before
// it calls the import, because both are looked at when the reader is asked for a store.
class OldStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetOldStoreReader(
            [this](const QString& path) {
                // Kept so that a test can check that the path reaches the reader unchanged.
                requested = path;
                return std::make_unique<TFakeStore>(data, exists);
            },
            [this](const QByteArray& html) {
                // The fixed answer shows in the result that a text went through the converter, and
                // the recorded input shows what had been done to it before.
                converted << html;
                return "{\\rtf1 converted}";
            });
        // Book names for the references of old links.
        m_patterns = BookSearchPatterns;
        // The patterns and this length are global, so the values found here are put back in
        // TearDown. Otherwise later tests would know only the two books below.
        m_shortest = ShortestPatternLength;
        TTntStringListWin9x list;
        list.SetSorted(true);
        // The number stored with each name is its book number, which is how "John 3:16" can become
        // 43.3.16.
        for (const auto& [text, book] : {std::pair{"genesis", 1}, {"john", 43}})
            list.AddData(QString::fromLatin1(text), book);
        BookSearchPatterns = list;
        ShortestPatternLength = 3;
    }
    void TearDown() override
    {
        // The reader captures this fixture, so it has to be withdrawn before the fixture is
        // destroyed.
        SetOldStoreReader({});
        BookSearchPatterns = m_patterns;
        ShortestPatternLength = m_shortest;
    }

    // The content type is rtf because the note tests expect plain texts to arrive escaped as RTF
    // and HTML texts to arrive converted.
    std::shared_ptr<TCommentary> NewCommentary()
    {
        return TCommentary::CreateNew(
            NewFile("notes.cmt.zvm"), {.Title = QStringLiteral("Notes"), .ContentType = "rtf"});
    }

    TFakeData data;
    bool exists = true;
    QString requested;
    QByteArrayList converted;  // what the HTML converter was given

private:
    TTntStringListWin9x m_patterns;
    int m_shortest = 0;
};

QByteArray Text(sqlite3* db, const QByteArray& sql)
{
    // The fallback text keeps a query that finds nothing from looking like one that finds an empty
    // text.
    return sql_scalar_text(db, sql, "<none>");
}

TEST_F(OldStore, NothingIsOfferedOrImportedWithoutAReader)
{
    EXPECT_TRUE(ImportAvailable());
    SetOldStoreReader({});
    EXPECT_FALSE(ImportAvailable());
    // The table holds a valid row, so the zero below comes from the missing reader and not from an
    // empty store.
    data["vl_default"] = {{{"title", S}, {"columns", I}, {"bibleorder", S}, {"vlid", I}}, {{"Old", 1, "kjv", 1}}};
    auto lists = std::make_unique<TVerseLists>(NewFile("my.vsls.zvm"), nullptr, "verselists", true, "Lists");
    ImportOldVerseLists(QStringLiteral("user.edb"), lists->Db(), "verselists_master", "verselists");
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists_master"), 0);
    TOldStoreCounts counts;
    EXPECT_FALSE(CountOldStoreItems(QStringLiteral("user.edb"), counts));
}

TEST_F(OldStore, VerseListsGetIdsAboveTheExistingOnes)
{
    data["vl_default"] = {{{"title", S}, {"columns", I}, {"bibleorder", S}, {"vlid", I}},
                          {{"Old one", 2, "kjv,rv1909", 1}, {"Old two", 1, "", 2}}};
    // Old verses are running numbers: 23146 is Matthew 1:1, so 23146 to 23148 becomes 40.1.1 to
    // 40.1.3. The second row has no end verse, written as 0.
    data["vl_verses_default"] = {{{"vlid", I}, {"viFrom", I}, {"viTo", I}, {"vol", I}},
                                 {{1, 23146, 23148, 0}, {2, 1, 0, 1}}};
    auto lists = std::make_unique<TVerseLists>(NewFile("my.vsls.zvm"), nullptr, "verselists", true, "Lists");
    // Three lists of the user's own take the ids 1 to 3. The import has to shift the old ids by 3,
    // so 1 and 2 become 4 and 5, in the list table and the verse table alike.
    for (int i = 0; i < 3; ++i)
        lists->SaveList(-1, QStringLiteral("mine"), 1, "", "kjv", {});
    ImportOldVerseLists(QStringLiteral("/old/user.edb"), lists->Db(), "verselists_master", "verselists");
    EXPECT_EQ(requested, "/old/user.edb");
    sqlite3* db = lists->Db();
    EXPECT_EQ(Text(db, "select title || '/' || columns || '/' || volorder from verselists_master where vlid=4"),
              "Old one/2/kjv|rv1909");
    EXPECT_EQ(Text(db, "select ifnull(volorder, 'NULL') from verselists_master where vlid=5"), "NULL")
        << "an empty old text is stored as NULL";
    EXPECT_EQ(sql_scalar_int(db, "select fvi from verselists where vlid=4", 0), int32_t(MakeBcv(40, 1, 1)));
    EXPECT_EQ(sql_scalar_int(db, "select tvi from verselists where vlid=4", 0), int32_t(MakeBcv(40, 1, 3)));
    // The fallback is -1 here, so a missing row cannot pass for a stored 0.
    EXPECT_EQ(sql_scalar_int(db, "select tvi from verselists where vlid=5", -1), 0) << "0 stays 0";
}

TEST_F(OldStore, HighlightsMergeUnderTheVolumeOfTheSameDescription)
{
    // The old volume ids 1 and 2 mean nothing in the new file. Rows find their volume through the
    // description in hl_volumes, so id 1 has to follow "kjv" to whatever id that has there.
    data["hl"] = {{{"volume_id", I}, {"typ", I}, {"verse_idx", I}, {"pos1", I}, {"pos2", I}, {"value", S}},
                  {{1, 0, 1, 0, 5, "yellow"}, {2, 0, 2, 1, 3, "green"}}};
    data["hl_volumes"] = {{{"volume_id", I}, {"descr", S}}, {{1, "kjv"}, {2, "web"}}};
    // Only the fmt entry is expected to be taken over, under the prefixed name
    // highlight.fmt.recent. The entry "other" must stay behind.
    data["config"] = {{{"name", S}, {"value", S}}, {{"fmt.recent", "yellow"}, {"other", "x"}}};

    // The first pass merges into a file that already has a kjv volume, the second into an empty
    // one where the import has to create it.
    for (const bool existing : {true, false}) {
        auto hl = std::make_unique<TBibleHL>(NewFile("my.bhls.zvm"), nullptr, "highlight", true, "HL");
        sqlite3* db = hl->Db();
        if (existing) {
            // The id 7 differs from the old id 1, so a row copied without mapping its volume would
            // be noticed.
            sql_exec(db, "insert into highlight_master(volumeid, descr) values(7, 'kjv')");
            sql_exec(db, "insert into highlight(volumeid, typ, vi, pos1, pos2, value) values(7, 0, 100, 0, 1, 'red')");
        }
        ImportOldHighlights(QStringLiteral("u.edb"), db, true, "highlight", "highlight_master");
        EXPECT_EQ(Count(db, "select count(*) from highlight_master where descr='kjv'"), 1) << existing;
        // The id is looked up because in the second pass the import chooses it. The web volume is
        // found by its description below for the same reason.
        const int kjv = sql_scalar_int(db, "select volumeid from highlight_master where descr='kjv'", 0);
        if (existing) {
            EXPECT_EQ(kjv, 7) << "old rows join the existing volume";
        }
        EXPECT_EQ(Count(db, "select count(*) from highlight where value='yellow' and volumeid="
                                + QByteArray::number(kjv) + " and vi=" + QByteArray::number(int32_t(MakeBcv(1, 1, 1)))),
                  1);
        EXPECT_EQ(Count(db, "select count(*) from highlight h join highlight_master m on m.volumeid=h.volumeid "
                            "where m.descr='web' and h.value='green'"),
                  1);
        EXPECT_EQ(Text(db, "select value from config where name='highlight.fmt.recent'"), "yellow");
        EXPECT_EQ(Count(db, "select count(*) from config where name like '%other'"), 0);
        EXPECT_EQ(Count(db, "select count(*) from sqlite_master where name like '%tmp%'"), 0)
            << "no staging table is left";
    }
}

TEST_F(OldStore, AFailingHighlightImportChangesNothingAndIsSilent)
{
    // verse_idx has a type that cannot be copied, and there is no hl_volumes table either, so the
    // import cannot succeed. It must swallow the error and leave neither staging tables nor rows.
    data["hl"] = {{{"volume_id", I}, {"verse_idx", TOldFieldType::Other}}, {{1, 1}}};
    auto hl = std::make_unique<TBibleHL>(NewFile("my.bhls.zvm"), nullptr, "highlight", true, "HL");
    EXPECT_NO_THROW(ImportOldHighlights(QStringLiteral("u.edb"), hl->Db(), true, "highlight", "highlight_master"));
    EXPECT_EQ(Count(hl->Db(), "select count(*) from sqlite_master where name like '%tmp%'"), 0);
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight"), 0);
}

TEST_F(OldStore, CopyRefusesMismatchedColumnsAndUnknownFieldTypes)
{
    data["t"] = {{{"a", I}, {"b", TOldFieldType::Other}}, {{1, 2}}};
    auto cmt = NewCommentary();
    TFakeStore store(data, true);
    // One target column is given for two source columns. The next call has matching numbers but
    // includes field b, whose type the copy does not know.
    EXPECT_THROW(CopyOldTable(store, "t", cmt->Db, 0, {}, {}, {"topic_id"}, {"a", "b"}, "content"), EModuleAssertion);
    EXPECT_THROW(CopyOldTable(store, "t", cmt->Db, 0, {}, {}, {"topic_id", "data"}, {"a", "b"}, "content"),
                 EModuleAssertion);
    EXPECT_EQ(Count(cmt->Db, "select count(*) from content"), 0) << "the copy was rolled back";
    // The exception must not leave a transaction open, or later work on this connection would end
    // up inside it.
    EXPECT_EQ(sql_transaction_depth(cmt->Db), 0);
}

TEST_F(OldStore, FootnotesBecomeCommentaryEntriesWithConvertedTexts)
{
    // Note 1 is plain text with characters that need escaping in RTF, note 2 is HTML with an old
    // link.
    data["fn_default"] = {{{"id", I}, {"text", M}, {"vindex", I}, {"Format", I}},
                          {{1, QByteArray("a {plain}\r\nline \xE9"), 23146, 1},
                           {2, "See <a href=\"v:23146-23148\">Matthew</a> and <b>this</b>", 43, 0}}};
    auto cmt = NewCommentary();
    int count = -1;
    EXPECT_TRUE(ImportOldFootnotes(QStringLiteral("u.edb"), cmt->Db, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Text(cmt->Db, "select decompress(data) from content where topic_id=1"),
              "a \\{plain\\}\\par line \\u233?");
    EXPECT_EQ(Text(cmt->Db, "select decompress(data) from content where topic_id=2"), "{\\rtf1 converted}");
    ASSERT_EQ(converted.size(), 1) << "only the HTML note goes through the converter";
    // The old link is rewritten before the conversion, so the converter already sees the internal
    // address.
    EXPECT_EQ(converted[0], "See <a href=\"zv://bible.*?id=40.1.1-40.1.3\">Matthew</a> and <b>this</b>");
    // A single verse is stored as a range that starts and ends at the same verse, hence the
    // repeated 1.
    EXPECT_EQ(Text(cmt->Db, "select bi || '.' || ci || '.' || fvi || '.' || tvi from bible_refs where topic_id=1"),
              "40.1.1.1");
    // Genesis 1 has 31 verses, so the running number 43 is Genesis 2:12.
    EXPECT_EQ(Text(cmt->Db, "select bi || '.' || ci || '.' || fvi from bible_refs where topic_id=2"), "1.2.12");
    EXPECT_EQ(Count(cmt->Db, "select count(*) from sqlite_master where name like 'tmp_%'"), 0);

    // An HTML text that cannot be converted (or finds no converter) is kept and makes the
    // result false.
    for (const bool withConverter : {true, false}) {
        // This replaces the converter installed by SetUp. The first pass keeps the one that
        // throws, the second clears it to test the case of no converter.
        HtmlToRtf = [](const QByteArray&) -> QByteArray { throw EZvError(QStringLiteral("broken")); };
        if (!withConverter)
            HtmlToRtf = {};
        auto second = NewCommentary();
        EXPECT_FALSE(ImportOldFootnotes(QStringLiteral("u.edb"), second->Db, count));
        EXPECT_TRUE(Text(second->Db, "select decompress(data) from content where topic_id=2").contains("<b>this</b>"));
    }
}

TEST_F(OldStore, VerseNotesWithBookAndChapterNotes)
{
    data["sn_default"] = {{{"id", I}, {"text", M}, {"vindex", I}}, {{1, "on John 1:1", 26046}}};
    // A B title is a book number, here Exodus. A C title is a chapter number counted through the
    // whole Bible: Genesis has 50 chapters, so 51 is Exodus 1.
    data["sub_default"] = {{{"title", S}, {"comments", M}, {"type", S}, {"cid", I}},
                           {{"2", "on Exodus", "B", 1}, {"51", "on Exodus 1", "C", 2}, {"Faith", "subject", "G", 3}}};
    auto cmt = NewCommentary();
    int count = -1;
    ASSERT_TRUE(ImportOldVerseNotes(QStringLiteral("u.edb"), cmt->Db, count, true));
    // One verse note, one book note and one chapter note; the G row is not counted.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Text(cmt->Db, "select decompress(data) from content where topic_id=1"), "on John 1:1")
        << "the verse notes' own texts are imported too";
    // A book note is found by chapter 0. Its text is compared without decompress, unlike the verse
    // note's text above.
    EXPECT_EQ(Text(cmt->Db, "select c.data from content c join bible_refs r on r.topic_id=c.topic_id "
                            "where r.bi=2 and r.ci=0"),
              "on Exodus");
    // A chapter note names its chapter but has 0 for both verses, which separates it from a note
    // on verse 1.
    EXPECT_EQ(Text(cmt->Db, "select c.data from content c join bible_refs r on r.topic_id=c.topic_id "
                            "where r.bi=2 and r.ci=1 and r.fvi=0 and r.tvi=0"),
              "on Exodus 1");
    EXPECT_EQ(Count(cmt->Db, "select count(*) from content where data='subject'"), 0) << "subject notes are left out";
    EXPECT_EQ(Count(cmt->Db, "select count(*) from sqlite_master where name like 'tmp_%'"), 0);

    TFakeStore store(data, true);
    TFakeCursor record(data["sub_default"]);
    // Spaces around the number are ignored. The key holds book and chapter padded with zeros, so
    // keys sort as text in Bible order.
    EXPECT_EQ(OldChapterKey("title", " 51 ", record), "02,001");
    EXPECT_EQ(OldChapterKey("title", "1", record), "01,001");
    // A title that is not a number comes back unchanged.
    EXPECT_EQ(OldChapterKey("title", "Faith", record), "Faith");
}

TEST_F(OldStore, SubjectNotesBuildTheTopicTree)
{
    data["sub_default"] = {{{"title", S}, {"comments", M}, {"type", S}, {"cid", I}},
                           {{"Grace", "on grace", "G", 1}, {"Alone", "loose note", "G", 2}, {"2", "book", "B", 3}}};
    // sid names the note that belongs to a category, and 0 means none. Virtues therefore carries
    // the note Grace, and Hope is an empty category below Virtues.
    data["cat_default"] = {{{"pid", I}, {"sid", I}, {"title", S}, {"id", I}},
                           {{0, 1, "Virtues", 1}, {1, 0, "Hope", 2}}};
    auto book = TBook::CreateNew(NewFile("notes.gbk.zvm"), {.Title = QStringLiteral("Subjects")});
    int count = -1;
    ASSERT_TRUE(ImportOldSubjectNotes(QStringLiteral("u.edb"), book->Db, count));
    // The two categories and the loose note Alone. Grace is part of Virtues and the B note is no
    // subject note, so neither adds to the count.
    EXPECT_EQ(count, 3);
    // Category ids move above the largest note id (3): 1 -> 4, 2 -> 5.
    EXPECT_EQ(Text(book->Db, "select group_concat(id || ':' || pid || ':' || subject || ':' || rel_order, '|') "
                             "from (select * from topics order by rel_order)"),
              "5:4:Hope:1|4:0:Virtues (Grace):2|2:0:Alone:3");
    // The text of Grace sits under the category's new id 4, and the note's own id 1 stays unused.
    EXPECT_EQ(Text(book->Db, "select data from content where topic_id=4"), "on grace");
    EXPECT_EQ(Text(book->Db, "select data from content where topic_id=2"), "loose note");
    EXPECT_EQ(Count(book->Db, "select count(*) from content where topic_id=1"), 0) << "stored once, under its category";

    // A store that does not exist is nothing to import and not a failure, so the result is true.
    exists = false;
    int untouched = 42;
    EXPECT_TRUE(ImportOldSubjectNotes(QStringLiteral("u.edb"), book->Db, untouched));
    EXPECT_EQ(untouched, 42) << "no store: the caller's count stays";
}

TEST_F(OldStore, OldLinksBecomeInternalLinks)
{
    // The rows cover a verse range, loose spelling without quotes, a reference between # and |,
    // and a bare # whose reference is the link text. Addresses that are already internal, web
    // links and plain text must come back unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<a href=\"v:23146-23148\">x</a>", "<a href=\"zv://bible.*?id=40.1.1-40.1.3\">x</a>"},
        {"< a href = v:23146 >x</ a >", "<a href=\"zv://bible.*?id=40.1.1\">x</a>"},
        {"see #John 3:16| now", "see <a href=\"zv://bible.*?id=43.3.16\">John 3:16</a> now"},
        {"<a href=\"#\">Genesis 1:2</a>", "<a href=\"zv://bible.*?id=1.1.2\">Genesis 1:2</a>"},
        {"<a href=\"zv://dct.x?t=1\">k</a>", "<a href=\"zv://dct.x?t=1\">k</a>"},
        {"<a href=\"http://example.org\">web</a>", "<a href=\"http://example.org\">web</a>"},
        {"no links at all", "no links at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixOldLinks(c.in), c.out) << c.in;
}

TEST_F(OldStore, CountsComeFromTheTablesAndFilters)
{
    data["vl_default"] = {{{"vlid", I}}, {{1}, {2}}};
    data["hl"] = {{{"typ", I}}, {{1}}};
    data["fn_default"] = {{{"id", I}}, {{1}, {2}, {3}}};
    data["sn_default"] = {{{"id", I}}, {{1}}};
    // The one table feeds two counts: B and C add 2 to the single verse note, which makes 3, and
    // the G rows are the 3 subject notes.
    data["sub_default"] = {{{"type", S}}, {{"B"}, {"C"}, {"G"}, {"G"}, {"G"}}};
    TOldStoreCounts counts;
    ASSERT_TRUE(CountOldStoreItems(QStringLiteral("u.edb"), counts));
    EXPECT_EQ(counts.VerseLists, 2);
    EXPECT_EQ(counts.Highlights, 1);
    EXPECT_EQ(counts.Footnotes, 3);
    EXPECT_EQ(counts.VerseNotes, 3);
    EXPECT_EQ(counts.SubjectNotes, 3);
    // Opening the erased table throws, and the count has to turn that into false.
    data.erase("hl");
    EXPECT_FALSE(CountOldStoreItems(QStringLiteral("u.edb"), counts)) << "a missing table is a failure";
}

TEST_F(OldStore, TheStoreIsFoundThroughTheSettings)
{
    // The configuration is shared by the whole test program, so it is opened only if no earlier
    // test has done so.
    if (!GetConfig())
        OpenConfig();
    const QString folder = ZvTest::MakeTempDir("old");
    ZvTest::WriteFile(folder + "/user.edb");
    // Paths may be quoted and are separated by semicolons. The first one does not exist, so the
    // search has to go on to the second.
    GetConfig()->WriteString("general", "user.file.paths", "\"/no/such/user.edb\"; \"" + folder + "/user.edb\"");
    EXPECT_EQ(FindOldUserStore(), folder + "/user.edb");
    GetConfig()->WriteString("general", "user.file.paths", folder);
    // With no usable path the bare file name is the answer.
    EXPECT_EQ(FindOldUserStore(), "user.edb") << "a folder does not count";
    // The configuration outlives this test, so the key is removed again.
    GetConfig()->DeleteKey("general", "user.file.paths");
}

} // namespace
