// The quick look before a query is evaluated on a verse: it rules a verse out only where
// the evaluation says no, and it does rule out verses that lack the words every match
// needs.
#include <gtest/gtest.h>
#include "TaaSearchParser.h"
#include "zvFoldings.h"
#include "zvSearchPrefilter.h"

namespace {

// Neighbour verses for the proximity operators: none before or after the one verse.
void NoNeighbour(int, int, QString& text, bool& outOfRange, bool)
{
    text.clear();
    outOfRange = true;
}

} // namespace

TEST(SearchPrefilter, RulesOutOnlyWhatTheEvaluationRejects)
{
    struct TCase {
        const char* name;
        const char* query;
        const char* verse;
        bool mayMatch;
    } cases[] = {
        {"a word that is missing", "love", "God is good", false},
        {"a word inside another", "love", "the beloved son", true},
        {"case folded", "LOVE", "Love one another", true},
        {"both words of an and, one missing", "love hope", "love never faileth", false},
        {"both words of an and", "love hope", "hope and love", true},
        {"either word of an or", "love or hope", "hope maketh not ashamed", true},
        {"neither word of an or", "love or hope", "faith cometh by hearing", false},
        {"a negated word needs nothing", "not love", "faith cometh by hearing", true},
        {"and with a negated word", "faith and not love", "love never faileth", false},
        {"exclusive or needs nothing", "love xor hope", "faith", true},
        {"a wildcard needs nothing", "lov*", "faith", true},
        {"one side of a word proximity", "love #3 hope", "hope deferred", true},
        {"neither side of a word proximity", "love #3 hope", "faith", false},
        {"one side of a verse proximity", "love @1 hope", "love suffereth long", true},
        {"a Strong's number needs nothing", "G25", "faith", true},
        {"a phrase needs its words together", "\"the lord thy god\"", "the lord your god", false},
        {"a phrase", "\"the lord thy god\"", "for the LORD thy God is", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TaaSearchParser parser(QString::fromUtf8(c.query), true, 5, 2, 1, true, true, 0, NoNeighbour, {}, true);
        ASSERT_TRUE(parser.Root);
        const TSearchPrefilter look(parser);
        const QString verse = QString::fromUtf8(c.verse);
        EXPECT_EQ(look.MayMatch(Foldings::Fold(verse)), c.mayMatch);
        // Never a verse ruled out that the evaluation takes.
        TNearWData state;
        int to = 0, from = 0;
        if (parser.EvaluatePrepared(verse, Foldings::Fold(verse), false, parser.Root, state, to, from, 100)) {
            EXPECT_TRUE(look.MayMatch(Foldings::Fold(verse)));
        }
    }
}
