#include "TSearchLibraryServices.h"
#include "SearchWordMatch.h"
#include "TSearchTextCache.h"
#include "TaaSearchParser.h"
#include "zvFoldings.h"

bool TSearchLibraryServices::Matches(const QString& word, const QString& text, bool fold, bool wholeWords) const
{
    std::vector<int> positions;
    if (!fold)
        return FindPreparedWord(word, text, nullptr, QString(), false, positions, wholeWords);
    // Locate hands every word tested on a row the same shared text: it is folded once.
    // Keeping the text referenced keeps its buffer alive, so a shared buffer is always
    // this very text, never a new one at a reused address.
    thread_local QString lastText;
    thread_local QString lastFolded;
    if (!lastText.isSharedWith(text) || lastText.size() != text.size()) {
        lastText = text;
        lastFolded = Foldings::Fold(text);
    }
    return FindPreparedWord(word, lastFolded, nullptr, QString(), false, positions, wholeWords);
}

bool TSearchLibraryServices::MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                                             bool caseSensitive) const
{
    return TaaSearchParser::MorphTagMatches(text, pattern, foldLemma, caseSensitive);
}

void TSearchLibraryServices::VolumeDestroyed(const TVolume* volume)
{
    TSearchTextCache::Forget(volume);
}
