#pragma once
// What the module library shows or asks while it finds and opens modules. The library
// has no windows of its own: messages and questions go to the program's message box
// (AppMessageBox), the status line to Utils::ShowStatus, and the application shell
// installs the folder picker and the start-up gauge here. Tests replace any of them.
#include <functional>
#include <QString>
#include <QStringList>

namespace ModuleHooks {
enum class TIcon { Information, Warning, Error };

extern std::function<void(const QString& text, TIcon icon)> ShowMessage;
// A Yes/No question with the information icon; true for Yes.
extern std::function<bool(const QString& text)> AskYesNo;
// The folder picker; empty when the user cancels.
extern std::function<QString(const QString& caption)> BrowseForFolder;
// The start-up window's status line and progress gauge (percent added).
extern std::function<void(const QString& text)> SetStartupStatus;
extern std::function<void(int percent)> StepStartupProgress;
// Lets the application handle pending events (keeps the start-up window alive).
extern std::function<void()> ProcessEvents;
// Ends the application (no Bible to show and the user declined to name a folder).
extern std::function<void()> TerminateApplication;

// Restores every default (tests).
void ResetDefaults();

}
