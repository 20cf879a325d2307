// The converter on the bundled KJV: real verses with Strong's numbers, words of Jesus,
// added words, titles and notes.
#include <QRegularExpression>
#include "test_markup_util.h"
#include "zvRtfColor.h"

using namespace MarkupTest;

namespace {

// The link field expected for one Strong's number. The number goes in twice, after t= in the
// target and as the superscript text the reader sees; \fs14 and the dictionary name come from
// SetCommonOptions, so a change there must be made here too.
QByteArray Strong(const QByteArray& number)
{
    return Field("zv://[strong]?t=" + number + "&|_STRONG_" + number + "|_IGNORE_", R"( \cf3\fs14\f4\super  )" + number);
}

// Verse indexes start at 1 and the list at 0, hence the - 1. Using at() makes an empty list, as
// left by a sample file that did not open, throw instead of reading out of bounds.
QByteArray KjvVerse(int book, int chapter, int verse)
{
    return GlobalUtils::EscapeRtf(KjvVerses().at(size_t(BcvToVerseIndex(MakeBcv(book, chapter, verse)) - 1)));
}

// Braces balance (escaped ones aside) and the group depth never falls below zero.
bool GroupsBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // The byte after a backslash is skipped whatever it is: in \} the brace does not count,
        // while in \\} the second backslash is the one skipped and the brace does.
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

TEST_F(Converter, JohnThreeSixteenInRedLettersWithStrongsLinks)
{
    const QByteArray rtf = Convert(KjvVerse(43, 3, 16));
    EXPECT_TRUE(rtf.startsWith(R"({\cf2 ¶ For)" + Strong("G1063") + " God" + Strong("G2316") + " so" + Strong("G3779")))
        << rtf.constData();
    EXPECT_TRUE(rtf.endsWith(" life" + Strong("G2222") + ".}")) << rtf.constData();
    EXPECT_EQ(rtf.count("|_STRONG_"), KjvVerse(43, 3, 16).count("<WG"));
}

TEST_F(Converter, GenesisOneOneOpensWithItsTitle)
{
    const QByteArray rtf = Convert(KjvVerse(1, 1, 1));
    EXPECT_TRUE(rtf.startsWith(R"(\par\sb120 )" + OpenNoLink(R"( \ql\b\fs24\cf7 )")
                               + R"(The First Book of Moses, called Genesis}}\par In the beginning)" + Strong("H7225")))
        << rtf.constData();
}

TEST_F(Converter, EveryKjvVerseBecomesABalancedAsciiDocument)
{
    s.Options.ShowWOJ = true;
    s.Options.AddedItalic = true;
    qsizetype strongTags = 0;
    qsizetype strongLinks = 0;
    int chapter = 0;
    for (int index = 1; index <= MaxVerseIndex; ++index) {
        // Chapter state restarts only when the chapter index changes, render state before each
        // verse, in that order.
        if (GlobalUtils::VerseIndexToChapterIndex(index) != chapter) {
            chapter = GlobalUtils::VerseIndexToChapterIndex(index);
            s.BeginChapter();
        }
        s.CurrentVerseIndex = index;
        s.BeginRender();
        const QByteArray verse = GlobalUtils::EscapeRtf(KjvVerses()[size_t(index - 1)]);
        const QByteArray document = s.WrapRtf(Convert(verse), 12);
        strongTags += verse.count("<WG") + verse.count("<WH");
        strongLinks += document.count("|_STRONG_");
        ASSERT_FALSE(document.contains('<')) << index;
        ASSERT_TRUE(GroupsBalance(document)) << index;
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // pass the comparison.
        for (const char c : document)
            ASSERT_LT(uint8_t(c), 128) << index;
    }
    EXPECT_EQ(strongLinks, strongTags);
    // Equal counts alone would also hold at 0 and 0, so a floor shows that the tags were really
    // there.
    EXPECT_GT(strongTags, 300000);
}
