/*
 * Records the passages a Bible pane shows. Record first saves the passage and scroll position
 * being left into the entry m_current points at, then may append the new passage. m_items owns the
 * entries and m_current only borrows one, so Prune clears it before deleting its entry.
 */
#include "TBibleHistory.h"

#include <algorithm>

void TBibleHistoryList::Record(const TVsRefArray& newPassage, const TVsRefArray& oldPassage, int oldScroll,
                               TVolume* volume, uint8_t kind, bool fromHistory)
{
    if (m_current) {
        m_current->Passage = oldPassage;
        m_current->ScrollPos = oldScroll;
        m_current = nullptr;
    }
    // After a display from the history no entry is current, so the next call updates none.
    if (fromHistory)
        return;
    const int first = newPassage.empty() ? 0 : newPassage.front().VerseIndex;
    TVolume* entryVolume = kind == 1 ? volume : nullptr;
    if (!m_items.empty()) {
        const TBibleHistoryData& last = *m_items.back();
        const int lastFirst = last.Passage.empty() ? 0 : last.Passage.front().VerseIndex;
        // Only the first verse and the volume are compared, so a passage that differs just in its
        // end adds no entry.
        if (lastFirst == first && last.Volume == entryVolume)
            return;
    }
    auto entry = std::make_unique<TBibleHistoryData>();
    entry->Volume = entryVolume;
    entry->Kind = kind;
    entry->Passage = newPassage;
    entry->ScrollPos = kind == 1 ? -1 : 0;
    m_current = entry.get();
    if (Count() >= Limit) {
        // With 20 entries and index 5 this leaves 19 and index 4; a single entry then drops
        // positions 5 onward and lands at 5.
        m_items.erase(m_items.begin());
        // The index keeps pointing at the same entry, so the cut below removes what lay
        // ahead of it and nothing else.
        m_index = std::max(0, m_index - 1);
    }
    // A single entry replaces what lay ahead; a parallel one keeps it behind itself.
    if (kind == 1 && m_index + 1 < Count())
        m_items.erase(m_items.begin() + m_index + 1, m_items.end());
    m_items.push_back(std::move(entry));
    m_index = Count() - 1;
}

void TBibleHistoryList::Prune(const TVolumes& volumes)
{
    auto gone = [&](const std::unique_ptr<TBibleHistoryData>& e) {
        return !e->Volume || std::find(volumes.begin(), volumes.end(), e->Volume) == volumes.end();
    };
    if (m_current) {
        for (const auto& e : m_items)
            if (e.get() == m_current && gone(e))
                m_current = nullptr;
    }
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), gone), m_items.end());
    // For an empty list the inner min gives -1, which max lifts to 0.
    m_index = std::max(0, std::min(m_index, Count() - 1));
}
