// The donation notice: when the start-up decision asks for it, how a machine change and a
// portable copy count, and the window's countdown, content and placement, driven through
// the main window's messages and commands.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include "RvReader.h"
#include "ShellFixture.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "uFrmDonate.h"
#include "zvMessages.h"

namespace {

// Counts the notices the rule posts.
class NoticeTarget : public QObject {
public:
    // Raised only in event(), so a notice that was posted but not yet delivered is not counted.
    // Check() runs the event loop before reading it.
    int shown = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == ZvMessages::WM_SHOW_DONATION) {
            ++shown;
            return true;
        }
        return QObject::event(e);
    }
};

const QString General = QStringLiteral("general");
// Noon gives the date value a fraction of one half. A test can then tell a stored day, which is
// rounded down, from a stored moment.
const QDateTime Noon(QDate(2026, 6, 1), QTime(12, 0));

TDateTime At(const QDateTime& t)
{
    return ZvDate::FromQDateTime(t);
}

// The machine and the date are the test's: provided in the started program's context.
class Donate : public PortableProgram, public IDonationEnvironment {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // The old value is kept for TearDown, since the environment belongs to the whole test
        // process. The variable must be set before Start(), so that the program starts with the
        // temporary directory in place.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (ZvTest::MakeTempDir("xdg") + "/").toUtf8());
        ASSERT_TRUE(Start());
        // Only possible after Start(), because the environment is provided in the context of the
        // running program. From here on Now(), AdapterAddress() and VolumeIdentity() answer from
        // the fields below, which tests change to move time or swap the machine.
        ZvTest::Provide<IDonationEnvironment>(this);
        // One countdown step takes 2 ms instead of a second, so a full countdown fits within the 5
        // second waits used below. The value is static and outlives the fixture, so TearDown sets
        // it back to 1000.
        TfrmDonate::TickMilliseconds = 2;
        ini = GetConfig();
        // Starting the program may already have written counters or an identity. Removing them
        // gives every test the state of a first run.
        for (const char* key : {"info.run.times", "info.first.run", "info.last.display", "info.dialog",
                                "info.serial", "info.serialm", "inst.id"})
            ini->DeleteKey(General, QString::fromLatin1(key));
    }
    void TearDown() override
    {
        // The window goes first, while the program it was created in still exists.
        TfrmDonate::FreeInstance();
        PortableProgram::TearDown();
        TfrmDonate::TickMilliseconds = 1000;
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    // The counters as the settings hold them: completed runs, the first day counted,
    // the last showing (0: never).
    void Counters(int runs, double firstDaysAgo, double lastHoursAgo)
    {
        // Dates are stored as a number of days, so hours are divided by 24: 72 hours ago is now
        // minus 3.0. A last showing of 0 deletes the key instead of writing a date, which is how
        // "never shown" is expressed.
        ini->WriteInteger(General, QStringLiteral("info.run.times"), runs);
        ini->WriteFloat(General, QStringLiteral("info.first.run"), At(now) - firstDaysAgo);
        if (lastHoursAgo > 0)
            ini->WriteFloat(General, QStringLiteral("info.last.display"), At(now) - lastHoursAgo / 24.0);
        else
            ini->DeleteKey(General, QStringLiteral("info.last.display"));
    }
    int Check()
    {
        // The notice is addressed to this local object instead of the main window, so the rule can
        // be checked without opening a dialog. The posted event arrives only through
        // processEvents(), and the target must live until then.
        NoticeTarget target;
        Donation::StartupCheck(&target);
        QCoreApplication::processEvents();
        return target.shown;
    }
    static QByteArray Dds() { return GlobalUtils::ReadRegString(QStringLiteral("DDS"), HKEY_CURRENT_USER); }
    QDateTime Now() const override { return now; }
    QString AdapterAddress() const override { return adapter; }
    QString VolumeIdentity() const override { return volume; }

    // Shows the notice through the main window's command; `act` runs inside the modal
    // window, which is then closed with its Close button.
    void RunNotice(const std::function<void(TfrmDonate*)>& act)
    {
        TMainReaderForm* main = Show();
        bool ran = false;
        // Queued before the command is triggered, because trigger() does not return until the
        // modal window closes; the lambda runs inside that window's event loop. For the same
        // reason the locals captured by reference are still alive when it runs.
        QTimer::singleShot(0, [&] {
            TfrmDonate* window = TfrmDonate::Instance();
            ASSERT_TRUE(window && window->isVisible() && window->isModal());
            ran = true;
            act(window);
            // The action may have closed the window itself, so the button is clicked only if it is
            // still open. Without this click the modal loop would keep trigger() from returning.
            if (window->isVisible())
                QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        });
        main->cmdDonate->trigger();
        // An assertion that fails inside the lambda leaves only the lambda, so the flag is what
        // tells the test that the action was reached.
        EXPECT_TRUE(ran) << "the notice did not open";
    }

    TTntMemIniFile* ini = nullptr;
    QDateTime now = Noon;
    QString adapter = QStringLiteral("0A1B2C3D4E5F");
    QString volume = QStringLiteral("123456789");

private:
    QByteArray m_oldConfig;
};

TEST_F(Donate, DueAfterTwentyOneRunsOverSixtyOneDays)
{
    struct Case {
        const char* name;
        int runs;
        double days;
        double lastHoursAgo;  // 0: never shown
        int shown;
    };
    // The cases sit on both sides of each limit. 21 runs and 61 days are enough while 20 runs or
    // 60 days are not, and the pause after a showing must exceed 72 hours: exactly 72 still counts
    // as too soon.
    const Case cases[] = {
        {"20 runs over 100 days", 20, 100, 0, 0},
        {"21 runs over 60 days", 21, 60, 0, 0},
        {"21 runs over 61 days, never shown", 21, 61, 0, 1},
        {"shown 71 hours ago", 40, 200, 71, 0},
        {"shown 72 hours ago", 40, 200, 72, 0},
        {"shown 73 hours ago", 40, 200, 73, 1},
    };
    for (const Case& c : cases) {
        Counters(c.runs, c.days, c.lastHoursAgo);
        EXPECT_EQ(Check(), c.shown) << c.name;
    }
}

TEST_F(Donate, FirstCheckStampsTheDayAndBadDatesCountAsNone)
{
    // 50 runs are well over the limit, but with no first day stored there is no period to measure,
    // so the check records today and stays silent.
    ini->WriteInteger(General, QStringLiteral("info.run.times"), 50);
    EXPECT_EQ(Check(), 0) << "counting starts now";
    EXPECT_EQ(ini->ReadFloat(General, QStringLiteral("info.first.run"), -1), std::floor(At(now)))
        << "the day, without the time";

    ini->WriteString(General, QStringLiteral("info.first.run"), QStringLiteral("not a date"));
    // Moving the clock by 100 days separates two outcomes: a fresh stamp equals the new day, while
    // a stamp left over from the first check would be 100 days old and make the notice due.
    now = Noon.addDays(100);
    EXPECT_EQ(Check(), 0) << "an unreadable first day is stamped again";
    EXPECT_EQ(ini->ReadFloat(General, QStringLiteral("info.first.run"), -1), std::floor(At(now)));

    // An unreadable date is treated differently depending on the key. A bad first day restarts the
    // count and delays the notice; a bad last showing does not hold it back.
    Counters(50, 100, 0);
    ini->WriteString(General, QStringLiteral("info.last.display"), QStringLiteral("garbage"));
    EXPECT_EQ(Check(), 1) << "an unreadable last showing is long ago";
}

TEST_F(Donate, MachineChangeResetsOnlyWhenBothPartsDiffer)
{
    PortableMode = false;  // an installed copy keeps the machine identity
    struct Case {
        const char* name;
        QString storedVolume, storedAdapter;
        bool reset;
    };
    const Case cases[] = {
        {"both differ: another computer", QStringLiteral("1"), QStringLiteral("AAAAAAAAAAAA"), true},
        {"only the volume differs", QStringLiteral("1"), QStringLiteral("0A1B2C3D4E5F"), false},
        {"only the adapter differs", QStringLiteral("123456789"), QStringLiteral("AAAAAAAAAAAA"), false},
        {"nothing kept yet", QString(), QString(), false},
    };
    for (const Case& c : cases) {
        // 30 runs over 90 days make the notice due, so the result of Check() also shows whether
        // the counters survived. A reset clears the runs and the inst.id and gives 0; otherwise 30
        // runs remain and the notice is posted.
        Counters(30, 90, 0);
        ini->WriteString(General, QStringLiteral("inst.id"), QStringLiteral("id-1"));
        ini->WriteString(General, QStringLiteral("info.serial"), c.storedVolume);
        ini->WriteString(General, QStringLiteral("info.serialm"), c.storedAdapter);
        const int shown = Check();
        EXPECT_EQ(ini->ReadInteger(General, QStringLiteral("info.run.times"), 0), c.reset ? 0 : 30) << c.name;
        EXPECT_EQ(ini->ReadString(General, QStringLiteral("inst.id"), QString()).isEmpty(), c.reset) << c.name;
        EXPECT_EQ(shown, c.reset ? 0 : 1) << c.name;
        // Whatever the case, the stored identity is this machine's afterwards. A reset therefore
        // happens once per move, and a single changed part is taken over without losing the
        // counters.
        EXPECT_EQ(ini->ReadString(General, QStringLiteral("info.serial"), QString()), volume) << c.name;
        EXPECT_EQ(ini->ReadString(General, QStringLiteral("info.serialm"), QString()), adapter) << c.name;
    }
    // A missing adapter (all zeros) is no evidence of a move.
    adapter = Donation::AdapterAddressText(QStringLiteral("00:00:00:00:00:00"));
    EXPECT_TRUE(adapter.isEmpty());
    // Both stored parts differ from the present ones here, yet an empty adapter prevents the
    // reset. The stored adapter is also kept, not overwritten with nothing, so a later check can
    // still compare it.
    Counters(30, 90, 0);
    ini->WriteString(General, QStringLiteral("info.serial"), QStringLiteral("1"));
    ini->WriteString(General, QStringLiteral("info.serialm"), QStringLiteral("AAAAAAAAAAAA"));
    Check();
    EXPECT_EQ(ini->ReadInteger(General, QStringLiteral("info.run.times"), 0), 30);
    EXPECT_EQ(ini->ReadString(General, QStringLiteral("info.serialm"), QString()), QStringLiteral("AAAAAAAAAAAA"));
}

// Regression: the answer was kept, so a settings file from another computer silenced the
// notice here for good.
TEST_F(Donate, AnAnswerGivenOnAnotherComputerIsForgotten)
{
    PortableMode = false;
    ini->WriteBool(General, QStringLiteral("info.dialog"), true);
    ini->WriteString(General, QStringLiteral("info.serial"), QStringLiteral("1"));
    ini->WriteString(General, QStringLiteral("info.serialm"), QStringLiteral("AAAAAAAAAAAA"));
    // The counters alone would make the notice due, so the 0 below comes from the stored answer or
    // from the reset. The missing info.dialog key then shows that the reset took place.
    Counters(30, 90, 0);
    EXPECT_EQ(Check(), 0) << "counting starts again on this computer";
    EXPECT_FALSE(ini->ValueExists(General, QStringLiteral("info.dialog")));
    // The reset cleared the counters, so they are written again. The identity now matches this
    // machine, so the second check does not reset them and the notice is posted.
    Counters(30, 90, 0);
    EXPECT_EQ(Check(), 1) << "the notice is due here once the counters say so";
}

TEST_F(Donate, AdapterAddressText)
{
    struct Case {
        const char* name;
        QString qt;
        QString text;
    };
    const Case cases[] = {
        {"colons, lower case", QStringLiteral("0a:1b:2c:3d:4e:5f"), QStringLiteral("0A1B2C3D4E5F")},
        {"all zeros is none", QStringLiteral("00:00:00:00:00:00"), QString()},
        {"too short", QStringLiteral("0a:1b:2c"), QString()},
        {"not hexadecimal", QStringLiteral("zz:1b:2c:3d:4e:5f"), QString()},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Donation::AdapterAddressText(c.qt), c.text) << c.name;
    // The result depends on the machine running the test, which may have no usable adapter. Both
    // the empty text and twelve digits are therefore accepted.
    const QString own = Donation::GetMacAddress();
    EXPECT_TRUE(own.isEmpty() || own.size() == 12) << own.toStdString();
}

TEST_F(Donate, AcknowledgedNoticeOnAnInstalledCopyIsMarkedForTheComputer)
{
    struct Case {
        const char* name;
        bool portable;
        QByteArray dir;  // the registry value that marks an installed portable copy
        bool marked;
    };
    const Case cases[] = {
        {"installed", false, {}, true},
        {"portable, installed", true, "/opt/zelvora", true},
        {"portable, not installed", true, {}, false},
    };
    for (const Case& c : cases) {
        // The marker written by the previous case would silence this one, so it is emptied before
        // each case. Dir is written each time as well, since it decides whether a portable copy
        // counts as installed.
        GlobalUtils::WriteRegString(QStringLiteral("DDS"), "", HKEY_CURRENT_USER);
        GlobalUtils::WriteRegString(QStringLiteral("Dir"), c.dir, HKEY_CURRENT_USER);
        PortableMode = c.portable;
        ini->DeleteKey(General, QStringLiteral("info.serial"));
        Counters(30, 90, 0);
        ini->WriteBool(General, QStringLiteral("info.dialog"), true);
        // Although no notice is shown, this check has a side effect: for an acknowledged notice it
        // writes the DDS marker and the identity, but only on an installed copy. The next two
        // expectations read those results.
        EXPECT_EQ(Check(), 0) << c.name << ": acknowledged, never shown by itself";
        EXPECT_EQ(Dds() == "1", c.marked) << c.name;
        EXPECT_EQ(ini->ReadString(General, QStringLiteral("info.serial"), QString()).isEmpty(), !c.marked)
            << c.name << ": the identity is kept only by an installed copy";
        // Marked: nothing runs any more, whatever the settings say.
        ini->WriteBool(General, QStringLiteral("info.dialog"), false);
        EXPECT_EQ(Check(), c.marked ? 0 : 1) << c.name;
    }
    // The registry value is not part of the settings file, so it is emptied here for the tests
    // that expect a copy that is not installed.
    GlobalUtils::WriteRegString(QStringLiteral("Dir"), "", HKEY_CURRENT_USER);
}

TEST_F(Donate, StartupCheckShowsTheNoticeAndAnEarlyCloseBringsItBackAfter72Hours)
{
    TMainReaderForm* main = Show();
    // The first show's own start-up chain runs first (nothing is due yet).
    QTest::qWait(50);
    Counters(25, 70, 0);
    int opened = 0;
    // The notice comes through a posted message: watch for it while events run.
    QTimer watch;
    // A repeating timer is needed because the moment of opening is not known: the check posts a
    // message, and that message runs the command. The timer goes on firing inside the modal
    // window's own event loop.
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TfrmDonate* window = TfrmDonate::Instance();
        if (!window || !window->isVisible())
            return;
        // Stopped before the click, so that a further tick cannot count the same window twice.
        watch.stop();
        ++opened;
        EXPECT_TRUE(window->lblInfo->isVisible());
        EXPECT_TRUE(window->CountingDown());
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);  // long before two minutes
    });
    watch.start();
    QEvent check(ZvMessages::WM_DONATION_CHECK);
    // Sent directly, so the check itself has run when this returns. The notice it posts comes
    // later, which is why the test then waits up to two seconds.
    QCoreApplication::sendEvent(main, &check);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened > 0; }, 2000));
    watch.stop();
    EXPECT_EQ(opened, 1) << "WM_SHOW_DONATION ran the Donate command";
    // Closing early leaves the notice unacknowledged but still stamps the time of the showing. The
    // stamp alone delays the next one: 71 hours later it is too soon, 73 hours later it is due
    // again.
    EXPECT_FALSE(ini->ReadBool(General, QStringLiteral("info.dialog"), false));
    EXPECT_EQ(ini->ReadFloat(General, QStringLiteral("info.last.display"), 0), At(Noon));

    now = Noon.addSecs(71 * 3600);
    EXPECT_EQ(Check(), 0) << "within 72 hours";
    now = Noon.addSecs(73 * 3600);
    EXPECT_EQ(Check(), 1) << "73 hours later";
}

TEST_F(Donate, FullCountdownAcknowledgesTheNotice)
{
    // An installed copy is needed for the DDS check below; a portable one that is not installed
    // writes no marker.
    PortableMode = false;
    RunNotice([this](TfrmDonate* window) {
        // Waits for at least two steps, so the caption is read while the count is running. Only
        // its beginning is compared because the number keeps changing.
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->Countdown() < TfrmDonate::CountdownSeconds - 1; }));
        EXPECT_TRUE(window->cmdClose->text().startsWith(QStringLiteral("Close (")))
            << window->cmdClose->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->CountingDown(); }, 5000));
        EXPECT_EQ(window->Countdown(), 0);
        EXPECT_EQ(window->cmdClose->text(), QStringLiteral("Close"));
        // Saved at once, not at the end of the run.
        const TTntMemIniFile saved(ConfigPath());
        EXPECT_TRUE(saved.ReadBool(General, QStringLiteral("info.dialog"), false));
        EXPECT_EQ(Dds(), "1");
    });
    // Shown again from the menu: acknowledged, no count and no request.
    RunNotice([](TfrmDonate* window) {
        EXPECT_FALSE(window->lblInfo->isVisible());
        EXPECT_FALSE(window->CountingDown());
    });
}

TEST_F(Donate, MinimizedAndRestoredTheNoticeCountsOn)
{
    RunNotice([this](TfrmDonate* window) {
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->Countdown() < TfrmDonate::CountdownSeconds - 5; }));
        // With the clock a minute on, a second stamp made on restoring would differ from Noon and
        // be noticed. The count is already at least six steps down, so a restart would be visible
        // too.
        now = Noon.addSecs(60);
        window->showMinimized();
        QCoreApplication::processEvents();
        window->showNormal();
        QCoreApplication::processEvents();
        EXPECT_LT(window->Countdown(), TfrmDonate::CountdownSeconds - 5) << "the count does not start again";
        EXPECT_EQ(ini->ReadFloat(General, QStringLiteral("info.last.display"), 0), At(Noon))
            << "one showing, one stamp";
    });
}

TEST_F(Donate, PortableCopyCountsDownWithoutMarkingTheComputer)
{
    RunNotice([](TfrmDonate* window) {
        // The wait runs inside the modal window, so the countdown reaches zero before RunNotice
        // clicks Close. The answer is then saved in the settings, with no trace on the computer.
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->CountingDown(); }, 5000));
    });
    EXPECT_TRUE(ini->ReadBool(General, QStringLiteral("info.dialog"), false));
    EXPECT_TRUE(Dds().isEmpty()) << "a portable copy that is not installed writes no registry value";
}

TEST_F(Donate, NoticeComesFromTheLanguageFileWhenLongEnough)
{
    const QString langs = ZvTest::MakeTempDir("langs") + "/";
    QByteArray longNotice = "[_main_]\r\nname=Test\r\n[Notice]\r\n{\\rtf1\\ansi\r\n";
    // 45 paragraphs exceed the limit of 40 items. The last one is searched for later, which proves
    // that the text was read to its end, and the section after it checks that reading stops there.
    for (int i = 1; i <= 45; ++i)
        longNotice += "Paragraph " + QByteArray::number(i) + " of the translated notice.\\par\r\n";
    longNotice += "}\r\n[Other]\r\nx=1\r\n";
    ZvTest::WriteFile(langs + "Long.lng", "\xEF\xBB\xBF" + longNotice);
    ZvTest::WriteFile(langs + "Short.lng", "[_main_]\r\n[notice]\r\n{\\rtf1 Too short.\\par}\r\n");
    LangManager()->SetLangsDir(langs);
    struct Case {
        const char* name;
        QString language;
        QString words;
    };
    const Case cases[] = {
        {"a notice of more than 40 items", QStringLiteral("Long"), QStringLiteral("Paragraph 45 of the translated")},
        {"a short notice falls back to the built-in one", QStringLiteral("Short"),
         QStringLiteral("Thank you for using Zelvora")},
        {"no such file", QStringLiteral("Missing"), QStringLiteral("Thank you for using Zelvora")},
    };
    for (const Case& c : cases) {
        // The language is chosen before the window opens, since the notice text is looked up for
        // the current language. "Missing" has no file in the directory and must give the built-in
        // text like the short notice does.
        LangManager()->SetCurrentLang(c.language);
        RunNotice([&c](TfrmDonate* window) {
            QString text;
            // The text is collected from the reader's document items, not from the file, so it is
            // what the window really holds. Items are joined with a space, and the phrases
            // searched for each lie within one paragraph.
            for (const RvItem& item : window->reader->Document().Main().Items)
                text += item.text + u' ';
            EXPECT_TRUE(text.contains(c.words)) << c.name << ": " << text.left(200).toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("[Other]"))) << c.name;
        });
    }
}

TEST_F(Donate, WindowStaysInsideTheWorkArea)
{
    // Opened with show() instead of the command, so the window does not block and the test can
    // move it directly.
    TfrmDonate* window = TfrmDonate::EnsureCreated(Show());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    // The target lies 500 pixels past the far corner. The frame is compared, not only the client
    // area, so the title bar and borders must fit inside as well.
    window->move(area.right() + 500, area.bottom() + 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(window->frameGeometry())) << "moved back inside";
    window->move(area.left() - 300, area.top() - 300);
    QCoreApplication::processEvents();
    // Past the near corner the position is exact: the frame's corner is brought to that of the
    // work area, and not merely somewhere inside it.
    EXPECT_EQ(window->frameGeometry().topLeft(), area.topLeft());
    window->reject();
}

} // namespace
