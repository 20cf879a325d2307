/*
 * Checks how a typed Bible reference turns into verses. The text's book part is scored against the
 * book-name patterns, the books that score are kept only where the verse exists, and what is left
 * becomes suggestion texts with verse indexes and a range. The fixture loads the English books
 * before each of its tests, because the TVolume calls take no book table and depend on the one
 * loaded. Later tests feed a suggestion list back in to get its range, read whole ranges directly,
 * and limit the search to one testament's volume.
 */
#include <gtest/gtest.h>

#include "BibleFixtures.h"
#include "RefFixtures.h"
#include "TestEnv.h"
#include "TVolume.h"
#include "zvClasses.h"
#include "zvTypedRefs.h"

namespace {

class TypedRefs : public ::testing::Test {
protected:
    void SetUp() override { Fixture::LoadEnglishBooks(); }
};

// Runs the matcher without a volume. The numbers start at -1, so a call that failed to set them
// could not pass for one that reports 0.
std::vector<int> Candidates(const QString& text, int* chapter = nullptr, int* verse = nullptr)
{
    std::vector<int> out;
    int c = -1, v = -1;
    TVolume::MatchReferenceText(text, nullptr, out, c, v);
    if (chapter)
        *chapter = c;
    if (verse)
        *verse = v;
    return out;
}

// The range is copied out even when nothing is offered, which lets a test see that a failed parse
// leaves an empty one.
QStringList Offered(const QString& text, bool chapterLevel, TBCVR* range = nullptr)
{
    TTntStringListWin9x items;
    int c = 0, v = 0;
    TBCVR r;
    TVolume::ParseReference(text, nullptr, items, c, v, chapterLevel, r);
    if (range)
        *range = r;
    return items.ToStringList();
}

TBCV V(int b, int c, int v) { return MakeBcv(b, c, v); }

} // namespace

TEST(ScoreAbbreviation, CharactersInOrderScoreByPosition)
{
    // The first letter only has to match. Each later letter adds 100000 minus 1000 times its
    // position counted from 1: the n of "john" is fourth and gives 96000, that of "jonah" is third
    // and gives 97000. A single letter has nothing to add and scores 1, and a letter not found in
    // order makes the whole score 0.
    struct Case {
        const char* typed;
        const char* pattern;
        int score;
    } cases[] = {
        {"jn", "john", 96000},  {"jn", "jonah", 97000}, {"Jn", "john", 0}, {"j", "john", 1},
        {"jx", "john", 0},      {"nj", "john", 0},      {"1j", "1 john", 97000},
        {"gnss", "genesis", 97000 + 95000 + 93000},  // each search resumes after the last hit
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreAbbreviation(c.typed, c.pattern), c.score) << c.typed << " / " << c.pattern;
}

TEST_F(TypedRefs, CandidatesKeepOnlyVersesThatExist)
{
    int chapter = 0, verse = 0;
    // Jonah scores higher than John but has no chapter 3 verse 16.
    EXPECT_EQ(Candidates("jn 3:16", &chapter, &verse), std::vector<int>{BcvToVerseIndex(V(43, 3, 16))});
    EXPECT_EQ(chapter, 3);
    EXPECT_EQ(verse, 16);
    // Upper case finds nothing among the folded patterns until the text is folded.
    EXPECT_EQ(Candidates("Jn 3:16"), std::vector<int>{BcvToVerseIndex(V(43, 3, 16))});
    EXPECT_EQ(Candidates("1 John 3:16"), std::vector<int>{BcvToVerseIndex(V(62, 3, 16))});
    // Without numbers the first verse is searched; the numbers come back as 0.
    EXPECT_EQ(Candidates("Ps", &chapter, &verse), std::vector<int>{BcvToVerseIndex(V(19, 1, 1))});
    EXPECT_EQ(chapter, 0);
    EXPECT_EQ(verse, 0);
    // Best score first, one candidate per verse.
    EXPECT_EQ(Candidates("j 1:1"), (std::vector<int>{BcvToVerseIndex(V(32, 1, 1)), BcvToVerseIndex(V(43, 1, 1))}));
    // A book part no pattern takes at any length, and texts without a book part.
    EXPECT_TRUE(Candidates("xyz 1:1").empty());
    EXPECT_TRUE(Candidates("3:16").empty());
    EXPECT_TRUE(Candidates("").empty());
    // A chapter number too large for a 32-bit int gives no candidates instead of wrapping round to
    // some valid chapter.
    EXPECT_TRUE(Candidates("gen 99999999999:1").empty());
    // Shortened until a pattern scores: "genx" finds nothing, "gen" does.
    EXPECT_EQ(Candidates("genx 2:1"), std::vector<int>{BcvToVerseIndex(V(1, 2, 1))});
}

TEST_F(TypedRefs, SuggestionsForRangesAndChapterLevels)
{
    TBCVR r;
    EXPECT_EQ(Offered("Gen 1:1-5", false, &r), QStringList{"Genesis 1:1-5"});
    EXPECT_EQ(r, MakeBcvr(V(1, 1, 1), V(1, 1, 5)));
    // An end past the chapter is cut to its last verse, here 31.
    EXPECT_EQ(Offered("Gen 1:1-99", false, &r), QStringList{"Genesis 1:1-31"});
    EXPECT_EQ(Offered("Gen 1:1-2:3", false, &r), QStringList{"Genesis 1:1-2:3"});
    EXPECT_EQ(r, MakeBcvr(V(1, 1, 1), V(1, 2, 3)));
    // A range with verses cannot be offered where only chapters are wanted.
    EXPECT_TRUE(Offered("Gen 1:1-2:3", true).isEmpty());
    EXPECT_TRUE(Offered("Gen 1:1-Exo 2", false, &r).isEmpty());
    // The range still held Genesis 1:1-2:3 from the earlier call, so this shows that a refused
    // text clears it.
    EXPECT_EQ(r, TBCVR{});
    EXPECT_EQ(Offered("Gen 1:1-", false), QStringList{"Genesis 1:1"});  // no end after the dash
    EXPECT_EQ(Offered("jn 3:16", false, &r), QStringList{"John 3:16"});
    EXPECT_EQ(r, BcvToBcvr(V(43, 3, 16)));
    EXPECT_EQ(Offered("Ps", true, &r), QStringList{"Psalms"});
    // At chapter level zeros widen the reference: chapter 0 with verse 0 is the whole book, and
    // verse 0 alone is the whole chapter.
    EXPECT_EQ(r, BcvToBcvr(V(19, 0, 0)));
    EXPECT_EQ(Offered("Ps 23", true, &r), QStringList{"Psalms 23"});
    EXPECT_EQ(r, BcvToBcvr(V(19, 23, 0)));
    EXPECT_TRUE(Offered("nothing", false).isEmpty());

    TTntStringListWin9x items;
    TVolume::ListReferenceSuggestions("jn 3:16", nullptr, items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.Strings(0), "John 3:16");
    // The item's data carries the verse index, so the choice need not be parsed from its text
    // again.
    EXPECT_EQ(items.Data(0), BcvToVerseIndex(V(43, 3, 16)));
}

TEST_F(TypedRefs, ChosenSuggestionBecomesItsRange)
{
    TTntStringListWin9x items;
    int c = 0, v = 0;
    TBCVR r;
    TVolume::ParseReference("Jn 3:16-18", nullptr, items, c, v, false, r);
    ASSERT_EQ(items.Count(), 1);
    TVolume::SuggestionToRange(items, 0, nullptr, false, r);
    EXPECT_EQ(r, MakeBcvr(V(43, 3, 16), V(43, 3, 18)));
    // The same list is used again. Index 0 gives the psalm below only because parsing replaces the
    // earlier John entry.
    TVolume::ParseReference("ps 23", nullptr, items, c, v, true, r);
    TVolume::SuggestionToRange(items, 0, nullptr, true, r);
    EXPECT_EQ(r, BcvToBcvr(V(19, 23, 0)));
    // An index past the end empties the range rather than keeping the psalm from the call before.
    TVolume::SuggestionToRange(items, 5, nullptr, true, r);
    EXPECT_EQ(r, TBCVR{});
}

TEST_F(TypedRefs, TypedRangesWithBookNamesOnEitherSide)
{
    // Verse 0 marks a range of whole chapters. A comma between two full references joins them like
    // a dash, and a text without a known book gives an empty range.
    struct Case {
        const char* text;
        TBCVR range;
    } cases[] = {
        {"Gen 1:1-5", MakeBcvr(V(1, 1, 1), V(1, 1, 5))},
        {"John 3-4", MakeBcvr(V(43, 3, 0), V(43, 4, 0))},
        {"Jn 3-4", MakeBcvr(V(32, 3, 0), V(32, 4, 0))},  // Jonah scores higher and has both
        {"Gen 1:1-Exo 2:3", MakeBcvr(V(1, 1, 1), V(2, 2, 3))},
        {"Ps 23", BcvToBcvr(V(19, 23, 0))},
        {"Mal 4:6, Mt 1:1", MakeBcvr(V(39, 4, 6), V(40, 1, 1))},
        {"nothing-5", TBCVR{}},
    };
    for (const Case& c : cases) {
        TBCVR r;
        TVolume::ParseReferenceRange(c.text, r);
        EXPECT_EQ(r, c.range) << c.text;
    }
}

TEST_F(TypedRefs, TestamentVolumesOfferOnlyTheirOwnVerses)
{
    const QString dir = ZvTest::MakeTempDir("otref");
    TVolume ot(std::make_unique<TBibleModule>(Fixture::WriteBible(dir, "o.ot", {.Scope = tsOldTestament})), {});
    std::vector<int> found;
    int c = 0, v = 0;
    TVolume::MatchReferenceText("Mt 5:3", &ot, found, c, v);
    EXPECT_TRUE(found.empty());
    // The typed numbers are reported even though the volume holds no such verse.
    EXPECT_EQ(c, 5);
    TTntStringListWin9x items;
    TBCVR r;
    TVolume::ParseReference("Mt 5", &ot, items, c, v, false, r);
    EXPECT_EQ(items.Count(), 0);
    TVolume::MatchReferenceText("Gen 1:1", &ot, found, c, v);
    // Genesis 1:1 has verse index 1, and the earlier empty result does not hinder a later match in
    // the same vector.
    EXPECT_EQ(found, std::vector<int>{1});
}
