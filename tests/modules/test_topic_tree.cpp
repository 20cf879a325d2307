// Loaded topics: the keyed list, tree modes and alphabetic groups, navigation, subject
// search, hidden topics, parent rings in damaged files and deletion.
#include <set>
#include "test_module_fixture.h"

using namespace ModuleTest;

namespace {

// Each row is id, parent id, rel_order and subject; parent 0 means top level. The subject is put
// between single quotes as it is, so it must not contain one.
QByteArray Topics(const std::vector<std::tuple<int, int, int, const char*>>& rows)
{
    QByteArray sql;
    for (const auto& [id, pid, order, subject] : rows)
        sql += "insert into topics(id, pid, rel_order, subject) values(" + QByteArray::number(id) + ","
               + QByteArray::number(pid) + "," + QByteArray::number(order) + ",'" + subject + "');";
    return sql;
}

// Every topic reached by walking the tree in document order from the first topic.
std::vector<int32_t> WalkForward(TModule& m)
{
    std::vector<int32_t> ids;
    // The walk ends at id 0. The limit of 1000 stops it if the topics form a ring, so that shows
    // as a failed comparison and not as a hang.
    for (int32_t id = m.GetFirstTopicId(); id != 0 && ids.size() < 1000; id = m.GetNextTopicId(id, true))
        ids.push_back(id);
    return ids;
}

std::vector<QString> Texts(const TTntStringListWin9x& list)
{
    std::vector<QString> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Strings(i));
    return out;
}

} // namespace

TEST(TopicList, FindsByKeyInsertsAndExtracts)
{
    TObjectListHashed list;
    for (int id = 1; id <= 600; ++id)
        list.AddWithKey(id, std::make_unique<TTopic>(id, 0, id, "s", ""));
    EXPECT_EQ(list.FindByKey(513)->Id, 513);
    EXPECT_EQ(list.FindByKey(601), nullptr);
    list.InsertWithKey(0, -5, std::make_unique<TTopic>(-5, 0, 0, "g", ""));
    EXPECT_EQ(list.Items(0)->Id, -5);
    // Extraction passes ownership to the caller, whereas DeleteWithKey below destroys the topic.
    // Both must also drop the key.
    std::unique_ptr<TTopic> taken = list.ExtractWithKey(513, list.FindByKey(513));
    ASSERT_TRUE(taken);
    EXPECT_EQ(list.FindByKey(513), nullptr);
    list.DeleteWithKey(0, -5);
    EXPECT_EQ(list.FindByKey(-5), nullptr);
    // 600 added, one inserted, one extracted and one deleted leave 599, so 598 is the last valid
    // index.
    EXPECT_EQ(list.Count(), 599);
    EXPECT_THROW(list.Items(599), ERangeError);
}

TEST(TopicTree, AlphabeticGroupsByFirstLetterAndBackToFlat)
{
    TServicesRecorder services;
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "apple"}, {2, 0, 2, "Banana"}, {3, 0, 3, "Avocado"},
                                              {4, 0, 4, "cherry"}, {5, 0, 5, "b"}}));
    m->LoadTopics(1);
    EXPECT_EQ(m->TreeMode, 1);
    ASSERT_EQ(m->GetChildTopicCount(0), 3);
    // Groups get the ids -1, -2, -3 in alphabetical order. The label is the first letter of the
    // group's first topic by rel_order, case kept: Banana comes before b, so the group is B, while
    // apple comes before Avocado and gives a.
    const std::vector<std::pair<int32_t, QByteArray>> groups{{-1, "a"}, {-2, "B"}, {-3, "c"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m->GetChildTopicId(0, i), groups[size_t(i)].first);
        EXPECT_EQ(m->Topics.FindByKey(groups[size_t(i)].first)->Subject, groups[size_t(i)].second);
        EXPECT_TRUE(m->IsGroupTopic(groups[size_t(i)].first));
    }
    EXPECT_EQ(m->GetChildTopicCount(-1), 2);
    EXPECT_EQ(m->GetChildTopicId(-2, 1), 5);
    EXPECT_EQ(m->Topics.FindByKey(2)->ParentId, -2);
    // Going back to flat removes the three group topics, which leaves the five topics of the file.
    m->SetTopicTreeMode(0);
    EXPECT_EQ(m->Topics.Count(), 5);
    EXPECT_EQ(m->GetChildTopicCount(0), 5);
    EXPECT_FALSE(m->HasTopicTree());
    // Negative ids in a file raise a warning, but the group ids that the module makes itself must
    // not.
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST(TopicTree, BooksAreTreesEvenWithoutParents)
{
    auto m = MakeModule(mkBook, Topics({{1, 0, 1, "One"}, {2, 0, 2, "Two"}}));
    m->LoadTopics(0);
    EXPECT_EQ(m->TreeMode, 4);
    // Mode 4 does not prove that topics have parents: a book gets it although HasTopicHierarchy is
    // false.
    EXPECT_FALSE(m->HasTopicHierarchy);
}

TEST(TopicTree, NavigationWalksTheHierarchyInDocumentOrder)
{
    // 1 (children 2, 3 (child 4)), 5; rel_order puts 3 before 2.
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "A"}, {2, 1, 3, "A2"}, {3, 1, 2, "A1"},
                                              {4, 3, 4, "A1a"}, {5, 0, 5, "B"}}));
    m->LoadTopics(0);
    EXPECT_EQ(m->TreeMode, 4);
    EXPECT_TRUE(m->HasTopicHierarchy);
    EXPECT_EQ(WalkForward(*m), (std::vector<int32_t>{1, 3, 4, 2, 5}));
    EXPECT_EQ(m->GetNextTopicId(2, true), 5);    // last child: the parent's next sibling
    EXPECT_EQ(m->GetNextTopicId(1, false), 5);   // not into children: the next sibling
    EXPECT_EQ(m->GetPreviousTopicId(3, true), 1);  // first child: its parent
    EXPECT_EQ(m->GetPreviousTopicId(5, true), 2);  // previous sibling's deepest last descendant
    EXPECT_EQ(m->GetPreviousTopicId(2, true), 4);
    // With false, topic 1 gives 2, its own last child, although it has no previous sibling.
    EXPECT_EQ(m->GetPreviousTopicId(1, false), 2);
    EXPECT_EQ(m->GetNextTopicId(99, true), 0);
    EXPECT_TRUE(m->TopicHasChildren(3));
    EXPECT_FALSE(m->TopicHasChildren(4));
    EXPECT_EQ(m->GetChildTopicCount(1), 2);
    EXPECT_EQ(m->GetChildTopicId(1, 0), 3);
    // Topic 1 has children at positions 0 and 1; a position past the end gives 0, the id that
    // means no topic.
    EXPECT_EQ(m->GetChildTopicId(1, 2), 0);
}

TEST(TopicTree, IllegalIdsAreDroppedWithOneWarning)
{
    TServicesRecorder services;
    // Id 0 means no topic and negative ids belong to the alphabetic groups, so neither can be the
    // key of a stored topic.
    auto m = MakeModule(mkDictionary, Topics({{0, 0, 1, "zero"}, {-1, 0, 2, "minus"}, {3, 0, 3, "ok"}}));
    m->LoadTopics(0);
    EXPECT_EQ(m->Topics.Count(), 1);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.types[0], uint32_t(MB_OK | MB_ICONWARNING));
    EXPECT_TRUE(services.messages[0].contains(m->FileName));
    // A second load meets the same bad rows again but must not repeat the message.
    m->LoadTopics(0);
    EXPECT_EQ(services.messages.size(), 1);
}

TEST(TopicTree, ParentRingsInAFileDoNotHangNavigationOrDeletion)
{
    // 2 is its own parent; 3 and 4 are each other's parent, 5 hangs below the ring.
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "a"}, {2, 2, 2, "b"}, {3, 4, 3, "c"}, {4, 3, 4, "d"},
                                              {5, 4, 5, "e"}}));
    m->LoadTopics(0);
    EXPECT_EQ(m->Topics.FindByKey(2)->ParentId, 0);
    EXPECT_EQ(m->Topics.FindByKey(3)->ParentId, 0);  // the ring's first topic is lifted to the top
    const std::vector<int32_t> walked = WalkForward(*m);
    EXPECT_EQ(std::set<int32_t>(walked.begin(), walked.end()), (std::set<int32_t>{1, 2, 3, 4, 5}));
    // The set alone would hide a topic visited twice; the size shows that each of the five comes
    // once.
    EXPECT_EQ(walked.size(), 5u);
    for (int32_t id : walked)
        m->GetPreviousTopicId(id, false);
    // Deletion follows the parents stored in the file, where the ring is still whole: from 4 it
    // reaches 3 and 5, which leaves 1 and 2.
    EXPECT_TRUE(m->DeleteTopicTree(4, true));
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from topics", -1), 2);
    EXPECT_TRUE(m->DeleteTopicTree(2, true));
    EXPECT_EQ(sql_scalar_text(m->Db, "select group_concat(id) from topics", ""), "1");
}

TEST(TopicTree, DeletingWithoutSubtreeMovesChildrenUp)
{
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "a"}, {2, 1, 2, "b"}, {3, 2, 3, "c"}}) +
                                          "insert into content values(2, 'x', null);");
    // Topic 3 takes over parent 1 from the deleted topic, and the content row of 2 goes with it.
    EXPECT_TRUE(m->DeleteTopicTree(2, false));
    EXPECT_EQ(sql_scalar_int(m->Db, "select pid from topics where id=3", -1), 1);
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content", -1), 0);
}

TEST(TopicTree, HiddenTopicsUnlessShown)
{
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "a"}, {2, 0, 2, "b"}}) +
                                          "create table topics_flags(id integer, hidden integer);"
                                          "insert into topics_flags values(2, 1);");
    EXPECT_TRUE(m->HasHiddenFlags);
    m->LoadTopics(0);
    EXPECT_EQ(m->Topics.Count(), 1);
    // This reloads the topics without a LoadTopics call and stores the choice in the module's
    // settings.
    m->SetShowHiddenTopics(true);
    EXPECT_EQ(m->Topics.Count(), 2);
    EXPECT_EQ(m->Config->Value("show.hidden.topics"), "1");

    // A topics_flags table without the hidden column counts as having no flags, and loading must
    // still work.
    auto noColumn = MakeModule(mkDictionary, Topics({{1, 0, 1, "a"}}) + "create table topics_flags(id integer);");
    EXPECT_FALSE(noColumn->HasHiddenFlags);
    noColumn->LoadTopics(0);
    EXPECT_EQ(noColumn->Topics.Count(), 1);
}

TEST(TopicSubjects, PrefixMatchesFirstThenInlineMatches)
{
    TServicesRecorder services;
    // The last literal is split because b and e are hex digits and would be read as part of the
    // escape.
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "Abba"}, {2, 0, 2, "Cabal"}, {3, 0, 3, "\xC3\x81" "bel"}}));
    m->LoadTopics(0);
    TTntStringListWin9x result;
    m->FindTopicsBySubject("ab", result);
    EXPECT_EQ(Texts(result), (std::vector<QString>{"Abba", QString::fromUtf8("\xC3\x81" "bel"),
                                                   Translate("rc_bookview_inline_matches"), "Cabal"}));
    // Each match carries its topic id as data; the heading before the inline matches has 0, so it
    // cannot be taken for a topic.
    EXPECT_EQ(result.Data(1), 3);
    EXPECT_EQ(result.Data(2), 0);
}

TEST(TopicSubjects, PrefixMatchesStopAfter201WithAMarker)
{
    QByteArray sql;
    for (int i = 1; i <= 230; ++i)
        sql += "insert into topics(id, rel_order, subject) values(" + QByteArray::number(i) + "," + QByteArray::number(i)
               + ",'x" + QByteArray::number(i) + "');";
    auto m = MakeModule(mkDictionary, sql);
    m->LoadTopics(0);
    TTntStringListWin9x result;
    m->FindTopicsBySubject("X", result);
    // The 201 matches and the marker make 202 entries, with x201 at index 200.
    ASSERT_EQ(result.Count(), 202);
    EXPECT_EQ(result.Strings(200), "x201");
    EXPECT_EQ(result.Strings(201), "...");
}

TEST(TopicSubjects, SubjectTextsFromLoadedTopicsTheFileOrTheLanguage)
{
    TServicesRecorder services;
    auto m = MakeModule(mkDictionary, Topics({{1, 0, 1, "rc_bookview_tip_title"}, {2, 0, 2, "rc_no_such_text"}}));
    EXPECT_EQ(m->GetTopicSubject(1), "Title");  // unloaded: read from the file, translated
    EXPECT_EQ(m->GetTopicSubject(2), "rc_no_such_text");  // no translation: kept as it stands
    m->LoadTopics(0);
    EXPECT_EQ(m->GetTopicSubject(1), "Title");
    EXPECT_EQ(m->GetTopicSubject(9), "");
    EXPECT_TRUE(m->TopicExists(2));
    EXPECT_FALSE(m->TopicExists(9));

    auto c = MakeModule(mkCommentary, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(4, 45, 8, 28, 31)");
    // The expected text is built from the same range, verses 28 to 31, with the program's own
    // conversion, so no fixed wording is tied into the test.
    EXPECT_EQ(c->GetTopicSubject(4), TModule::TranslateRcText(GlobalUtils::BcvrToDisplayText(
                                         {MakeBcv(45, 8, 28), MakeBcv(45, 8, 31)}, 3)));
    // An unknown commentary entry gives dashes, where an unknown dictionary topic gives an empty
    // text.
    EXPECT_EQ(c->GetTopicSubject(5), "- - -");
}
