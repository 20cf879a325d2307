#include <QEventLoop>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QFileInfo>
#include <QMainWindow>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include "DockMultiDock.h"
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "WideStringFile.h"
#include "TZvApplication.h"
#include "TfrmStartup.h"
#include "zvMessages.h"

namespace {

QString IniValue(const QString& path, const QString& section, const QString& key)
{
    TTntMemIniFile ini(path);
    return ini.ReadString(section, key, "<none>");
}

using Startup = PortableProgram;

TEST_F(Startup, OpensTheMainWindowOnTheSampleBiblesInThePortableFolder)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(PortableMode);
    EXPECT_EQ(GetConfigFilePath(), ConfigPath());
    ASSERT_NE(VolumeManager(), nullptr);
    EXPECT_EQ(VolumeManager()->Count, 3);
    TMainReaderForm* main = run->MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->DefaultBible, VolumeManager()->DefaultVolume);
    EXPECT_FALSE(main->isVisible());
    // The start-up window goes once the main window is ready.
    EXPECT_FALSE(run->StartupForm()->isVisible());
    EXPECT_FALSE(GetConfig()->ReadBool("general", "main.shown", true));
    Show();
    EXPECT_TRUE(GetConfig()->ReadBool("general", "main.shown", false));
    EXPECT_TRUE(main->FirstShowDone());
}

TEST_F(Startup, ExitSwitchEndsAtOnceAndKeepsTheSettingsFile)
{
    ZvTest::WriteFile(ConfigPath(), "[general]\r\nver.3=1\r\nmain.shown=1\r\nkeep=me\r\n");
    const QByteArray before = ZvTest::ReadFile(ConfigPath());
    EXPECT_FALSE(Start({"-minimized", "-EXIT"}));
    EXPECT_EQ(run->MainWindow(), nullptr);
    EXPECT_EQ(VolumeManager(), nullptr);
    Stop();
    EXPECT_EQ(ZvTest::ReadFile(ConfigPath()), before);
}

// Regression: a main.shown left true by an earlier run made a run that never showed its
// main window write config.ini.
TEST_F(Startup, SettingsAreWrittenOnlyWhenTheMainWindowShowedInThisRun)
{
    ZvTest::WriteFile(ConfigPath(), "[general]\r\nver.3=1\r\nmain.shown=1\r\nmarker=old\r\n");
    ASSERT_TRUE(Start());
    GetConfig()->WriteString("general", "marker", "new");
    Stop();  // never shown
    EXPECT_EQ(IniValue(ConfigPath(), "general", "marker"), "old");

    ASSERT_TRUE(Start());
    Show();
    GetConfig()->WriteString("general", "marker", "new");
    CloseAndStop();
    EXPECT_EQ(IniValue(ConfigPath(), "general", "marker"), "new");
    EXPECT_EQ(IniValue(ConfigPath(), "general", "main.shown"), "1");
}

TEST_F(Startup, MinimizedStartShowsNeitherStartupWindowNorMainWindow)
{
    ASSERT_TRUE(Start({"-minimized"}));
    EXPECT_TRUE(run->StartMinimized());
    EXPECT_FALSE(run->StartupForm()->isVisible());
    EXPECT_TRUE(run->MainWindow()->windowState().testFlag(Qt::WindowMinimized));
    EXPECT_FALSE(run->MainWindow()->isVisible());
}

// Regression: the saved place was skipped for a minimised window, so it came up at a
// default size and the next close wrote that size over the saved one.
TEST_F(Startup, MinimizedStartTakesTheSavedPlaceAndClosingKeepsIt)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    main->setGeometry(60, 70, 700, 500);
    QCoreApplication::processEvents();
    CloseAndStop();
    QStringList saved;
    for (const char* key : {"pos.Left", "pos.Top", "pos.Width", "pos.Height"})
        saved << IniValue(ConfigPath(), "general", key);

    ASSERT_TRUE(Start({"-minimized"}));
    main = run->MainWindow();
    bool minimized = false;
    QSize size;
    QTimer::singleShot(0, main, [&] {
        minimized = main->isMinimized();
        size = main->geometry().size();
        main->close();
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(run->Run(), 0);
    EXPECT_TRUE(minimized);
    EXPECT_EQ(size, QSize(saved[2].toInt(), saved[3].toInt()));
    Stop();
    QStringList after;
    for (const char* key : {"pos.Left", "pos.Top", "pos.Width", "pos.Height"})
        after << IniValue(ConfigPath(), "general", key);
    EXPECT_EQ(after, saved);
}

TEST_F(Startup, NoBibleAndNoFolderChosenEndsWithoutWindowOrSettings)
{
    QDir(program + "Modules").removeRecursively();
    answer = IDNO;  // "no Bible found: choose a folder?"
    ZvTest::WriteFile(ConfigPath(), "[general]\r\nver.3=1\r\nmain.shown=1\r\n");
    EXPECT_FALSE(Start());
    EXPECT_FALSE(run->HasBibles());
    EXPECT_EQ(run->MainWindow(), nullptr);
    EXPECT_EQ(run->Run(), 0);  // no event loop without a main window
    GetConfig()->WriteString("general", "marker", "new");
    Stop();
    EXPECT_EQ(IniValue(ConfigPath(), "general", "marker"), "<none>");
    // The start that ended ran no event loop, and a loop started afterwards still runs.
    QEventLoop later;
    QTimer::singleShot(0, &later, [&later] { later.exit(7); });
    EXPECT_EQ(later.exec(), 7);
}

// Regression: a config.ini the program could not read (a folder in its place, another
// user's file left by one run as root) ended the start with an uncaught exception, no
// window and no word; one of hundreds of megabytes took minutes and gigabytes. Now the
// user is told and chooses; the file is never written.
TEST_F(Startup, UnreadableSettingsFileIsReportedAndNeverWritten)
{
    struct Case {
        const char* name;
        bool folder;  // else a file far larger than settings ever are
        int answer;
        bool window;
    };
    const Case cases[] = {
        {"a folder in its place, start with the default settings", true, IDYES, true},
        {"a folder in its place, quit", true, IDNO, false},
        {"a file of 40 MB, start with the default settings", false, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = c.folder ? ConfigPath() + "/inside" : ConfigPath();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(ConfigPath()));
            ZvTest::WriteFile(kept, "kept");
        } else {
            QFile big(ConfigPath());
            ASSERT_TRUE(big.open(QIODevice::WriteOnly));
            big.write("[general]\r\nver.3=1\r\nkept=1\r\n");
            ASSERT_TRUE(big.resize(40 * 1024 * 1024));  // sparse: cheap to make
        }
        const QByteArray before = ZvTest::ReadFile(kept);
        boxes.clear();
        answer = c.answer;
        EXPECT_EQ(Start(), c.window);
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.first().contains(QDir::toNativeSeparators(ConfigPath())));
        if (c.window) {
            EXPECT_TRUE(GetConfig()->FileName().isEmpty()) << "held in memory only";
            // The run goes on with the shipped defaults and a window the user can use.
            EXPECT_EQ(VolumeManager()->Count, 3);
            Show();
            GetConfig()->WriteString("general", "marker", "new");
        }
        CloseAndStop();
        EXPECT_EQ(QFileInfo(ConfigPath()).isDir(), c.folder);
        EXPECT_TRUE(ZvTest::ReadFile(kept) == before) << "the file stays as it was";
        EXPECT_EQ(QDir(program).entryList({"config.ini?*"}, QDir::Files), QStringList());
        QDir(ConfigPath()).removeRecursively();
        QFile::remove(ConfigPath());
    }
}

// Regression: a program killed while installing left the extracted file in the staging
// folder for good, and in portable mode (the cache inside the program folder) the next
// start loaded it as a module.
TEST_F(Startup, WhatAnEndedInstallationStagedIsNeverLoadedAndClearedWhenNothingWaits)
{
    const QString staging = program + "Cache/staging/";
    const QString left = staging + "zvinstmod_1_1/naves.dct.zvm";
    struct Case {
        const char* name;
        bool listWaits;  // a deferred installation still waits (its target is blocked)
    };
    const Case cases[] = {{"nothing waits: cleared", false}, {"a deferred installation waits: kept", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(staging + "zvinstmod_1_1"));
        ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", left));
        if (c.listWaits) {
            ASSERT_TRUE(QDir().mkpath(staging + "zvinstmod_2_2"));
            ZvTest::WriteFile(staging + "zvinstmod_2_2/a.zvm", "later");
            ZvTest::WriteFile(program + "Blocked", "a file where a folder should be");
            QStringList list{program + "Blocked/a.zvm=" + staging + "zvinstmod_2_2/a.zvm"};
            ASSERT_TRUE(WideStringFile::Save(program + "Cache/install.modules.list", list, TFileDurability::Durable));
        }
        ASSERT_TRUE(Start());
        for (const TModulePtr& m : ModuleManager()->Modules())
            EXPECT_FALSE(m->FileName.startsWith(program + "Cache/")) << m->FileName.toStdString();
        EXPECT_EQ(QFileInfo::exists(left), c.listWaits);
        Stop();
        QDir(program + "Cache").removeRecursively();
        QFile::remove(program + "Blocked");
    }
}

// Regression: in portable mode Qt's own file dialog wrote QtProject.conf into the user's
// configuration folder.
TEST_F(Startup, PortableModeKeepsQtsOwnSettingsInsideItsFolder)
{
    const QString outside =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
    QFile::remove(outside);
    ASSERT_TRUE(Start());
    {
        QFileDialog dialog(nullptr, "Open", program);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QCoreApplication::processEvents();
    }  // the dialog keeps its places and history as it goes
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(GetCacheFolder() + "QtProject.conf"));
    Stop();
    // The next run of another kind finds Qt's usual place again.
    EXPECT_TRUE(QSettings(QSettings::UserScope, "QtProject").fileName().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

TEST_F(Startup, WindowPositionComesBackOnTheNextStart)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    main->setGeometry(60, 70, 700, 500);
    QCoreApplication::processEvents();
    const QRect placed = main->geometry();
    CloseAndStop();
    EXPECT_EQ(IniValue(ConfigPath(), "general", "pos.Width"), QString::number(placed.width()));

    ASSERT_TRUE(Start());
    main = Show();
    EXPECT_EQ(main->geometry().size(), placed.size());
}

TEST_F(Startup, StatusMessagesReachTheStatusBar)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    const QByteArray text = "Indexing";
    ZvSendMessage(main, ZvMessages::WM_STATUS_TEXT, 1, qintptr(text.constData()));
    EXPECT_EQ(main->stBarMain->text(), "Indexing");
    ZvSendMessage(main, ZvMessages::WM_STATUS_TEXT, 2, 0);  // changes nothing
    EXPECT_EQ(main->stBarMain->text(), "Indexing");
    ZvSendMessage(main, ZvMessages::WM_STATUS_TEXT, 0, 0);
    EXPECT_TRUE(main->stBarMain->text().isEmpty());
}

TEST_F(Startup, ExceptionsInTheEventLoopAreReportedOnlyInDebugMode)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    main->OnException("boom");
    EXPECT_TRUE(boxes.isEmpty());
    GetConfig()->WriteBool("general", "debug", true);
    main->OnException("boom");
    EXPECT_EQ(boxes, QStringList{"boom"});
}

TEST(Application, ExceptionsNeverCrossTheEventDispatch)
{
    // A widget whose handler throws, delivered through Qt's real dispatch.
    struct Thrower : QWidget {
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw EZvError("Range check error");
            return QWidget::event(e);
        }
    } w;
    QStringList reports;
    QEvent ev(QEvent::User);
    const bool handled = TZvApplication::DeliverGuarded([&] { return qApp->notify(&w, &ev); },
                                                        [&](const QString& m) { reports.append(m); });
    EXPECT_FALSE(handled);
    EXPECT_EQ(reports, QStringList{"Range check error"});
    // A report that throws itself is swallowed too.
    EXPECT_NO_THROW(TZvApplication::DeliverGuarded([]() -> bool { throw std::runtime_error("x"); },
                                                   [](const QString&) { throw 1; }));
}

TEST(Application, PrefersXcbOnlyWhenUnsetAndAnXDisplayExists)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM"), display = qgetenv("DISPLAY");
    struct Case { const char* platform; const char* display; const char* expected; };
    for (const Case& c : {Case{"", ":0", "xcb"}, Case{"", "", ""}, Case{"wayland", ":0", "wayland"}}) {
        qputenv("QT_QPA_PLATFORM", c.platform);
        qputenv("DISPLAY", c.display);
        PreferXcbPlatform();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.expected)) << c.platform << " " << c.display;
    }
    qputenv("QT_QPA_PLATFORM", platform);
    qputenv("DISPLAY", display);
}

TEST(CommandLine, SwitchesMatchWholeParametersInAnyCase)
{
    const QString folder = ZvTest::MakeTempDir("cmdline") + "/";
    ZvTest::WriteFile(folder + "hello.ini", "[welcome]\n");
    struct Case { QStringList args; bool exit, minimized; QString welcome; };
    const Case cases[] = {
        {{"-Exit"}, true, false, ""},
        {{"-exitnow"}, false, false, ""},
        {{"-MINIMIZED", "-welcome", "hello.ini"}, false, true, "hello.ini"},  // relative to the program folder
        {{"-welcome", folder + "hello.ini"}, false, false, folder + "hello.ini"},
        {{"-welcome", "missing.ini"}, false, false, ""},
        {{"-welcome"}, false, false, ""},
    };
    for (const Case& c : cases) {
        const TCommandLine cmd = ReadCommandLine(c.args, folder);
        EXPECT_EQ(cmd.Exit, c.exit) << c.args.join(' ').toStdString();
        EXPECT_EQ(cmd.Minimized, c.minimized) << c.args.join(' ').toStdString();
        EXPECT_EQ(cmd.WelcomeFile, c.welcome) << c.args.join(' ').toStdString();
    }
}

TEST(MainWindow, CaptionSuffixNamesARenamedProgramFile)
{
    EXPECT_EQ(TMainReaderForm::CaptionSuffix("zelvora", ""), "");
    EXPECT_EQ(TMainReaderForm::CaptionSuffix("zelvora.3.0.1.2", " beta"), " (zelvora.3.0.1.2) beta");
    EXPECT_EQ(TMainReaderForm::CaptionSuffix("zv.1.2.3", ""), "");
}

}
