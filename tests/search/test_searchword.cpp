#include <gtest/gtest.h>
#include "SearchLibraryFixture.h"
#include "SearchWordMatch.h"
#include "TaaSearchParser.h"
#include "TestEnv.h"
#include "zvFoldings.h"
#include "zvPcre.h"
#include "zvSqlFunctions.h"
#include "zvSqlite.h"

namespace {

std::vector<int> Positions(const QString& word, const QString& text, bool wholeWords, bool fold = false)
{
    std::vector<int> pos;
    FindSearchWord(word, text, fold, nullptr, QString(), true, pos, wholeWords);
    return pos;
}

bool Found(const QString& word, const QString& text, bool wholeWords, bool fold = false)
{
    std::vector<int> pos;
    return FindSearchWord(word, text, fold, nullptr, QString(), false, pos, wholeWords);
}

// The expression the search parser builds for a wildcard word.
TPcrePtr WildcardRegex(const QString& word)
{
    return TPcre::Compile(TaaRPNWord::WildcardPattern(word), PcreOpt::Utf8 | PcreOpt::Ungreedy);
}

} // namespace

TEST(SearchWord, PlainOccurrencesDoNotOverlap)
{
    EXPECT_EQ(Positions("aa", "aaaa", false), (std::vector<int>{1, 3}));
    EXPECT_EQ(Positions("love", "love and love", false), (std::vector<int>{1, 10}));
    EXPECT_EQ(Positions("Love", "love", false), std::vector<int>{});  // case counts without folding
    EXPECT_FALSE(Found("", "anything", false));
    EXPECT_FALSE(Found("word", "", false));
    // Without positions wanted the list stays empty even on a hit.
    std::vector<int> pos{99};
    EXPECT_TRUE(FindSearchWord("and", "love and love", false, nullptr, QString(), false, pos, false));
    EXPECT_TRUE(pos.empty());
}

TEST(SearchWord, WholeWordBoundaries)
{
    struct Case {
        const char* text;
        bool whole;
    } cases[] = {
        {"beloved", false},
        {"love,", true},
        {"(love)", true},
        {"\xe2\x80\x94love\xe2\x80\x94", true},  // em dashes are punctuation
        {"a\xc2\xa0love\xe3\x80\x80z", true},      // no-break and ideographic spaces
        {"x\r\nlove\nx", true},
        {"2love", false},                          // digits belong to words
        {"$love", true},                           // a symbol is passed over to the text's edge
        {"a$love", false},                         // ... and here to a letter
        {"love\xcc\x81s", false},                  // a mark after the word: the letter behind it decides
        {"love\xcc\x81 x", true},
        {"\xe6\x84\x9blove", false},               // a CJK ideograph is a letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found("love", QString::fromUtf8(c.text), true), c.whole) << c.text;
    // A rejected occurrence does not end the search: the later whole one counts.
    EXPECT_EQ(Positions("love", "beloved love", true), (std::vector<int>{9}));
}

TEST(SearchWord, FoldingMatchesCaseAndDiacritics)
{
    EXPECT_TRUE(Found("jesus", "JESUS wept", true, true));
    EXPECT_TRUE(Found("jesus", QString::fromUtf8("Jésus pleura"), true, true));
    EXPECT_TRUE(Found(Foldings::Fold(QString::fromUtf8("Élie")), "ELIE", true, true));
    EXPECT_FALSE(Found("jesus", "JESUS", true, false));
    // Positions count in the folded text, where the zero-width space is gone.
    EXPECT_EQ(Positions("bc", QString::fromUtf8("A\u200bBC"), false, true), (std::vector<int>{2}));
}

TEST(SearchWord, WildcardWordUsesExpressionNotWholeWordOption)
{
    const TPcrePtr re = WildcardRegex("lov*");
    ASSERT_TRUE(re);
    const QString text = QString::fromUtf8("ἀγάπη beloved love, loved");
    for (bool whole : {false, true}) {
        std::vector<int> pos;
        EXPECT_TRUE(FindSearchWord("lov*", text, false, re.get(), "*lov*", true, pos, whole));
        EXPECT_EQ(pos, (std::vector<int>{15, 21})) << "whole words " << whole;
    }
    std::vector<int> pos;
    EXPECT_FALSE(FindSearchWord("lov*", "beloved", false, re.get(), "*lov*", true, pos, false));
    EXPECT_FALSE(FindSearchWord("lov*", "nothing here", false, re.get(), "*lov*", true, pos, false));
}

// Whether a verse holds a wildcard word is told without the expression for words with
// "*" only at their ends; the answer must be the expression's, which still gives the
// positions.
TEST(SearchWord, StarredWordsFoundAsTheExpressionFindsThem)
{
    const char* words[] = {"*eth", "lov*", "*ove*", "*e's", "b*", "*a", "l?ve", "*"};
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"word end", "he cometh, and goeth"},
        {"letter after", "ethos bethel"},
        {"inside a word only", "methods"},
        {"text edges", "eth"},
        {"after a mark", "cometh\u0301 x"},               // a mark is no letter
        {"mark before the run", "\u0301eth"},
        {"letter outside the BMP after", "eth\U0001D400"},  // a mathematical capital A
        {"symbol outside the BMP after", "eth\U0001F600"},
        {"apostrophe", "the Lord's love's"},
        {"overlapping runs", "aaa ba"},
        {"empty", ""},
        {"digits", "2eth eth2"},
    };
    for (const char* word : words) {
        const TPcrePtr re = WildcardRegex(word);
        ASSERT_TRUE(re) << word;
        QString glob = word;
        if (!glob.startsWith(u'*'))
            glob.prepend(u'*');
        if (!glob.endsWith(u'*'))
            glob.append(u'*');
        for (const Case& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            std::vector<int> pos;
            const bool byExpression = FindSearchWord(word, text, false, re.get(), glob, true, pos, false);
            EXPECT_EQ(FindSearchWord(word, text, false, re.get(), glob, false, pos, false), byExpression)
                << word << " in " << c.name;
        }
    }
}

TEST(SearchWord, GlobMatchesWholeText)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"loved", "lov*", true}, {"beloved", "lov*", false}, {"beloved", "*lov*", true},
        {"abc", "a?c", true},    {"ac", "a?c", false},       {"", "*", true},
        {"abc", "*b*c", true},   {"abcbd", "*b?", true},     {"ABC", "abc", false},
        {"a*c", "a*c", true},    {"xyz", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchGlobMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TEST(SearchWord, LocateInSqlUsesInstalledMatcher)
{
    SearchTest::TSearchLibrary search;
    sqlite3* db = sql_create(ZvTest::MakeTempDir("loc") + "/t.db");
    sql_exec(db, "create table t(id integer, s text)");
    sql_exec_params(db, "insert into t values(1, ?)", {QString::fromUtf8("God is LOVE.")});
    sql_exec_params(db, "insert into t values(2, ?)", {QString::fromUtf8("the beloved Église")});
    sql_exec(db, "insert into t values(3, '')");
    struct Case {
        const char* pattern;
        const char* ids;
    } cases[] = {
        {"001LOVE", "1"},     {"001love", "2"},       {"011love", "1,2"},
        {"111love", "1"},     {"011eglise", "2"},    {"001", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql_scalar_text(db, "select group_concat(id) from t where Locate(s, ?)", "", {c.pattern}),
                  c.ids)
            << c.pattern;
    sql_close(db);
}

TEST(MorphMatch, PatternsAgainstMorphologyTags)
{
    const QString text = QString::fromUtf8("love<WG26><WTN-ASF l=\"Agápē\"> of<WTV-PAI-3S l=agapao>");
    struct Case {
        const char* pattern;
        bool foldLemma;
        bool match;
    } cases[] = {
        {"N-ASF", false, true},      {"N-A?F", false, true},      {"V-*", false, true},
        {"N-AS", false, false},      {"n-asf", true, false},      // codes are case-sensitive
        {"agapao@V-*", false, true}, {"agapao@N-*", false, false},  // lemma filter picks the tag
        {"agape@N-*", true, true},   {"agape@N-*", false, false},   // folded lemma only
        {"N-[AD]SF", false, true},   {"N-[GD]SF", false, false},
        {"PAI-[0-9]", false, true},  // a bracket pattern is found anywhere in the code
        {"N-[", false, false},       // an invalid expression matches nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaaSearchParser::MorphTagMatches(text, QString::fromUtf8(c.pattern), c.foldLemma), c.match)
            << c.pattern << " fold " << c.foldLemma;
}

TEST(MorphMatch, PrefixAlignmentAndPosition)
{
    std::vector<int> pos;
    // The "@" of a code is lent to a pattern without it, and the other way round.
    EXPECT_TRUE(TaaSearchParser::MatchMorph("w<WT@N-ASF>", "N-ASF", true, pos, false));
    EXPECT_EQ(pos, (std::vector<int>{2}));
    EXPECT_TRUE(TaaSearchParser::MatchMorph("w<WTX> v<WTN-ASF>", "@N-ASF", true, pos, false));
    EXPECT_EQ(pos, (std::vector<int>{9}));
    EXPECT_FALSE(TaaSearchParser::MatchMorph("no tags <WG26>", "*", true, pos, false));
    EXPECT_TRUE(pos.empty());
}
