// Verse-synchronised references: the nearest rel_refs entry with fall-back to chapter and
// book entries, a topic's range and positions, and the cached entries of a topic.
#include "test_module_fixture.h"

using namespace ModuleTest;

namespace {

// An entry runs from fbi, fci, fvi to tci, tvi. There is one book column for both ends, so an
// entry cannot reach from one book into the next.
const char* kRelRefs =
    "create table rel_refs(id integer primary key, topic_id integer, topic_pos text, fbi integer, fci integer,"
    " fvi integer, tci integer, tvi integer);";

// Builds one insert statement: id, topic, position, book, then chapter and verse of the start and
// of the end. The position is put between quotes as it is, so it must not contain an apostrophe.
QByteArray Row(int id, int topic, const char* pos, int b, int c1, int v1, int c2, int v2)
{
    return QByteArray("insert into rel_refs values(") + QByteArray::number(id) + "," + QByteArray::number(topic) + ",'" + pos
           + "'," + QByteArray::number(b) + "," + QByteArray::number(c1) + "," + QByteArray::number(v1) + ","
           + QByteArray::number(c2) + "," + QByteArray::number(v2) + ");";
}

// Both ends get the same book, matching the single book column of the table.
TBCVR Verses(int b, int c1, int v1, int c2, int v2)
{
    return {MakeBcv(b, c1, v1), MakeBcv(b, c2, v2)};
}

// Adds the two things a synchronised module needs, the rel_refs table and the verse.sync key.
// Further config rows are copied first, so the caller's list stays unchanged.
std::shared_ptr<TTestModule> SyncedBook(const QByteArray& rows, const std::vector<std::pair<QByteArray, QByteArray>>& extra = {})
{
    auto config = extra;
    config.push_back({"verse.sync", "1"});
    return MakeModule(mkBook, kRelRefs + rows, config);
}

} // namespace

// A verse of 0 marks an entry for a whole chapter, and chapter 0 with verse 0 one for the whole
// book. The search takes an entry that covers the verse first, then the chapter's, then the
// book's, and answers 0 when none fits.
TEST(RelRefs, NearestEntryWithFallBackToChapterAndBook)
{
    const QByteArray rows = Row(1, 11, "a", 1, 1, 1, 1, 3) + Row(2, 12, "b", 1, 1, 10, 1, 12) + Row(3, 13, "ch", 1, 1, 0, 1, 0)
                            + Row(4, 14, "book", 1, 0, 0, 0, 0) + Row(5, 15, "span", 1, 1, 30, 2, 3);
    auto m = SyncedBook(rows);
    ASSERT_TRUE(m->VerseSynced);
    struct Case {
        const char* name;
        TBCVR query;
        int32_t topic;
    };
    // Verse 1:5 lies between the entries 1:1-3 and 1:10-12, so chapter row 13 answers. Verse 2:1
    // lies inside 1:30-2:3, giving 15. Chapter 3 has no entry, so book row 14 answers, and book 2
    // has none at all.
    const Case cases[] = {
        {"verse inside an entry", Verses(1, 1, 2, 1, 2), 11},
        {"verse between entries falls back to the chapter", Verses(1, 1, 5, 1, 5), 13},
        {"span across chapters", Verses(1, 2, 1, 2, 1), 15},
        {"chapter without entries falls back to the book", Verses(1, 3, 1, 3, 1), 14},
        {"whole chapter", Verses(1, 1, 0, 1, 0), 13},
        {"other book", Verses(2, 1, 1, 1, 1), 0},
    };
    for (const Case& c : cases) {
        TBCVR found;
        EXPECT_EQ(m->CommentExists(c.query, found), c.topic) << c.name;
    }
    TBCVR found;
    // The second argument receives the range of the entry that matched, here 1:30-2:3, and not the
    // verse asked for.
    m->CommentExists(Verses(1, 2, 1, 2, 1), found);
    EXPECT_EQ(found, Verses(1, 1, 30, 2, 3));
    EXPECT_EQ(m->GetRelRefPosition(15, Verses(1, 2, 2, 2, 2)), "span");
    // Topic 11 covers only 1:1-3, so for verse 2:2 it has no position and the answer is empty.
    EXPECT_EQ(m->GetRelRefPosition(11, Verses(1, 2, 2, 2, 2)), "");
    EXPECT_EQ(m->GetTopicVerseRange(12), Verses(1, 1, 10, 1, 12));
    EXPECT_EQ(m->GetTopicVerseRange(99), TBCVR{});
}

// Each key switches off one step of the fall-back. Without the chapter step verse 1:5 goes past
// row 13 to book row 14; without both steps nothing is left and the answer is 0.
TEST(RelRefs, FallBackKeysLimitTheSearch)
{
    const QByteArray rows = Row(3, 13, "ch", 1, 1, 0, 1, 0) + Row(4, 14, "book", 1, 0, 0, 0, 0);
    TBCVR found;
    auto noChapter = SyncedBook(rows, {{"no.fallback.to.chapter.comments", "1"}});
    EXPECT_EQ(noChapter->CommentExists(Verses(1, 1, 5, 1, 5), found), 14);
    auto neither = SyncedBook(rows, {{"no.fallback.to.chapter.comments", "1"}, {"no.fallback.to.book.comments", "1"}});
    EXPECT_EQ(neither->CommentExists(Verses(1, 1, 5, 1, 5), found), 0);
}

// The key and the table are both required. With either one lacking, look-ups answer 0 or an empty
// list instead of failing.
TEST(RelRefs, NotSyncedWithoutTheKeyOrTheTable)
{
    auto noKey = MakeModule(mkBook, QByteArray(kRelRefs) + Row(1, 11, "a", 1, 1, 1, 1, 3));
    auto noTable = MakeModule(mkBook, "", {{"verse.sync", "1"}});
    TBCVR found;
    for (TModule* m : {static_cast<TModule*>(noKey.get()), static_cast<TModule*>(noTable.get())}) {
        EXPECT_FALSE(m->VerseSynced);
        EXPECT_EQ(m->CommentExists(Verses(1, 1, 2, 1, 2), found), 0);
        EXPECT_TRUE(m->GetRelRefs(11, "").empty());
    }
}

// The prefix selects entries and is then cut from their positions: "sec1." turns "sec1.a" into
// "a". As a wildcard, "sec_" would match all four positions; taken literally it matches only
// "sec_x".
TEST(RelRefs, EntriesOfATopicAreCachedAndTrimmedByPrefix)
{
    auto m = SyncedBook(Row(1, 11, "sec1.a", 1, 1, 1, 1, 3) + Row(2, 11, "sec1.b", 1, 1, 4, 1, 4) + Row(3, 11, "sec2", 1, 2, 1, 2, 1)
                        + Row(4, 11, "sec_x", 1, 3, 1, 3, 1));
    const TRelRefRecs all = m->GetRelRefs(11, "");
    ASSERT_EQ(all.size(), 4u);
    const TRelRefRecs sec1 = m->GetRelRefs(11, "sec1.");
    ASSERT_EQ(sec1.size(), 2u);
    EXPECT_EQ(sec1[0].TopicPos, "a");
    EXPECT_EQ(sec1[1].Range, Verses(1, 1, 4, 1, 4));
    // "_" in a prefix is a character, not a wildcard.
    EXPECT_EQ(m->GetRelRefs(11, "sec_").size(), 1u);
    // The same question is answered from the cache.
    sql_exec(m->Db, "delete from rel_refs");
    EXPECT_EQ(m->GetRelRefs(11, "sec_").size(), 1u);
    // The empty prefix was asked earlier and gave four entries, but other questions came in
    // between. That answer is no longer kept, so the emptied table is read.
    EXPECT_TRUE(m->GetRelRefs(11, "").empty());
}

// The query from 1:1 to 3:1 takes in the entry at verse 300, so the row is reached and its verse
// number fails the range check. The error names the method and the module's title, which is why a
// title is set.
TEST(RelRefs, AVerseBeyond255FailsWithTheLookupMessage)
{
    auto m = SyncedBook(Row(1, 11, "a", 1, 1, 300, 1, 300), {{"title", "Synced"}});
    TBCVR found;
    try {
        m->CommentExists(Verses(1, 1, 1, 3, 1), found);
        // FAIL records the failure and returns from the test; it does not throw by default, so the
        // handler below sees only the error of the look-up.
        FAIL() << "a verse above 255 must fail";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(),
                  "\"CommentExists\" method for module \"Synced\" raised exception: ERangeError: Range check error");
    }
}
