// Verse references read from free text, and the numeral readers behind them.
#include <gtest/gtest.h>
#include "zvBookPatterns.h"
#include "zvConst.h"
#include "zvEncoding.h"
#include "zvRefParser.h"

namespace {
// Packs book, chapter and verse into one byte each from the top down and leaves the lowest byte
// zero: Bcv(43, 3, 16) is 0x2B031000. Values packed this way sort in the order of book, chapter
// and verse.
constexpr TBCV Bcv(int b, int c, int v) { return TBCV(b) << 24 | TBCV(c) << 16 | TBCV(v) << 8; }

// Installs a small pattern list as the shared one and puts the old one back afterwards.
class RefParser : public testing::Test {
protected:
    void SetUp() override
    {
        // Both globals are saved before anything is changed, since TearDown has no other source
        // for the old values.
        m_saved = BookSearchPatterns;
        m_savedShortest = ShortestPatternLength;
        TTntStringListWin9x list;
        list.SetDuplicates(TTntStringListWin9x::dupAccept);
        list.SetSorted(true);
        // The number stored with a pattern is the book it stands for. Several patterns may lead to
        // one book: "john" and "ιωαννης" both carry 43, "genesis" and "創世記" both carry 1.
        const std::pair<const char*, int> patterns[] = {
            {"-as", 0}, {"-in", 0}, {"-to", 0},
            {"genesis", 1}, {"1.samuel1", 9}, {"ii.samuel", 10}, {"psalms", 19},
            {"jonah", 32}, {"john", 43}, {"romans", 45}, {"philippians", 50},
            {"p0hilemon", 57}, {"jude", 65}, {"ψαλμοι", 19}, {"ιωαννης", 43}, {"創世記", 1},
        };
        for (const auto& [text, book] : patterns)
            list.AddData(QString::fromUtf8(text), book);
        BookSearchPatterns = list;
        ShortestPatternLength = 2;
    }
    void TearDown() override
    {
        BookSearchPatterns = m_saved;
        ShortestPatternLength = m_savedShortest;
    }

private:
    TTntStringListWin9x m_saved;
    int m_savedShortest = 0;
};

// One reference found in a text. Positions count characters from 1 and the end is inclusive: "John
// 3:16-18" covers 1 to 12. The Last half of the range is 0 when a single verse or a whole chapter
// is meant.
struct TFound {
    TBCVR range;
    int start;
    int end;
    friend bool operator==(const TFound&, const TFound&) = default;
};

// Hexadecimal keeps the packed bytes readable in a failure message: 2b031000 is book 0x2b, chapter
// 3, verse 0x10.
std::ostream& operator<<(std::ostream& os, const TFound& f)
{
    return os << std::hex << f.range.First << "-" << f.range.Last << std::dec << " @" << f.start
              << ".." << f.end;
}

} // namespace

// googletest looks for PrintTo in the namespace of the argument's type, so this function has to
// stay outside the unnamed namespace.
void PrintTo(const TBRefRange& r, std::ostream* os)
{
    *os << r.Chapter << ":" << r.FirstVerse << "-" << r.LastVerse;
}

namespace {
// Joins the three parallel outputs into one list that can be compared in a single step; entry i of
// each belongs to the same reference. Book and chapter are the current position, with 0 for none.
std::vector<TFound> Find(const char* text, int book = 0, int chapter = 0)
{
    TBCVRs ranges;
    std::vector<int> starts, ends;
    Utils::FindReferences(QString::fromUtf8(text), ranges, starts, ends, book, chapter);
    EXPECT_EQ(starts.size(), ranges.size());
    EXPECT_EQ(ends.size(), ranges.size());
    std::vector<TFound> found;
    for (size_t i = 0; i < ranges.size(); ++i)
        found.push_back({ranges[i], starts[i], ends[i]});
    return found;
}

TBRef Parse(const char* text)
{
    TBRef ref;
    Utils::ParseReference(QString::fromUtf8(text), ref);
    return ref;
}
}

TEST_F(RefParser, FindReferencesWithPositions)
{
    struct Case {
        const char* text;
        int book, chapter;  // current book and chapter
        std::vector<TFound> found;
    };
    // What a comma means depends on what came before. After a book name, "3,16" is chapter 3,
    // verse 16; after "vv" it is verses 3 and 16 of the current chapter; after a full "3:16" a
    // further ",18" stays in chapter 3. A bare number without a book or a verse mark ("see 16")
    // names nothing, even with a current chapter. An end before its start ("3:16-2") shrinks to
    // the start verse, so Last equals First there instead of being 0.
    const Case cases[] = {
        {"John 3:16-18; 4:1", 0, 0,
         {{{Bcv(43, 3, 16), Bcv(43, 3, 18)}, 1, 12}, {{Bcv(43, 4, 1), 0}, 15, 17}}},
        {"John 3:16, 4:2", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}, {{Bcv(43, 4, 2), 0}, 12, 14}}},
        {"John 3:16,18", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}, {{Bcv(43, 3, 18), 0}, 11, 12}}},
        {"John 3,16", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}}},
        // A named book makes the current book and chapter irrelevant.
        {"John 3,16", 1, 5, {{{Bcv(43, 3, 16), 0}, 1, 9}}},
        {"vv 3,16", 43, 3, {{{Bcv(43, 3, 3), 0}, 1, 4}, {{Bcv(43, 3, 16), 0}, 6, 7}}},
        {"v. 16", 43, 3, {{{Bcv(43, 3, 16), 0}, 1, 5}}},
        {"vv 16-18", 43, 3, {{{Bcv(43, 3, 16), Bcv(43, 3, 18)}, 1, 8}}},
        {"cf. 3:16", 43, 3, {{{Bcv(43, 3, 16), 0}, 1, 8}}},
        {"see 16", 43, 3, {}},
        {"16", 0, 0, {}},
        {"hello 3:16", 0, 0, {}},
        // A chapter-verse pair needs no book name when a current book is known, also when
        // its chapter could be a book prefix ("3").
        {"3:16", 43, 3, {{{Bcv(43, 3, 16), 0}, 1, 4}}},
        {"6:16", 43, 0, {{{Bcv(43, 6, 16), 0}, 1, 4}}},
        {"Psalms xxiii", 0, 0, {{{Bcv(19, 23, 0), 0}, 1, 12}}},
        {"Genesis 51", 0, 0, {}},
        {"Genesis 1:1; 51:2", 0, 0, {{{Bcv(1, 1, 1), 0}, 1, 11}}},
        {"Romans 8:28-9:2", 0, 0, {{{Bcv(45, 8, 28), Bcv(45, 9, 2)}, 1, 15}}},
        {"Rom 8.28-9.2", 0, 0, {{{Bcv(45, 8, 28), Bcv(45, 9, 2)}, 1, 12}}},
        {"John 3:16-2", 0, 0, {{{Bcv(43, 3, 16), Bcv(43, 3, 16)}, 1, 11}}},
        // Books of one chapter: the number is a verse.
        {"Jude 5", 0, 0, {{{Bcv(65, 1, 5), 0}, 1, 6}}},
        {"Philemon 3", 0, 0, {{{Bcv(57, 1, 3), 0}, 1, 10}}},
        {"1 Sam 3:4", 0, 0, {{{Bcv(9, 3, 4), 0}, 1, 9}}},
        {"  John 3:16", 0, 0, {{{Bcv(43, 3, 16), 0}, 3, 11}}},
        {"創世記1:1", 0, 0, {{{Bcv(1, 1, 1), 0}, 1, 6}}},
        {"Ιωάννης γ' 16", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 13}}},
        // Ninety as GreekNumeral writes it.
        {"Ψαλμοί ¬' 1", 0, 0, {{{Bcv(19, 90, 1), 0}, 1, 11}}},
        {"Ψαλμοί ρν'", 0, 0, {{{Bcv(19, 150, 0), 0}, 1, 10}}},
        // A verse past the end of its chapter names nothing (it was once read as verse 255);
        // an end past the end stops at the chapter's last verse; a number too large for an
        // integer ends the read.
        {"John 3:300", 0, 0, {}},
        {"John 3:37", 0, 0, {}},
        {"Jude 26", 0, 0, {}},
        {"John 3:16-99", 0, 0, {{{Bcv(43, 3, 16), Bcv(43, 3, 36)}, 1, 12}}},
        // An en dash is a dash; the number prefix of the next book is no chapter.
        {"Romans 8:28\u201330", 0, 0, {{{Bcv(45, 8, 28), Bcv(45, 8, 30)}, 1, 14}}},
        {"John 3:16; 1 John 2:1", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}}},
        {"John 3:16 2 Jn", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}}},
        {"John 3:16; 4:99999999999", 0, 0, {{{Bcv(43, 3, 16), 0}, 1, 9}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.text, c.book, c.chapter), c.found)
            << c.text << " (current " << c.book << ":" << c.chapter << ")";
}

// Unlike FindReferences, ParseReference reads one book and gives its ranges as plain numbers
// without positions.
TEST_F(RefParser, ParseReference)
{
    struct Case {
        const char* text;
        int book;
        std::vector<TBRefRange> ranges;
    };
    // A single verse is written as first and last alike, and 0 for both means the whole chapter. A
    // range that does not fit is dropped while the ones before it stay: "Genesis 1:1; 51:2" keeps
    // only 1:1. The book is still reported when no range is left. "Jude 5" gives no range here,
    // whereas FindReferences takes the 5 as a verse.
    const Case cases[] = {
        {"John 3:16-18; 4:1", 43, {{3, 16, 18}, {4, 1, 1}}},
        {"Gen 1:1-3, 5; 2:4", 1, {{1, 1, 3}, {1, 5, 5}, {2, 4, 4}}},
        {"  Gen 1 ", 1, {{1, 0, 0}}},
        {"Genesis 1:1; 51:2", 1, {{1, 1, 1}}},
        {"Genesis 0", 1, {}},
        // Digits of both sides joined: verses 28 to 92 of chapter 8.
        {"Romans 8:28-9:2", 45, {{8, 28, 92}}},
        {"Jude 5", 65, {}},
        {"Psalm XXIII", 19, {{23, 0, 0}}},
        {"1 Sam 3:4", 9, {{3, 4, 4}}},
        {"ii Samuel 3", 10, {{3, 0, 0}}},  // "ii", not "i" and a name "i"
        {"Ψαλμοί γ' 5", 19, {{3, 5, 5}}},
        {"John 3:99999999999", 43, {}},
        {"Nothing 3:16", 0, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        const TBRef ref = Parse(c.text);
        EXPECT_EQ(ref.Book, c.book) << c.text;
        EXPECT_EQ(ref.Ranges, c.ranges) << c.text;
    }
}

TEST_F(RefParser, EightBitTextIsReadInItsCodePage)
{
    // The same bytes: "Ψαλμοί γ' 5" in code page 1253, "Øáëìïß ã' 5" in 1252.
    const QByteArray bytes("\xD8\xE1\xEB\xEC\xEF\xDF \xE3' 5");
    TBRef ref;
    Utils::ParseReference(bytes, ref, 1253);
    EXPECT_EQ(ref.Book, 19);
    EXPECT_EQ(ref.Ranges, (std::vector<TBRefRange>{{3, 5, 5}}));
    // The same object is passed again, so this also shows that a failed read clears the book and
    // the ranges left by the previous one.
    Utils::ParseReference(bytes, ref, 1252);
    EXPECT_EQ(ref.Book, 0);
    EXPECT_TRUE(ref.Ranges.empty());
    Utils::ParseReference(QByteArray("Ps 23:1"), ref);
    EXPECT_EQ(ref.Book, 19);
    EXPECT_EQ(Utils::GreekNumeralToInt(QByteArray("\xE3'"), 1253), 3);
    EXPECT_EQ(Utils::GreekNumeralToInt(QByteArray("\xE3'"), 1252), 0);  // "ã'"
}

TEST_F(RefParser, ParseVerseRange)
{
    // The result is true once the start is an existing verse, whatever the end is: "Rom 8:28-9:2"
    // succeeds with last set to 0, while "John 3:99" fails with first set to 0. Callers therefore
    // have to look at last even after a success.
    int16_t first = -1, last = -1;
    EXPECT_TRUE(Utils::ParseVerseRange(QStringLiteral("John 3:16"), first, last));
    EXPECT_EQ(first, GlobalUtils::EncodeVerseIndex(43, 3, 16));
    EXPECT_EQ(last, first);
    EXPECT_TRUE(Utils::ParseVerseRange(QByteArray("John 3:16-18"), first, last));
    EXPECT_EQ(last, GlobalUtils::EncodeVerseIndex(43, 3, 18));
    EXPECT_TRUE(Utils::ParseVerseRange(QStringLiteral("John 3"), first, last));  // whole chapter
    EXPECT_EQ(first, GlobalUtils::EncodeVerseIndex(43, 3, 1));
    EXPECT_EQ(last, GlobalUtils::EncodeVerseIndex(43, 3, 36));
    EXPECT_TRUE(Utils::ParseVerseRange(QStringLiteral("Rom 8:28-9:2"), first, last));
    EXPECT_EQ(last, 0);  // read as verse 92, which chapter 8 does not have
    EXPECT_FALSE(Utils::ParseVerseRange(QStringLiteral("John 3:99"), first, last));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(Utils::ParseVerseRange(QStringLiteral("Nothing 3:16"), first, last));
}

TEST_F(RefParser, MinimumLengthFollowsShortestPattern)
{
    // This goes into the fixture's list and disappears with it in TearDown. With a shortest length
    // of 2 the one-letter name is refused although its pattern is present; lowering the limit to 1
    // lets the same lookup find book 40.
    BookSearchPatterns.AddData("m", 40);
    EXPECT_EQ(Utils::FindBookByName("m"), -1);
    ShortestPatternLength = 1;
    EXPECT_EQ(Utils::FindBookByName("m"), 40);
}

TEST(Numerals, Roman)
{
    // Smaller digits before a larger one are subtracted, also more than one: IIX is 10 - 2 = 8.
    // Only some pairs may subtract, so XC is 90 but IC, VX and LC give 0. One foreign letter
    // spoils the whole numeral, and letter case does not matter.
    const std::pair<const char*, int> cases[] = {
        {"MCMXCIV", 1994}, {"IIII", 4}, {"IIX", 8}, {"XIV", 14}, {"xiv", 14}, {"XC", 90},
        {"CM", 900}, {"IC", 0}, {"VX", 0}, {"LC", 0}, {"XIVA", 0}, {"", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Utils::RomanToInt(QByteArray(text)), value) << text;
    // The limit is on the length of the text, not on its value: 255 letters are still added up,
    // one more gives 0.
    EXPECT_EQ(Utils::RomanToInt(QString(256, u'I')), 0);
    EXPECT_EQ(Utils::RomanToInt(QString(255, u'I')), 255);
}

TEST(Numerals, Greek)
{
    // Letters add up from hundreds to units, with at most one of each rank: ρ¬θ' is 100 + 90 + 9 =
    // 199, while αβ' has two units and gives 0. The closing mark may be missing, but on its own it
    // is no number. Six and ninety each have several accepted spellings.
    const std::pair<const char*, int> cases[] = {
        {"α'", 1}, {"ε", 5}, {"στ'", 6}, {"ςτ'", 6}, {"ς'", 6}, {"σ'", 6}, {"θ'", 9},
        {"ι'", 10}, {"ιβ'", 12}, {"Ιβ'", 12}, {"ά'", 1}, {"π'", 80}, {"¥'", 90}, {"¬'", 90},
        {"¥θ'", 99}, {"ρ'", 100}, {"ρ", 100}, {"ρν'", 150}, {"ρ¬θ'", 199},
        {"αβ'", 0}, {"ω'", 0}, {"x", 0}, {"", 0}, {"'", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Utils::GreekNumeralToInt(QString::fromUtf8(text)), value) << text;
}

TEST(Numerals, GreekNumeralsReadBack)
{
    // Psalms has 150 chapters, more than any other book, so this range covers every chapter
    // number. The second check sends the numeral through code page 1253, which must keep each sign
    // used, including the one for ninety.
    for (int n = 1; n <= 150; ++n) {
        const QString written = GlobalUtils::GreekNumeral(n);
        EXPECT_EQ(Utils::GreekNumeralToInt(written), n) << n;
        EXPECT_EQ(Utils::GreekNumeralToInt(GlobalUtils::WideToAnsi(written, 1253), 1253), n) << n;
    }
}

TEST(Numerals, GreekLettersAndDigits)
{
    EXPECT_TRUE(Utils::HasGreekLetters(QStringLiteral(u"x ω")));
    EXPECT_TRUE(Utils::HasGreekLetters(QStringLiteral(u"Ω")));
    EXPECT_TRUE(Utils::HasGreekLetters(QStringLiteral(u"ς")));
    // U+03A2 is an unassigned gap between the capitals Ρ and Σ, so a simple range test from Α to Ω
    // would wrongly accept it. The signs ¥ and ¬ serve as numerals for ninety but are not letters.
    EXPECT_FALSE(Utils::HasGreekLetters(QStringLiteral(u"abc ¥ ¬ \u03A2")));
    EXPECT_EQ(Utils::DigitsOnly(QByteArray("a1 b23")), "123");
    EXPECT_EQ(Utils::RemoveDigits(QByteArray("1Sam2")), "Sam");
    EXPECT_EQ(Utils::DigitsOnly(QStringLiteral(u"٣1")), "1");  // ASCII digits only
    EXPECT_TRUE(Utils::IsDigit('0'));
    EXPECT_FALSE(Utils::IsDigit('a'));
}
