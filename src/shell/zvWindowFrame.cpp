/*
 * Does the work of a system window frame with one object that filters events in two places. On the
 * window it puts the bar back in place after each resize; on the application, where it listens
 * only while active, it picks out the native window's mouse events and turns them into edge
 * cursors and resizing. A press on an edge is first offered to the window manager; if that
 * declines, the press position and geometry are stored and each move works from them until a
 * button is released.
 */
#include "zvWindowFrame.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include "DockTitleBar.h"

TOwnWindowFrame::TOwnWindowFrame(QWidget* window, TTitleBar* bar) : QObject(window), m_window(window), m_bar(bar)
{
    m_window->installEventFilter(this);
}

bool TOwnWindowFrame::Active() const
{
    // The bar alone keeps the flag, so the frame and its bar cannot disagree about it.
    return m_bar->Active();
}

void TOwnWindowFrame::SetActive(bool active)
{
    if (active == Active())
        return;
    m_bar->SetActive(active);
    if (active) {
        // The window's mouse events arrive at its native window before any widget sees
        // them, so the edges work whatever child lies under them. The native window can
        // be made anew when the frame flag changes: the application's filter finds it.
        qApp->installEventFilter(this);
        m_window->setMouseTracking(true);
    } else {
        qApp->removeEventFilter(this);
        ShowEdgeCursor({});
        // A resize under way is dropped, because its moves and its release no longer arrive
        // without the application filter.
        m_resizing = {};
    }
    PlaceBar();
}

Qt::Edges TOwnWindowFrame::EdgesAt(const QPoint& pos) const
{
    Qt::Edges edges;
    if (!Active() || m_window->isMaximized() || m_window->isFullScreen())
        return edges;
    // In a window 800 wide with EdgeWidth 5, x up to 4 is the left edge and x from 795 the right
    // one. Both axes are tested, so a corner gives two edges.
    const QRect r = m_window->rect();
    if (pos.x() < EdgeWidth)
        edges |= Qt::LeftEdge;
    if (pos.x() >= r.width() - EdgeWidth)
        edges |= Qt::RightEdge;
    if (pos.y() < EdgeWidth)
        edges |= Qt::TopEdge;
    if (pos.y() >= r.height() - EdgeWidth)
        edges |= Qt::BottomEdge;
    return edges;
}

void TOwnWindowFrame::PlaceBar()
{
    if (!Active()) {
        m_window->setContentsMargins(0, 0, 0, 0);
        return;
    }
    const int h = m_bar->sizeHint().height();
    // For a window 800 wide and a bar 30 high the bar lies at (5, 5) and is 790 wide, and the top
    // margin below becomes 35.
    m_bar->setGeometry(EdgeWidth, EdgeWidth, m_window->width() - 2 * EdgeWidth, h);
    m_bar->raise();
    // The window's layout keeps off the bar and the edges.
    m_window->setContentsMargins(EdgeWidth, EdgeWidth + h, EdgeWidth, EdgeWidth);
}

void TOwnWindowFrame::ShowEdgeCursor(Qt::Edges edges)
{
    if (!edges) {
        // Only a cursor set by this method is taken back; one the window was given elsewhere
        // stays.
        if (m_edgeCursor)
            m_window->unsetCursor();
        m_edgeCursor = false;
        return;
    }
    Qt::CursorShape shape = Qt::SizeAllCursor;
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // Opposite corners share a diagonal: top left and bottom right take one cursor shape, the
    // other two corners the other.
    if (horizontal && vertical)
        shape = (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                    ? Qt::SizeFDiagCursor
                    : Qt::SizeBDiagCursor;
    else
        shape = horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    m_window->setCursor(shape);
    m_edgeCursor = true;
}

bool TOwnWindowFrame::MouseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const Qt::Edges edges = EdgesAt(pos);
        if (e->button() != Qt::LeftButton || !edges)
            return false;
        // When the window manager takes the drag, m_resizing stays empty, so the moves that follow
        // are not also handled here.
        if (QWindow* handle = m_window->windowHandle(); handle && handle->startSystemResize(edges))
            return true;
        m_resizing = edges;
        m_pressGlobal = global;
        m_pressGeometry = m_window->geometry();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_resizing) {
            // With a button held the pointer may be dragging something inside the window, so the
            // cursor is left alone.
            if (e->buttons() == Qt::NoButton)
                ShowEdgeCursor(EdgesAt(pos));
            return false;
        }
        // The offset is taken in global coordinates and from the press, not from the last move:
        // the window's own origin shifts while its left or top edge is dragged.
        const QPoint d = global - m_pressGlobal;
        QRect g = m_pressGeometry;
        // A window without a minimum size still keeps 11 by 11 pixels, one more than its two edges
        // need.
        const QSize least = m_window->minimumSize().expandedTo(QSize(2 * EdgeWidth + 1, 2 * EdgeWidth + 1));
        // QRect's right() is left + width - 1, hence the ones. With left 100, width 400 and a
        // least width of 300, right is 499 and left stops at 200: a drag of 150 asks for 250 but
        // gets 200, and the right edge does not move.
        if (m_resizing & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - least.width()));
        if (m_resizing & Qt::RightEdge)
            g.setRight(std::max(g.right() + d.x(), g.left() + least.width() - 1));
        if (m_resizing & Qt::TopEdge)
            g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - least.height()));
        if (m_resizing & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + least.height() - 1));
        m_window->setGeometry(g);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_resizing)
            return false;
        m_resizing = {};
        return true;
    default:
        return false;
    }
}

bool TOwnWindowFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window) {
        if (e->type() == QEvent::Resize)
            PlaceBar();
        return false;
    }
    if (!Active() || watched != m_window->windowHandle())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return MouseEvent(static_cast<QMouseEvent*>(e));
    case QEvent::Leave:
        // During a resize the pointer may run ahead of the window and leave it; the edge cursor
        // stays until the drag is over.
        if (!m_resizing)
            ShowEdgeCursor({});
        return false;
    default:
        return false;
    }
}
