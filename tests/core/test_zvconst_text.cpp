// Storage and display text forms of references, Greek numerals and native digits.
#include <gtest/gtest.h>
#include "zvConst.h"
#include "zvErrors.h"

namespace {
// Packs book, chapter and verse into the top three bytes and leaves the low count byte zero, so
// Bcv(43, 3, 16) is 0x2B031000. Nothing is masked: a part above 255 would spill into the field to
// its left.
constexpr TBCV Bcv(int b, int c, int v) { return TBCV(b) << 24 | TBCV(c) << 16 | TBCV(v) << 8; }

// Fills a few English book names the way the language loader would, and puts every
// global the display forms read back afterwards.
class DisplayText : public testing::Test {
protected:
    // Just four books get known names here. The others keep whatever they held, so a test that
    // checks names should stay with books 1, 43, 44 and 66.
    void SetUp() override
    {
        // Books are numbered from 1, so slot 0 is neither saved nor restored. The copy has to be
        // taken before the Name calls below overwrite the entries.
        for (int b = 1; b <= MaxBook; ++b)
            saved[b] = BookInfos[b];
        Name(1, "Genesis", "Gen", "Gn");
        Name(43, "John", "Jn", "J");
        Name(44, "Acts", "Act", "Ac");
        Name(66, "Revelation", "Rev", "Rv");
        // The separators and digits are saved but not set, so tests that expect ":" and "-" rely
        // on the values the program starts with.
        savedCvs = ChapterVerseSeparator;
        savedVss = VerseSpanSeparator;
        savedDigits = NativeDigits;
    }
    void TearDown() override
    {
        for (int b = 1; b <= MaxBook; ++b)
            BookInfos[b] = saved[b];
        ChapterVerseSeparator = savedCvs;
        VerseSpanSeparator = savedVss;
        NativeDigits = savedDigits;
    }
    // The index into Names is the display style: 1 gives the full name, 2 the shorter and 3 the
    // shortest. Names[0] is left alone.
    static void Name(int book, const char* full, const char* shorter, const char* shortest)
    {
        BookInfos[book].Names[1].Name = QString::fromUtf8(full);
        BookInfos[book].Names[2].Name = QString::fromUtf8(shorter);
        BookInfos[book].Names[3].Name = QString::fromUtf8(shortest);
        BookInfos[book].Name = QString::fromUtf8(full);
    }

private:
    // One slot more than there are books, so that a book number can be used as the index directly.
    TBookInfo saved[MaxBook + 1];
    QString savedCvs, savedVss, savedDigits;
};
}

TEST(StorageForm, WritesDottedDecimals)
{
    // An end that is zero or equal to the start writes a single reference. Any other end is
    // written with all three parts, even in the same book, unlike the shortened display form. An
    // empty range still gives text, "0.0.0", which StrToBcvr reads back as empty.
    const TBCV x = Bcv(43, 3, 16);
    EXPECT_EQ(BcvToStr(x | 0x2A), "43.3.16");  // the count byte is not written
    EXPECT_EQ(BcvrToStr({x, x}), "43.3.16");
    EXPECT_EQ(BcvrToStr({x, 0}), "43.3.16");
    EXPECT_EQ(BcvrToStr({x, Bcv(43, 4, 2)}), "43.3.16-43.4.2");
    EXPECT_EQ(BcvrToStr({Bcv(43, 3, 0), Bcv(43, 5, 0)}), "43.3.0-43.5.0");
    EXPECT_EQ(BcvrToStr({}), "0.0.0");
}

TEST(StorageForm, ReadsFirstReferenceInText)
{
    struct Case { const char* text; TBCVR r; };
    // The parts of an end are matched from the right: "-18" is a verse in the same chapter, "-4.2"
    // a chapter and verse in the same book, and three parts are a full reference. So in "43.3-5"
    // the 5 is a verse although the start has none. A zero chapter becomes 1:1 of the book, and a
    // part that does not fit a byte, such as 300, spoils its reference. An expected {} means both
    // ends are zero.
    const Case cases[] = {
        {"43.3.16", {Bcv(43, 3, 16), Bcv(43, 3, 16)}},
        {"43.3", {Bcv(43, 3, 0), Bcv(43, 3, 0)}},
        {"43.3.16-18", {Bcv(43, 3, 16), Bcv(43, 3, 18)}},
        {"43.3.16-4.2", {Bcv(43, 3, 16), Bcv(43, 4, 2)}},
        {"43.3.16-44.1.1", {Bcv(43, 3, 16), Bcv(44, 1, 1)}},
        {"43_3_16_4_2", {Bcv(43, 3, 16), Bcv(43, 4, 2)}},
        {"43_3", {Bcv(43, 3, 0), Bcv(43, 3, 0)}},
        {"43.0.5", {Bcv(43, 1, 1), Bcv(43, 1, 1)}},
        {"43.3-5", {Bcv(43, 3, 0), Bcv(43, 3, 5)}},
        {"43.3.16-", {Bcv(43, 3, 16), Bcv(43, 3, 16)}},
        {"43.3.16abc", {Bcv(43, 3, 16), Bcv(43, 3, 16)}},
        {"see 43.3.16", {Bcv(43, 3, 16), Bcv(43, 3, 16)}},
        {"43.3.16_x", {}},  // an underscore anywhere selects the underscore form
        {"x", {}},
        {"", {}},
        {"43.300.1", {}},
        {"300.1.1", {}},
        {"99999999999.1.1", {}},
        {"43.3.16-4.300", {Bcv(43, 3, 16), 0}},  // a bad end keeps the start alone
        {"0.0.0", {}},
    };
    for (const Case& c : cases) {
        // Both ends are compared separately, so a failure tells which one was misread.
        const TBCVR r = StrToBcvr(c.text);
        EXPECT_EQ(r.First, c.r.First) << c.text;
        EXPECT_EQ(r.Last, c.r.Last) << c.text;
    }
}

TEST(StorageForm, WrittenRangesReadBack)
{
    // A range with a zero end cannot be listed here: {x, 0} is written as "43.3.16" and reads back
    // as {x, x}. Rows with verse 0 or chapter 0 do survive, because the zeros are written out.
    const TBCVR ranges[] = {
        {Bcv(1, 1, 1), Bcv(1, 1, 1)},     {Bcv(66, 22, 21), Bcv(66, 22, 21)},
        {Bcv(19, 119, 1), Bcv(19, 119, 176)}, {Bcv(43, 3, 16), Bcv(44, 1, 1)},
        {Bcv(43, 3, 0), Bcv(43, 5, 0)},   {Bcv(40, 0, 0), Bcv(40, 0, 0)},
    };
    for (const TBCVR& r : ranges)
        EXPECT_EQ(StrToBcvr(BcvrToStr(r)), r) << BcvrToStr(r).constData();
    // An unreadable entry becomes an empty range instead of being dropped, so results keep the
    // positions of their texts.
    EXPECT_EQ(StrsToBcvrs({QStringLiteral("43.3.16"), QStringLiteral("bad"), QStringLiteral("1.1.1-2")}),
              (TBCVRs{{Bcv(43, 3, 16), Bcv(43, 3, 16)}, {}, {Bcv(1, 1, 1), Bcv(1, 1, 2)}}));
}

TEST(StorageForm, StrToBcvConvertsVerseFirstAndChecksRange)
{
    // The arguments are book, chapter and verse texts, and all zeros are accepted as the zero
    // reference.
    EXPECT_EQ(StrToBcv("43", "3", "16"), Bcv(43, 3, 16));
    EXPECT_EQ(StrToBcv("0", "0", "0"), 0u);
    // 256 is the first value too large for a byte. "-1" is a proper integer, so it passes
    // conversion and then fails the range check, which is why the error differs from that for
    // "2x".
    EXPECT_THROW(StrToBcv("256", "1", "1"), ERangeError);
    EXPECT_THROW(StrToBcv("1", "1", "-1"), ERangeError);
    // Book and verse are both bad here, and the message quotes the verse, which shows the order of
    // conversion. EXPECT_THROW could not look at the message.
    try {
        StrToBcv("abc", "1", "xyz");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'xyz' is not a valid integer value"));
    }
    // Each text must be a number as a whole; StrToBcvr, by contrast, stops at the trailing letters
    // of "43.3.16abc".
    EXPECT_THROW(StrToBcv("1", "", "1"), EConvertError);
    EXPECT_THROW(StrToBcv("1", "2x", "1"), EConvertError);
}

TEST_F(DisplayText, RangesInEveryShape)
{
    struct Case { TBCVR r; int style; const char* text; };
    // The end leaves out what it shares with the start: the book and chapter for 3:16-18, the book
    // for 3:16-4:2, nothing for Acts 1:1. Style 0 drops the names along with their blanks, and a
    // zero start gives empty text whatever the end is.
    const Case cases[] = {
        {{Bcv(43, 3, 16), 0}, 1, "John 3:16"},
        {{Bcv(43, 3, 16), Bcv(43, 3, 16)}, 1, "John 3:16"},
        {{Bcv(43, 3, 16), Bcv(43, 3, 18)}, 1, "John 3:16-18"},
        {{Bcv(43, 3, 16), Bcv(43, 4, 2)}, 1, "John 3:16-4:2"},
        {{Bcv(43, 3, 16), Bcv(44, 1, 1)}, 1, "John 3:16-Acts 1:1"},
        {{Bcv(43, 3, 0), Bcv(43, 5, 0)}, 1, "John 3-5"},
        {{Bcv(43, 3, 0), Bcv(43, 3, 5)}, 1, "John 3-5"},  // the display cannot tell these apart
        {{Bcv(43, 0, 0), Bcv(43, 0, 0)}, 1, "John"},
        {{Bcv(43, 0, 0), 0}, 1, "John "},  // a whole book alone keeps its blank
        {{Bcv(43, 0, 0), Bcv(44, 0, 0)}, 1, "John-Acts"},
        {{Bcv(43, 3, 18), Bcv(43, 3, 16)}, 1, "John 3:18"},  // an end before the start adds nothing
        {{Bcv(43, 3, 16), Bcv(44, 1, 1)}, 3, "J 3:16-Ac 1:1"},
        {{Bcv(43, 3, 16), Bcv(43, 4, 2)}, 0, "3:16-4:2"},
        {{Bcv(43, 3, 16), Bcv(44, 1, 1)}, 0, "3:16-1:1"},
        {{0, Bcv(43, 1, 1)}, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::BcvrToDisplayText(c.r, c.style), QString::fromUtf8(c.text)) << c.text;
    // Ranges are joined with "; " and not merged, so the book name is repeated.
    EXPECT_EQ(GlobalUtils::BcvrsToDisplayText({{Bcv(43, 3, 16), 0}, {Bcv(43, 3, 18), 0}}, 1),
              QStringLiteral("John 3:16; John 3:18"));
    EXPECT_EQ(GlobalUtils::BcvrsToDisplayText({}, 1), QString());
}

TEST_F(DisplayText, BadStylesAndBooksAreRangeErrors)
{
    // Styles run from 0 to 3 and this function rejects 4, whereas VerseRangeToDisplayText takes
    // style 9 as 3.
    EXPECT_THROW(GlobalUtils::BcvrToDisplayText({Bcv(43, 3, 16), 0}, 4), ERangeError);
    EXPECT_THROW(GlobalUtils::BcvrToDisplayText({Bcv(67, 1, 1), 0}, 1), ERangeError);
    // The start is valid here, so the error comes from the book of the end.
    EXPECT_THROW(GlobalUtils::BcvrToDisplayText({Bcv(43, 1, 1), Bcv(70, 1, 1)}, 1), ERangeError);
    // Verse and chapter indexes count from 1 through the whole Bible. Chapter 1189 is Revelation
    // 22, so 1190 is one past the last.
    EXPECT_THROW(GlobalUtils::VerseRangeToDisplayText(0, 1, 0), ERangeError);
    EXPECT_THROW(GlobalUtils::ChapterIndexToDisplayText(1190), ERangeError);
}

TEST_F(DisplayText, VerseIndexRanges)
{
    const int john316 = GlobalUtils::EncodeVerseIndex(43, 3, 16);
    const int john318 = GlobalUtils::EncodeVerseIndex(43, 3, 18);
    const int john42 = GlobalUtils::EncodeVerseIndex(43, 4, 2);
    const int acts11 = GlobalUtils::EncodeVerseIndex(44, 1, 1);
    struct Case { int first, style, last; const char* text; };
    // The end is an index here, with 0 or less meaning none. Index 1 is Genesis 1:1 and 31102 is
    // Revelation 22:21, so the last row covers the whole Bible.
    const Case cases[] = {
        {john316, 1, 0, "John 3:16"},
        {john316, 1, john316, "John 3:16"},
        {john316, 1, -1, "John 3:16"},  // a negative end counts as none
        {john316, 1, john318, "John 3:16-18"},
        {john316, 2, john42, "Jn 3:16-4:2"},
        {john316, 1, acts11, "John 3:16-Acts 1:1"},
        {john316, 9, acts11, "J 3:16-Ac 1:1"},  // styles above 3 use style 3
        {john316, 0, acts11, " 3:16- 1:1"},     // no name, and no blanks removed
        {1, 1, 31102, "Genesis 1:1-Revelation 22:21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::VerseRangeToDisplayText(c.first, c.style, c.last), QString::fromUtf8(c.text))
            << c.text;
    // Genesis has 50 chapters, so index 50 is its last and the count goes on from there into the
    // next book.
    EXPECT_EQ(GlobalUtils::ChapterIndexToDisplayText(50), QStringLiteral("Genesis 50"));
    EXPECT_EQ(GlobalUtils::ChapterIndexToDisplayText(1189), QStringLiteral("Revelation 22"));
}

TEST_F(DisplayText, LanguageSeparators)
{
    VerseSpanSeparator = QStringLiteral("\u2013");
    EXPECT_EQ(GlobalUtils::BcvrToDisplayText({Bcv(43, 3, 16), Bcv(43, 3, 18)}, 1),
              QStringLiteral("John 3:16\u201318"));
    // The hyphen is put back so that the next checks differ from the default form in the chapter
    // separator alone.
    VerseSpanSeparator = QStringLiteral("-");
    ChapterVerseSeparator = QStringLiteral(",");
    EXPECT_EQ(GlobalUtils::BcvrToDisplayText({Bcv(43, 3, 16), Bcv(43, 4, 2)}, 1), QStringLiteral("John 3,16-4,2"));
    EXPECT_EQ(GlobalUtils::VerseRangeToDisplayText(GlobalUtils::EncodeVerseIndex(43, 3, 16), 1,
                                                   GlobalUtils::EncodeVerseIndex(43, 4, 2)),
              QStringLiteral("John 3,16-4,2"));
}

TEST(GreekNumerals, ChapterNumbers)
{
    struct Case { int value; const char16_t* text; };
    // The letters add up from the largest down and a mark closes the number: 119 is ρ (100), ι
    // (10) and θ (9). Zero has no letter, so just the mark is left. 255 is the largest value
    // accepted.
    const Case cases[] = {
        {1, u"α'"},  {6, u"σ'"},   {10, u"ι'"},  {12, u"ιβ'"}, {40, u"μ'"},
        {99, u"\u00ACθ'"}, {100, u"ρ'"}, {119, u"ριθ'"}, {150, u"ρν'"}, {0, u"'"},
        {255, u"σνε'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::GreekNumeral(c.value), QString::fromUtf16(c.text)) << c.value;
    EXPECT_THROW(GlobalUtils::GreekNumeral(256), ERangeError);
}

TEST_F(DisplayText, NativeDigitsWriteAndReadBack)
{
    // The position of a character in this string is its digit value, so 105 picks positions 1, 0
    // and 5.
    NativeDigits = QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669");
    const QString native105 = GlobalUtils::IntToDigits(105);
    EXPECT_EQ(native105, QStringLiteral("\u0661\u0660\u0665"));
    EXPECT_EQ(GlobalUtils::DigitsToInt(native105), 105);
    EXPECT_EQ(GlobalUtils::DigitsToInt(QStringLiteral("1\u06605")), 105);  // mixed digits
    EXPECT_EQ(GlobalUtils::IntToDigits(0), QStringLiteral("\u0660"));
    EXPECT_TRUE(GlobalUtils::IsDigitChar(QChar(0x0667)));
    EXPECT_TRUE(GlobalUtils::IsDigitChar(QLatin1Char('7')));
    EXPECT_FALSE(GlobalUtils::IsDigitChar(QLatin1Char('a')));
    EXPECT_EQ(GlobalUtils::GetDigitChar(9), QChar(0x0669));
    EXPECT_THROW(GlobalUtils::GetDigitChar(10), ERangeError);
    // Writing has no form for a negative number, and reading an empty text is an error instead of
    // 0.
    EXPECT_THROW(GlobalUtils::IntToDigits(-1), ERangeError);
    EXPECT_THROW(GlobalUtils::DigitsToInt(QStringLiteral("\u0661x")), EConvertError);
    EXPECT_THROW(GlobalUtils::DigitsToInt(QString()), EConvertError);

    NativeDigits = QStringLiteral("0123456789");
    EXPECT_EQ(GlobalUtils::IntToDigits(2024), QStringLiteral("2024"));
    // A leading minus is accepted when reading, although IntToDigits refuses to write one.
    EXPECT_EQ(GlobalUtils::DigitsToInt(QStringLiteral("-12")), -12);
}
