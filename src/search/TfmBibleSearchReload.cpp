// A Bible read again from its file: the search pane lets go of the old volume.
#include <algorithm>
#include <QTreeView>
#include "TSearchResults.h"
#include "TSearchResultsModel.h"
#include "TfmBibleSearch.h"
#include "TfrmSelectBibles.h"

void TfmBibleSearch::ReplaceVolume(TVolume* old, TVolume* now)
{
    if (!old || old == now)
        return;
    if (CurrentVolume == old)
        CurrentVolume = now;
    // The verse pictures were drawn from the old volume's text.
    DropRenderedVerses();
    const bool dropped = std::any_of(Results.begin(), Results.end(), [old](const auto& r) { return r->Volume == old; });
    if (now) {
        for (auto& r : Results)
            if (r->Volume == old)
                r->Volume = now;
    } else if (dropped) {
        ResultsModel->Clear();  // no row may point at results that go
        std::erase_if(Results, [old](const auto& r) { return r->Volume == old; });
        FillResultsTree(false);
    }
    if (m_selectBibles && m_selectBibles->isVisible()) {
        TVolumes checked = m_selectBibles->GetCheckedVolumes();
        if (now)
            std::replace(checked.begin(), checked.end(), old, now);
        else
            std::erase(checked, old);
        m_selectBibles->SetCheckedVolumes(checked);
    }
    vt->viewport()->update();
}
