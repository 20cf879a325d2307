// Queries evaluated against verse texts: operators and precedence, phrases, wildcards,
// folding, whole words, Strong's numbers, morphology and "translated as", with the words
// the hit would mark; proximity in verses and words over small Bibles in memory.
#include <gtest/gtest.h>
#include "SearchTestUtil.h"
#include "TestEnv.h"

using namespace SearchTest;

namespace {

constexpr int TheVerse = 10;

TOptions Whole() { return {.WholeWords = true}; }
TOptions Fold() { return {.IgnoreCase = true}; }
TOptions Or() { return {.DefaultOr = true}; }

struct TVerseCase {
    const char* query;
    const char* text;    // plain text of the verse
    const char* tagged;  // its tagged text; nullptr: the plain text
    TOptions options;
    bool match;
    const char* hits;  // "start-end:word" of the marked words
};

const char* const LoveOfGod = "the love<WG26><WTN-ASF> of God<WG2316><WTN-GSM>";

const TVerseCase VerseCases[] = {
    {"love", "God is love", nullptr, {}, true, "7-11:0"},
    // Operators, the default operator and precedence (all group to the right).
    {"love joy", "love and joy", nullptr, {}, true, "0-4:0 9-12:1"},
    {"love joy", "love only", nullptr, {}, false, "0-4:0"},
    {"love joy", "love only", nullptr, Or(), true, "0-4:0"},
    {"love or hate", "hate all", nullptr, {}, true, "0-4:1"},
    {"love xor joy", "love and joy", nullptr, {}, false, "0-4:0 9-12:1"},
    {"love xor joy", "joy alone", nullptr, {}, true, "0-3:1"},
    {"not love", "joy", nullptr, {}, true, ""},
    {"not love", "love", nullptr, {}, false, "0-4:0"},
    {"a and b or c", "a c", nullptr, {}, true, "0-1:0 2-3:2"},
    {"a and b or c", "c", nullptr, {}, false, "0-1:2"},
    {"(a and b) or c", "c", nullptr, {}, true, "0-1:2"},
    {"a or b and c", "a", nullptr, {}, true, "0-1:0"},
    // Phrases are matched as they stand.
    {"\"pure & holy\"", "be pure & holy now", nullptr, {}, true, "3-14:0"},
    {"\"pure holy\"", "pure and holy", nullptr, {}, false, ""},
    // Wildcards find whole words whatever the whole-words option says.
    {"lov*", "beloved love, loved", nullptr, {}, true, "8-12:0 14-19:0"},
    {"lov*", "beloved", nullptr, Whole(), false, ""},
    {"?ove", "love glove", nullptr, {}, true, "0-4:0"},
    {"*", "a b", nullptr, {}, true, "0-1:0 2-3:0"},  // a pattern that could match empty text
    // Whole words: the search looks past marks and symbols, the marker only at the
    // characters right beside the occurrence.
    {"love", "beloved", nullptr, Whole(), false, ""},
    {"love", "love, (love)", nullptr, Whole(), true, "0-4:0 7-11:0"},
    {"love", "love\xcc\x81s", nullptr, Whole(), false, "0-4:0"},
    {"lov", "lov lova", nullptr, Whole(), true, "0-3:0"},
    // Folding: case and diacritics, the query folded when parsed, the text when matched;
    // marks are ranges in the text as shown.
    {"jesus", "JESUS wept", nullptr, Fold(), true, "0-5:0"},
    {"jesus", "JESUS wept", nullptr, {}, false, ""},
    {"\xc3\x89lie", "ELIE", nullptr, Fold(), true, "0-4:0"},
    {"elie", "\xc3\x89lie", nullptr, Fold(), true, "0-4:0"},
    {"jese", "Je\xcc\x81se", nullptr, Fold(), true, "0-5:0"},
    {"jese", "Jese\xcc\x81!", nullptr, Fold(), true, "0-5:0"},
    {"LOV*", "Beloved LOVED", nullptr, Fold(), true, "8-13:0"},
    // A repeated word is marked once.
    {"love or love", "love", nullptr, {}, true, "0-4:0"},
    // An empty word (a lone backslash) matches nothing and still takes its word number.
    {"\\", "any text", nullptr, {}, false, ""},
    {"\\ or love", "love", nullptr, {}, true, "0-4:1"},
    // Strong's numbers and morphology patterns look at the tagged text.
    {"G26", "love", "love<WG26>", {}, true, ""},
    {"g26", "love", "love<WG26>", {}, true, ""},
    {"G26", "love", "love<WG266>", {}, false, ""},
    // Leading zeros in the query name the same number.
    {"G0026", "love", "love<WG26>", {}, true, ""},
    {"G0", "zero", "zero<WG0>", {}, true, ""},
    {"m/N-ASF", "love", "love<WG26><WTN-ASF>", {}, true, ""},
    {"love and m/V-*", "love", "love<WG26><WTN-ASF>", {}, false, "0-4:0"},
    // Translated as: a word tagged with the number, or the morphology tag beside it.
    {"G26 > love", "the love of God", LoveOfGod, {}, true, "4-8:0"},
    {"G26 > God", "the love of God", LoveOfGod, {}, false, "12-15:0"},
    {"G2316 > god", "the love of God", LoveOfGod, Fold(), true, "12-15:0"},
    {"G26 > m/N-ASF", "the love of God", LoveOfGod, {}, true, ""},
    {"G26 > m/N-GSM", "the love of God", LoveOfGod, {}, false, ""},
    {"G2316 > m/N-GSM", "the love of God", LoveOfGod, {}, true, ""},
    {"G26 > G2316", "the love of God", LoveOfGod, {}, false, ""},
    {"G26 > (love or joy)", "the love of God", LoveOfGod, {}, true, "4-8:0"},
    {"G26 > m/N-ASF", "love", "love<WTN-ASF><WG26>", {}, true, ""},
    {"H853 > created", "God created the", "God<WH430> created<WH1254><WH853> the", {}, true, "4-11:0"},
    {"G26 > love", "joy", "<TS>love<WG26><Ts>joy<WG5479>", {}, false, ""},
    {"G0026 > love", "love", "love<WG26>", {}, true, "0-4:0"},
    // A number the verse lacks ends the search before words are paired with tags; one
    // side of an OR is enough to go on, an AND needs both.
    {"(G5479 or G26) > love", "the love of God", LoveOfGod, {}, true, "4-8:0"},
    {"(G5479 and G26) > love", "the love of God", LoveOfGod, {}, false, "4-8:0"},
    {"(not G5479) > love", "the love of God", LoveOfGod, {}, true, "4-8:0"},
};

struct TEvalResult {
    bool Match;
    int From;
    int To;
};

TEvalResult EvaluateIn(TFakeBible& bible, const TaaSearchParser& p, int verse)
{
    TNearWData state;
    TEvalResult r{false, 0, 0};
    r.Match = p.EvaluateWide(bible.Text(verse, false), p.Root, state, r.To, r.From, verse);
    return r;
}

} // namespace

TEST(SearchEval, VerseCases)
{
    for (const TVerseCase& c : VerseCases) {
        TFakeBible bible;
        bible.Plain[TheVerse] = QString::fromUtf8(c.text);
        if (c.tagged)
            bible.Tagged[TheVerse] = QString::fromUtf8(c.tagged);
        const auto p = Parse(QString::fromUtf8(c.query), c.options, &bible);
        const TEvalResult r = EvaluateIn(bible, *p, TheVerse);
        EXPECT_EQ(r.Match, c.match) << c.query << " | " << c.text;
        EXPECT_EQ(r.From, 0);
        EXPECT_EQ(r.To, 0);
        TVsRef ref;
        p->MarkHitsWide(bible.Plain[TheVerse], ref);
        EXPECT_EQ(HitsText(ref), QString::fromUtf8(c.hits)) << c.query << " | " << c.text;
    }
}

TEST(SearchEval, TagsOfTheQueryGoToTheMarks)
{
    TFakeBible bible;
    for (bool fold : {false, true}) {
        const auto p = Parse("G26 and m/N-ASF and love and h430 and m/V-*", {.IgnoreCase = fold}, &bible);
        TVsRef ref;
        p->MarkHitsWide("love LOVE", ref);
        EXPECT_EQ(ref.StrongNumbers, (std::vector<QByteArray>{"G26", "H430"}));
        EXPECT_EQ(ref.MorphCodes, (std::vector<QString>{"N-ASF", "V-*"}));
        EXPECT_EQ(ref.IgnoreCase, fold);
        EXPECT_EQ(HitsText(ref), fold ? "0-4:0 5-9:0" : "0-4:0");
    }
    // Only tags: no hit ranges at all.
    TVsRef ref;
    Parse("G26 or G25", {}, &bible)->MarkHitsWide("love", ref);
    EXPECT_TRUE(ref.HitStarts.empty());
    EXPECT_FALSE(ref.IgnoreCase);
}

TEST(SearchEval, TaggedTextIsFetchedOncePerVerse)
{
    TFakeBible bible;
    bible.Plain[40] = "x";
    bible.Tagged[40] = "x<WG1><WTN>";
    const auto p = Parse("G25 or G26 or m/V or G1 > x or m/N", {}, &bible);
    EXPECT_TRUE(EvaluateIn(bible, *p, 40).Match);
    EXPECT_EQ(bible.TaggedFetches, 1);
}

TEST(SearchEval, VerseProximity)
{
    TFakeBible bible;
    bible.Last = 30;
    bible.Plain = {{1, "alpha"},       {2, "alpha"},       {3, "beta"},      {10, "alpha beta"},
                   {11, "gamma delta"}, {12, "epsilon"},   {14, "x"},        {15, "y"},
                   {16, "x"},          {30, "beta"}};
    struct Case {
        const char* query;
        int verse;
        bool match;
        int from;
        int to;
    } cases[] = {
        {"alpha #1 gamma", 10, true, 0, 1},
        {"alpha #1 gamma", 11, true, -1, 0},
        {"gamma #1 alpha", 10, true, 0, 1},
        {"alpha #0 gamma", 10, false, 0, 0},
        {"alpha #0 beta", 10, true, 0, 0},
        {"alpha #2 epsilon", 10, true, 0, 2},
        {"epsilon #2 alpha", 12, true, -2, 0},
        {"alpha #1 epsilon", 10, false, 0, 0},
        {"alpha #1 gamma", 12, false, 0, 0},
        // Every verse in reach that pairs up widens the span.
        {"y #1 x", 15, true, -1, 1},
        // A verse before the first or after the last is no empty text that NOT matches;
        // an existing verse without text is.
        {"alpha #1 not alpha", 1, false, 0, 0},
        {"beta #1 not beta", 3, true, -1, 1},
        {"beta #1 not beta", 30, true, -1, 0},
    };
    for (const Case& c : cases) {
        const auto p = Parse(c.query, {}, &bible);
        const TEvalResult r = EvaluateIn(bible, *p, c.verse);
        EXPECT_EQ(r.Match, c.match) << c.query << " @" << c.verse;
        EXPECT_EQ(r.From, c.from) << c.query << " @" << c.verse;
        EXPECT_EQ(r.To, c.to) << c.query << " @" << c.verse;
    }
}

TEST(SearchEval, VerseProximityNeedsNeighbourTexts)
{
    const auto p = Parse("a #1 b");
    TNearWData state;
    int to = 0, from = 0;
    try {
        p->EvaluateWide("a", p->Root, state, to, from, 5);
        ADD_FAILURE() << "no error";
    } catch (const BooleanSearchParseException& e) {
        EXPECT_EQ(e.Message(), "TaaSearchParser: missing callback function to evaluate NEAR operatand");
    }
    // Without either operand in the verse no neighbour is needed.
    EXPECT_FALSE(p->EvaluateWide("c", p->Root, state, to, from, 5));
}

TEST(SearchEval, WordProximity)
{
    TFakeBible bible;
    bible.Last = 30;
    bible.Plain = {{1, "alpha"}, {2, "alpha"}, {3, "beta"}, {20, "one two three aa"}, {21, "bb four"}};
    struct Case {
        const char* query;
        int verse;
        const char* text;  // the verse's own text, standing alone, or nullptr
        bool match;
        int from;
        int to;
        TOptions options = {};
    } cases[] = {
        {"a @1 b", TheVerse, "a b", true, 0, 0},
        {"a @1 b", TheVerse, "b a", true, 0, 0},
        {"a @1 b", TheVerse, "a x b", false, 0, 0},
        {"a @2 b", TheVerse, "a x b", true, 0, 0},
        {"a @0 a", TheVerse, "a", true, 0, 0},
        // Across verses: the window takes as many neighbours as the distance reaches.
        {"aa @1 bb", 20, nullptr, true, 0, 1},
        {"aa @1 bb", 21, nullptr, true, -1, 0},
        {"aa @2 four", 20, nullptr, true, 0, 1},
        {"aa @1 four", 20, nullptr, false, 0, 0},
        // The window stops growing at the Bible's edge; the first partner within reach decides.
        {"beta @3 alpha", 3, nullptr, true, -2, 0},
        // A tag has no word positions: it cannot anchor, nor be found as partner.
        {"G26 @5 love", TheVerse, "love", false, 0, 0},
        {"love @5 G26", TheVerse, "love", false, 0, 0},
        // Words are counted in the folded text the positions were found in.
        {"a @1 b", TheVerse, "A\xcc\x81\xcc\x81\xcc\x81 x b", false, 0, 0, Fold()},
        {"a @2 b", TheVerse, "A\xcc\x81\xcc\x81\xcc\x81 x b", true, 0, 0, Fold()},
        {"a @1 b", TheVerse, "a\xe2\x80\x8b\xe2\x80\x8b\xe2\x80\x8b b", true, 0, 0, Fold()},
    };
    for (const Case& c : cases) {
        // A verse given by its text stands alone: the Bible is just that verse.
        TFakeBible b = bible;
        if (c.text) {
            b.First = b.Last = c.verse;
            b.Plain[c.verse] = QString::fromUtf8(c.text);
        }
        b.Tagged[TheVerse] = "love<WG26>";
        const auto p = Parse(c.query, c.options, &b);
        const TEvalResult r = EvaluateIn(b, *p, c.verse);
        EXPECT_EQ(r.Match, c.match) << c.query << " @" << c.verse;
        EXPECT_EQ(r.From, c.from) << c.query << " @" << c.verse;
        EXPECT_EQ(r.To, c.to) << c.query << " @" << c.verse;
    }
}

// A Bible stored in a code page gives the same answers as the same text in UTF-16: the
// query word and the verse are folded by one rule.
TEST(SearchEval, CodePageBiblesAnswerLikeUnicodeBibles)
{
    struct Case {
        uint16_t codePage;
        const char* query;
        const char* text;
        bool match;
        const char* hits;  // byte ranges in the code page's text
    } cases[] = {
        {1252, "elie", "\xc3\x89lie vint", true, "0-4:0"},
        {1252, "\xc3\x89LIE", "\xc3\xa9lie", true, "0-4:0"},
        {1252, "x2", "x\xc2\xb2 y", true, "0-2:0"},
        {1252, "cafe", "caf\xc3\xa9, x", true, "0-4:0"},
        {1252, "caf", "caf\xc3\xa9", false, ""},
        {1252, "lov*", "LOVE, belove", true, "0-4:0"},
        {1253, "\xce\xb1\xce\xb3\xce\xb1\xcf\x80\xce\xb7", "\xce\x91\xce\xb3\xce\xac\xcf\x80\xce\xb7", true, "0-5:0"},
        {1255, "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9\xd6\xb8\xd7\x81\xd7\x9c\xd7\x95\xd6\xb9\xd7\x9d", true,
         "0-7:0"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CodePages::IsKnown(c.codePage));
        const QString text = QString::fromUtf8(c.text);
        const QByteArray bytes = GlobalUtils::WideToAnsi(text, c.codePage);
        ASSERT_EQ(GlobalUtils::AnsiToWide(bytes, c.codePage), text) << c.text;
        TFakeBible bible;
        bible.CodePage = c.codePage;
        const TOptions o{.IgnoreCase = true, .WholeWords = true};
        const auto wide = Parse(QString::fromUtf8(c.query), o, &bible, true);
        const auto ansi = Parse(QString::fromUtf8(c.query), o, &bible, false);
        TNearWData state;
        int to = 0, from = 0;
        EXPECT_EQ(wide->EvaluateWide(text, wide->Root, state, to, from, 1), c.match) << c.query << " | " << c.text;
        EXPECT_EQ(ansi->Evaluate(bytes, ansi->Root, state, to, from, 1), c.match) << c.query << " | " << c.text;
        TVsRef ref;
        ansi->MarkHits(bytes, ref);
        EXPECT_EQ(HitsText(ref), c.hits) << c.query << " | " << c.text;
    }
}

TEST(SearchEval, CodePageWordProximityReadsNeighboursInTheCodePage)
{
    TFakeBible bible;
    bible.CodePage = 1252;
    bible.Plain = {{5, QString::fromUtf8("\xc3\x89lie x")}, {6, QString::fromUtf8("y V\xc3\x8fNT")}};
    const auto p = Parse("elie @3 vint", Fold(), &bible, false);
    TNearWData state;
    int to = 0, from = 0;
    EXPECT_TRUE(p->Evaluate(GlobalUtils::WideToAnsi(bible.Plain[5], 1252), p->Root, state, to, from, 5));
    EXPECT_EQ(to, 1);
    const auto near = Parse("elie @2 vint", Fold(), &bible, false);
    to = from = 0;
    EXPECT_FALSE(near->Evaluate(GlobalUtils::WideToAnsi(bible.Plain[5], 1252), near->Root, state, to, from, 5));
}
