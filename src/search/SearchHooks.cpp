#include "SearchHooks.h"
#include "SearchWordMatch.h"
#include "TParsingHelperHooks.h"
#include "TSearchTextCache.h"
#include "TVolume.h"
#include "TaaSearchParser.h"
#include "zvFoldings.h"
#include "zvSqlFunctions.h"

void InstallSearchHooks()
{
    SetLocateMatcher([](const QString& word, const QString& text, bool fold, bool wholeWords) {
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
    });
    RenderHooks::MorphTagMatches = [](const QString& text, const QString& pattern, bool foldLemma,
                                      bool caseSensitive) {
        return TaaSearchParser::MorphTagMatches(text, pattern, foldLemma, caseSensitive);
    };
}
