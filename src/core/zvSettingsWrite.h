#pragma once
// Writing a settings file at once, after a change the user made (a set deleted, a layout
// saved), rather than at the end of the run.
#include "TTntMemIniFile.h"

// Writes the file unless it is the program's settings and the shutdown save would not
// write them either (ShouldSaveConfigAtExit). A failure is shown as the shutdown save
// shows it, with the reason; the change stays in memory and goes with the next save.
// False only when the write failed.
bool WriteSettingsNow(TTntMemIniFile& ini);

// The session ends with nobody to answer a box (a signal, the desktop's session manager):
// from now on a settings write that fails, the shutdown save's too, goes to the log
// instead of a box. Lasts as long as the settings object.
void LogSettingsWriteFailures();
