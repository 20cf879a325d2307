#include <gtest/gtest.h>

#include <random>
#include <thread>

#include <QChar>

#include "TestEnv.h"
#include "zvEncoding.h"
#include "zvFoldings.h"

namespace {

const auto& U = ZvTest::Units;


// What Fold must give: every unit through FoldUnit, dropped units left out.
QString FoldUnitByUnit(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (const char16_t f = Foldings::FoldUnit(c.unicode()); f != Foldings::Dropped)
            out.append(QChar(f));
    return out;
}

const uint16_t kBuiltInCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

} // namespace

TEST(Fold, LowerCaseWithoutDiacriticsOrZeroWidthCharacters)
{
    struct Case {
        const char* name;
        QString text;
        QString folded;
    } cases[] = {
        {"accented capitals", U({0xC0, 0xC9, 0xCE}), "aei"},
        {"sharp s has no decomposition", U({'S', 't', 'r', 'a', 0xDF, 'e'}), U({'s', 't', 'r', 'a', 0xDF, 'e'})},
        {"zero-width characters and U+0000 dropped", U({'a', 0x200B, 'b', 0x200C, 0x200D, 0, 'c'}), "abc"},
        {"full decomposition", U({0x1FF7, 0x1EAC}), U({0x3C9, 'a'})},  // ῷ, Ậ
        {"compatibility forms", U({0xFB01, 0x2460, 0xB2, 0xFF21, 0xA0}), "f12a "},
        {"lone and following combining marks", U({0x301, 'e', 0x301, 0x5D0, 0x5B8}), U({'e', 0x5D0})},
        {"Cyrillic and Greek", U({0x419, 0x401, 0x386, 0x3A3}), U({0x438, 0x435, 0x3B1, 0x3C3})},
        {"dotted capital I", U({0x130}), "i"},
        {"Hangul syllables to their leading consonant", U({0xD55C, 0xAE00}), U({0x1112, 0x1100})},
        {"characters beyond U+FFFF pass through", U({0xD801, 0xDC00}), U({0xD801, 0xDC00})},
        {"U+FFFF dropped, U+FFFE kept", U({0xFFFF, 0xFFFE}), U({0xFFFE})},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Foldings::Fold(c.text), c.folded) << c.name;
        EXPECT_EQ(Foldings::FoldStr(c.text), c.folded) << c.name;
    }
}

TEST(Fold, HangulRuleCoversOnlyTheSyllableBlock)
{
    EXPECT_EQ(Foldings::FoldUnit(0xAC00), 0x1100);
    EXPECT_EQ(Foldings::FoldUnit(0xD7A3), 0x1112);  // the last syllable
    // Jamo extended-B right after the syllables are letters of their own.
    EXPECT_EQ(Foldings::FoldUnit(0xD7B0), 0xD7B0);
    EXPECT_EQ(Foldings::FoldUnit(0xD7FB), 0xD7FB);
}

// The ASCII fast path works on blocks of eight units; any mix of ASCII, U+0000
// and other characters at any offset must fold exactly as unit by unit.
TEST(Fold, BlocksAgreeWithUnitByUnitFolding)
{
    QString ascii;
    for (int i = 0; i < 3; ++i)
        for (char16_t c = 0; c < 0x80; ++c)
            ascii.append(QChar(c));
    for (int offset = 0; offset < 9; ++offset)
        EXPECT_EQ(Foldings::Fold(ascii.mid(offset)), FoldUnitByUnit(ascii.mid(offset))) << offset;

    std::mt19937 rng(7);
    const char16_t pool[] = {'A', 'z', 'Q', ' ', 0, 0x200B, 0xC9, 0x301, 0x3A3, 0xD55C, 0xD83D, 0xDE00, 0xFFFF};
    for (int round = 0; round < 200; ++round) {
        QString s;
        const int len = int(rng() % 40);
        for (int i = 0; i < len; ++i)
            s.append(QChar(rng() % 4 ? char16_t('A' + rng() % 26) : pool[rng() % std::size(pool)]));
        ASSERT_EQ(Foldings::Fold(s), FoldUnitByUnit(s)) << s.toStdString();
    }
}

TEST(Fold, SameResultFromConcurrentThreads)
{
    QString text;
    for (char16_t c = 0x20; c < 0x3000; ++c)
        text.append(QChar(c));
    QString fromWorker;
    std::thread worker([&] { fromWorker = Foldings::Fold(text); });
    const QString fromHere = Foldings::Fold(text);
    worker.join();
    EXPECT_EQ(fromWorker, fromHere);
}

TEST(FoldedToOriginalPos, SkipsDroppedUnits)
{
    const QString text = U({'a', 0x200B, 'b'});
    EXPECT_EQ(Foldings::FoldedToOriginalPos(1, text), 1);
    EXPECT_EQ(Foldings::FoldedToOriginalPos(2, text), 3);
    EXPECT_EQ(Foldings::FoldedToOriginalPos(5, text), 4);  // fewer kept units: length + 1
    EXPECT_EQ(Foldings::FoldedToOriginalPos(1, U({0x301, 0x200D, 'x'})), 3);
}

TEST(Utf8PosToWidePos, CountsUnitsBeforeTheByte)
{
    EXPECT_EQ(Foldings::Utf8PosToWidePos("\xC3\xA9" "a", 3), 2);
    EXPECT_EQ(Foldings::Utf8PosToWidePos("\xC3\xA9" "a", 1), 1);
    // A character beyond U+FFFF is two UTF-16 units.
    EXPECT_EQ(Foldings::Utf8PosToWidePos("\xF0\x9F\x98\x80" "a", 5), 3);
}

TEST(AnsiFoldTable, BuiltInTablesFoldLettersOfTheirCodePage)
{
    struct Case {
        uint16_t codePage;
        uint8_t byte;
        uint8_t folded;
    } cases[] = {
        {1252, 0xC0, 'a'}, {1252, 0xE0, 'a'}, {1252, 0xC6, 0xE6}, {1252, 0xD1, 'n'},
        {1252, 0xFF, 'y'},   // ÿ: a real letter, not the end of the table
        {1252, 0x81, 0x81},  // undefined
        {1252, 0, 0},        {1252, 'Q', 'q'},   {1252, 0xD8, 'o'},
        {1251, 0xC9, 0xE8},  {1251, 0xE9, 0xE8}, {1251, 0xA8, 0xE5}, {1251, 0xFF, 0xFF},
        {1253, 0xA2, 0xE1},  {1253, 0xF2, 0xF3}, {1253, 0xA1, 0xA1},
        {1250, 0xA3, 'l'},   {1250, 0xB3, 'l'},  {1250, 0xD0, 'd'},  {1250, 0x8A, 's'},
        {1257, 0xA8, 'o'},   {1258, 0xF0, 'd'},  {1258, 0xCC, 'g'},  {1258, 0xC3, 'a'},
        {1255, 0xC8, 'g'},   {1255, 0xE0, 0xE0}, {874, 0xD4, 'g'},   {874, 0xA1, 0xA1},
        {1256, 0xC2, 0xC2},  {1256, 0xC6, 0xC6}, {1256, 0xF0, 'g'},  {1254, 0xDD, 'i'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Foldings::GetAnsiFoldTable(c.codePage)[c.byte], c.folded)
            << c.codePage << " byte " << int(c.byte);
}

// The built-in tables must agree with a table built from the conversion except
// where they deliberately differ: lone combining marks, letters with a stroke,
// final sigma, and the Greek and Arabic signs that stay themselves.
TEST(AnsiFoldTable, BuiltInTablesDifferFromBuiltOnesOnlyWhereIntended)
{
    for (uint16_t cp : kBuiltInCodePages) {
        const TAnsiFoldTable& builtIn = Foldings::GetAnsiFoldTable(cp);
        const TAnsiFoldTable built = Foldings::BuildAnsiFoldTable(cp);
        EXPECT_EQ(builtIn.CodePage, cp);
        EXPECT_FALSE(builtIn.MultiByte);
        for (int b = 0; b < 256; ++b) {
            if (builtIn[uint8_t(b)] == built[uint8_t(b)])
                continue;
            const char16_t c = GlobalUtils::AnsiToWide(QByteArray(1, char(b)), cp)[0].unicode();
            const bool intended = (QChar::isMark(c) && builtIn[uint8_t(b)] == 'g')
                || U({0x141, 0x142, 0x110, 0x111, 0xD8, 0xF8}).contains(QChar(c)) || c == 0x3C2
                || (cp == 1253 && b == 0xA1) || (cp == 1256 && b >= 0xC2 && b <= 0xC6);
            EXPECT_TRUE(intended) << cp << " byte " << b;
        }
    }
}

TEST(AnsiFoldTable, OtherCodePagesAreBuiltOnceAndKeepByteFF)
{
    const TAnsiFoldTable& t866 = Foldings::GetAnsiFoldTable(866);
    EXPECT_EQ(&t866, &Foldings::GetAnsiFoldTable(866));
    EXPECT_EQ(t866[0x80], 0xA0);  // А to а
    EXPECT_EQ(t866[0xF0], 0xA5);  // Ё to е
    EXPECT_EQ(t866[0xFF], 0xFF);
    for (uint16_t cp : kBuiltInCodePages)
        EXPECT_NE(Foldings::GetAnsiFoldTable(cp)[0xFF], 0) << cp;
    EXPECT_EQ(Foldings::FoldAnsi("\x80\x8F\x90", 866), QByteArray("\xA0\xAF\xE0"));  // АПР
}

TEST(FoldAnsi, CopyInPlaceAndByTableAgree)
{
    const QByteArray text = "\xC0 la Caf\xE9 \xD8re";
    EXPECT_EQ(Foldings::FoldAnsi(text, 1252), QByteArray("a la cafe ore"));
    QByteArray inPlace = text;
    Foldings::FoldAnsiInPlace(inPlace, 1252);
    QByteArray byTable = text;
    Foldings::FoldAnsiByTable(byTable, Foldings::GetAnsiFoldTable(1252));
    EXPECT_EQ(inPlace, byTable);
    EXPECT_EQ(inPlace, Foldings::FoldAnsi(text, 1252));
}

// In double-byte code pages a trail byte can look like an ASCII capital; byte-wise
// folding would turn the character into another one.
TEST(FoldAnsi, DoubleByteCodePagesFoldWholeCharacters)
{
    struct Case {
        uint16_t codePage;
        QByteArray text;
        QByteArray folded;
    } cases[] = {
        {932, "\x83\x41", "\x83\x41"},        // ア (trail byte "A") unchanged
        {932, "\x82\x60" "B", "ab"},          // fullwidth Ａ folds to a
        {950, "\xA4\x41\xA4\xA4", "\xA4\x41\xA4\xA4"},  // 乙中
        {936, "\xA3\xC1", "a"},               // fullwidth Ａ in GBK
        {949, "\xC7\xD1", "\xA4\xBE"},        // 한 to its leading consonant ㅎ
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Foldings::GetAnsiFoldTable(c.codePage).MultiByte) << c.codePage;
        EXPECT_EQ(Foldings::FoldAnsi(c.text, c.codePage).toHex(), c.folded.toHex()) << c.codePage;
        QByteArray byTable = c.text;
        Foldings::FoldAnsiByTable(byTable, Foldings::GetAnsiFoldTable(c.codePage));
        EXPECT_EQ(byTable, Foldings::FoldAnsi(c.text, c.codePage)) << c.codePage;
    }
}

TEST(WordChars, ClassesPerCodePage)
{
    for (uint16_t cp : {874, 866, 932, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        EXPECT_FALSE(Foldings::IsWordChar('5', cp)) << cp;
        EXPECT_TRUE(Foldings::IsWordCharOrDigit('5', cp)) << cp;
        EXPECT_TRUE(Foldings::IsWordChar('k', cp)) << cp;
        EXPECT_FALSE(Foldings::IsWordCharOrDigit('-', cp)) << cp;
    }
    EXPECT_TRUE(Foldings::IsWordChar(0xE9, 1252));
    EXPECT_TRUE(Foldings::IsWordCharOrDigit(0xE9, 1252));
    const TWordCharTable& w1252 = Foldings::GetWordCharTable(1252);
    EXPECT_EQ(w1252['7'], 2);
    EXPECT_EQ(w1252[0xB2], 3);  // ²
    EXPECT_EQ(w1252[0xBD], 3);  // ½
    EXPECT_EQ(w1252[0x81], 0);  // undefined
    EXPECT_EQ(w1252[0xD7], 0);  // ×
    const TWordCharTable& w874 = Foldings::GetWordCharTable(874);
    EXPECT_EQ(w874[0xF5], 2);  // Thai digit five
    EXPECT_EQ(w874[0xA1], 1);
    EXPECT_EQ(w874[0xD4], 0);  // a vowel sign is a combining mark
    EXPECT_FALSE(Foldings::IsWordCharOrDigit(0xF5, 874));  // only ASCII digits count there
    EXPECT_EQ(Foldings::GetWordCharTable(1255)[0xC8], 0);
    EXPECT_EQ(Foldings::GetWordCharTable(1251)[0xC6], 1);
    EXPECT_EQ(&Foldings::GetWordCharTable(866), &w1252);
}
