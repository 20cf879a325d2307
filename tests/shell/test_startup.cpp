#include <QEventLoop>
#include <QMainWindow>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include "DockMultiDock.h"
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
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
