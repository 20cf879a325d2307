#include "zvBookPatterns.h"
#include <limits>

TTntStringListWin9x BookSearchPatterns;
int ShortestPatternLength = std::numeric_limits<int>::max();
