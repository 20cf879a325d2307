#pragma once
// A study pane that would show an empty page because the module it showed is not among
// its tabs any more (another module set was chosen from the options menu, the module
// sets dialog or by the main window; the module read last is gone at start-up) shows
// its first tab instead.
#include <memory>
#include "TTabsLayout.h"
#include "TfmBookView.h"

// Shows the module of the pane's first tab; false when the pane has no tab.
inline bool ShowFirstTab(TfmBookView& pane)
{
    const TModules list = pane.GetTabModuleList();
    return !list.empty() && pane.SelectTab(list.front().get());
}

// The pane takes the set's tabs; when its module left with the old ones, the set's first
// tab is shown.
inline void SwitchModuleSet(TfmBookView& pane, std::unique_ptr<TTabsLayout> layout)
{
    pane.SetTabLayout(std::move(layout));
    if (!pane.Module)
        ShowFirstTab(pane);
}
