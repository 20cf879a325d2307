/*
 * Runs the start-up, settings, deferred module installations, crash reports and script check
 * against throw-away folders, and compares what lands on disk, in the settings and in the message
 * boxes. The base fixture points the program folder and both data homes into a temporary root, and
 * records each box's text while answering it. Two further fixtures build on it: they open the
 * settings first and then fetch the paths they watch. Much of the tested state is global to the
 * process, so the teardown resets it, and some tests put back further globals themselves.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <thread>
#include "CoreFakes.h"
#include "ICrashReportAssistant.h"
#include "TestEnv.h"
#include "WideStringFile.h"
#include "zvAccess.h"
#include "zvConst.h"
#include "zvCrashReport.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvRestart.h"
#include "zvStartup.h"
#include "zvSystem.h"

namespace {

using ZvTest::ReadFile;
using ZvTest::WriteFile;

// Gives 0 when stat fails. Two failed lookups would compare equal, so the test that uses it checks
// the file's content as well.
qulonglong Inode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qulonglong(st.st_ino) : 0;
}

// Each test runs in its own program folder and data homes, answering every box itself.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the qputenv calls below replace the values; TearDown writes these
        // copies back.
        m_saved = {{"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")}, {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")}};
        root = ZvTest::MakeTempDir("startup");
        program = root + "/program/";
        QDir().mkpath(program);
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
        SetProgramFolder(program);
        GlobalUtils::SetCommandLineParams({});
        // Comes after the environment and the program folder have changed, so that paths asked for
        // from here on belong to this test's root and not to the test before.
        ForgetFolders();
        // The handler captures the fixture by pointer and reads "answer" when a box appears, so a
        // test can change its reply between two boxes. TearDown must replace the handler before
        // the fixture is destroyed.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return answer;
        });
    }
    void TearDown() override
    {
        // Shutdown and the release of the settings come first, while the data homes still point
        // into the temporary root. Anything saved on the way out then stays away from the user's
        // own folders.
        ShutdownGlobals();
        FreeConfig();
        DebugMode = false;
        ZvTest::AnswerBoxes({});
        // These are process-wide, so without a reset a later test would inherit the crash
        // settings, the ten-second pause between questions or a finished script check.
        CrashReporter = TCrashReporterSettings();
        ResetCrashQuestionTime();
        ResetComplexScriptCheck();
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
        SetProgramFolder(QString());
        PortableMode = false;
        ForgetFolders();
    }
    // The settings alone, for the tests that need no full start-up.
    void OpenSettings()
    {
        // The order matters: the decision sets PortableMode, which the next call takes as its
        // argument, and the folders must exist before the settings are opened in them.
        DecidePortableMode();
        CreateDataFolders(PortableMode);
        OpenConfig();
    }
    void SetGeneral(const QString& key, const QString& value)
    {
        GetConfig()->WriteString("general", key, value);
    }

    QString root, program;
    QStringList boxes;
    // Read at the time of each box. Tests that expect a question set IDYES or IDNO before they
    // trigger it.
    int answer = IDOK;

private:
    // The names are string literals, so keeping bare pointers to them is enough; the values are
    // held as owned byte arrays because the environment changes in between.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

// ---- start-up and shutdown ----

TEST_F(Startup, StartsAndShutsDownInATemporaryHome)
{
    // The template is the one place that sets the en dash, so finding it in VerseSpanSeparator
    // later shows that new settings begin as a copy of the template and reach the globals.
    WriteFile(program + "Templates/config.ini",
              QString::fromUtf8("[general]\r\nverse.span.separator=–\r\nmain.shown=0\r\n").toUtf8());
    InitGlobals();
    ASSERT_TRUE(GlobalsInitialized());
    ASSERT_NE(GetConfig(), nullptr);
    EXPECT_TRUE(QFileInfo(GetCacheFolder()).isDir());
    EXPECT_TRUE(GetCacheFolder().startsWith(root + "/cache/"));
    // Taken while the program is still up, because the file is opened again by this path after the
    // shutdown.
    const QString configPath = GetConfigFilePath();
    EXPECT_TRUE(configPath.startsWith(root + "/data/"));
    EXPECT_EQ(VerseSpanSeparator, QString::fromUtf8("–"));
    // No language file beside the program: the built-in English one is used.
    EXPECT_EQ(Translate("rc_app_message_title"), "Zelvora");
    EXPECT_TRUE(QFileInfo::exists(GetCacheFolder() + "english.lng"));
    EXPECT_EQ(ReadConfigString("lang", "general", ""), "english");
    EXPECT_FALSE(DebugMode);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_GT(StartTicks, 0);

    InitGlobals();  // a second start does nothing
    SetGeneral("main.shown", "1");
    SetGeneral("probe", "kept");
    StartupIncomplete = false;
    ShutdownGlobals();
    EXPECT_FALSE(GlobalsInitialized());
    EXPECT_EQ(GetConfig(), nullptr);
    // A separate reader opened from the path: GetConfig() is already null here, so "kept" can only
    // have come from the disk.
    TTntMemIniFile saved(configPath);
    EXPECT_EQ(saved.ReadString("general", "probe", ""), "kept");
    // TearDown does not reset this global, so the en dash would leak into the tests that follow.
    VerseSpanSeparator = "-";
}

// Regression: a settings file that exists but cannot be read (here a folder in its
// place; as root, permission bits would not stop the read) threw out of the start with
// no word. The user chooses: the defaults, held in memory and never written, or quit.
TEST_F(Startup, UnreadableSettingsAskAndAreNeverWrittenOver)
{
    // The tilde marks values that came from the template. The loop sets the separator back to "-"
    // after each case, so "~" cannot be left over from an earlier start.
    WriteFile(program + "Templates/config.ini", "[general]\r\nverse.span.separator=~\r\n");
    struct Case {
        const char* name;
        int answer;
        bool settings;
    };
    const Case cases[] = {{"start with the defaults", IDYES, true}, {"quit", IDNO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetFolders();
        const QString path = GetConfigFilePath();
        ASSERT_TRUE(QDir().mkpath(path));
        // A witness inside the folder: if the shutdown replaced or emptied the folder, this file
        // would be gone.
        WriteFile(path + "/inside", "kept");
        boxes.clear();
        // Set before InitGlobals, since the box appears during that call.
        answer = c.answer;
        InitGlobals();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(path)));
        ASSERT_EQ(GetConfig() != nullptr, c.settings);
        if (c.settings) {
            // An empty file name is what keeps these settings in memory: the object has no path to
            // save to.
            EXPECT_TRUE(GetConfig()->FileName().isEmpty());
            EXPECT_EQ(VerseSpanSeparator, "~") << "the template's settings";
            // The same steps came before a successful save in the full start above. Here they must
            // leave the folder at the settings path as it was.
            SetGeneral("main.shown", "1");
            StartupIncomplete = false;
        }
        ShutdownGlobals();
        EXPECT_TRUE(QFileInfo(path).isDir());
        EXPECT_EQ(ReadFile(path + "/inside"), "kept");
        // Puts the disk and the globals back as the first case found them, so the next case meets
        // the same conditions within the same fixture.
        QDir(path).removeRecursively();
        VerseSpanSeparator = "-";
        StartupIncomplete = true;
    }
}

TEST_F(Startup, DebugModeSaysSoAndLogsWithTimesBetweenLines)
{
    WriteFile(program + "Templates/config.ini", "[general]\r\ndebug=1\r\n");
    InitGlobals();
    ASSERT_TRUE(DebugMode);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Running in debug mode. Speed is extremely low."));
    DebugLog("second");

    // The log is raw UTF-16LE, two bytes to a code unit, so the byte count is halved for
    // fromUtf16. A byte order mark would otherwise end up as part of the first line.
    QByteArray bytes = ReadFile(DebugLogPath());
    ASSERT_FALSE(bytes.startsWith("\xFF\xFE"));  // UTF-16LE without mark
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    // At least two, not exactly two, because the start may log more lines between its first one
    // and "second".
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.first().endsWith("ms] Starting program..."));
    EXPECT_TRUE(lines.last().endsWith("ms] second"));
    // The first line counts from the system's start, the others from the line before.
    const qint64 first = lines.first().mid(1, lines.first().indexOf("ms]") - 1).toLongLong();
    // Takes the digits between the opening bracket and "ms]". In "[123ms] second" the "ms]" is
    // found at index 4, so mid(1, 3) yields "123".
    const qint64 last = lines.last().mid(1, lines.last().indexOf("ms]") - 1).toLongLong();
    EXPECT_GE(first, StartTicks);
    // One minute is a generous limit for the gap between two lines, yet small enough to expose a
    // count taken from the system's start on a machine that has been up longer.
    EXPECT_LT(last, 60000);
}

TEST_F(Startup, DebugLogIsSilentOutsideDebugMode)
{
    // Opens the settings without a full start, with DebugMode false. The log file must not even be
    // created, so its absence is checked and not just its content.
    OpenSettings();
    DebugLog("nothing");
    EXPECT_FALSE(QFileInfo::exists(DebugLogPath()));
}

TEST_F(Startup, AnsiCodePageFollowsTheLanguage)
{
    // The language alone does not decide: zh_CN and zh_TW share one but need 936 and 950, and the
    // Latin script in sr_Latn_RS leads to the Central European page 1250.
    struct Case {
        const char* locale;
        int codePage;
    } cases[] = {{"en_US", 1252}, {"el_GR", 1253}, {"ru_RU", 1251}, {"cs_CZ", 1250}, {"he_IL", 1255},
                 {"zh_CN", 936},  {"zh_TW", 950},  {"ja_JP", 932},  {"tr_TR", 1254}, {"sr_Latn_RS", 1250}};
    for (const Case& c : cases)
        EXPECT_EQ(LocaleAnsiCodePage(QLocale(c.locale)), c.codePage) << c.locale;
}

TEST_F(Startup, EveryoneGetsNoWiderAccess)
{
    OpenSettings();
    const QString file = GetUserDataFolder() + "a.zvm";
    WriteFile(file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // Read back instead of compared with the flags just set, because Qt can also report the
    // current user's rights as separate flags.
    const auto before = QFile::permissions(file);
    EXPECT_FALSE(GrantEveryoneAccess(file));
    // Repeated to show that the first refusal changed nothing that would let a second call
    // through.
    EXPECT_FALSE(GrantEveryoneAccess(file));
    EXPECT_EQ(QFile::permissions(file), before);
    EXPECT_FALSE(GrantEveryoneAccess(root + "/missing"));
}

// ---- deferred module installations ----

class PendingInstalls : public Startup {
protected:
    // The base set-up must come first because it redirects the data homes; only then do the
    // settings, the module folder and the list path fall inside the temporary root.
    void SetUp() override
    {
        Startup::SetUp();
        OpenSettings();
        modules = GetUserDataFolder() + "Bibles/";
        QDir().mkpath(modules);
        list = PendingModulesListPath();
    }
    // Writes the lines as they are, in the form "target=source". It goes round the checks of
    // AddPendingModuleInstall, so tests can hand the reader lines that the writer would refuse.
    void WriteList(const QStringList& lines) { ASSERT_TRUE(WideStringFile::Save(list, lines, TFileDurability::Durable)); }
    QStringList ReadList()
    {
        QStringList lines;
        WideStringFile::Load(list, lines);
        return lines;
    }
    // A staged file in a fresh temporary installation folder.
    QString Staged(const QString& name, const QByteArray& content)
    {
        const QString folder = CreateTempInstallFolder();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_FALSE(folder.isEmpty());
        WriteFile(folder + name, content);
        return folder + name;
    }

    QString modules, list;
};

TEST_F(PendingInstalls, ListWhoseSourcesVanishedIsDeletedAndTargetsUntouched)
{
    WriteFile(modules + "kjv.ont", "old");
    // Neither source exists, one named inside a temporary installation folder and one directly in
    // the staging folder. With nothing left to install, the lines are dropped instead of being
    // kept for another try.
    WriteList({modules + "kjv.ont=" + GetInstallStagingFolder() + "zvinstmod_1_1/kjv.ont",
               modules + "web.ont=" + GetInstallStagingFolder() + "gone.ont"});
    InstallPendingModules();
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_EQ(ReadFile(modules + "kjv.ont"), "old");
    EXPECT_FALSE(QFileInfo::exists(modules + "web.ont"));
}

// Regression: a program killed while installing left the extracted file in the staging
// folder for good.
TEST_F(PendingInstalls, WhatAnEndedInstallationLeftGoesWhenNothingWaits)
{
    // No list is written in this test, so nothing waits and whatever lies in the staging folder
    // counts as left over, both the temporary folder and the loose file. The staging folder itself
    // must survive.
    const QString left = Staged("half.zvm", "half written");
    WriteFile(GetInstallStagingFolder() + "loose.zvm", "loose");
    InstallPendingModules();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(left).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(GetInstallStagingFolder() + "loose.zvm"));
    EXPECT_TRUE(QFileInfo(GetInstallStagingFolder()).isDir());
    Utils::ReleaseInstanceLock();
}

TEST_F(PendingInstalls, MovedModuleReplacesTheTargetInOneRename)
{
    WriteFile(modules + "kjv.ont", "old");
    const QString source = Staged("kjv.ont", "new");
    // Must be read before the installation, because the source path no longer exists afterwards. A
    // rename within one file system keeps the inode number, while a copy written beside the old
    // file would have its own.
    const qulonglong stagedInode = Inode(source);
    const QString tempFolder = QFileInfo(source).absolutePath();
    WriteList({modules + "kjv.ont=" + source});
    InstallPendingModules();
    EXPECT_EQ(ReadFile(modules + "kjv.ont"), "new");
    EXPECT_EQ(Inode(modules + "kjv.ont"), stagedInode);  // renamed over, not deleted and copied
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_FALSE(QFileInfo::exists(tempFolder));  // the emptied temporary folder goes
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_TRUE(QFileInfo(GetInstallStagingFolder()).isDir());
}

TEST_F(PendingInstalls, StagedFileOutsideATemporaryFolderIsCopied)
{
    // Lies directly in the staging folder, which IsTempInstallPath does not count as temporary.
    // Such a file is copied and kept, where one in a temporary folder is moved.
    const QString source = GetInstallStagingFolder() + "web.zvm";
    WriteFile(source, "copy me");
    WriteList({modules + "web.zvm=" + source});
    InstallPendingModules();
    EXPECT_EQ(ReadFile(modules + "web.zvm"), "copy me");
    EXPECT_EQ(ReadFile(source), "copy me");
}

TEST_F(PendingInstalls, LinesOutsideTheAllowedFoldersAreRefused)
{
    const QString outside = root + "/elsewhere/";
    WriteFile(outside + "victim.ont", "precious");
    WriteFile(outside + "loose.ont", "loose");
    QDir().mkpath(GetInstallStagingFolder());
    // By its name the link lies in the staging folder; only following it shows that the content is
    // outside. A check on the path text alone would accept it.
    QFile::link(outside + "loose.ont", GetInstallStagingFolder() + "linked.ont");
    // The lines with a bad target each get a source that really exists, so they are refused for
    // the target and not because the source is missing.
    const QString a = Staged("a.ont", "a");
    const QString b = Staged("b.ont", "b");
    const QString c = Staged("c.ont", "c");
    WriteList({outside + "victim.ont=" + a,                              // target outside
               modules + "../../../elsewhere/victim.ont=" + b,           // ".." leaving the folder
               GetCacheFolder() + "x.ont=" + c,                          // the cache is no module folder
               modules + "config.ini=" + Staged("config.ini", "evil"),   // no module file
               modules + "loose.ont=" + outside + "loose.ont",           // source not staged
               modules + "linked.ont=" + GetInstallStagingFolder() + "linked.ont"});  // link out
    InstallPendingModules();
    EXPECT_EQ(ReadFile(outside + "victim.ont"), "precious");
    EXPECT_FALSE(QFileInfo::exists(modules + "loose.ont"));
    EXPECT_FALSE(QFileInfo::exists(modules + "linked.ont"));
    EXPECT_FALSE(QFileInfo::exists(modules + "config.ini"));
    EXPECT_FALSE(QFileInfo::exists(GetCacheFolder() + "x.ont"));
    EXPECT_EQ(ReadFile(a), "a");  // refused sources stay where they were
    EXPECT_FALSE(QFileInfo::exists(list));  // a refused line can never apply: dropped
}

TEST_F(PendingInstalls, FailedReplacementStaysForTheNextStart)
{
    // A file stands where the target's folder should be, so the target cannot be written.
    const QString blocked = GetUserDataFolder() + "Blocked";
    WriteFile(blocked, "a file, not a folder");
    const QString source = Staged("a.ont", "new");
    const QString fine = Staged("b.ont", "b");
    // The failing line stands first, so the installed b.ont below also shows that one failure does
    // not stop the lines after it.
    WriteList({blocked + "/a.ont=" + source, modules + "b.ont=" + fine});
    InstallPendingModules();
    EXPECT_EQ(ReadFile(blocked), "a file, not a folder");
    EXPECT_EQ(ReadFile(source), "new");
    // The list is rewritten with just the failed line. Its source must stay too, or the next start
    // would have nothing to install.
    EXPECT_EQ(ReadList(), QStringList({blocked + "/a.ont=" + source}));
    EXPECT_EQ(ReadFile(modules + "b.ont"), "b");
}

TEST_F(PendingInstalls, TemporaryFolderStaysWhileAnotherLineNeedsIt)
{
    // Both sources share one temporary folder, in subfolders x and y. The first line succeeds and
    // the second fails, so removing the folder after the first would destroy the file that the
    // second still needs.
    const QString folder = CreateTempInstallFolder();
    WriteFile(folder + "x/a.ont", "a");
    WriteFile(folder + "y/b.ont", "b");
    WriteFile(modules + "b.ont", "old b");
    const QString blocked = modules + "sub";  // a file where the target folder should be
    WriteFile(blocked, "not a folder");
    WriteList({modules + "a.ont=" + folder + "x/a.ont", blocked + "/b.ont=" + folder + "y/b.ont"});
    InstallPendingModules();
    EXPECT_EQ(ReadFile(modules + "a.ont"), "a");
    EXPECT_EQ(ReadFile(folder + "y/b.ont"), "b");
    EXPECT_EQ(ReadList().size(), 1);
}

TEST_F(PendingInstalls, WriterRefusesWhatTheReaderCouldNotApply)
{
    const QString source = Staged("a.ont", "a");
    // An equals sign separates target from source in the list, so "a=b.ont=..." could be split
    // after "a". A line break in the target, as in the next call, would turn one entry into two
    // lines.
    EXPECT_FALSE(AddPendingModuleInstall(modules + "a=b.ont", source));
    EXPECT_FALSE(AddPendingModuleInstall(modules + "a.ont\r\n" + modules + "c.ont", source));
    EXPECT_FALSE(AddPendingModuleInstall(root + "/elsewhere/a.ont", source));
    EXPECT_FALSE(AddPendingModuleInstall(modules + "a.ont", root + "/a.ont"));
    // A refused entry must not create the list, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(list));

    ASSERT_TRUE(AddPendingModuleInstall(modules + "a.ont", source));
    ASSERT_TRUE(AddPendingModuleInstall(modules + "b.ont", source));
    // Compares the exact bytes: entries stand in the order of the calls and each ends with CR LF.
    // One source may serve two targets.
    EXPECT_EQ(ReadFile(list), WideStringFile::ToUtf16Le(modules + "a.ont=" + source + "\r\n" + modules
                                                            + "b.ont=" + source + "\r\n",
                                                        true));
}

TEST_F(PendingInstalls, TemporaryInstallationPaths)
{
    const QString staging = GetInstallStagingFolder();
    // A path counts as temporary when a folder directly in the staging folder has the prefix with
    // something after it. The bare prefix, a deeper folder and a ".." that leaves the staging
    // folder all fail.
    struct Case {
        QString path;
        bool temp;
    } cases[] = {
        {staging + "zvinstmod_12_1234567890/kjv.ont", true},
        {staging + "zvinstmod_12_1234567890/", true},
        {staging + "zvinstmod_/kjv.ont", false},
        {staging + "kjv.ont", false},
        {staging + "other/zvinstmod_1/kjv.ont", false},
        {"/tmp/zvinstmod_1_1/kjv.ont", false},  // the shared temporary folder is not ours
        {staging + "../zvinstmod_1/kjv.ont", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTempInstallPath(c.path), c.temp) << c.path.toStdString();
    const QString a = CreateTempInstallFolder(), b = CreateTempInstallFolder();
    // Two calls in quick succession must not share a folder, or files of the same name from two
    // installations would overwrite each other.
    EXPECT_NE(a, b);
    // The returned path ends with a slash, so absolutePath() gives the new folder itself and not
    // its parent.
    EXPECT_TRUE(QFileInfo(QFileInfo(a).absolutePath()).isDir());
    EXPECT_TRUE(IsTempInstallPath(a + "m.zvm"));
}

// ---- crash reports ----

class CrashReports : public Startup {
protected:
    // The log path is asked for after the base set-up, so it lies in this test's own cache, where
    // no earlier log can exist.
    void SetUp() override
    {
        Startup::SetUp();
        OpenSettings();
        log = GetCacheFolder() + "errors.log";
    }
    QString log;
};

TEST_F(CrashReports, ClipboardFailureIsDroppedOthersAreLogged)
{
    ReportCrash("Cannot open clipboard.");
    // Here the message has a class name before it and further text after it, so the clipboard
    // error must be recognised inside a longer message.
    TCrashReport report{"EClipboardException: Cannot open clipboard. Access denied", {}, true};
    // Starts as false, so the true expected below must come from the hook.
    bool handled = false;
    CrashReportHook(report, handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(QFileInfo::exists(log));

    ReportCrash("Range check error");
    const QString text = QString::fromUtf8(ReadFile(log));
    EXPECT_TRUE(text.contains("Range check error\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("wContactEmail"));  // reports are not to be sent
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CrashReports, AtMostOneDescriptionQuestionWithinTenSeconds)
{
    SetGeneral("auto.send.bug.report", "1");
    SetGeneral("contact.email", "reader@example.org");
    answer = IDYES;
    // Takes the place of the question dialog. The address arrives already filled in from
    // "contact.email", and the description goes back through the reference.
    struct TAssistant final : ICrashReportAssistant {
        int asked = 0;
        bool Ask(const QString& title, QString& email, QString& description) override
        {
            ++asked;
            EXPECT_EQ(title, "Please, provide some error information");
            EXPECT_EQ(email, "reader@example.org");
            description = "I clicked print";
            return true;
        }
    } assistant;
    // Declared after the assistant and so destroyed before it, which keeps the pointer valid for
    // as long as it is provided.
    TProvided<ICrashReportAssistant> provided(&assistant);
    ReportCrash("first");
    // Follows at once, within the ten seconds, so no box appears. The report is still logged, with
    // the address but without a description.
    ReportCrash("second");
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("An error occured in the program.\r\r"));
    EXPECT_EQ(assistant.asked, 1);
    const QString text = QString::fromUtf8(ReadFile(log));
    EXPECT_TRUE(text.contains("first\ndescription: I clicked print\nwContactEmail: reader@example.org\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("second\nwContactEmail: reader@example.org\n"));
}

TEST_F(CrashReports, NoMeansNeverAskAgainAndWorkersAreNeverAsked)
{
    SetGeneral("auto.send.bug.report", "1");
    answer = IDNO;
    ReportCrash("first");
    EXPECT_EQ(boxes.size(), 1);
    // The fallback passed is true, so false proves that the answer was stored.
    EXPECT_FALSE(ReadConfigBool("auto.send.bug.report.details", "general", true));
    // Lifts the ten-second pause. The silence after "later" is then due to the stored answer and
    // not to the time limit.
    ResetCrashQuestionTime();
    ReportCrash("later");
    EXPECT_EQ(boxes.size(), 1);

    // Allows the question again, so that the worker thread is the remaining reason for staying
    // silent.
    SetGeneral("auto.send.bug.report.details", "1");
    CrashReporter.AutoSend = true;
    // Joined at once, so the log is complete and the list of boxes is not touched by two threads
    // when the checks below read them.
    std::thread([] { ReportCrash("from a worker"); }).join();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(ReadFile(log)).contains(", worker thread\nfrom a worker\n"));
}

// ---- complex and East Asian scripts ----

TEST_F(Startup, ComplexScriptWarningOnceWhenTheSystemLacksTheScript)
{
    OpenSettings();
    ZvTest::ShowScripts([](int langId) { return langId != 1037; });  // no Hebrew fonts
    answer = IDNO;
    // Plain Latin text settles nothing: no box appears and the check stays open for later text.
    CheckComplexScriptSupport("Genesis", "");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(ComplexScriptCheckDone());
    CheckComplexScriptSupport("", QString::fromUtf8("בְּרֵאשִׁית").toUtf8());
    EXPECT_TRUE(boxes.isEmpty());  // within a second of the last check: not looked at

    // Clears the one-second pause, so the same Hebrew text that was passed over above is now
    // examined.
    ResetComplexScriptCheck();
    CheckComplexScriptSupport("", QString::fromUtf8("בְּרֵאשִׁית").toUtf8());
    EXPECT_EQ(boxes.size(), 2);  // the warning and the question
    EXPECT_TRUE(ComplexScriptCheckDone());
    // IDNO to the question is stored, which turns the warning off in the settings; the fallback of
    // true cannot produce this result.
    EXPECT_FALSE(ReadConfigBool("complex.script.warn", "general", true));

    ZvTest::ShowScripts([](int) { return true; });
    ResetComplexScriptCheck();
    CheckComplexScriptSupport(QString::fromUtf8("中文"), "");
    EXPECT_TRUE(ComplexScriptCheckDone());  // nothing can be missing: done without a box
    // The list of boxes is not cleared in between, so 2 means that none was added.
    EXPECT_EQ(boxes.size(), 2);
}

}
