#pragma once
// Verse references and the program's one fixed versification.
//
// Every verse the program shows, stores or searches is mapped onto the King James
// Version's division: 66 books (Protestant order), 1,189 chapters and 31,102 verses.
// A verse is carried either packed (TBCV), as a range of two packed references (TBCVR),
// as an absolute verse index 1..31102 or as an absolute chapter index 1..1189. The
// conversions here are table look-ups that allocate nothing; they are called while
// rendering, searching and navigating.
//
// Two text forms of references live here too: the storage form ("43.3.16-43.4.2") that
// settings, links and module data use and that must read back exactly, and the display
// form ("John 3:16-4:2") built from the current language's book names and separators.
//
// Table layout: all tables are indexed from 1 as the references count (entry 0 is unused),
// with one sentinel entry past the end where a running sum needs it. The tables are
// constants built at compile time, so they are ready before any other code runs and may be
// read from any thread. Only the book names in BookInfos change at run time: the language
// loader writes them on the GUI thread (see BookInfos).
#include <array>
#include <cstdint>
#include <span>
#include <vector>
#include <QByteArray>
#include <QString>

class TVolume;

// ---------------------------------------------------------------------------------------
// Types

// Packed reference: book (bits 31-24, 0 = none), chapter (23-16, 0 = whole book), verse
// (15-8, 0 = whole chapter), count byte (7-0; 0 in a plain reference, else the number of
// verses following the first). Comparing two values as unsigned integers orders them by
// book, chapter, verse, count.
using TBCV = uint32_t;

// A verse range. Last 0 (or equal to First) means First alone; both 0 is a cleared range.
struct TBCVR {
    TBCV First = 0;
    TBCV Last = 0;
    friend bool operator==(const TBCVR&, const TBCVR&) = default;
};

using TBCVs = std::vector<TBCV>;
using TBCVRs = std::vector<TBCVR>;
using TBCVRsArray = std::vector<TBCVRs>;  // e.g. one list of ranges per reading-plan day

// A verse handed to a Bible pane with the search hits to mark in it. The three hit arrays
// have the same length and are sorted together by start offset by whoever fills them.
struct TVsRef {
    int16_t VerseIndex = 0;
    std::vector<int32_t> HitStarts;      // 0-based offsets in the verse's plain text
    std::vector<int32_t> HitEnds;        // offsets just past each hit
    std::vector<int32_t> HitQueryWords;  // which distinct query word (from 0) made the hit
    TVolume* Volume = nullptr;           // the volume to show it in; not owned, may be null
    std::vector<QByteArray> StrongNumbers;
    std::vector<QString> MorphCodes;
    bool IgnoreCase = false;  // the ignore-case option of the search that filled MorphCodes
};
using TVsRefArray = std::vector<TVsRef>;

struct TBookName {
    QString Name;
};

// Names holds one entry per name style 0..3; entry 0 stays empty, the language loader fills
// 1..3. It is a fixed array of four rather than a growable list: every book always has
// exactly these four slots, so readers may index 0..3 without a length check.
struct TBookInfo {
    QString Name;             // display name in the language's default style; empty until loaded
    uint8_t ChapterCount = 0;
    uint8_t NewTestament = 0;  // 0 for books 1-39, 1 for books 40-66
    std::array<TBookName, 4> Names;
};

constexpr int MaxBook = 66;
constexpr int MaxChapterIndex = 1189;
constexpr int MaxVerseIndex = 31102;

// ---------------------------------------------------------------------------------------
// Tables

// One entry per book, BookInfos[1] .. BookInfos[66]; BookInfos[0] is unused. A plain global
// array (not an accessor) so that the language loader can assign Name and Names[1..3] in
// place. It is constant-initialised, so it exists before any start-up code runs.
// ChapterCount and NewTestament are never changed; the reference operations below read
// their own constant copy of the chapter counts, never this array.
extern TBookInfo BookInfos[MaxBook + 1];

// Verse count by chapter index, [1..1189].
extern const std::array<uint8_t, MaxChapterIndex + 1> VersesPerChapter;
// Chapter index of each book's first chapter, [1..67]; [67] = 1190 is the sentinel.
extern const std::array<int16_t, MaxBook + 2> BookFirstChapter;
// Verse index of each chapter's first verse, [1..1190]; [1190] = 31103 is the sentinel.
extern const std::array<int16_t, MaxChapterIndex + 2> ChapterFirstVerse;
// Verse index of each book's first verse, [1..67]; [67] = 31103 is the sentinel.
extern const std::array<int16_t, MaxBook + 2> BookFirstVerse;

// Verse count of a chapter of a book. Range error unless book is 1..66 and chapter
// 1..the book's chapter count (reading past a book's end would silently give the next
// book's counts).
int ChapterVerseCount(int book, int chapter);

// ---------------------------------------------------------------------------------------
// Text conventions, set to their defaults at start; the language and the settings replace
// them on the GUI thread. (Dynamically initialised: not for use by other static initialisers.)
extern QString ChapterVerseSeparator;  // ":"
extern QString VerseSpanSeparator;     // "-"
extern QString NativeDigits;           // the language's characters for 0..9, "0123456789"

// ---------------------------------------------------------------------------------------
// Parts of a packed reference

inline int BcvBook(TBCV v) { return int(v >> 24); }
inline int BcvChapter(TBCV v) { return int((v >> 16) & 0xFF); }
inline int BcvVerse(TBCV v) { return int((v >> 8) & 0xFF); }
inline int BcvCount(TBCV v) { return int(v & 0xFF); }

// ---------------------------------------------------------------------------------------
// Making and clearing references. Parts outside 0..255 are a range error.

TBCV MakeBcv(int book, int chapter, int verse);
TBCV VerseIndexToBcv(int verseIndex);
int BcvToVerseIndex(TBCV bcv);  // -1 unless it names one verse (count byte ignored)
void ClearBcv(TBCV& bcv);
void ClearBcvr(TBCVR& r);
TBCVR BcvToBcvr(TBCV bcv);  // both ends set to bcv
TBCVR MakeBcvr(TBCV first, TBCV last);
TBCVR VerseIndexesToBcvr(int first, int last);  // last 0: Last taken from first
TBCVR VerseIndexToBcvr(int verseIndex);
TBCVRs BcvrToBcvrs(const TBCVR& r);
TBCVRs BcvsToBcvrs(const TBCVs& bcvs);  // (value, 0) per element
TVsRefArray VsRefToVsRefArray(const TVsRef& ref);
TVsRefArray VerseIndexToVsRefArray(int verseIndex);

// ---------------------------------------------------------------------------------------
// Tests; invalid input is never an error here.

bool IsValidBcv(TBCV bcv);  // verse 0 (whole chapter) is valid
bool IsValidBcvr(const TBCVR& r);
bool SameBcvr(const TBCVR& a, const TBCVR& b);  // a Last of 0 counts as its First

// ---------------------------------------------------------------------------------------
// Counted references: a range squeezed into one TBCV by its count byte (at most 255).

TBCV BcvrToCountedBcv(const TBCVR& r);  // Last before First: range error
TBCVR CountedBcvToBcvr(TBCV bcv);

// ---------------------------------------------------------------------------------------
// Expanding and reshaping ranges

int BcvrVerseCount(const TBCVR& r);
// Every verse from First to Last. Last one verse before First gives an empty list;
// further before is a range error.
void BcvrToBcvs(const TBCVR& r, TBCVs& out);
// Fills missing chapter/verse parts so both ends name verses; Last must name a book 1..66.
void ExpandBcvrToVerses(TBCVR& r);
void ExpandBcvrsToVerses(TBCVRs& rs);
// A single whole chapter becomes its first to last verse; anything else stays.
void ChapterBcvrToVerses(TBCVR& r);
void ChapterBcvrsToVerses(TBCVRs& rs);
// A range from a chapter's first verse to another chapter's last becomes whole chapters.
void CollapseBcvrToChapters(TBCVR& r);
// A verse past its chapter's end becomes the last verse (count byte kept). A chapter past
// its book's end is a range error rather than a clamp against some other chapter.
void ClampBcvVerse(TBCV& bcv);
void ClampBcvrVerses(TBCVR& r);

// ---------------------------------------------------------------------------------------
// Shifting by N verses (N < 0: backwards)

TBCV ShiftBcv(TBCV bcv, int n);  // clamps to Genesis 1:1 .. Revelation 22:21
// A range moves only when both ends stay inside the Bible; otherwise it is returned as is.
TBCVR ShiftBcvr(const TBCVR& r, int n);

// ---------------------------------------------------------------------------------------
// Building range lists. Both list builders clear the result first; a run is a stretch of
// consecutive indexes (a duplicate or a gap starts a new run).

void VerseIndexListToBcvrs(std::span<const int> verseIndexes, TBCVRs& out);
void ChapterIndexListToBcvrs(std::span<const int> chapterIndexes, TBCVRs& out);
void AddBcvr(const TBCVR& r, TBCVRs& list);
void AddBcvrs(const TBCVRs& source, TBCVRs& list);
void AddToBcvrsArray(const TBCVRs& ranges, TBCVRsArray& arr);
// Sets the length to count; new entries repeat the old ones in order. Lengthening an
// empty array has nothing to repeat and raises EZvError; a negative count is a range error.
void RepeatBcvrsArray(TBCVRsArray& arr, int count);
// Entry i of r is a[i]'s ranges followed by b[i]'s. With repeatShorter the shorter input is
// repeated to the longer one's length (an empty input contributes nothing).
void ZipBcvrsArrays(const TBCVRsArray& a, const TBCVRsArray& b, bool repeatShorter, TBCVRsArray& r);

// ---------------------------------------------------------------------------------------
// Storage form: "book.chapter.verse[-...]" in decimal.

QByteArray BcvToStr(TBCV bcv);    // count byte not written
QByteArray BcvrToStr(const TBCVR& r);
// Decimal texts to a reference. Text that is no integer raises EConvertError, a value
// outside 0..255 ERangeError. Converted verse first, then chapter, then book.
TBCV StrToBcv(const QByteArray& book, const QByteArray& chapter, const QByteArray& verse);
// Reads the first reference found in the text ("43.3.16", "43.3.16-4.2", "43_3_16_4_2",
// ...); never raises: unreadable text gives a cleared range.
TBCVR StrToBcvr(const QByteArray& text);
TBCVRs StrsToBcvrs(const std::vector<QString>& texts);

// ---------------------------------------------------------------------------------------
// Index conversions. Tables are range-checked: a book, chapter index or verse index
// outside its table raises ERangeError.

namespace GlobalUtils {
// -1 when any part is 0 or beyond the versification.
int EncodeVerseIndex(int book, int chapter, int verse);
// Verse index 1..31102 to its parts; anything else is a range error.
void DecodeVerseIndex(int verseIndex, uint8_t& book, uint8_t& chapter, uint8_t& verse);
void DecodeVerseIndexWord(int verseIndex, uint16_t& book, uint8_t& chapter, uint8_t& verse);
// 0 for an index below 1; range error above 31102.
int VerseIndexToChapterIndex(int verseIndex);
// 0 for an index below 1; range error above 1189.
int ChapterIndexToBook(int chapterIndex);
// 0 for an index below 1; range error above 31102.
int VerseIndexToBook(int verseIndex);
int ChapterIndexToChapter(int chapterIndex);           // chapter index must be 1..1189
int ChapterToChapterIndex(int book, int chapter);      // book 1..67, chapter unchecked
int VerseIndexToVerse(int verseIndex);                 // verse index must be 1..31102
// Position of an element equal to key in an ascending array; otherwise the position of the
// first larger element, but at most the last position (and 0 for an empty array).
int BinarySearchWords(std::span<const int16_t> values, int key);
int BinarySearchInts(std::span<const int32_t> values, int key);

// ---------------------------------------------------------------------------------------
// Display form, from BookInfos names and the text conventions above. Name style 0 writes
// no book name; 1..3 pick BookInfos[book].Names[style]. A book outside 1..66 in a
// non-empty reference is a range error.

QString BcvrToDisplayText(const TBCVR& r, int nameStyle);      // style above 3: range error
QString BcvrsToDisplayText(const TBCVRs& rs, int nameStyle);   // joined by "; "
// lastVerseIndex 0 or negative: the first verse alone. Styles above 3 are lowered to 3.
QString VerseRangeToDisplayText(int firstVerseIndex, int nameStyle, int lastVerseIndex);
QString ChapterIndexToDisplayText(int chapterIndex);  // "Genesis 50"
// Greek alphabetic numeral with the numeral sign, for chapter numbers: 1 "α'", 12 "ιβ'",
// 150 "ρν'". Ninety is written "¬" (U+00AC) and six "σ" (U+03C3): a reader of these texts
// must accept them. Hundreds: 100-199 "ρ", 200-255 "σ" (so exactly 200, "σ'", reads the same
// as six; chapter numbers never go that high). 0 gives "'" alone; above 255 a range error.
QString GreekNumeral(int value);

// Digits of the current language (NativeDigits).
bool IsDigitChar(QChar c);           // ASCII digits and NativeDigits characters
QChar GetDigitChar(int digit);       // range error outside 0..9
QString IntToDigits(int value);      // negative: range error
int DigitsToInt(const QString& text);  // native and ASCII digits; EConvertError otherwise
}
