/*
 * Builds the start-up window with a picture painted in code, and routes status events to it or to
 * a status bar. The window's parts have fixed positions computed from the picture's size.
 * ShowSplash, SetStatusText and StepProgress repaint directly, so changes appear even while the
 * caller is busy and no event loop runs. HandleStatusMessage finds the window through
 * StartupWindow and uses it only while it is showing.
 */
#include "TfrmStartup.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include "zvMessages.h"

QPixmap TfrmStartup::StartupPicture()
{
    // Drawn rather than shipped: the program's icon and name on a quiet gradient, sharp
    // at any screen scale.
    const QSize size(398, 258);
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap holds physical pixels while the painter works in logical ones: at ratio 2 it is
    // 796 x 516, yet all coordinates below still refer to 398 x 258.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0x2b, 0x4a, 0x6f));
    fill.setColorAt(1, QColor(0x10, 0x1c, 0x2c));
    p.fillRect(QRect(QPoint(0, 0), size), fill);
    const QPixmap icon(QStringLiteral(":/shell/zelvora.png"));
    // If the icon cannot be loaded its place stays empty; the title keeps its position, 16 pixels
    // right of the icon's area.
    if (!icon.isNull())
        p.drawPixmap(QRect(24, 24, 96, 96), icon);
    QFont title = p.font();
    title.setPointSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(136, 24, size.width() - 150, 96), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zelvora"));
    return picture;
}

TfrmStartup::TfrmStartup(const QString& versionCaption, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_versionCaption(versionCaption),
      m_registration(this)
{
    setObjectName(QStringLiteral("frmStartup"));
    pnl = new QFrame(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    pnl->setFrameShape(QFrame::Box);
    img = new QLabel(pnl);
    img->setObjectName(QStringLiteral("img"));
    img->setAlignment(Qt::AlignCenter);
    const QPixmap picture = StartupPicture();
    img->setPixmap(picture);
    lblVersion = new QLabel(QStringLiteral(ZV_VERSION), pnl);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblStatus = new QLabel(QStringLiteral("Initializing. Please wait..."), pnl);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Both show module titles while the library loads: shown as written, never read as
    // markup (an image tag would open a local file before any window shows).
    lblVersion->setTextFormat(Qt::PlainText);
    lblStatus->setTextFormat(Qt::PlainText);
    prBar = new QProgressBar(pnl);
    prBar->setObjectName(QStringLiteral("prBar"));
    prBar->setRange(0, 100);
    prBar->setValue(0);
    prBar->setTextVisible(false);

    // The picture fills the window inside its frame; version, status and gauge lie on it.
    pnl->setGeometry(0, 0, picture.deviceIndependentSize().toSize().width() + 2,
                     picture.deviceIndependentSize().toSize().height() + 2);
    // One pixel in on each side, leaving the panel's box frame visible around the picture.
    img->setGeometry(1, 1, pnl->width() - 2, pnl->height() - 2);
    const int w = pnl->width();
    const int h = pnl->height();
    lblVersion->setStyleSheet(QStringLiteral("color: white;"));
    lblStatus->setStyleSheet(QStringLiteral("color: white;"));
    // The rows are measured from the bottom. With the 398 x 258 picture h is 260, so the version
    // starts at 186, the status at 210 and the gauge at 234, which leaves 14 pixels below it.
    lblVersion->setGeometry(12, h - 74, w - 24, 20);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus->setGeometry(12, h - 50, w - 24, 20);
    prBar->setGeometry(12, h - 26, w - 24, 12);
    setFixedSize(w, h);
}

TfrmStartup::~TfrmStartup() = default;

void TfrmStartup::ShowSplash()
{
    show();
    raise();
    repaint();
}

void TfrmStartup::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Set on every show: translating the form takes the label back to its built text.
    lblVersion->setText(m_versionCaption.isEmpty() ? QStringLiteral(ZV_VERSION) : m_versionCaption);
}

void TfrmStartup::SetStatusText(const QString& text)
{
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TfrmStartup::StepProgress(int percent)
{
    // percent is added to the present value, not set: 95 plus 10 stops at 100, and a negative step
    // cannot go below 0.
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
    // The cast relies on the type test above: an event posted with this type has to be a
    // TZvMessageEvent.
    const auto* msg = static_cast<TZvMessageEvent*>(event);
    IStartupWindow* startup = StartupWindow();
    const bool onStartup = startup && startup->IsShowing();
    if (msg->WParam == 1) {
        // LParam carries the address of zero-terminated UTF-8 text, which has to stay valid until
        // this call; fromUtf8 makes its own copy. A null address gives an empty text.
        const auto* utf8 = reinterpret_cast<const char*>(msg->LParam);
        const QString text = utf8 ? QString::fromUtf8(utf8) : QString();
        if (onStartup)
            startup->SetStatusText(text);
        else if (statusBar)
            statusBar->showMessage(text);
    } else if (onStartup) {
        // Reached for any WParam other than 1, and LParam is not read then.
        startup->SetStatusText(QString());
    } else if (statusBar) {
        statusBar->clearMessage();
    }
    // The event counts as handled even when there was neither a visible start-up window nor a
    // status bar to show it.
    return true;
}
