#pragma once
// Search folding: searches compare folded text (lower case, no diacritics, no
// zero-width formatting characters), so that a query typed without accents
// finds accented text. UTF-16 text folds through one process-wide map; Bibles
// stored in a code page are searched in that code page through 256-byte tables.
#include <array>
#include <cstdint>
#include <QByteArray>
#include <QString>

// Fold table of one code page. Single-byte code pages fold byte by byte through
// Bytes; double-byte code pages (932, 936, 949, 950, ...) cannot, so for them
// MultiByte is set, Bytes is the identity and the folds go through UTF-16.
struct TAnsiFoldTable {
    uint16_t CodePage = 0;
    bool MultiByte = false;
    std::array<uint8_t, 256> Bytes{};

    uint8_t operator[](uint8_t b) const { return Bytes[b]; }
};

// Class of each byte of a code page: 0 other, 1 letter, 2 decimal digit,
// 3 other numeric character (superscripts, vulgar fractions).
using TWordCharTable = std::array<uint8_t, 256>;

namespace Foldings {

// Value of a dropped unit in FoldUnit's result.
constexpr char16_t Dropped = 0xFFFF;

// Folds one UTF-16 code unit: the first non-combining character of its full
// compatibility decomposition, in lower case. Returns Dropped for units that
// folding removes (combining marks, U+0000, zero-width space/joiners, U+FFFF).
// Surrogates stand for themselves.
char16_t FoldUnit(char16_t unit);

// Each code unit folded; dropped units are left out, so the result may be shorter.
QString Fold(const QString& text);
// The same as Fold.
QString FoldStr(const QString& text);

// 1-based position in text of the p-th (1-based) code unit that folding keeps;
// text.size() + 1 when text keeps fewer units.
int FoldedToOriginalPos(int p, const QString& text);

// 1-based UTF-16 position of the character that starts at (1-based) byte
// bytePos of a UTF-8 text.
int Utf8PosToWidePos(const QByteArray& utf8, int bytePos);

// Fold table of a code page: built into the program for 874 and 1250..1258,
// built once on first request (and then the same object) for any other.
// Safe to call from any thread.
const TAnsiFoldTable& GetAnsiFoldTable(uint16_t codePage);

// Builds a code page's fold table from its conversion: each byte decoded with
// precomposed characters decomposed, its first non-combining character in lower
// case, encoded back. Bytes that decode to a lone combining mark stay themselves.
TAnsiFoldTable BuildAnsiFoldTable(uint16_t codePage);

// A folded copy of an 8-bit text in the code page.
QByteArray FoldAnsi(const QByteArray& text, uint16_t codePage);
void FoldAnsiInPlace(QByteArray& text, uint16_t codePage);
// The same with a table the caller already holds.
void FoldAnsiByTable(QByteArray& text, const TAnsiFoldTable& table);

// Word-character table of a code page (the one of 1252 for code pages without
// their own).
const TWordCharTable& GetWordCharTable(uint16_t codePage);
// True when the byte is a letter in the code page.
bool IsWordChar(uint8_t b, uint16_t codePage);
// IsWordChar, or an ASCII digit (the whole-word test of the search).
bool IsWordCharOrDigit(uint8_t b, uint16_t codePage);

} // namespace Foldings
