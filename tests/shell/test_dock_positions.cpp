/*
 * Builds a window with docks, panels and toolbars, passes their places through an in-memory
 * settings store, and compares the text written or the layout that results. Saving turns named
 * windows into sections under a caller-chosen prefix such as "tlbx.", and loading finds those
 * sections again by the same prefix and object name. Panels and toolbars must therefore exist
 * before the load, which moves windows but is not shown creating them. The last tests cover the
 * limits: a dock without a name stops a save with an exception, and docking is refused across the
 * border between the form and a pane inside it.
 */
#include <gtest/gtest.h>
#include "DockFixture.h"
#include "DockToolbars.h"
#include "TTntMemIniFile.h"
#include "zvErrors.h"
#include "zvPanelPositions.h"

using namespace DockTest;

TEST(PanelPositions, TheSectionsHoldTheExactKeysInOrder)
{
    TMainFixture f(false);
    f.NewToolbar("tlbxApp", f.areas->dckTop);
    TTbxDockablePanelEx* bible = f.NewPanel("_bible_view_dock_1", 4);
    // The four values set here come back in the expected text as DPDockedWidth=300,
    // DPDockedHeight=200 and, for the second panel, FloatLeft=120 with DPFloatingWidth=320. Values
    // left unset show the defaults instead: 128 by 128 docked and 250 by 200 floating.
    bible->SetDockedWidth(300);
    bible->SetDockedHeight(200);
    TTbxDockablePanelEx* search = f.NewPanel("_search_view_dock_1", 4);
    search->SetFloatingSize(QSize(320, 240));
    search->SetFloatingPosition(QPoint(120, 130));
    search->SetFloating(true);
    search->hide();
    f.NewPanel("", 4);  // nameless windows are not saved

    TTntMemIniFile ini;
    SaveToolbarPositions(f.window.get(), &ini, "tlbx.");
    // The whole text is compared, so a changed key order, line ending or default fails here. A
    // floating window is written as DockedTo=+ while LastDock still names the dock it left, and a
    // hidden one keeps all its place keys with Visible=0.
    EXPECT_EQ(ini.Text().toStdString(), std::string("[tlbx.tlbxApp]\r\nRev=2000\r\nVisible=1\r\nDockedTo=dckTop\r\nLastDock=dckTop\r\n"
                                  "DockRow=0\r\nDockPos=0\r\nFloatLeft=0\r\nFloatTop=0\r\nFloatRightX=0\r\n"
                                  "DisplayMode=0\r\n\r\n"
                                  "[tlbx._bible_view_dock_1]\r\nRev=2000\r\nVisible=1\r\nDockedTo=mdckMain\r\n"
                                  "LastDock=mdckMain\r\nDockRow=0\r\nDockPos=0\r\nFloatLeft=0\r\nFloatTop=0\r\n"
                                  "DPDockedWidth=300\r\nDPDockedHeight=200\r\nDPFloatingWidth=250\r\n"
                                  "DPFloatingHeight=200\r\nDPSplitWidth=0\r\nDPSplitHeight=0\r\n\r\n"
                                  "[tlbx._search_view_dock_1]\r\nRev=2000\r\nVisible=0\r\nDockedTo=+\r\n"
                                  "LastDock=mdckMain\r\nDockRow=0\r\nDockPos=204\r\nFloatLeft=120\r\nFloatTop=130\r\n"
                                  "DPDockedWidth=128\r\nDPDockedHeight=128\r\nDPFloatingWidth=320\r\n"
                                  "DPFloatingHeight=240\r\nDPSplitWidth=0\r\nDPSplitHeight=0\r\n\r\n"));
}

TEST(PanelPositions, StoredPlacesAreAppliedFromTheSettingsText)
{
    TMainFixture f;
    f.NewPanel("a");
    f.NewPanel("b");
    TTbxDockablePanelEx* c = f.NewPanel("c");
    TTbxDockablePanelEx* old = f.NewPanel("old");
    TTbxDockablePanelEx* lost = f.NewPanel("lost");
    TTbxDockablePanelEx* hidden = f.NewPanel("hidden");
    QToolBar* app = f.NewToolbar("tlbxApp", f.areas->dckTop);
    QToolBar* menu = f.NewToolbar("tlbxMainMenu", f.areas->dckTop);
    TTntMemIniFile ini;
    // Every section tries one rule. MDCKLEFT differs from the dock's name in case only and must
    // still match. Sections may leave keys out, as "hidden" does, and what is missing stays as the
    // window had it, so that panel remains in mdckMain.
    ini.SetText("[tlbx.a]\nRev=2000\nDockedTo=MDCKLEFT\nDockPos=400\nDPDockedWidth=260\n"
                "[tlbx.b]\nRev=2000\nDockedTo=mdckLeft\nDockPos=10\nDPDockedWidth=240\n"
                "[tlbx.c]\nRev=2000\nDockedTo=+\nFloatLeft=140\nFloatTop=150\nDPFloatingWidth=300\n"
                "DPFloatingHeight=220\n"
                "[tlbx.old]\nRev=1999\nDockedTo=mdckRight\n"
                "[tlbx.lost]\nRev=2000\nDockedTo=mdckNowhere\n"
                "[tlbx.hidden]\nRev=2000\nVisible=0\n"
                "[tlbx.tlbxApp]\nRev=2000\nDockedTo=+\nLastDock=dckBottom\nDisplayMode=1\n"
                "[tlbx.tlbxMainMenu]\nRev=2000\nDockedTo=TBXDock2\n");
    LoadToolbarPositions(f.window.get(), &ini, "tlbx.");
    Settle();

    // Panel a is created and listed first, but its DockPos of 400 is larger than b's 10, so b
    // comes first. The order follows the stored positions, not creation or section order.
    EXPECT_EQ(Names(f.areas->mdckLeft->Panels()), QStringList({"b", "a"})) << "ordered by position";
    // The two panels share one column but store different widths, 260 and 240; the column ends up
    // with 260.
    EXPECT_EQ(f.areas->mdckLeft->VisibleWidth(), 260) << "the column takes the stored docked width";
    EXPECT_TRUE(c->Floating()) << "a floating window comes back floating although its dock exists";
    EXPECT_EQ(c->FloatingWindow()->geometry(), QRect(140, 150, 300, 220));
    EXPECT_EQ(old->CurrentDock(), f.areas->mdckMain) << "another version's section is ignored";
    EXPECT_EQ(lost->CurrentDock(), f.areas->mdckMain) << "an unknown dock leaves the window where it is";
    EXPECT_FALSE(hidden->PanelVisible());
    EXPECT_EQ(hidden->CurrentDock(), f.areas->mdckMain);
    // Unlike panel c, a toolbar does not come back floating from DockedTo=+. LastDock decides its
    // place, which is why that key has to be saved for floating toolbars too.
    EXPECT_EQ(TToolbarDock::Of(app), f.areas->dckBottom) << "a toolbar stored floating goes to its last dock";
    EXPECT_EQ(ToolbarDisplayMode(app), tbdmImageOnly);
    EXPECT_EQ(TToolbarDock::Of(menu), f.areas->TBXDock2);
    EXPECT_FALSE(f.areas->mdckLeft->Host()->isHidden());
}

TEST(PanelPositions, SavedPlacesComeBackInANewWindow)
{
    TTntMemIniFile ini;
    {
        // The inner scope destroys the first window before the second is built, so only the
        // settings text carries the layout across.
        TMainFixture f;
        f.NewPanel("p1", 1);
        f.NewPanel("p2", 1);
        f.NewPanel("p3", 3);
        TTbxDockablePanelEx* p4 = f.NewPanel("p4", 4);
        // Docked at position -1, p5 goes ahead of p1 and p2, which were already in mdckRight. The
        // order checked after loading is thus not the order of creation.
        f.NewPanel("p5", 1)->DockInto(f.areas->mdckRight, 0, -1);
        p4->SetFloatingPosition(QPoint(200, 210));
        p4->SetFloating(true);
        f.NewToolbar("tlbxVerseRef", f.areas->dckTop)->hide();
        SaveToolbarPositions(f.window.get(), &ini, "tlbx.");
    }
    TMainFixture g;
    // All panels start in mdckMain and the toolbar in dckBottom, places that differ from the saved
    // ones except for p4's last dock. The final checks can then pass only if the load really moved
    // them.
    for (const char* name : {"p1", "p2", "p3", "p4", "p5"})
        g.NewPanel(name, 4);
    QToolBar* verseRef = g.NewToolbar("tlbxVerseRef", g.areas->dckBottom);
    LoadToolbarPositions(g.window.get(), &ini, "tlbx.");
    Settle();
    EXPECT_EQ(Names(g.areas->mdckRight->Panels()), QStringList({"p5", "p1", "p2"}));
    EXPECT_EQ(Names(g.areas->mdckBottom->Panels()), QStringList({"p3"}));
    EXPECT_TRUE(g.areas->mdckMain->Panels().isEmpty());
    auto* p4 = g.window->findChild<TTbxDockablePanelEx*>("p4");
    // An assertion that ends the test is needed here because the pointer is dereferenced on the
    // next line.
    ASSERT_NE(p4, nullptr);
    EXPECT_TRUE(p4->Floating());
    EXPECT_EQ(p4->FloatingPosition(), QPoint(200, 210));
    EXPECT_EQ(TToolbarDock::Of(verseRef), g.areas->dckTop);
    EXPECT_TRUE(verseRef->isHidden());
}

TEST(PanelPositions, AWindowInANamelessDockCannotBeSaved)
{
    TMainFixture f(false);
    TTbxDockablePanelEx* p = f.NewPanel("p", -1);
    auto* nameless = new TMultiDock(QString(), Qt::Vertical, f.window.get());
    p->DockInto(nameless, 0, 0);
    TTntMemIniFile ini;
    try {
        SaveToolbarPositions(f.window.get(), &ini, "tlbx.");
        // Reached only when the save did not throw. FAIL leaves the test at once, so the toolbar
        // half below does not run on top of a failed first half.
        FAIL() << "saved a place without a dock name";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(), "Cannot save dockable window's position because DockedTo's Name property not set");
    }

    auto* stray = new QToolBar(f.window.get());
    stray->setObjectName("stray");
    f.window->addToolBar(Qt::LeftToolBarArea, stray);
    // The panel must return to a named dock first, or it would raise the same exception again and
    // hide whether the toolbar's dock is checked. After this, the dock whose name is cleared below
    // is the one left to cause the throw.
    p->DockInto(f.areas->mdckMain, 0, 0);
    f.areas->TBXDock2->setObjectName(QString());
    EXPECT_THROW(SaveToolbarPositions(f.window.get(), &ini, "print."), EZvError);
}

TEST(PanelPositions, DockingStaysWithinItsFormOrFrame)
{
    TMainFixture f;
    TTbxDockablePanelEx* main = f.NewPanel("main");
    TTbxDockablePanelEx* study = f.NewPanel("study");
    // A study pane keeps a dock of its own for its topics.
    auto* paneDock = new TMultiDock("dckTopics", Qt::Vertical, study->Content());
    // A local declared after the fixture, so it is destroyed before the window that holds its
    // dock.
    TDockablePanel topics(study->Content());
    topics.DockInto(paneDock, 0, 0);
    auto* paneBar = new QToolBar(study->Content());

    EXPECT_TRUE(CanDockTo(main, f.areas->mdckLeft));
    EXPECT_TRUE(CanDockTo(main, f.areas->dckTop));
    EXPECT_FALSE(CanDockTo(main, paneDock)) << "a main window panel over a pane's dock";
    EXPECT_TRUE(CanDockTo(&topics, paneDock));
    EXPECT_FALSE(CanDockTo(&topics, f.areas->mdckMain));
    EXPECT_FALSE(CanDockTo(paneBar, f.areas->dckTop)) << "a pane's toolbar stays in its pane";

    // Floating takes the panel out of the form's docks, yet the answer must still depend on the
    // form it belongs to: its own dock is allowed, the pane's dock is not.
    main->SetFloating(true);
    EXPECT_TRUE(CanDockTo(main, f.areas->mdckMain)) << "a floating panel may go back to its form";
    EXPECT_FALSE(CanDockTo(main, paneDock));

    TTntMemIniFile ini;
    SaveToolbarPositions(f.window.get(), &ini, "tlbx.");
    EXPECT_FALSE(ini.SectionExists("tlbx.dckTopics")) << "a pane's own windows are not the form's";
    // The exact list also shows that neither the pane's panel nor its toolbar added a section of
    // its own.
    EXPECT_EQ(ini.ReadSections(), QStringList({"tlbx.main", "tlbx.study"}));
}
