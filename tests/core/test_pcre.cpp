#include <gtest/gtest.h>
#include "zvPcre.h"

TEST(Pcre, NamedGroupsAndOffsets)
{
    auto re = TPcre::Compile("(?<book>\\d+)\\.(?<ch>\\d+)");
    ASSERT_TRUE(re);
    TPcreMatch m;
    ASSERT_TRUE(re->Match("see 43.3 here", 0, &m));
    EXPECT_EQ(m.Start(), 4);
    EXPECT_EQ(m.End(), 8);
    EXPECT_EQ(m.Named("book"), "43");
    EXPECT_EQ(m.Group(2), "3");
    EXPECT_EQ(m.Group(5), "");
}

TEST(Pcre, OptionsMapToFlags)
{
    EXPECT_FALSE(TPcre::Compile("abc")->Match("ABC"));
    EXPECT_TRUE(TPcre::Compile("abc", PcreOpt::Caseless)->Match("ABC"));
    EXPECT_FALSE(TPcre::Compile("b", PcreOpt::Anchored)->Match("ab"));
    EXPECT_EQ(TPcre::Compile("a+?", PcreOpt::Ungreedy)->Replace("aaa", "x", false), "x");
    EXPECT_TRUE(TPcre::Compile("^\\p{L}$", PcreOpt::Utf8)->Match("\xc3\xa9"));
}

TEST(Pcre, BadPatternGivesNullAndMessage)
{
    QString err;
    EXPECT_FALSE(TPcre::Compile("(abc", 0, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(Pcre, PerlStyleReplacement)
{
    auto re = TPcre::Compile("(?<w>\\w+)@(\\d)");
    EXPECT_EQ(re->Replace("a@1 b@2", "[$2:${w}:$&:$$]"), "[1:a:a@1:$] [2:b:b@2:$]");
    // Empty matches advance by whole UTF-8 characters and never loop.
    auto empty = TPcre::Compile("x*", PcreOpt::Utf8);
    EXPECT_EQ(empty->Replace("\xc3\xa9y", "-"), "-\xc3\xa9-y-");
}

// A bounded pattern (one from a file) must give the very answers an ordinary one gives:
// its callbacks and limits change how long it may run, never what it finds.
TEST(Pcre, BoundedPatternsMatchLikeOrdinaryOnes)
{
    const QByteArray longText = QByteArray(40, 'x') + "\xc3\xa9\xc3\xa9 end";
    struct Case {
        const char* name;
        const char* pattern;
        unsigned options;
        QByteArray subject;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"match near the end of a long subject", "end", 0, longText, "END",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xc3\xa9\xc3\xa9 END"},
        {"two-byte UTF-8 characters", "\xc3\xa9", PcreOpt::Utf8,
         QByteArray(16, 'x') + "\xc3\xa9\xc3\xa9", "e", "xxxxxxxxxxxxxxxxee"},
        {"lookbehind over twenty characters", "(?<=x{20})y", 0, QByteArray(30, 'x') + "y", "Y",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxY"},
        {"every match of a short subject", "(\\w)(\\d)", 0, "a1 b2 c3", "$2$1", "1a 2b 3c"},
        {"no match leaves the text", "zzz", 0, longText, "-", nullptr},
        {"empty matches still move on", "x*", PcreOpt::Utf8, "\xc3\xa9y", "-", "-\xc3\xa9-y-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bounded = TPcre::CompileBounded(c.pattern, c.options);
        auto plain = TPcre::Compile(c.pattern, c.options);
        ASSERT_TRUE(bounded && plain);
        EXPECT_TRUE(bounded->Bounded());
        bool limitHit = false;
        const QByteArray out = bounded->Replace(c.subject, c.replacement, true, &limitHit);
        EXPECT_FALSE(limitHit);
        EXPECT_EQ(out, c.expected ? QByteArray(c.expected) : c.subject);
        EXPECT_EQ(out, plain->Replace(c.subject, c.replacement));
    }
}

// Patterns that backtrack without end on a long subject: exponentially at one position,
// or a little at every position of a long verse. Unbounded, each takes from a tenth of a
// second to hours.
TEST(Pcre, BoundedPatternsStopOnRunawayBacktracking)
{
    struct Case {
        const char* name;
        const char* pattern;
        QByteArray subject;
    };
    const Case cases[] = {
        {"nested repeat before an end that never comes", "(a+)+$", QByteArray(5000, 'a') + "!"},
        {"nested repeat, UTF-8 verse", "(\\w+\\s?)+$", QByteArray(3000, 'a') + "\xc2\xbf"},
        {"cubic work from one start position", "a*a*a*(?:c|d)", QByteArray(6000, 'a')},
        // Few backtracking steps, but each one scans the rest of a 30 KB verse.
        {"scans the step count does not see", "a*a*(?:c|d)", QByteArray(30000, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto re = TPcre::CompileBounded(c.pattern, PcreOpt::Utf8);
        ASSERT_TRUE(re);
        EXPECT_EQ(re->Find(c.subject, 0, nullptr), TPcreResult::LimitHit);
        EXPECT_FALSE(re->Match(c.subject));
        bool limitHit = false;
        EXPECT_EQ(re->Replace(c.subject, "x", true, &limitHit), c.subject);
        EXPECT_TRUE(limitHit);
    }
    // An ordinary pattern keeps the engine's own (large) limits.
    EXPECT_FALSE(TPcre::Compile("abc")->Bounded());
}
