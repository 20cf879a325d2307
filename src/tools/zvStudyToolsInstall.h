#pragma once
// Hands the study tools to the panes: copying verses and the clipboard viewer's watch
// calls reach the panes through the hooks of zvStudyTools.h. The shell installs them when
// its main window is made and removes them when it goes.
void InstallStudyTools();
void RemoveStudyTools();
