// Search data (plain text of every topic) and the topic word index, on generated modules
// and on the bundled samples.
#include <QFileInfo>
#include "test_module_fixture.h"
#include "zvEncoding.h"
#include "TModuleTexts.h"
#include "zvSearchData.h"
#include "zvSqlFunctions.h"

using namespace ModuleTest;

namespace {

// The type goes into the SQL as written, so a caller must bring its own quotes ("'png'"), while
// the default yields a real null. The subject travels as a hex literal, which lets quotes and
// non-ASCII bytes through unescaped. Using the id as rel_order keeps topic order equal to id
// order.
QByteArray InsertTopic(int id, const QByteArray& subject, const char* type = "null")
{
    return "insert into topics(id, rel_order, subject, content_type) values(" + QByteArray::number(id) + ","
           + QByteArray::number(id) + ", x'" + subject.toHex() + "', " + type + ");";
}

// The hex literal stores the bytes exactly as given, so a test can plant content that is not valid
// UTF-8, such as the single byte E9.
QByteArray InsertContent(int id, const QByteArray& data)
{
    return "insert into content(topic_id, data) values(" + QByteArray::number(id) + ", x'" + data.toHex() + "');";
}

// The search text stored for a topic, decoded from its UTF-16LE bytes.
QString SearchText(TModule& m, int id)
{
    // SQLite has no decompress() of its own; the query relies on the function being registered on
    // the module's connection.
    TSqlStatement st(m.Db, "select decompress(data) from content_search where topic_id=?", {id});
    // A marker instead of an empty string keeps "topic was skipped" apart from "topic has empty
    // text".
    if (!st.Step())
        return "<no row>";
    const QByteArray bytes = st.Blob(0);
    // Two bytes make one QChar, so the 8 stored bytes of "text" give 4 characters. The cast takes
    // the bytes in host order and therefore needs a little-endian machine.
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

std::vector<std::pair<QString, int>> WordRows(TModule& m, int id)
{
    std::vector<std::pair<QString, int>> rows;
    // Ordering by word as well makes ties predictable: "25" and "g" can share one priority, and
    // the digits sort first.
    TSqlStatement st(m.Db, "select word, priority from topics_wordindex where id=? order by priority, word", {id});
    while (st.Step())
        rows.emplace_back(Utf8ToWide(st.Text(0)), st.Int(1));
    return rows;
}

int32_t Find(TModule& m, const QString& word, bool allowStems, bool* fuzzyOut = nullptr)
{
    // The flag works both ways: going in it permits stem matches, coming out it tells how the
    // search ended. A miss with stems allowed also leaves it true, so look at the id before
    // trusting the flag.
    bool fuzzy = allowStems;
    const int32_t id = m.FindTopicByWord(word, fuzzy);
    if (fuzzyOut)
        *fuzzyOut = fuzzy;
    return id;
}

} // namespace

// ---- topic word index ----------------------------------------------------------------------

TEST(TopicWordIndex, SubjectWholeWordsAndFoldedForms)
{
    // The literal is split after \x81 because a hex escape takes every hex digit that follows, and
    // the "b" of "brah" is one.
    auto m = MakeModule(mkDictionary, InsertTopic(1, "Jerusalem, the city") + InsertTopic(2, "\xC3\x81" "brah\xC3\xA1m")
                                          + InsertTopic(3, "G.25"));
    m->BuildTopicsWordIndex();
    using Rows = std::vector<std::pair<QString, int>>;
    // The whole subject sits at the base priority 1. Each word follows at base plus the 1-based
    // position just past it: "jerusalem" ends after 9 characters, giving 1 + 10 = 11, "the" gives
    // 1 + 15 = 16 and "city" 1 + 20 = 21. Earlier words thus rank ahead of later ones.
    EXPECT_EQ(WordRows(*m, 1), (Rows{{"jerusalem, the city", 1}, {"jerusalem", 11}, {"the", 16}, {"city", 21}}));
    // A subject of one word gets no second row for that word; only the unaccented form is added,
    // at 500, far behind the exact spelling.
    EXPECT_EQ(WordRows(*m, 2), (Rows{{QString::fromUtf8("\xC3\xA1" "brah\xC3\xA1m"), 1}, {"abraham", 500}}));
    // Dotted words: the pieces at base + position, the word itself 1000 further down.
    EXPECT_EQ(WordRows(*m, 3), (Rows{{"g.25", 1}}));
    // Here the base is 10, so "see" lands on 10 + 4 = 14 and both pieces of "g.25" on 10 + 9 = 19.
    // The full dotted word follows at 19 + 1000 = 1019.
    m->AddTopicWords(4, "see g.25 here", 10);
    EXPECT_EQ(WordRows(*m, 4), (Rows{{"see g.25 here", 10}, {"see", 14}, {"25", 19}, {"g", 19}, {"here", 24}, {"g.25", 1019}}));
    EXPECT_EQ(m->Config->Value("search.topics.index.ver"), "3");
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='search.topics.index.ver'", ""), "3");
    EXPECT_TRUE(sql_table_exists(m->Db, "idx_topics_wordindex_word"));
}

TEST(TopicWordIndex, LookUpExactFoldedAndByStem)
{
    auto m = MakeModule(mkDictionary, InsertTopic(1, "Abraham") + InsertTopic(2, "Isaac") + InsertTopic(3, "see g.25"));
    m->BuildTopicsWordIndex();
    bool fuzzy = true;
    // Stems are allowed here, yet the flag must come back false: trimming blanks and ignoring case
    // still counts as an exact hit.
    EXPECT_EQ(Find(*m, " ABRAHAM ", true, &fuzzy), 1);
    EXPECT_FALSE(fuzzy);
    EXPECT_EQ(Find(*m, QString::fromUtf8("\xC3\x81" "brah\xC3\xA1m"), true, &fuzzy), 1);
    EXPECT_FALSE(fuzzy);
    // "Abrahams" has no row of its own, so it is found only when stems are allowed, and then the
    // flag stays true.
    EXPECT_EQ(Find(*m, "Abrahams", false, &fuzzy), 0);
    EXPECT_FALSE(fuzzy);
    EXPECT_EQ(Find(*m, "Abrahams", true, &fuzzy), 1);
    EXPECT_TRUE(fuzzy);
    EXPECT_EQ(Find(*m, "Jacob", true, &fuzzy), 0);
    EXPECT_TRUE(fuzzy);
    // The one-letter piece "g" answers "g", but not a longer word that folds to it.
    EXPECT_EQ(Find(*m, "G", false), 3);
    // The bytes CC 81 are a combining acute accent, so this query is two characters long before
    // folding.
    EXPECT_EQ(Find(*m, QString::fromUtf8("g\xCC\x81"), false), 0);
}

TEST(TopicWordIndex, StrongsDictionariesIndexTheOriginalWordsFromVersionThree)
{
    // The update has no where clause and would fill every topic; it has to stay behind the single
    // insert.
    auto m = MakeModule(mkDictionary,
                        "alter table topics add column strong_orig_word text;"
                            + InsertTopic(8699, "G25") + "update topics set strong_orig_word='\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89';",
                        {{"strong", "1"}});
    EXPECT_TRUE(m->NeedsTopicsWordIndex());
    m->BuildTopicsWordIndex();
    EXPECT_FALSE(m->NeedsTopicsWordIndex());
    EXPECT_EQ(Find(*m, QString::fromUtf8("\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89"), false), 8699);
    EXPECT_EQ(Find(*m, QString::fromUtf8("\xCE\xB1\xCE\xB3\xCE\xB1\xCF\x80\xCE\xB1\xCF\x89"), false), 8699);  // folded
    // Version 2 is outdated for a module marked "strong", whereas the plain module below is
    // content with version 1 once its index table exists.
    m->Config->SetValue("search.topics.index.ver", "2");
    EXPECT_TRUE(m->NeedsTopicsWordIndex());
    auto plain = MakeModule(mkDictionary, InsertTopic(1, "a"), {{"search.topics.index.ver", "1"}});
    EXPECT_TRUE(plain->NeedsTopicsWordIndex());  // no index table yet
    plain->BuildTopicsWordIndex();
    plain->Config->SetValue("search.topics.index.ver", "1");
    EXPECT_FALSE(plain->NeedsTopicsWordIndex());
}

TEST(TopicWordIndex, AFailedBuildIsSilentAndLookUpsNameTheModule)
{
    TServicesRecorder services;
    auto made = MakeModule(mkDictionary, InsertTopic(1, "a"), {{"title", "Locked"}});
    // The path must be copied before the reset, which lets go of the writable module so that the
    // file can be opened again read-only.
    const QString path = made->FileName;
    made.reset();
    auto m = OpenModule(path, mkDictionary, TModuleOpenMode::ReadOnly);
    EXPECT_NO_THROW(m->BuildTopicsWordIndex());
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(services.Statuses().last(), "");  // the status was cleared again
    try {
        Find(*m, "a", false);
        FAIL() << "a missing word index must fail";
    } catch (const ESQLiteError& e) {
        EXPECT_TRUE(e.Message().endsWith(" - module: Locked")) << e.Message().toStdString();
    }
}

TEST(TopicWordIndex, SplitSearchWordsFoldsAndStopsAtTheMaximum)
{
    QStringList words;
    // The lone "x" is passed over, the hyphen does not split "well-known", and "42" is the third
    // word, which fills the maximum of 3.
    TModule::SplitSearchWords(QString::fromUtf8("\xC3\x89t\xC3\xA9 x well-known 42 b c d"), words, 3);
    EXPECT_EQ(words, (QStringList{"ete", "well-known", "42"}));
}

// ---- search data ---------------------------------------------------------------------------

TEST(SearchData, PlainTextOfEveryTextTopic)
{
    TServicesRecorder services;
    auto m = MakeModule(mkDictionary,
                        InsertTopic(1, "rtf") + InsertContent(1, "{\\rtf1\\ansi {\\b Bold}\\par Caf\\'e9 \\u945?}")
                            + InsertTopic(2, "bare") + InsertContent(2, "\\b Bold\\b0  body")
                            + InsertTopic(3, "utf8") + InsertContent(3, "Caf\xC3\xA9 \xCE\xB1")
                            + InsertTopic(4, "cp1252") + InsertContent(4, "Caf\xE9")
                            + InsertTopic(5, "pic", "'png'") + InsertContent(5, "PNGDATA")
                            + InsertTopic(6, "meta", "'meta'") + InsertContent(6, "meta=_zvmgc_\rtype=link\rid=1")
                            + InsertTopic(7, "empty") + "insert into content(topic_id, data) values(7, null);"
                            + InsertTopic(8, "hidden") + InsertContent(8, "secret")
                            + "create table topics_flags(id integer, hidden integer); insert into topics_flags values(8, 1);",
                        {{"abbrev", "A&B"}});
    // False means that no current data was found, even when the build then succeeds; the second
    // call below returns true because there is nothing left to do.
    EXPECT_FALSE(m->BuildSearchIndex(true, false));
    EXPECT_EQ(SearchText(*m, 1), QString::fromUtf8("Bold\r\nCaf\xC3\xA9 \xCE\xB1"));
    EXPECT_EQ(SearchText(*m, 2), "Bold body");
    EXPECT_EQ(SearchText(*m, 3), QString::fromUtf8("Caf\xC3\xA9 \xCE\xB1"));
    EXPECT_EQ(SearchText(*m, 4), QString::fromUtf8("Caf\xC3\xA9"));
    for (int id : {5, 6, 7, 8})
        EXPECT_EQ(SearchText(*m, id), "<no row>") << id;
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='search.index.ver'", ""), "4");
    EXPECT_TRUE(m->IsSearchIndexInMemory());
    EXPECT_TRUE(m->BuildSearchIndex(true, false));
    // The ampersand of the abbreviation "A&B" appears doubled in the status text.
    EXPECT_TRUE(services.Statuses().contains(ModuleTexts::TranslateFormat("rc_bookview_idx_starting", {"A&&B"})));
    EXPECT_EQ(services.Statuses().last(), "");
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(m->ContentToPlainText("\\i x", ""), "x");
    EXPECT_EQ(m->ContentToPlainText("PNG", "png"), "");
}

TEST(SearchData, AnEmptyModuleGetsTheMarkerRowAndIsRebuiltNextRun)
{
    auto m = MakeModule(mkDictionary, InsertTopic(1, "pic", "'png'") + InsertContent(1, "PNG"));
    EXPECT_FALSE(m->BuildSearchIndex(true, false));
    // The marker is one row with topic_id 0 and zero-length data, hence "0/0".
    EXPECT_EQ(sql_scalar_text(m->Db, "select group_concat(topic_id) || '/' || length(data) from content_search", ""), "0/0");
    auto empty = MakeModule(mkDictionary, "");
    EXPECT_FALSE(empty->BuildSearchIndex(true, false));
    EXPECT_EQ(sql_scalar_int(empty->Db, "select count(*) from content_search where topic_id=0", -1), 1);
    const QString path = empty->FileName;
    empty.reset();
    auto nextRun = OpenModule(path, mkDictionary);
    // With the first argument false the call only checks. Had it built anything, the next call
    // would already return true.
    EXPECT_FALSE(nextRun->BuildSearchIndex(false, false));  // stale: the emptiness of the tables differs
    EXPECT_FALSE(nextRun->BuildSearchIndex(true, false));
    // The table again holds nothing but the marker, but data built during this run counts as
    // current; only a freshly opened module compares the tables.
    EXPECT_TRUE(nextRun->BuildSearchIndex(true, false));
}

TEST(SearchData, CurrentDataIsKeptUnlessForcedAndFollowsTheCompressionSetting)
{
    auto m = MakeModule(mkDictionary, InsertTopic(1, "t") + InsertContent(1, "text"), {{"compressed", "1"}});
    EXPECT_FALSE(m->BuildSearchIndex(true, false));
    EXPECT_TRUE(SqlFunctions::IsCompressedBlob(sql_scalar_text(m->Db, "select data from content_search", "")));
    const QString path = m->FileName;
    m.reset();
    auto nextRun = OpenModule(path, mkDictionary);
    EXPECT_TRUE(nextRun->BuildSearchIndex(false, false));
    // The row stays and only its data is wiped, so the text can come back only if the forced call
    // really rebuilds.
    sql_exec(nextRun->Db, "update content_search set data=null");
    EXPECT_FALSE(nextRun->BuildSearchIndex(true, true));
    EXPECT_EQ(SearchText(*nextRun, 1), "text");
    nextRun->SetCompressedSearchData(false);
    // Switching compression off rewrites the rows already stored. The length 8 must be given,
    // since a QByteArray made from the bare literal would end at the first zero byte.
    EXPECT_EQ(sql_scalar_text(nextRun->Db, "select data from content_search", ""), QByteArray("t\0e\0x\0t\0", 8));
    EXPECT_EQ(nextRun->Config->Value("compressed.search.data"), "0");
    nextRun->DeleteSearchIndex();
    EXPECT_FALSE(sql_table_exists(nextRun->Db, "content_search"));
    EXPECT_FALSE(nextRun->IsSearchIndexInMemory());
}

TEST(SearchData, UnreadableContentAsksAndNoStopsTheWholeBuild)
{
    // Two unreadable topics are needed: with only one, the Yes case could not show that the
    // question is asked just once.
    const QByteArray rows = InsertTopic(1, "good") + InsertContent(1, "fine") + InsertTopic(2, "bad", "'rvf'")
                            + InsertContent(2, "-8 1 0\r\nbinary") + InsertTopic(3, "bad too", "'rvf'")
                            + InsertContent(3, "-8 1 0\r\nbinary");
    {
        // The recorder answers every question with the value given here.
        TServicesRecorder services(IDNO);
        auto m = MakeModule(mkDictionary, rows, {{"title", "Broken"}});
        EXPECT_FALSE(m->BuildSearchIndex(true, false));
        // An assertion that ends the test, because the lines below index both messages.
        ASSERT_EQ(services.messages.size(), 2);
        EXPECT_EQ(services.types[0], uint32_t(MB_YESNO | MB_ICONWARNING));
        EXPECT_TRUE(services.messages[0].contains("Broken"));
        EXPECT_TRUE(services.messages[0].endsWith("\r\r(error: n/a)"));
        EXPECT_EQ(services.messages[1], Translate("rc_bookview_createsidx_err3"));
        // Topic 1 was readable, but after No not even its row may remain, and the transaction must
        // be closed.
        EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content_search", -1), 0);
        EXPECT_FALSE(m->IsSearchIndexInMemory());
        EXPECT_EQ(m->TransactionDepth(), 0);
    }
    {
        TServicesRecorder services(IDYES);
        auto m = MakeModule(mkDictionary, rows);
        // The result is false here as it is after No; IsSearchIndexInMemory is what tells a
        // finished build from an abandoned one.
        EXPECT_FALSE(m->BuildSearchIndex(true, false));
        EXPECT_EQ(services.messages.size(), 1);  // Yes: later errors are ignored without asking
        EXPECT_EQ(SearchText(*m, 1), "fine");
        EXPECT_TRUE(m->IsSearchIndexInMemory());
    }
}

// ---- the bundled samples ---------------------------------------------------------------------

TEST(SampleModules, StrongsFindsNumbersAndOriginalWords)
{
    auto m = OpenModule(CopySample("strongs.dct.zvm"), mkDictionary);
    ASSERT_TRUE(m->NeedsTopicsWordIndex());
    m->BuildTopicsWordIndex();
    EXPECT_FALSE(m->NeedsTopicsWordIndex());
    // Greek entries come after 8674 Hebrew ones, so G25 is topic 8674 + 25 = 8699 and G1 is 8675,
    // while Hebrew numbers equal their topic ids.
    EXPECT_EQ(Find(*m, "G25", false), 8699);
    EXPECT_EQ(Find(*m, "h430", false), 430);
    EXPECT_EQ(Find(*m, "g1", false), 8675);
    EXPECT_EQ(Find(*m, "h1", false), 1);
    EXPECT_EQ(Find(*m, QString::fromUtf8("\xD7\x90\xD7\x9C\xD7\x94\xD7\x99\xD7\x9D"), false), 430);
    QByteArray content;
    ASSERT_TRUE(m->GetTopicContent(8699, content, true));
    EXPECT_TRUE(m->ContentToPlainText(content, m->GetTopicContentType(8699, true)).contains("to love"));
}

TEST(SampleModules, NavesFindsLove)
{
    auto m = OpenModule(CopySample("naves.dct.zvm"), mkDictionary);
    m->LoadTopics(0);  // builds the missing word index on the way
    const int32_t love = Find(*m, "Love", false);
    // Zero stands for "not found" and must be ruled out before the id is used to fetch a subject.
    ASSERT_NE(love, 0);
    EXPECT_EQ(m->GetTopicSubject(love), "LOVE");
    EXPECT_EQ(m->GetFirstTopicId(), m->Topics.Items(0)->Id);
}

TEST(SampleModules, CommentarySearchDataHoldsEveryEntry)
{
    auto m = OpenModule(CopySample("mhcc.cmt.zvm"), mkCommentary);
    EXPECT_FALSE(m->BuildSearchIndex(true, false));
    // The fallback values differ (-1 and -2), so two queries without a result cannot pass as equal
    // counts.
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content_search", -1),
              sql_scalar_int(m->Db, "select count(*) from content", -2));
    EXPECT_TRUE(SearchText(*m, 3582).contains("golden chain"));
    // The subject of a commentary entry is its verse range in display form, here chapter 8, verses
    // 28 to 31 of book 45.
    EXPECT_EQ(m->GetTopicSubject(3582), GlobalUtils::BcvrToDisplayText({MakeBcv(45, 8, 28), MakeBcv(45, 8, 31)}, 3));
}

TEST(SampleModules, OpenedReadOnlyTheFileIsNeverChanged)
{
    // This opens the sample itself rather than a copy, so a stray write would alter the file that
    // other tests start from.
    const QString path = ZvTest::SamplesDir() + "/strongs.dct.zvm";
    const QFileInfo before(path);
    auto m = OpenModule(path, mkDictionary, TModuleOpenMode::ReadOnly);
    // Loading topics builds a missing word index on a writable module, and StoreConfig writes a
    // setting; both are tried here because read-only mode must keep them from the file.
    m->LoadTopics(0);
    m->StoreConfig("lang", "xx");
    m.reset();
    const QFileInfo after(path);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
}
