// The query language: tokens, grammar and precedence, proximity operators, Strong's
// numbers and morphology patterns, syntax errors, and the parsed query as RTF.
#include <gtest/gtest.h>
#include "SearchTestUtil.h"
#include "TestEnv.h"

using namespace SearchTest;

namespace {

struct TGrammarCase {
    const char* query;
    const char* rpn;
    const char* tree;
    TOptions options = {};
};

TOptions NearWords() { return {.NearMeansVerses = false}; }
TOptions DefaultOr() { return {.DefaultOr = true}; }
TOptions Folding() { return {.IgnoreCase = true}; }

} // namespace

TEST(SearchParser, GrammarAndPrecedence)
{
    const TGrammarCase cases[] = {
        {"a b", "a b AND", "(a AND b)"},
        {"a b", "a b OR", "(a OR b)", DefaultOr()},
        // One precedence for every binary operator, grouping to the right.
        {"a and b or c", "a b c OR AND", "(a AND (b OR c))"},
        {"(a and b) or c", "a b AND c OR", "((a AND b) OR c)"},
        {"a or b and c", "a b c AND OR", "(a OR (b AND c))"},
        {"a | b & c ^ d > e", "a b c d e TR XOR AND OR", "(a OR (b AND (c XOR (d TR e))))"},
        {"a AND b Or c xOr d", "a b c d XOR OR AND", "(a AND (b OR (c XOR d)))"},
        // "not" binds to the factor after it.
        {"not a b", "a NOT b AND", "((NOT a) AND b)"},
        {"a not b", "a b NOT AND", "(a AND (NOT b))"},
        {"not not a", "a NOT NOT", "(NOT (NOT a))"},
        {"~(a | b)", "a b OR NOT", "(NOT (a OR b))"},
        // Proximity: "near" means verses here unless told otherwise.
        {"a #5 b", "a b NEAR5", "(a NEAR5 b)"},
        {"a near5 b", "a b NEAR5", "(a NEAR5 b)"},
        {"a nearv5 b", "a b NEAR5", "(a NEAR5 b)"},
        {"a # b", "a b NEAR2", "(a NEAR2 b)"},
        {"a @ b", "a b NEARW5", "(a NEARW5 b)"},
        {"a nearw b", "a b NEARW5", "(a NEARW5 b)"},
        {"a NEARW3 b", "a b NEARW3", "(a NEARW3 b)"},
        {"a near5 b", "a b NEARW5", "(a NEARW5 b)", NearWords()},
        {"a # b", "a b NEAR2", "(a NEAR2 b)", NearWords()},
        {"a#3b", "a b NEAR3", "(a NEAR3 b)"},  // "#" ends a word
        // Huge distances are capped (and their digits never overflow).
        {"a #99999999999999 b", "a b NEAR200", "(a NEAR200 b)"},
        {"a @5000 b", "a b NEARW1000", "(a NEARW1000 b)"},
        // Tags.
        {"G26 tr love", "S:G26 love TR", "(S:G26 TR love)"},
        {"h430", "S:H430", "S:H430"},
        // Leading zeros of a number name the same number; one zero stays for zero itself.
        {"G0025 h00430", "S:G25 S:H430 AND", "(S:G25 AND S:H430)"},
        {"G0 G000 G0100", "S:G0 S:G0 S:G100 AND AND", "(S:G0 AND (S:G0 AND S:G100))"},
        {"G", "G", "G"},
        {"Gx1", "Gx1", "Gx1"},
        {"m/N-NSM", "M:N-NSM", "M:N-NSM"},
        {"m/V-PAI>3S love", "M:V-PAI>3S love AND", "(M:V-PAI>3S AND love)"},
        {"M/N-NSM", "M:N-NSM", "M:N-NSM"},
        {"m/and", "M:and", "M:and"},
        // Phrases keep blanks and operator characters; an empty pair of quotes ends the query.
        {"\"pure & holy\" x", "pure & holy x AND", "(pure & holy AND x)"},
        {"a \"\" b c", "a", "a"},
        // A backslash protects operator characters and keywords.
        {"\\and", "and", "and"},
        {"\\nearby", "nearby", "nearby"},
        {"a\\&b", "a\\&b", "a\\&b"},
        {"\\\\x", "\\x", "\\x"},
        // After an unmatched ")" the rest is ignored.
        {"a) b", "a", "a"},
        // Ignoring case folds words (not tags) when parsed.
        {"J\xc3\xa9sus G26 m/N-ASF", "jesus S:G26 M:N-ASF AND AND", "(jesus AND (S:G26 AND M:N-ASF))", Folding()},
    };
    for (const TGrammarCase& c : cases) {
        const auto p = Parse(QString::fromUtf8(c.query), c.options);
        EXPECT_EQ(RpnText(*p), QString::fromUtf8(c.rpn)) << c.query;
        EXPECT_EQ(TreeText(p->Root), QString::fromUtf8(c.tree)) << c.query;
    }
}

TEST(SearchParser, EmptyQueriesGiveNoList)
{
    for (const char* q : {"", "   ", "\"\"", ")"}) {
        const auto p = Parse(q);
        EXPECT_EQ(p->Root == nullptr, p->RpnList == nullptr) << q;
        if (QString(q) != ")") {
            EXPECT_FALSE(p->RpnList) << q;
        }
    }
    // A lone ")" is a word: nothing before it ended an expression.
    EXPECT_EQ(RpnText(*Parse(")")), ")");
}

TEST(SearchParser, SyntaxErrors)
{
    struct Case {
        const char* query;
        const char* message;
        TOptions options = {};
    } cases[] = {
        {"and", "TaaSearchParser: operator used as search word"},
        {"a and or", "TaaSearchParser: operator used as search word"},
        {"\"and\"", "TaaSearchParser: operator used as search word"},
        {"\"not\"", "TaaSearchParser: missing final search word"},  // a keyword, quoted or not
        {"nearby", "TaaSearchParser: operator used as search word"},  // read as "near"
        {"a and", "TaaSearchParser: missing final search word"},
        {"not", "TaaSearchParser: missing final search word"},
        {"(a", "TaaSearchParser: missing close parenthesis in phrase"},
        {"(a or (b)", "TaaSearchParser: missing close parenthesis in phrase"},
        {"()", "TaaSearchParser: missing close parenthesis in phrase"},
        {"a \"b c", "TaaSearchParser: missing close quote in phrase"},
        {"\"", "TaaSearchParser: missing close quote in phrase"},
        {"\"a\" \"b", "TaaSearchParser: missing close quote in phrase"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.query, c.options);
            ADD_FAILURE() << c.query << " parsed";
        } catch (const BooleanSearchParseException& e) {
            EXPECT_EQ(e.Message(), c.message) << c.query;
        }
    }
    // With "near" meaning words, "nearby" is still an operator; the backslash makes it a word.
    EXPECT_THROW(Parse("nearby", NearWords()), BooleanSearchParseException);
    EXPECT_EQ(RpnText(*Parse("\\nearby", NearWords())), "nearby");
}

TEST(SearchParser, ProximityTokens)
{
    struct Case {
        const char* token;
        bool nearMeansVerses;
        char kind;  // 'v' verses, 'w' words, '-' neither
        int distance;
    } cases[] = {
        {"#", true, 'v', 3},       {"#12", true, 'v', 12},   {"near", true, 'v', 3},
        {"NEAR4", true, 'v', 4},   {"nearv", true, 'v', 3},  {"nearby", true, 'v', 3},
        {"@", true, 'w', 7},       {"@9", true, 'w', 9},     {"nearw2", true, 'w', 2},
        {"word", true, '-', 0},    {"#", false, 'v', 3},     {"near", false, 'w', 7},
        {"near2", false, 'w', 2},  {"nearv2", false, 'v', 2}, {"nearby", false, 'w', 7},
        {"@9", false, 'w', 9},
    };
    for (const Case& c : cases) {
        const auto p = Parse("x", {.NearMeansVerses = c.nearMeansVerses, .NearWords = 7, .NearVerses = 3});
        int dv = -1, dw = -1;
        const bool verses = p->IsNearVerses(c.token, &dv);
        const bool words = p->IsNearWords(c.token, &dw);
        EXPECT_EQ(verses, c.kind == 'v') << c.token << " " << c.nearMeansVerses;
        EXPECT_EQ(words, c.kind == 'w') << c.token << " " << c.nearMeansVerses;
        if (c.kind != '-') {
            EXPECT_EQ(c.kind == 'v' ? dv : dw, c.distance) << c.token;
        }
    }
    // Default ranges are capped too.
    EXPECT_EQ(Parse("x", {.NearWords = 99999, .NearVerses = 99999})->NearVersesRange, TaaSearchParser::MaxNearVerses);
}

TEST(SearchParser, WildcardWords)
{
    const auto p = Parse("lov* ?ove *x* a.b?");
    std::vector<const TaaRPNWord*> words;
    for (const TaaRPNNode* n = p->RpnList.get(); n; n = n->Next.get())
        if (n->Kind() == TRpnKind::Word)
            words.push_back(static_cast<const TaaRPNWord*>(n));
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0]->WildcardWord, "*lov*");
    EXPECT_EQ(words[1]->WildcardWord, "*?ove*");
    EXPECT_EQ(words[2]->WildcardWord, "*x*");
    for (const TaaRPNWord* w : words) {
        EXPECT_TRUE(w->HasWildcards);
        EXPECT_TRUE(w->WildcardRegex) << qPrintable(w->Word);
    }
    // Expression characters of the word stand for themselves.
    EXPECT_EQ(TaaRPNWord::WildcardPattern("a.b?"), "(\\p{^L}|\\A)(?P<match>a\\.b[\\pL\\pM])(?=(\\p{^L}|\\Z))");
    const auto plain = Parse("love");
    EXPECT_FALSE(static_cast<const TaaRPNWord*>(plain->Root)->HasWildcards);
}

TEST(SearchParser, QueryAsRtf)
{
    QByteArray rtf;
    Parse("a and (b or G26) not m/N-NSM \"x y\"")->QueryToRtf("PRE", "Gentium", rtf, false, "SUF");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang0{\\fonttbl{\\f0\\fcharset0 "))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains(";}{\\f1\\fcharset0 Gentium;}{\\f2\\fcharset0 Arial;}}"
                             "{\\colortbl ;\\red255\\green0\\blue0;"
                             "\\red0\\green0\\blue255;\\red100\\green204\\blue20;\\red255\\green102\\blue54;"
                             "\\red180\\green103\\blue51;\\red18\\green192\\blue192;\\red130\\green130\\blue130;}"
                             "\\uc1\\f0\\fs18{PRE\\f1\\fs18\\qc "))
        << rtf.constData();
    // a AND ((b OR G26) AND ((NOT morph) AND "x y")): the root has no brackets, level n
    // brackets use colour (n mod 6) + 1.
    const QByteArray body =
        "{\\fs20\\b0 a} {\\x\\fs18\\cf2 AND} "
        "{\\fs20\\cf3 (}{\\fs20\\cf4 (}{\\fs20\\b0 b} {\\x\\fs18\\cf2 OR} {\\cf4 {\\fs20\\b0 G26}}{\\fs20\\cf4)}"
        " {\\x\\fs18\\cf2 AND} "
        "{\\fs20\\cf4 (}{\\fs20\\cf5 (}{\\x\\fs18\\cf2 NOT} {\\cf4 {\\fs20\\b0 morph:N-NSM}}{\\fs20\\cf5)}"
        " {\\x\\fs18\\cf2 AND} {\\fs20\\b0 \"x y\"}{\\fs20\\cf4)}{\\fs20\\cf3)}";
    EXPECT_TRUE(rtf.endsWith(body + "}SUF}")) << rtf.constData();

    Parse("J\xc3\xa9sus @3 {x}")->QueryToRtf("", "F", rtf, true, "");
    EXPECT_TRUE(rtf.contains("{\\fs30\\b0 J\\u233?sus} {\\x\\fs18\\cf2 NEARw3} {\\fs30\\b0 \\{x\\}}"))
        << rtf.constData();
}
