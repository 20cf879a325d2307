#include "SearchHooks.h"
#include "SearchWordMatch.h"
#include "zvSqlFunctions.h"

void InstallSearchHooks()
{
    SetLocateMatcher([](const QString& word, const QString& text, bool fold, bool wholeWords) {
        std::vector<int> positions;
        return FindSearchWord(word, text, fold, nullptr, QString(), false, positions, wholeWords);
    });
}
