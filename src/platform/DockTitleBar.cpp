/*
 * Stands in for the system frame of a window: it shows the title, offers the three window buttons,
 * and moves or maximises the window by mouse. It watches the window through an event filter, so
 * caption and maximise glyph follow changes made elsewhere. The bar starts hidden and inactive,
 * and SetActive swaps it with the system frame.
 */
#include "DockTitleBar.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {
QToolButton* MakeButton(QWidget* parent, QStyle::StandardPixmap glyph, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    // Without this a click on a button would take the keyboard focus from the widget the user
    // works in.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(glyph));
    return b;
}
}

TTitleBar::TTitleBar(QWidget* window) : QWidget(window), m_window(window)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    layout->addWidget(m_caption, 1);
    m_min = MakeButton(this, QStyle::SP_TitleBarMinButton, "minimize");
    m_max = MakeButton(this, QStyle::SP_TitleBarMaxButton, "maximize");
    m_close = MakeButton(this, QStyle::SP_TitleBarCloseButton, "close");
    layout->addWidget(m_min);
    layout->addWidget(m_max);
    layout->addWidget(m_close);
    connect(m_min, &QToolButton::clicked, this, [this] { m_window->showMinimized(); });
    connect(m_max, &QToolButton::clicked, this, [this] { ToggleMaximized(); });
    connect(m_close, &QToolButton::clicked, this, [this] { m_window->close(); });
    m_caption->setText(window->windowTitle());
    window->installEventFilter(this);
    // Matches m_active being false at the start. An explicit hide also keeps the bar from
    // appearing along with the window.
    hide();
}

void TTitleBar::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Both are read before the flag changes, because changing window flags hides a visible window
    // in Qt. A window that was hidden stays so.
    const bool shown = m_window->isVisible();
    const QRect geometry = m_window->geometry();
    m_window->setWindowFlag(Qt::FramelessWindowHint, active);
    if (shown) {
        m_window->setGeometry(geometry);
        m_window->show();
    }
    setVisible(active);
}

QString TTitleBar::Caption() const
{
    return m_caption->text();
}

void TTitleBar::SetCaption(const QString& caption)
{
    m_caption->setText(caption);
}

bool TTitleBar::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window) {
        if (e->type() == QEvent::WindowTitleChange)
            m_caption->setText(m_window->windowTitle());
        else if (e->type() == QEvent::WindowStateChange)
            UpdateMaximizeGlyph();
    }
    // The event is only observed and goes on to the window.
    return QWidget::eventFilter(watched, e);
}

void TTitleBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // The window manager moves the window where it can; elsewhere the bar does it.
    if (QWindow* handle = m_window->windowHandle(); handle && handle->startSystemMove())
        return;
    m_moving = true;
    // Distance from the frame's corner to the mouse, kept constant while dragging. Pressed at
    // (500, 310) with the frame at (400, 300) it is (100, 10); a mouse at (520, 330) then moves
    // the window to (420, 320). When the system took over the move, m_moving stays false and
    // mouseMoveEvent does nothing.
    m_grab = e->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
}

void TTitleBar::mouseMoveEvent(QMouseEvent* e)
{
    if (m_moving && !m_window->isMaximized())
        m_window->move(e->globalPosition().toPoint() - m_grab);
}

void TTitleBar::mouseReleaseEvent(QMouseEvent* e)
{
    m_moving = false;
    QWidget::mouseReleaseEvent(e);
}

void TTitleBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ToggleMaximized();
}

void TTitleBar::ToggleMaximized()
{
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void TTitleBar::UpdateMaximizeGlyph()
{
    // Asks the window for its state, so the glyph is right whether the bar or the system changed
    // it.
    m_max->setIcon(style()->standardIcon(m_window->isMaximized() ? QStyle::SP_TitleBarNormalButton
                                                                 : QStyle::SP_TitleBarMaxButton));
}
