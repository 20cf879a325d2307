#pragma once
// The short most-recent-first list of Bible searches: the query and the Bibles searched,
// shared by all search panes or kept per pane, and its stored form in the settings.
#include <cstdint>
#include <vector>
#include <QString>
#include "TVolume.h"

class TTntMemIniFile;
class TVolumeManager;

struct SearchParams {
    uint8_t RegexMode = 0;
    uint8_t DefaultOr = 0;
    uint8_t NearBreak = 0;  // 0 none, 1 books, 2 chapters
    uint8_t WholeWords = 0;
    uint8_t IgnoreCase = 0;
    TVolumes Volumes;
    QString Phrase;
    QString ViewSection;
};
using TSearchHistory = std::vector<SearchParams>;

namespace SearchHistory {

// Entries whose Bibles are all gone are skipped; an empty phrase ends the list.
void LoadSearchHistory(const TTntMemIniFile& ini, const QString& section, const TVolumeManager& volumes,
                       TSearchHistory& list);
void SaveSearchHistory(TTntMemIniFile& ini, const QString& section, const TSearchHistory& list);
bool SameVolumes(const TVolumes& a, const TVolumes& b);
// Puts a run at the front unless the newest entry has the same phrase and Bibles; the
// list is cut to maxItems.
void AddToHistory(TSearchHistory& list, const SearchParams& run, int maxItems);
// The menu caption: phrase and short titles, cut to 50 characters + "...".
QString HistoryCaption(const SearchParams& entry);
QString JoinShortTitles(const TVolumes& volumes);

// The history all panes share unless one keeps its own.
TSearchHistory& GlobalHistory();
void ClearGlobalSearchHistory();

}  // namespace SearchHistory
