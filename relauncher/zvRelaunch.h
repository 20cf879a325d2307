#pragma once
// The relauncher's work, kept apart from its main() so that it can be tested in-process.
//
// zvrestart is started by the program that wants to restart itself, with the process
// id of that program and the path of the program to start again:
//     zvrestart <process id> <program path> [-compact]
// It waits until that process has ended, then starts the program by exactly that path,
// detached from itself, and ends. "-compact" (the switch that made the old run
// portable) is passed on to the new run. Plain C++ and POSIX: no Qt, so the relauncher
// starts even where the program's own libraries would not.
#include <string>
#include <sys/types.h>

namespace Relaunch {

// Exit codes: the program was started; it could not be started; the command line was
// refused (wrong argument count, malformed process id, unknown third argument).
constexpr int ExitStarted = 0;
constexpr int ExitStartFailed = 1;
constexpr int ExitRefused = 2;

// The decimal value of a process id text: digits only, no sign or blanks, within the
// range of a process id. False for anything else, so that a garbled id can never make
// the relauncher wait for (or signal) a process it was not meant to.
bool DigitsToInt(const std::string& text, pid_t& value);

// The parsed command line.
struct TRelaunchArgs {
    pid_t processId = 0;
    std::string programPath;
    bool compact = false;
};
// True when argv holds exactly two parameters (process id and program path), or three
// with "-compact" last.
bool ParseArgs(int argc, const char* const* argv, TRelaunchArgs& args);

// How to wait for the end of a process: a process file descriptor where the kernel has
// one, else polling every 100 ms with a check of the process's start time (so that a
// new process that got the same id does not keep the relauncher waiting).
enum class TWaitMethod { Auto, Poll };
// Returns once the process no longer runs (ended, or a zombie waiting to be reaped).
// Process id 0 names no process: returns at once. There is no time-out.
void WaitForProcessEnd(pid_t pid, TWaitMethod method = TWaitMethod::Auto);
// Whether the process runs now (a zombie does not count).
bool ProcessRuns(pid_t pid);
// The process's start time in clock ticks since boot; 0 when it cannot be read.
unsigned long long ProcessStartTime(pid_t pid);

// Starts the program at exactly the given path (no search path, no shell) with
// "-compact" when asked, in a session of its own so that it outlives the relauncher.
// True when the program was started (its image was loaded).
bool StartProgram(const std::string& path, bool compact);

// The whole run: parse, wait, pause 100 ms, start. Returns the exit code.
int RelauncherMain(int argc, const char* const* argv);

}
