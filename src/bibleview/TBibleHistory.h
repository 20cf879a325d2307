#pragma once
// A Bible pane's history of shown passages: at most 20 entries, oldest first, an index
// of the entry the pane stands on, and the entry whose passage and scroll position are
// brought up to date when the pane leaves it. Single-Bible and parallel entries are
// recorded differently: a new parallel entry goes after the last entry and keeps the
// entries that lay ahead of the index, a new single entry drops them.
#include <memory>
#include <vector>
#include "TVolume.h"
#include "zvConst.h"

struct TBibleHistoryData {
    TVolume* Volume = nullptr;  // nil for a parallel entry
    uint8_t Kind = 1;           // 1 single Bible, 2 parallel Bibles
    TVsRefArray Passage;
    int ScrollPos = -1;         // -1 new single entry, 0 new parallel entry
};

class TBibleHistoryList {
public:
    static constexpr int Limit = 20;

    int Count() const { return int(m_items.size()); }
    int Index() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    const TBibleHistoryData& At(int i) const { return *m_items.at(size_t(i)); }
    TBibleHistoryData& At(int i) { return *m_items.at(size_t(i)); }
    TBibleHistoryData* Current() const { return m_current; }

    // After a display: brings the entry being left up to date, then (unless the display
    // came from the history) records the new passage. kind 1 needs a volume.
    void Record(const TVsRefArray& newPassage, const TVsRefArray& oldPassage, int oldScroll, TVolume* volume,
                uint8_t kind, bool fromHistory);
    bool CanGoBack() const { return !m_items.empty() && m_index >= 1; }
    bool CanGoNext() const { return !m_items.empty() && m_index < Count() - 1; }
    // Drops entries whose volume is not among the volumes (parallel entries too).
    void Prune(const TVolumes& volumes);

private:
    std::vector<std::unique_ptr<TBibleHistoryData>> m_items;
    int m_index = 0;
    TBibleHistoryData* m_current = nullptr;
};
