// Packed references, verse/chapter indexes and range operations over the fixed versification.
#include <gtest/gtest.h>
#include <numeric>
#include "zvConst.h"
#include "zvErrors.h"

namespace {
// Packs book, chapter and verse into the three upper bytes and leaves the low count byte at zero:
// 43, 3, 16 gives 0x2B031000. Nothing is range-checked, which lets the tests build invalid
// references on purpose.
constexpr TBCV Bcv(int b, int c, int v) { return TBCV(b) << 24 | TBCV(c) << 16 | TBCV(v) << 8; }

// Entry 0 belongs to book 1, so lookups subtract 1 from the book number.
const int KjvChapterCounts[66] = {
    50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5, 48, 12, 14, 3, 9, 1, 4, 7, 3, 3, 3, 2, 14, 4, 28, 16, 24, 21, 28, 16, 16, 13,
    6, 6, 4, 4, 5, 3, 6, 4, 3, 1, 13, 5, 5, 3, 5, 1, 1, 1, 22};

// Verses of books first..last, summed straight from VersesPerChapter with chapter positions
// taken from the known chapter counts (not from the derived tables under test).
int VersesOfBooks(int first, int last)
{
    // VersesPerChapter counts chapters from 1 through the whole Bible, so the start is one more
    // than the chapters of all earlier books: for book 2 it is 1 + 50 = 51.
    int chapterIndex = 1 + std::accumulate(KjvChapterCounts, KjvChapterCounts + first - 1, 0);
    int sum = 0;
    // chapterIndex runs on from book to book and is not reset, because the chapters of consecutive
    // books follow each other in the table.
    for (int b = first; b <= last; ++b)
        for (int c = 0; c < KjvChapterCounts[b - 1]; ++c)
            sum += VersesPerChapter[size_t(chapterIndex++)];
    return sum;
}
}

TEST(Versification, ChapterCountsAndTestaments)
{
    int total = 0;
    for (int b = 1; b <= 66; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(BookInfos[b].ChapterCount, KjvChapterCounts[b - 1]);
        // A book's size is the distance to the next book's start, so book 66 relies on an entry
        // 67.
        EXPECT_EQ(BookFirstChapter[size_t(b) + 1] - BookFirstChapter[size_t(b)], KjvChapterCounts[b - 1]);
        EXPECT_EQ(BookInfos[b].NewTestament, b >= 40 ? 1 : 0);
        EXPECT_EQ(BookInfos[b].Names.size(), 4u);
        total += KjvChapterCounts[b - 1];
    }
    EXPECT_EQ(total, 1189);
}

TEST(Versification, VerseTotalsOfBooksAndTestaments)
{
    struct Case { const char* what; int first, last, verses; };
    const Case cases[] = {
        {"Genesis", 1, 1, 1533},     {"Exodus", 2, 2, 1213},      {"Psalms", 19, 19, 2461},
        {"Malachi", 39, 39, 55},     {"Matthew", 40, 40, 1071},   {"Revelation", 66, 66, 404},
        {"Old Testament", 1, 39, 23145}, {"New Testament", 40, 66, 7957}, {"Bible", 1, 66, 31102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each total is reached in two independent ways: by adding up single chapters here, and
        // below by subtracting two entries of the derived table. A disagreement tells which table
        // is wrong.
        EXPECT_EQ(VersesOfBooks(c.first, c.last), c.verses);
        EXPECT_EQ(BookFirstVerse[size_t(c.last) + 1] - BookFirstVerse[size_t(c.first)], c.verses);
    }
}

TEST(Versification, RowsWhereOtherVersificationsDiffer)
{
    struct Row { int book, chapter, verses; };
    const Row rows[] = {
        {1, 31, 55}, {2, 8, 32}, {2, 22, 31}, {4, 16, 50}, {4, 17, 13}, {5, 12, 32},
        {9, 20, 42}, {11, 4, 34}, {11, 5, 18}, {13, 6, 81}, {19, 3, 8}, {19, 51, 19},
        {19, 119, 176}, {23, 9, 21}, {27, 4, 37}, {28, 1, 11}, {28, 14, 9},
        {29, 1, 20}, {29, 2, 32}, {29, 3, 21}, {32, 1, 17},
        {39, 1, 14}, {39, 2, 17}, {39, 3, 18}, {39, 4, 6},
        {44, 19, 41}, {45, 16, 27}, {47, 13, 14}, {64, 1, 14}, {66, 12, 17},
        {1, 1, 31}, {1, 2, 25}, {1, 3, 24}, {1, 4, 26}, {1, 5, 32},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.book << " " << r.chapter);
        EXPECT_EQ(ChapterVerseCount(r.book, r.chapter), r.verses);
    }
    // Hebrew editions divide Joel into four chapters and Malachi into three, so these counts pin
    // down which versification the tables follow.
    EXPECT_EQ(BookInfos[29].ChapterCount, 3);  // Joel
    EXPECT_EQ(BookInfos[39].ChapterCount, 4);  // Malachi
    // The chapter is checked against its own book. Without that, chapter 51 of Genesis would run
    // on into the first chapter of Exodus.
    EXPECT_THROW(ChapterVerseCount(1, 51), ERangeError);
    EXPECT_THROW(ChapterVerseCount(67, 1), ERangeError);
}

TEST(Versification, SentinelsCloseTheDerivedTables)
{
    // The tables count from 1 and hold one entry past the end: 1189 chapters give 1190 and 31102
    // verses give 31103. That entry lets the last book or chapter be measured by subtraction like
    // the others.
    EXPECT_EQ(BookFirstChapter[1], 1);
    EXPECT_EQ(BookFirstChapter[67], 1190);
    EXPECT_EQ(ChapterFirstVerse[1], 1);
    EXPECT_EQ(ChapterFirstVerse[1190], 31103);
    EXPECT_EQ(BookFirstVerse[40], 23146);
    EXPECT_EQ(BookFirstVerse[67], 31103);
}

TEST(VerseIndex, EncodeKnownVersesAndRefuseOthers)
{
    // Indexes count verses from 1 across the whole Bible: Genesis 1 has 31 verses, so Genesis 2:1
    // is 32. References outside the versification give -1 instead of an exception.
    struct Case { int b, c, v, index; };
    const Case cases[] = {
        {1, 1, 1, 1}, {1, 1, 31, 31}, {1, 2, 1, 32}, {39, 4, 6, 23145}, {40, 1, 1, 23146},
        {66, 22, 21, 31102}, {19, 119, 176, GlobalUtils::EncodeVerseIndex(19, 119, 1) + 175},
        {19, 119, 177, -1}, {1, 1, 0, -1}, {1, 0, 1, -1}, {0, 1, 1, -1}, {67, 1, 1, -1},
        {1, 51, 1, -1}, {-1, 1, 1, -1}, {1, 1, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << "." << c.c << "." << c.v);
        EXPECT_EQ(GlobalUtils::EncodeVerseIndex(c.b, c.c, c.v), c.index);
        // Negative parts are left out because their sign bits would spill over the neighbouring
        // bytes of the packed form.
        if (c.b >= 0 && c.c >= 0 && c.v >= 0) {
            EXPECT_EQ(BcvToVerseIndex(Bcv(c.b, c.c, c.v) | 0x07), c.index);  // count byte ignored
        }
    }
    // The row for Psalm 119:176 takes its expected value from the same function, so this makes
    // sure a real index came back.
    EXPECT_GT(GlobalUtils::EncodeVerseIndex(19, 119, 176), 0);
}

TEST(VerseIndex, EveryVerseRoundTripsInCanonicalOrder)
{
    TBCV previous = 0;
    for (int i = 1; i <= MaxVerseIndex; ++i) {
        const TBCV bcv = VerseIndexToBcv(i);
        // Strictly rising values mean that packed references can be compared as plain numbers to
        // get canonical order. The loop uses ASSERT so that one broken table stops at its first
        // bad index instead of reporting thousands.
        ASSERT_GT(bcv, previous) << i;
        ASSERT_EQ(BcvToVerseIndex(bcv), i);
        ASSERT_TRUE(IsValidBcv(bcv));
        ASSERT_EQ(GlobalUtils::VerseIndexToBook(i), BcvBook(bcv));
        ASSERT_EQ(GlobalUtils::VerseIndexToVerse(i), BcvVerse(bcv));
        // The chapter index is a second route to the same chapter; both directions have to agree
        // with the packed reference for each verse.
        const int ci = GlobalUtils::VerseIndexToChapterIndex(i);
        ASSERT_EQ(GlobalUtils::ChapterIndexToChapter(ci), BcvChapter(bcv));
        ASSERT_EQ(GlobalUtils::ChapterToChapterIndex(BcvBook(bcv), BcvChapter(bcv)), ci);
        previous = bcv;
    }
    EXPECT_EQ(VerseIndexToBcv(23145), Bcv(39, 4, 6));
    EXPECT_EQ(VerseIndexToBcv(23146), Bcv(40, 1, 1));
}

TEST(VerseIndex, ChapterAndBookLookupsAtTheEdges)
{
    using namespace GlobalUtils;
    EXPECT_EQ(VerseIndexToChapterIndex(1), 1);
    EXPECT_EQ(VerseIndexToChapterIndex(31), 1);
    EXPECT_EQ(VerseIndexToChapterIndex(32), 2);
    EXPECT_EQ(VerseIndexToChapterIndex(31102), 1189);
    // Zero passes through the chapter and book lookups as "none", while decoding it to a verse
    // throws below.
    EXPECT_EQ(VerseIndexToChapterIndex(0), 0);
    EXPECT_EQ(ChapterIndexToBook(1189), 66);
    // Genesis has 50 chapters, so 50 and 51 lie on either side of the border with Exodus.
    EXPECT_EQ(ChapterIndexToBook(51), 2);
    EXPECT_EQ(ChapterIndexToBook(50), 1);
    EXPECT_EQ(ChapterIndexToBook(0), 0);
    EXPECT_EQ(VerseIndexToBook(-4), 0);
    EXPECT_EQ(ChapterToChapterIndex(67, 1), 1190);  // the sentinel book is allowed

    uint8_t b = 0, c = 0, v = 0;
    EXPECT_THROW(DecodeVerseIndex(0, b, c, v), ERangeError);
    EXPECT_THROW(DecodeVerseIndex(31103, b, c, v), ERangeError);
    EXPECT_THROW(VerseIndexToBcv(-1), ERangeError);
    EXPECT_THROW(VerseIndexToChapterIndex(31103), ERangeError);
    // Cut to 16 bits, -40000 would become 25536, which is a valid verse index, so the range has to
    // be checked before any narrowing.
    EXPECT_THROW(VerseIndexToChapterIndex(-40000), ERangeError);  // not a 16-bit index
    EXPECT_THROW(ChapterIndexToBook(1190), ERangeError);
    EXPECT_THROW(ChapterIndexToChapter(0), ERangeError);
    EXPECT_THROW(ChapterToChapterIndex(68, 1), ERangeError);
    EXPECT_THROW(VerseIndexToVerse(0), ERangeError);
}

TEST(VerseIndex, BinarySearchFindsEqualOrInsertionPosition)
{
    const int16_t words[] = {2, 4, 4, 8};
    const int32_t ints[] = {-100000, 0, 100000};
    struct Case { int key, pos; };
    // A missing key gives the place where it would be inserted, but never past the last element:
    // 99 gives 3, not 4. The position alone therefore does not prove a hit; the caller must
    // compare the element.
    const Case cases[] = {{2, 0}, {8, 3}, {3, 1}, {5, 3}, {1, 0}, {99, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::BinarySearchWords(words, c.key), c.pos) << c.key;
    const int at4 = GlobalUtils::BinarySearchWords(words, 4);
    // With duplicates either position may be returned, so callers must not count on the first one.
    EXPECT_TRUE(at4 == 1 || at4 == 2);
    // For an empty list the 0 is not a usable index.
    EXPECT_EQ(GlobalUtils::BinarySearchWords({}, 5), 0);
    EXPECT_EQ(GlobalUtils::BinarySearchInts(ints, 100000), 2);
    EXPECT_EQ(GlobalUtils::BinarySearchInts(ints, -5), 1);
}

TEST(References, MakingAndClearing)
{
    // 43 is 0x2B and 16 is 0x10. Each part has one byte, so 256 and negative numbers are refused
    // rather than cut off.
    EXPECT_EQ(MakeBcv(43, 3, 16), 0x2B031000u);
    EXPECT_THROW(MakeBcv(256, 1, 1), ERangeError);
    EXPECT_THROW(MakeBcv(1, 1, -1), ERangeError);
    // A second index of 0 means there is no separate end, and the range then ends on its first
    // verse.
    EXPECT_EQ(VerseIndexesToBcvr(32, 0), MakeBcvr(Bcv(1, 2, 1), Bcv(1, 2, 1)));
    EXPECT_EQ(VerseIndexesToBcvr(1, 32), MakeBcvr(Bcv(1, 1, 1), Bcv(1, 2, 1)));
    EXPECT_EQ(VerseIndexToBcvr(31102), BcvToBcvr(Bcv(66, 22, 21)));
    EXPECT_EQ(BcvsToBcvrs({Bcv(1, 1, 1), Bcv(2, 1, 1)}),
              (TBCVRs{{Bcv(1, 1, 1), 0}, {Bcv(2, 1, 1), 0}}));
    const TVsRefArray refs = VerseIndexToVsRefArray(23146);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].VerseIndex, 23146);
    EXPECT_TRUE(refs[0].HitStarts.empty());
    EXPECT_EQ(refs[0].Volume, nullptr);
    TBCV bcv = Bcv(1, 1, 1);
    TBCVR r{bcv, bcv};
    ClearBcv(bcv);
    ClearBcvr(r);
    EXPECT_EQ(bcv, 0u);
    EXPECT_EQ(r, TBCVR());
}

TEST(References, ValidityOfReferencesAndRanges)
{
    // Verse 0 stands for the whole chapter and is valid, but chapter 0 is not. The low byte plays
    // no part, as the last row shows with 0xFF.
    struct Case { TBCV bcv; bool valid; };
    const Case bcvs[] = {
        {Bcv(1, 1, 1), true},     {Bcv(1, 1, 0), true},      {Bcv(19, 119, 176), true},
        {Bcv(19, 119, 177), false}, {Bcv(1, 0, 0), false},   {Bcv(0, 1, 1), false},
        {Bcv(67, 1, 1), false},   {Bcv(1, 51, 1), false},    {Bcv(66, 22, 21) | 0xFF, true},
    };
    for (const Case& c : bcvs)
        EXPECT_EQ(IsValidBcv(c.bcv), c.valid) << std::hex << c.bcv;

    struct RangeCase { TBCVR r; bool valid; };
    const RangeCase ranges[] = {
        {{Bcv(1, 1, 1), Bcv(1, 2, 0)}, false},  // the end must name a verse
        {{Bcv(1, 1, 0), Bcv(1, 1, 5)}, true},   // a whole-chapter start is fine
        {{Bcv(1, 1, 1), 0}, true},
        {{Bcv(1, 1, 5), Bcv(1, 1, 4)}, false},
        {{Bcv(1, 1, 1), Bcv(1, 1, 32)}, false},
        {{0, Bcv(1, 1, 1)}, false},
    };
    for (const RangeCase& c : ranges)
        EXPECT_EQ(IsValidBcvr(c.r), c.valid) << std::hex << c.r.First << "-" << c.r.Last;

    const TBCV x = Bcv(43, 3, 16);
    // A single verse can be written with Last as 0 or with Last equal to First. SameBcvr treats
    // both spellings as equal, which a plain comparison of the two fields would not.
    EXPECT_TRUE(SameBcvr({x, 0}, {x, x}));
    EXPECT_TRUE(SameBcvr({x, x}, {x, 0}));
    EXPECT_FALSE(SameBcvr({x, 0}, {x, Bcv(43, 3, 17)}));
    EXPECT_FALSE(SameBcvr({x, 0}, {Bcv(43, 3, 17), 0}));
}

TEST(References, CountedReferencesCapAt255)
{
    const TBCV first = Bcv(1, 1, 1);
    // The range covers verse indexes 1 to 300, so 299 verses follow the first, more than the count
    // byte can hold.
    const TBCVR long300{first, VerseIndexToBcv(300)};
    const TBCV counted = BcvrToCountedBcv(long300);
    EXPECT_EQ(counted, first | 255);
    // The shortened count is not recovered: 255 verses after index 1 end at 256, not at 300. The
    // start keeps its count byte.
    EXPECT_EQ(CountedBcvToBcvr(counted), MakeBcvr(counted, VerseIndexToBcv(256)));

    const TBCVR john{Bcv(43, 3, 35), Bcv(43, 4, 2)};
    // The count byte holds the verses after the first. John 3 has 36 verses, so 3:35 to 4:2 is
    // four verses and the count is 3.
    EXPECT_EQ(BcvrToCountedBcv(john), Bcv(43, 3, 35) | 3);
    EXPECT_EQ(CountedBcvToBcvr(Bcv(43, 3, 35) | 3).Last, Bcv(43, 4, 2));
    // A count already present in the start is cleared; a range with no end gets 0.
    EXPECT_EQ(BcvrToCountedBcv({first | 9, 0}), first);
    EXPECT_EQ(CountedBcvToBcvr(first), MakeBcvr(first, 0));
    EXPECT_THROW(BcvrToCountedBcv({Bcv(1, 1, 2), first}), ERangeError);
}

TEST(Ranges, VerseCountAndListingAcrossChapters)
{
    const TBCVR r{Bcv(43, 3, 35), Bcv(43, 4, 2)};
    EXPECT_EQ(BcvrVerseCount(r), 4);
    EXPECT_EQ(BcvrVerseCount({r.First, 0}), 1);
    EXPECT_EQ(BcvrVerseCount({r.First, r.First}), 1);
    // Longer than the result and filled with other references, to show that old entries are
    // replaced and the surplus is removed.
    TBCVs list{Bcv(9, 9, 9), Bcv(9, 9, 9), Bcv(9, 9, 9), Bcv(9, 9, 9), Bcv(9, 9, 9), Bcv(9, 9, 9)};
    BcvrToBcvs(r, list);
    EXPECT_EQ(list, (TBCVs{Bcv(43, 3, 35), Bcv(43, 3, 36), Bcv(43, 4, 1), Bcv(43, 4, 2)}));
    // A reference without an end is listed as it stands; a whole chapter is not expanded into
    // verses here.
    BcvrToBcvs({Bcv(43, 3, 0), 0}, list);
    EXPECT_EQ(list, TBCVs{Bcv(43, 3, 0)});
    // An end one verse before the start counts as 0 verses and gives an empty list; two before
    // would count as -1, and that throws.
    BcvrToBcvs({Bcv(43, 3, 5), Bcv(43, 3, 4)}, list);
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(BcvrToBcvs({Bcv(43, 3, 5), Bcv(43, 3, 3)}, list), ERangeError);
}

TEST(Ranges, ExpandChapterAndBookEndsToVerses)
{
    // Zeros widen outwards: at the start they become the first chapter or verse, at the end the
    // last. John 0:0 to 0:0 becomes 1:1 to 21:25, and ends that already name verses stay as they
    // are.
    struct Case { TBCVR in, out; };
    const Case cases[] = {
        {{Bcv(43, 0, 0), Bcv(43, 0, 0)}, {Bcv(43, 1, 1), Bcv(43, 21, 25)}},
        {{Bcv(43, 3, 0), Bcv(43, 5, 0)}, {Bcv(43, 3, 1), Bcv(43, 5, 47)}},
        {{Bcv(19, 119, 5), Bcv(19, 119, 9)}, {Bcv(19, 119, 5), Bcv(19, 119, 9)}},
        {{Bcv(1, 0, 0), Bcv(2, 0, 0)}, {Bcv(1, 1, 1), Bcv(2, 40, 38)}},
    };
    for (const Case& c : cases) {
        TBCVR r = c.in;
        ExpandBcvrToVerses(r);
        EXPECT_EQ(r, c.out) << std::hex << c.in.First;
    }
    TBCVRs rs{cases[0].in, cases[1].in};
    ExpandBcvrsToVerses(rs);
    EXPECT_EQ(rs, (TBCVRs{cases[0].out, cases[1].out}));
    // An end of 0 names no book to expand to. The error has to come before anything is written,
    // because the range is changed in place.
    TBCVR single{Bcv(43, 3, 16), 0};
    EXPECT_THROW(ExpandBcvrToVerses(single), ERangeError);
    EXPECT_EQ(single, MakeBcvr(Bcv(43, 3, 16), 0));  // left untouched on failure
}

TEST(Ranges, WholeChapterToVersesAndBack)
{
    struct Case { TBCVR in, out; };
    // Only a range that is exactly one whole chapter is turned into verses, whether its end is 0
    // or repeats the start. John 3 becomes 3:1 to 3:36; two chapters, a single verse or a whole
    // book stay unchanged.
    const Case toVerses[] = {
        {{Bcv(43, 3, 0), 0}, {Bcv(43, 3, 1), Bcv(43, 3, 36)}},
        {{Bcv(43, 3, 0), Bcv(43, 3, 0)}, {Bcv(43, 3, 1), Bcv(43, 3, 36)}},
        {{Bcv(43, 3, 0), Bcv(43, 4, 0)}, {Bcv(43, 3, 0), Bcv(43, 4, 0)}},  // not one chapter
        {{Bcv(43, 3, 16), 0}, {Bcv(43, 3, 16), 0}},
        {{Bcv(43, 0, 0), 0}, {Bcv(43, 0, 0), 0}},
    };
    for (const Case& c : toVerses) {
        TBCVR r = c.in;
        ChapterBcvrToVerses(r);
        EXPECT_EQ(r, c.out) << std::hex << c.in.First << "-" << c.in.Last;
    }
    // Collapsing needs both a start at verse 1 and an end at the chapter's last verse. John 5 has
    // 47 verses, so an end at 5:46 or a start at 3:2 leaves the range alone.
    const Case collapse[] = {
        {{Bcv(43, 3, 1), Bcv(43, 5, 47)}, {Bcv(43, 3, 0), Bcv(43, 5, 0)}},
        {{Bcv(43, 3, 1), Bcv(43, 3, 36)}, {Bcv(43, 3, 0), Bcv(43, 3, 0)}},
        {{Bcv(43, 3, 2), Bcv(43, 5, 47)}, {Bcv(43, 3, 2), Bcv(43, 5, 47)}},
        {{Bcv(43, 3, 1), Bcv(43, 5, 46)}, {Bcv(43, 3, 1), Bcv(43, 5, 46)}},
        {{Bcv(43, 3, 1), 0}, {Bcv(43, 3, 1), 0}},
    };
    for (const Case& c : collapse) {
        TBCVR r = c.in;
        CollapseBcvrToChapters(r);
        EXPECT_EQ(r, c.out) << std::hex << c.in.First << "-" << c.in.Last;
    }
}

TEST(Ranges, ClampVersesToTheChapter)
{
    // Verse 99 is cut back to 36, the last of John 3, and the count of 4 in the low byte has to
    // survive that.
    TBCVR r{Bcv(43, 3, 99) | 4, Bcv(43, 0, 99)};
    ClampBcvrVerses(r);
    EXPECT_EQ(r.First, Bcv(43, 3, 36) | 4);
    EXPECT_EQ(r.Last, Bcv(43, 0, 99));  // no chapter: nothing to clamp to
    TBCV ok = Bcv(43, 3, 16);
    ClampBcvVerse(ok);
    EXPECT_EQ(ok, Bcv(43, 3, 16));
}

TEST(Ranges, ShiftClampsVersesButNotRanges)
{
    EXPECT_EQ(ShiftBcv(Bcv(1, 1, 1), -5), Bcv(1, 1, 1));
    EXPECT_EQ(ShiftBcv(Bcv(66, 22, 21), 1), Bcv(66, 22, 21));
    EXPECT_EQ(ShiftBcv(Bcv(39, 4, 6), 1), Bcv(40, 1, 1));
    EXPECT_EQ(ShiftBcv(Bcv(1, 2, 1), -1), Bcv(1, 1, 31));
    // Adding INT_MAX to a verse index does not fit an int, so the limit must be applied without
    // computing that sum.
    EXPECT_EQ(ShiftBcv(Bcv(1, 1, 1), INT_MAX), Bcv(66, 22, 21));

    const TBCVR atEnd{Bcv(66, 22, 20), Bcv(66, 22, 21)};
    // A range that would run past the end stays where it is. Moving only its start would shorten
    // it from two verses to one.
    EXPECT_EQ(ShiftBcvr(atEnd, 1), atEnd);
    EXPECT_EQ(ShiftBcvr(atEnd, -2), MakeBcvr(Bcv(66, 22, 18), Bcv(66, 22, 19)));
    // A single verse comes back with its end filled in, even when it could not be moved.
    EXPECT_EQ(ShiftBcvr({Bcv(66, 22, 21), 0}, 3), MakeBcvr(Bcv(66, 22, 21), Bcv(66, 22, 21)));
    EXPECT_EQ(ShiftBcvr({Bcv(1, 1, 31), 0}, 1), MakeBcvr(Bcv(1, 2, 1), Bcv(1, 2, 1)));
}

TEST(RangeLists, RunsOfVerseAndChapterIndexes)
{
    // Starts with an unrelated entry, because the conversion replaces the list and does not append
    // to it.
    TBCVRs out{{Bcv(9, 9, 9), 0}};
    const std::vector<int> verses{5, 6, 7, 9};
    VerseIndexListToBcvrs(verses, out);
    EXPECT_EQ(out, (TBCVRs{VerseIndexesToBcvr(5, 7), VerseIndexesToBcvr(9, 9)}));
    EXPECT_EQ(out[1].First, out[1].Last);
    // A run goes on only while the next index is exactly one higher. The second 5 therefore closes
    // the first run and opens a new one that reaches 6.
    const std::vector<int> duplicate{5, 5, 6};
    VerseIndexListToBcvrs(duplicate, out);
    EXPECT_EQ(out, (TBCVRs{VerseIndexesToBcvr(5, 5), VerseIndexesToBcvr(5, 6)}));
    VerseIndexListToBcvrs({}, out);
    EXPECT_TRUE(out.empty());

    // Neighbouring chapters merge into one range from the first verse of the first to the last
    // verse of the last: 1 and 2 become Genesis 1:1 to 2:25, and 4 starts anew.
    const std::vector<int> chapters{1, 2, 4, 1189};
    ChapterIndexListToBcvrs(chapters, out);
    EXPECT_EQ(out, (TBCVRs{{Bcv(1, 1, 1), Bcv(1, 2, 25)}, {Bcv(1, 4, 1), Bcv(1, 4, 26)},
                           {Bcv(66, 22, 1), Bcv(66, 22, 21)}}));
}

TEST(RangeLists, AppendingRangesAndLists)
{
    TBCVRs list;
    AddBcvr({Bcv(1, 1, 1), 0}, list);
    // Source and target are the same vector here, so growing it may move the very elements being
    // copied.
    AddBcvrs(list, list);  // appending a list to itself doubles it
    EXPECT_EQ(list.size(), 2u);
    TBCVRsArray arr;
    AddToBcvrsArray(list, arr);
    // An empty list still takes a place of its own, so the positions of later entries are not
    // shifted.
    AddToBcvrsArray({}, arr);
    ASSERT_EQ(arr.size(), 2u);
    EXPECT_EQ(arr[0], list);
    EXPECT_TRUE(arr[1].empty());
}

namespace {
// One day of a plan, reduced to a single one-verse range so that each day can be told apart by its
// index.
TBCVRs Day(int verseIndex) { return {VerseIndexToBcvr(verseIndex)}; }
}

TEST(RangeLists, RepeatAnArrayOfDays)
{
    TBCVRsArray arr{Day(1), Day(2)};
    // The second argument is the final length, not a number of repetitions. Two days stretched to
    // five end in the middle of the cycle, and a smaller length cuts the array.
    RepeatBcvrsArray(arr, 5);
    EXPECT_EQ(arr, (TBCVRsArray{Day(1), Day(2), Day(1), Day(2), Day(1)}));
    RepeatBcvrsArray(arr, 1);
    EXPECT_EQ(arr, TBCVRsArray{Day(1)});
    EXPECT_THROW(RepeatBcvrsArray(arr, -1), ERangeError);

    // Nothing to repeat: a clear failure rather than a division by zero.
    TBCVRsArray empty;
    // Written out instead of using EXPECT_THROW because the message is examined. ERangeError is
    // caught first so that it cannot pass for the plain error.
    try {
        RepeatBcvrsArray(empty, 3);
        FAIL() << "lengthening an empty array must fail";
    } catch (const ERangeError&) {
        FAIL() << "expected a plain error with its own message";
    } catch (const EZvError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("empty")));
    }
    // Length 0 asks for nothing to be repeated, so the empty array is accepted.
    RepeatBcvrsArray(empty, 0);
    EXPECT_TRUE(empty.empty());
}

TEST(RangeLists, ZipTwoArraysOfDays)
{
    const TBCVRsArray a{Day(1), Day(2), Day(3)};
    const TBCVRsArray b{Day(10)};
    TBCVRsArray r;
    // With true the shorter array is repeated to the length of the longer one, so Day(10) joins
    // all three days.
    ZipBcvrsArrays(a, b, true, r);
    const TBCVRs withB1{VerseIndexToBcvr(1), VerseIndexToBcvr(10)};
    const TBCVRs withB2{VerseIndexToBcvr(2), VerseIndexToBcvr(10)};
    const TBCVRs withB3{VerseIndexToBcvr(3), VerseIndexToBcvr(10)};
    EXPECT_EQ(r, (TBCVRsArray{withB1, withB2, withB3}));
    EXPECT_EQ(b.size(), 1u);  // the caller's array is not lengthened

    // With false nothing is repeated: Day(10) joins the first day only, and the other two stay
    // alone.
    ZipBcvrsArrays(a, b, false, r);
    EXPECT_EQ(r, (TBCVRsArray{withB1, Day(2), Day(3)}));

    ZipBcvrsArrays(b, a, true, r);  // order of the parts follows the arguments
    EXPECT_EQ(r[2], (TBCVRs{VerseIndexToBcvr(10), VerseIndexToBcvr(3)}));

    // An empty side has nothing to repeat and simply adds nothing.
    ZipBcvrsArrays(a, {}, true, r);
    EXPECT_EQ(r, a);
    ZipBcvrsArrays({}, {}, true, r);
    EXPECT_TRUE(r.empty());

    TBCVRsArray inPlace = a;
    // The result goes into one of the inputs. It must be complete before that array is
    // overwritten, or later days would be read from changed data.
    ZipBcvrsArrays(inPlace, b, true, inPlace);
    EXPECT_EQ(inPlace, (TBCVRsArray{withB1, withB2, withB3}));
}
