#pragma once
// What the lower libraries reach through hooks, put in place by the shell at start-up:
#include <memory>

class ITipsWindow;
class TVolumeManager;

// The popup tips window of the run as the panes below the Bible view reach it.
std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter();

void InstallShellHooks();
void InstallLinkHooks(TVolumeManager* volumes);
void ResetLinkHooks();
