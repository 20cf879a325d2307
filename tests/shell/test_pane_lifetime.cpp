// How Bible panes come and go: the Esc question that must not close a pane on a stray
// Enter, a start that finds no Bible pane, a pane made from another pane's settings,
// and the end of the program with panes open.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include "AppMessageBoxWidget.h"
#include "CoreFakes.h"
#include "DockMultiDock.h"
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleView.h"

namespace {

class PaneLifetime : public PortableProgram {
protected:
    // Questions are put on screen as the user sees them; the keys given are typed into
    // the box once it shows.
    void AnswerBoxesWithKeys(QList<Qt::Key> keys)
    {
        ZvTest::AnswerBoxes([this, keys](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            QTimer::singleShot(0, [keys] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                for (Qt::Key key : keys)
                    QTest::keyClick(box, key);
            });
            return ShowWidgetMessageBox(r.text, r.caption, r.type, r.owner);
        });
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// Regression: the question after Esc had OK as its default, so Esc followed by a stray
// Enter closed the Bible pane.
TEST_F(PaneLifetime, EscThenEnterInABiblePaneKeepsIt)
{
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    TfmBibleView* pane = main->GetBiblePanes().first();
    AnswerBoxesWithKeys({Qt::Key_Return});
    pane->reader->setFocus();
    QTest::keyClick(pane->reader, Qt::Key_Escape);
    Settle();
    ASSERT_EQ(boxes.size(), 1) << "Esc asks before it closes";
    EXPECT_TRUE(boxes[0].endsWith("Would you like to close this view?"));
    EXPECT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_TRUE(main->PanelOf(pane)->PanelVisible());

    // Yes is still one key away.
    AnswerBoxesWithKeys({Qt::Key_Y});
    QTest::keyClick(pane->reader, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(main->GetBiblePanes().isEmpty());
}

// Regression: once the last Bible pane was closed, no later start made one again.
TEST_F(PaneLifetime, AStartThatRestoresNoBiblePaneMakesOne)
{
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    main->ClosePane(main->GetBiblePanes().first());
    Settle();
    ASSERT_TRUE(main->GetBiblePanes().isEmpty());
    CloseAndStop();

    main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    TfmBibleView* pane = main->GetBiblePanes().first();
    EXPECT_EQ(main->GetActiveBiblePane(), pane);
    EXPECT_EQ(main->PanelOf(pane)->CurrentDock(), main->mdckMain) << "the closed pane's place";
    EXPECT_EQ(pane->GetVerseAbsolute(), 1);
}

// Regression: a new pane made from the active pane's settings took that pane's identity
// as well, so linking one linked both.
TEST_F(PaneLifetime, APaneMadeFromAnotherPanesSettingsHasItsOwnIdentity)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* first = main->GetBiblePanes().first();
    first->GoToVerse(26137);
    main->actNewBibleView->trigger();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* second = main->GetBiblePanes().last();
    EXPECT_EQ(second->GetVerseAbsolute(), 26137) << "the active pane's settings";
    EXPECT_FALSE(second->UniqueViewId().isEmpty());
    EXPECT_NE(second->UniqueViewId(), first->UniqueViewId());

    // Both ids survive a restart, each with its own pane.
    const QByteArray ids[2] = {first->UniqueViewId(), second->UniqueViewId()};
    CloseAndStop();
    main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    EXPECT_EQ(main->GetBiblePanes()[0]->UniqueViewId(), ids[0]);
    EXPECT_EQ(main->GetBiblePanes()[1]->UniqueViewId(), ids[1]);
}

// Regression: the normal end of the program used a Bible pane that was already gone.
TEST_F(PaneLifetime, ClosingTheMainWindowWithPanesOpenEndsCleanly)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    main->actNewBibleView->trigger();
    main->actNewSearchView->trigger();
    QList<TfmBibleView*> panes = main->GetBiblePanes();
    ASSERT_EQ(panes.size(), 3);
    panes[0]->LinkedViews.push_back(panes[1]);
    panes[1]->LinkedViews.push_back(panes[0]);
    main->PanelOf(panes[2])->SetFloating(true);
    panes[1]->reader->setFocus();
    panes[1]->GoToVerse(26137);
    Settle();
    CloseAndStop();
    TTntMemIniFile saved(ConfigPath());
    EXPECT_EQ(saved.ReadInteger("tlbx._bible_view_2", "dbv.current.verse", 0), 26137);
}

}  // namespace
