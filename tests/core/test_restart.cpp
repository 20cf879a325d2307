/*
 * Tests restarting the program with a shell script in place of the real relauncher. RestartProgram
 * first asks the main window whether it may close, then starts the relauncher and ends the
 * application; the fixture plays the window and the application and counts both calls. The script
 * is a separate process, so its arguments come back through a file that the tests wait for. The
 * remaining tests cover starting other programs and the lock that admits one instance. Relauncher
 * path, command line parameters and portable flag are shared by the process and are reset after a
 * test.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include "CoreFakes.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvMessageBox.h"
#include "zvRestart.h"
#include "zvSystem.h"

namespace {

// A stand-in relauncher that writes its arguments, one per line, to a file.
QString FakeRelauncher(const QString& dir, const QString& argsFile)
{
    const QString path = dir + "/zvrestart";
    // The quotes around "$@" and "$a" keep an argument with blanks on one line, and those around
    // the file name are needed because the folder's name contains a blank.
    ZvTest::WriteFile(path, ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + argsFile + "'\n").toUtf8());
    // Without the execute permission the system would refuse to start the script.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

// The fixture stands in for the main window (its close query) and for the end of the
// application, and counts both.
class Restart : public ::testing::Test, public IMainForm, public IApplicationExit {
protected:
    void SetUp() override
    {
        dir = ZvTest::MakeTempDir("restart dir");  // a blank in the path on purpose
        argsFile = dir + "/args.txt";
        ZvTest::Provide<IMainForm>(this);
        ZvTest::Provide<IApplicationExit>(this);
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        ZvTest::AnswerBoxes({});
        SetRelauncherPath(QString());
        GlobalUtils::SetCommandLineParams({});
        PortableMode = false;
    }
    QObject* Window() override { return nullptr; }
    bool CloseQuery() override
    {
        ++closeQueries;
        return mayClose;
    }
    void Terminate() override { ++terminations; }
    QStringList RelauncherArgs()
    {
        // The shell creates the file empty before the first echo, so the wait is for content, not
        // for existence. After five seconds without any, the list stays empty and the comparison
        // fails.
        if (!QTest::qWaitFor([&] { return QFileInfo(argsFile).size() > 0; }, 5000))
            return {};
        return QString::fromUtf8(ZvTest::ReadFile(argsFile)).split('\n', Qt::SkipEmptyParts);
    }

    QString dir, argsFile;
    bool mayClose = true;
    int closeQueries = 0, terminations = 0;
    QStringList boxes;
};

}

TEST_F(Restart, CommandLineKeepsPathsWithBlanksAndQuotesWhole)
{
    const QString line = RelauncherCommandLine("/opt/my apps/zvrestart", 4242,
                                               "/home/a \"b\"/Zelvora Bible/zelvora", false);
    // Splitting the line again with Qt's own rules must give back the exact arguments, including
    // the quotes that are part of a folder name.
    EXPECT_EQ(QProcess::splitCommand(line),
              QStringList({"/opt/my apps/zvrestart", "4242", "/home/a \"b\"/Zelvora Bible/zelvora"}));
    EXPECT_EQ(QProcess::splitCommand(RelauncherCommandLine("/r", 1, "/p", true)),
              QStringList({"/r", "1", "/p", "-compact"}));
}

TEST_F(Restart, CancelledCloseQueryStartsNothingAndKeepsTheProgram)
{
    SetRelauncherPath(FakeRelauncher(dir, argsFile));
    mayClose = false;
    EXPECT_FALSE(Utils::RestartProgram());
    EXPECT_EQ(closeQueries, 1);
    EXPECT_EQ(terminations, 0);
    // Gives a relauncher started by mistake time to write its file; checking at once would pass
    // too easily.
    QTest::qWait(200);
    EXPECT_FALSE(QFileInfo::exists(argsFile));  // no relauncher waits to start a second copy
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Restart, StartsTheRelauncherWithProcessIdAndProgramThenEnds)
{
    SetRelauncherPath(FakeRelauncher(dir, argsFile));
    EXPECT_TRUE(Utils::RestartProgram());
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(RelauncherArgs(), QStringList({QString::number(QCoreApplication::applicationPid()),
                                             QCoreApplication::applicationFilePath()}));
}

TEST_F(Restart, PassesCompactOnOnlyWhenTheSwitchMadeTheRunPortable)
{
    SetRelauncherPath(FakeRelauncher(dir, argsFile));
    GlobalUtils::SetCommandLineParams({"-Compact"});
    PortableMode = true;
    ASSERT_TRUE(Utils::RestartProgram());
    // value(2) is the argument after process id and program, and yields an empty string instead of
    // failing when there is none. The switch was given as "-Compact", so its case does not matter.
    EXPECT_EQ(RelauncherArgs().value(2), "-compact");

    // Otherwise the next wait would end at once on the arguments of the first run.
    QFile::remove(argsFile);
    GlobalUtils::SetCommandLineParams({});  // portable through a "compact" file
    ASSERT_TRUE(Utils::RestartProgram());
    EXPECT_EQ(RelauncherArgs().size(), 2);
}

TEST_F(Restart, MissingRelauncherIsReportedAndTheProgramStays)
{
    // When the start fails, the application must not be ended, or the user would be left with no
    // running copy.
    SetRelauncherPath(dir + "/no-such-zvrestart");
    EXPECT_FALSE(Utils::RestartProgram());
    EXPECT_EQ(terminations, 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(dir + "/no-such-zvrestart")) << boxes[0].toStdString();
}

TEST_F(Restart, RunProgramWaitsForTheEndOnlyWhenAsked)
{
    const QString out = dir + "/ran.txt";
    // The pause makes sure that a call that did not wait would return before the file is written.
    EXPECT_TRUE(Utils::RunProgram("/bin/sh -c " + QuoteCommandArg("sleep 0.2; echo done > '" + out + "'"),
                                  true, true, 1));
    EXPECT_EQ(ZvTest::ReadFile(out), "done\n");  // already there: the call waited
    EXPECT_FALSE(Utils::RunProgram(QuoteCommandArg(dir + "/missing program"), false, true, 1));
    EXPECT_FALSE(Utils::RunProgram("", false, false, 0));
}

TEST_F(Restart, OnlyOneInstanceHoldsTheLock)
{
    ASSERT_TRUE(Utils::IsOnlyInstance());
    EXPECT_TRUE(Utils::IsOnlyInstance());  // the holder keeps being the only one
    // Uses the same lock file as the program, so it acts as a second copy. A timeout of 0 makes
    // tryLock answer at once.
    QLockFile other(GetCacheFolder() + "zelvora.lock");
    EXPECT_FALSE(other.tryLock(0));
    Utils::ReleaseInstanceLock();

    ASSERT_TRUE(other.tryLock(0));  // another copy runs now
    EXPECT_FALSE(Utils::IsOnlyInstance());
    other.unlock();
    EXPECT_TRUE(Utils::IsOnlyInstance());
    Utils::ReleaseInstanceLock();
}
