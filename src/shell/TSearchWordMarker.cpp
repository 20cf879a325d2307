/*
 * Hands the marking to MarkSearchMatches and returns its result unchanged.
 */
#include "TSearchWordMarker.h"
#include "RvReader.h"
#include "zvMarkSearch.h"

int TSearchWordMarker::MarkWord(RvReader& reader, const QString& word, bool fold, bool wholeWords)
{
    return MarkSearchMatches(word, fold, wholeWords, reader);
}
