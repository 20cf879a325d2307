// The reader's wheel: Ctrl zooms by pixels per inch. QTextEdit would change the font size
// of a read-only view instead, which the document's own styles then fight with, so the
// wheel never reaches it with Ctrl held.
#include <QTimer>
#include <QWheelEvent>
#include "RvReader.h"

void RvReader::wheelEvent(QWheelEvent* e)
{
    if (!e->modifiers().testFlag(Qt::ControlModifier)) {
        QTextEdit::wheelEvent(e);
        return;
    }
    e->accept();
    // With Alt as well some systems turn the wheel into a horizontal one.
    const QPoint delta = e->angleDelta();
    m_zoomEighths += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = m_zoomEighths / 120;
    if (notches == 0)
        return;
    m_zoomEighths -= notches * 120;
    const bool first = m_zoomNotches == 0;
    m_zoomNotches += notches;
    // One layout for all the notches that arrive before control returns to the loop.
    if (first)
        QTimer::singleShot(0, this, [this] { ApplyZoomNotches(); });
}

void RvReader::ApplyZoomNotches()
{
    const int notches = m_zoomNotches;
    m_zoomNotches = 0;
    if (notches == 0)
        return;
    if (OnZoomWheel) {
        OnZoomWheel(notches);
        return;
    }
    SetPixelsPerInch(std::clamp(m_ppi + notches * ZoomWheelStep, 10, 1000));
}
