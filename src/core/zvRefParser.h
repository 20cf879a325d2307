#pragma once
// Verse references as people write them in free text: a book name or abbreviation with
// chapter and verses ("John 3:16-18; 4:1", "1 Sam 3", "Rom 8:28-9:2"), a comma for the
// colon, roman chapter numbers ("Psalms xxiii"), Greek letter numerals ("γ' 16"), or, in a
// commentary on a known chapter, just "v. 16" / "vv 16-18". Book names are recognised
// through the shared book-name pattern list (zvBookPatterns.h, zvBookMatch.h).
//
// All parsing works on UTF-16 text. Overloads that take 8-bit text convert it with its
// code page first, so that a byte is never mistaken for a letter of another script (the
// 1252 "á" and the 1253 "α" are the same byte).
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>
#include "zvConst.h"

struct TBRefRange {
    int32_t Chapter = 0;
    int32_t FirstVerse = 0;  // 0: the whole chapter
    int32_t LastVerse = 0;
    friend bool operator==(const TBRefRange&, const TBRefRange&) = default;
};

struct TBRef {
    QString Text;      // not filled by the parsers here
    int32_t Book = 0;  // 1..66; 0 when no book was recognised
    std::vector<TBRefRange> Ranges;
};
using TBRefs = std::vector<TBRef>;

namespace Utils {

// Reads the reference at the start of a short piece of text (a candidate found by the
// caller's own search, a clipboard text). ranges, starts and ends are cleared and filled
// with one entry per range: starts/ends are the 1-based positions of the first and last
// character of the text that names the range. A chapter or verse past the end of its book
// names nothing; a range's end past the end of its chapter stops at the chapter's last
// verse. A name may have several words ("Song of Solomon 2:4"), a range an en dash, and a
// number prefix that starts the next book ("; 1 John") is no chapter.
// currentBook/currentChapter (0 for none) give the chapter a commentary is about, so that
// "v. 16" or "3:16" can be read without a book name. Never raises; nothing found leaves
// the arrays empty.
void FindReferences(const QString& text, TBCVRs& ranges, std::vector<int>& starts,
                    std::vector<int>& ends, int currentBook, int currentChapter);

// Reads a simpler reference ("Gen 1:1-3, 5; 2:4"). The result's Book stays 0 when no book
// was recognised. Each range is (chapter, first, last); one verse v is (chapter, v, v).
void ParseReference(const QString& text, TBRef& ref);
// The same for 8-bit text in a code page (0: the system code page).
void ParseReference(const QByteArray& text, TBRef& ref, uint16_t codePage = 0);

// First range of ParseReference as absolute verse indexes; a whole chapter gives its first
// to its last verse. last is 0 when the range names no valid last verse. True when first
// names a verse (a verse past its chapter's end does not).
bool ParseVerseRange(const QString& text, int16_t& first, int16_t& last);
bool ParseVerseRange(const QByteArray& text, int16_t& first, int16_t& last, uint16_t codePage = 0);

// Book number the text names through the shared pattern list, else a negative value.
int FindBookByName(const QString& text);

// Roman numeral to integer; 0 for anything that is no valid numeral (IC, VX, other
// characters, more than 255 characters). Case does not matter.
int RomanToInt(const QString& text);
int RomanToInt(const QByteArray& text);
int RomanDigitValue(char16_t c);  // I 1 .. M 1000 (either case), else 0
bool IsNonSubtractiveRoman(char16_t c);  // D, L and V are never subtracted

// Greek alphabetic numeral ("α'" 1, "ιβ'" 12, "ρν'" 150) to integer, 0 when the text is
// none. Case and accents do not matter, the numeral sign "'" is optional, six may be
// "στ", "ςτ", "ς" or "σ", and ninety is "¥" or "¬" (the form GreekNumeral writes).
int GreekNumeralToInt(const QString& text);
// The same for 8-bit text in a code page (Greek text: 1253).
int GreekNumeralToInt(const QByteArray& text, uint16_t codePage = 1253);
// True when the text holds a letter of the Greek alphabet (either case, final sigma too).
bool HasGreekLetters(const QString& text);

bool IsDigit(char c);  // "0".."9"
QByteArray DigitsOnly(const QByteArray& text);
QString DigitsOnly(const QString& text);
QByteArray RemoveDigits(const QByteArray& text);
QString RemoveDigits(const QString& text);

} // namespace Utils
