#pragma once
// Scoped guards of the study pane: the busy cursor and a widget's suspended painting are
// taken back when the scope ends, also when a module call inside it throws.
#include <QApplication>
#include <QPointer>
#include <QWidget>

class TBusyCursorGuard {
public:
    TBusyCursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursorGuard() { QApplication::restoreOverrideCursor(); }
    TBusyCursorGuard(const TBusyCursorGuard&) = delete;
    TBusyCursorGuard& operator=(const TBusyCursorGuard&) = delete;
};

// Turns the widget's painting off for the scope; leaves it as it was found. What is
// remembered is the widget's own switch, not updatesEnabled(): inside a parent whose
// painting is off that reads false, and restoring it would keep the widget dark for good
// once the parent paints again.
class TSuspendUpdatesGuard {
public:
    explicit TSuspendUpdatesGuard(QWidget* widget)
        : m_widget(widget), m_was(widget && !widget->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~TSuspendUpdatesGuard()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(m_was);
    }
    TSuspendUpdatesGuard(const TSuspendUpdatesGuard&) = delete;
    TSuspendUpdatesGuard& operator=(const TSuspendUpdatesGuard&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_was;
};
