#pragma once
// Finding the verse references in a text someone copied: the clipboard verse viewer shows
// the verses of whatever references a copied text holds. Pure text work, no widgets, so
// the tests and the benchmark drive it directly.
#include <vector>
#include <QString>
#include "zvConst.h"

// One range of a found reference: chapter and verses as written (a whole chapter becomes
// its first to last verse), and the absolute verse indexes the viewer shows and shifts.
struct TClipRefItem {
    int Chapter = 0;
    int Verse = 0;
    int LastVerse = 0;
    int FirstIndex = 0;
    int LastIndex = 0;
    friend bool operator==(const TClipRefItem&, const TClipRefItem&) = default;
};

// A reference as found in the text: the text as written (trailing separators removed),
// the book of its first range, one item per range.
struct TClipRef {
    QString Text;
    int Book = 0;
    std::vector<TClipRefItem> Items;
};
using TClipRefs = std::vector<TClipRef>;

namespace ClipRefs {

// Every reference in the text, in text order. Each number run in the text ends a
// candidate that reaches back to the end of the previous reference, but never more than a
// short window before the run: a book name with its number and blanks fits in it, so long
// texts of numbers cost one pass and not one pass per number. A book number that starts
// the next reference ("1 John 2:1; 1 Peter 1:3") is left to that reference.
TClipRefs DetectReferences(const QString& text);

// The heading of a reference: the book name, then the items joined by "; ", a chapter
// written only when it differs from the previous item's ("John 3:16-18; 20").
QString RefToDisplayText(const QString& bookName, const TClipRef& ref);

// The item as a range of two verses.
TBCVR ItemRange(const TClipRefItem& item);

// Every verse of the reference as a one-verse range, in order (copying it).
TBCVRs RefVerses(const TClipRef& ref);

} // namespace ClipRefs
