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
