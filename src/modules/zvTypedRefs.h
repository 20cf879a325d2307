#pragma once
// Scoring of a typed book abbreviation against a book-name pattern, for the reference
// suggestions offered while the user types (TVolume::MatchReferenceText and friends).
#include <QString>

class TTntStringListWin9x;
class TVolume;

// 0 when the first characters differ (case counts) or a typed character does not
// occur, in order, in the pattern; 1 for a one-character abbreviation; otherwise the
// sum of 100,000 - 1,000 * k over the 1-based pattern position k of each further
// typed character, so that characters found early score higher.
int ScoreAbbreviation(const QString& typed, const QString& pattern);

// Which suggestions carry what (Data()): TVolume::ListReferenceSuggestions gives verse
// indexes, with the reading of the language's book-name patterns first and nothing for a
// name of no book; TVolume::ParseReference gives book numbers, and only its items suit
// TVolume::SuggestionToRange.
//
// The suggestions of the main window's verse box: TVolume::ListReferenceSuggestions of the
// text (display texts, each with its verse index), and, when the text holds no letter
// ("3:16"), the verse it names in the book of currentVerse (the verse being shown, 0 for
// none) first.
void ListVerseBoxSuggestions(const QString& text, TVolume* volume, int currentVerse, TTntStringListWin9x& items);
