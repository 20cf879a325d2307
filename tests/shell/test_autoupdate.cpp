// The check for a newer version against a local web server: what the user is asked and
// told for each kind of answer, that nothing leaves the machine before the user agreed,
// when an automatic check is due, what the request carries, and the page that posts the
// installed modules to the web site. Every connection the program makes passes a guard
// that lets only 127.0.0.1 through, and pages meant for the browser are caught.
#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include "CoreFakes.h"
#include "TUrlRecorder.h"
#include "ShellFixture.h"
#include "TLangManager.h"
#include "TVolumeManager.h"
#include "zvAutoUpdate.h"
#include "zvRestart.h"

namespace {

const QString Version = QStringLiteral(ZV_VERSION);

// Content-Length is taken from the body, so a canned answer is always complete. Extra headers must
// each end in CR LF, because the blank line that closes the head follows them directly.
QByteArray Http(int status, const QByteArray& body, const QByteArray& headers = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\nContent-Type: text/plain\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// The valid=true line stands ahead of the section. An answer without it is not accepted, even if
// it names a version.
QByteArray Answer(const QByteArray& latest)
{
    return "valid=true\r\n[app.update]\r\nlatest=" + latest + "\r\n";
}

// A web server on 127.0.0.1 that records each request and answers with a canned
// response, or holds the answer back until released.
class TCannedServer : public QObject {
    Q_OBJECT
public:
    struct TRequest {
        QByteArray head;  // request line and headers
        QByteArray body;
        // Finds the first header of that name, ignoring case. Lines are split at LF, and trimming
        // takes off the CR left behind. A missing header gives an empty array, whose toInt is 0,
        // so a request without Content-Length counts as complete once its head is in.
        QByteArray Header(const QByteArray& name) const
        {
            for (const QByteArray& line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
    };
    // Port 0 lets the system pick a free port, so Site is of use only after this call has
    // succeeded.
    bool Listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &TCannedServer::Accept);
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString Site() const { return QStringLiteral("http://127.0.0.1:%1/zv/").arg(m_server.serverPort()); }
    // Holds the answer back (a hanging server) until Release.
    void Release()
    {
        // Cleared first, so that requests arriving later are answered at once. The answer sent is
        // the one in response now, not the one set when the request came in.
        hold = false;
        for (QTcpSocket* socket : std::as_const(m_held))
            if (socket)
                socket->write(response);
        m_held.clear();
    }
    QByteArray response = Http(200, Answer("9.9.9.9"));
    bool hold = false;
    QList<TRequest> requests;

private:
    // Collects each connection's bytes in a buffer of its own, which is freed together with the
    // socket. Data may arrive in pieces, so a request is recorded only when the blank line and the
    // whole body are there; until then the handler returns and waits for the next readyRead.
    void Accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto* buffer = new QByteArray;
            connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // The 4 skips the CR LF CR LF itself, so neither head nor body contains the
                // separator.
                TRequest r{buffer->left(end), buffer->mid(end + 4)};
                if (r.body.size() < r.Header("Content-Length").toInt())
                    return;
                // Recorded before the answer is sent or held back, so a test can wait for the
                // request to arrive while the server still hangs.
                requests.append(r);
                buffer->clear();
                if (hold)
                    m_held.append(socket);
                else
                    socket->write(response);
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    QTcpServer m_server;
    // Guarded pointers: a client that gives up disconnects, which deletes its socket, and Release
    // must then skip the entry.
    QList<QPointer<QTcpSocket>> m_held;
};

// Every connection asks the application's proxy factory first: anything but 127.0.0.1
// is noted and sent to a closed port, so it fails.
class TOnlyLocalHost : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        // A query made for a plain socket may carry no usable URL; the peer's host name is then
        // the one to judge.
        const QString host = query.url().isValid() ? query.url().host() : query.peerHostName();
        if (host == QLatin1String("127.0.0.1"))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        foreign << host;
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1)};
    }
    QStringList foreign;
};

// The current check has ended its loop and has no request under way.
bool CheckEnded()
{
    TAutoUpdateThread* check = CurrentUpdateCheck();
    return check && check->Finished() && !check->Busy;
}

TDateTime DaysAgo(double days)
{
    // TDateTime counts in days, so fractions are allowed: DaysAgo(8.5) lies eight days and twelve
    // hours back.
    return ZvDate::FromQDateTime(QDateTime::currentDateTime()) - days;
}

// Common ground of the tests below: a local server, the connection guard and a table of answers. A
// test sets server.response and yesTo, starts the program, and then compares shown, the recorded
// requests and the stamp in the settings.
class UpdateCheckTest : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        ASSERT_TRUE(server.Listen());
        // Qt takes ownership when the factory is installed and deletes it when another one is set.
        // The pointer is good only until TearDown passes nullptr.
        guard = new TOnlyLocalHost;
        QNetworkProxyFactory::setApplicationProxyFactory(guard);
        // Far shorter than the values TearDown puts back, so that waits of a few hundred
        // milliseconds are enough here. The settings apply to the whole test process.
        SetUpdateCheckTimings(20, 200, 1000);
        // Questions are answered from the table, by their text; unlisted ones get No.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            // Noted in the order of appearance and before answering, so shown lists every box,
            // also those with only an OK button. yesTo is looked up at each question and may be
            // changed in mid-test.
            shown << r.text;
            if ((r.type & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            return yesTo.contains(r.text) ? IDYES : IDNO;
        });
    }
    void TearDown() override
    {
        // The program is ended first, while the guard is still installed, so a connection made
        // during shutdown is counted too. The guard has to be read before the factory is reset,
        // which deletes it.
        PortableProgram::TearDown();
        EXPECT_EQ(guard->foreign, QStringList()) << "the check talked to another host";
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        SetUpdateCheckTimings(20000, 60000, 30000);
        SetUpdateWebSite(QString());
    }
    // Starts the program with the local server as its web site and shows the window;
    // prepare runs on the settings before the first show.
    TMainReaderForm* StartWithSite(const std::function<void(TTntMemIniFile*)>& prepare = {})
    {
        EXPECT_TRUE(Start());
        TMainReaderForm* main = run->MainWindow();
        // Address and settings must be in place before Show, since showing the window is what
        // decides on an automatic check and may write the first stamp.
        main->SetWebAddresses(server.Site(), QString());
        if (prepare)
            prepare(GetConfig());
        return Show();
    }
    // The user's interactive check, waited for until its outcome is reported.
    void CheckNow(TMainReaderForm* main)
    {
        EXPECT_TRUE(main->actWebUpdate->isVisible() && main->actWebUpdate->isEnabled());
        main->actWebUpdate->trigger();
        // The command is disabled while a check runs, so its being enabled again marks the end. If
        // the opening question is answered No, the command stays enabled and this returns at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->actWebUpdate->isEnabled(); }, 10000));
    }
    static QString T(const char* key) { return Translate(key); }
    static TDateTime Stamp()
    {
        // The default 0 stands for a missing stamp; the tests compare with it to see whether a
        // check has left one.
        return GetConfig()->ReadDateTime("general", "last.check.for.update", 0);
    }
    // The page expected in the browser, with the current language and the installed version, not
    // the version the site named.
    QString UpdatePage() const
    {
        return server.Site() + "app/update/?lang=" + LangManager()->CurrentLang() + "&ver=" + Version;
    }

    TCannedServer server;
    TOnlyLocalHost* guard = nullptr;
    QStringList shown;
    QStringList yesTo;
    ZvTest::TExitCounter ended;  // a restart the check starts never ends the test program
};

TEST_F(UpdateCheckTest, AnInteractiveCheckReportsWhatTheSiteAnswered)
{
    // The error rows with status 404 carry a perfectly good answer, so the status must be judged
    // before the body. The redirect must not be followed: the guard would note portal.example and
    // TearDown would fail. The oversize row starts with a valid answer followed by 102400 bytes,
    // and even its good beginning must not be used.
    struct Case {
        const char* name;
        QByteArray response;
        bool hang;
        const char* report;  // the box after the opening question
        bool pageOpened;     // Yes was answered to every offer
        bool stamped;
    } cases[] = {
        {"newer version offers the page", Http(200, Answer("9.9.9.9")), false, "rc_autoupdate_msg9", true, true},
        {"an older one offers it too", Http(200, Answer("1.0.0.0")), false, "rc_autoupdate_msg9", true, true},
        {"same version", Http(200, Answer(Version.toLatin1())), false, "rc_autoupdate_msg3", false, true},
        {"an answer without the valid line", Http(200, "hello\r\nlatest=9.9.9.9\r\n"), false, "rc_autoupdate_msg3",
         false, false},
        {"an error page is a failed check, not the latest version", Http(404, Answer("9.9.9.9")), false,
         "rc_autoupdate_checkfailed", true, false},
        {"a server fault likewise", Http(500, "<html>Internal error</html>"), false, "rc_autoupdate_checkfailed",
         true, false},
        {"a portal sending the request elsewhere", Http(302, "", "Location: http://portal.example/login\r\n"), false,
         "rc_autoupdate_checkfailed", true, false},
        {"an empty answer", Http(200, ""), false, "rc_autoupdate_checkfailed", true, false},
        {"a hanging server times out", Http(200, Answer("9.9.9.9")), true, "rc_autoupdate_checkfailed", true, false},
        {"an oversize answer is cut off", Http(200, Answer("9.9.9.9") + QByteArray(100 * 1024, 'x')), false,
         "rc_autoupdate_checkfailed", true, false},
    };
    TMainReaderForm* main = StartWithSite();
    // Yes to everything that offers the page. The report of an equal version is missing here,
    // since nothing is opened after it.
    yesTo = {T("rc_autoupdate_msg2"), T("rc_autoupdate_msg9"), T("rc_autoupdate_checkfailed")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing the window has already stamped this new installation, and earlier rows may have
        // stamped too. Without the deletion, the test of the stamp below would prove nothing.
        GetConfig()->DeleteKey("general", "last.check.for.update");
        server.response = c.response;
        server.hold = c.hang;
        shown.clear();
        TUrlRecorder browser;
        CheckNow(main);
        // The whole list is compared, so an extra box, a missing one or a wrong order fails as
        // well.
        EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2"), T(c.report)}));
        EXPECT_EQ(browser.opened, c.pageOpened ? QList<QUrl>{QUrl(UpdatePage())} : QList<QUrl>{});
        EXPECT_EQ(Stamp() != 0, c.stamped);
        EXPECT_FALSE(QFile::exists(UpdateAnswerFileName())) << "the answer is never kept";
        // The busy cursor is an application-wide override and has to be taken back on each
        // outcome, timeouts included.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Ends the hold of the hanging row, so the next row is answered again. In the other rows
        // nothing is held and this has no effect.
        server.Release();
    }
    // Answering No to the opening question sends nothing.
    const qsizetype sent = server.requests.size();
    yesTo.clear();
    shown.clear();
    main->actWebUpdate->trigger();
    // Gives a request sent by mistake time to reach the server before the count is compared.
    QTest::qWait(100);
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2")}));
    EXPECT_EQ(server.requests.size(), sent);
    EXPECT_TRUE(main->actWebUpdate->isEnabled());
}

TEST_F(UpdateCheckTest, AnAnswerThatCannotBeKeptIsAFailedCheck)
{
    TMainReaderForm* main = StartWithSite();
    // A folder (not empty) stands where the answer file goes: the answer cannot be written.
    ASSERT_TRUE(QDir().mkpath(UpdateAnswerFileName() + "/kept"));
    // The failure box is not listed and so gets No, which keeps the browser out of this test.
    yesTo = {T("rc_autoupdate_msg2")};
    server.response = Http(200, Answer("9.9.9.9"));
    CheckNow(main);
    // The site's answer itself was good. If the failed write went unnoticed, the report would be
    // that of a newer version or of none.
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2"), T("rc_autoupdate_checkfailed")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QDir(UpdateAnswerFileName()).removeRecursively();
}

TEST_F(UpdateCheckTest, AnAnswerLeftByAnEarlierRunIsNotThisChecksAnswer)
{
    TMainReaderForm* main = StartWithSite();
    // The program ended while the report of a newer version was still open.
    EnsureFolder(GetCacheFolder());
    ZvTest::WriteFile(UpdateAnswerFileName(), Answer("9.9.9.9"));
    yesTo = {T("rc_autoupdate_msg2")};
    // This answer has neither a valid line nor a version. Had the leftover file been read instead,
    // the box would have been rc_autoupdate_msg9.
    server.response = Http(200, "hello");
    CheckNow(main);
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2"), T("rc_autoupdate_msg3")}));
}

TEST_F(UpdateCheckTest, TheGuardStopsConnectionsToOtherHosts)
{
    // Connections to this machine never ask for a proxy; every other one passes the guard.
    QNetworkAccessManager net;
    QNetworkReply* reply = net.get(QNetworkRequest(QUrl("http://update.example.org/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    // The guard sends the request to a closed local port, so it fails without leaving the machine.
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(guard->foreign, QStringList({"update.example.org"}));
    delete reply;
    // TearDown expects an empty list, and this entry was provoked on purpose.
    guard->foreign.clear();
}

TEST_F(UpdateCheckTest, TheRequestCarriesTheFieldsAndAnIdWithoutTheHostName)
{
    TMainReaderForm* main = StartWithSite();
    EXPECT_EQ(GetConfig()->ReadString("general", "inst.id", ""), "") << "no id before a request";
    yesTo = {T("rc_autoupdate_msg2")};
    server.response = Http(200, Answer(Version.toLatin1()));
    CheckNow(main);
    // An interactive check runs regardless of the stamp the first one has just set. The second
    // request is there to show that the id is stored and used again.
    CheckNow(main);
    ASSERT_EQ(server.requests.size(), 2);
    const TCannedServer::TRequest& r = server.requests[0];
    EXPECT_TRUE(r.head.startsWith("POST /zv/webupdate/check.php HTTP/1.1\r\n")) << r.head.constData();
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.Header("Accept"), "*/*");
    EXPECT_EQ(r.Header("User-Agent"), "Zelvora 3 AutoUpdateX " + Version.toLatin1());
    const QString id = GetConfig()->ReadString("general", "inst.id", "");
    // The form is twelve digits, a dot, one to ten digits, and a fixed ".000000" at the end.
    EXPECT_TRUE(QRegularExpression("^\\d{12}\\.\\d{1,10}\\.000000$").match(id).hasMatch()) << id.toStdString();
    // The order of the fields is checked too. The last one is 1 for a check the user asked for and
    // 0 for an automatic one.
    EXPECT_EQ(r.body, "inst=" + id.toLatin1() + "&ver=" + Version.toLatin1() + "&intr=1");
    EXPECT_EQ(server.requests[1].body, r.body) << "the id is made once";
    const QByteArray host = QSysInfo::machineHostName().toLatin1();
    // Looks for the name both as text and as upper-case hex, in which "ab" would read 6162. An
    // empty form is contained in everything and a single character could turn up by chance, so
    // both are skipped.
    for (const QByteArray& form : {host, host.toHex().toUpper()})
        if (form.size() > 1) {
            EXPECT_FALSE(r.body.contains(form)) << "the host name never leaves the machine";
        }
}

TEST_F(UpdateCheckTest, RefusedConsentSendsNothingAndWaitsAWeek)
{
    struct Case {
        const char* name;
        bool turnOff;
        QStringList boxes;
    } cases[] = {
        {"turned off", true, {"rc_autoupdate_warnbeforeconnecting", "rc_autoupdate_turnoff"}},
        {"kept on", false, {"rc_autoupdate_warnbeforeconnecting", "rc_autoupdate_turnoff", "rc_autoupdate_inoneweek"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // The consent question is in neither list, so it gets No in both rows; only the offer to
        // turn checks off is answered differently.
        yesTo = c.turnOff ? QStringList{T("rc_autoupdate_turnoff")} : QStringList{};
        StartWithSite([](TTntMemIniFile* ini) {
            // 8.5 days count as 8 whole days, which is more than 7, so the check is due and the
            // question comes up.
            ini->WriteDateTime("general", "last.check.for.update", DaysAgo(8.5));
            ini->WriteBool("general", "check.for.updates", true);
        });
        ASSERT_NE(CurrentUpdateCheck(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([] { return CurrentUpdateCheck() && CurrentUpdateCheck()->Finished(); }, 10000));
        QTest::qWait(300);  // past another cycle, had the check gone on
        QStringList expected;
        for (const QString& key : c.boxes)
            expected << T(key.toLatin1());
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(server.requests.isEmpty());
        EXPECT_EQ(GetConfig()->ReadString("general", "inst.id", ""), "");
        // The stamp was 8 whole days old, so 0 can only come from a new one. It is what puts off
        // the next question.
        EXPECT_EQ(WholeDaysBetween(Stamp(), DaysAgo(0)), 0) << "the refusal counts as a check";
        EXPECT_EQ(GetConfig()->ReadBool("general", "check.for.updates", true), !c.turnOff);
        // The flag is set only by consent. After a refusal it stays false, so a later check has to
        // ask again.
        EXPECT_FALSE(GetConfig()->ReadBool("general", "check.for.updates.warned", false));
        // Each row starts a program of its own, so the running one must be ended within the loop.
        Stop();
    }
}

TEST_F(UpdateCheckTest, AnAutomaticCheckAsksOnceAndSpeaksOnlyOfANewerVersion)
{
    struct Case {
        const char* name;
        QByteArray response;
        QStringList boxes;  // after the consent question
        bool stamped;
    } cases[] = {
        {"newer version: declined, told of the next check", Http(200, Answer("9.9.9.9")),
         {"rc_autoupdate_msg9", "rc_autoupdate_msg10"}, true},
        {"same version: silent", Http(200, Answer(Version.toLatin1())), {}, true},
        {"no valid answer: silent, checks again next start", Http(200, "hello"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        server.requests.clear();
        server.response = c.response;
        // Only the consent gets Yes. The offer of the page is therefore declined, which brings the
        // second box of the first row and keeps the browser closed.
        yesTo = {T("rc_autoupdate_warnbeforeconnecting")};
        TUrlRecorder browser;
        StartWithSite([](TTntMemIniFile* ini) {
            ini->WriteDateTime("general", "last.check.for.update", DaysAgo(8.5));
            ini->WriteBool("general", "check.for.updates.warned", false);
        });
        EXPECT_TRUE(QTest::qWaitFor(CheckEnded, 10000));
        // Leaves time for a box that comes late, after the check has ended.
        QTest::qWait(50);
        QStringList expected{T("rc_autoupdate_warnbeforeconnecting")};
        for (const QString& key : c.boxes)
            expected << T(key.toLatin1());
        EXPECT_EQ(shown, expected);
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_TRUE(server.requests[0].body.endsWith("&intr=0"));
        EXPECT_TRUE(browser.opened.isEmpty());
        EXPECT_TRUE(GetConfig()->ReadBool("general", "check.for.updates.warned", false));
        // A stamp left alone stays at 8.5 days, that is 8 whole ones, and so the check is due
        // again at the next start. A new one gives 0.
        EXPECT_EQ(WholeDaysBetween(Stamp(), DaysAgo(0)), c.stamped ? 0 : 8);
        EXPECT_FALSE(QFile::exists(UpdateAnswerFileName()));
        Stop();
    }
}

TEST_F(UpdateCheckTest, AFailedAutomaticCheckTriesAgainWithoutAskingAgain)
{
    server.response = Http(500, "down");
    yesTo = {T("rc_autoupdate_warnbeforeconnecting")};
    StartWithSite([](TTntMemIniFile* ini) { ini->WriteDateTime("general", "last.check.for.update", DaysAgo(30)); });
    // The second request comes from the same running check after a failed first one, with no
    // action by the user.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() >= 2; }, 10000));
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_warnbeforeconnecting")}));
    // A failed check leaves the old stamp, so the check would still be due if the program ended
    // now.
    EXPECT_EQ(WholeDaysBetween(Stamp(), DaysAgo(0)), 30);
    // The site is back: the next cycle's answer ends the check.
    server.response = Http(200, Answer(Version.toLatin1()));
    EXPECT_TRUE(QTest::qWaitFor(CheckEnded, 10000));
    EXPECT_EQ(WholeDaysBetween(Stamp(), DaysAgo(0)), 0);
}

TEST_F(UpdateCheckTest, AnAutomaticCheckIsDueAfterMoreThanSevenWholeDays)
{
    struct Case {
        const char* name;
        // Runs after the common settings below, so a row can override them, as the switched-off
        // one does.
        std::function<void(TTntMemIniFile*)> settings;
        bool checks;
        bool stampedNow;
    } cases[] = {
        {"new installation stamps only", [](TTntMemIniFile*) {}, false, true},
        {"unreadable stamp counts as missing",
         [](TTntMemIniFile* ini) { ini->WriteString("general", "last.check.for.update", "soon"); }, false, true},
        {"7 whole days: not yet",
         [](TTntMemIniFile* ini) { ini->WriteDateTime("general", "last.check.for.update", DaysAgo(7.9)); }, false,
         false},
        {"8 whole days: due",
         [](TTntMemIniFile* ini) { ini->WriteDateTime("general", "last.check.for.update", DaysAgo(8.1)); }, true,
         true},
        {"switched off",
         [](TTntMemIniFile* ini) {
             ini->WriteDateTime("general", "last.check.for.update", DaysAgo(30));
             ini->WriteBool("general", "check.for.updates", false);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        server.response = Http(200, Answer(Version.toLatin1()));
        // The stamp is deleted and both switches are set in each round, so that nothing a row
        // before has written can decide this one. With the warned flag set, no consent question
        // appears and shown must stay empty.
        StartWithSite([&](TTntMemIniFile* ini) {
            ini->DeleteKey("general", "last.check.for.update");
            ini->WriteBool("general", "check.for.updates", true);
            ini->WriteBool("general", "check.for.updates.warned", true);
            c.settings(ini);
        });
        EXPECT_EQ(CurrentUpdateCheck() != nullptr, c.checks);
        // Where no check is expected, a pause gives a stray request time to show up. Where one is
        // expected, the waits below do that work.
        QTest::qWait(c.checks ? 0 : 300);
        if (c.checks) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !server.requests.isEmpty(); }, 10000));
            EXPECT_TRUE(QTest::qWaitFor(CheckEnded, 10000));
        }
        EXPECT_EQ(server.requests.size(), c.checks ? 1 : 0);
        // With 7.9 days the count is 7 and the old stamp stays. With 8.1 it is 8, the check runs
        // and stamps anew. A missing or unreadable stamp is replaced without any request.
        EXPECT_EQ(Stamp() != 0 && WholeDaysBetween(Stamp(), DaysAgo(0)) == 0, c.stampedNow);
        EXPECT_TRUE(shown.isEmpty());
        Stop();
    }
}

TEST_F(UpdateCheckTest, AnAnswerArrivingAfterTheWindowClosedIsIgnored)
{
    TMainReaderForm* main = StartWithSite();
    // The first start has set a stamp. Once it is gone, the 0 expected further down proves that
    // the late answer was not used.
    GetConfig()->DeleteKey("general", "last.check.for.update");
    yesTo = {T("rc_autoupdate_msg2"), T("rc_autoupdate_msg9")};
    server.hold = true;
    TUrlRecorder browser;
    main->actWebUpdate->trigger();
    // The window may be closed only when the request has really arrived, or there would be no late
    // answer to ignore.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 10000));
    main->close();
    QCoreApplication::processEvents();
    ASSERT_NE(CurrentUpdateCheck(), nullptr);
    // Closing the window only marks the check as terminated. The object stays until its open
    // request is done, hence the wait for Busy below.
    EXPECT_TRUE(CurrentUpdateCheck()->Terminated());
    server.Release();
    EXPECT_TRUE(QTest::qWaitFor([] { return CurrentUpdateCheck() && !CurrentUpdateCheck()->Busy; }, 10000));
    QTest::qWait(50);
    // Yes was prepared for the offer of the page as well, so a late report would show up both here
    // and in the browser.
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2")}));
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(UpdateAnswerFileName()));
    EXPECT_EQ(Stamp(), 0);
    // A request still under way when the program ends goes with it.
    main->actWebUpdate->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 10000));
    ASSERT_TRUE(CurrentUpdateCheck() && CurrentUpdateCheck()->Busy);
    Stop();
    // Ending the program must also remove a check that was still busy a moment ago.
    EXPECT_EQ(CurrentUpdateCheck(), nullptr);
    EXPECT_FALSE(QApplication::overrideCursor()) << "the busy cursor of the check went with the window";
    server.Release();
    QTest::qWait(50);
    // Two opening questions and no report: neither check got as far as telling the user anything.
    EXPECT_EQ(shown, QStringList({T("rc_autoupdate_msg2"), T("rc_autoupdate_msg2")}));
}

TEST_F(UpdateCheckTest, TheWebCommandsShowOnlyWithAnAddressTheyMayUse)
{
    // The check demands more than the page does: plain http to another host is enough for opening
    // a page but not for the check. The local server's http address is accepted for both, or the
    // tests above could not run.
    struct Case {
        const char* name;
        QString site;
        bool check, modulesPage;
    } cases[] = {
        {"no web site", "", false, false},
        {"plain http elsewhere: pages only", "http://example.org/", false, true},
        {"https", "https://example.org/zv/", true, true},
        {"not a web address", "file:///etc/", false, false},
    };
    ASSERT_TRUE(Start());
    TMainReaderForm* main = run->MainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The commands follow the address at once, without a restart and before the window is
        // shown.
        main->SetWebAddresses(c.site, QString());
        EXPECT_EQ(main->actWebUpdate->isVisible(), c.check);
        EXPECT_EQ(main->cmdCheckForUpdatesOnModules->isVisible(), c.modulesPage);
    }
    // Without an address there is no automatic check, not even a first stamp.
    main->SetWebAddresses(QString(), QString());
    Show();
    EXPECT_EQ(CurrentUpdateCheck(), nullptr);
    // A new installation with an address would have been stamped here, as the test of due checks
    // shows.
    EXPECT_EQ(Stamp(), 0);
}

TEST_F(UpdateCheckTest, TheModulesPagePostsEveryBibleModuleAndLanguageEscaped)
{
    QFile::copy(ZvTest::SamplesDir() + "/../resources/english.lng", program + "english.lng");
    // Written before the program starts. The name holds a letter of two UTF-8 bytes and the
    // characters that would break an HTML attribute if they were left unescaped.
    ZvTest::WriteFile(program + "test.lng", "[_main_]\r\nname=T\xc3\xa9st \"<b>&\r\nversion=1.2\r\n[Messages]\r\n");
    TMainReaderForm* main = StartWithSite();
    TUrlRecorder browser;
    main->cmdCheckForUpdatesOnModules->trigger();
    const QString page = GetCacheFolder() + "autopost.html";
    ASSERT_EQ(browser.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    const QString html = QString::fromUtf8(ZvTest::ReadFile(page));
    EXPECT_TRUE(html.contains("<body onload=\"autopost.submit();\">"));
    EXPECT_TRUE(html.contains("<form name=\"autopost\" method=\"post\" action=\"" + server.Site()
                              + "app/updatemodules/index.php\">"));
    const QStringList languages = LangManager()->Languages();
    // The number in the field name is the language's place in this list, so it must be looked up
    // rather than assumed.
    const qsizetype test = languages.indexOf("test");
    ASSERT_GE(test, 0);
    // The value is itself a list joined by ampersands, and those are escaped as well. The browser
    // turns it back into id=test&ver=1.2&title= and the raw name.
    EXPECT_TRUE(html.contains(QString("<input type=\"hidden\" name=\"lang%1\" "
                                      "value=\"id=test&amp;ver=1.2&amp;title=T\u00e9st &quot;&lt;b&gt;&amp;\">")
                                  .arg(test)))
        << html.toStdString();
    // Bibles by their place among all Bibles, skipping those without an id.
    int bibles = 0;
    const TVolumes& all = main->Volumes()->Volumes;
    // i runs over all Bibles, including those without an id, so the numbers can have gaps: if only
    // the second of three lacks an id, the page has bible0 and bible2.
    for (size_t i = 0; i < all.size(); ++i) {
        const QString input = QString("name=\"bible%1\" value=\"id=%2&amp;ver=%3.%4&amp;title=%5\"")
                                  .arg(i)
                                  .arg(all[i]->Id.toHtmlEscaped())
                                  .arg(all[i]->VersionMajor)
                                  .arg(all[i]->VersionMinor)
                                  .arg(QFileInfo(all[i]->GetFileName()).completeBaseName());
        // Checked in both directions: a Bible with an id must be on the page, and one without must
        // not.
        EXPECT_EQ(html.contains(input), !all[i]->Id.isEmpty()) << input.toStdString();
        bibles += all[i]->Id.isEmpty() ? 0 : 1;
    }
    // The totals catch fields that the loop above does not look for, such as a Bible listed twice.
    EXPECT_EQ(html.count("name=\"bible"), bibles);
    EXPECT_EQ(html.count("name=\"lang"), languages.size());

    // Without a site the command is gone and writes nothing.
    QFile::remove(page);
    main->SetWebAddresses(QString(), QString());
    // Calls the handler directly, since the hidden command is no proof that the handler itself
    // refuses to work without an address.
    main->cmdCheckForUpdatesOnModulesClick();
    EXPECT_FALSE(QFile::exists(page));
    // Still the one page from the first half; the second call opened nothing.
    EXPECT_EQ(browser.opened.size(), 1);
}

}

#include "test_autoupdate.moc"
