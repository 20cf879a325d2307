// Book names typed by users matched against the book-name pattern list.
#include <gtest/gtest.h>
#include "zvBookMatch.h"
#include "zvClasses.h"
#include "zvErrors.h"

namespace {
struct TPattern {
    const char* text;
    int book;
};

// A sorted pattern list as the language loader builds it: folded patterns, the book number
// as data, exclusions with 0.
TTntStringListWin9x Patterns(std::initializer_list<TPattern> patterns)
{
    TTntStringListWin9x list;
    list.SetDuplicates(TTntStringListWin9x::dupAccept);
    list.SetSorted(true);
    for (const TPattern& p : patterns)
        list.AddData(QString::fromUtf8(p.text), p.book);
    return list;
}

const TTntStringListWin9x& English()
{
    static const TTntStringListWin9x list = Patterns({
        {"-as", 0}, {"-in", 0}, {"-on", 0}, {"-to", 0},
        {"genesis", 1}, {"exodus", 2}, {"1.samuel1", 9}, {"2.samuel2", 10}, {"psalms", 19},
        {"amos", 30}, {"jonah", 32}, {"m", 40}, {"john", 43}, {"acts", 44},
        {"philippians", 50}, {"p0hilemon", 57}, {"jude", 65},
        {"ψαλμοι", 19}, {"創世記", 1}, {"創", 1}, {"約翰福音", 43}, {"창세기", 1},
    });
    return list;
}

int Find(const char* text, int minLength = 2)
{
    return GlobalUtils::FindBookByName(QString::fromUtf8(text), English(), minLength);
}
}

TEST(SamePrefix, ComparesLeadingCodeUnitsWithCase)
{
    EXPECT_TRUE(SamePrefix("abc", "abd", 2));
    EXPECT_FALSE(SamePrefix("abc", "abd", 3));
    EXPECT_FALSE(SamePrefix("ab", "abc", 3));  // too short to hold the prefix
    EXPECT_FALSE(SamePrefix("Ab", "ab", 1));
    EXPECT_TRUE(SamePrefix("", "", 0));
}

TEST(FindBookByName, NamesAndAbbreviations)
{
    struct Case {
        const char* text;
        int book;
        const char* why;
    };
    const Case cases[] = {
        {"gen", 1, "abbreviation"},
        {"Gen", 1, "capital found in the folded pass"},
        {"GENESIS", 1, "whole name in capitals"},
        {"Génesis", 1, "accent removed by folding"},
        {"genx", -1, "x does not follow in any g pattern"},
        {"gns", 1, "letters in order, not adjacent"},
        {"Phi", 50, "philippians scores 195001, p0hilemon 193001"},
        {"phile", 57, "only p0hilemon holds an e after phil"},
        {"jn", 43, "fixed answer although jonah scores higher"},
        {"JN", 43, "fixed answer ignores case"},
        {"Jn", 43, "fixed answer ignores case"},
        {"jnh", 32, "jonah"},
        {"as", -1, "excluded word although acts would match"},
        {"As", -1, "exclusions ignore case"},
        {"am", 30, "amos is not excluded"},
        {"Ψαλμοί", 19, "Greek name folded"},
        {"", -1, "empty text"},
        {"zz", -1, "no pattern with this letter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.text), c.book) << c.text << ": " << c.why;
}

TEST(FindBookByName, RequiredPrefix)
{
    EXPECT_EQ(Find("1s"), -1);     // nothing typed beyond the required "1s"
    EXPECT_EQ(Find("1sa"), 9);
    EXPECT_EQ(Find("1sl"), 9);
    EXPECT_EQ(Find("1Sam"), 9);    // folded pass
    EXPECT_EQ(Find("2sam"), 10);
    EXPECT_EQ(Find("1 sam"), -1);  // the blank is not in the pattern
    EXPECT_EQ(Find("1"), -1);
}

TEST(FindBookByName, PhilIsAlwaysPhilippians)
{
    // Without the fixed answer "phil" would name Philemon in this list.
    const TTntStringListWin9x list = Patterns({{"p0hilemon", 57}});
    EXPECT_EQ(GlobalUtils::FindBookByName("phi", list, 2), 57);
    EXPECT_EQ(GlobalUtils::FindBookByName("phil", list, 2), 50);
    EXPECT_EQ(GlobalUtils::FindBookByName("PHIL", list, 2), 50);
}

TEST(FindBookByName, EarlierLettersWinAndTiesKeepListOrder)
{
    const TTntStringListWin9x list = Patterns({{"1.sxl", 8}, {"1.samuel1", 9}});
    // "1sl": l at position 3 of 1sxl beats position 7 of 1samuel1.
    EXPECT_EQ(GlobalUtils::FindBookByName("1sl", list, 2), 8);
    EXPECT_EQ(GlobalUtils::FindBookByName("1sa", list, 2), 9);
    const TTntStringListWin9x tie = Patterns({{"abx", 5}, {"aby", 6}});
    EXPECT_EQ(GlobalUtils::FindBookByName("ab", tie, 2), 5);
}

TEST(FindBookByName, SingleCharacters)
{
    EXPECT_EQ(Find("m", 2), -1);  // too short unless the caller allows one character
    EXPECT_EQ(Find("m", 1), 40);
    EXPECT_EQ(Find("M", 1), 40);
    EXPECT_EQ(Find("a", 1), -1);  // a single letter must equal a pattern
    // Ideographs and Hangul syllables are words of their own at any minimum length.
    EXPECT_EQ(Find("創", 2), 1);
    EXPECT_EQ(Find("約", 2), -1);
    EXPECT_EQ(Find("創世記", 2), 1);
    EXPECT_EQ(Find("約翰", 2), 43);
    EXPECT_EQ(Find("창세기", 2), 1);
    EXPECT_EQ(Find("창", 2), -1);
}

TEST(FindBookByName, UnsortedListIsAProgrammingError)
{
    TTntStringListWin9x list;
    list.AddData("genesis", 1);
    EXPECT_THROW(GlobalUtils::FindBookByName("gen", list, 2), EZvError);
}
