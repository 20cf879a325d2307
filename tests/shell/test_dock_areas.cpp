/*
 * Exercises the dock areas around a main window: finding them, docking panels and toolbars into
 * them, the drop rectangles they offer and the room they leave. A test builds a TMainFixture, adds
 * panels or toolbars, and reads the outcome from the widgets or from TDockInfo, which reaches the
 * docks by number: 0 left, 1 right, 2 top, 3 bottom, 4 middle. Docking takes effect in the layout
 * through the event loop, so Settle() runs before positions and sizes are measured.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStatusBar>
#include "DockFixture.h"
#include "DockToolbars.h"
#include "WindowUtils.h"
#include "zvDockGuide.h"

using namespace DockTest;

namespace {
// Drop rectangles are in screen coordinates, whereas geometry() of a child widget is relative to
// its parent.
QRect Screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}
}

TEST(DockAreas, TheWindowHasEveryAreaUnderItsName)
{
    TMainFixture f;
    for (const char* name : {"mdckTop", "mdckLeft", "mdckRight", "mdckBottom", "mdckMain", "tbxdckBkm",
                             "pnlBibleMain", "stBar"})
        EXPECT_NE(f.window->findChild<QWidget*>(name), nullptr) << name;
    for (const char* name : {"dckTop", "TBXDock2", "TBXDock3", "dckBottom"})
        EXPECT_NE(f.window->findChild<TToolbarAreaDock*>(name), nullptr) << name;
    EXPECT_EQ(f.window->centralWidget(), f.areas->pnlBibleMain);
    EXPECT_EQ(f.window->minimumSize(), QSize(84, 160));
    // Numbers and docks must map back to each other for 0 to 4. Just outside that range the
    // lookups answer with null and a count of 0 instead of failing.
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(TDockInfo::KindOf(TDockInfo::GetDock(kind)), kind);
    EXPECT_EQ(TDockInfo::GetDock(5), nullptr);
    EXPECT_EQ(TDockInfo::DockCount(-1), 0);
    EXPECT_EQ(f.areas->actShowHideDockCaptions->shortcut(), QKeySequence("Ctrl+F6"));
}

TEST(DockAreas, APanelDocksIntoEachAreaFromItsMenu)
{
    TMainFixture f;
    // Captions go off before the panel is made, so the loop can check that docking in a new place
    // does not bring the caption back.
    f.areas->actShowHideDockCaptions->setChecked(false);
    TTbxDockablePanelEx* p = f.NewPanel("_bible_view_dock_1");
    for (int kind : {0, 1, 2, 3, 4}) {
        p->DockToCell(kind, 0);
        Settle();
        EXPECT_EQ(p->CurrentDock(), TDockInfo::GetDock(kind)) << kind;
        EXPECT_EQ(TDockInfo::DockCount(kind), 1) << kind;
        EXPECT_EQ(p->Resizable(), kind != 4) << "a panel in the middle cannot be resized";
        EXPECT_FALSE(p->CaptionBar()->isVisibleTo(p)) << "docked captions are off";
        if (kind < 4) {
            EXPECT_FALSE(TDockInfo::GetDock(kind)->Host()->isHidden()) << kind;
        }
    }
    // The walk ended in the middle, so the four docks the panel passed through are empty again and
    // their hosts must give up their space.
    for (int kind : {0, 1, 2, 3})
        EXPECT_TRUE(TDockInfo::GetDock(kind)->Host()->isHidden()) << "left empty: " << kind;

    p->SetFloating(true);
    Settle();
    EXPECT_TRUE(p->CaptionBar()->isVisibleTo(p)) << "a floating panel shows its caption";
    EXPECT_TRUE(p->Resizable());
    p->SetMaxClientWidth(100);
    p->SetFloating(false);
    EXPECT_EQ(p->maximumWidth(), QWIDGETSIZE_MAX) << "a new dock lifts the size limits";
}

TEST(DockAreas, DropRectanglesFollowThePanelsOrTheEmptyDock)
{
    TMainFixture f;
    QRect r;
    TDockInfo::GetDropRect(0, 0, r);
    const QWidget* middle = f.areas->pnlBibleMain;
    // The strip starts at the window's left edge but at the middle's top, because side columns do
    // not run beside the toolbars above the middle.
    const QPoint top = f.window->mapToGlobal(QPoint(0, middle->mapTo(f.window.get(), QPoint(0, 0)).y()));
    EXPECT_EQ(r, QRect(top, QSize(100, middle->height()))) << "a strip along the left edge at the middle's height";
    TDockInfo::GetDropRect(1, 0, r);
    EXPECT_EQ(r, QRect(top + QPoint(f.window->width() - 100, 0), QSize(100, middle->height())));
    TDockInfo::GetDropRect(3, 0, r);
    // QRect counts its last row as inside: a middle with top 50 and height 400 ends at row 449,
    // and the 100-pixel strip then starts at row 350.
    EXPECT_EQ(r.bottom(), top.y() + middle->height() - 1);
    EXPECT_EQ(r.height(), 100);
    TDockInfo::GetDropRect(4, 0, r);
    EXPECT_EQ(r, Screen(middle));

    TTbxDockablePanelEx* a = f.NewPanel("a");
    TTbxDockablePanelEx* b = f.NewPanel("b");
    Settle();
    const QRect ra = Screen(a), rb = Screen(b);
    // Place 1 lies between a and b and is shown as b's upper half. With b at top 100 and 51 high,
    // the split is (100 + 100 + 51) / 2 = 125: the upper half ends at row 124 and the lower one
    // starts at 125, without gap or overlap.
    TDockInfo::GetDropRect(4, 1, r);
    EXPECT_EQ(r, QRect(rb.topLeft(), QPoint(rb.right(), (rb.top() + rb.top() + rb.height()) / 2 - 1)))
        << "the upper half of the panel at that place";
    TDockInfo::GetDropRect(4, 2, r);
    EXPECT_EQ(r, QRect(QPoint(rb.left(), (rb.top() + rb.top() + rb.height()) / 2), rb.bottomRight()))
        << "the lower half of the last panel";
    TDockInfo::GetDropRect(4, 0, r);
    EXPECT_EQ(r.top(), ra.top());

    // In the bottom dock panels stand side by side, so the same halving is done on the width.
    a->DockInto(f.areas->mdckBottom, 0, 0);
    Settle();
    const QRect bottom = Screen(a);
    TDockInfo::GetDropRect(3, 0, r);
    EXPECT_EQ(r, QRect(bottom.topLeft(), QPoint((bottom.left() + bottom.left() + bottom.width()) / 2 - 1,
                                                 bottom.bottom())))
        << "the left half in a row";
}

TEST(DockAreas, AFloatingPanelDocksIntoTheMiddleOnlyOverItsCentre)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    f.NewPanel("q");
    p->SetFloating(true);
    const QRect m = Screen(f.areas->pnlBibleMain);
    // An eighth on each side refuses the drop. With a middle 1000 pixels wide, dx is 125: offset
    // 124 is refused, 125 accepted, and 875 (1000 - 125) refused again.
    const int dx = m.width() / 8, dy = m.height() / 8;
    struct TCase {
        const char* name;
        QPoint at;
        bool accepted;
    } cases[] = {
        {"centre", m.center(), true},
        {"inside the left eighth", QPoint(m.left() + dx - 1, m.center().y()), false},
        {"on the inner edge", QPoint(m.left() + dx, m.center().y()), true},
        {"inside the top eighth", QPoint(m.center().x(), m.top() + dy - 1), false},
        {"inside the right eighth", QPoint(m.left() + m.width() - dx, m.center().y()), false},
        {"inside the bottom eighth", QPoint(m.center().x(), m.top() + m.height() - dy), false},
    };
    for (const TCase& c : cases) {
        // The handler reports through this reference, so it is set to true before each call;
        // otherwise one refusal would carry over to the next case.
        bool accept = true;
        f.areas->mdckMainRequestDock(f.areas->mdckMain, p, c.at, accept);
        EXPECT_EQ(accept, c.accepted) << c.name;
    }
    // A docked panel is not asked where the cursor is, only whether it belongs here.
    TTbxDockablePanelEx* q = f.window->findChild<TTbxDockablePanelEx*>("q");
    bool accept = true;
    f.areas->mdckMainRequestDock(f.areas->mdckMain, q, m.topLeft(), accept);
    EXPECT_TRUE(accept);

    // Dragged by its caption: over the outer part (beyond the strip where an empty left
    // column would appear) nothing happens, over the centre it docks.
    ASSERT_GT(dx, 110);
    // The drop point has to miss the 100-pixel strip of the empty left dock and still lie in the
    // outer eighth, hence 110 pixels in and an eighth wider than that.
    DragCaption(p, QPoint(m.left() + 110, m.center().y()));
    EXPECT_TRUE(p->Floating());
    DragCaption(p, m.center());
    EXPECT_EQ(p->CurrentDock(), f.areas->mdckMain);

    p->SetDockMode(dmCannotFloat);
    accept = true;
    f.areas->mdckLeftRequestDock(f.areas->mdckLeft, p, QPoint(), accept);
    EXPECT_FALSE(accept) << "a panel that may not float stays out of the side areas";
}

TEST(DockAreas, SideColumnsAndRowsLeaveRoomForTheMiddle)
{
    TMainFixture f(true, QSize(1200, 800));
    TTbxDockablePanelEx* left = f.NewPanel("left", 0);
    TTbxDockablePanelEx* right = f.NewPanel("right", 1);
    Settle();
    f.window->resizeDocks({f.areas->mdckLeft->Host(), f.areas->mdckRight->Host()}, {300, 200}, Qt::Horizontal);
    Settle();
    ASSERT_EQ(f.areas->mdckLeft->VisibleWidth(), 300);
    ASSERT_EQ(f.areas->mdckRight->VisibleWidth(), 200);
    // The middle keeps 80 pixels: 300 + 200 + 80 = 580. A side panel may grow until the other side
    // and those 80 are reached, so left stops 200 + 80 short of the window's width and right 300 +
    // 80 short.
    EXPECT_EQ(f.window->minimumWidth(), 580);
    EXPECT_EQ(left->maximumWidth(), f.window->width() - 280);
    EXPECT_EQ(right->maximumWidth(), f.window->width() - 380);

    TTbxDockablePanelEx* bottom = f.NewPanel("bottom", 3);
    Settle();
    f.window->resizeDocks({f.areas->mdckBottom->Host()}, {150}, Qt::Vertical);
    Settle();
    // Toolbars and status bar take height that panels cannot use, so they count in the vertical
    // limits besides the 80 pixels for the middle.
    const int fixed = f.areas->dckTop->Extent() + f.areas->stBar->height();
    EXPECT_EQ(f.window->minimumHeight(), f.areas->mdckBottom->VisibleHeight() + 80 + fixed);
    EXPECT_EQ(bottom->maximumHeight(), f.window->height() - fixed - 80);
}

TEST(DockAreas, TheBibleTreeInTheMiddleKeepsItsHeight)
{
    TMainFixture f;
    TTbxDockablePanelEx* tree = f.NewPanel("_dck_panel_bible_tree", 0);
    tree->OnDockedResizing = [&](TDockablePanel* p, Qt::Orientation o, bool& allow) {
        f.areas->BibleTreePanelDockedResizing(p, o, allow);
    };
    EXPECT_TRUE(tree->AllowsDockedResize(Qt::Vertical));
    tree->DockInto(f.areas->mdckMain, 0, 0);
    // A panel docked in the middle is not resizable by itself, so it is made so here. The
    // horizontal check then shows that the handler refuses the height alone.
    tree->SetResizable(true);
    EXPECT_FALSE(tree->AllowsDockedResize(Qt::Vertical));
    EXPECT_TRUE(tree->AllowsDockedResize(Qt::Horizontal));
}

TEST(DockAreas, SwitchingCaptionsOffHidesDockedCaptionsAndRemembersForFloatingOnes)
{
    TMainFixture f;
    TTbxDockablePanelEx* docked = f.NewPanel("docked");
    TTbxDockablePanelEx* floating = f.NewPanel("floating");
    TTbxDockablePanelEx* tree = f.NewPanel("tree", 0);
    floating->SetFloating(true);
    f.areas->BibleTreePanel = tree;
    // The areas get the panels for the caption switch from outside: the tree by pointer, the
    // others from this callback.
    f.areas->FamilyPanels = [&] { return QList<TTbxDockablePanelEx*>({docked, floating}); };
    bool applying = false;
    f.areas->ApplyingLayout = [&] { return applying; };

    f.areas->actShowHideDockCaptions->trigger();
    EXPECT_FALSE(f.areas->actShowHideDockCaptions->isChecked());
    EXPECT_FALSE(docked->CaptionVisible());
    EXPECT_FALSE(docked->CaptionBar()->isVisibleTo(docked));
    EXPECT_TRUE(floating->CaptionBar()->isVisibleTo(floating)) << "a floating panel keeps its caption";
    EXPECT_FALSE(floating->ShowCaptionWhenDocked());
    EXPECT_FALSE(tree->CaptionBar()->isVisibleTo(tree));
    EXPECT_EQ(Utils::RedrawLockCount(f.window.get()), 0) << "the window is unlocked afterwards";

    floating->SetFloating(false);
    EXPECT_FALSE(floating->CaptionBar()->isVisibleTo(floating)) << "docked again, its caption hides";
    floating->SetFloating(true);
    EXPECT_TRUE(floating->CaptionBar()->isVisibleTo(floating)) << "floated, it shows again";

    // Even while a layout is being applied, the switch has to reach the docked panels.
    applying = true;
    f.areas->actShowHideDockCaptions->trigger();
    EXPECT_TRUE(docked->CaptionBar()->isVisibleTo(docked));
}

TEST(DockAreas, ToolbarsAtTheSidesShowTheirItemsUpright)
{
    TMainFixture f;
    QToolBar* menu = f.NewToolbar("tlbxMainMenu", f.areas->dckTop);
    QToolBar* app = f.NewToolbar("tlbxApp", f.areas->dckTop, 1);
    QToolBar* other = f.NewToolbar("tlbxVerseRef", f.areas->dckTop, 2);
    f.areas->TBXDock2->Place(menu, 0, 0);
    f.areas->TBXDock3->Place(app, 0, 0);
    f.areas->tbxdckBkm->Place(other, 0, 0);
    // The expected modes depend on both toolbar and place: upright in a side dock, the menu keeps
    // its captions under the icons, while tlbxApp drops them.
    Settle();
    EXPECT_EQ(ToolbarDisplayMode(menu), tbdmImageAboveCaption);
    EXPECT_EQ(menu->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(ToolbarDisplayMode(app), tbdmImageOnly);
    EXPECT_EQ(ToolbarDisplayMode(other), tbdmSelectiveCaption) << "only the named toolbars change";
    // Back in a horizontal dock, at the top or the bottom, both toolbars must return to the mode
    // they had before.
    f.areas->dckTop->Place(menu, 0, 0);
    f.areas->dckBottom->Place(app, 0, 0);
    Settle();
    EXPECT_EQ(ToolbarDisplayMode(menu), tbdmSelectiveCaption);
    EXPECT_EQ(ToolbarDisplayMode(app), tbdmSelectiveCaption);
}

TEST(DockAreas, ARightClickOnToolbarsOffersTheToolbarsMenu)
{
    TMainFixture f;
    QToolBar* app = f.NewToolbar("tlbxApp", f.areas->dckTop);
    QMenu toolbars;
    QAction* item = toolbars.addAction("Verse reference");
    f.areas->ViewToolbarsMenu = &toolbars;
    TTbxDockablePanelEx* pane = f.NewPanel("pane");
    Settle();

    // The event goes to the window itself, so its position is given in window coordinates; the
    // window has to work out from it what was clicked.
    const QPoint onPane = pane->Content()->mapTo(f.window.get(), QPoint(5, 5));
    QContextMenuEvent paneClick(QContextMenuEvent::Mouse, onPane, f.window->mapToGlobal(onPane));
    QApplication::sendEvent(f.window.get(), &paneClick);
    EXPECT_EQ(f.areas->ContextPopup(), nullptr) << "panes keep their own menus";

    const QPoint onBar = app->mapTo(f.window.get(), QPoint(2, 2));
    QContextMenuEvent barClick(QContextMenuEvent::Mouse, onBar, f.window->mapToGlobal(onBar));
    QApplication::sendEvent(f.window.get(), &barClick);
    QMenu* popup = f.areas->ContextPopup();
    ASSERT_NE(popup, nullptr);
    // The popup holds the very same QAction objects, so their state and handlers need no second
    // copy.
    EXPECT_EQ(popup->actions(), QList<QAction*>({item})) << "the same commands, linked";
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->pos().y(), f.window->mapToGlobal(onBar).y() + 5);
    popup->close();
}
