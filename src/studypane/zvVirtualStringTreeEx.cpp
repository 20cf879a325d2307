#include "zvVirtualStringTreeEx.h"
#include <QScrollBar>
#include <QTimerEvent>

void TVirtualStringTreeEx::timerEvent(QTimerEvent* e)
{
    // The view's automatic scrolling runs from its timer while a drag goes on; what it
    // computes is kept except a step to the right.
    const bool dragging = state() == DraggingState || state() == DragSelectingState;
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    QTreeView::timerEvent(e);
    if (dragging && bar->value() > before)
        bar->setValue(before);
}
