#include "zvRelaunch.h"
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Relaunch {

namespace {
const char* const CompactSwitch = "-compact";

void SleepMs(int ms)
{
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

// The fields of /proc/<pid>/stat after the command name (which may itself hold blanks
// and parentheses, so the text is cut at the last ")"): state first, start time 20th.
bool ReadStatFields(pid_t pid, std::vector<std::string>& fields)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in)
        return false;
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream rest(line.substr(close + 1));
    fields.clear();
    for (std::string f; rest >> f;)
        fields.push_back(f);
    return !fields.empty();
}

void WaitByPolling(pid_t pid)
{
    const unsigned long long started = ProcessStartTime(pid);
    while (ProcessRuns(pid)) {
        if (started != 0 && ProcessStartTime(pid) != started)
            return;  // the id now belongs to a newer process
        SleepMs(100);
    }
}

// False when the kernel offers no process descriptors (or refuses one), so that the
// caller falls back to polling; true once the process has ended.
bool WaitByPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return errno == ESRCH;  // no such process: it has ended already
    pollfd p{fd, POLLIN, 0};
    int rc;
    while ((rc = poll(&p, 1, -1)) == -1 && errno == EINTR) {
    }
    ::close(fd);
    return rc > 0;
#else
    (void)pid;
    return false;
#endif
}
}

bool DigitsToInt(const std::string& text, pid_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT_MAX)
        return false;
    value = pid_t(v);
    return true;
}

bool ParseArgs(int argc, const char* const* argv, TRelaunchArgs& args)
{
    if (argc != 3 && argc != 4)
        return false;
    if (argc == 4 && std::strcmp(argv[3], CompactSwitch) != 0)
        return false;
    if (!DigitsToInt(argv[1], args.processId))
        return false;
    args.programPath = argv[2];
    args.compact = argc == 4;
    return !args.programPath.empty();
}

unsigned long long ProcessStartTime(pid_t pid)
{
    std::vector<std::string> f;
    if (pid <= 0 || !ReadStatFields(pid, f) || f.size() < 20)
        return 0;
    return std::strtoull(f[19].c_str(), nullptr, 10);
}

bool ProcessRuns(pid_t pid)
{
    if (pid <= 0)
        return false;
    std::vector<std::string> f;
    if (ReadStatFields(pid, f))
        return f[0] != "Z" && f[0] != "X";
    if (::access("/proc/self/stat", R_OK) == 0)
        return false;  // /proc works, so the process is gone
    // Without /proc: a process that exists but belongs to someone else answers EPERM.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void WaitForProcessEnd(pid_t pid, TWaitMethod method)
{
    if (pid <= 0)
        return;
    if (method == TWaitMethod::Auto && WaitByPidfd(pid))
        return;
    WaitByPolling(pid);
}

bool StartProgram(const std::string& path, bool compact)
{
    // A pipe closed by a successful exec tells the parent whether the program started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        if (compact)
            argv.push_back(const_cast<char*>(CompactSwitch));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        const int err = errno;
        ssize_t ignored = ::write(report[1], &err, sizeof err);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);
    int err = 0;
    ssize_t n;
    while ((n = ::read(report[0], &err, sizeof err)) == -1 && errno == EINTR) {
    }
    ::close(report[0]);
    if (n > 0) {
        ::waitpid(child, nullptr, 0);
        return false;
    }
    return true;
}

int RelauncherMain(int argc, const char* const* argv)
{
    TRelaunchArgs args;
    if (!ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: zvrestart <process id> <program path> [-compact]\n");
        return ExitRefused;
    }
    WaitForProcessEnd(args.processId);
    // One more pause lets the old process's last file writes settle.
    SleepMs(100);
    if (!StartProgram(args.programPath, args.compact)) {
        std::fprintf(stderr, "zvrestart: cannot start %s: %s\n", args.programPath.c_str(),
                     std::strerror(errno));
        return ExitStartFailed;
    }
    return ExitStarted;
}

}
