#pragma once
// The book-name patterns of the chosen languages, one sorted list for the whole program.
// Reference parsing and the reference detector read it; the language loader builds it.
//
// The patterns come from the [Search.Patterns] sections of the language files, one per
// line: pattern|book[|1]. Book 1..66, or 0 for an exclusion (a word beginning with "-"
// that is never a book). Patterns are folded (lower case, no diacritics) unless the third
// field is "1". The built list is cached in the cache folder and reused while the chosen
// languages and the dates of their files stay the same.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "zvClasses.h"

class TLangManager;

// Sorted, not case-sensitive; each string a pattern, its Data() the book number (0 for
// exclusions, which begin with "-").
extern TTntStringListWin9x BookSearchPatterns;
// Length of the shortest pattern of the list; very large when the list is empty.
extern int ShortestPatternLength;

// Builds BookSearchPatterns for the languages the setting names (the value of
// vref.languages): "*" every language of the manager's folder; empty "english" and the
// current language; else a comma list of language names and "current".
void LoadSearchPatterns(TLangManager* manager, const QByteArray& languages);

// The languages a setting chooses: sorted without regard to case, no duplicates.
QStringList ChooseSearchLanguages(const TLangManager* manager, const QByteArray& languages);
// The last line of the cache file: "VER.1|" and, per language, its name, the packed date
// of its file and "|".
QString SearchPatternsHeader(const TLangManager* manager, const QStringList& languages);
// The patterns of one language file, in file order, appended to list (unsorted);
// false when the file cannot be read.
bool ReadSearchPatterns(const QString& fileName, TTntStringListWin9x& list);
// The file's last-write time packed as date and time in 32 bits (2-second steps);
// -1 when the file is missing.
int PackedFileAge(const QString& path);
// The cache file of the list.
QString SearchPatternsCacheFile();
// Length of the shortest string of a list; very large when it is empty.
int ShortestPatternLengthOf(const TTntStringListWin9x& list);
