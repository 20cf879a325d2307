#pragma once
// Starting other processes, restarting the program through its relauncher, and the test
// whether another copy of the program runs.
//
// The relauncher is the program "zvrestart" installed beside the program's own
// executable. Its command line: its own path in double quotes, the process id of this
// program in decimal, this program's full path in double quotes, and "-compact" when
// that switch put this run into portable mode. It waits until the process id is gone
// and then starts the program again.
#include <QString>

// Ends the application: through the IApplicationExit service when one is provided, else
// QCoreApplication::quit.
void TerminateApplication();

namespace Utils {
// Starts the command line (program and arguments, double quotes group an argument that
// holds blanks, a quote inside is written as three quotes). hidden has no meaning for
// the programs this one starts and is ignored. With bit 0 of waitFlags set and
// waitForEnd, waits without limit until the process has ended. True when the process
// was started.
bool RunProgram(const QString& commandLine, bool hidden, bool waitForEnd, int waitFlags);
// Asks the main window whether it may close (IMainForm::CloseQuery; without a main
// window it may); when it may, starts the relauncher and ends the application. Nothing else happens when the user cancels the close. When the
// relauncher cannot be started, the user is told and the program keeps running.
// True when the restart is under way.
bool RestartProgram();
// True when no other copy of the program runs for this user: the first call takes a
// lock file in the cache folder and holds it for the rest of the run.
bool IsOnlyInstance();
// Lets the lock go (shutdown; tests).
void ReleaseInstanceLock();
}

// Where the relauncher is installed: beside the program's executable, unless another
// path was set (tests; empty restores the default).
QString RelauncherPath();
void SetRelauncherPath(const QString& path);
// The relauncher's command line for the given relauncher, process and program.
QString RelauncherCommandLine(const QString& relauncher, qint64 processId,
                              const QString& programPath, bool passCompact);
// Quotes one argument for RunProgram.
QString QuoteCommandArg(const QString& arg);
