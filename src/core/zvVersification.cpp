// The fixed versification as compile-time tables, and the conversions between packed
// references, verse indexes and chapter indexes.
#include "zvConst.h"
#include "zvErrors.h"

// --- Constant tables -------------------------------------------------------------------

constinit TBookInfo BookInfos[MaxBook + 1] = {
    {},  // unused: books count from 1
    {{}, 50, 0, {}},  // Genesis
    {{}, 40, 0, {}},  // Exodus
    {{}, 27, 0, {}},  // Leviticus
    {{}, 36, 0, {}},  // Numbers
    {{}, 34, 0, {}},  // Deuteronomy
    {{}, 24, 0, {}},  // Joshua
    {{}, 21, 0, {}},  // Judges
    {{}, 4, 0, {}},  // Ruth
    {{}, 31, 0, {}},  // 1 Samuel
    {{}, 24, 0, {}},  // 2 Samuel
    {{}, 22, 0, {}},  // 1 Kings
    {{}, 25, 0, {}},  // 2 Kings
    {{}, 29, 0, {}},  // 1 Chronicles
    {{}, 36, 0, {}},  // 2 Chronicles
    {{}, 10, 0, {}},  // Ezra
    {{}, 13, 0, {}},  // Nehemiah
    {{}, 10, 0, {}},  // Esther
    {{}, 42, 0, {}},  // Job
    {{}, 150, 0, {}},  // Psalms
    {{}, 31, 0, {}},  // Proverbs
    {{}, 12, 0, {}},  // Ecclesiastes
    {{}, 8, 0, {}},  // Song of Solomon
    {{}, 66, 0, {}},  // Isaiah
    {{}, 52, 0, {}},  // Jeremiah
    {{}, 5, 0, {}},  // Lamentations
    {{}, 48, 0, {}},  // Ezekiel
    {{}, 12, 0, {}},  // Daniel
    {{}, 14, 0, {}},  // Hosea
    {{}, 3, 0, {}},  // Joel
    {{}, 9, 0, {}},  // Amos
    {{}, 1, 0, {}},  // Obadiah
    {{}, 4, 0, {}},  // Jonah
    {{}, 7, 0, {}},  // Micah
    {{}, 3, 0, {}},  // Nahum
    {{}, 3, 0, {}},  // Habakkuk
    {{}, 3, 0, {}},  // Zephaniah
    {{}, 2, 0, {}},  // Haggai
    {{}, 14, 0, {}},  // Zechariah
    {{}, 4, 0, {}},  // Malachi
    {{}, 28, 1, {}},  // Matthew
    {{}, 16, 1, {}},  // Mark
    {{}, 24, 1, {}},  // Luke
    {{}, 21, 1, {}},  // John
    {{}, 28, 1, {}},  // Acts
    {{}, 16, 1, {}},  // Romans
    {{}, 16, 1, {}},  // 1 Corinthians
    {{}, 13, 1, {}},  // 2 Corinthians
    {{}, 6, 1, {}},  // Galatians
    {{}, 6, 1, {}},  // Ephesians
    {{}, 4, 1, {}},  // Philippians
    {{}, 4, 1, {}},  // Colossians
    {{}, 5, 1, {}},  // 1 Thessalonians
    {{}, 3, 1, {}},  // 2 Thessalonians
    {{}, 6, 1, {}},  // 1 Timothy
    {{}, 4, 1, {}},  // 2 Timothy
    {{}, 3, 1, {}},  // Titus
    {{}, 1, 1, {}},  // Philemon
    {{}, 13, 1, {}},  // Hebrews
    {{}, 5, 1, {}},  // James
    {{}, 5, 1, {}},  // 1 Peter
    {{}, 3, 1, {}},  // 2 Peter
    {{}, 5, 1, {}},  // 1 John
    {{}, 1, 1, {}},  // 2 John
    {{}, 1, 1, {}},  // 3 John
    {{}, 1, 1, {}},  // Jude
    {{}, 22, 1, {}},  // Revelation
};

// The King James Version's verse count of every chapter, by chapter index.
constexpr std::array<uint8_t, MaxChapterIndex + 1> VersesPerChapter = {
    0,  // unused: chapter indexes count from 1
    // 1 Genesis
    31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20,
    67, 34, 35, 46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34,
    31, 22, 33, 26,
    // 2 Exodus
    22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26, 36, 31, 33,
    18, 40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38,
    // 3 Leviticus
    17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27, 24, 33, 44,
    23, 55, 46, 34,
    // 4 Numbers
    54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30,
    25, 18, 65, 23, 31, 40, 16, 54, 42, 56, 29, 34, 13,
    // 5 Deuteronomy
    46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23, 22, 20, 22, 21, 20, 23, 30, 25,
    22, 19, 19, 26, 68, 29, 20, 30, 52, 29, 12,
    // 6 Joshua
    18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9, 45, 34, 16,
    33,
    // 7 Judges
    36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48, 25,
    // 8 Ruth
    22, 23, 18, 22,
    // 9 1 Samuel
    28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42, 15, 23, 29,
    22, 44, 25, 12, 25, 11, 31, 13,
    // 10 2 Samuel
    27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26, 22, 51, 39,
    25,
    // 11 1 Kings
    53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43, 29, 53,
    // 12 2 Kings
    18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21, 26, 20, 37,
    20, 30,
    // 13 1 Chronicles
    54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8, 30, 19, 32,
    31, 31, 32, 34, 21, 30,
    // 14 2 Chronicles
    17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19, 34, 11, 37, 20, 12, 21,
    27, 28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 27, 23,
    // 15 Ezra
    11, 70, 13, 24, 17, 22, 28, 36, 15, 44,
    // 16 Nehemiah
    11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31,
    // 17 Esther
    22, 23, 15, 17, 14, 14, 10, 17, 32, 3,
    // 18 Job
    22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29, 34, 30, 17,
    25, 6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17,
    // 19 Psalms
    6, 12, 8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9, 13, 31, 6, 10, 22,
    12, 14, 9, 11, 12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5, 26, 17, 11, 9, 14,
    20, 23, 19, 9, 6, 7, 23, 13, 11, 11, 17, 12, 8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20,
    28, 23, 10, 12, 20, 72, 13, 19, 16, 8, 18, 12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11,
    13, 12, 9, 9, 5, 8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10, 10, 9, 8, 18, 19, 2, 29, 176, 7,
    8, 9, 4, 8, 5, 6, 5, 6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13, 10, 7, 12, 15, 21, 10, 20,
    14, 9, 6,
    // 20 Proverbs
    33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30, 31, 29, 35,
    34, 28, 28, 27, 28, 27, 33, 31,
    // 21 Ecclesiastes
    18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14,
    // 22 Song of Solomon
    17, 17, 11, 16, 16, 13, 13, 14,
    // 23 Isaiah
    31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6, 17, 25, 18, 23,
    12, 21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31, 29, 25, 28, 28, 25, 13, 15,
    22, 26, 11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25, 24,
    // 24 Jeremiah
    19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18, 14, 30, 40,
    10, 38, 24, 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16, 18, 22, 13, 30, 5, 28,
    7, 47, 39, 46, 64, 34,
    // 25 Lamentations
    22, 22, 66, 22, 22,
    // 26 Ezekiel
    28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49, 32, 31, 49,
    27, 17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49, 26, 20, 27, 31, 25, 24,
    23, 35,
    // 27 Daniel
    21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13,
    // 28 Hosea
    11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9,
    // 29 Joel
    20, 32, 21,
    // 30 Amos
    15, 16, 15, 13, 27, 14, 17, 14, 15,
    // 31 Obadiah
    21,
    // 32 Jonah
    17, 10, 10, 11,
    // 33 Micah
    16, 13, 12, 13, 15, 16, 20,
    // 34 Nahum
    15, 13, 19,
    // 35 Habakkuk
    17, 20, 19,
    // 36 Zephaniah
    18, 15, 20,
    // 37 Haggai
    15, 23,
    // 38 Zechariah
    21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21,
    // 39 Malachi
    14, 17, 18, 6,
    // 40 Matthew
    25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34, 46, 46, 39,
    51, 46, 75, 66, 20,
    // 41 Mark
    45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20,
    // 42 Luke
    80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56,
    53,
    // 43 John
    51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31, 25,
    // 44 Acts
    26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38, 40, 30, 35,
    27, 27, 32, 44, 31,
    // 45 Romans
    32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27,
    // 46 1 Corinthians
    31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24,
    // 47 2 Corinthians
    24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14,
    // 48 Galatians
    24, 21, 29, 31, 26, 18,
    // 49 Ephesians
    23, 22, 21, 32, 33, 24,
    // 50 Philippians
    30, 30, 21, 23,
    // 51 Colossians
    29, 23, 25, 18,
    // 52 1 Thessalonians
    10, 20, 13, 18, 28,
    // 53 2 Thessalonians
    12, 17, 18,
    // 54 1 Timothy
    20, 15, 16, 16, 25, 21,
    // 55 2 Timothy
    18, 26, 17, 22,
    // 56 Titus
    16, 15, 15,
    // 57 Philemon
    25,
    // 58 Hebrews
    14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25,
    // 59 James
    27, 26, 18, 17, 20,
    // 60 1 Peter
    25, 25, 22, 19, 14,
    // 61 2 Peter
    21, 22, 18,
    // 62 1 John
    10, 29, 24, 21, 21,
    // 63 2 John
    13,
    // 64 3 John
    14,
    // 65 Jude
    25,
    // 66 Revelation
    20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15, 27, 21
};

namespace {
// The chapter counts by book, kept apart from BookInfos so that nothing written at run time
// can change what a reference means.
constexpr std::array<uint8_t, MaxBook + 1> ChapterCounts = {
    0, 50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5, 48, 12, 14, 3, 9, 1, 4, 7, 3, 3, 3, 2, 14, 4, 28, 16, 24, 21, 28, 16, 16, 13, 6,
    6, 4, 4, 5, 3, 6, 4, 3, 1, 13, 5, 5, 3, 5, 1, 1, 1, 22};

// Turns the chapter counts into running totals: entry b is the chapter index of the book's first
// chapter. Genesis starts at 1, Exodus at 1 + 50 = 51 and Leviticus at 51 + 40 = 91.
constexpr std::array<int16_t, MaxBook + 2> MakeBookFirstChapter()
{
    // Two entries more than there are books: index 0 is unused, and MaxBook + 1 marks the end, so
    // that entry b + 1 can be read for the last book as well.
    std::array<int16_t, MaxBook + 2> t{};
    t[1] = 1;
    for (int b = 2; b <= MaxBook + 1; ++b)
        t[b] = int16_t(t[b - 1] + ChapterCounts[b - 1]);
    return t;
}

// The same running total one level down: entry c is the verse index of the chapter's first verse.
// Genesis 1 starts at 1, Genesis 2 at 1 + 31 = 32 and Genesis 3 at 32 + 25 = 57.
constexpr std::array<int16_t, MaxChapterIndex + 2> MakeChapterFirstVerse()
{
    std::array<int16_t, MaxChapterIndex + 2> t{};
    t[1] = 1;
    // Runs one past the last chapter to store the end marker, which the search in
    // VerseIndexToChapterIndex relies on. The totals must stay within int16_t, at most 32767,
    // because the cast would hide an overflow.
    for (int c = 2; c <= MaxChapterIndex + 1; ++c)
        t[c] = int16_t(t[c - 1] + VersesPerChapter[c - 1]);
    return t;
}
}

// These two tables have to be defined before the functions below, which read them during
// compilation.
constexpr std::array<int16_t, MaxBook + 2> BookFirstChapter = MakeBookFirstChapter();
constexpr std::array<int16_t, MaxChapterIndex + 2> ChapterFirstVerse = MakeChapterFirstVerse();

namespace {
constexpr std::array<int16_t, MaxBook + 2> MakeBookFirstVerse()
{
    std::array<int16_t, MaxBook + 2> t{};
    // Goes through the book's first chapter: Exodus starts at chapter index 51, whose first verse
    // is 1534, as Genesis has 1533 verses. The entry for MaxBook + 1 takes the end marker of the
    // verse table and so is one past the last verse.
    for (int b = 1; b <= MaxBook + 1; ++b)
        t[b] = ChapterFirstVerse[BookFirstChapter[b]];
    return t;
}

// Book of every chapter index, so that finding a chapter's book is one look-up.
constexpr std::array<uint8_t, MaxChapterIndex + 1> MakeChapterBook()
{
    std::array<uint8_t, MaxChapterIndex + 1> t{};
    // Fills each book's run of chapter indexes, from its own first chapter up to but not including
    // the next book's: 1 to 50 get book 1, 51 to 90 get book 2. Entry 0 stays 0 and stands for no
    // book.
    for (int b = 1; b <= MaxBook; ++b)
        for (int c = BookFirstChapter[b]; c < BookFirstChapter[b + 1]; ++c)
            t[c] = uint8_t(b);
    return t;
}
constexpr std::array<uint8_t, MaxChapterIndex + 1> ChapterBook = MakeChapterBook();

// The two end markers prove the sums of the tables: the chapter counts must add up to
// MaxChapterIndex and the verse counts to MaxVerseIndex. A missing entry in VersesPerChapter would
// be filled with 0, make the sum too small and stop the build. Errors that cancel each other out,
// such as two swapped counts, are not noticed.
static_assert(BookFirstChapter[MaxBook + 1] == MaxChapterIndex + 1);
static_assert(ChapterFirstVerse[MaxChapterIndex + 1] == MaxVerseIndex + 1);
}

constexpr std::array<int16_t, MaxBook + 2> BookFirstVerse = MakeBookFirstVerse();

int ChapterVerseCount(int book, int chapter)
{
    // The book has to be checked first, because the limit for the chapter is read from
    // ChapterCounts[book].
    CheckRange(book, 1, MaxBook);
    CheckRange(chapter, 1, int(ChapterCounts[book]));
    // For Exodus 3 the index is 51 + 3 - 1 = 53, and the entry there is 22 verses.
    return VersesPerChapter[BookFirstChapter[book] + chapter - 1];
}

// --- Index conversions -----------------------------------------------------------------

namespace {
// The values must be in ascending order. Gives the position of the key or, when it is absent, of
// the first larger value. The result alone does not say whether the key was found, so the caller
// has to compare the value at that position. Among equal values it may be the position of
// whichever one the halving meets first.
template <typename T>
int BinarySearch(std::span<const T> values, int key)
{
    int lo = 0;
    int hi = int(values.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (values[mid] < key)
            lo = mid + 1;
        else if (values[mid] > key)
            hi = mid - 1;
        else
            return mid;
    }
    // When the loop ends without a match, lo is the place where the key would be inserted. In 10,
    // 20, 30 the key 25 gives 2. The key 35 leaves lo at 3, past the end, and is brought back to
    // 2, the last position. An empty span gives 0, which is then no readable position.
    const int high = int(values.size()) - 1;
    return lo > high ? (high < 0 ? 0 : high) : lo;
}
}

namespace GlobalUtils {

int BinarySearchWords(std::span<const int16_t> values, int key)
{
    // The key stays an int, so one outside the 16-bit range is compared by its true value and not
    // cut down first.
    return BinarySearch(values, key);
}

int BinarySearchInts(std::span<const int32_t> values, int key)
{
    return BinarySearch(values, key);
}

int EncodeVerseIndex(int book, int chapter, int verse)
{
    // The order of the tests matters: the book is known to be valid before it indexes
    // ChapterCounts, and the chapter before it is used for ci below. An impossible reference gives
    // -1 here, while ChapterVerseCount puts its arguments through CheckRange.
    if (book < 1 || book > MaxBook || chapter < 1 || chapter > ChapterCounts[book])
        return -1;
    const int ci = BookFirstChapter[book] + chapter - 1;
    if (verse < 1 || verse > VersesPerChapter[ci])
        return -1;
    // Exodus 3:5 has chapter index 53, whose first verse is 1534 + 22 + 25 = 1581, so its verse
    // index is 1581 + 5 - 1 = 1585.
    return ChapterFirstVerse[ci] + verse - 1;
}

int VerseIndexToChapterIndex(int verseIndex)
{
    CheckRange(verseIndex, INT16_MIN, MaxVerseIndex);  // a verse index is a 16-bit value
    // Zero and negative indexes mean no verse and give chapter index 0, which ChapterIndexToBook
    // in turn maps to book 0.
    if (verseIndex < 1)
        return 0;
    // Searched from chapter index 1: the position of an equal first verse is the chapter
    // just before index + 1; otherwise the first larger entry follows the wanted chapter.
    const std::span<const int16_t> firsts(ChapterFirstVerse.data() + 1, MaxChapterIndex + 1);
    // The span leaves out the unused entry 0 but includes the end marker, MaxVerseIndex + 1. A
    // verse of the last chapter therefore always finds a larger or equal entry, and the clamping
    // in BinarySearch never comes into play.
    const int pos = BinarySearchWords(firsts, verseIndex);
    // Span position p holds the first verse of chapter index p + 1. Verse index 32 equals the
    // entry at position 1 and gives chapter index 2. Verse index 40 is not in the table; the first
    // larger entry, 57, is at position 2, which is already the number of the chapter before it.
    return firsts[pos] == verseIndex ? pos + 1 : pos;
}

int ChapterIndexToBook(int chapterIndex)
{
    // Chapter index 0, the answer for no verse, passes through as book 0 and does not reach the
    // range check. Only indexes above MaxChapterIndex are out of range here.
    if (chapterIndex < 1)
        return 0;
    return ChapterBook[CheckRange(chapterIndex, 1, MaxChapterIndex)];
}

int VerseIndexToBook(int verseIndex)
{
    // Inherits the limits of both steps: below 1 gives 0, and above MaxVerseIndex fails the range
    // check of the first step.
    return ChapterIndexToBook(VerseIndexToChapterIndex(verseIndex));
}

int ChapterIndexToChapter(int chapterIndex)
{
    // Stricter than ChapterIndexToBook: 0 is out of range here, as there is no chapter number to
    // give for it.
    CheckRange(chapterIndex, 1, MaxChapterIndex);
    // Chapter index 53 belongs to book 2, which starts at 51, so the chapter is 53 - 51 + 1 = 3.
    return chapterIndex - BookFirstChapter[ChapterBook[chapterIndex]] + 1;
}

int ChapterToChapterIndex(int book, int chapter)
{
    // The book may be one past the last: with chapter 1 that gives MaxChapterIndex + 1, usable as
    // an end bound. The chapter is not checked against the book, so chapter 0 gives the last
    // chapter of the book before, and Genesis 51 gives index 51, which is Exodus 1. Use
    // EncodeVerseIndex where an impossible reference must be recognised.
    return BookFirstChapter[CheckRange(book, 1, MaxBook + 1)] + chapter - 1;
}

int VerseIndexToVerse(int verseIndex)
{
    // Needed because the chapter search accepts values below 1 and answers 0, for which there is
    // no verse number.
    CheckRange(verseIndex, 1, MaxVerseIndex);
    // Verse index 1585 lies in chapter index 53, which starts at 1581, so the verse is 1585 - 1581
    // + 1 = 5.
    return verseIndex - ChapterFirstVerse[VerseIndexToChapterIndex(verseIndex)] + 1;
}

void DecodeVerseIndexWord(int verseIndex, uint16_t& book, uint8_t& chapter, uint8_t& verse)
{
    CheckRange(verseIndex, 1, MaxVerseIndex);
    // One search serves all three results; calling the separate conversions would repeat it for
    // each part. After the check above ci is at least 1, so the book is never 0.
    const int ci = VerseIndexToChapterIndex(verseIndex);
    const int b = ChapterBook[ci];
    book = uint16_t(b);
    // The casts lose nothing: the largest chapter number in the tables is 150 and the largest
    // verse number is 176, both below 256.
    chapter = uint8_t(ci - BookFirstChapter[b] + 1);
    verse = uint8_t(verseIndex - ChapterFirstVerse[ci] + 1);
}

void DecodeVerseIndex(int verseIndex, uint8_t& book, uint8_t& chapter, uint8_t& verse)
{
    // A uint16_t reference cannot bind to the caller's uint8_t, so the book goes through a local
    // variable. With book numbers up to 66 the narrowing below keeps the value.
    uint16_t b = 0;
    DecodeVerseIndexWord(verseIndex, b, chapter, verse);
    book = uint8_t(b);
}

}
