#include "zvWheelRedirect.h"
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include "TVerseSelectEdit.h"
#include "zvSettings.h"

namespace {
// The wheel and the mouse's back and forward buttons (pressed or released) follow the
// pointer; other buttons keep Qt's own way.
bool Qualifies(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::Wheel:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton b = static_cast<const QMouseEvent*>(e)->button();
        return b == Qt::BackButton || b == Qt::ForwardButton;
    }
    default:
        return false;
    }
}

bool InSuggestionList(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const TVSEListBox*>(w))
            return true;
    return false;
}
}

TWheelRedirect::TWheelRedirect(QObject* parent) : QObject(parent)
{
    OnPointer = [] { return ReadConfigBool("wheel.scrolling.on.pointer", "general", true); };
}

bool TWheelRedirect::eventFilter(QObject* watched, QEvent* e)
{
    if (m_sending || !Qualifies(e) || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (InSuggestionList(target))
        return false;
    if (OnPointer && OnPointer()) {
        // Qt already delivers the wheel to the widget under the pointer; that widget
        // (or the nearest one that takes focus) gets the focus as well.
        QWidget* w = target;
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->parentWidget();
        if (w && !w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
            w->setFocus(Qt::MouseFocusReason);
        return false;
    }
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == target || target->isAncestorOf(focused) || focused->isAncestorOf(target))
        return false;
    m_sending = true;
    QCoreApplication::sendEvent(focused, e);
    m_sending = false;
    return true;
}
