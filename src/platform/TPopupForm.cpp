/*
 * Shows a frameless tool window beside an owner widget and closes it through one path. Popup hooks
 * the owner's events and the application state; those hooks, the Escape key, deactivation and
 * outside close requests all end in ClosePopup, which posts a message to the window itself. When
 * event receives that message, FinishClosing hides the window, releases the hooks, returns the
 * focus and reports the closing. Two flags keep requests and reports from doubling within a
 * showing.
 */
#include "TPopupForm.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include "WindowPositions.h"
#include "zvMessages.h"

TPopupForm::TPopupForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PopupForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setContentsMargins(1, 1, 1, 1);  // room for the 1-pixel frame
    resize(280, 179);
}

TPopupForm::~TPopupForm()
{
    Unhook();
}

int TPopupForm::PopupLeft(int x, int width, const QRect& workArea)
{
    // The right edge here is exclusive, one more than QRect::right(). With a work area from 0 to
    // 1920 and a width of 280, x = -100 straddles the left edge and gives 0, while x = 1800
    // overruns the right edge and gives 1640.
    const int left = workArea.x();
    const int right = workArea.x() + workArea.width();
    int result = x;
    if (x < left && left < x + width && x + width < right)
        result = left;
    if (result >= left && result + width <= right)
        return result;
    // Still not fitting: the edge whose matching side of the window is nearer wins, and a tie goes
    // to the right. For x = 1800 the distances are 1800 and 160.
    const int d1 = std::abs(x - left);
    const int d2 = std::abs(x + width - right);
    return d1 >= d2 ? right - width : left;
}

void TPopupForm::Popup(QWidget* owner, int x, int y, int width, int height)
{
    // Releases the hooks of an earlier showing, so that a previous owner can no longer close this
    // one.
    Unhook();
    m_owner = owner;
    m_ownerFocus = owner ? owner->focusWidget() : nullptr;
    if (owner)
        owner->installEventFilter(this);
    m_appState = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                         &TPopupForm::OnApplicationStateChanged);
    const QRect work = ScreenNearest(QPoint(x, y))->availableGeometry();
    // Changing a window flag hides the widget in Qt, so this must come before show().
    setWindowFlag(Qt::WindowStaysOnTopHint, Topmost);
    setGeometry(PopupLeft(x, width, work), y, width, height);
    m_closed = false;
    m_closePending = false;
    setAttribute(Qt::WA_ShowWithoutActivating, !TakeFocus);
    show();
    raise();
    if (TakeFocus)
        activateWindow();
}

void TPopupForm::SetPopupHeight(int height)
{
    resize(width(), height);
}

void TPopupForm::ClosePopup()
{
    if (!isVisible() || m_closePending)
        return;
    m_closePending = true;
    QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_POPUP_CLOSE, 0, 0));
}

void TPopupForm::DoPopupClosed()
{
    if (m_closed)
        return;
    // Set before the callback, so a handler that calls Popup again starts a new showing whose own
    // closing is still reported.
    m_closed = true;
    if (OnClose)
        OnClose(this);
}

void TPopupForm::FinishClosing()
{
    m_closePending = false;
    hide();
    // Copied because Unhook clears the members, and guarded because activating a window may run
    // code that destroys these widgets.
    QPointer<QWidget> focus = m_ownerFocus;
    QPointer<QWidget> owner = m_owner;
    Unhook();
    try {
        if (TakeFocus && owner)
            owner->window()->activateWindow();
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // Giving the focus back is a courtesy; the closing must complete.
    }
    DoPopupClosed();
}

void TPopupForm::Unhook()
{
    // The guarded pointer is null if the owner is already gone. Repeated calls do no harm, as
    // disconnecting an empty or ended connection does nothing.
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = nullptr;
    m_ownerFocus = nullptr;
    disconnect(m_appState);
}

void TPopupForm::OnApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        ClosePopup();
}

bool TPopupForm::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_POPUP_CLOSE) {
        FinishClosing();
        return true;
    }
    if (e->type() == QEvent::WindowDeactivate && CloseOnDeactivate)
        ClosePopup();
    return QWidget::event(e);
}

bool TPopupForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_owner && isVisible()) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Close:
        case QEvent::Hide:
            ClosePopup();
            break;
        default:
            break;
        }
    }
    // The owner's events are only observed here and go on to the owner as usual.
    return QWidget::eventFilter(watched, e);
}

void TPopupForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ClosePopup();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TPopupForm::closeEvent(QCloseEvent* e)
{
    // Closing from outside (the window manager) goes the same way as any other close.
    e->ignore();
    // The ignored event leaves the window visible, which ClosePopup requires before it posts its
    // message.
    ClosePopup();
}

void TPopupForm::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so at 280 by
    // 179 a 279 by 178 rectangle puts the right and bottom lines on the last pixels.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
