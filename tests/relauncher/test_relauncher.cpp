/*
 * Checks the helper program that waits for a process to end and then starts another program. The
 * argument parser, the process polling and the start function are called directly, while the
 * waiting and the exit codes are tested by running the built helper. What it starts is a small
 * shell script that writes its own path and arguments into a marker file. The marker's presence
 * shows that the program was started, and its contents show with which command line.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <unistd.h>
#include "TestEnv.h"
#include "zvRelaunch.h"

namespace {

// The list begins with the program's own name, as main() receives it, so two real parameters make
// a count of three.
struct TArgCase {
    const char* name;
    std::vector<const char*> argv;
    bool accepted;
};

// A program that records how it was started in "marker" beside itself.
QString WriteMarkerScript(const QString& dir)
{
    // The blank in the name shows that the path reaches the new program as one argument and isn't
    // split by a shell.
    const QString path = dir + "/restart me.sh";
    ZvTest::WriteFile(path, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$(dirname \"$0\")/marker\"\n");
    // Without the execute permission the script couldn't be started directly.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

bool WaitForFile(const QString& path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < ms)
        QThread::msleep(10);
    // Asked once more, so a file that appeared during the last sleep still counts.
    return QFileInfo::exists(path);
}

int RunRelauncher(const QStringList& args)
{
    QProcess p;
    p.start(ZV_RELAUNCHER_PATH, args);
    EXPECT_TRUE(p.waitForFinished(5000));
    return p.exitCode();
}

}

TEST(Relauncher, CommandLineIsCheckedStrictly)
{
    const TArgCase cases[] = {
        {"pid and path", {"zvrestart", "123", "/bin/x"}, true},
        {"pid, path and -compact", {"zvrestart", "123", "/bin/x", "-compact"}, true},
        {"pid 0 waits for nothing", {"zvrestart", "0", "/bin/x"}, true},
        {"no parameters", {"zvrestart"}, false},
        {"one parameter", {"zvrestart", "123"}, false},
        {"an unknown third parameter", {"zvrestart", "123", "/bin/x", "-portable"}, false},
        {"four parameters", {"zvrestart", "123", "/bin/x", "-compact", "x"}, false},
        {"letters in the pid", {"zvrestart", "12a", "/bin/x"}, false},
        {"a signed pid", {"zvrestart", "-5", "/bin/x"}, false},
        {"a plus sign", {"zvrestart", "+5", "/bin/x"}, false},
        {"a blank in the pid", {"zvrestart", " 5", "/bin/x"}, false},
        {"an empty pid", {"zvrestart", "", "/bin/x"}, false},
        {"a pid beyond the range", {"zvrestart", "99999999999", "/bin/x"}, false},
        {"an empty program path", {"zvrestart", "5", ""}, false},
    };
    for (const TArgCase& c : cases) {
        Relaunch::TRelaunchArgs args;
        // These lists have no closing null pointer, so the parser may rely on the count alone.
        EXPECT_EQ(Relaunch::ParseArgs(int(c.argv.size()), c.argv.data(), args), c.accepted) << c.name;
    }
    Relaunch::TRelaunchArgs args;
    const char* argv[] = {"zvrestart", "4711", "/opt/a b/zelvora", "-compact"};
    ASSERT_TRUE(Relaunch::ParseArgs(4, argv, args));
    EXPECT_EQ(args.processId, 4711);
    EXPECT_EQ(args.programPath, "/opt/a b/zelvora");
    EXPECT_TRUE(args.compact);
}

// Refusal has its own exit code, and the marker proves that no program ran even though the
// script's path was valid in two of the calls.
TEST(Relauncher, RefusedCommandLinesStartNothing)
{
    const QString dir = ZvTest::MakeTempDir("refused");
    const QString script = WriteMarkerScript(dir);
    EXPECT_EQ(RunRelauncher({}), Relaunch::ExitRefused);
    EXPECT_EQ(RunRelauncher({"1"}), Relaunch::ExitRefused);
    EXPECT_EQ(RunRelauncher({"1x", script}), Relaunch::ExitRefused);
    EXPECT_EQ(RunRelauncher({"0", script, "-compact", "more"}), Relaunch::ExitRefused);
    // Gives a script started by mistake time to write its marker.
    QThread::msleep(150);
    EXPECT_FALSE(QFileInfo::exists(dir + "/marker"));
}

TEST(Relauncher, StartsTheProgramOnlyAfterTheProcessEnded)
{
    const QString dir = ZvTest::MakeTempDir("wait");
    const QString script = WriteMarkerScript(dir);
    QProcess sleeper;
    sleeper.start("sleep", {"0.3"});
    ASSERT_TRUE(sleeper.waitForStarted());
    QProcess relauncher;
    // The sleeper is a child of this test and a stranger to the helper, which therefore can't use
    // waitpid() on it.
    relauncher.start(ZV_RELAUNCHER_PATH, {QString::number(sleeper.processId()), script, "-compact"});
    ASSERT_TRUE(relauncher.waitForStarted());

    // About halfway through the sleeper's 0.3 seconds, so the process is still running at the next
    // check.
    QThread::msleep(150);
    EXPECT_FALSE(QFileInfo::exists(dir + "/marker")) << "started while the process still ran";
    ASSERT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_FALSE(QFileInfo::exists(dir + "/marker")) << "started before the process ended";

    ASSERT_TRUE(relauncher.waitForFinished(5000));
    EXPECT_EQ(relauncher.exitCode(), Relaunch::ExitStarted);
    ASSERT_TRUE(WaitForFile(dir + "/marker", 5000));
    // The shell creates the marker before printf fills it, so the file can exist for a moment
    // while still empty.
    QThread::msleep(50);
    EXPECT_EQ(ZvTest::ReadFile(dir + "/marker"), (script + "\n-compact\n").toUtf8())
        << "exactly the given path, with the portable switch passed on";
}

TEST(Relauncher, AnEndedProcessStartsTheProgramAtOnce)
{
    const QString dir = ZvTest::MakeTempDir("gone");
    const QString script = WriteMarkerScript(dir);
    QProcess done;
    done.start("true", {});
    ASSERT_TRUE(done.waitForFinished());
    // QProcess gives 0 once its process has ended, and 999999 then stands in as a number unlikely
    // to be in use. The value 0 is tested separately, as it means there is nothing to wait for.
    const qint64 gone = done.processId() ? done.processId() : 999999;
    for (const QString& pid : {QString::number(gone), QStringLiteral("0")}) {
        // A marker from the first round would satisfy the wait at once and hide a failed second
        // start.
        QFile::remove(dir + "/marker");
        EXPECT_EQ(RunRelauncher({pid, script}), Relaunch::ExitStarted) << pid.toStdString();
        ASSERT_TRUE(WaitForFile(dir + "/marker", 5000)) << pid.toStdString();
        QThread::msleep(50);
        // Without the switch the script gets no arguments, so its path is the only line.
        EXPECT_EQ(ZvTest::ReadFile(dir + "/marker"), (script + "\n").toUtf8());
    }
}

TEST(Relauncher, AProgramThatCannotStartIsAFailure)
{
    const QString dir = ZvTest::MakeTempDir("nostart");
    // The file exists but lacks the execute permission, unlike the missing path, and both have to
    // fail.
    ZvTest::WriteFile(dir + "/not-executable", "#!/bin/sh\n");
    EXPECT_FALSE(Relaunch::StartProgram((dir + "/missing").toStdString(), false));
    EXPECT_FALSE(Relaunch::StartProgram((dir + "/not-executable").toStdString(), false));
    EXPECT_EQ(RunRelauncher({"0", dir + "/missing"}), Relaunch::ExitStartFailed);
}

TEST(Relauncher, PollingSeesTheEndOfAProcess)
{
    // The fallback for kernels without process descriptors: a child that has exited
    // but is not reaped yet (a zombie) counts as ended.
    QProcess sleeper;
    sleeper.start("sleep", {"0.2"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const pid_t pid = pid_t(sleeper.processId());
    EXPECT_TRUE(Relaunch::ProcessRuns(pid));
    EXPECT_NE(Relaunch::ProcessStartTime(pid), 0u);
    QElapsedTimer t;
    t.start();
    Relaunch::WaitForProcessEnd(pid, Relaunch::TWaitMethod::Poll);
    // The sleeper runs for 200 milliseconds. The bound is lower because part of that time passes
    // before the timer starts.
    EXPECT_GE(t.elapsed(), 100);
    // Asked before waitForFinished() is called, so the answer mustn't depend on the parent having
    // collected the child.
    EXPECT_FALSE(Relaunch::ProcessRuns(pid));
    EXPECT_TRUE(sleeper.waitForFinished());
    // Process number 0 never counts as running, which fits its meaning of waiting for nothing.
    EXPECT_FALSE(Relaunch::ProcessRuns(0));
    EXPECT_NE(Relaunch::ProcessStartTime(getpid()), 0u);
}
