// Verse references: making, testing and reshaping packed references and ranges, and their
// storage and display text forms. The versification tables are in zvVersification.cpp.
#include "zvConst.h"
#include <algorithm>
#include <climits>
#include "zvErrors.h"
#include "zvPcre.h"

// Packs book, chapter and verse into one 32-bit value whose low byte can hold a count, and pairs
// two such values into ranges where a Last of 0 means there is no separate end. Arithmetic goes
// through the running verse index: a reference is encoded, moved or counted as an integer, then
// decoded again. Storage text uses plain digits and dots and is read back by pattern matching.
// Display text is built from the book tables and from the separators and digits below, which are
// changeable globals shared by the text functions.
QString ChapterVerseSeparator = QStringLiteral(":");
QString VerseSpanSeparator = QStringLiteral("-");
// The position of a character is its digit value, so the ten digits must stand in order from zero
// to nine.
QString NativeDigits = QStringLiteral("0123456789");

namespace {

// From the top byte down a reference holds book, chapter, verse and count, so 1.2.3 without a
// count is 0x01020300.
constexpr TBCV VerseMask = 0xFF00u;
constexpr TBCV ChapterMask = 0xFF0000u;
constexpr TBCV CountMask = 0xFFu;

// Replaces only the verse byte and keeps the count. The range check comes before the shift because
// a larger number would spill into the chapter byte.
TBCV WithVerse(TBCV bcv, int verse)
{
    return (bcv & ~VerseMask) | (TBCV(CheckRange(verse, 0, 255)) << 8);
}

TBCV WithChapter(TBCV bcv, int chapter)
{
    return (bcv & ~ChapterMask) | (TBCV(CheckRange(chapter, 0, 255)) << 16);
}

// Chapter count of a book already known to be 1..66.
int BookChapterCount(int book)
{
    // The table needs one entry beyond the last book, since a book's count is the distance to the
    // start of the next one.
    return BookFirstChapter[book + 1] - BookFirstChapter[book];
}

// Reference in canonical order without looking at the count byte.
bool IsAfter(TBCV a, TBCV b)
{
    return (a >> 8) > (b >> 8);
}

// Takes 64 bits so that callers can add a shift to an index without overflowing before the limit
// is applied.
int64_t ClampToBible(int64_t verseIndex)
{
    return std::clamp<int64_t>(verseIndex, 1, MaxVerseIndex);
}

// Optional blanks, an optional sign and decimal digits, nothing else, within int range.
bool TryStrToInt(const QByteArray& text, int& value)
{
    // Blanks are skipped only in front; a blank after the digits makes the text invalid. On
    // failure value is left as it was.
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= n)
        return false;
    int64_t v = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        // Lets 2147483648 through for now, because with a minus sign it is the smallest int; the
        // later test refuses it when positive. Stopping here also keeps long digit strings from
        // overflowing v.
        if (v > int64_t(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

int StrToInt(const QByteArray& text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
    return v;
}

// Removes characters up to and including the blank from both ends.
QString TrimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from].unicode() <= ' ')
        ++from;
    while (to > from && s[to - 1].unicode() <= ' ')
        --to;
    return s.mid(from, to - from);
}

// Returns a reference into the book table, so no name is copied. Style 0 is a valid index here,
// although BcvrToDisplayText writes no leading name for it.
const QString& BookNameOfStyle(int book, int nameStyle)
{
    return BookInfos[CheckRange(book, 1, MaxBook)].Names[size_t(CheckRange(nameStyle, 0, 3))].Name;
}

}

// --- Making and clearing references -----------------------------------------------------

TBCV MakeBcv(int book, int chapter, int verse)
{
    // Only byte ranges are checked, not whether the verse exists; IsValidBcv does that. A verse of
    // 0 stands for the whole chapter, and a chapter of 0 for the whole book.
    return (TBCV(CheckRange(book, 0, 255)) << 24) | (TBCV(CheckRange(chapter, 0, 255)) << 16)
         | (TBCV(CheckRange(verse, 0, 255)) << 8);
}

TBCV VerseIndexToBcv(int verseIndex)
{
    uint8_t b = 0, c = 0, v = 0;
    GlobalUtils::DecodeVerseIndex(verseIndex, b, c, v);
    return (TBCV(b) << 24) | (TBCV(c) << 16) | (TBCV(v) << 8);
}

int BcvToVerseIndex(TBCV bcv)
{
    // The count byte plays no part in the index, so a round trip through it returns the reference
    // with count 0.
    return GlobalUtils::EncodeVerseIndex(BcvBook(bcv), BcvChapter(bcv), BcvVerse(bcv));
}

void ClearBcv(TBCV& bcv) { bcv = 0; }
void ClearBcvr(TBCVR& r) { r = TBCVR(); }
TBCVR BcvToBcvr(TBCV bcv) { return {bcv, bcv}; }
TBCVR MakeBcvr(TBCV first, TBCV last) { return {first, last}; }

TBCVR VerseIndexesToBcvr(int first, int last)
{
    // A last index of 0 means a single verse, and both ends are then set to the first.
    return {VerseIndexToBcv(first), VerseIndexToBcv(last != 0 ? last : first)};
}

TBCVR VerseIndexToBcvr(int verseIndex) { return VerseIndexesToBcvr(verseIndex, verseIndex); }
TBCVRs BcvrToBcvrs(const TBCVR& r) { return {r}; }

// Leaves Last at 0, whereas BcvToBcvr repeats the reference. Both forms mean one reference, so
// compare ranges with SameBcvr rather than field by field.
TBCVRs BcvsToBcvrs(const TBCVs& bcvs)
{
    TBCVRs out;
    out.reserve(bcvs.size());
    for (TBCV b : bcvs)
        out.push_back({b, 0});
    return out;
}

TVsRefArray VsRefToVsRefArray(const TVsRef& ref) { return {ref}; }

TVsRefArray VerseIndexToVsRefArray(int verseIndex)
{
    TVsRef ref;
    // The field is 16 bits wide, so the index is checked before the narrowing cast.
    ref.VerseIndex = int16_t(CheckRange(verseIndex, INT16_MIN, INT16_MAX));
    return {ref};
}

// --- Tests ------------------------------------------------------------------------------

bool IsValidBcv(TBCV bcv)
{
    const int book = BcvBook(bcv);
    const int chapter = BcvChapter(bcv);
    // The book is tested first because the chapter count lookup needs a book within the table. A
    // chapter of 0 fails, so a whole-book reference is not valid here, while a whole chapter is.
    if (book < 1 || book > MaxBook || chapter < 1 || chapter > BookChapterCount(book))
        return false;
    const int verse = BcvVerse(bcv);
    // Chapters are numbered through the whole Bible: if a book starts at chapter index 51, its
    // chapter 3 is entry 53.
    return verse == 0 || verse <= VersesPerChapter[BookFirstChapter[book] + chapter - 1];
}

// The order test can compare packed values directly because book, chapter and verse sit in falling
// order of weight.
bool IsValidBcvr(const TBCVR& r)
{
    if (!IsValidBcv(r.First))
        return false;
    if (r.Last == 0)
        return true;
    // The end of a range must be a verse; a whole chapter is allowed only at the start.
    return IsValidBcv(r.Last) && r.First <= r.Last && BcvVerse(r.Last) >= 1;
}

bool SameBcvr(const TBCVR& a, const TBCVR& b)
{
    // A missing end is read as the start, so {x, 0} equals {x, x}.
    const TBCV lastA = a.Last != 0 ? a.Last : a.First;
    const TBCV lastB = b.Last != 0 ? b.Last : b.First;
    return a.First == b.First && lastA == lastB;
}

// --- Counted references -----------------------------------------------------------------

TBCV BcvrToCountedBcv(const TBCVR& r)
{
    const TBCV first = r.First & ~CountMask;
    if (r.Last == 0)
        return first;
    // The count is the number of verses after the first: 1.1.1-1.1.3 stores 2. A reversed range
    // gives a negative number and is refused.
    const int count = BcvToVerseIndex(r.Last) - BcvToVerseIndex(r.First);
    if (count < 0)
        throw ERangeError();
    // One byte holds at most 255, so a range of 300 verses is stored as its first 256.
    return first | TBCV(std::min(count, 255));
}

TBCVR CountedBcvToBcvr(TBCV bcv)
{
    const int count = BcvCount(bcv);
    if (count == 0)
        return {bcv, 0};
    // Reverses BcvrToCountedBcv: 1.1.1 with count 2 ends at 1.1.3. First keeps its count byte.
    return {bcv, VerseIndexToBcv(BcvToVerseIndex(bcv) + count)};
}

// --- Expanding and reshaping ranges -----------------------------------------------------

int BcvrVerseCount(const TBCVR& r)
{
    if (r.Last == 0 || r.Last == r.First)
        return 1;
    return BcvToVerseIndex(r.Last) - BcvToVerseIndex(r.First) + 1;
}

void BcvrToBcvs(const TBCVR& r, TBCVs& out)
{
    // A single reference is copied as it stands, including a verse of 0 or a count byte; longer
    // ranges are rebuilt from verse indexes and carry no count.
    if (r.Last == 0 || r.Last == r.First) {
        out.assign(1, r.First);
        return;
    }
    const int first = BcvToVerseIndex(r.First);
    const int count = BcvToVerseIndex(r.Last) - first + 1;
    if (count < 0)
        throw ERangeError();
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        out[size_t(i)] = VerseIndexToBcv(first + i);
}

void ExpandBcvrToVerses(TBCVR& r)
{
    // Works on copies and assigns both ends at the end, so an exception on the way leaves the
    // range unchanged.
    TBCV first = r.First;
    if (BcvChapter(first) == 0)
        first = WithChapter(first, 1);
    if (BcvVerse(first) == 0)
        first = WithVerse(first, 1);

    TBCV last = r.Last;
    // Last must name a book; a Last of 0 falls outside this check, so single references need their
    // end filled in first.
    const int book = CheckRange(BcvBook(last), 1, MaxBook);
    // The chapter must be settled before the verse, because the last verse depends on it. For a
    // book of 50 chapters whose last has 26 verses, 1.0.0-1.0.0 becomes 1.1.1-1.50.26.
    if (BcvChapter(last) == 0)
        last = WithChapter(last, BookChapterCount(book));
    if (BcvVerse(last) == 0)
        last = WithVerse(last, ChapterVerseCount(book, BcvChapter(last)));
    r = {first, last};
}

void ExpandBcvrsToVerses(TBCVRs& rs)
{
    for (TBCVR& r : rs)
        ExpandBcvrToVerses(r);
}

void ChapterBcvrToVerses(TBCVR& r)
{
    const TBCV f = r.First;
    // Only a lone whole chapter is expanded; whole books, verses and true ranges pass through
    // untouched. With 25 verses in the chapter, 1.2.0 becomes 1.2.1-1.2.25.
    if (BcvBook(f) == 0 || BcvChapter(f) == 0 || BcvVerse(f) != 0 || (r.Last != 0 && r.Last != f))
        return;
    const int lastVerse = ChapterVerseCount(BcvBook(f), BcvChapter(f));
    r.First = WithVerse(f, 1);
    r.Last = WithVerse(f, lastVerse);
}

void ChapterBcvrsToVerses(TBCVRs& rs)
{
    for (TBCVR& r : rs)
        ChapterBcvrToVerses(r);
}

void CollapseBcvrToChapters(TBCVR& r)
{
    // The first test also turns away a Last of 0 and single verses.
    if (r.First >= r.Last || BcvVerse(r.First) != 1 || BcvVerse(r.Last) == 0)
        return;
    // Collapsing needs the end to be the last verse of its own chapter, which may be a later one:
    // 1.1.1-1.2.25 becomes 1.1.0-1.2.0 if chapter 2 has 25 verses. IsValidBcvr refuses such an
    // end, and ExpandBcvrToVerses restores the verses.
    if (BcvVerse(r.Last) != ChapterVerseCount(BcvBook(r.Last), BcvChapter(r.Last)))
        return;
    r.First = WithVerse(r.First, 0);
    r.Last = WithVerse(r.Last, 0);
}

void ClampBcvVerse(TBCV& bcv)
{
    const int book = BcvBook(bcv);
    const int chapter = BcvChapter(bcv);
    // Without a book and chapter there is no verse count to look up. This also lets
    // ClampBcvrVerses pass a Last of 0.
    if (book == 0 || chapter == 0)
        return;
    const int count = ChapterVerseCount(book, chapter);
    if (BcvVerse(bcv) > count)
        bcv = WithVerse(bcv, count);
}

void ClampBcvrVerses(TBCVR& r)
{
    ClampBcvVerse(r.First);
    ClampBcvVerse(r.Last);
}

// --- Shifting ---------------------------------------------------------------------------

TBCV ShiftBcv(TBCV bcv, int n)
{
    // Stops at the first or last verse of the Bible instead of failing.
    return VerseIndexToBcv(int(ClampToBible(int64_t(BcvToVerseIndex(bcv)) + n)));
}

TBCVR ShiftBcvr(const TBCVR& r, int n)
{
    if (r.Last == 0) {
        const TBCV moved = ShiftBcv(r.First, n);
        return {moved, moved};
    }
    const int64_t first = int64_t(BcvToVerseIndex(r.First)) + n;
    const int64_t last = int64_t(BcvToVerseIndex(r.Last)) + n;
    // A range moves whole or not at all; clamping its ends separately would change its length.
    if (first != ClampToBible(first) || last != ClampToBible(last))
        return r;
    return {VerseIndexToBcv(int(first)), VerseIndexToBcv(int(last))};
}

// --- Building range lists ---------------------------------------------------------------

namespace {
// Calls add(first, last) for every run of consecutive values.
template <typename Add>
void ForEachRun(std::span<const int> values, Add add)
{
    // Only a step of exactly +1 continues a run, and the input is not sorted here. The values 3,
    // 4, 5, 5, 9 give (3,5), (5,5) and (9,9).
    size_t i = 0;
    while (i < values.size()) {
        size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1)
            ++j;
        add(values[i], values[j]);
        i = j + 1;
    }
}
}

void VerseIndexListToBcvrs(std::span<const int> verseIndexes, TBCVRs& out)
{
    out.clear();
    ForEachRun(verseIndexes, [&](int first, int last) { out.push_back(VerseIndexesToBcvr(first, last)); });
}

void ChapterIndexListToBcvrs(std::span<const int> chapterIndexes, TBCVRs& out)
{
    out.clear();
    ForEachRun(chapterIndexes, [&](int first, int last) {
        const int firstVerse = ChapterFirstVerse[CheckRange(first, 1, MaxChapterIndex)];
        // The last verse is the one before the next chapter's first, so the table needs an entry
        // after the final chapter. If chapter 3 starts at verse 57, the run 1-2 ends at 56.
        const int lastVerse = ChapterFirstVerse[CheckRange(last, 1, MaxChapterIndex) + 1] - 1;
        out.push_back(VerseIndexesToBcvr(firstVerse, lastVerse));
    });
}

void AddBcvr(const TBCVR& r, TBCVRs& list) { list.push_back(r); }

void AddBcvrs(const TBCVRs& source, TBCVRs& list)
{
    const TBCVRs copy = source;  // source may be the list itself
    list.insert(list.end(), copy.begin(), copy.end());
}

void AddToBcvrsArray(const TBCVRs& ranges, TBCVRsArray& arr) { arr.push_back(ranges); }

void RepeatBcvrsArray(TBCVRsArray& arr, int count)
{
    if (count < 0)
        throw ERangeError();
    const size_t old = arr.size();
    // Also shortens a list that is too long, and lets an empty list pass when count is 0.
    if (size_t(count) <= old) {
        arr.resize(size_t(count));
        return;
    }
    if (old == 0)
        throw EZvError(QStringLiteral("Cannot repeat an empty list of reading ranges to %1 entries").arg(count));
    arr.reserve(size_t(count));
    // The index wraps over the original entries only: [A, B] repeated to 5 gives A, B, A, B, A.
    for (size_t k = 0; old + k < size_t(count); ++k)
        arr.push_back(arr[k % old]);
}

void ZipBcvrsArrays(const TBCVRsArray& a, const TBCVRsArray& b, bool repeatShorter, TBCVRsArray& r)
{
    const size_t n = std::max(a.size(), b.size());
    TBCVRsArray longA, longB;
    // Pointers select the input or its lengthened copy, so a list is copied only when it must be
    // repeated.
    const TBCVRsArray* pa = &a;
    const TBCVRsArray* pb = &b;
    // An empty input has nothing to repeat; it simply contributes no ranges.
    if (repeatShorter && a.size() < n && !a.empty()) {
        longA = a;
        RepeatBcvrsArray(longA, int(n));
        pa = &longA;
    }
    if (repeatShorter && b.size() < n && !b.empty()) {
        longB = b;
        RepeatBcvrsArray(longB, int(n));
        pb = &longB;
    }
    // Built apart from r, so r may be one of the inputs. With [A, B, C] and [X, Y] the third entry
    // is C then X when repeating, otherwise C alone.
    TBCVRsArray out(n);
    for (size_t i = 0; i < n; ++i) {
        if (i < pa->size())
            out[i] = (*pa)[i];
        if (i < pb->size())
            out[i].insert(out[i].end(), (*pb)[i].begin(), (*pb)[i].end());
    }
    r = std::move(out);
}

// --- Storage form -----------------------------------------------------------------------

QByteArray BcvToStr(TBCV bcv)
{
    // Storage text uses ordinary digits regardless of NativeDigits, and the count byte is not
    // written.
    return QByteArray::number(BcvBook(bcv)) + '.' + QByteArray::number(BcvChapter(bcv)) + '.'
         + QByteArray::number(BcvVerse(bcv));
}

QByteArray BcvrToStr(const TBCVR& r)
{
    if (r.Last != 0 && r.Last != r.First)
        return BcvToStr(r.First) + '-' + BcvToStr(r.Last);
    return BcvToStr(r.First);
}

TBCV StrToBcv(const QByteArray& book, const QByteArray& chapter, const QByteArray& verse)
{
    const int v = CheckRange(StrToInt(verse), 0, 255);
    const int c = CheckRange(StrToInt(chapter), 0, 255);
    const int b = CheckRange(StrToInt(book), 0, 255);
    return MakeBcv(b, c, v);
}

namespace {
const TPcre& DotPattern()
{
    // Compiled once on first use. Groups 1 to 3 are the start; 5, 7 and 9 are the numbers after
    // the dash, while 4, 6 and 8 only wrap them.
    static const TPcrePtr re =
        TPcre::Compile(R"((\d+)\.(\d+)\.?(\d+)?(-(\d+)(\.(\d+)(\.(\d+))?)?)?.*)");
    return *re;
}

// The same shape with "_" in place of both separators, for texts that cannot hold dots.
const TPcre& UnderscorePattern()
{
    static const TPcrePtr re =
        TPcre::Compile(R"((\d+)\_(\d+)\_?(\d+)?(_(\d+)(\_(\d+)(\_(\d+))?)?)?.*)");
    return *re;
}

bool IsInteger(const QByteArray& text)
{
    int v = 0;
    return TryStrToInt(text, v);
}

// The end of a range: book.chapter.verse, chapter.verse or verse alone after the "-".
TBCV ReadRangeEnd(const TPcreMatch& m)
{
    // The longest form is tried first because the shorter groups are filled in it too. After
    // 1.2.3, "-4.5.6" is a full reference, "-4.5" means 1.4.5 and "-7" means 1.2.7.
    if (IsInteger(m.Group(9)))
        return StrToBcv(m.Group(5), m.Group(7), m.Group(9));
    if (IsInteger(m.Group(7)))
        return StrToBcv(m.Group(1), m.Group(5), m.Group(7));
    if (IsInteger(m.Group(5)))
        return StrToBcv(m.Group(1), m.Group(2), m.Group(5));
    return 0;
}
}

TBCVR StrToBcvr(const QByteArray& text)
{
    // One underscore anywhere in the text selects the underscore form.
    const TPcre& re = text.contains('_') ? UnderscorePattern() : DotPattern();
    TBCVR r;
    TPcreMatch m;
    if (!re.Match(text, 0, &m))
        return r;
    // A number that does not fit keeps what was read before it: no start gives a cleared
    // range, a bad end leaves the start alone with Last 0.
    try {
        const QByteArray verse = m.Group(3);
        r.First = StrToBcv(m.Group(1), m.Group(2), verse.isEmpty() ? QByteArray("0") : verse);
        // A verse without a chapter cannot be placed, so 1.0.5 becomes 1.1.1.
        if (BcvBook(r.First) != 0 && BcvChapter(r.First) == 0 && BcvVerse(r.First) != 0)
            r.First = MakeBcv(BcvBook(r.First), 1, 1);
        if (!m.Group(5).isEmpty())
            r.Last = ReadRangeEnd(m);
        // A single reference comes back with both ends equal, which BcvrToStr writes as one
        // reference again.
        if (r.First != 0 && r.Last == 0)
            r.Last = r.First;
    } catch (const EZvError&) {
    }
    return r;
}

TBCVRs StrsToBcvrs(const std::vector<QString>& texts)
{
    TBCVRs out;
    out.reserve(texts.size());
    // Text that cannot be read still adds a cleared range, so results keep the positions of the
    // inputs.
    for (const QString& t : texts)
        out.push_back(StrToBcvr(t.toUtf8()));
    return out;
}

// --- Display form -----------------------------------------------------------------------

namespace GlobalUtils {

namespace {
// The end of a range after its start: only the parts that differ from the start.
void AppendRangeEnd(QString& s, TBCV first, TBCV last, int nameStyle)
{
    // A whole-book start ends in the blank after its name, which must not stand before the
    // separator.
    if (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    s += VerseSpanSeparator;
    const bool otherBook = BcvBook(last) != BcvBook(first);
    bool nameAdded = false;
    bool chapterAdded = false;
    if (otherBook) {
        const QString& name = BookNameOfStyle(BcvBook(last), nameStyle);
        s += name;
        nameAdded = !name.isEmpty();
    }
    // The chapter is repeated only when it or the book differs: 1:1-5 within a chapter, 1:1-2:3
    // across two.
    if (BcvChapter(last) != 0 && (otherBook || BcvChapter(last) != BcvChapter(first))) {
        if (nameAdded)
            s += QLatin1Char(' ');
        s += QString::number(BcvChapter(last));
        chapterAdded = true;
    }
    if (BcvVerse(last) != 0) {
        if (chapterAdded)
            s += ChapterVerseSeparator;
        s += QString::number(BcvVerse(last));
    }
}
}

QString BcvrToDisplayText(const TBCVR& r, int nameStyle)
{
    const TBCV first = r.First;
    const TBCV last = r.Last;
    if (BcvBook(first) == 0)
        return {};
    const QString& name = BookNameOfStyle(BcvBook(first), nameStyle);
    QString s = nameStyle != 0 ? name + QLatin1Char(' ') : QString();
    if (BcvVerse(first) != 0)
        s += QString::number(BcvChapter(first)) + ChapterVerseSeparator + QString::number(BcvVerse(first));
    else if (BcvChapter(first) != 0)
        s += QString::number(BcvChapter(first));
    if (BcvBook(last) == 0)
        return s;  // a whole book keeps the blank after its name
    CheckRange(BcvBook(last), 1, MaxBook);
    // An end that is equal or earlier is not shown; the count byte does not influence this.
    if (IsAfter(last, first))
        AppendRangeEnd(s, first, last, nameStyle);
    return TrimBlanks(s);
}

QString BcvrsToDisplayText(const TBCVRs& rs, int nameStyle)
{
    QString s;
    for (size_t i = 0; i < rs.size(); ++i) {
        if (i > 0)
            s += QStringLiteral("; ");
        s += BcvrToDisplayText(rs[i], nameStyle);
    }
    return s;
}

QString VerseRangeToDisplayText(int firstVerseIndex, int nameStyle, int lastVerseIndex)
{
    // Styles above 3 use style 3, and a negative end means no end.
    nameStyle = std::min(nameStyle, 3);
    if (lastVerseIndex < 0)
        lastVerseIndex = 0;
    uint8_t fb = 0, fc = 0, fv = 0;
    DecodeVerseIndex(firstVerseIndex, fb, fc, fv);
    QString s = BookNameOfStyle(fb, nameStyle) + QLatin1Char(' ') + QString::number(fc)
              + ChapterVerseSeparator + QString::number(fv);
    if (lastVerseIndex == 0 || lastVerseIndex == firstVerseIndex)
        return s;
    uint8_t lb = 0, lc = 0, lv = 0;
    DecodeVerseIndex(lastVerseIndex, lb, lc, lv);
    s += VerseSpanSeparator;
    // Within one chapter only the verse follows the separator; otherwise the chapter is added, and
    // the book name too if the book changes.
    if (lb == fb && lc == fc)
        return s + QString::number(lv);
    if (lb != fb)
        s += BookNameOfStyle(lb, nameStyle) + QLatin1Char(' ');
    return s + QString::number(lc) + ChapterVerseSeparator + QString::number(lv);
}

QString ChapterIndexToDisplayText(int chapterIndex)
{
    CheckRange(chapterIndex, 1, MaxChapterIndex);
    return BookInfos[ChapterIndexToBook(chapterIndex)].Name + QLatin1Char(' ')
         + QString::number(ChapterIndexToChapter(chapterIndex));
}

QString GreekNumeral(int value)
{
    static constexpr char16_t Hundreds[] = u"ρσ";
    static constexpr char16_t Tens[] = u"ικλμνξοπ\u00AC";
    static constexpr char16_t Units[] = u"αβγδεσζηθ";
    CheckRange(value, 0, 255);
    // Zero digits are left out: 153 splits into 1, 5 and 3 and gives ρνγ', while 0 gives only the
    // closing mark. Two hundreds letters are enough because the limit is 255.
    const int h = value / 100;
    const int t = (value - 100 * h) / 10;
    const int u = value % 10;
    QString s;
    if (h != 0)
        s += QChar(Hundreds[h - 1]);
    if (t != 0)
        s += QChar(Tens[t - 1]);
    if (u != 0)
        s += QChar(Units[u - 1]);
    return s + QLatin1Char('\'');
}

// --- Native digits ----------------------------------------------------------------------

bool IsDigitChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || NativeDigits.contains(c);
}

QChar GetDigitChar(int digit)
{
    CheckRange(digit, 0, 9);
    // The second check covers a NativeDigits string with fewer than ten characters.
    return NativeDigits.at(CheckRange(qsizetype(digit), 0, NativeDigits.size() - 1));
}

QString IntToDigits(int value)
{
    // A minus sign has no place in the digit table, so negative values are refused before the
    // characters are mapped.
    if (value < 0)
        throw ERangeError();
    QString s = QString::number(value);
    for (QChar& c : s)
        c = GetDigitChar(c.unicode() - '0');
    return s;
}

int DigitsToInt(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        // Characters not found are kept, so ordinary digits and a sign still parse, while anything
        // else makes StrToInt throw.
        const qsizetype d = NativeDigits.indexOf(c);
        if (d >= 0 && d <= 9)
            c = QChar(u'0' + char16_t(d));
    }
    return StrToInt(s.toUtf8());
}

}
