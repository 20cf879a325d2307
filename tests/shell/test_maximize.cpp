/*
 * Drives the main window through maximising a docked pane and putting it back, by double-clicking
 * a caption or clicking the toolbar button. The fixture finds panels through the window's pane
 * lists and delivers the input, then processes events so that the result can be read. The tests
 * compare the maximised panel, its dock, the visibility of its neighbours and the check mark of
 * the action, since all of these must change together. The last test also reads the configuration
 * file, so it has to stop the program first and start it again afterwards.
 */
#include <QAction>
#include <QDockWidget>
#include <QTest>
#include <QToolBar>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "ShellFixture.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TfmBibleSearch.h"

namespace {

class MaximizedPane : public PortableProgram {
protected:
    // A first start: one Bible pane in the middle, one search pane in the left area.
    TTbxDockablePanelEx* BiblePanel(TMainReaderForm* main, int i = 0)
    {
        // QList::value gives a null pointer for an index past the end, so an absent pane reaches
        // PanelOf as null and does not stop the run as at() could.
        return main->PanelOf(main->GetBiblePanes().value(i));
    }
    TTbxDockablePanelEx* SearchPanel(TMainReaderForm* main)
    {
        return main->PanelOf(main->GetActiveBibleSearchPane());
    }
    void DoubleClickCaption(TTbxDockablePanelEx* panel)
    {
        QWidget* caption = panel->CaptionBar();
        QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(caption->width() / 2, caption->height() / 2));
        QCoreApplication::processEvents();
    }
    // The "Maximize current view" button of the View options toolbar.
    void ClickMaximizeButton(TMainReaderForm* main)
    {
        QWidget* button = main->tlbxApp->widgetForAction(main->actMaximizeView);
        // A fatal assertion returns from this helper only; the calling test goes on after it.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // isHidden tells whether the host itself was hidden, whatever the state of its parents. A dock
    // without a host counts as not shown.
    static bool AreaShown(TMultiDock* dock) { return dock->Host() && !dock->Host()->isHidden(); }
    void Settle()
    {
        // Work done in one pass can queue more, and processEvents does not wait for events still
        // to come, so three passes are made.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(MaximizedPane, ALeftPaneFillsTheMiddleAndComesBackAtItsSize)
{
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(main->tlbxApp->actions().last(), main->actMaximizeView);
    TTbxDockablePanelEx* search = SearchPanel(main);
    TTbxDockablePanelEx* bible = BiblePanel(main);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->CurrentDock(), main->mdckLeft);
    search->SetDockedWidth(260);
    Settle();
    // Measured after Settle, so the comparison after the restore uses the sizes the layout really
    // gave and not the 260 asked for.
    const QSize docked(search->DockedWidth(), search->DockedHeight());
    const int shownWidth = search->width();

    DoubleClickCaption(search);
    EXPECT_EQ(main->MaximizedPanel(), search);
    EXPECT_EQ(main->MaximizedPanelName(), search->objectName());
    // Maximising is a move: the panel leaves mdckLeft for mdckMain, the Bible panel there is
    // hidden, and so is the left area.
    EXPECT_EQ(search->CurrentDock(), main->mdckMain);
    EXPECT_TRUE(search->Maximized);
    EXPECT_TRUE(search->isVisible());
    EXPECT_FALSE(bible->isVisible());
    EXPECT_FALSE(AreaShown(main->mdckLeft));
    EXPECT_TRUE(main->actMaximizeView->isChecked());

    // The pane was maximised by its caption and is restored by the button, so both ways must work
    // on the same state.
    ClickMaximizeButton(main);
    Settle();
    EXPECT_EQ(main->MaximizedPanel(), nullptr);
    EXPECT_FALSE(main->actMaximizeView->isChecked());
    EXPECT_FALSE(search->Maximized);
    EXPECT_EQ(search->CurrentDock(), main->mdckLeft);
    EXPECT_EQ(QSize(search->DockedWidth(), search->DockedHeight()), docked);
    EXPECT_EQ(search->width(), shownWidth);
    EXPECT_TRUE(AreaShown(main->mdckLeft));
    EXPECT_TRUE(bible->isVisible());

    // The command maximises the pane clicked last.
    bible->SetActive(true);
    ClickMaximizeButton(main);
    EXPECT_EQ(main->MaximizedPanel(), bible);
    // The Bible panel already sits in mdckMain, yet the left area still has to be hidden for it.
    EXPECT_FALSE(AreaShown(main->mdckLeft));
    ClickMaximizeButton(main);
    EXPECT_EQ(main->MaximizedPanel(), nullptr);
    EXPECT_TRUE(AreaShown(main->mdckLeft));
}

// The order of the cases must follow the order of the attempts, because boxes.at(i) is compared
// with cases[i]: box 0 comes from the button with no active pane, box 1 from the caption of the
// floating one.
TEST_F(MaximizedPane, TheCommandTellsWhyItCannotMaximize)
{
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {"no pane was activated", "rc_maximuze_view_warn"},
        {"the pane floats", "rc_maximize_floating_warn"},
    };
    TMainReaderForm* main = StartShown();
    // Without panes nothing is active.
    while (!main->Panes().AllPanes().isEmpty())
        main->ClosePane(main->Panes().AllPanes().first());
    ASSERT_EQ(main->ActivePanel, nullptr);
    ClickMaximizeButton(main);
    main->actNewBibleView->trigger();
    TTbxDockablePanelEx* floating = BiblePanel(main);
    floating->SetFloating(true);
    DoubleClickCaption(floating);
    ASSERT_EQ(boxes.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes.at(i), Translate(cases[i].key)) << cases[i].name;
        // If both texts were empty, the comparison above would pass without any reason having been
        // told.
        EXPECT_FALSE(boxes.at(i).isEmpty()) << cases[i].name;
    }
    EXPECT_EQ(main->MaximizedPanel(), nullptr);
    // A click can flip the check mark of the action by itself, so a refused attempt must leave it
    // off again.
    EXPECT_FALSE(main->actMaximizeView->isChecked());
    EXPECT_TRUE(floating->Floating());
}

TEST_F(MaximizedPane, NewPanesSearchesAndClosingTheMaximizedPaneRestoreFirst)
{
    struct Case {
        const char* name;
        std::function<void(TMainReaderForm*)> act;
    } cases[] = {
        {"new Bible pane", [](TMainReaderForm* m) { m->actNewBibleView->trigger(); }},
        {"search key", [](TMainReaderForm* m) { QTest::keyClick(m, Qt::Key_F3); }},
        {"maximized pane closed", [](TMainReaderForm* m) { m->ClosePane(m->GetBiblePanes().first()); }},
    };
    TMainReaderForm* main = StartShown();
    // The cases share one window, so each relies on the one before having restored the layout.
    // Panels are looked up anew on each turn; the last case closes the first Bible pane, which is
    // the one just maximised.
    for (const Case& c : cases) {
        TTbxDockablePanelEx* search = SearchPanel(main);
        DoubleClickCaption(BiblePanel(main));
        ASSERT_NE(main->MaximizedPanel(), nullptr) << c.name;
        c.act(main);
        QCoreApplication::processEvents();
        EXPECT_EQ(main->MaximizedPanel(), nullptr) << c.name;
        EXPECT_FALSE(main->actMaximizeView->isChecked()) << c.name;
        EXPECT_TRUE(search->isVisible()) << c.name;
        EXPECT_TRUE(AreaShown(main->mdckLeft)) << c.name;
    }
}

// Regression: a pane closed while hidden behind a maximised one stayed in the list of
// hidden panels, and the restore then showed a freed panel.
TEST_F(MaximizedPane, ClosingAHiddenPaneThenRestoringShowsOnlyTheLivingOnes)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    main->actNewBibleView->trigger();
    // Three Bible panes in the middle.
    for (int i = 1; i < 3; ++i)
        BiblePanel(main, i)->DockInto(main->mdckMain, 0, main->mdckMain->PositionFor(i));
    // A QPointer turns null when its object is destroyed, so it can prove that the panel was
    // freed. A plain pointer would only dangle.
    QPointer<TTbxDockablePanelEx> closed = BiblePanel(main, 1);
    TTbxDockablePanelEx* kept = BiblePanel(main, 2);
    TTbxDockablePanelEx* search = SearchPanel(main);
    DoubleClickCaption(search);
    ASSERT_EQ(main->MaximizedPanel(), search);
    ASSERT_FALSE(closed->isVisible());

    main->ClosePane(main->GetBiblePanes().at(1));
    // The panel is freed by the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The panel must be gone before the restore below, or the restore would only meet a hidden
    // panel that is still alive.
    ASSERT_TRUE(closed.isNull());
    EXPECT_EQ(main->MaximizedPanel(), search) << "closing a hidden pane keeps the maximised one";

    ClickMaximizeButton(main);
    EXPECT_EQ(main->MaximizedPanel(), nullptr);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(BiblePanel(main, 0)->isVisible());
    // Three Bible panes less the closed one leave two; the search panel is back in the left dock
    // and does not count here.
    EXPECT_EQ(main->mdckMain->VisiblePanels().size(), 2);
    EXPECT_EQ(search->CurrentDock(), main->mdckLeft);
}

TEST_F(MaximizedPane, AMaximizedPaneIsStoredAtCloseAndMaximizedAgainAtTheNextStart)
{
    TMainReaderForm* main = StartShown();
    TTbxDockablePanelEx* search = SearchPanel(main);
    // Copied now, because the name is still needed after the program has stopped and its panels
    // can no longer be asked.
    const QString name = search->objectName();
    DoubleClickCaption(search);
    ASSERT_EQ(main->MaximizedPanel(), search);
    CloseAndStop();

    TTntMemIniFile saved(ConfigPath());
    EXPECT_EQ(saved.ReadString("general", "maximized.dp", QString()), name);
    // Its place was saved as it is when not maximised.
    EXPECT_EQ(saved.ReadString("tlbx." + name, "DockedTo", QString()), "mdckLeft");

    main = StartShown();
    ASSERT_NE(main->MaximizedPanel(), nullptr);
    EXPECT_EQ(main->MaximizedPanelName(), name);
    EXPECT_EQ(main->MaximizedPanel()->CurrentDock(), main->mdckMain);
    EXPECT_TRUE(main->actMaximizeView->isChecked());
    // Restored before this close, nothing is stored.
    ClickMaximizeButton(main);
    CloseAndStop();
    // The default is a marker text here, so getting it back shows that no pane name was stored.
    EXPECT_EQ(TTntMemIniFile(ConfigPath()).ReadString("general", "maximized.dp", "<none>"), "<none>");
}

}  // namespace
