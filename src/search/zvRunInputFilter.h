#pragma once
// While a search runs on the GUI thread, user input waits: the run lets the event queue
// run through this filter (installed on the application), which drops every key and
// mouse event and notes Esc, so the run can ask whether to stop.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

class TRunInputFilter : public QObject {
public:
    explicit TRunInputFilter(bool& esc) : Esc(esc) {}
    bool& Esc;
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                Esc = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};
