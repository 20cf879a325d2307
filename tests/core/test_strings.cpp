/*
 * Checks the string helpers by calling them directly with fixed inputs, in tests that share no
 * state and can run in any order. Where a helper exists for both byte strings and QString, a
 * common table is run through both so that the two stay in step. The cases lean on the edges:
 * empty input, unmatched quotes, the ends of character ranges and cuts inside a surrogate pair.
 * Positions taken and returned by the search helpers count from 1, with 0 for nothing found.
 */
#include <gtest/gtest.h>
#include <QSet>
#include <QStringEncoder>
#include "zvErrors.h"
#include "zvPcre.h"
#include "zvStrings.h"

using namespace GlobalUtils;

TEST(Strings, ChoosingAndIntegers)
{
    int a = 1, b = 2;
    EXPECT_EQ(IfThen(true, 1, 2), 1);
    EXPECT_EQ(IfThenStr(false, "x", "y"), "y");
    EXPECT_EQ(IfThenWStr(true, "x", "y"), "x");
    EXPECT_EQ(IfThenObj(false, &a, &b), &b);
    EXPECT_EQ(StrToIntOrZero("42"), 42);
    EXPECT_EQ(StrToIntOrZero("-7"), -7);
    // The whole text has to be a number; leading digits are not used on their own, so the result
    // is 0 and not 12. Zero therefore also stands for bad input.
    EXPECT_EQ(StrToIntOrZero("12a"), 0);
    EXPECT_EQ(StrToIntOrZero(""), 0);
    EXPECT_EQ(StrToIntOrZero("99999999999"), 0);  // beyond 32 bits is not an integer
}

TEST(Strings, UnquoteRemovesOneMatchingPair)
{
    // A pair is removed when the first and last characters are the same quote and are two separate
    // characters. Inner quotes stay, so a doubled pair loses one layer.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"", "\""},          // a lone quote is not a pair
        {"'abc\"", "'abc\""},  // different quotes
        {"\"\"", ""},
        {"'a'", "a"},
        {"\"\"a\"\"", "\"a\""},  // only one pair
        {"a\"", "a\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnquoteW(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(Unquote(c.in), QByteArray(c.out)) << c.in;
    }
}

TEST(Strings, SplitStringAppendsAndDropsOnlyFinalEmptyPiece)
{
    // Starts with an entry because SplitString adds to the list it is given; callers that want
    // just the new pieces must clear it first, as done below.
    QByteArrayList list{"keep"};
    SplitString(",a", ',', list);
    EXPECT_EQ(list, (QByteArrayList{"keep", "", "a"}));
    list.clear();
    // The empty piece after the last separator is dropped, while those at the start and in the
    // middle are kept.
    SplitString("a,", ',', list);
    EXPECT_EQ(list, QByteArrayList{"a"});
    list.clear();
    SplitString("a,,b", ',', list);
    EXPECT_EQ(list, (QByteArrayList{"a", "", "b"}));
    list.clear();
    SplitString("", ',', list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Strings, SplitWideStringClearsUnquotesAndStopsAtNul)
{
    QStringList list{"old"};
    // Gives a, then b without its quotes, an empty piece between the two commas, and c; the final
    // comma adds nothing. The old entry is gone, unlike with SplitString.
    SplitWideString(QStringLiteral("a,\"b\",,c,"), u',', list);
    EXPECT_EQ(list, (QStringList{"a", "b", "", "c"}));
    SplitWideString(QStringLiteral(",x"), u',', list);
    EXPECT_EQ(list, (QStringList{"", "x"}));
    SplitWideString(QString(), u',', list);
    EXPECT_TRUE(list.isEmpty());
    // The embedded NUL ends the text as it would a C string, so "q" is the last piece and ";r" is
    // not reached.
    SplitWideString(QStringLiteral("p;q") + QChar(0) + QStringLiteral(";r"), u';', list);
    EXPECT_EQ(list, (QStringList{"p", "q"}));
}

TEST(Strings, JoinAndSplitEvenly)
{
    EXPECT_EQ(JoinStrings({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(JoinStrings({}, ","), "");
    EXPECT_EQ(JoinWideStrings({"x"}, "|"), "x");
    // 10 / 3 is 3 with remainder 1, and the first part takes the extra one. For 2 over 4 the
    // quotient is 0, so the first two parts get 1 each.
    EXPECT_EQ(SplitEvenly(10, 3), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(SplitEvenly(2, 4), (std::vector<int>{1, 1, 0, 0}));
    // Negative totals still sum to the total.
    EXPECT_EQ(SplitEvenly(-4, 3), (std::vector<int>{-1, -1, -2}));
    // Zero parts cannot hold a total, so the call throws instead of dividing by zero or returning
    // an empty list.
    EXPECT_THROW(SplitEvenly(5, 0), ERangeError);
}

TEST(Strings, GetAttrValueReadsQuotedAndPlainValues)
{
    // Blanks around the equals sign are skipped, tabs included. A quoted value runs to its closing
    // quote and an unquoted one to the next blank. A missing name and an empty value both give an
    // empty result, so callers cannot tell them apart.
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"x=1 name = \"A B\" y=2", "name", "A B"},  // blank inside kept, quotes removed
        {"x=1 name = \"A B\" y=2", "y", "2"},
        {"x=1 name = \"A B\" y=2", "z", ""},
        {"face='Times New Roman' size=3", "face", "Times New Roman"},
        {"size=\t12\tcolor=red", "size", "12"},
        {"a=\"open ended", "a", "\"open ended"},  // no closing quote: runs to the end, kept
        {"name=", "name", ""},                     // "=" is the last character: not examined
        {"name =   ", "name", ""},                 // nothing after the blanks
        {"name x", "name", ""},                    // no "=" at all
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetAttrValue(c.text, c.name), QByteArray(c.value)) << c.text << " / " << c.name;
        EXPECT_EQ(GetAttrValueW(QString::fromUtf8(c.text), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.value));
    }
    EXPECT_EQ(GetAttrValueW(QStringLiteral("font face=\"Ἀρχῇ\""), QStringLiteral("face")),
              QStringLiteral("Ἀρχῇ"));
}

TEST(Strings, TaggedValueAndLinkEscapes)
{
    // The value runs from the end of the tag to the next "|" or to the end of the text.
    EXPECT_EQ(GetTaggedValue("_STRONG_G3056|x", "_STRONG_"), "G3056");
    EXPECT_EQ(GetTaggedValue("a|_MORPH_V-PAI", "_MORPH_"), "V-PAI");
    EXPECT_EQ(GetTaggedValue("_STRONG_G1", "_MORPH_"), "");

    EXPECT_EQ(EscapeLinkValue("a=b&c"), "a%3Db%26c");
    EXPECT_EQ(UnescapeLinkValue("a%3Db%26c"), "a=b&c");
    // The text ends with a bare percent sign, the character that begins an escape, so this shows
    // that it survives the round trip as well.
    EXPECT_EQ(UnescapeLinkValue(EscapeLinkValue("x&=y%")), "x&=y%");
}

TEST(Strings, UrlEncodeWorksOnBytes)
{
    // In windows-1252 the é is the single byte E9, giving one escape. Encoding the text as UTF-8
    // first would give %C3%A9 instead.
    const QByteArray cp1252 = QStringEncoder("windows-1252").encode(QStringLiteral("a b/é"));
    EXPECT_EQ(UrlEncode(cp1252), "a%20b%2F%E9");
    EXPECT_EQ(UrlEncode("Az09-._~+"), "Az09-._%7E%2B");
    // The length is passed because the data begins with a NUL, at which a plain C string would
    // end.
    EXPECT_EQ(UrlEncode(QByteArray("\x00\xff", 2)), "%00%FF");
}

TEST(Strings, FindDashOrCommaPrefersDashes)
{
    EXPECT_EQ(FindDashOrComma("1,2-3"), 4);  // a hyphen anywhere wins over an earlier comma
    EXPECT_EQ(FindDashOrComma(QStringLiteral("3:1,5\u20137")), 6);
    // U+2015 stands fourth and U+2010 fifth, yet the result is 5: the kinds of dash are tried in a
    // fixed order, and the earlier place in the text does not win.
    EXPECT_EQ(FindDashOrComma(QStringLiteral("3:1\u2015\u20107")), 5);  // U+2010 comes before U+2015
    EXPECT_EQ(FindDashOrComma("3:16"), 0);
}

TEST(Strings, FileNamesAbbreviationAndHash)
{
    // The nine characters that Windows forbids in file names are each replaced, so the length
    // stays the same; the blank is kept.
    EXPECT_EQ(ReplaceInvalidFileChars("a\\b/c:d*e?f\"g<h>i|j k", u'_'), "a_b_c_d_e_f_g_h_i_j k");

    const QString fifty(50, u'x');
    EXPECT_EQ(Abbreviate(fifty, 50), fifty);
    // The limit does not count the dots: 51 characters become 50 plus three, 53 in all.
    EXPECT_EQ(Abbreviate(fifty + "y", 50), fifty + "...");
    // A cut inside a surrogate pair keeps the pair out rather than half of it.
    const QString emoji = QString(49, u'x') + QString::fromUcs4(U"\U0001F600");
    // The text has 49 letters, two surrogate halves and a "z". A cut at 50 would fall between the
    // halves, so 49 letters remain.
    EXPECT_EQ(Abbreviate(emoji + "z", 50), QString(49, u'x') + "...");

    EXPECT_EQ(HashText(""), 0u);
    EXPECT_EQ(HashText("A"), 0x41u);
    // Each step turns the hash left by two bits and then XORs in the next code unit: 0x41 becomes
    // 0x104, and XOR 0x42 gives 0x146.
    EXPECT_EQ(HashText("AB"), (0x41u << 2) ^ 0x42u);
    // Rotation, not shift: the top bits come round again.
    QString many(20, u'\xFFFF');
    uint32_t h = 0;
    // Twenty steps of two bits make 40, more than the 32 the hash holds, so a plain shift would
    // give a different result.
    for (int i = 0; i < 20; ++i)
        h = ((h << 2) | (h >> 30)) ^ 0xFFFFu;
    EXPECT_EQ(HashText(many), h);
}

TEST(Strings, NewGuidHexIsUniqueUpperHex)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < 20; ++i) {
        const QByteArray g = NewGuidHex();
        // Fatal, because the check of index 14 below needs the full length.
        ASSERT_EQ(g.size(), 32);
        EXPECT_EQ(g, g.toUpper());
        // fromHex skips characters that are not hex digits, so a stray one would make the round
        // trip come out shorter.
        EXPECT_EQ(QByteArray::fromHex(g).toHex().toUpper(), g);
        // Version 4 in memory order: Data3 is little-endian, so its high nibble sits at 14.
        EXPECT_EQ(g[14], '4') << g.constData();
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 20);
}

TEST(Strings, CharacterClasses)
{
    EXPECT_TRUE(IsLetterChar(u'a'));
    // Hebrew, Chinese and Korean characters have no upper or lower case but still count as
    // letters.
    EXPECT_TRUE(IsLetterChar(QChar(0x05D0)));
    EXPECT_TRUE(IsLetterChar(QChar(0x4E00)));
    EXPECT_TRUE(IsLetterChar(QChar(0xAC00)));
    EXPECT_FALSE(IsLetterChar(u'1'));
    EXPECT_FALSE(IsLetterChar(u'-'));
    EXPECT_TRUE(IsLetterOrDigitChar(u'7'));
    EXPECT_TRUE(IsLetterOrDigitChar(QChar(0x0663)));  // Arabic-Indic three
    EXPECT_TRUE(IsLetterOrDigitChar(QChar(0x00BD)));  // one half is numeric
    EXPECT_FALSE(IsLetterOrDigitChar(u' '));

    EXPECT_TRUE(HasLetter("12a"));
    EXPECT_FALSE(HasLetter("12 -"));
    // U+05BC is a vowel point and not a letter, so the test goes by the range of the script.
    EXPECT_TRUE(HasHebrew(QStringLiteral("x\u05BC")));
    EXPECT_FALSE(HasHebrew(QStringLiteral("x\u0600")));
    EXPECT_TRUE(HasGreek(QStringLiteral("\u03B1")));
    EXPECT_TRUE(HasGreek(QStringLiteral("\u1F00")));
    EXPECT_FALSE(HasGreek(QStringLiteral("\u0341\u03CF")));  // just outside both ranges
    EXPECT_TRUE(HasComplexScript(QStringLiteral("\u0627")));
    EXPECT_TRUE(HasComplexScript(QStringLiteral("\u0915")));
    EXPECT_FALSE(HasComplexScript(QStringLiteral("\u0C80")));
    EXPECT_TRUE(HasCjk(QStringLiteral("\u3042")));
    // U+D7AF is the last code point of the Hangul Syllables block and still counts, while U+9FC4,
    // inside the block of unified ideographs, does not.
    EXPECT_TRUE(HasCjk(QStringLiteral("\uD7AF")));
    EXPECT_FALSE(HasCjk(QStringLiteral("\u9FC4")));
}

TEST(Strings, RightToLeftNeedsRtlAndNoLtr)
{
    EXPECT_TRUE(IsRightToLeftText(QStringLiteral("\u05D1\u05E8\u05D0 1:1 \u05D0")));
    // Digits, blanks and punctuation are neutral, but a single Latin letter is enough to turn the
    // answer to false.
    EXPECT_FALSE(IsRightToLeftText(QStringLiteral("\u05D1\u05E8\u05D0 1:1 a")));
    EXPECT_TRUE(IsRightToLeftText(QStringLiteral("\u0627\u0644 3")));  // Arabic letters
    EXPECT_FALSE(IsRightToLeftText(QStringLiteral("12 - 3")));          // neutral only
    EXPECT_FALSE(IsRightToLeftText(QString()));
}

TEST(Strings, RegexExtractJoinsGroupsFromPosition)
{
    EXPECT_EQ(RegexExtract("zv://x?popup=1&rpsid=42", "rpsid=(\\d+)"), "42");
    // The groups capture 1 and 2, and the "b" matched between them lies outside both, so it is
    // left out of the joined result.
    EXPECT_EQ(RegexExtract("a1b2", "(\\d)\\w(\\d)"), "12");
    // The search starts at the "b"; from position 1 the same pattern would give "a1".
    EXPECT_EQ(RegexExtract("a1b2", "([a-z])(\\d)", 3), "b2");      // From is 1-based
    EXPECT_EQ(RegexExtract("x=1", "x=(\\d)(y)?"), "1");           // unused group adds nothing
    EXPECT_EQ(RegexExtract("abc", "(\\d+)"), "");
    // A start beyond the end of the text counts as no match and does not throw.
    EXPECT_EQ(RegexExtract("abc", "b", 10), "");
    // The captured text is returned as it stands, so percent escapes are left for the caller to
    // decode.
    EXPECT_EQ(RegexExtract("rpmodid=Ab%20c&x", "rpmodid=([^&]+)"), "Ab%20c");
    EXPECT_EQ(RegexExtract("POPUP=3", "popup=(\\d)", 1, PcreOpt::Caseless), "3");

    EXPECT_TRUE(RegexMatches("Genesis 1", "\\d$"));
    EXPECT_FALSE(RegexMatches("Genesis", "\\d"));
    // A pattern that does not compile throws, so a mistake in it is not taken for "no match".
    EXPECT_THROW(RegexMatches("x", "(x"), EZvError);
}
