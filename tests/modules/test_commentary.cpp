// Commentaries: verse look-ups with their fall-backs, the three tree shapes, and writing
// entries of a user commentary.
#include <QDir>
#include "KindFixtures.h"
#include "TCommentary.h"
#include "zvEncoding.h"

using namespace KindTest;

namespace {

// A last verse of 0 means that the reference names no end and stands for its first verse.
TBCVR Verse(int b, int c, int v)
{
    return {MakeBcv(b, c, v), 0};
}

TBCVR Span(int b, int c, int f, int l)
{
    return {MakeBcv(b, c, f), MakeBcv(b, c, l)};
}

// Subjects are built from the global short book names, so these are set before each test. The
// recorder collects the messages that loading shows, for tests that count them.
class CommentaryTest : public ::testing::Test {
protected:
    void SetUp() override { SetShortBookNames(); }
    ModuleTest::TServicesRecorder services;
};

} // namespace

TEST_F(CommentaryTest, SampleFindsRomans8_28AndNothingForJohn3_16)
{
    auto cmt = OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    TBCVR found;
    // The look-up returns the topic id of the entry, with 0 for none, and puts the range the entry
    // covers into found.
    const int32_t romans = cmt->CommentExists(Verse(45, 8, 28), found);
    ASSERT_NE(romans, 0);
    EXPECT_EQ(found, Span(45, 8, 28, 31)) << "one entry covers verses 28-31";
    QByteArray content;
    ASSERT_TRUE(cmt->GetTopicContent(romans, content, true));
    EXPECT_TRUE(cmt->ContentToPlainText(content, cmt->GetTopicContentType(romans, true))
                    .contains(QStringLiteral("love God")));

    // John 3 has entries for 1-8 and 22-36 only, and the module has no chapter or book
    // entry to fall back to.
    found = Span(1, 1, 1, 1);
    // found was filled with Genesis 1:1 beforehand, so an unchanged value would show that a failed
    // look-up leaves an old range behind.
    EXPECT_EQ(cmt->CommentExists(Verse(43, 3, 16), found), 0);
    EXPECT_EQ(found, TBCVR{}) << "the found range is cleared";
    EXPECT_EQ(cmt->CommentExistForVerse(MakeBcv(43, 3, 16), found), 0);
    std::vector<int32_t> ids;
    cmt->CommentExistsForRange(Span(43, 3, 9, 21), ids);
    // One place for each verse from 9 to 21, 13 in all, with 0 where no entry applies.
    EXPECT_EQ(ids, std::vector<int32_t>(13, 0));
    EXPECT_NE(cmt->CommentExists(Verse(43, 3, 8), found), 0);
    EXPECT_EQ(found, Span(43, 3, 1, 8));
}

TEST_F(CommentaryTest, CommentExistsPrefersVerseThenChapterThenBook)
{
    // Gen 1 (chapter), Gen 1:1-3, Gen 1:2 stored with tvi 2.
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{10, 1, 1, 0, 0}, {11, 1, 1, 1, 3}, {12, 1, 1, 2, 2}}));
    TBCVR found;
    // Entries 11 (verses 1-3) and 12 (verse 2) both cover the verse; 12 starts later and is taken.
    EXPECT_EQ(cmt->CommentExists(Verse(1, 1, 2), found), 12) << "higher first verse wins";
    EXPECT_EQ(found, Span(1, 1, 2, 2));
    // No verse entry covers verse 5, so the row with first verse 0, which stands for the chapter,
    // answers.
    EXPECT_EQ(cmt->CommentExists(Verse(1, 1, 5), found), 10) << "chapter entry";
    EXPECT_EQ(found, (TBCVR{MakeBcv(1, 1, 0), 0}));
    EXPECT_EQ(cmt->CommentExists(Verse(1, 2, 1), found), 0);

    // A chapter of 0 makes the row a book entry. It is written to the file while the commentary is
    // open, and the next look-up must find it without loading anything again.
    ModuleTest::ExecOnFile(cmt->FileName, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(13, 1, 0, 0, 0)");
    EXPECT_EQ(cmt->CommentExists(Verse(1, 2, 1), found), 13) << "book entry";
}

// An entry from verse 3 without a last verse answers for verse 5 in CommentExists, but
// CommentExistForVerse accepts it for verse 3 alone.
TEST_F(CommentaryTest, OpenEndedEntryQualifiesOnlyWithFallback)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{20, 1, 1, 3, 0}}));
    TBCVR found;
    EXPECT_EQ(cmt->CommentExists(Verse(1, 1, 5), found), 20);
    EXPECT_EQ(cmt->CommentExistForVerse(MakeBcv(1, 1, 5), found), 0);
    EXPECT_EQ(cmt->CommentExistForVerse(MakeBcv(1, 1, 3), found), 20);
}

TEST_F(CommentaryTest, CommentExistForVersePicksTheNarrowestSpan)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 9}, {2, 1, 1, 4, 6}, {3, 1, 1, 0, 0}}));
    TBCVR found;
    // Verse 5 lies in both 1-9 and 4-6, and the shorter span wins whatever the order of the rows.
    EXPECT_EQ(cmt->CommentExistForVerse(MakeBcv(1, 1, 5), found), 2);
    EXPECT_EQ(found, Span(1, 1, 4, 6));
    EXPECT_EQ(cmt->CommentExistForVerse(MakeBcv(1, 1, 10), found), 0) << "chapter entries never answer";
}

TEST_F(CommentaryTest, CommentExistsForRangeFillsOnlyEntriesInsideTheRange)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 2, 3}, {2, 1, 1, 4, 8}, {3, 1, 1, 5, 0}}));
    std::vector<int32_t> ids;
    cmt->CommentExistsForRange(Span(1, 1, 1, 5), ids);
    // Place i stands for verse i + 1. Entry 1 (2-3) lies inside the range and fills two places;
    // entry 2 (4-8) reaches past verse 5 and entry 3 has no last verse, so their places stay 0.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 1, 0, 0}));

    // A range without a last verse is its first verse alone.
    auto single = OpenAs<TCommentary>(MakeCommentaryFile({{7, 1, 1, 4, 4}}));
    single->CommentExistsForRange(Verse(1, 1, 4), ids);
    EXPECT_EQ(ids, std::vector<int32_t>{7});

    try {
        // A last verse before the first is refused with an error, not answered with an empty list.
        cmt->CommentExistsForRange(Span(1, 1, 5, 2), ids);
        FAIL() << "no error";
    } catch (const EZvError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("\"CommentExists/2\" method for module \"")));
    }
}

// The missing table makes the query fail. The error is passed on as EZvError with the method, the
// module title and the SQLite error in its text, so the message tells which module failed.
TEST_F(CommentaryTest, LookupFailureNamesMethodAndModule)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({}, {{"type", "2"}, {"title", "Notes"}}));
    ModuleTest::ExecOnFile(cmt->FileName, "drop table bible_refs");
    TBCVR found;
    try {
        cmt->CommentExists(Verse(1, 1, 1), found);
        FAIL() << "no error";
    } catch (const EZvError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("\"CommentExists\" method for module \"Notes\" raised exception: ESQLiteError: ")))
            << e.Message().toStdString();
    }
}

TEST_F(CommentaryTest, TreeByVerseMakesMissingBookAndChapterNodes)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}, {2, 2, 2, 5, 0}}));
    cmt->LoadTopics(2);
    ASSERT_EQ(cmt->Topics.Count(), 6);
    // Made-up nodes get negative ids that can't meet a real topic id: -300000 less the node's
    // order for a book, -400000 less it for a chapter. Exodus at order 3 is -300003 and its
    // chapter at order 4 is -400004. Chapter subjects end in one blank, verse subjects in two.
    const struct {
        int32_t id, parent, order;
        const char* subject;
        bool group;
    } expected[] = {{-300000, 0, 0, "Gen", true},     {-400001, -300000, 1, "Gen 1 ", true},
                    {1, -400001, 2, "Gen 1:1  ", false}, {-300003, 0, 3, "Exo", true},
                    {-400004, -300003, 4, "Exo 2 ", true}, {2, -400004, 5, "Exo 2:5  ", false}};
    for (int i = 0; i < 6; ++i) {
        const TTopic* t = cmt->Topics.Items(i);
        EXPECT_EQ(t->Id, expected[i].id);
        EXPECT_EQ(t->ParentId, expected[i].parent);
        EXPECT_EQ(t->RelOrder, expected[i].order);
        EXPECT_EQ(t->Subject, expected[i].subject);
        EXPECT_EQ(t->IsGroup, expected[i].group);
    }
    EXPECT_EQ(cmt->TreeMode, 2);
    EXPECT_EQ(cmt->GetTopicVerseRange(-400004), (TBCVR{MakeBcv(2, 2, 0), MakeBcv(2, 2, 0)}))
        << "a made-up node answers with its own range";

    // Changing the mode loads the tree again without the made-up nodes. Neither entry has a
    // chapter entry to sit under, so both become top topics.
    cmt->SetTopicTreeMode(1);
    EXPECT_EQ(cmt->GetChildTopicCount(0), 2) << "by chapter, both entries sit at the top";
    EXPECT_EQ(cmt->TreeMode, 1);
}

TEST_F(CommentaryTest, TreeByChapterPutsVersesUnderTheirOwnChapterOnly)
{
    // A chapter entry of Genesis 1 must not take Exodus 1:1 even without book entries.
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 0, 0}, {2, 1, 1, 3, 4}, {3, 2, 1, 1, 0}}));
    cmt->LoadTopicsByChapter();
    EXPECT_EQ(cmt->Topics.FindByKey(2)->ParentId, 1);
    // Exodus 1:1 has the same chapter number as the Genesis entry, so the parent must be matched
    // by book as well.
    EXPECT_EQ(cmt->Topics.FindByKey(3)->ParentId, 0);
    EXPECT_EQ(cmt->Topics.FindByKey(2)->Subject, "Gen 1:3-4  ");
    EXPECT_EQ(cmt->Topics.FindByKey(1)->Subject, "Gen 1 ");
}

TEST_F(CommentaryTest, DuplicateRowsLoadOnlyInTheFlatList)
{
    // Two rows for the same verse: the flat list keeps both, while the two tree modes keep the
    // first.
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}, {2, 1, 1, 1, 0}}));
    cmt->LoadTopics(0);
    EXPECT_EQ(cmt->Topics.Count(), 2);
    cmt->LoadTopics(1);
    EXPECT_EQ(cmt->Topics.Count(), 1);
    cmt->LoadTopics(2);
    EXPECT_EQ(cmt->Topics.Count(), 3) << "made-up book and chapter plus the first row";
}

TEST_F(CommentaryTest, InvalidRowsAreSkippedAndBadBooksReported)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{0, 1, 1, 1, 0}, {-1, 1, 1, 2, 0}, {5, 1, 1, 3, 0}}));
    cmt->LoadTopics(0);
    EXPECT_EQ(cmt->Topics.Count(), 1);
    // Ids 0 and -1 are both left out, since an id must be positive; the user sees one message, not
    // one for each row.
    EXPECT_EQ(services.messages.size(), 1) << "one warning for both invalid ids";

    // Book 70 lies beyond the 66 books. Loading stops at that row with a message, and topic 1,
    // read before it, remains.
    auto bad = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}, {2, 70, 1, 1, 0}}));
    bad->LoadTopics(1);
    EXPECT_EQ(bad->Topics.Count(), 1) << "what was loaded before the bad row stays";
    EXPECT_TRUE(services.messages.back().startsWith(QStringLiteral("An error occurred while loading the topics")));
}

TEST_F(CommentaryTest, LoadingCreatesTheMissingVerseIndex)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}}));
    sql_exec(cmt->Db, "drop index idx_bible_refs");
    cmt->LoadTopics(0);
    // The helper finds an index by its name as well as a table.
    EXPECT_TRUE(sql_table_exists(cmt->Db, "idx_bible_refs"));
}

TEST_F(CommentaryTest, ExactAndAddedEntries)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}}, {{"type", "2"}, {"user", "1"}}));
    // An entry is stored with a single chapter number, so a span from chapter 1 into chapter 2 can
    // match none.
    EXPECT_EQ(cmt->FindExactComment({MakeBcv(1, 1, 1), MakeBcv(1, 2, 1)}), 0) << "ends in different chapters";
    EXPECT_EQ(cmt->FindExactComment(Verse(1, 1, 1)), 1);
    EXPECT_EQ(cmt->GetOrAddCommentTopic(Verse(1, 1, 1)), 1);

    cmt->LoadTopics(1);
    const int32_t added = cmt->GetOrAddCommentTopic(Verse(1, 1, 7));
    ASSERT_GT(added, 1);
    // A new entry for one verse is stored with its last verse filled in, while the older row with
    // 0 there is also found as an exact match for its verse.
    EXPECT_EQ(Count(cmt->Db, "select count(*) from bible_refs where fvi=7 and tvi=7"), 1) << "tvi = fvi";
    EXPECT_TRUE(cmt->Topics.FindByKey(added)) << "topics reloaded";
    // The reload after adding keeps the tree mode the topics were loaded with.
    EXPECT_EQ(cmt->TreeMode, 1);
    EXPECT_EQ(cmt->GetOrAddCommentTopic(Span(1, 1, 7, 7)), added);
    // An empty reference gives 0 instead of a new topic.
    EXPECT_EQ(cmt->GetOrAddCommentTopic({}), 0);

    // Moves the entry to another range under the same id, so its content stays attached.
    EXPECT_TRUE(cmt->SetCommentRange(added, Span(1, 1, 8, 9)));
    EXPECT_EQ(cmt->FindExactComment(Span(1, 1, 8, 9)), added);
}

TEST_F(CommentaryTest, SetCommentContentStoresTextEvenWithoutAContentRow)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({}, {{"type", "2"}, {"user", "1"}}));
    // The entry gets a bible_refs row but no content row, so a plain update of the content would
    // change nothing.
    ModuleTest::ExecOnFile(cmt->FileName, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(4, 1, 1, 1, 0)");
    cmt->LoadTopics(0);
    ASSERT_TRUE(cmt->SetCommentContent(4, "{\\rtf1 new}", QStringLiteral("new")));
    QByteArray content;
    ASSERT_TRUE(cmt->GetTopicContent(4, content, false)) << "the missing row was inserted";
    EXPECT_EQ(content, "{\\rtf1 new}");
    // The type follows from the stored text, which begins as RTF, and is set both in the loaded
    // topic and in its table row.
    EXPECT_EQ(cmt->Topics.FindByKey(4)->ContentType, "rvf");
    EXPECT_EQ(sql_scalar_text(cmt->Db, "select content_type from bible_refs where topic_id=4", {}), "rvf");
    EXPECT_EQ(sql_scalar_text(cmt->Db, "select data from content_search where topic_id=4", {}),
              GlobalUtils::WideToBytes(QStringLiteral("new")));
    EXPECT_EQ(cmt->Topics.FindByKey(4)->ContentState, 0);

    ASSERT_TRUE(cmt->SetCommentContent(4, "{\\rtf1 again}", QStringLiteral("  ")));
    cmt->GetTopicContent(4, content, false);
    EXPECT_EQ(content, "{\\rtf1 again}");
    // The state depends on the plain text passed in, not on the stored content: the RTF was saved,
    // yet two blanks make the topic count as empty.
    EXPECT_EQ(cmt->Topics.FindByKey(4)->ContentState, 1) << "blank plain text counts as empty";
    // Id 0 names no topic, and the call still reports success.
    EXPECT_TRUE(cmt->SetCommentContent(0, "x", QStringLiteral("x")));
}

TEST_F(CommentaryTest, SaveTopicsToFolderNamesFilesBySubject)
{
    auto cmt = OpenAs<TCommentary>(MakeCommentaryFile({{1, 1, 1, 1, 0}}));
    ModuleTest::ExecOnFile(cmt->FileName, "update bible_refs set content_type='rvf'");
    cmt->LoadTopics(0);
    const QString folder = ZvTest::MakeTempDir("saved");
    ASSERT_TRUE(cmt->SaveTopicsToFolder(folder));
    // The subject is "Gen 1:1" with two blanks behind it. The colon, which Windows does not allow
    // in file names, becomes a dot, the blanks go, and the content type gives the extension.
    EXPECT_EQ(ZvTest::ReadFile(folder + "/Gen 1.1.rvf"), "text 1");
    // The folder has to exist already; it is not made on the way.
    EXPECT_FALSE(cmt->SaveTopicsToFolder(folder + "/missing"));
}

TEST_F(CommentaryTest, CreateNewMakesAUserCommentaryWithSearchData)
{
    const QString path = ZvTest::MakeTempDir("new") + "/Verse-notes.cmt.zvm";
    auto cmt = TCommentary::CreateNew(path, {.Title = QStringLiteral("My notes"),
                                             .Description = QStringLiteral("Desc"),
                                             .About = QStringLiteral("{\\rtf1 about}"),
                                             .ContentType = "rvf"});
    EXPECT_EQ(cmt->Title, QStringLiteral("My notes"));
    EXPECT_EQ(cmt->Description, QStringLiteral("Desc"));
    EXPECT_EQ(cmt->About, "{\\rtf1 about}");
    EXPECT_EQ(cmt->ContentType, "rvf");
    EXPECT_TRUE(cmt->IsUserModule());
    EXPECT_EQ(cmt->Config->Value("type"), "2");
    EXPECT_EQ(cmt->Config->Value("schema.version"), "1");
    EXPECT_TRUE(sql_table_exists(cmt->Db, "idx_bible_refs_bi_ci"));
    EXPECT_TRUE(cmt->IsSearchIndexInMemory());
    // A commentary keeps its entries in bible_refs, so it needs no topics table.
    EXPECT_FALSE(sql_table_exists(cmt->Db, "topics"));

    const int32_t id = cmt->GetOrAddCommentTopic(Verse(1, 1, 1));
    EXPECT_TRUE(cmt->SetCommentContent(id, "{\\rtf1 hello}", QStringLiteral("hello")));
    TTntStringListWin9x list;
    cmt->ListTopicsForReference(list, MakeBcv(1, 1, 1));
    ASSERT_EQ(list.Count(), 1);
    // The list carries the topic id as the data of its line, which leads from a chosen line back
    // to the entry.
    EXPECT_EQ(list.Data(0), id);
}

TEST_F(CommentaryTest, ReadOnlyFileWithoutIndexStillLoadsAndAnswers)
{
    const QString path = MakeCommentaryFile({{1, 1, 1, 1, 3}});
    ModuleTest::ExecOnFile(path, "drop index idx_bible_refs");
    auto cmt = OpenAs<TCommentary>(path, TModuleOpenMode::ReadOnly);
    cmt->LoadTopics(2);
    // The index can't be made again in a file opened for reading. Loading goes on without it and
    // shows no message, since the index affects speed and not results.
    EXPECT_TRUE(services.messages.isEmpty());
    // A made-up book node, a made-up chapter node and the entry itself; the made-up ones exist in
    // memory, so a read-only file is no obstacle.
    EXPECT_EQ(cmt->Topics.Count(), 3);
    TBCVR found;
    EXPECT_EQ(cmt->CommentExists(Verse(1, 1, 2), found), 1);
    // A refused write is reported by the result and raises nothing.
    EXPECT_FALSE(cmt->SetCommentRange(1, Span(1, 1, 4, 5))) << "the file cannot be written";
}
