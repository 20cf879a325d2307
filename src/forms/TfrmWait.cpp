#include "TfrmWait.h"
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

TfrmWait* g_instance = nullptr;
const QString DefaultText = QStringLiteral("Please, wait...");

// The text line; counts its paints so that a caller (and a test) can tell the window
// kept drawing while the GUI thread was busy.
class TWaitLabel : public QLabel {
public:
    using QLabel::QLabel;
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Paints;
        QLabel::paintEvent(e);
    }
};

} // namespace

TfrmWait* TfrmWait::EnsureCreated(QWidget* owner)
{
    if (!g_instance)
        g_instance = new TfrmWait(owner);
    else if (owner && g_instance->parentWidget() != owner && !g_instance->isVisible())
        g_instance->setParent(owner, g_instance->windowFlags());
    return g_instance;
}

TfrmWait* TfrmWait::Instance()
{
    return g_instance;
}

void TfrmWait::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmWait::TfrmWait(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWait"));
    setWindowTitle(QStringLiteral("Work in progress"));
    lblWait = new TWaitLabel(DefaultText, this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblWait->setAlignment(Qt::AlignCenter);
    lblWait->setWordWrap(true);
    lblWait->setTextFormat(Qt::PlainText);
    lblWait->setMinimumSize(260, 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWait);
    // Window-modal work goes on underneath; the window itself takes no input.
    setModal(false);
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmWait::CentreOnOwner()
{
    adjustSize();
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        owner = qobject_cast<QWidget*>(MainForm());
    if (owner && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
}

void TfrmWait::ShowText(const QString& text)
{
    lblWait->setText(text.isEmpty() ? DefaultText : text);
    if (!isVisible()) {
        CentreOnOwner();
        show();
    }
    raise();
    Pulse();
}

void TfrmWait::SetText(const QString& text)
{
    if (lblWait->text() == text)
        return;
    lblWait->setText(text);
    if (isVisible())
        lblWait->repaint();
}

QString TfrmWait::Text() const
{
    return lblWait->text();
}

void TfrmWait::Pulse()
{
    if (!isVisible())
        return;
    lblWait->repaint();
    // Exposure and paints of other windows (the dialog underneath); typing and clicks wait
    // until the work is done.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmWait::HideWait()
{
    hide();
    lblWait->setText(DefaultText);
}

int TfrmWait::PaintCount() const
{
    return static_cast<TWaitLabel*>(lblWait)->Paints;
}

void TfrmWait::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Another window took the focus while the work runs: the window comes to the front.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        raise();
}

// ---- the scope of one long operation ---------------------------------------------------------

TWaitScope::TWaitScope(QWidget* owner, const QString& text)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_wait = TfrmWait::EnsureCreated(owner);
    m_wait->ShowText(text);
}

TWaitScope::~TWaitScope()
{
    if (m_wait)
        m_wait->HideWait();
    Utils::ClearStatus();
    QApplication::restoreOverrideCursor();
}

void TWaitScope::Step(const QString& status)
{
    Utils::ShowStatus(status);
    m_wait->Pulse();
}

void TWaitScope::SetText(const QString& text)
{
    m_wait->SetText(text);
    m_wait->Pulse();
}
