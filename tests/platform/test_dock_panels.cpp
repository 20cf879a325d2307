/*
 * These tests run dockable panels and toolbars in a real, shown main window. TDockWindow builds
 * the window with three docks. Panels are made as children of that window and placed with
 * DockInto, while toolbars go through Place on their own kinds of dock. Layout and visibility
 * changes arrive through the event queue, so tests call Settle before reading them. Dragging is
 * simulated with mouse events sent straight to a panel's caption bar.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <tuple>
#include <QVBoxLayout>
#include <memory>
#include "DockCaptionBar.h"
#include "DockFloatingWindow.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "DockToolbars.h"

namespace {

void Settle()
{
    // Handling one round of events can post more, such as a layout request after a show, so a
    // single pass may stop too early.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A main window with a middle dock, a left column and a bottom row.
struct TDockWindow {
    // Held by pointer so that a test can destroy the form while this object lives on. The three
    // docks belong to the form through their Qt parents, so their pointers are dead after a reset.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    TMultiDock* middle;
    TMultiDock* left;
    TMultiDock* bottom;

    TDockWindow()
    {
        window->setObjectName("form");
        auto* central = new QWidget(window.get());
        auto* layout = new QVBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        // The middle dock lies in the central widget's own layout, while the left and bottom docks
        // are attached to areas of the main window and have a host that can hide.
        middle = new TMultiDock("mdckMain", Qt::Vertical, central);
        layout->addWidget(middle);
        window->setCentralWidget(central);
        left = new TMultiDock("mdckLeft", Qt::Vertical, window.get());
        left->AttachToMainWindow(window.get(), Qt::LeftDockWidgetArea);
        bottom = new TMultiDock("mdckBottom", Qt::Horizontal, window.get());
        bottom->AttachToMainWindow(window.get(), Qt::BottomDockWidgetArea);
        window->setGeometry(100, 100, 900, 700);
        window->show();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Two panels one under the other in the middle.
    std::pair<TDockablePanel*, TDockablePanel*> MiddlePair()
    {
        TDockablePanel* a = NewPanel("a");
        TDockablePanel* b = NewPanel("b");
        a->DockInto(middle, 0, 0);
        // PositionFor turns an index into a position value, so index 1 puts b after a.
        b->DockInto(middle, 0, middle->PositionFor(1));
        return {a, b};
    }

    TDockablePanel* NewPanel(const QString& name)
    {
        // The form is the parent from the start, so a panel has an owner even while it is in no
        // dock.
        auto* p = new TDockablePanel(window.get());
        p->setObjectName(name);
        p->SetCaption(name);
        p->SetContent(new QWidget);
        return p;
    }
};

QStringList Names(const QList<TDockablePanel*>& panels)
{
    QStringList names;
    for (TDockablePanel* p : panels)
        names << p->objectName();
    return names;
}

void SendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    // The local point is worked out afresh for each event, because the widget may have moved with
    // its panel since the last one. The button that changed is given as the left one throughout,
    // and `buttons` tells what is still held.
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    // Delivered at once and to this widget, whatever lies under the real cursor, which does not
    // move.
    QApplication::sendEvent(w, &e);
}

// Drags the panel by its caption from its caption's middle to the screen point.
void DragCaption(TDockablePanel* p, const QPoint& to)
{
    TDockCaptionBar* bar = p->CaptionBar();
    const QPoint from = bar->mapToGlobal(bar->rect().center());
    SendMouse(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // This first move of 30 pixels each way is long enough to be taken as a drag and not a click;
    // the next one goes to the target.
    SendMouse(bar, QEvent::MouseMove, from + QPoint(30, 30), Qt::LeftButton);
    SendMouse(bar, QEvent::MouseMove, to, Qt::LeftButton);
    // No button is held any more once the left one is released, hence NoButton.
    SendMouse(bar, QEvent::MouseButtonRelease, to, Qt::NoButton);
    Settle();
}

}

TEST(DockPanels, PanelsTakeTheirPlaceInOrderAndTheSideAreaShowsWithThem)
{
    TDockWindow w;
    TDockablePanel* a = w.NewPanel("a");
    TDockablePanel* b = w.NewPanel("b");
    TDockablePanel* c = w.NewPanel("c");
    EXPECT_FALSE(a->isVisible()) << "a panel shows only once it is placed";
    EXPECT_TRUE(w.left->Host()->isHidden()) << "an empty side column takes no room";

    a->DockInto(w.left, 0, 0);
    Settle();
    EXPECT_FALSE(w.left->Host()->isHidden());
    EXPECT_TRUE(a->isVisible());
    EXPECT_GT(w.left->VisibleWidth(), 0);
    // Index 0 puts b before a, giving b, a. Index 1 on the next line then puts c between them,
    // giving b, c, a.
    b->DockInto(w.left, 0, w.left->PositionFor(0));
    c->DockInto(w.left, 0, w.left->PositionFor(1));
    Settle();
    EXPECT_EQ(Names(w.left->Panels()), QStringList({"b", "c", "a"}));
    EXPECT_LT(b->DockPos(), c->DockPos());
    EXPECT_LT(c->DockPos(), a->DockPos());
    EXPECT_EQ(a->CurrentDock(), w.left);
    EXPECT_EQ(a->LastDockName(), "mdckLeft");

    // Docking elsewhere takes the panel out of its old dock, with no separate undocking step.
    c->DockInto(w.bottom, 0, 0);
    Settle();
    EXPECT_EQ(Names(w.left->Panels()), QStringList({"b", "a"}));
    EXPECT_EQ(Names(w.bottom->Panels()), QStringList({"c"}));

    a->hide();
    b->hide();
    Settle();
    EXPECT_TRUE(w.left->Host()->isHidden()) << "a column whose panels are all hidden goes away";
    EXPECT_EQ(w.left->VisibleWidth(), 0);
    EXPECT_FALSE(a->PanelVisible());
    // Hidden panels keep their place, so showing one is enough to bring the column back without
    // docking it again.
    b->show();
    Settle();
    EXPECT_FALSE(w.left->Host()->isHidden());
    EXPECT_EQ(w.left->VisiblePanels(), QList<TDockablePanel*>({b}));
}

TEST(DockPanels, AFloatingPanelLivesInAWindowOfItsFormAndReturnsToItsLastDock)
{
    TDockWindow w;
    TDockablePanel* a = w.NewPanel("a");
    // Docked first, so that there is a last dock to return to when floating ends.
    a->DockInto(w.middle, 0, 0);
    int changes = 0;
    a->OnDockChanged = [&](TDockablePanel*) { ++changes; };
    // Size and position are set before floating, and the new window has to open with exactly
    // these.
    a->SetFloatingSize(QSize(300, 200));
    a->SetFloatingPosition(QPoint(150, 160));
    a->SetFloating(true);
    Settle();
    ASSERT_TRUE(a->Floating());
    TDockFloatingWindow* host = a->FloatingWindow();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->parentWidget(), w.window.get()) << "floating windows stay with their form";
    EXPECT_EQ(a->window(), host);
    EXPECT_EQ(host->geometry(), QRect(150, 160, 300, 200));
    EXPECT_TRUE(w.middle->Panels().isEmpty());
    EXPECT_TRUE(a->CaptionBar()->isVisibleTo(a)) << "a floating panel always shows its caption";

    // While the panel floats, a new position moves its window at once, and hiding or showing the
    // panel does the same to the window.
    a->SetFloatingPosition(QPoint(200, 210));
    EXPECT_EQ(host->pos(), QPoint(200, 210));
    a->hide();
    EXPECT_FALSE(host->isVisible());
    a->show();
    EXPECT_TRUE(host->isVisible());

    a->SetFloating(false);
    Settle();
    EXPECT_EQ(a->CurrentDock(), w.middle);
    EXPECT_FALSE(host->isVisible());
    // One change for floating and one for docking again. Moving, hiding and showing the panel in
    // between raise none.
    EXPECT_EQ(changes, 2);

    a->SetDockMode(dmCannotFloat);
    a->SetFloating(true);
    EXPECT_FALSE(a->Floating()) << "a panel that may not float stays docked";
}

TEST(DockPanels, DraggingTheCaptionFloatsThePanelAndDropsItWhereADockAccepts)
{
    TDockWindow w;
    auto [a, b] = w.MiddlePair();
    Settle();
    const QRect strip(w.window->mapToGlobal(QPoint(0, 0)), QSize(100, 400));
    // The left dock is empty and hidden, so it has no area of its own to drop on. This rectangle,
    // in screen coordinates, stands in for it.
    w.left->EmptyDropRect = [&] { return strip; };
    // The middle dock refuses points in the strip, so that a drop there is left to the left dock
    // alone.
    w.middle->OnRequestDock = [&](TMultiDock*, TDockablePanel*, const QPoint& at, bool& ok) {
        ok = !strip.contains(at);
    };
    bool accept = false;
    QPoint asked;
    // Captures `accept` by reference, so the same handler refuses the first drag and accepts the
    // second.
    w.left->OnRequestDock = [&](TMultiDock*, TDockablePanel* p, const QPoint& at, bool& ok) {
        EXPECT_EQ(p, b);
        asked = at;
        ok = accept;
    };

    const QPoint over = strip.center();
    DragCaption(b, over);
    EXPECT_TRUE(b->Floating()) << "a refused drop leaves the panel floating";
    EXPECT_EQ(asked, over);

    accept = true;
    DragCaption(b, over);
    EXPECT_EQ(b->CurrentDock(), w.left);
    EXPECT_FALSE(w.left->Host()->isHidden());

    // Dropped on the upper half of a, b goes first in the middle.
    const QPoint onA = a->mapToGlobal(QPoint(a->width() / 2, 5));
    // The point is 5 pixels below the top of a, and is measured only after the left column has
    // appeared, since that can shift the middle.
    DragCaption(b, onA);
    EXPECT_EQ(Names(w.middle->Panels()), QStringList({"b", "a"}));

    // The drop point was accepted a moment ago, so only the empty set of supported docks can make
    // the difference.
    b->SetSupportedDocks(dkNone);
    DragCaption(b, onA);
    EXPECT_TRUE(b->Floating()) << "an always-floating panel docks nowhere";
}

TEST(DockPanels, ClosingAsksFirstThenHidesThenReports)
{
    TDockWindow w;
    TDockablePanel* a = w.NewPanel("a");
    a->DockInto(w.middle, 0, 0);
    QStringList steps;
    bool allow = false;
    a->OnCloseQuery = [&](TDockablePanel*, bool& ok) {
        steps << "query";
        ok = allow;
    };
    // Notes whether the panel is still shown when the report comes. The plain "close" expected
    // below proves that it was hidden first.
    a->OnClose = [&](TDockablePanel* p) { steps << (p->PanelVisible() ? "close while shown" : "close"); };
    a->CaptionBar()->CloseButton()->click();
    EXPECT_TRUE(a->PanelVisible()) << "a vetoed close keeps the panel";
    allow = true;
    // Closing from code asks the same question as the caption's button, which accounts for the
    // second "query".
    a->close();
    EXPECT_FALSE(a->PanelVisible());
    EXPECT_EQ(steps, QStringList({"query", "query", "close"}));
    EXPECT_EQ(a->CurrentDock(), w.middle) << "a closed panel keeps its place for the next showing";
}

TEST(DockPanels, AReplacedCloseButtonTakesTheOldPlaceAndClosesOnce)
{
    TDockWindow w;
    TDockablePanel* a = w.NewPanel("a");
    a->DockInto(w.middle, 0, 0);
    TDockCaptionBar* bar = a->CaptionBar();
    auto* right = new QToolButton;
    bar->AddRightButton(right);
    // Counted after the extra button is in, so the replacement must leave both the count and the
    // close button's index unchanged.
    const int items = bar->layout()->count();
    const int place = bar->layout()->indexOf(bar->CloseButton());
    // A QPointer turns null when its object is deleted, so the old button's end can be checked
    // without touching it.
    QPointer<QToolButton> old = bar->CloseButton();
    auto* replacement = new QToolButton;
    bar->SetCloseButton(replacement);
    bar->SetCloseButton(replacement);  // again: still one close per click
    EXPECT_TRUE(old.isNull()) << "the old button goes";
    EXPECT_EQ(bar->CloseButton(), replacement);
    EXPECT_EQ(bar->layout()->count(), items);
    EXPECT_EQ(bar->layout()->indexOf(replacement), place);
    EXPECT_LT(bar->layout()->indexOf(right), place) << "right-hand buttons stay before the close button";
    int closes = 0;
    a->OnCloseQuery = [&](TDockablePanel*, bool& ok) {
        ++closes;
        ok = false;  // vetoed, so that a second close would ask again
    };
    // Lets the new button be shown and laid out before it is clicked.
    Settle();
    QTest::mouseClick(replacement, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST(DockPanels, ADockThatGoesAwayLeavesItsPanelsToTheirForm)
{
    TDockWindow w;
    TDockablePanel* a = w.NewPanel("a");
    auto* temporary = new TMultiDock("temporary", Qt::Vertical, w.window.get());
    a->DockInto(temporary, 0, 0);
    QPointer<TDockablePanel> guard(a);
    // The panel's owner is the form and not the dock, so it survives, belongs to no dock and can
    // be docked again.
    delete temporary;
    ASSERT_TRUE(guard);
    EXPECT_EQ(a->CurrentDock(), nullptr);
    a->DockInto(w.middle, 0, 0);
    EXPECT_EQ(w.middle->Panels(), QList<TDockablePanel*>({a}));
    a->SetFloating(true);
    // The floating window is a child of the form, so the panel inside it goes as well. The docks
    // of `w` must not be used after this.
    w.window.reset();
    EXPECT_FALSE(guard) << "panels go with their form, floating or not";
}

TEST(DockPanels, ResizingFollowsThePanelsAndItsHandler)
{
    TDockWindow w;
    auto [a, b] = w.MiddlePair();
    auto* splitter = w.middle->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // Handle 1 lies between the first and the second widget; QSplitter keeps handle 0 hidden.
    EXPECT_TRUE(splitter->handle(1)->isEnabled());
    // One fixed neighbour is enough to lock the handle between two panels.
    a->SetResizable(false);
    EXPECT_FALSE(splitter->handle(1)->isEnabled());
    a->SetResizable(true);
    b->OnDockedResizing = [](TDockablePanel*, Qt::Orientation direction, bool& allow) {
        allow = direction != Qt::Vertical;
    };
    // Makes the dock ask the handler that was just assigned. The panels lie one under the other,
    // so the direction asked about is vertical.
    w.middle->UpdateHandles();
    EXPECT_FALSE(splitter->handle(1)->isEnabled()) << "a refused vertical resize locks the handle";

    a->SetMaxClientWidth(120);
    EXPECT_EQ(a->maximumWidth(), 120);
    // Zero lifts the limit, which in Qt is QWIDGETSIZE_MAX, and does not mean a width of nothing.
    a->SetMaxClientWidth(0);
    EXPECT_EQ(a->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(DockToolbars, ToolbarsStandInRowsOfTheirDock)
{
    TDockWindow w;
    auto* top = new TToolbarAreaDock(w.window.get(), Qt::TopToolBarArea, "dckTop");
    auto* side = new TToolbarPanelDock("tbxdckBkm", Qt::Vertical, w.window->centralWidget());
    w.window->centralWidget()->layout()->addWidget(side);
    auto* t1 = new QToolBar("t1", w.window.get());
    auto* t2 = new QToolBar("t2", w.window.get());
    auto* t3 = new QToolBar("t3", w.window.get());
    for (QToolBar* t : {t1, t2, t3})
        t->addAction(t->windowTitle());
    top->Place(t1, 0, 0);
    // Placed at 50 in row 0, t3 comes after t1 and before t2 in row 1. The order follows row and
    // position, not names or creation.
    top->Place(t3, 0, 50);
    top->Place(t2, 1, 0);
    Settle();
    EXPECT_EQ(top->Toolbars(), QList<QToolBar*>({t1, t3, t2}));
    EXPECT_EQ(top->RowOf(t1), 0);
    EXPECT_EQ(top->RowOf(t3), 0);
    EXPECT_EQ(top->RowOf(t2), 1);
    EXPECT_LT(top->PosOf(t1), top->PosOf(t3));
    EXPECT_EQ(TToolbarDock::Of(t2), top);
    EXPECT_FALSE(t1->isFloatable());

    // Hidden before the move, so that the checks below can tell whether placing it shows it again.
    t3->hide();
    side->Place(t3, 0, 0);
    Settle();
    EXPECT_EQ(TToolbarDock::Of(t3), side);
    EXPECT_EQ(t3->orientation(), Qt::Vertical);
    EXPECT_TRUE(t3->isHidden()) << "a toolbar keeps its visibility when it moves";
    EXPECT_EQ(ToolbarKeep::LastDock(t3), "tbxdckBkm");
    EXPECT_EQ(top->Toolbars(), QList<QToolBar*>({t1, t2}));

    // Added through Qt directly, the toolbar is in the main window but in none of the named docks.
    w.window->addToolBar(Qt::LeftToolBarArea, t3);
    EXPECT_TRUE(TToolbarDock::InUnnamedDock(t3));
    EXPECT_FALSE(TToolbarDock::InUnnamedDock(t1));

    SetToolbarDisplayMode(t1, tbdmImageAboveCaption);
    EXPECT_EQ(t1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(ToolbarDisplayMode(t1), tbdmImageAboveCaption);
}

TEST(DockToolbars, PositionsReadAfterTheWindowHidesAreThoseItShowed)
{
    // The program hides its window first and saves the toolbar places after: the keys
    // must be those of the last shown layout, or toolbars swap places at every start.
    TDockWindow w;
    auto* top = new TToolbarAreaDock(w.window.get(), Qt::TopToolBarArea, "dckTop");
    auto* side = new TToolbarPanelDock("tbxdckBkm", Qt::Horizontal, w.window->centralWidget());
    w.window->centralWidget()->layout()->addWidget(side);
    auto* a = new QToolBar("a", w.window.get());
    auto* b = new QToolBar("b", w.window.get());
    auto* c = new QToolBar("c", side);
    auto* d = new QToolBar("d", side);
    for (QToolBar* t : {a, b, c, d})
        t->addAction(t->windowTitle());
    // Both toolbars of a pair are placed at the same spot. The later one goes in front, so the
    // order shown is b, a and d, c, which the second loop expects.
    for (auto [dock, first, second] : {std::tuple<TToolbarDock*, QToolBar*, QToolBar*>{top, a, b}, {side, c, d}}) {
        dock->Place(first, 0, 0);
        dock->Place(second, 0, 0);
    }
    Settle();
    w.window->hide();
    for (auto [dock, first, second] : {std::tuple<TToolbarDock*, QToolBar*, QToolBar*>{top, b, a}, {side, d, c}}) {
        EXPECT_EQ(dock->RowOf(first), dock->RowOf(second));
        EXPECT_LT(dock->PosOf(first), dock->PosOf(second)) << "the order shown, with distinct places";
        // Restoring the saved keys gives back the same order.
        const int p1 = dock->PosOf(first), p2 = dock->PosOf(second);
        // The toolbar that belongs second is placed first, so the right order can come only from
        // the saved positions and not from the order of the calls.
        dock->Place(second, 0, p2);
        dock->Place(first, 0, p1);
        EXPECT_EQ(dock->Toolbars(), QList<QToolBar*>({first, second}));
    }
}
