#pragma once
// What the lower libraries reach through hooks, put in place by the shell at start-up:
// the module library's folder picker, start-up gauge and termination, the report of a
// failed settings save and the cross-reference dialogs' tips window and default Bible.
#include <memory>

class ITipsWindow;
class TVolumeManager;

// The popup tips window of the run as the panes below the Bible view reach it.
std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter();

void InstallShellHooks();
void InstallLinkHooks(TVolumeManager* volumes);
void ResetLinkHooks();

// Set when the module library asked to end the application (no Bible and no folder).
bool TerminationRequested();
void ClearTerminationRequest();
