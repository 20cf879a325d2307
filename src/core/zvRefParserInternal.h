#pragma once
// Pieces shared by the two reference readers (zvRefParser.cpp, zvRefParserFind.cpp).
#include <vector>
#include <QString>

namespace RefParserInternal {

// A roman chapter numeral below 190 (lower case).
QString RomanPattern();
// A Greek chapter numeral up to 199 with its optional numeral sign (lower case). Ninety
// is accepted as "¥" and as "¬".
QString GreekPattern();
// The numbers of the Greek numeral letters (and the numeral sign) that can start a chapter.
QString GreekChapterClass();

// Decimal digits to an integer; false for an empty text or one too large for an int.
bool ToInt(const QString& digits, int& value);

// Trims blanks from both ends; pos (where the text starts in some larger text) moves past
// the leading ones.
void TrimWithPos(QString& text, int& pos);

// Chapter count of a book 1..66.
int BookChapterCount(int book);

// The chapter number at the start of one part of a reference ("3:16-18", "xxiii", "γ' 5").
struct TChapterRead {
    bool Matched = false;    // the part holds no chapter number at all
    bool Overflow = false;   // the digits are too many for an integer
    int Chapter = 0;         // 0 when a roman or Greek numeral is invalid
    QString NumberText;      // the numeral as written
    int NumberPos = 0;       // 0-based, in the part
    QString Separator;       // "", ":", ".", "," or "/"
    QString VerseText;       // everything after the separator
    int VersePos = 0;        // 0-based, in the part
};
// Tries a roman numeral (at the very start when romanAnchored, else anywhere), then a
// Greek one, then decimal digits followed by one of numberSeparators (a character class
// body such as "\\:\\.").
TChapterRead ReadChapter(const QString& part, bool romanAnchored, const QString& numberSeparators);

// One verse item of a part, with where it starts in the text it was cut from.
struct TVerseItem {
    QString Text;
    int Pos = 0;
};
// Cuts a verse text into items: with separator "." every "." first becomes ":" (so
// "28-9.2" keeps its end chapter); then the text is trimmed, remaining dots become commas,
// the first blank of a run of blanks between two digits becomes a comma, and the text is
// cut at commas (enclosing double quotes of each piece removed). Replacements keep the
// length, so item positions stay true to the text as it was given.
std::vector<TVerseItem> SplitVerseText(QString verseText, int pos, const QString& separator);

} // namespace RefParserInternal
