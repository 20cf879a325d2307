#pragma once
// Where a Bible search looks: the predefined verse ranges, named ranges kept in the
// settings, and the verse flags a run walks. Widget-free, so the pane, its dialogs and
// the tests share it.
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>
#include "zvConst.h"

class TTntMemIniFile;
class TVolume;

namespace SearchScope {

constexpr int PredefinedRangeCount = 14;  // items 0..13; item 14 is "current book"
constexpr int CurrentBookItem = 14;
extern const char* const SavedRangesSection;  // "Search.Ranges"

// The range texts of the predefined items, "book.chapter.verse-book.chapter.verse"
// pieces joined by "|".
const char* PredefinedRangeText(int item);
// The parsed predefined ranges, expanded to verses (built once).
const TBCVRs& PredefinedRanges(int item);

// "|"-joined range texts: each piece read by StrToBcvr; pieces that do not parse to a
// valid range are left out, so stored junk never becomes a verse range.
TBCVRs ParseRangeList(const QString& text);
QString JoinRangeList(const TBCVRs& ranges);
// A saved range; empty when the key is missing or empty. A value that holds no valid
// range reports "Failed to read search range from ini file: " with the reason.
TBCVRs ReadRange(TTntMemIniFile& ini, const QString& section, const QString& name);
void WriteRange(const TBCVRs& ranges, TTntMemIniFile& ini, const QString& section, const QString& name);
// Display texts joined by "; ", cut with "; ..." once longer than limit - 5.
QString RangesToShortText(const TBCVRs& ranges, int limit);

// One line of the ranges dialog: pieces cut at ";", each parsed as a reference range.
// ok is false when any non-blank piece is not a reference.
TBCVRs ParseRangeLine(const QString& line, bool& ok);

// The ranges of a combo item: predefined (0..13), the current book (14; nothing while no
// book is known), else the saved range named itemText, else the custom range.
TBCVRs RangesForItem(int item, const QString& itemText, int currentBook, const TBCVRs& customRange,
                     TTntMemIniFile* ini);

// One flag per verse index 0..31102 (entry 0 never set) for the verses of the ranges
// that the Bible holds. Ends outside the versification are clamped to 1..31102; ranges
// that name no verse are skipped. count gets the number of flags set.
void BuildRangeFlags(const TBCVRs& ranges, const TVolume* volume, int& count, std::vector<uint8_t>& flags);
// The same for a Bible's first and last verse given directly.
void BuildRangeFlags(const TBCVRs& ranges, int firstVerse, int lastVerse, int& count,
                     std::vector<uint8_t>& flags);

}  // namespace SearchScope
