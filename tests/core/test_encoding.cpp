/*
 * Checks conversions between UTF-8, UTF-16 and Windows and DOS code pages, and the mapping from
 * UTF-8 byte offsets to UTF-16 positions. Tables of cases fix the edge rules, then loops over
 * whole ranges compare the results with Qt, with a round trip or with a second function that must
 * agree. The position tests build on the decoding rules: a cut or malformed sequence counts as the
 * replacement units it decodes to.
 */
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "zvEncoding.h"

namespace {

using ZvTest::Units;


// Turns text into its unit values, for example é and t into "e9 74", so a failure message shows
// control characters and lone surrogates plainly. Two strings give the same output only if all
// their units are equal.
QString Hex(const QString& s)
{
    QStringList parts;
    for (QChar c : s)
        parts << QString::number(c.unicode(), 16);
    return parts.join(' ');
}

// Every Unicode scalar value once: the oracle for valid UTF-8 in both directions.
QString AllScalarValues()
{
    QString s;
    // Counting starts at 1, so U+0000 is not in the string. The range D800 to DFFF is skipped
    // because surrogates are not characters by themselves.
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            s.append(QString::fromUcs4(&c, 1));
    return s;
}

} // namespace

TEST(Utf8ToWide, DecodesAndReplacesMalformedSequences)
{
    // A malformed lead together with its continuation bytes gives one U+FFFD: the five bytes of
    // the F8 form become a single unit, while FE FF, which are no leads, give two. Some literals
    // are split because a letter such as "a" right after a hex escape would be read as another hex
    // digit.
    struct Case {
        const char* name;
        QByteArray utf8;
        QString wide;
    } cases[] = {
        {"empty", "", ""},
        {"latin", "\xC3\xA9t\xC3\xA9", Units({0xE9, 't', 0xE9})},
        {"four-byte character becomes a pair", "\xF0\x9F\x98\x80", Units({0xD83D, 0xDE00})},
        {"overlong", "\xC0\xAF", Units({0xFFFD})},
        {"truncated at the end", "\xE2\x82", Units({0xFFFD})},
        {"truncated before ASCII resumes there", "\xE2\x82" "a", Units({0xFFFD, 'a'})},
        {"lead without continuation", "\xC3" "ab", Units({0xFFFD, 'a', 'b'})},
        {"stray continuation bytes", "a\x80\xBF", Units({'a', 0xFFFD, 0xFFFD})},
        {"lone encoded surrogate", "\xED\xA0\x80" "x", Units({0xFFFD, 'x'})},
        {"pair stored as two three-byte sequences", "\xED\xA0\xBD\xED\xB8\x80", Units({0xD83D, 0xDE00})},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Units({0xFFFD})},
        {"five-byte form", "\xF8\x88\x80\x80\x80" "z", Units({0xFFFD, 'z'})},
        {"invalid bytes FE FF", "\xFE\xFF", Units({0xFFFD, 0xFFFD})},
        {"U+FFFD itself", "\xEF\xBF\xBD", Units({0xFFFD})},
        {"fast ASCII run then multi-byte", "abcdefghijklmnop\xC3\xA9", QString("abcdefghijklmnop") + QChar(0xE9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Utf8ToWide(c.utf8)), Hex(c.wide)) << c.name;
}

TEST(WideToUtf8, EncodesPairsAsFourBytesAndLoneSurrogatesAsReplacement)
{
    EXPECT_EQ(WideToUtf8(Units({0xD83D, 0xDE00})), QByteArray("\xF0\x9F\x98\x80"));
    // The high half has no partner here and the low half has none in the next check. Each becomes
    // EF BF BD, and the neighbouring letter survives.
    EXPECT_EQ(WideToUtf8(Units({'a', 0xD83D})), QByteArray("a\xEF\xBF\xBD"));
    EXPECT_EQ(WideToUtf8(Units({0xDE00, 'b'})), QByteArray("\xEF\xBF\xBD" "b"));
    // Two, three and one bytes make six. The length is given so that the encoded U+0000 at the end
    // is compared too.
    EXPECT_EQ(WideToUtf8(Units({0xE9, 0x20AC, 0})), QByteArray("\xC3\xA9\xE2\x82\xAC\0", 6));
    EXPECT_EQ(WideToUtf8(QString()), QByteArray());
}

TEST(WideToUtf8, EveryScalarValueRoundTripsAndMatchesQt)
{
    const QString all = AllScalarValues();
    const QByteArray utf8 = WideToUtf8(all);
    // Qt's encoder serves as the independent reference; the next check then decodes the same bytes
    // back.
    EXPECT_EQ(utf8, all.toUtf8());
    EXPECT_EQ(Utf8ToWide(utf8), all);
}

TEST(Utf8PrefixWideLen, CountsUnitsOfTheFirstBytes)
{
    const QByteArray text = "a\xC3\xA9\xF0\x9F\x98\x80" "b";  // a, é, emoji (a pair), b
    // Eight bytes give nine prefixes, 0 to 8. At 4 bytes the emoji is cut after its lead, so the
    // count is a, é and one replacement, 3 in all; at 7 bytes it is whole and counts as two units,
    // which gives 4.
    const int expected[] = {0, 1, 2, 2, 3, 3, 3, 4, 5};   // a cut character counts as U+FFFD
    for (int n = 0; n <= text.size(); ++n)
        EXPECT_EQ(GlobalUtils::Utf8PrefixWideLen(text, n), expected[n]) << "bytes " << n;
    // Lengths outside the text are clamped to its end or to zero.
    EXPECT_EQ(GlobalUtils::Utf8PrefixWideLen(text, 100), 5);
    EXPECT_EQ(GlobalUtils::Utf8PrefixWideLen(text, -3), 0);
}

TEST(GlobalUtilsBytes, WideToBytesAndIsAscii)
{
    // Units are written low byte first: 0x20AC becomes AC 20.
    EXPECT_EQ(GlobalUtils::WideToBytes(Units({'A', 0x20AC})), QByteArray("A\0\xAC\x20", 4));
    EXPECT_TRUE(GlobalUtils::IsAscii(""));
    EXPECT_TRUE(GlobalUtils::IsAscii("plain text\x7F"));
    EXPECT_FALSE(GlobalUtils::IsAscii("caf\xE9"));
}

TEST(LooksLikeUtf8, DecidesAtTheFirstNonAsciiSequence)
{
    // Pure ASCII answers false, because nothing in it speaks for UTF-8. A valid sequence settles
    // the matter unless another continuation byte follows it: C3 A9 A9 is refused, but the FF
    // after a space in the fourth case is never considered.
    struct Case {
        QByteArray bytes;
        bool utf8;
    } cases[] = {
        {"", false},
        {"abc", false},
        {"\xC3\xA9", true},
        {"x \xC3\xA9 \xFF", true},            // decided by the first sequence
        {"\xE9" "a", false},                   // Latin-1 é
        {"\xC3\xA9\xA9", false},               // one continuation byte too many
        {"\xC3", false},                       // cut at the end
        {"\xC1\x81", false},                   // overlong lead
        {"\xE0\x80\x80", false},               // overlong three-byte form
        {"\xE0\xA0\x80", true},
        {"\xED\xA0\x80", false},               // encoded surrogate
        {"\xED\x9F\xBF", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF0\x8F\xBF\xBF", false},           // overlong four-byte form
        {"\xF4\x90\x80\x80", false},           // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::LooksLikeUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
}

TEST(CodePages, DecodeSingleAndDoubleByteText)
{
    struct Case {
        uint16_t codePage;
        QByteArray bytes;
        QString wide;
    } cases[] = {
        {1252, "caf\xE9 \x80", QString("caf") + QChar(0xE9) + " " + QChar(0x20AC)},
        {0, "\xE9", Units({0xE9})},  // the system ANSI code page is 1252 here
        {1251, "\xC0\xFF", Units({0x410, 0x44F})},
        {1253, "\xE1\xF2", Units({0x3B1, 0x3C2})},
        {1255, "\xE0\xC8", Units({0x5D0, 0x5B8})},  // alef with qamats stays two characters
        {1258, "a\xEC", Units({'a', 0x301})},       // a tone mark stays a combining mark
        {874, "\xA1\xF5", Units({0xE01, 0xE55})},
        {866, "\x80\xA0", Units({0x410, 0x430})},
        {932, "\x82\xA0\x83\x41", Units({0x3042, 0x30A2})},
        {936, "\xD6\xD0", Units({0x4E2D})},
        {949, "\xC7\xD1", Units({0xD55C})},
        {950, "\xA4\xA4", Units({0x4E2D})},
        {65001, "\xC3\xA9", Units({0xE9})},
        {42, "A", Units({0xF041})},  // the symbol code page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(GlobalUtils::AnsiToWide(c.bytes, c.codePage)), Hex(c.wide)) << c.codePage;
        // Every row must also encode back to its exact bytes, so only text that survives both
        // directions belongs in this table.
        EXPECT_EQ(GlobalUtils::WideToAnsi(c.wide, c.codePage), c.bytes) << c.codePage;
    }
    EXPECT_EQ(GlobalUtils::AnsiToUtf8("\xE9", 1252), QByteArray("\xC3\xA9"));
    EXPECT_EQ(GlobalUtils::AnsiToWide("", 932), QString());
}

TEST(CodePages, EveryByteOfSingleByteCodePagesRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    for (uint16_t cp : {874, 866, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        const QString wide = GlobalUtils::AnsiToWide(all, cp);
        // One unit per byte is required even for undefined bytes; otherwise positions in the
        // decoded text would no longer match those in the bytes.
        ASSERT_EQ(wide.size(), 256) << cp;
        EXPECT_EQ(GlobalUtils::WideToAnsi(wide, cp), all) << cp;
    }
    // Undefined bytes: the C1 control as the Windows tables have it, else a private character.
    EXPECT_EQ(GlobalUtils::AnsiToWide("\x81", 1252), Units({0x81}));
    // The private character keeps the byte in its low half: D2 becomes F7D2.
    EXPECT_EQ(GlobalUtils::AnsiToWide("\xD2", 1253), Units({0xF7D2}));
}

TEST(CodePages, UndefinedDoubleByteBytesRoundTrip)
{
    // The eight bytes mix valid characters with bytes that have no meaning in 932. Only the valid
    // あ is looked for by value; the others are checked through the round trip.
    const QByteArray text("\x80\x82\xA0\xA0\xFD" "A\x85\x40", 8);  // 0x80, あ, 0xA0, 0xFD, A, unassigned pair
    const QString wide = GlobalUtils::AnsiToWide(text, 932);
    EXPECT_TRUE(wide.contains(QChar(0x3042)));
    EXPECT_EQ(GlobalUtils::WideToAnsi(wide, 932), text);
}

TEST(CodePages, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(GlobalUtils::WideToAnsi(Units({'a', 0x4E2D}), 1252), QByteArray("a?"));
    // Stand-ins for undefined bytes encode only where the byte really is undefined:
    // 0x81 is the letter Ѓ in 1251.
    EXPECT_EQ(GlobalUtils::WideToAnsi(Units({0x81, 0xF781}), 1251), QByteArray("??"));
    // A surrogate pair is one character, so it gives one question mark, not two.
    EXPECT_EQ(GlobalUtils::WideToAnsi(Units({0xD83D, 0xDE00}), 1252), QByteArray("?"));
    // The lone surrogate at the end is replaced without harming the double-byte character before
    // it.
    EXPECT_EQ(GlobalUtils::WideToAnsi(Units({0x4E2D, 0xD83D}), 932), QByteArray("\x92\x86?"));
}

TEST(CodePages, UnknownCodePageReadsAs1252)
{
    // Decoding falls back silently, so a caller that must notice an unknown code page has to ask
    // IsKnown.
    EXPECT_FALSE(CodePages::IsKnown(12345));
    EXPECT_TRUE(CodePages::IsKnown(1252));
    EXPECT_EQ(GlobalUtils::AnsiToWide("caf\xE9", 12345), QString("caf") + QChar(0xE9));
    EXPECT_EQ(CodePages::MaxCharSize(932), 2);
    EXPECT_EQ(CodePages::MaxCharSize(1253), 1);
}

TEST(CodePages, CharsetTranslation)
{
    EXPECT_EQ(GlobalUtils::CodePageToCharset(1251), 204);
    EXPECT_EQ(GlobalUtils::CodePageToCharset(1252), 0);
    EXPECT_EQ(GlobalUtils::CodePageToCharset(932), 128);
    // An unknown code page gives charset 1, but charset 1 gives 0 below, so the two functions are
    // not exact inverses.
    EXPECT_EQ(GlobalUtils::CodePageToCharset(12345), 1);
    EXPECT_EQ(GlobalUtils::CharsetToCodePage(204), 1251);
    EXPECT_EQ(GlobalUtils::CharsetToCodePage(222), 874);
    EXPECT_EQ(GlobalUtils::CharsetToCodePage(1), 0);
    EXPECT_EQ(GlobalUtils::CharsetToCodePage(77), 0);
}

TEST(Utf8ToWideStringPos, BlocksOfAsciiText)
{
    const TUTF8ToWideStringPos map(QByteArray(2500, 'x'));
    // Offsets holds the byte position where each block of about 1000 units ends. 2500 ASCII bytes
    // make two full blocks and a rest of 500.
    EXPECT_EQ(map.Offsets, (std::vector<int32_t>{1000, 2000, 2500}));
    EXPECT_EQ(map.WidePos(0), 0);
    EXPECT_EQ(map.WidePos(2000), 2000);
    EXPECT_EQ(map.WidePos(2001), 2001);
    EXPECT_EQ(map.WidePos(2500), 2500);
    EXPECT_EQ(map.WidePos(9999), 2500);

    QByteArray e;
    for (int i = 0; i < 1000; ++i)
        e += "\xC3\xA9";
    const TUTF8ToWideStringPos twoByte(e);
    // The 2000 bytes decode to exactly 1000 units, one full block. The closing entry is still
    // added, so the total length appears twice.
    EXPECT_EQ(twoByte.Offsets, (std::vector<int32_t>{2000, 2000}));
    EXPECT_EQ(twoByte.WidePos(2000), 1000);
    EXPECT_EQ(twoByte.WidePos(1001), 501);  // inside a character: the cut one counts once

    const TUTF8ToWideStringPos empty{QByteArray()};
    EXPECT_EQ(empty.WidePos(5), 0);
}

// Four-byte characters and malformed bytes take a different number of bytes than
// their UTF-16 units re-encode to; positions after them must not drift.
TEST(Utf8ToWideStringPos, AgreesWithFullDecodingEverywhere)
{
    // The 999 letters put the two halves of the emoji on either side of the 1000-unit mark.
    QByteArray text(999, 'a');
    text += "\xF0\x9F\x98\x80";  // units 1000 and 1001: a pair across the block end
    // FF C3 is malformed whatever comes next, since each following piece begins with a lead or
    // invalid byte. Mixing it with two-, three- and four-byte characters makes any drift add up.
    for (int i = 0; i < 700; ++i)
        text += (i % 7 == 0) ? QByteArray("\xFF\xC3") : (i % 3 == 0) ? QByteArray("\xF0\x90\x8D\x88 ")
                                                                     : QByteArray("\xC3\xA9\xE2\x82\xAC");
    text += "\xED\xA0\xBD\xED\xB8\x80tail";
    const TUTF8ToWideStringPos map(text);
    ASSERT_GE(map.Offsets.size(), 3u);
    // The block grows by one unit so that the pair is not split.
    EXPECT_EQ(map.Units[0], 1001);
    // Every offset is tried, including those inside characters, against a count made by the plain
    // prefix function.
    for (int a = 0; a <= text.size(); ++a)
        ASSERT_EQ(map.WidePos(a), GlobalUtils::Utf8PrefixWideLen(text, a)) << "byte " << a;
    EXPECT_EQ(map.WidePos(text.size()), Utf8ToWide(text).size());
}
