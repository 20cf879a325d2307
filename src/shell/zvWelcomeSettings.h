#pragma once
// Where the custom welcome page's settings (section "welcome") come from: the file named
// after -welcome when it has that section, else "welcome.ini" beside config.ini when it
// has it, else config.ini itself. The choice is made on first use and kept for the run.
// A separate file is read into memory and never written back: a change made to it (the
// page's "show on startup" box) lasts for the run only, while one made to config.ini is
// saved with the other settings at exit.
#include <QString>

class TTntMemIniFile;

inline const QString WelcomeSection = QStringLiteral("welcome");

// The source of the run; null only while there is neither a welcome file nor a settings
// object.
TTntMemIniFile* WelcomeSettingsSource();
// Whether the chosen source is a separate welcome file (not config.ini).
bool WelcomeSourceIsSeparateFile();
// Lets go of the chosen source; the next call chooses again (the end of a run).
void FreeWelcomeSettingsSource();
