#pragma once
// What the lower libraries reach through hooks, put in place by the shell at start-up:
// the search library's matchers, the link look-ups of volumes and modules, the study
// pane's render hooks and the cross-reference dialogs' tips window and default Bible.
#include <memory>

class ITipsWindow;
class TVolumeManager;

// The popup tips window of the run as the panes below the Bible view reach it.
std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter();

void InstallShellHooks();
// Every verse-reference edit made from now on gets the book, chapter and verse menu.
void InstallBibleMenuFactory();
// The search panes' verse tips go to the popup tips window of the run.
void InstallSearchTipHooks();
// The link look-ups over the managers of the run (the volume manager given, the module
// manager from its global); uninstalled again by ResetLinkHooks.
void InstallLinkHooks(TVolumeManager* volumes);
void ResetLinkHooks();
