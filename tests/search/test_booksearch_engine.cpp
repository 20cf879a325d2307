// The book search's engine: the words cut from the input, the statement with its bound
// words, the order of hits, and runs over the bundled modules.
#include <gtest/gtest.h>
#include "BookSearchFixture.h"
#include "zvBookSearchSql.h"
#include "zvSqlFunctions.h"
#include "zvTopicTreeOrder.h"

using namespace BookSearchTest;
using TOpt = TBookSearchOptions;

namespace {

// Defaults give the commonest query form here: case ignored, parts of words accepted, contents
// searched and subjects left out. A subjects-only query must therefore pass content as false too.
TBookSearchOptions Options(uint8_t type, bool ignoreCase = true, bool wholeWords = false, bool subjects = false,
                           bool content = true)
{
    // The braces fill the options by position, and four bools in a row convert silently, so a
    // changed field order would still compile while the cases tested something else.
    return {type, ignoreCase, wholeWords, subjects, content};
}

// Gives a run what it needs from the program: the word matcher behind Locate, and a recorder that
// keeps each message text and answers Yes. Both are made anew for each test, so messages left by
// one test don't reach the next.
class BookSearchRunTest : public ::testing::Test {
protected:
    SearchTest::TSearchLibrary search;
    ModuleTest::TServicesRecorder services{IDYES};
};

} // namespace

TEST(BookSearchWords, CutAtBlanksQuotesOffEmptyWordsDropped)
{
    // The type decides whether the input is cut at all. AllWords and AnyWord split at blanks and
    // lose paired quotes; Phrase and RegularExpression pass through whole, which is why the
    // expression case keeps its trailing blank.
    struct Case {
        const char* name;
        QString input;
        uint8_t type;
        QStringList words;
    } cases[] = {
        {"two words", "love god", TOpt::AllWords, {"love", "god"}},
        {"two blanks in a row give no empty word", "love  god", TOpt::AllWords, {"love", "god"}},
        {"leading and trailing blanks", " love god ", TOpt::AnyWord, {"love", "god"}},
        {"one pair of quotes comes off", "\"love\" 'god'", TOpt::AnyWord, {"love", "god"}},
        {"an empty pair of quotes is no word", "love \"\" god", TOpt::AllWords, {"love", "god"}},
        {"an apostrophe inside stays", "Lord's house", TOpt::AllWords, {"Lord's", "house"}},
        {"unmatched quotes stay", "\"love", TOpt::AllWords, {"\"love"}},
        {"line breaks removed", "lo\r\nve god", TOpt::AllWords, {"love", "god"}},
        {"phrase is one word", "love of god", TOpt::Phrase, {"love of god"}},
        {"expression is one word", "lov(e|ing) ", TOpt::RegularExpression, {"lov(e|ing) "}},
        {"nothing typed", "", TOpt::AnyWord, {}},
        {"blanks only", "   ", TOpt::AllWords, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookSearch::SearchWords(c.input, c.type), c.words) << c.name;
}

// Each bound value is three flag digits followed by the word: whole words, ignore case, subject.
// "Lord's" with whole words and case ignored becomes "110lord's"; "grace" looked for in subjects
// becomes "011grace". The word is lowered when case is ignored, except in an expression, where
// lowering would turn an escape such as \W into \w and change its meaning.
TEST(BookSearchSql, StatementTextIsFixedAndWordsAreBound)
{
    using Params = std::vector<QByteArray>;
    // Params must follow the question marks from left to right, so with subjects and contents both
    // on, the subject values come before the content values. A commentary leaves the subjects out
    // even when they are asked for, and takes its verse order from bible_refs.
    struct Case {
        const char* name;
        bool commentary;
        QStringList words;
        TBookSearchOptions options;
        QByteArray sql;
        Params params;
    } cases[] = {
        {"all words join with and", false, {"love", "God"}, Options(TOpt::AllWords),
         "select topic_id from content_search where (Locate(decompress(data), ?)  and Locate(decompress(data), ?) )",
         {"010love", "010god"}},
        {"any word joins with or, case kept", false, {"Love", "God"}, Options(TOpt::AnyWord, false),
         "select topic_id from content_search where (Locate(decompress(data), ?)  or Locate(decompress(data), ?) )",
         {"000Love", "000God"}},
        {"whole words set the first flag; apostrophe bound as typed", false, {"Lord's"},
         Options(TOpt::AllWords, true, true),
         "select topic_id from content_search where (Locate(decompress(data), ?) )", {"110lord's"}},
        {"subjects first, then contents; subject flag set", false, {"grace"},
         Options(TOpt::AnyWord, true, false, true, true),
         "select id from topics where (Locate(subject, ?) ) union select topic_id from content_search where "
         "(Locate(decompress(data), ?) )",
         {"011grace", "010grace"}},
        {"subjects only", false, {"grace"}, Options(TOpt::AnyWord, true, false, true, false),
         "select id from topics where (Locate(subject, ?) )", {"011grace"}},
        {"neither part: nothing to run", false, {"grace"}, Options(TOpt::AnyWord, true, false, false, false), "", {}},
        {"commentary in verse order", true, {"grace"}, Options(TOpt::AnyWord, true, false, true, true),
         "select a.topic_id from (select topic_id from content_search where (Locate(decompress(data), ?) )) a, "
         "bible_refs b where a.topic_id=b.topic_id order by bi, ci, fvi, tvi",
         {"010grace"}},
        {"commentary without content search: nothing", true, {"grace"},
         Options(TOpt::AnyWord, true, false, true, false), "", {}},
        {"expression is not folded", false, {"G(o|a)D\\b"}, Options(TOpt::RegularExpression),
         "select topic_id from content_search where (LocateRegex(decompress(data), ?) )", {"010G(o|a)D\\b"}},
        {"no words: nothing", false, {}, Options(TOpt::AnyWord), "", {}},
    };
    for (const Case& c : cases) {
        // With no words, or no part to search, both the text and the parameters come back empty;
        // that is how a caller learns there is nothing to run.
        const TBookSearchStatement st = BookSearch::BuildSearchSql(c.commentary, c.words, c.options);
        EXPECT_EQ(st.Sql, c.sql) << c.name;
        EXPECT_EQ(st.Params, c.params) << c.name;
    }
}

TEST(BookSearchSql, QuotesInAWordCannotChangeTheStatement)
{
    // Locate gets its matcher from these services, and a plain TEST has no fixture to provide
    // them, so this must be alive before the statements below run.
    SearchTest::TSearchLibrary search;
    // The blobs are UTF-16 text, low byte first: 61 00 27 00 29 00 is a') and 7a 00 is z. They are
    // stored without compression, and the one hit expected below shows that such rows are still
    // searched.
    auto m = ModuleTest::MakeModule(
        mkDictionary,
        "create table content_search(topic_id integer primary key, data blob);"
        "insert into topics(id, subject) values (1, 'a'), (2, 'b');"
        "insert into content_search values (1, cast(x'610027002900' as blob)), (2, cast(x'7a00' as blob));");
    // As pasted text this word would end the pattern and match every row.
    const QStringList words{"a') or 1=1 or Locate(decompress(data), '000z"};
    const TBookSearchStatement st = BookSearch::BuildSearchSql(false, words, Options(TOpt::Phrase));
    EXPECT_FALSE(st.Sql.contains("1=1"));
    ModuleTest::TServicesRecorder services;
    TRunLog log;
    // The words go in directly, without SearchWords, so the quotes reach the statement untouched.
    // Neither row contains the long text, hence 0; the shorter a') is found as plain text in row
    // 1, hence 1.
    EXPECT_EQ(BookSearch::SearchModule(m, words, Options(TOpt::Phrase), log.Hooks()), 0);
    EXPECT_EQ(BookSearch::SearchModule(m, {"a')"}, Options(TOpt::Phrase), log.Hooks()), 1) << "the literal text";
}

TEST(TopicTreeOrder, PreOrderWithUnreachableTopicsLastAndStable)
{
    using TopicTreeOrder::TTopicLink;
    // A link is id, parent id, order among siblings, with parent 0 for the top level. In the
    // second case topic 2 (order 1) precedes topic 1 (order 2), and under 2 topic 5 (order 3)
    // precedes 4 (order 5), giving 2, 5, 4, 1, 3. The first case has no nesting, and there the
    // order values are ignored: 1 stays before 2 although its order is higher.
    struct Case {
        const char* name;
        std::vector<TTopicLink> topics;
        std::vector<int32_t> hits;
        std::vector<int32_t> sorted;
    } cases[] = {
        {"flat tree keeps the row order", {{1, 0, 2}, {2, 0, 1}}, {1, 2}, {1, 2}},
        {"parent before children, siblings by order",
         {{1, 0, 2}, {2, 0, 1}, {3, 1, 1}, {4, 2, 5}, {5, 2, 3}},
         {3, 1, 4, 5, 2},
         {2, 5, 4, 1, 3}},
        {"a deep child comes before the next top-level topic",
         {{1, 0, 1}, {2, 0, 2}, {3, 1, 1}, {4, 3, 1}},
         {2, 4},
         {4, 2}},
        {"a parent cycle goes last without looping",
         {{1, 0, 1}, {2, 3, 1}, {3, 2, 1}, {4, 1, 1}},
         {2, 3, 4, 1},
         {1, 4, 2, 3}},
        {"a missing parent goes last", {{1, 0, 1}, {2, 99, 1}, {3, 1, 1}}, {2, 3, 1}, {1, 3, 2}},
        {"equal orders keep their rows, unknown ids last",
         {{1, 0, 1}, {2, 0, 1}, {3, 2, 1}},
         {77, 2, 1, 3},
         {1, 2, 3, 77}},
    };
    for (const Case& c : cases) {
        // The sort works in place and the case is const, so it gets a copy. Topics without a
        // position keep the order they had among the hits: in the cycle case 2 stays before 3.
        std::vector<int32_t> ids = c.hits;
        TopicTreeOrder::SortByPositions(ids, TopicTreeOrder::PreOrderPositions(c.topics));
        EXPECT_EQ(ids, c.sorted) << c.name;
    }
}

// The first search builds each module's search data (with its notice), once.
TEST_F(BookSearchRunTest, FirstSearchBuildsSearchDataOnceAndFindsGrace)
{
    // The copies are fresh and have no search data yet. Both runs below must use this same set, or
    // the second would build again.
    const TSampleModules s = OpenSampleCopies();
    TRunLog first;
    EXPECT_EQ(BookSearch::RunScope(s.All(), {"grace"}, Options(TOpt::AnyWord), first.Hooks()),
              TBookSearchRunResult::Done);
    EXPECT_EQ(first.Hits(s.mhcc), 1068);
    EXPECT_EQ(first.Hits(s.naves), 20);
    EXPECT_EQ(first.Hits(s.strongs), 27);
    // Notices come in pairs, a text and then an empty string that takes it away. A missing empty
    // string would mean the notice stayed up after the build.
    const QStringList built{"Building the search data of MHCC. Please wait...", QString(),
                            "Building the search data of Nave's. Please wait...", QString(),
                            "Building the search data of Strong's. Please wait...", QString()};
    EXPECT_EQ(first.overlays, built) << "notice shown, then taken away, per module";
    // The total is the sum over the modules: 1068 + 20 + 27 = 1115.
    EXPECT_EQ(first.statuses.last(), "Found 1115 matches in [3 module(s)]");
    EXPECT_EQ(first.results.front().Params.Words, QStringList{"grace"});

    TRunLog again;
    BookSearch::RunScope(s.All(), {"grace"}, Options(TOpt::AnyWord), again.Hooks());
    EXPECT_TRUE(again.overlays.isEmpty()) << "search data is built once";
    EXPECT_EQ(again.Hits(s.naves), 20);
}

// Counts per module for the forms of a query (search data built by the first run).
TEST_F(BookSearchRunTest, QueryFormsOverTheSamples)
{
    const TSampleModules s = OpenSampleCopies();
    // The counts depend on the bundled samples, but they also check one another. Any word plus all
    // words equals the two single-word counts together, so in MHCC "mercy" must have 1390 + 236 -
    // 1068 = 558. "Subjects and content" matches the content-only counts of the first test because
    // the union counts a topic found in both places once.
    struct Case {
        const char* name;
        QString input;
        TBookSearchOptions options;
        int mhcc, naves, strongs;
    } cases[] = {
        {"any word", "grace mercy", Options(TOpt::AnyWord), 1390, 36, 41},
        {"all words", "grace mercy", Options(TOpt::AllWords), 236, 3, 1},
        {"blanks in a row find the same", "grace  mercy", Options(TOpt::AllWords), 236, 3, 1},
        {"phrase", "grace of god", Options(TOpt::Phrase), 151, 3, 0},
        {"whole words", "grace", Options(TOpt::AnyWord, true, true), 977, 15, 10},
        {"case kept", "Grace", Options(TOpt::AnyWord, false), 26, 2, 0},
        {"an apostrophe", "lord's", Options(TOpt::AnyWord), 186, 14, 1},
        {"subjects and content", "grace", Options(TOpt::AnyWord, true, false, true, true), 1068, 20, 27},
        {"regular expression", "grac(e|ious)ly", Options(TOpt::RegularExpression), 39, 1, 1},
        {"regular expression, case kept", "\\bGrace\\b", Options(TOpt::RegularExpression, false), 25, 2, 0},
    };
    for (const Case& c : cases) {
        TRunLog log;
        const QStringList words = BookSearch::SearchWords(c.input, c.options.SearchType);
        BookSearch::RunScope(s.All(), words, c.options, log.Hooks());
        EXPECT_EQ(log.Hits(s.mhcc), c.mhcc) << c.name << " MHCC";
        EXPECT_EQ(log.Hits(s.naves), c.naves) << c.name << " Nave's";
        EXPECT_EQ(log.Hits(s.strongs), c.strongs) << c.name << " Strong's";
        // A module that fails reports it in a message, which the fixture answers with Yes;
        // checking the messages tells a failed search from a wrong count.
        EXPECT_TRUE(services.messages.isEmpty()) << c.name << ": " << services.messages.join('|').toStdString();
    }
}

TEST_F(BookSearchRunTest, HitsOfADictionaryFollowTheTopicTree)
{
    // The tree in pre-order is 2, 3, 1, 4. "Law" itself doesn't match, which leaves 3, 1, 4; plain
    // id order would give 1, 3, 4, so a missing sort shows up.
    auto m = ModuleTest::MakeModule(mkDictionary,
                                    "insert into topics(id, pid, subject, rel_order) values "
                                    "(1, 0, 'Grace', 2), (2, 0, 'Law', 1), (3, 2, 'grace under law', 1), "
                                    "(4, 1, 'grace again', 1)");
    auto dictionary = KindTest::OpenAs<TDictionary>(m->FileName);
    TRunLog log;
    BookSearch::RunScope({dictionary}, {"grace"}, Options(TOpt::AnyWord, true, false, true, false), log.Hooks());
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].TopicIds, (std::vector<int32_t>{3, 1, 4}))
        << "Law's child first, then Grace and its child";
}

TEST_F(BookSearchRunTest, EmptyScopeReadingPlansEscAndErrors)
{
    const TSampleModules s = OpenSampleCopies();
    {
        TRunLog log;
        EXPECT_EQ(BookSearch::RunScope({}, {"grace"}, Options(TOpt::AnyWord), log.Hooks()),
                  TBookSearchRunResult::NoModules);
        // Taking the message off the list leaves it empty for the next block, which shares the
        // fixture's recorder.
        EXPECT_EQ(services.messages.takeLast(), "Please, choose the book(s) you want to search.");
    }
    {
        // Esc after the first module, and Yes to the question: the run stops there.
        TRunLog log;
        // The first Esc check is answered true and later ones false. One result in the log shows
        // that the first module was finished before the run stopped.
        log.escAnswers = {true};
        EXPECT_EQ(BookSearch::RunScope(s.All(), {"grace"}, Options(TOpt::AnyWord), log.Hooks()),
                  TBookSearchRunResult::Stopped);
        EXPECT_EQ(services.messages.takeLast(), "Cancel searching?");
        EXPECT_EQ(log.results.size(), 1u);
    }
    {
        // A module whose search data cannot be read: the error names it, No stops.
        auto broken = ModuleTest::MakeModule(mkDictionary, "");
        // Search data is built from the content table, so dropping it makes the build fail when
        // the run reaches this module.
        sql_exec(broken->Db, "drop table content");
        // This recorder answers No and receives the block's messages in place of the fixture's,
        // which would say Yes.
        ModuleTest::TServicesRecorder no{IDNO};
        TRunLog log;
        // The broken module comes first and Nave's, which has hits for "grace", second: an empty
        // result list proves that No ended the run before Nave's was searched.
        EXPECT_EQ(BookSearch::RunScope({broken, s.naves}, {"grace"}, Options(TOpt::AnyWord), log.Hooks()),
                  TBookSearchRunResult::Stopped);
        ASSERT_EQ(no.messages.size(), 1);
        EXPECT_TRUE(no.messages[0].startsWith("An unexpected error occured during searching of [")) << no.messages[0].toStdString();
        EXPECT_TRUE(log.results.empty());
    }
}

TEST_F(BookSearchRunTest, ThreeModulesTwoWithHitsCountsBoth)
{
    const TSampleModules s = OpenSampleCopies();
    TRunLog log;
    // Subjects only: a commentary then has nothing to search; Nave's has "love" in its
    // subjects and Strong's "h1" (H1, H10, ...).
    BookSearch::RunScope(s.All(), {"love", "h1"}, Options(TOpt::AnyWord, true, false, true, false), log.Hooks());
    // Three modules were searched but two delivered results: one without hits adds none and is
    // left out of the module count in the last status.
    ASSERT_EQ(log.results.size(), 2u);
    EXPECT_EQ(log.Hits(s.naves), 3);
    EXPECT_TRUE(log.statuses.contains("No matches"));
    const int total = log.Hits(s.naves) + log.Hits(s.strongs);
    EXPECT_EQ(log.statuses.last(), QString("Found %1 matches in [2 module(s)]").arg(total));
}

// Several word tests on one row share the row's inflated and folded text: tests with
// different flags on the same rows must each see the text as their flags ask.
TEST(BookSearchSql, WordTestsOnCompressedRowsKeepTheirOwnFlags)
{
    SearchTest::TSearchLibrary search;
    sqlite3* db = sql_create(ZvTest::MakeTempDir("locate") + "/l.db");
    sql_exec(db, "create table t(id integer primary key, data blob)");
    // Row ids are 1 to 4 in this order. The second literal is split because C and E are hex digits
    // and would otherwise be read as part of the \x82 escape.
    const QStringList texts{"Grace and Peace", QString::fromUtf8("GR\xC3\x82" "CE"), "peace only", "disgraceful"};
    for (int i = 0; i < texts.size(); ++i) {
        // The size is in bytes, two for each UTF-16 unit; passing the character count would cut
        // the text in half.
        const QByteArray utf16(reinterpret_cast<const char*>(texts[i].utf16()), texts[i].size() * 2);
        const QByteArray packed = SqlFunctions::CompressBlob(utf16);
        sql_exec_params(db, "insert into t values(?, ?)", {i + 1, TSqlBlob{packed.constData(), int(packed.size())}});
    }
    // Ignoring case also ignores accents: "010grace" finds row 2 (GRÂCE) as well as 1 and 4, while
    // "000GRACE" finds none, so only "010peace" contributes 1 and 3 there. If the second test
    // reused text prepared for the first one's flags, these lists would change. In the last case
    // ^gr with case kept fits neither "Grace" nor "GR", and the joined list of no rows reads as
    // empty text.
    struct Case {
        const char* name;
        const char* sql;
        QByteArray first, second;
        QByteArray ids;
    } cases[] = {
        {"folded or exact", "Locate(decompress(data), ?) or Locate(decompress(data), ?)", "010grace", "000Peace",
         "1,2,4"},
        {"exact then folded", "Locate(decompress(data), ?) or Locate(decompress(data), ?)", "000GRACE", "010peace",
         "1,3"},
        {"whole words and folded", "Locate(decompress(data), ?) and Locate(decompress(data), ?)", "110grace",
         "010and", "1"},
        {"expression ignoring case, then a word", "LocateRegex(decompress(data), ?) or Locate(decompress(data), ?)",
         "010^gr.ce$", "000only", "2,3"},
        {"expression with case kept", "LocateRegex(decompress(data), ?) or Locate(decompress(data), ?)",
         "000^gr", "000nothing", ""},
    };
    // The inner select sorts by id so that the joined ids can be compared as one string.
    for (const Case& c : cases)
        EXPECT_EQ(sql_scalar_text(db, "select group_concat(id) from (select id from t where " + QByteArray(c.sql)
                                          + " order by id)",
                                  "", {c.first, c.second}),
                  c.ids)
            << c.name;
    // The open group in "gr(" is never closed, so the expression can't compile; the error has to
    // come out of the SQL call as an exception.
    EXPECT_THROW(sql_scalar_int(db, "select count(*) from t where LocateRegex(decompress(data), '000gr(')", 0),
                 std::exception)
        << "an expression that does not compile is an error, not a silent miss";
    sql_close(db);
}
