// Saving the user's formatting over publisher topics, on copies of the bundled Nave's and
// Matthew Henry modules: the publisher's text is kept with the first save and always comes
// back, and a save that cannot be written whole writes nothing and says so.
#include <functional>
#include "KindFixtures.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "zvEncoding.h"
#include "zvModuleFormat.h"

using namespace KindTest;

namespace {

const QString kJesus = QStringLiteral("JESUS, THE CHRIST");

// A missing row and an empty blob both come back as an empty array; only the present flag tells
// them apart. The bytes are returned as stored, without decompressing.
QByteArray StoredData(TModule& m, int32_t id, bool& present)
{
    TSqlStatement st(m.Db, "select data from content where topic_id=?", {id});
    present = st.Step();
    return present ? st.Blob(0) : QByteArray();
}

QByteArray StoredData(TModule& m, int32_t id)
{
    bool present = false;
    return StoredData(m, id, present);
}

// Search data as a built index leaves it: the table made and known to be current.
void GiveSearchData(TModule& m)
{
    // The table is left empty, so any row found later was written by the save or restore under
    // test.
    sql_exec(m.Db, ModuleFormat::CreateContentSearchSql);
    m.Config->SetValue("searchindexmem", "1");
}

int32_t NavesTopic(TModule& naves, const QString& subject)
{
    // Gives 0 when no subject matches exactly, which callers must check before they use the id.
    return sql_scalar_int(naves.Db, "select id from topics where subject=?", 0, {WideToUtf8(subject)});
}

class TopicSavingTest : public ::testing::Test {
protected:
    ModuleTest::TServicesRecorder services;
};

} // namespace

// Each case takes a topic through the same states: the original kept, a formatted save, an emptied
// save, then one of two ways to restore. Each works on its own copy of the module, because the
// steps change the file.
TEST_F(TopicSavingTest, EmptiedPublisherTopicComesBackWhole)
{
    // Saving an emptied topic drops its content row; restoring used to update that missing
    // row, find nothing and then delete the kept original, losing the publisher's text.
    const struct {
        const char* name;
        std::function<void(TModule&, int32_t)> restore;
    } cases[] = {
        {"remove user formatting of the topic", [](TModule& m, int32_t id) { m.RestoreOriginalContent(id); }},
        {"remove all user formatting", [](TModule& m, int32_t) { EXPECT_TRUE(m.RestoreAllOriginalContent()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto naves = OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
        naves->LoadTopics(0);
        GiveSearchData(*naves);
        const int32_t id = NavesTopic(*naves, kJesus);
        ASSERT_NE(id, 0);
        // Taken as raw stored bytes, so that the restore is checked byte for byte and not just by
        // its decoded text.
        const QByteArray publisher = StoredData(*naves, id);
        QByteArray text;
        ASSERT_TRUE(naves->GetTopicContent(id, text, false));
        ASSERT_GT(text.size(), 300000) << "the topic is the large one the fault lost";

        ASSERT_TRUE(naves->SaveOriginalContent(id)) << "as the pane keeps it before its first save";
        ASSERT_TRUE(naves->UpdateTopic(id, {}, false, true, QStringLiteral("formatted"), "{\\rtf1 formatted}"));
        ASSERT_TRUE(naves->UpdateTopic(id, {}, false, true, {}, {})) << "a second save keeps the first original";
        // Set to true beforehand, so that a false can only come from the query.
        bool present = true;
        StoredData(*naves, id, present);
        ASSERT_FALSE(present) << "an emptied topic has no content row";
        ASSERT_TRUE(naves->HasOriginalContent(id));

        c.restore(*naves, id);
        EXPECT_EQ(StoredData(*naves, id, present), publisher);
        EXPECT_TRUE(present);
        EXPECT_FALSE(naves->HasOriginalContent(id));
        EXPECT_TRUE(naves->TopicHasContent(id));
        EXPECT_EQ(naves->GetTopicContentType(id, false), "rtf") << "the publisher's type, not rvf";
        // The search row is compared with plain text made from the content read before any save; a
        // restore that left the row alone would not give the publisher's words.
        const QByteArray search =
            sql_scalar_text(naves->Db, "select decompress(data) from content_search where topic_id=?", {}, {id});
        EXPECT_EQ(search, GlobalUtils::WideToBytes(naves->ContentToPlainText(text, "rtf")))
            << "the search data holds the restored text, not the user's";
    }
}

TEST_F(TopicSavingTest, PublisherTopicWithoutContentIsRestoredEmpty)
{
    auto naves = OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    const int32_t id = NavesTopic(*naves, kJesus);
    ASSERT_NE(id, 0);
    sql_exec_params(naves->Db, "delete from content where topic_id=?", {id});
    ASSERT_TRUE(naves->UpdateTopic(id, {}, false, true, QStringLiteral("mine"), "{\\rtf1 mine}"));
    // Neither save is preceded by SaveOriginalContent, so UpdateTopic has to note by itself that
    // there was nothing to keep. By the second save a content row exists, the user's own, and
    // keeping that one would make the restore bring back "mine".
    ASSERT_TRUE(naves->UpdateTopic(id, {}, false, true, QStringLiteral("again"), "{\\rtf1 again}"));
    naves->RestoreOriginalContent(id);
    bool present = true;
    StoredData(*naves, id, present);
    EXPECT_FALSE(present) << "the user's first save is not taken for the publisher's text";
}

TEST_F(TopicSavingTest, SaveThatCannotBeWrittenWholeWritesNothing)
{
    using TSave = std::function<bool(TModule&, int32_t)>;
    // The casts here and in saveEntry hold because the commentary flag of a case picks both the
    // module class and the save.
    const TSave saveTopic = [](TModule& m, int32_t id) {
        return static_cast<TDictionary&>(m).UpdateTopic(id, {}, false, true, QStringLiteral("mine"), "{\\rtf1 mine}");
    };
    const TSave saveEntry = [](TModule& m, int32_t id) {
        return static_cast<TCommentary&>(m).SetCommentContent(id, "{\\rtf1 mine}", QStringLiteral("mine"));
    };
    // The table is made in advance with a trigger that aborts each insert, so the save fails at
    // the moment it tries to keep the original.
    const QByteArray refuseOriginal = "create table content_orig(topic_id integer primary key, data blob, "
                                      "content_type text); create trigger no_orig before insert on content_orig "
                                      "begin select raise(abort, 'disk full'); end";
    const auto refuse = [&](TModule& m, int32_t) {
        sql_exec(m.Db, refuseOriginal);
        return false;
    };
    const struct {
        const char* name;
        bool commentary;
        // Breaks the file for the topic; true when it deleted the topic.
        std::function<bool(TModule&, int32_t)> sabotage;
    } cases[] = {
        {"topic deleted by another pane", false, [](TModule& m, int32_t id) { return m.DeleteTopic(id); }},
        {"entry deleted by another pane", true, [](TModule& m, int32_t id) { return m.DeleteTopic(id); }},
        {"keeping the topic's original fails", false, refuse},
        {"keeping the entry's original fails", true, refuse},
        {"marking the topic's type fails after its content", false,
         [](TModule& m, int32_t) {
             // The type is updated after the content, so when this trigger aborts, the new content
             // is already written and has to be rolled back.
             sql_exec(m.Db, "create trigger no_type before update of content_type on topics "
                            "begin select raise(abort, 'locked'); end");
             return false;
         }},
        {"marking the entry's type fails after its content", true,
         [](TModule& m, int32_t) {
             // For a commentary the type is held in bible_refs, not in topics.
             sql_exec(m.Db, "create trigger no_type before update of content_type on bible_refs "
                            "begin select raise(abort, 'locked'); end");
             return false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<TModule> m;
        int32_t id = 0;
        if (c.commentary) {
            auto mhcc = OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
            TBCVR found;
            // The id of the entry at this verse serves as the topic id; found is required by the
            // call but not looked at.
            id = mhcc->CommentExists({MakeBcv(45, 8, 28), 0}, found);
            m = mhcc;
        } else {
            auto naves = OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
            id = NavesTopic(*naves, kJesus);
            m = naves;
        }
        ASSERT_NE(id, 0);
        m->LoadTopics(0);
        GiveSearchData(*m);
        // Copied by value before the sabotage, since the loaded topic itself could be changed by
        // the save.
        const uint8_t stateBefore = m->Topics.FindByKey(id)->ContentState;
        const QByteArray typeBefore = m->Topics.FindByKey(id)->ContentType;
        const bool deleted = c.sabotage(*m, id);
        bool present = false;
        // Read after the sabotage: when the topic was deleted, the expected state is no row at
        // all, and a save that inserted one would leave content without a topic.
        const QByteArray data = StoredData(*m, id, present);

        EXPECT_FALSE(c.commentary ? saveEntry(*m, id) : saveTopic(*m, id)) << "the pane must keep the user's text";
        bool presentAfter = false;
        EXPECT_EQ(StoredData(*m, id, presentAfter), data);
        EXPECT_EQ(presentAfter, present) << (deleted ? "no content row of nobody's" : "content untouched");
        EXPECT_EQ(Count(m->Db, "select count(*) from content_search where topic_id=" + QByteArray::number(id)), 0);
        EXPECT_FALSE(m->HasOriginalContent(id));
        const TTopic* after = m->Topics.FindByKey(id);
        // Also holds when the topic was deleted: the row is gone from the file, while the list
        // loaded earlier still has the topic.
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->ContentState, stateBefore);
        EXPECT_EQ(after->ContentType, typeBefore);
    }
}
