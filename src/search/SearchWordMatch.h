#pragma once
// Finding one search word in a UTF-16 text: the matcher behind word search terms, the SQL
// function Locate and search-hit marking.
#include <vector>
#include <QString>

class TPcre;

// Looks for word in text. With fold the text is folded first (the word must already be
// folded). With a wildcard word ("*"/"?" glob of the whole text, such as "*lov*") the
// wildcard expression is run over the UTF-8 form of the text and its group "match" marks
// each hit; otherwise the word is searched as a substring, occurrences never overlapping,
// and with wholeWords only occurrences that stand as whole words count. With allPositions
// every counted occurrence's 1-based start (in the folded text when folding) goes to
// positions; otherwise the first counted occurrence ends the search. positions is cleared
// first. An empty word is found nowhere.
bool FindSearchWord(const QString& word, const QString& text, bool fold, const TPcre* wildcardRegex,
                    const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                    bool wholeWords);

// True when the occurrence at 0-based index start with length len stands as a whole word:
// towards each side, a separator, punctuation, line break or the text's edge comes before
// any letter or digit (marks and symbols in between are passed over).
bool IsWholeWordAt(const QString& text, qsizetype start, qsizetype len);

// Case-sensitive glob over the whole text: "*" any run of characters, "?" one character.
bool SearchGlobMatch(const QString& text, const QString& pattern);
