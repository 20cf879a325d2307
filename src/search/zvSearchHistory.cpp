/*
 * Keeps searches in a newest-first list and stores them as numbered key pairs in a settings
 * section. Loading counts up from 0 until a phrase is missing, so saving has to number its entries
 * without gaps. Only the phrase and the volumes are stored; the other fields of a loaded entry
 * have their defaults.
 */
#include "zvSearchHistory.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"

namespace SearchHistory {

namespace {
// Key(2, ".phrase") gives "dsv.history.2.phrase".
QString Key(int i, const char* what)
{
    return "dsv.history." + QString::number(i) + what;
}
}  // namespace

void LoadSearchHistory(const TTntMemIniFile& ini, const QString& section, const TVolumeManager& volumes,
                       TSearchHistory& list)
{
    list.clear();
    for (int i = 0;; ++i) {
        const QString phrase = ini.ReadString(section, Key(i, ".phrase"), QString());
        if (phrase.isEmpty())
            break;
        SearchParams entry;
        entry.Phrase = phrase;
        volumes.ParseVolumeList(ini.ReadString(section, Key(i, ".voltitles"), QString()), u',', nullptr,
                                entry.Volumes);
        if (!entry.Volumes.empty())
            list.push_back(std::move(entry));
    }
}

void SaveSearchHistory(TTntMemIniFile& ini, const QString& section, const TSearchHistory& list)
{
    // Without this pass, a list that shrank from five entries to three would leave numbers 3 and 4
    // behind, and the next load would read them too.
    for (int i = 0; !ini.ReadString(section, Key(i, ".phrase"), QString()).isEmpty(); ++i) {
        ini.DeleteKey(section, Key(i, ".phrase"));
        ini.DeleteKey(section, Key(i, ".voltitles"));
    }
    for (size_t i = 0; i < list.size(); ++i) {
        ini.WriteString(section, Key(int(i), ".phrase"), list[i].Phrase);
        QString volumes;
        // A failed join leaves the volumes empty but still writes the pair, so the numbering has
        // no gap.
        try {
            volumes = TVolumeManager::JoinVolumeList(list[i].Volumes);
        } catch (const std::exception&) {
        }
        ini.WriteString(section, Key(int(i), ".voltitles"), volumes);
    }
}

bool SameVolumes(const TVolumes& a, const TVolumes& b)
{
    return a == b;
}

void AddToHistory(TSearchHistory& list, const SearchParams& run, int maxItems)
{
    // Only the newest entry is compared: running A, B, A gives three entries.
    if (!list.empty() && list.front().Phrase == run.Phrase && SameVolumes(list.front().Volumes, run.Volumes))
        return;
    list.insert(list.begin(), run);
    // A maxItems of 0 or less still keeps the run just inserted.
    while (int(list.size()) > std::max(maxItems, 1))
        list.pop_back();
}

QString JoinShortTitles(const TVolumes& volumes)
{
    QStringList titles;
    for (const TVolume* v : volumes)
        if (v)
            titles.append(v->ShortTitle);
    return titles.join(", ");
}

QString HistoryCaption(const SearchParams& entry)
{
    QString caption = entry.Phrase + " (" + JoinShortTitles(entry.Volumes) + ")";
    if (caption.size() >= 50)
        caption = caption.left(50) + "...";
    return caption;
}

TSearchHistory& GlobalHistory()
{
    // Created on the first call and handed out by reference, so callers change the same list.
    static TSearchHistory history;
    return history;
}

void ClearGlobalSearchHistory()
{
    GlobalHistory().clear();
}

}  // namespace SearchHistory
