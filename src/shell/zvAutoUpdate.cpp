#include "zvAutoUpdate.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <cmath>
#include <exception>
#include "zvClasses.h"
#include "zvFolders.h"
#include "zvMessages.h"
#include "zvRestart.h"
#include "zvSettings.h"

namespace {
const QString General = QStringLiteral("general");

QString g_site;
int g_firstWaitMs = 20000;
int g_cycleWaitMs = 60000;
int g_transferTimeoutMs = 30000;
// The one current check and the window its messages go to.
QPointer<TAutoUpdateThread> g_thread;
QPointer<QObject> g_receiver;

TDateTime Now()
{
    return ZvDate::FromQDateTime(QDateTime::currentDateTime());
}

// The value of the first "name=value" line whose name matches without regard to case,
// as a string list's Values[] gives it.
QString ValueOf(const TTntStringListWin9x& lines, const QString& name)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString& line = lines.Strings(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}
}

// ---------------------------------------------------------------- where and when

void SetUpdateWebSite(const QString& site)
{
    g_site = site;
}

QString UpdateWebSite()
{
    return g_site;
}

bool IsAllowedCheckAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain http carries the installation id readable by anyone on the way; it is only
    // for a test server on this machine.
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()) == QHostAddress(QHostAddress::LocalHost);
}

QUrl SitePageAddress(const QString& site, const QString& path)
{
    QUrl url(site, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString base = url.path();
    while (base.endsWith(u'/'))
        base.chop(1);
    url.setPath(base + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QUrl UpdateCheckAddress()
{
    if (g_site.isEmpty())
        return {};
    const QUrl site = SitePageAddress(g_site, QStringLiteral("/webupdate/check.php"));
    const QUrl url(ReadConfigString(QStringLiteral("check.for.updates.url"), General, site.toString()),
                   QUrl::StrictMode);
    return IsAllowedCheckAddress(url) ? url : QUrl();
}

void SetUpdateCheckTimings(int firstWaitMs, int cycleWaitMs, int transferTimeoutMs)
{
    if (firstWaitMs >= 0)
        g_firstWaitMs = firstWaitMs;
    if (cycleWaitMs >= 0)
        g_cycleWaitMs = cycleWaitMs;
    if (transferTimeoutMs >= 0)
        g_transferTimeoutMs = transferTimeoutMs;
}

int WholeDaysBetween(TDateTime a, TDateTime b)
{
    return int(std::floor(std::fabs(a - b)));
}

QString UpdateAnswerFileName()
{
    return GetCacheFolder() + QStringLiteral("autoupd.dat");
}

QString UpdateProgramVersion()
{
    return QStringLiteral(ZV_VERSION);
}

// ---------------------------------------------------------------- the request body

QString InstallationId()
{
    TTntMemIniFileEx* ini = GetConfig();
    QString id = ini ? ini->ReadString(General, QStringLiteral("inst.id"), QString()) : QString();
    if (!id.isEmpty())
        return id;
    // The third part is the place of a computer name, which would identify the user's
    // machine: it is always the form for a name that cannot be read.
    id = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")) + u'.'
        + QString::number(QRandomGenerator::global()->bounded(2000000000)) + QStringLiteral(".000000");
    if (ini)
        ini->WriteString(General, QStringLiteral("inst.id"), id);
    return id;
}

QByteArray BuildUpdateQuery(bool interactive)
{
    if (!interactive && !ReadConfigBool("check.for.updates", "general", true))
        return {};
    return "inst=" + InstallationId().toLatin1() + "&ver=" + UpdateProgramVersion().toLatin1()
        + (interactive ? "&intr=1" : "&intr=0");
}

// ---------------------------------------------------------------- the check

TAutoUpdateThread::TAutoUpdateThread(bool interactive, QObject* receiver, QObject* parent)
    : QObject(parent), Interactive(interactive), CheckUrl(UpdateCheckAddress()), m_receiver(receiver)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TAutoUpdateThread::TimerFired);
}

TAutoUpdateThread::~TAutoUpdateThread()
{
    // A request still under way is dropped with the check; its answer never comes.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TAutoUpdateThread::Start()
{
    if (Interactive) {
        // The interactive check only starts its request; the answer comes later.
        try {
            StartRequest();
        } catch (const std::exception&) {
            Busy = false;
        }
        Finish();
        return;
    }
    Wait(FirstWait, g_firstWaitMs);
}

void TAutoUpdateThread::Terminate()
{
    m_terminated = true;
}

void TAutoUpdateThread::SetEvent()
{
    m_eventSet = true;
    if (m_timer.isActive())
        m_timer.start(0);
}

void TAutoUpdateThread::Wait(TState state, int ms)
{
    m_state = state;
    // A set event ends a wait at once, as a signalled manual-reset event would.
    m_timer.start(m_eventSet ? 0 : ms);
}

void TAutoUpdateThread::Finish()
{
    m_timer.stop();
    m_state = Done;
}

void TAutoUpdateThread::TimerFired()
{
    if (m_state == FirstWait) {
        if (m_terminated) {
            Finish();
            return;
        }
        QPointer<TAutoUpdateThread> self(this);
        RunCycle();
        if (!self || m_state == Done)
            return;
        Wait(CycleWait, g_cycleWaitMs);
    } else if (m_state == CycleWait) {
        m_eventSet = false;
        if (m_terminated)
            Finish();
        else
            Wait(FirstWait, g_firstWaitMs);
    }
}

void TAutoUpdateThread::RunCycle()
{
    QPointer<TAutoUpdateThread> self(this);
    try {
        // The question is modal: the program may close, or another check replace this
        // one, before it returns.
        const qintptr consent = ZvSendMessage(m_receiver, ZvMessages::WM_UPDATE_CONSENT);
        if (!self)
            return;
        if (consent == 0) {
            ZvSendMessage(m_receiver, ZvMessages::WM_UPDATE_CHECK_STAMP);
            if (!self)
                return;
            Terminate();
        }
        if (m_terminated) {
            Finish();
            return;
        }
        if (!Busy && Utils::IsOnlyInstance()) {
            TTntMemIniFileEx* ini = GetConfig();
            const TDateTime last =
                ini ? ini->ReadDateTime(General, QStringLiteral("last.check.for.update"), 0) : 0;
            // Another run checked meanwhile.
            if (last != 0 && WholeDaysBetween(Now(), last) <= 7) {
                Finish();
                return;
            }
            StartRequest();
        }
    } catch (const std::exception&) {
        // One failed cycle does not end the check; the next one tries again.
        if (self)
            Busy = false;
    }
}

void TAutoUpdateThread::StartRequest()
{
    Busy = true;
    const QByteArray body = BuildUpdateQuery(Interactive);
    if (body.isEmpty()) {
        Terminate();
        SetEvent();
        Busy = false;
        return;
    }
    if (CheckUrl.isEmpty()) {
        // No address to ask counts as a check that found no answer.
        QMetaObject::invokeMethod(this, &TAutoUpdateThread::RequestFailed, Qt::QueuedConnection);
        return;
    }
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    QNetworkRequest request(CheckUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Accept", "*/*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Zelvora 3 AutoUpdateX ") + UpdateProgramVersion().toLatin1());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A portal or proxy that sends the request elsewhere gives no answer of the site.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(g_transferTimeoutMs);
    m_answer.clear();
    m_tooLarge = false;
    // An answer file left by an earlier run (ended while its report was still open) would
    // be read as this check's answer when this one brings none.
    QFile::remove(UpdateAnswerFileName());
    m_reply = m_net->post(request, body);
    connect(m_reply, &QNetworkReply::readyRead, this, &TAutoUpdateThread::ReplyData);
    connect(m_reply, &QNetworkReply::finished, this, &TAutoUpdateThread::ReplyFinished);
}

void TAutoUpdateThread::ReplyData()
{
    if (!m_reply || m_tooLarge || !m_reply->isOpen())
        return;
    m_answer += m_reply->read(MaxUpdateAnswerSize + 1 - m_answer.size());
    if (m_answer.size() > MaxUpdateAnswerSize) {
        m_tooLarge = true;
        m_answer.clear();
        m_reply->abort();
    }
}

void TAutoUpdateThread::ReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    ReplyData();
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error page (a 404, a server fault, a proxy's or portal's page) is no answer of
    // the site, however much text it holds.
    if (m_tooLarge || reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        RequestFailed();
    else
        AnswerArrived(QString::fromUtf8(m_answer));
    m_answer.clear();
}

bool TAutoUpdateThread::MayReport() const
{
    return !m_terminated && m_receiver && !QCoreApplication::closingDown();
}

void TAutoUpdateThread::AnswerArrived(const QString& answer)
{
    QPointer<TAutoUpdateThread> self(this);
    try {
        if (!m_terminated) {
            bool gotAnswer = false;
            bool valid = false;
            if (!answer.trimmed().isEmpty()) {
                gotAnswer = true;
                TTntStringListWin9x lines;
                lines.SetText(answer);
                if (ValueOf(lines, QStringLiteral("valid")) == QLatin1String("true")) {
                    ZvSendMessage(m_receiver, ZvMessages::WM_UPDATE_CHECK_STAMP);
                    if (!self)
                        return;
                    lines.SaveToFile(UpdateAnswerFileName(), TFileDurability::Rebuildable);
                    valid = true;
                }
            }
            if ((valid || Interactive) && MayReport())
                ZvPostMessage(m_receiver, ZvMessages::WM_UPDATE_CHECK_DONE, gotAnswer ? 1 : 0, Interactive ? 1 : 0);
        }
    } catch (const std::exception&) {
        // An answer that cannot be kept ends the check like any other. The user who
        // asked is told the check failed: without a report the busy cursor and the
        // disabled command would stay until the program ends.
        if (self && Interactive && MayReport())
            ZvPostMessage(m_receiver, ZvMessages::WM_UPDATE_CHECK_DONE, 0, 1);
    }
    if (!self)
        return;
    Terminate();
    SetEvent();
    Busy = false;
}

void TAutoUpdateThread::RequestFailed()
{
    // An automatic check stays silent and tries again in its next cycle; nothing is
    // reported for a check the program asked to end.
    if (Interactive && MayReport())
        ZvPostMessage(m_receiver, ZvMessages::WM_UPDATE_CHECK_DONE, 0, 1);
    Busy = false;
}

// ---------------------------------------------------------------- the unit's operations

TAutoUpdateThread* CurrentUpdateCheck()
{
    return g_thread;
}

void StartAutoUpdateCheck(QObject* mainWindow)
{
    g_receiver = mainWindow;
    // Without a site to ask there is no check at all, not even a stamp.
    if (UpdateCheckAddress().isEmpty())
        return;
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || !ini->ReadBool(General, QStringLiteral("check.for.updates"), true))
        return;
    const TDateTime now = Now();
    const TDateTime last = ini->ReadDateTime(General, QStringLiteral("last.check.for.update"), 0);
    // A new installation never checks on its first run.
    if (last == 0) {
        ini->WriteDateTime(General, QStringLiteral("last.check.for.update"), now);
        return;
    }
    if (WholeDaysBetween(now, last) <= 7)
        return;
    StopAutoUpdateCheck();
    g_thread = new TAutoUpdateThread(false, mainWindow, mainWindow ? mainWindow : QCoreApplication::instance());
    g_thread->Start();
}

void CheckForUpdatesNow()
{
    StopAutoUpdateCheck();
    QObject* owner = g_receiver ? g_receiver.data() : QCoreApplication::instance();
    g_thread = new TAutoUpdateThread(true, g_receiver, owner);
    g_thread->Start();
}

void SignalUpdateCheckStop()
{
    if (TAutoUpdateThread* check = g_thread) {
        check->Terminate();
        check->SetEvent();
    }
}

void StopAutoUpdateCheck()
{
    TAutoUpdateThread* check = g_thread;
    g_thread = nullptr;
    if (!check)
        return;
    check->Terminate();
    check->SetEvent();
    // Later, not now: the check may be in the middle of its own call (a modal question).
    check->deleteLater();
}
