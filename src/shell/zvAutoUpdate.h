#pragma once
// The check for a newer program version. An automatic check runs at most once a week,
// starting at the main window's first show; an interactive one runs when the user asks.
// Either sends one POST of form fields to the product web site and keeps a valid answer
// as autoupd.dat in the cache folder for the main window, which compares the version it
// names with its own and deletes the file. Nothing received is ever run or kept.
//
// The check lives on the GUI thread as a timer-driven state machine: its waits are
// timers, its questions to the main window are sent messages, and the HTTP request runs
// inside QNetworkAccessManager. So nothing ever blocks the GUI thread, and closing the
// program never waits for a worker that waits for the GUI thread.
//
// Without a product web site (a build-time setting, empty by default) there is no check.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include "TDateTime.h"

class QNetworkAccessManager;
class QNetworkReply;

// One update check; the name recalls the worker thread it stands in for.
class TAutoUpdateThread : public QObject {
    Q_OBJECT
public:
    // Reads the check address; the installation id is made only when a request goes out.
    TAutoUpdateThread(bool interactive, QObject* receiver, QObject* parent);
    ~TAutoUpdateThread() override;

    // An automatic check begins its first wait; an interactive one sends its request now.
    void Start();
    // Asks the check to end; a late answer is then ignored.
    void Terminate();
    bool Terminated() const { return m_terminated; }
    // Ends every wait at once, and the next one too, until a cycle's wait resets it
    // (a manual-reset event).
    void SetEvent();
    // The loop has ended (an interactive check ends once its request is under way).
    bool Finished() const { return m_state == Done; }

    const bool Interactive;
    // A request is under way.
    bool Busy = false;
    const QUrl CheckUrl;

private:
    enum TState { Idle, FirstWait, CycleWait, Done };
    void TimerFired();
    void RunCycle();
    void Wait(TState state, int ms);
    void Finish();
    void StartRequest();
    void ReplyData();
    void ReplyFinished();
    void AnswerArrived(const QString& answer);
    void RequestFailed();
    bool MayReport() const;

    QPointer<QObject> m_receiver;
    QTimer m_timer;
    TState m_state = Idle;
    bool m_terminated = false;
    bool m_eventSet = false;
    QNetworkAccessManager* m_net = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_answer;
    bool m_tooLarge = false;
};

// ---- the unit's operations ----
// The main window's first show: remembers the receiver of the check's messages and
// starts an automatic check when one is due (more than 7 whole days since the last).
// A new installation only stamps the time.
void StartAutoUpdateCheck(QObject* mainWindow);
// The interactive check: any running check is stopped and freed first.
void CheckForUpdatesNow();
// The close query: asks the current check to end, without waiting.
void SignalUpdateCheckStop();
// Ends and frees the current check.
void StopAutoUpdateCheck();
// The current check, if any (tests).
TAutoUpdateThread* CurrentUpdateCheck();

// The request body: "inst=<id>&ver=<version>&intr=<1|0>"; empty for an automatic check
// while general/check.for.updates is false (no request is sent then). Makes and stores
// the installation id when there is none yet.
QByteArray BuildUpdateQuery(bool interactive);
// general/inst.id, made once: local time "yymmddhhnnss", a random number below two
// thousand million, and "000000" (the host name is never sent), joined by ".".
QString InstallationId();
// The program version the check reports and compares.
QString UpdateProgramVersion();

// ---- where and when ----
// The product web site (the main window passes the build-time setting); empty turns the
// check off. Only https counts, and http for 127.0.0.1 (a local test server).
void SetUpdateWebSite(const QString& site);
QString UpdateWebSite();
// Whether a check may talk to that address (the rule above).
bool IsAllowedCheckAddress(const QUrl& url);
// general/check.for.updates.url, else the site's "/webupdate/check.php"; an empty url
// when neither is an allowed address.
QUrl UpdateCheckAddress();
// A path below the site's own path ("https://x.org/zv/" + "/app/" gives ".../zv/app/").
QUrl SitePageAddress(const QString& site, const QString& path);
// The waits of the automatic check (20 s first, 60 s per cycle) and the transfer
// timeout of a request; tests shorten them. A value below 0 keeps the current one.
void SetUpdateCheckTimings(int firstWaitMs, int cycleWaitMs, int transferTimeoutMs);
// The most an answer may hold; a larger one is cut off and counts as a failed check.
inline constexpr qint64 MaxUpdateAnswerSize = 64 * 1024;
// Whole days between the two times, truncated, sign ignored.
int WholeDaysBetween(TDateTime a, TDateTime b);
// The answer file in the cache folder.
QString UpdateAnswerFileName();
