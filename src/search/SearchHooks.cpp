#include "SearchHooks.h"
#include "SearchWordMatch.h"
#include "TParsingHelperHooks.h"
#include "TSearchTextCache.h"
#include "TVolume.h"
#include "TaaSearchParser.h"
#include "zvSqlFunctions.h"

void InstallSearchHooks()
{
    SetLocateMatcher([](const QString& word, const QString& text, bool fold, bool wholeWords) {
        std::vector<int> positions;
        return FindSearchWord(word, text, fold, nullptr, QString(), false, positions, wholeWords);
    });
    RenderHooks::MorphTagMatches = [](const QString& text, const QString& pattern, bool foldLemma,
                                      bool caseSensitive) {
        return TaaSearchParser::MorphTagMatches(text, pattern, foldLemma, caseSensitive);
    };
    TVolume::OnVolumeDestroyed = [](const TVolume* volume) { TSearchTextCache::Forget(volume); };
}
