/*
 * Hosts one panel in a frameless window and reports the window's geometry back to it. SetPanel
 * puts the panel into the layout; move and resize events then pass the new bounds to
 * FloatingGeometryChanged, and a press activates the panel. MoveTo goes through Place, so
 * ConstrainGeometry has its say in both.
 */
#include "DockFloatingWindow.h"
#include <QMouseEvent>
#include <QSizeGrip>
#include <QVBoxLayout>
#include "DockPanel.h"

TDockFloatingWindow::TDockFloatingWindow(TDockablePanel* panel, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_panel(panel)
{
    setObjectName(QStringLiteral("floating_") + panel->objectName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_grip = new QSizeGrip(this);
}

TDockFloatingWindow::~TDockFloatingWindow()
{
    // The panel goes with the window (it is a child); it must not reach back to it.
    if (m_panel)
        m_panel->m_floatWindow = nullptr;
}

void TDockFloatingWindow::SetPanel(TDockablePanel* panel)
{
    // The constructor stores the panel without parenting it, so the first call has nothing to take
    // out.
    if (m_panel && m_panel->parentWidget() == this)
        layout()->removeWidget(m_panel);
    m_panel = panel;
    if (panel) {
        panel->setParent(this);
        layout()->addWidget(panel);
        // A newly parented child lies on top and would cover the grip.
        m_grip->raise();
    }
}

void TDockFloatingWindow::MoveTo(const QPoint& topLeft)
{
    Place(QRect(topLeft, size()));
}

void TDockFloatingWindow::Place(const QRect& bounds)
{
    setGeometry(ConstrainGeometry(bounds));
}

void TDockFloatingWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (m_panel)
        m_panel->FloatingGeometryChanged(geometry());
}

void TDockFloatingWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    m_grip->raise();
    if (m_panel)
        m_panel->FloatingGeometryChanged(geometry());
}

void TDockFloatingWindow::mousePressEvent(QMouseEvent* e)
{
    if (m_panel)
        m_panel->MouseActivate();
    QWidget::mousePressEvent(e);
}
