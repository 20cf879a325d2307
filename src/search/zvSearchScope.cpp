/*
 * Turns a chosen search scope into one flag per verse. Ranges come from a fixed table, the current
 * book, the settings or the caller; RangesForItem picks the source and returns ranges with their
 * chapter and verse parts filled in. BuildRangeFlags then converts the ends to verse indexes,
 * clips them to what a volume contains and marks the verses. In the settings a scope is text, with
 * its ranges separated by "|".
 */
#include "zvSearchScope.h"
#include <algorithm>
#include <array>
#include "TTntMemIniFile.h"
#include "TVolume.h"
#include "zvMessageBox.h"

namespace SearchScope {

// Each saved range in this section has the text of its list item as its key.
const char* const SavedRangesSection = "Search.Ranges";

namespace {

// The position in this table is the item number, so reordering it changes what an item means.
// PredefinedRangeCount has to equal the number of texts: a smaller count does not compile, a
// larger one leaves null pointers at the end. A text may hold several ranges; the last one takes
// books 42 and 44 and leaves out 43.
constexpr std::array<const char*, PredefinedRangeCount> RangeTexts = {
    "1.1.1-66.22.21",   "1.1.1-39.4.6",    "1.1.1-5.34.12",   "6.1.1-17.10.3",  "18.1.1-22.8.14",
    "23.1.1-27.12.13",  "28.1.1-39.4.6",   "40.1.1-66.22.21", "40.1.1-44.28.31", "45.1.1-58.13.25",
    "59.1.1-66.22.21",  "40.1.1-42.24.53", "43.1.1-43.21.25|62.1.1-64.1.14|66.1.1-66.22.21",
    "42.1.1-42.24.53|44.1.1-44.28.31",
};

// Fills missing chapter and verse parts; a range whose ends cannot be expanded (a book
// outside 1..66, a chapter past its book) is dropped rather than searched wrongly.
TBCVRs Expanded(const TBCVRs& ranges)
{
    TBCVRs out;
    // The loop works on a copy because the expansion changes the range in place; the copy is kept
    // only if nothing was thrown.
    for (TBCVR r : ranges) {
        try {
            ExpandBcvrToVerses(r);
            out.push_back(r);
        } catch (const std::exception&) {
        }
    }
    return out;
}

// A range that names a book of the versification at both ends (whole books and chapters
// count; they are expanded to verses before a run).
bool NamesBooks(const TBCVR& r)
{
    auto ok = [](TBCV v) { return BcvBook(v) >= 1 && BcvBook(v) <= MaxBook; };
    // A Last of 0 marks a single reference, so only First has to name a book then.
    return ok(r.First) && (r.Last == 0 || ok(r.Last));
}

// A verse index for one end of a range, clamped into the versification; 0 when the end
// names no verse at all.
int ClampedIndex(TBCV bcv)
{
    if (bcv == 0)
        return 0;
    const int book = BcvBook(bcv);
    if (book < 1)
        return 0;
    if (book > MaxBook)
        return MaxVerseIndex;
    TBCV v = bcv;
    try {
        ClampBcvVerse(v);
    } catch (const std::exception&) {
        // A chapter past the book's end: the book's last verse.
        return BookFirstVerse[book + 1] - 1;
    }
    const int index = BcvToVerseIndex(v);
    // Index 0 is raised to 1 because callers take a result of 0 as "no verse" and skip the range.
    return index < 0 ? 0 : std::clamp(index, 1, MaxVerseIndex);
}

}  // namespace

const char* PredefinedRangeText(int item)
{
    return item >= 0 && item < PredefinedRangeCount ? RangeTexts[size_t(item)] : "";
}

const TBCVRs& PredefinedRanges(int item)
{
    // The table is parsed and expanded once, on the first call; the returned references stay valid
    // afterwards.
    static const std::array<TBCVRs, PredefinedRangeCount> parsed = [] {
        std::array<TBCVRs, PredefinedRangeCount> all;
        for (int i = 0; i < PredefinedRangeCount; ++i)
            all[size_t(i)] = Expanded(ParseRangeList(QString::fromLatin1(RangeTexts[size_t(i)])));
        return all;
    }();
    static const TBCVRs none;
    return item >= 0 && item < PredefinedRangeCount ? parsed[size_t(item)] : none;
}

TBCVRs ParseRangeList(const QString& text)
{
    TBCVRs out;
    for (const QString& piece : text.split(u'|', Qt::SkipEmptyParts)) {
        const TBCVR r = StrToBcvr(piece.trimmed().toLatin1());
        if (NamesBooks(r))
            out.push_back(r);
    }
    return out;
}

QString JoinRangeList(const TBCVRs& ranges)
{
    QStringList parts;
    for (const TBCVR& r : ranges)
        parts.append(QString::fromLatin1(BcvrToStr(r)));
    return parts.join(u'|');
}

TBCVRs ReadRange(TTntMemIniFile& ini, const QString& section, const QString& name)
{
    const QString value = ini.ReadString(section, name, QString());
    if (value.isEmpty())
        return {};
    TBCVRs ranges = ParseRangeList(value);
    // A missing or empty value has already returned quietly; the message is for text that is there
    // but yields no range.
    if (ranges.empty())
        AppMessageBox("Failed to read search range from ini file: " + value);
    return ranges;
}

void WriteRange(const TBCVRs& ranges, TTntMemIniFile& ini, const QString& section, const QString& name)
{
    ini.WriteString(section, name, JoinRangeList(ranges));
}

QString RangesToShortText(const TBCVRs& ranges, int limit)
{
    QString text;
    for (size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0)
            text += "; ";
        try {
            text += GlobalUtils::BcvrToDisplayText(ranges[i], 3);
        } catch (const std::exception&) {
            // A range that cannot be shown by name appears in its stored form instead of vanishing
            // from the text.
            text += QString::fromLatin1(BcvrToStr(ranges[i]));
        }
        // The 5 is the length of "; ...". The test comes after a range is added, so limit decides
        // when to stop and is no hard maximum: with a limit of 20, a first range of 12 characters
        // lets a second one follow in full.
        if (text.size() > limit - 5) {
            if (i + 1 < ranges.size())
                text += "; ...";
            break;
        }
    }
    return text;
}

TBCVRs ParseRangeLine(const QString& line, bool& ok)
{
    // One bad piece clears ok, yet the good pieces are still returned, so callers have to look at
    // both. An empty line gives ok with no ranges.
    ok = true;
    TBCVRs out;
    for (QString piece : line.split(u';')) {
        piece = piece.trimmed();
        // A lone quote both starts and ends with a quote; the length test leaves it as text to be
        // parsed.
        if (piece.size() >= 2 && piece.startsWith(u'"') && piece.endsWith(u'"'))
            piece = piece.mid(1, piece.size() - 2).trimmed();
        if (piece.isEmpty())
            continue;
        TBCVR r;
        TVolume::ParseReferenceRange(piece, r);
        if (!NamesBooks(r))
            ok = false;
        else
            out.push_back(r);
    }
    return out;
}

TBCVRs RangesForItem(int item, const QString& itemText, int currentBook, const TBCVRs& customRange,
                     TTntMemIniFile* ini)
{
    // A negative item falls back to item 0, which runs from 1.1.1 to 66.22.21.
    if (item < 0)
        item = 0;
    if (item < PredefinedRangeCount)
        return PredefinedRanges(item);
    if (item == CurrentBookItem) {
        // Before any Bible view has reported its book there is nothing to search in.
        if (currentBook < 1 || currentBook > MaxBook)
            return {};
        // A book ends one verse before the next one starts, so BookFirstVerse needs an entry after
        // the last book as well.
        return {VerseIndexesToBcvr(BookFirstVerse[currentBook], BookFirstVerse[currentBook + 1] - 1)};
    }
    TBCVRs ranges;
    if (ini)
        ranges = ReadRange(*ini, SavedRangesSection, itemText);
    // The caller's range steps in when there are no settings, nothing is saved under this text or
    // the saved text gives no range.
    if (ranges.empty())
        ranges = customRange;
    return Expanded(ranges);
}

void BuildRangeFlags(const TBCVRs& ranges, int firstVerse, int lastVerse, int& count, std::vector<uint8_t>& flags)
{
    // The extra element lets a verse index be used directly; element 0 stays unset.
    flags.assign(MaxVerseIndex + 1, 0);
    count = 0;
    firstVerse = std::max(firstVerse, 1);
    lastVerse = std::min(lastVerse, MaxVerseIndex);
    for (const TBCVR& r : ranges) {
        const int from = ClampedIndex(r.First);
        const int to = r.Last == 0 ? from : ClampedIndex(r.Last);
        if (from == 0 || to == 0)
            continue;
        // Only the overlap is marked: a range of 100 to 200 in a volume holding 150 to 300 sets
        // 150 to 200. A range with its ends reversed sets nothing.
        for (int v = std::max(from, firstVerse); v <= std::min(to, lastVerse); ++v)
            flags[size_t(v)] = 1;
    }
    // Counting the flags at the end counts a verse once however many ranges hold it: 1 to 10 and 5
    // to 15 give 15, not 21.
    count = int(std::count(flags.begin(), flags.end(), uint8_t(1)));
}

void BuildRangeFlags(const TBCVRs& ranges, const TVolume* volume, int& count, std::vector<uint8_t>& flags)
{
    // Without a volume the whole versification is open to the ranges.
    BuildRangeFlags(ranges, volume ? volume->GetFirstVerse() : 1, volume ? volume->GetLastVerse() : MaxVerseIndex,
                    count, flags);
}

}  // namespace SearchScope
