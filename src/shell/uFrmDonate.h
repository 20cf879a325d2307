#pragma once
// The donation notice: a frequent user (21 runs over 61 days) is asked once, in a modal
// window, to consider a gift. The window counts down two minutes; a user who lets it
// stay open that long has read it, and it never opens by itself again. Closed earlier,
// it comes back 72 hours after that showing. The decision runs at start; settings carried
// to another computer (both parts of the machine identity differ) start afresh.
//
// The machine identity comes from the first network adapter's hardware address and the
// root file system's identity, never from the host name. The "acknowledged on this
// computer" mark lives among the program's registry values (DDS).
#include <QDateTime>
#include <QDialog>
#include <QString>
#include "IDonationEnvironment.h"

class QLabel;
class QPushButton;
class QTimer;
class RvReader;

namespace Donation {

// The clock of the rule and the window and the two parts of the machine identity come
// from the run's IDonationEnvironment; this is the machine's own.
class TMachineDonationEnvironment final : public IDonationEnvironment {
public:
    QDateTime Now() const override;
    QString AdapterAddress() const override;
    QString VolumeIdentity() const override;
};

// True unless the program runs portable; a portable copy counts as installed when the
// registry value "Dir" exists (the machine's first, then the user's).
bool IsInstalledCopy();
// The hardware address of the first network adapter that is not a loopback, as 12
// upper-case hexadecimal digits; empty when there is none or it is all zeros.
QString GetMacAddress();
// A hardware address as Qt gives it ("aa:bb:...") as 12 upper-case hexadecimal digits;
// empty for anything else and for all zeros.
QString AdapterAddressText(const QString& hardwareAddress);
// The root file system's identity as decimal digits; empty when it cannot be read.
QString GetVolumeIdentity();

// Posts WM_SHOW_DONATION to the target (the main window when null) when the notice is
// due; stamps the first day of counting on its first call. True when posted.
bool ShouldShowDonationNotice(QObject* target = nullptr);
// The start-up decision (the main window's WM_DONATION_CHECK): nothing once this
// computer has acknowledged the notice; an installed copy keeps the machine identity
// (fresh counters when both parts changed) and marks an acknowledged notice for the
// computer; otherwise, while not acknowledged, the rule runs.
void StartupCheck(QObject* target = nullptr);

} // namespace Donation

class TfrmDonate : public QDialog {
    Q_OBJECT
public:
    // The one window of the run, made on first use.
    static TfrmDonate* EnsureCreated(QWidget* owner = nullptr);
    static TfrmDonate* Instance();
    static void FreeInstance();

    // Seconds the window counts down from, and the length of one tick in milliseconds
    // (tests shorten it).
    static constexpr int CountdownSeconds = 120;
    static int TickMilliseconds;

    RvReader* reader = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* cmdClose = nullptr;
    int Countdown() const { return m_countdown; }
    bool CountingDown() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit TfrmDonate(QWidget* owner);
    void Tick();
    void LoadNotice();
    void KeepOnScreen();
    QTimer* m_timer = nullptr;
    int m_countdown = CountdownSeconds;
    QString m_closeCaption;
    bool m_placing = false;
};
