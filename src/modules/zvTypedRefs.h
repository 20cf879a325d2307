#pragma once
// Scoring of a typed book abbreviation against a book-name pattern, for the reference
// suggestions offered while the user types (TVolume::MatchReferenceText and friends).
#include <QString>

// 0 when the first characters differ (case counts) or a typed character does not
// occur, in order, in the pattern; 1 for a one-character abbreviation; otherwise the
// sum of 100,000 - 1,000 * k over the 1-based pattern position k of each further
// typed character, so that characters found early score higher.
int ScoreAbbreviation(const QString& typed, const QString& pattern);
