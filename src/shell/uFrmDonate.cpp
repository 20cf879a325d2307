#include "uFrmDonate.h"

#include <sys/statvfs.h>
#include <cmath>
#include <QShowEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>
#include "RvReader.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "TdataMod.h"
#include "zvAppContext.h"
#include "zvExternalLinks.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSettings.h"
#include "zvSystem.h"

// Outside any namespace: the resource initialiser is a global function.
static void InitDonateResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zvShell);
        return true;
    }();
    (void)done;
}

namespace {

const QString General = QStringLiteral("general");
const QString RunTimes = QStringLiteral("info.run.times");
const QString FirstRun = QStringLiteral("info.first.run");
const QString LastDisplay = QStringLiteral("info.last.display");
const QString Acknowledged = QStringLiteral("info.dialog");
const QString Serial = QStringLiteral("info.serial");
const QString SerialM = QStringLiteral("info.serialm");
const QString InstallationId = QStringLiteral("inst.id");
const QString DdsValue = QStringLiteral("DDS");

constexpr int RunsNeeded = 21;
constexpr int DaysNeeded = 61;
constexpr int HoursBetweenShowings = 72;

// Owned by its owner window (gone with it), so the pointer follows it.
QPointer<TfrmDonate> g_instance;

bool AcknowledgedOnThisComputer()
{
    return GlobalUtils::ReadRegString(DdsValue, HKEY_CURRENT_USER) == "1";
}

constexpr qint64 MsPerHour = 3600 * 1000;
constexpr qint64 MsPerDay = 24 * MsPerHour;

// Whole days or hours in a span of days. The span is taken to the millisecond first:
// 73 hours stored as a fraction of days reads back as 72.99999 hours.
qint64 WholeUnits(double days, qint64 unitMs)
{
    const qint64 ms = std::llround(days * double(MsPerDay));
    return ms / unitMs;
}

// Both values known and different: one missing part says nothing about a move.
bool Differs(const QString& stored, const QString& now)
{
    return !stored.isEmpty() && !now.isEmpty() && stored != now;
}

} // namespace

namespace Donation {

QDateTime TMachineDonationEnvironment::Now() const
{
    return QDateTime::currentDateTime();
}

QString TMachineDonationEnvironment::AdapterAddress() const
{
    return GetMacAddress();
}

QString TMachineDonationEnvironment::VolumeIdentity() const
{
    return GetVolumeIdentity();
}

bool IsInstalledCopy()
{
    if (!PortableMode)
        return true;
    return !GlobalUtils::ReadRegString(QStringLiteral("Dir"), HKEY_LOCAL_MACHINE).isEmpty()
           || !GlobalUtils::ReadRegString(QStringLiteral("Dir"), HKEY_CURRENT_USER).isEmpty();
}

QString AdapterAddressText(const QString& hardwareAddress)
{
    QString hex = hardwareAddress;
    hex.remove(u':').remove(u'-');
    static const QRegularExpression twelveHex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    if (!twelveHex.match(hex).hasMatch())
        return {};
    hex = hex.toUpper();
    return hex == QLatin1String("000000000000") ? QString() : hex;
}

QString GetMacAddress()
{
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack) || adapter.hardwareAddress().isEmpty())
            continue;
        // The first adapter decides, as on every run, so the identity does not wander
        // to another adapter when this one reads as all zeros.
        return AdapterAddressText(adapter.hardwareAddress());
    }
    return {};
}

QString GetVolumeIdentity()
{
    struct statvfs fs {};
    if (statvfs("/", &fs) != 0 || fs.f_fsid == 0)
        return {};
    return QString::number(static_cast<unsigned long long>(fs.f_fsid));
}

bool ShouldShowDonationNotice(QObject* target)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return false;
    const QDateTime nowTime = NeedService<IDonationEnvironment>().Now();
    const TDateTime now = ZvDate::FromQDateTime(nowTime);
    const int runs = ini->ReadInteger(General, RunTimes, 0);
    TDateTime first = ini->ReadFloat(General, FirstRun, 0);
    if (first == 0) {
        ini->WriteFloat(General, FirstRun, std::floor(now));
        first = now;
    }
    if (runs < RunsNeeded)
        return false;
    if (WholeUnits(now - first, MsPerDay) < DaysNeeded)
        return false;
    const TDateTime last = ini->ReadFloat(General, LastDisplay, 0);
    if (WholeUnits(std::fabs(now - last), MsPerHour) <= HoursBetweenShowings)
        return false;
    if (!target)
        target = MainForm();
    if (!target)
        return false;
    QCoreApplication::postEvent(target, new QEvent(ZvMessages::WM_SHOW_DONATION));
    return true;
}

void StartupCheck(QObject* target)
{
    if (AcknowledgedOnThisComputer())
        return;
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const bool installed = IsInstalledCopy();
    if (installed) {
        QString serial, adapter;
        try {
            const IDonationEnvironment& machine = NeedService<IDonationEnvironment>();
            serial = machine.VolumeIdentity();
            adapter = machine.AdapterAddress();
        } catch (...) {
            // The decision goes on with what is known.
        }
        const QString storedSerial = ini->ReadString(General, Serial, QString());
        const QString storedAdapter = ini->ReadString(General, SerialM, QString());
        if (Differs(storedSerial, serial) && Differs(storedAdapter, adapter)) {
            // The settings came from another computer: its counters and its answer to the
            // notice are not this user's.
            for (const QString& key : {Acknowledged, RunTimes, FirstRun, LastDisplay, InstallationId})
                ini->DeleteKey(General, key);
        }
        if (!serial.isEmpty())
            ini->WriteString(General, Serial, serial);
        if (!adapter.isEmpty())
            ini->WriteString(General, SerialM, adapter);
    }
    const bool acknowledged = ini->ReadBool(General, Acknowledged, false);
    if (installed && acknowledged)
        GlobalUtils::WriteRegString(DdsValue, "1", HKEY_CURRENT_USER);
    else if (!acknowledged)
        ShouldShowDonationNotice(target);
}

} // namespace Donation

// ---- the window -----------------------------------------------------------------------------

int TfrmDonate::TickMilliseconds = 1000;

TfrmDonate* TfrmDonate::EnsureCreated(QWidget* owner)
{
    if (!g_instance)
        g_instance = new TfrmDonate(owner);
    return g_instance;
}

TfrmDonate* TfrmDonate::Instance()
{
    return g_instance;
}

void TfrmDonate::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmDonate::TfrmDonate(QWidget* owner) : QDialog(owner)
{
    InitDonateResources();
    setObjectName(QStringLiteral("frmDonate"));
    setWindowTitle(QStringLiteral("Please, consider a donation"));
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    TItemLinkRule links;
    links.OnPress = true;
    InstallItemLinks(*reader, links);
    lblInfo = new QLabel(QStringLiteral("This dialog is programmed to appear automatically just once. It will not appear "
                                        "again as long as you don't close it in less than 2 minutes. Please, take this "
                                        "time to read through."),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TfrmDonate::Tick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblInfo, 1);
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reader, 1);
    layout->addLayout(bottom);
    resize(560, 440);
    m_closeCaption = cmdClose->text();
    if (LangManager())
        LangManager()->AddForm(this, [this] {
            // The translated caption, without a countdown suffix a running count added.
            if (!CountingDown())
                m_closeCaption = cmdClose->text();
        });
}

bool TfrmDonate::CountingDown() const
{
    return m_timer->isActive();
}

void TfrmDonate::showEvent(QShowEvent* e)
{
    // Brought back from minimized (a show event of the window system), the notice goes on
    // counting where it was: the steps of a showing run only when the window opens.
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    m_timer->stop();
    cmdClose->setText(m_closeCaption);
    m_countdown = CountdownSeconds;
    const bool acknowledged = ReadConfigBool("info.dialog", "general", false) || AcknowledgedOnThisComputer();
    lblInfo->setVisible(!acknowledged);
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteFloat(General, LastDisplay, ZvDate::FromQDateTime(NeedService<IDonationEnvironment>().Now()));
    if (!acknowledged) {
        m_timer->setInterval(TickMilliseconds);
        m_timer->start();
    }
    LoadNotice();
    QDialog::showEvent(e);
    KeepOnScreen();
}

void TfrmDonate::LoadNotice()
{
    // The language file's [Notice] section, joined into one RTF text; a missing file or
    // section, or a notice too short to be the real one, gives the built-in notice.
    QByteArray notice;
    if (LangManager() && !LangManager()->CurrentLang().isEmpty()) {
        QFile file(LangManager()->LangFileName(LangManager()->CurrentLang()));
        if (file.open(QIODevice::ReadOnly)) {
            bool inside = false;
            while (!file.atEnd()) {
                QByteArray line = file.readLine().trimmed();
                if (line.startsWith("\xEF\xBB\xBF"))
                    line = line.mid(3);
                if (inside && line.startsWith('['))
                    break;
                if (inside && !line.isEmpty())
                    notice += line + ' ';
                if (!inside && line.toLower() == "[notice]")
                    inside = true;
            }
        }
    }
    reader->Clear();
    bool accepted = false;
    if (!notice.isEmpty()) {
        accepted = reader->LoadRtf(notice) && reader->Document().Main().ItemCount() > 40;
        if (!accepted)
            reader->Clear();
    }
    if (!accepted) {
        InitDonateResources();
        QFile builtIn(QStringLiteral(":/shell/DONATE_NOTICE"));
        if (builtIn.open(QIODevice::ReadOnly))
            reader->LoadRtf(builtIn.readAll());
    }
    reader->Format();
}

void TfrmDonate::Tick()
{
    --m_countdown;
    if (m_countdown > 0) {
        cmdClose->setText(m_closeCaption + QStringLiteral(" (") + QString::number(m_countdown) + u')');
        return;
    }
    m_timer->stop();
    cmdClose->setText(m_closeCaption);
    if (Donation::IsInstalledCopy())
        GlobalUtils::WriteRegString(DdsValue, "1", HKEY_CURRENT_USER);
    if (TTntMemIniFile* ini = GetConfig()) {
        ini->WriteBool(General, Acknowledged, true);
        try {
            ini->UpdateFile();
        } catch (const std::exception&) {
            // Saved again at the end of the run.
        }
    }
}

void TfrmDonate::done(int result)
{
    // Closed before the count ended: the notice stays unacknowledged.
    m_timer->stop();
    cmdClose->setText(m_closeCaption);
    QDialog::done(result);
}

void TfrmDonate::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    KeepOnScreen();
}

void TfrmDonate::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    KeepOnScreen();
}

void TfrmDonate::KeepOnScreen()
{
    if (m_placing || !isVisible())
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    // Right and bottom first, so a window larger than the area keeps its top left corner
    // (and title bar) in view.
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame.topLeft() == frameGeometry().topLeft())
        return;
    m_placing = true;
    move(frame.topLeft());
    m_placing = false;
}
