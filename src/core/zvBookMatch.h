#pragma once
// Which of the 66 books a typed or pasted book name means ("Gen", "1 Sam" without its
// blank, "Phi", a name in another installed language). The answer comes from the sorted
// book-name pattern list the language loader builds (see zvBookPatterns.h):
// - each string is a pattern, Data() the book number 1..66;
// - a pattern beginning with "-" is a word that must never be read as a book;
// - a "." inside a pattern marks how much must be typed: the pattern is used without the
//   dot, and its first k characters are required, k being the position the dot had
//   ("1.samuel1" requires "1s"); a pattern without a dot requires its first character;
// - characters early in a pattern weigh more, so a filler such as the "0" in "p0hilemon"
//   ranks that pattern below "philippians" for "phi".
#include <QString>

class TTntStringListWin9x;

// True when both strings have at least count UTF-16 code units and their first count units
// are equal (case matters).
bool SamePrefix(const QString& a, const QString& b, int count);

namespace GlobalUtils {
// The book number 1..66 the text names, or -1. Texts shorter than minLength give -1,
// except that a text beginning with a CJK ideograph or a Hangul syllable is always worth
// matching. The text is tried as given and then folded (no case, no diacritics).
// An unsorted pattern list is a programming error and raises EZvError.
int FindBookByName(const QString& text, const TTntStringListWin9x& patterns, int minLength);
}
