// Grab mode of the reader: the primary button drags the page instead of selecting text.
// The press and release still reach the link answer of the reader (a click on a link
// jumps); only the toolkit's own selection handling is kept out.
#include <QMouseEvent>
#include <QScrollBar>
#include "RvReader.h"

void RvReader::SetGrabMode(bool on)
{
    if (m_grabMode == on)
        return;
    m_grabMode = on;
    m_grabbing = false;
    if (on) {
        CollapseSelection();
        // Keyboard selection (Shift+arrows, Ctrl+A) collapses as soon as it is made.
        connect(this, &QTextEdit::selectionChanged, this, &RvReader::CollapseSelection, Qt::UniqueConnection);
    } else {
        disconnect(this, &QTextEdit::selectionChanged, this, &RvReader::CollapseSelection);
    }
    viewport()->setCursor(PlainCursor());
}

Qt::CursorShape RvReader::PlainCursor() const
{
    if (m_grabMode)
        return m_grabbing ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    return isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor;
}

void RvReader::CollapseSelection()
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    c.setPosition(c.selectionStart());
    setTextCursor(c);
}

bool RvReader::GrabPress(QMouseEvent* e)
{
    if (!m_grabMode || e->button() != Qt::LeftButton)
        return false;
    m_grabbing = true;
    m_grabFrom = e->position().toPoint();
    CollapseSelection();
    viewport()->setCursor(Qt::ClosedHandCursor);
    e->accept();
    return true;
}

bool RvReader::GrabMove(QMouseEvent* e)
{
    if (!m_grabMode || !m_grabbing)
        return false;
    const QPoint at = e->position().toPoint();
    const QPoint by = at - m_grabFrom;
    m_grabFrom = at;
    // The page follows the hand: dragging down shows what lies above.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - by.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - by.y());
    e->accept();
    return true;
}

bool RvReader::GrabRelease(QMouseEvent* e)
{
    if (!m_grabMode || e->button() != Qt::LeftButton)
        return false;
    m_grabbing = false;
    viewport()->setCursor(PlainCursor());
    e->accept();
    return true;
}

void RvReader::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click would select a word.
    if (m_grabMode && e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(e);
}
