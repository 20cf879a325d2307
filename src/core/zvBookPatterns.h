#pragma once
// The book-name patterns of the chosen languages, one sorted list for the whole program.
// Reference parsing and the reference detector read it; the language loader builds it.
#include "zvClasses.h"

// Sorted, not case-sensitive; each string a pattern, its Data() the book number (0 for
// exclusions, which begin with "-").
extern TTntStringListWin9x BookSearchPatterns;
// Length of the shortest pattern of the list; very large when the list is empty.
extern int ShortestPatternLength;
