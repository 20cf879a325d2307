// The Bible pane's keys that reach it from the whole main window, and the hand-over of a
// Bible that was read again from its file.
#include <algorithm>
#include <QAction>
#include "TBibleHistory.h"
#include "TVolumeTabBar.h"
#include "TfmBibleView.h"

void TfmBibleView::readerKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::AltModifier)
        return;
    QAction* tab = nullptr;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Alt+1 the first Bible, ... Alt+0 the tenth.
        const int n = key == Qt::Key_0 ? 10 : key - Qt::Key_0;
        int seen = 0;
        for (QAction* a : Tabs())
            if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && ++seen == n) {
                tab = a;
                break;
            }
    } else if (key == Qt::Key_P) {
        tab = FindTabByKind(vtParallel);
    } else if (key == Qt::Key_L) {
        tab = FindTabByKind(vtList);
    } else {
        return;
    }
    key = 0;
    if (tab)
        TabTriggeredWithModifiers(tab, Qt::AltModifier);
}

void TfmBibleView::ReplaceVolume(TVolume* old, TVolume* now)
{
    if (!old || old == now)
        return;
    auto swap = [old, now](TVolume*& v) {
        if (v == old)
            v = now;
    };
    auto swapAll = [old, now](TVolumes& list) {
        if (now)
            std::replace(list.begin(), list.end(), old, now);
        else
            std::erase(list, old);
    };
    swapAll(m_volumes);
    swapAll(m_parallelVolumes);
    swapAll(m_shownParallel);
    swap(m_defaultVolume);
    swap(m_previousVolume);
    swap(m_missingVolumeStandIn);
    swap(m_currentVolume);
    for (TVsRef& r : m_vsRef)
        swap(r.Volume);
    for (int i = 0; i < m_history->Count(); ++i) {
        TBibleHistoryData& entry = m_history->At(i);
        swap(entry.Volume);
        for (TVsRef& r : entry.Passage)
            swap(r.Volume);
    }
    if (!now)
        m_history->Prune(m_volumes);
    for (QAction* a : Tabs())
        if (TTlbxTabData* d = TabData(a); d && d->Volume == old) {
            d->Volume = now;
            if (now)
                a->setText(now->ShortTitle);
        }
    if (m_verseList)
        m_verseList->ReplaceVolume(old, now);
    if (!now) {
        // The tab of a Bible that is gone goes with it.
        for (QAction* a : Tabs())
            if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && !d->Volume) {
                delete d;
                delete a;
            }
        tabsVolumes->SetTabs(Tabs());
        if (!m_defaultVolume && !m_volumes.empty())
            m_defaultVolume = m_volumes.front();
        if (!m_currentVolume)
            m_currentVolume = m_defaultVolume;
        UpdateHistoryButtons();
    }
    tabsVolumes->Relayout();
}
