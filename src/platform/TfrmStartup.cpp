#include "TfrmStartup.h"
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include "zvMessages.h"

TfrmStartup::TfrmStartup(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStartup"));
    pnl = new QFrame(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    pnl->setFrameShape(QFrame::Box);
    img = new QLabel(pnl);
    img->setObjectName(QStringLiteral("img"));
    img->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(QStringLiteral(ZV_VERSION), pnl);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblStatus = new QLabel(QStringLiteral("Initializing. Please wait..."), pnl);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    prBar = new QProgressBar(pnl);
    prBar->setObjectName(QStringLiteral("prBar"));
    prBar->setRange(0, 100);
    prBar->setValue(0);
    prBar->setTextVisible(false);

    auto* inner = new QVBoxLayout(pnl);
    inner->addWidget(img, 1);
    inner->addWidget(lblVersion, 0, Qt::AlignRight);
    inner->addWidget(lblStatus);
    inner->addWidget(prBar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnl);
    resize(400, 260);
    RegisterStartupWindow(this);
}

TfrmStartup::~TfrmStartup()
{
    UnregisterStartupWindow(this);
}

void TfrmStartup::ShowSplash()
{
    show();
    raise();
    repaint();
}

void TfrmStartup::SetStatusText(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TfrmStartup::StepProgress(int percent)
{
    prBar->setValue(std::clamp(prBar->value() + percent, 0, 100));
    prBar->repaint();
}

bool TfrmStartup::IsShowing() const
{
    return isVisible();
}

bool HandleStatusMessage(QEvent* event, QStatusBar* statusBar)
{
    if (!event || event->type() != ZvMessages::WM_ZV_STATUS)
        return false;
    const auto* msg = static_cast<TZvMessageEvent*>(event);
    IStartupWindow* startup = StartupWindow();
    const bool onStartup = startup && startup->IsShowing();
    if (msg->WParam == 1) {
        const auto* utf8 = reinterpret_cast<const char*>(msg->LParam);
        const QString text = utf8 ? QString::fromUtf8(utf8) : QString();
        if (onStartup)
            startup->SetStatusText(text);
        else if (statusBar)
            statusBar->showMessage(text);
    } else if (onStartup) {
        startup->SetStatusText(QString());
    } else if (statusBar) {
        statusBar->clearMessage();
    }
    return true;
}
