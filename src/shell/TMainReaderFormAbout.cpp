// The Help menu's About box and the information of a Bible (Help > Bible info, and the
// Bible pane's information command): both windows are made once and shown modally.
#include <QAction>
#include <QMenu>
#include "TMainReaderForm.h"
#include "TVolume.h"
#include "uFrmDonate.h"
#include "uHtmlViewer.h"
#include "uSplashScreen.h"

void TMainReaderForm::CreateAboutCommands()
{
    connect(actAbout, &QAction::triggered, this, [this] { actAboutExecute(); });
    connect(cmdDonate, &QAction::triggered, this, [this] { cmdDonateClick(); });
    // The submenu fills when Help opens; it shows once it has a Bible.
    m_bibleInfoViewer = [this](TVolume* bible) { ShowBibleInfo(this, bible); };
    OnDonationCheck = [this] { Donation::StartupCheck(this); };
}

void TMainReaderForm::actAboutExecute()
{
    TfrmSplash::EnsureCreated(this)->exec();
}

void TMainReaderForm::ShowBibleInfo(QObject* sender, TVolume* bible)
{
    Q_UNUSED(sender);
    if (!bible)
        return;
    TfrmHtmlViewer* viewer = TfrmHtmlViewer::EnsureCreated(this);
    viewer->ShowModuleDetails(QString::number(bible->VersionMajor) + u'.' + QString::number(bible->VersionMinor),
                              bible->Id, bible->GetFileName());
    QByteArray about = bible->GetAboutText();
    if (about.isEmpty())
        about = (bible->Description.isEmpty() ? bible->ShortTitle : bible->Description).toUtf8();
    if (about.startsWith('@'))
        viewer->LoadReference(about.mid(1));
    else
        viewer->LoadText(about);
    viewer->exec();
}
