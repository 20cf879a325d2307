// Plain views of module markup for searching: Strong's tags only, and plain text of the
// bundled KJV.
#include "test_markup_util.h"

using namespace MarkupTest;

TEST(MarkupFilters, StripTagsKeepsOnlyStrongsTagsOutsideBlocks)
{
    struct Case {
        const char* text;
        const char* result;
    } const cases[] = {
        {"<RF q=a>note<Rf>word<WG2316>", "word<WG2316>"},
        {"<TS>Title<Ts>In<WH7225> the<FI>x<Fi>", "In<WH7225> thex"},
        {"a<NB toggle=x>b<Nb>c<TS2>t<Ts2>d", "acd"},
        {"<TS1234>long name<Ts1>y", "y"},  // names are cut to three characters
        {"<W>a<WT V>b<WG1 x>c<w>", "ab<WG1 x>c"},
        {"<Rf>a<RF>never closed", "a"},
        {"a < b", "a < b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filters::StripTagsKeepStrongs(c.text), QByteArray(c.result)) << c.text;
}

TEST(MarkupFilters, KjvVersesAsPlainTextAndStrongsWords)
{
    const std::vector<QByteArray>& verses = KjvVerses();
    ASSERT_EQ(verses.size(), 31102u);
    const QByteArray john316 = verses[size_t(BcvToVerseIndex(MakeBcv(43, 3, 16)) - 1)];

    QByteArray plain = john316;
    Filters::ToPlainText(plain);
    EXPECT_EQ(plain, "¶ For God so loved the world, that he gave his only begotten Son, that whosoever believeth in "
                     "him should not perish, but have everlasting life.");
    EXPECT_TRUE(Filters::StripTagsKeepStrongs(john316).startsWith("¶ For<WG1063> God<WG2316> so<WG3779>"));

    QByteArray genesis = verses[0];
    std::vector<int> positions;
    Filters::ToPlainText(genesis, &positions);
    EXPECT_EQ(genesis, " In the beginning God created the heaven and the earth.");
    EXPECT_EQ(positions, std::vector<int>{1});

    for (QByteArray verse : verses) {
        Filters::ToPlainText(verse);
        ASSERT_FALSE(verse.contains('<') || verse.contains('>') || verse.isEmpty()) << verse.constData();
    }
}
