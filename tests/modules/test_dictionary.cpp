// Dictionaries, books, media and Strong's dictionaries: the samples' look-ups, creating
// files, and adding, moving, renaming and re-parenting topics.
#include "KindFixtures.h"
#include "TDictionary.h"
#include "TMemDictionary.h"
#include "zvEncoding.h"

using namespace KindTest;

namespace {

// Each test gets a new fixture object, so the recorder is in place before the test body runs and
// goes away after it.
class DictionaryTest : public ::testing::Test {
protected:
    ModuleTest::TServicesRecorder services;

    // A new user dictionary with topics (id, pid, rel_order, subject) and content "c<id>".
    std::shared_ptr<TDictionary> MakeDictionary(const std::vector<std::tuple<int, int, int, const char*>>& topics)
    {
        const QString path = ZvTest::MakeTempDir("dct") + "/test.dct.zvm";
        auto dct = TDictionary::CreateNew(path, {.Title = QStringLiteral("Test")});
        // The rows go in by plain SQL instead of AddTopic, so a test fixes each id, parent and
        // rel_order itself and does not depend on the numbering it is about to check.
        for (const auto& [id, pid, order, subject] : topics) {
            sql_exec_params(dct->Db, "insert into topics(id, pid, rel_order, subject) values(?,?,?,?)",
                            {id, pid, order, subject});
            sql_exec_params(dct->Db, "insert into content(topic_id, data) values(?,?)",
                            {id, "c" + QByteArray::number(id)});
        }
        // Built after the last insert so that the word index covers every row. Tests that look up
        // words after an add or a rename start from this index.
        dct->BuildTopicsWordIndex();
        return dct;
    }

    // Reads the order from the table, not from the loaded topic list, so a change made only in
    // memory does not pass. A missing id gives -1, which no test here uses as an order.
    static int Order(TModule& m, int id)
    {
        return sql_scalar_int(m.Db, "select rel_order from topics where id=?", -1, {id});
    }
};

} // namespace

TEST_F(DictionaryTest, StrongsSampleFindsGreekAndHebrewWithTheirWords)
{
    auto strongs = OpenAs<TStrongDictionary>(ModuleTest::CopySample("strongs.dct.zvm"));
    // The sample must arrive without a word index; otherwise the build below would prove nothing.
    ASSERT_TRUE(strongs->NeedsTopicsWordIndex());
    strongs->BuildTopicsWordIndex();
    EXPECT_FALSE(strongs->NeedsTopicsWordIndex());

    // One key per language. Each goes round in a circle: G25 gives a topic id, the id gives the
    // subject G25, the key gives the Greek word, and that word must lead back to the same id.
    const struct {
        const char* key;
        const char* word;
    } cases[] = {{"G25", "ἀγαπάω"}, {"H430", "אלהים"}};
    for (const auto& c : cases) {
        bool fuzzy = false;
        const int32_t id = strongs->FindTopicByWord(QString::fromLatin1(c.key), fuzzy);
        // An id of 0 means not found, and the checks below need a real topic. A failure here ends
        // the whole test, so later cases are not tried.
        ASSERT_NE(id, 0) << c.key;
        EXPECT_EQ(strongs->GetTopicSubject(id), QString::fromLatin1(c.key));
        EXPECT_EQ(strongs->GetOriginalWord(QString::fromLatin1(c.key)), QByteArray(c.word));
        bool fuzzyWord = false;
        EXPECT_EQ(strongs->FindTopicByWord(QString::fromUtf8(c.word), fuzzyWord), id)
            << "the source word is in the word index too";
    }
    // With no topic to take a word from, the key itself comes back, not an empty result.
    EXPECT_EQ(strongs->GetOriginalWord(QStringLiteral("zzz")), "zzz") << "a key after every subject";
}

TEST_F(DictionaryTest, NavesSampleFindsLove)
{
    auto naves = OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->BuildTopicsWordIndex();
    bool fuzzy = false;
    // The subject is stored as LOVE, so this also shows that the look-up ignores letter case.
    const int32_t id = naves->FindTopicByWord(QStringLiteral("Love"), fuzzy);
    ASSERT_NE(id, 0);
    EXPECT_EQ(naves->GetTopicSubject(id), QStringLiteral("LOVE"));
    QByteArray content;
    ASSERT_TRUE(naves->GetTopicContent(id, content, true));
    // The search runs on converted text because in raw RTF control words may stand between the
    // letters of a word.
    EXPECT_TRUE(naves->ContentToPlainText(content, "rtf").contains(QStringLiteral("CHILDREN")));
}

TEST_F(DictionaryTest, CreateNewGivesEachKindItsType)
{
    const QString folder = ZvTest::MakeTempDir("kinds");
    const TNewModuleInfo info{.Title = QStringLiteral("T"), .Description = QStringLiteral("D"), .ContentType = "rvf"};
    // The array runs parallel to expected below: entry 1 is the book, with type "3" and mkBook. A
    // new kind must be added at the same place in both, and the loop bound raised.
    const std::shared_ptr<TModule> made[] = {TDictionary::CreateNew(folder + "/a.dct.zvm", info),
                                             TBook::CreateNew(folder + "/b.gbk.zvm", info),
                                             TMedia::CreateNew(folder + "/c.map.zvm", info)};
    const std::pair<const char*, TModuleKind> expected[] = {{"1", mkDictionary}, {"3", mkBook}, {"4", mkMedia}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->GetKind(), expected[i].second);
        // The type is kept twice, in the loaded config list and in the file's config table. Both
        // are read, since either could be right without the other.
        EXPECT_EQ(made[i]->Config->Value("type"), expected[i].first) << "config list";
        EXPECT_EQ(sql_scalar_text(made[i]->Db, "select value from config where name='type'", {}), expected[i].first)
            << "file";
        EXPECT_TRUE(made[i]->IsUserModule());
        EXPECT_FALSE(made[i]->NeedsTopicsWordIndex());
        EXPECT_TRUE(made[i]->IsSearchIndexInMemory());
    }
}

TEST_F(DictionaryTest, AddTopicAsChildGoesAfterTheLastChild)
{
    // Ids and orders disagree on purpose. The last child by order is 7 (order 4), while the
    // highest id is 9 (order 3). Placing the new topic after the highest id would give it order 4;
    // the right place is 5, which pushes Other from 5 to 6.
    auto dct = MakeDictionary({{1, 0, 1, "Parent"}, {5, 1, 2, "Five"}, {9, 1, 3, "Nine"}, {7, 1, 4, "Seven"},
                               {8, 0, 5, "Other"}});
    const int32_t id = dct->AddTopic(QStringLiteral("New child"), "{\\rtf1 x}", true, false, 1, QStringLiteral("x"));
    ASSERT_GT(id, 9);
    EXPECT_EQ(Order(*dct, id), 5);
    EXPECT_EQ(Order(*dct, 8), 6) << "later rows move up";
    EXPECT_EQ(sql_scalar_int(dct->Db, "select pid from topics where id=?", -1, {id}), 1);
    bool fuzzy = false;
    // MakeDictionary built the index before this topic existed, so AddTopic itself has to enter
    // the new words.
    EXPECT_EQ(dct->FindTopicByWord(QStringLiteral("new child"), fuzzy), id);
    // The search table holds the plain text in the byte form that WideToBytes gives, so the
    // expected value takes the same conversion.
    EXPECT_EQ(sql_scalar_text(dct->Db, "select data from content_search where topic_id=?", {}, {id}),
              GlobalUtils::WideToBytes(QStringLiteral("x")));
}

TEST_F(DictionaryTest, AddTopicBeforeOrAfterASibling)
{
    // Orders start at 10, so code that renumbers from 1 would be noticed. Adding after A leaves A
    // at 10, takes 11, and moves B to 12 and C to 13.
    auto dct = MakeDictionary({{1, 0, 10, "A"}, {2, 0, 11, "B"}, {3, 0, 12, "C"}});
    const int32_t after = dct->AddTopic(QStringLiteral("After A"), {}, false, false, 1, {});
    EXPECT_EQ(Order(*dct, after), 11);
    EXPECT_EQ(Order(*dct, 2), 12);
    EXPECT_EQ(Order(*dct, 3), 13);
    EXPECT_EQ(Order(*dct, 1), 10);
    // The three rows are those MakeDictionary wrote.
    EXPECT_EQ(Count(dct->Db, "select count(*) from content"), 3) << "no content row for empty content";

    // This builds on the insertion above: C now stands at 13, so the new topic takes 13 and C
    // moves to 14.
    const int32_t before = dct->AddTopic(QStringLiteral("Before C"), {}, false, true, 3, {});
    EXPECT_EQ(Order(*dct, before), 13);
    EXPECT_EQ(Order(*dct, 3), 14);
}

TEST_F(DictionaryTest, MoveTopicToTheStartAndInTheLoadedList)
{
    auto dct = MakeDictionary({{1, 0, 1, "A"}, {2, 0, 2, "B"}, {3, 0, 3, "C"}});
    // Loading first means the move has two things to keep in step, the table and the lists in
    // memory.
    dct->LoadTopics(0);
    // Topic 3 goes before topic 1, which turns A, B, C into C, A, B.
    ASSERT_TRUE(dct->MoveTopic(3, 1, true));
    EXPECT_EQ(dct->GetChildTopicId(0, 0), 3) << "moved in the loaded tree";
    EXPECT_EQ(dct->Topics.Items(0)->Id, 3) << "and in the keyed list";
    EXPECT_EQ(Order(*dct, 3), 1);
    EXPECT_EQ(Order(*dct, 1), 2);

    // Target 0 names no topic and stands for the start of the list: C, A, B becomes B, C, A with
    // orders 1, 2, 3.
    ASSERT_TRUE(dct->MoveTopic(2, 0, true));
    EXPECT_EQ(Order(*dct, 2), 1);
    EXPECT_EQ(Order(*dct, 3), 2);
    EXPECT_EQ(Order(*dct, 1), 3);
    EXPECT_FALSE(dct->MoveTopic(2, 99, false)) << "a target that is not in the table";
}

TEST_F(DictionaryTest, UpdateTopicRenamesAndReplacesContent)
{
    auto dct = MakeDictionary({{1, 0, 1, "Abraham"}});
    dct->LoadTopics(0);
    TTntStringListWin9x offered;
    dct->FindTopicsBySubject(QStringLiteral("abr"), offered);  // the topic box's view, before the rename
    ASSERT_EQ(offered.Count(), 1);
    // The first flag has the subject written, the second the content. The empty arguments behind a
    // false flag are therefore not taken as new values.
    ASSERT_TRUE(dct->UpdateTopic(1, QStringLiteral("Isaac"), true, false, {}, {}));
    EXPECT_EQ(dct->Topics.FindByKey(1)->Subject, "Isaac");
    bool fuzzy = false;
    EXPECT_EQ(dct->FindTopicByWord(QStringLiteral("isaac"), fuzzy), 1);
    EXPECT_EQ(dct->FindTopicByWord(QStringLiteral("abraham"), fuzzy), 0);
    // The topic box offers the new name, not the one it matched before.
    for (const auto& [typed, count] : {std::pair{"abr", 0}, std::pair{"isa", 1}}) {
        // The list still holds the match from the earlier look-up; emptying it makes the count
        // belong to this prefix alone.
        offered.Clear();
        dct->FindTopicsBySubject(QString::fromLatin1(typed), offered);
        EXPECT_EQ(offered.Count(), count) << typed;
    }

    ASSERT_TRUE(dct->UpdateTopic(1, {}, false, true, QStringLiteral("text"), "{\\rtf1 text}"));
    QByteArray content;
    ASSERT_TRUE(dct->GetTopicContent(1, content, false));
    EXPECT_EQ(content, "{\\rtf1 text}");
    EXPECT_EQ(dct->Topics.FindByKey(1)->ContentType, "rvf");
    EXPECT_EQ(dct->Topics.FindByKey(1)->ContentState, 0);

    // Empty content with the content flag set removes the content: reading it fails, the search
    // row goes, and ContentState turns from 0 to 1. The content type set by the previous update
    // stays in the table.
    ASSERT_TRUE(dct->UpdateTopic(1, {}, false, true, {}, {}));
    EXPECT_FALSE(dct->GetTopicContent(1, content, false));
    EXPECT_EQ(Count(dct->Db, "select count(*) from content_search where topic_id=1"), 0);
    EXPECT_EQ(dct->Topics.FindByKey(1)->ContentState, 1);
    EXPECT_EQ(sql_scalar_text(dct->Db, "select content_type from topics where id=1", {}), "rvf");
}

TEST_F(DictionaryTest, SetTopicParentMovesButNeverMakesARing)
{
    const QString path = ZvTest::MakeTempDir("book") + "/b.gbk.zvm";
    auto book = TBook::CreateNew(path, {.Title = QStringLiteral("Book")});
    // This makes a chain, 1 above 2 above 3, with 4 beside it at the top level, where the parent
    // is 0.
    for (const auto& [id, pid] : {std::pair{1, 0}, {2, 1}, {3, 2}, {4, 0}})
        sql_exec_params(book->Db, "insert into topics(id, pid, rel_order, subject) values(?,?,?,'t')", {id, pid, id});
    book->LoadTopics(0);
    EXPECT_EQ(book->TreeMode, 4);

    // Accepting this would close the ring 1, 3, 2, 1 and cut all three off from the top level. The
    // call is refused quietly, so callers must read the parent to learn whether it changed.
    book->SetTopicParent(1, 3);  // 3 lies below 1
    EXPECT_EQ(book->Topics.FindByKey(1)->ParentId, 0);
    // A topic as its own parent is the shortest ring. This time the table is checked, since a
    // refused move must not reach it either.
    book->SetTopicParent(1, 1);
    EXPECT_EQ(sql_scalar_int(book->Db, "select pid from topics where id=1", -1), 0);

    // A permitted move has to change the topic's parent, the child lists of the old and new
    // parents, and the table row.
    book->SetTopicParent(3, 4);
    EXPECT_EQ(book->Topics.FindByKey(3)->ParentId, 4);
    EXPECT_EQ(book->GetChildTopicCount(2), 0);
    EXPECT_EQ(book->GetChildTopicId(4, 0), 3);
    EXPECT_EQ(sql_scalar_int(book->Db, "select pid from topics where id=3", -1), 4);

    // The top level now holds 1, 3 and 4; topic 2 is still below 1.
    book->SetTopicParent(3, 0);
    EXPECT_EQ(book->GetChildTopicCount(0), 3);
}

TEST_F(DictionaryTest, MemoryDictionaryHoldsGeneratedTopics)
{
    auto mem = TMemDictionary::Create();
    EXPECT_TRUE(mem->IsMemoryModule());
    // The second dictionary exists while the first is alive, so the two ids must differ at the
    // same moment.
    EXPECT_NE(TMemDictionary::Create()->Id, mem->Id);
    const int32_t id = mem->AddTopic(QStringLiteral("Note 1"), "{\\rtf1 note}");
    ASSERT_GT(id, 0);
    QByteArray content;
    ASSERT_TRUE(mem->GetTopicContent(id, content, false));
    EXPECT_EQ(content, "{\\rtf1 note}");
    mem->Clear();
    EXPECT_EQ(Count(mem->Db, "select count(*) from topics"), 0);

    // Without its content table AddTopic cannot finish. It must return 0 and leave no topic
    // behind; the Clear above makes the expected count exactly 0. This comes last because the
    // dictionary is unusable for content afterwards.
    sql_exec(mem->Db, "drop table content");
    EXPECT_EQ(mem->AddTopic(QStringLiteral("Lost"), "x"), 0);
    EXPECT_EQ(Count(mem->Db, "select count(*) from topics"), 0) << "the topic row was rolled back";
}
