/*
 * Builds a main window with its dock areas and plays mouse input on it. TMainFixture makes the
 * window first and the areas on it, and its helpers make a panel or toolbar known to the areas
 * before placing it. The free functions send events straight to a widget from screen points; they
 * are handled before the call returns, while work they post waits for Settle, which DragCaption
 * runs at its end.
 */
#pragma once
// A main window with the program's dock areas, for the docking tests.
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <memory>
#include "DockCaptionBar.h"
#include <QDockWidget>
#include "DockMultiDock.h"
#include "DockToolbars.h"
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"

namespace DockTest {

inline void Settle()
{
    // Handling one event can post another, such as a layout request after a resize, so the queue
    // is run more than once.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct TMainFixture {
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    TDockAreas* areas;

    // shown = false keeps the window unlaid, so sizes stay as set.
    explicit TMainFixture(bool shown = true, QSize size = QSize(1000, 700))
    {
        window->setObjectName("MainReaderForm");
        areas = new TDockAreas(window.get());
        window->setGeometry(QRect(QPoint(50, 50), size));
        if (shown) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
    }

    // With kind 0 or above the panel goes in after those now visible in that dock: with two
    // visible, at PositionFor(2). A negative kind leaves it undocked.
    TTbxDockablePanelEx* NewPanel(const QString& name, int kind = 4)
    {
        auto* p = new TTbxDockablePanelEx(window.get());
        p->setObjectName(name);
        p->SetCaption(name);
        p->SetContent(new QWidget);
        areas->WatchPanel(p);
        if (kind >= 0) {
            TMultiDock* dock = areas->Dock(kind);
            p->DockInto(dock, 0, dock->PositionFor(int(dock->VisiblePanels().size())));
        }
        return p;
    }

    QToolBar* NewToolbar(const QString& name, TToolbarDock* dock, int row = 0, int pos = 0)
    {
        auto* t = new QToolBar(name, window.get());
        t->setObjectName(name);
        t->addAction(name);
        areas->WatchToolbar(t);
        dock->Place(t, row, pos);
        return t;
    }
};

inline void SendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    // The local point is worked out at each send, so it stays right when an earlier event has
    // moved the widget.
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, QPoint local = QPoint(3, 3))
{
    const QPoint g = w->mapToGlobal(local);
    SendMouse(w, QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, g, Qt::LeftButton, Qt::NoButton);
}

// Drags a panel by its caption to the screen point and drops it there.
inline void DragCaption(TDockablePanel* p, const QPoint& to)
{
    TDockCaptionBar* bar = p->CaptionBar();
    const QPoint from = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
    SendMouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no changed button but keeps the left one as held. This short move lets the bar
    // see motion near the press before the jump to the target.
    SendMouse(bar, QEvent::MouseMove, from + QPoint(25, 25), Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    Settle();
}

inline QStringList Names(const QList<TDockablePanel*>& panels)
{
    QStringList names;
    for (TDockablePanel* p : panels)
        names << p->objectName();
    return names;
}

}
