/*
 * These tests start the program, act on its main window and often stop and start it again to see
 * what the settings brought back. Bible panes are numbered, and the number is part of the names of
 * the pane, its dock panel and their settings sections, which is how each finds its place again.
 * Panes report moves, new windows and a new default Bible through callbacks, and the window passes
 * these on to linked panes, its caption and the settings. CloseAndStop ends the program, so
 * pointers to the window, panes and Bibles have to be fetched again after the next start.
 */
#include <QAction>
#include <QLabel>
#include <QTest>
#include "DockMultiDock.h"
#include "TTbxDockablePanelEx.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TTntMemIniFile.h"
#include "Ttips2.h"
#include "zvConst.h"
#include "zvLanguage.h"
#include "zvRestart.h"

namespace {

// The number of John 3:16 counted through the whole Bible from Genesis 1:1 as 1; panes and the
// saved "dbv.current.verse" use the same count.
const int John316 = 26137;

class MainWindowTest : public PortableProgram {
protected:
    // Looks the Bible up at each call, so it stays right after a restart. Tests compare the
    // pointer with the one a pane holds.
    TVolume* Bible(const QString& name) { return VolumeManager()->FindByFileName(name); }
};

TEST_F(MainWindowTest, FirstStartShowsGenesisOneInABiblePaneInTheMiddle)
{
    TMainReaderForm* main = StartShown();
    // The lines below take the first pane, so an empty list has to end the test here.
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    TfmBibleView* pane = main->GetBiblePanes().first();
    EXPECT_EQ(pane->objectName(), "_bible_view_1");
    EXPECT_EQ(main->PanelOf(pane)->objectName(), "_bible_view_dock_1");
    EXPECT_EQ(main->PanelOf(pane)->CurrentDock(), main->mdckMain);
    EXPECT_EQ(main->GetActiveBiblePane(), pane);
    EXPECT_EQ(pane->GetVerseAbsolute(), 1);
    ASSERT_NE(pane->CurrentVolume(), nullptr);
    EXPECT_EQ(pane->CurrentVolume(), VolumeManager()->DefaultVolume);
    EXPECT_TRUE(main->windowTitle().startsWith(GlobalUtils::VerseRangeToDisplayText(1, 3, 0)))
        << main->windowTitle().toStdString();
    EXPECT_TRUE(main->stBarCurVerse->text().endsWith(pane->CurrentVolume()->ShortTitle));
}

TEST_F(MainWindowTest, PanesTheirPlacesAndPositionsComeBackOnTheNextStart)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* second = main->GetBiblePanes().last();
    EXPECT_EQ(second->objectName(), "_bible_view_2");
    EXPECT_EQ(main->PanelOf(second)->CurrentDock(), main->mdckBottom);
    EXPECT_EQ(main->GetActiveBiblePane(), second);
    second->GoToVerseInVolume(John316, Bible("web"));
    // Changes the first pane without making it active, so after the restart the active pane must
    // be the second, not the one changed last.
    main->GetBiblePanes().first()->ShowParallel(VerseIndexToVsRefArray(5), {Bible("kjv"), Bible("web")}, {}, false);
    CloseAndStop();

    // The old pointers are stale from here on; the window and both panes are fetched again.
    main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* first = main->GetBiblePanes().first();
    second = main->GetBiblePanes().last();
    EXPECT_EQ(second->objectName(), "_bible_view_2");
    EXPECT_EQ(main->PanelOf(second)->CurrentDock(), main->mdckBottom);
    EXPECT_EQ(main->PanelOf(first)->CurrentDock(), main->mdckMain);
    EXPECT_EQ(second->GetVerseAbsolute(), John316);
    EXPECT_EQ(second->CurrentVolume(), Bible("web"));
    EXPECT_EQ(first->ViewType(), vtParallel);
    EXPECT_EQ(first->GetVerseAbsolute(), 5);
    EXPECT_EQ(main->GetActiveBiblePane(), second);  // active.bible.view
}

TEST_F(MainWindowTest, AClosedPaneLeavesItsSettingsAndPlaceToTheNextNewOne)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    TfmBibleView* second = main->GetBiblePanes().last();
    second->GoToVerseInVolume(John316, Bible("rv1909"));
    TDockablePanel* panel = main->PanelOf(second);
    ASSERT_TRUE(panel->CloseDockable());
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_EQ(main->GetActiveBiblePane(), main->GetBiblePanes().first());
    // The closed pane's own section is gone. Its verse, Bible and dock wait in two template
    // sections, one for the pane and one for its panel.
    EXPECT_FALSE(GetConfig()->SectionExists("tlbx._bible_view_2"));

    main->actNewBibleView->trigger();
    TfmBibleView* next = main->GetBiblePanes().last();
    EXPECT_EQ(next->GetVerseAbsolute(), John316);
    EXPECT_EQ(next->CurrentVolume(), Bible("rv1909"));
    EXPECT_EQ(main->PanelOf(next)->CurrentDock(), main->mdckBottom);
    // The template served once.
    EXPECT_FALSE(GetConfig()->SectionExists("tlbx.bibleview.template"));
    EXPECT_FALSE(GetConfig()->SectionExists("tlbx.bibleview_dock.template"));
}

TEST_F(MainWindowTest, ClosingTheActiveFirstPaneActivatesTheNextOne)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    main->actNewBibleView->trigger();
    TfmBibleView* first = main->GetBiblePanes()[0];
    TfmBibleView* second = main->GetBiblePanes()[1];
    // A new pane takes over as the active one, so the first has to be made active again before it
    // is closed.
    first->SetActive(true);
    ASSERT_EQ(main->GetActiveBiblePane(), first);
    main->ClosePane(first);
    // With three panes open the next in order takes over, not the one made last.
    EXPECT_EQ(main->GetActiveBiblePane(), second);
    EXPECT_TRUE(second->Active());
    // Closing every pane leaves none active; the window caption says so.
    main->ClosePane(main->GetBiblePanes()[1]);
    // Index 1 was the third pane and index 0 is the second, so after this line no pane is left.
    main->ClosePane(main->GetBiblePanes()[0]);
    EXPECT_EQ(main->GetActiveBiblePane(), nullptr);
    EXPECT_EQ(main->windowTitle(), "Zelvora");
    // When no pane is left, asking for an active one has to make one and not return null.
    EXPECT_NE(main->EnsureActiveBiblePane(), nullptr);
}

// Regression: a section named like a pane but without a clean number made the main
// window's construction fail.
TEST_F(MainWindowTest, ASectionWithoutACleanPaneNumberIsSkipped)
{
    // The settings have to be written before the start. The section ending in "x" has no number
    // and gives no pane; the two ending in 4 together give one pane, with its dock from the first
    // and its verse from the second.
    ZvTest::WriteFile(ConfigPath(), QByteArray("[general]\r\nver.3=1\r\n"
                                               "[tlbx._bible_view_dock_x]\r\nVisible=1\r\n"
                                               "[tlbx._bible_view_dock_4]\r\nVisible=1\r\nRev=2000\r\nDockedTo=mdckMain\r\n"
                                               "[tlbx._bible_view_4]\r\ndbv.current.verse=26137\r\n"));
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_EQ(main->GetBiblePanes().first()->objectName(), "_bible_view_4");
    EXPECT_EQ(main->GetBiblePanes().first()->GetVerseAbsolute(), John316);
    // The counter stays at 0: the next pane draws 1.
    main->actNewBibleView->trigger();
    EXPECT_EQ(main->GetBiblePanes().last()->objectName(), "_bible_view_1");
}

TEST_F(MainWindowTest, LinkedPaneFollowsOnceAndTheCaptionFollowsOnlyTheMovedPane)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    TfmBibleView* a = main->GetBiblePanes()[0];
    TfmBibleView* b = main->GetBiblePanes()[1];
    // Linked in both directions, so a move could bounce between the panes for ever. The depth back
    // at 0 below shows that the following ended properly.
    a->LinkedViews.push_back(b);
    b->LinkedViews.push_back(a);
    a->actSync->setChecked(true);
    b->actSync->setChecked(true);
    a->SetActive(true);
    a->GoToVerse(John316);
    EXPECT_EQ(b->GetVerseAbsolute(), John316);
    EXPECT_EQ(main->CurrentRefIndex, John316);
    EXPECT_EQ(TMainReaderForm::SyncDepth, 0);
    EXPECT_TRUE(main->windowTitle().startsWith(GlobalUtils::VerseRangeToDisplayText(John316, 3, 0)));
    // A verse-target pane's moves are not followed.
    a->actVerseTarget->setChecked(true);
    // The pane itself moves to verse 100, while the linked one has to stay at John 3:16.
    a->GoToVerse(100);
    EXPECT_EQ(b->GetVerseAbsolute(), John316);
}

// Regression: a pane switched to its verse list left another pane's verse in the caption.
TEST_F(MainWindowTest, APaneShowingItsVerseListNamesTheListInTheCaption)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    TfmBibleView* a = main->GetBiblePanes()[0];
    TfmBibleView* b = main->GetBiblePanes()[1];
    a->SetActive(true);
    a->GoToVerse(John316);
    ASSERT_TRUE(main->windowTitle().startsWith(GlobalUtils::VerseRangeToDisplayText(John316, 3, 0)));
    // The key has to go to the second pane while the first still gives the caption its verse.
    b->reader->setFocus();
    QTest::keyClick(b->reader, Qt::Key_L, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(b->ViewType(), vtList);
    EXPECT_TRUE(main->windowTitle().startsWith(Translate("rc_vl_list"))) << main->windowTitle().toStdString();
}

TEST_F(MainWindowTest, TheBibleMenuOfTheReferenceBoxMovesTheActivePane)
{
    TMainReaderForm* main = StartShown();
    // The window has to have attached its handler to the box, or the click below would reach
    // nobody.
    ASSERT_TRUE(main->txtVRef->OnVerseClick);
    main->txtVRef->VerseClicked(43, 3, 16);
    EXPECT_EQ(main->GetActiveBiblePane()->GetVerseAbsolute(), John316);
}

}

namespace {

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWhilePopupsShow)
{
    TMainReaderForm* main = StartShown();
    ZvTest::TExitCounter ended;
    // The tips window and the floating panel are top-level windows of their own. The program must
    // end with the main window and not wait until these are closed too.
    run->TipsWindow()->show();
    TTbxDockablePanelEx* panel = main->PanelOf(main->GetBiblePanes().first());
    panel->SetFloating(true);
    main->close();
    QCoreApplication::processEvents();
    // Exactly once: a second end for the windows still open would show here as 2.
    EXPECT_EQ(ended.Count, 1);
    EXPECT_FALSE(main->isVisible());
}

}

namespace {

TEST_F(MainWindowTest, ANewWindowFromAPaneCopiesItsSettingsWithItsOwnIdentity)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* source = main->GetBiblePanes().first();
    source->GoToVerseInVolume(John316, Bible("kjv"));
    // Calls the handler as the pane itself would. The verse comes from the source pane, but the
    // Bible is the one passed here and not the source's KJV.
    source->OnNewWindow(source, true, Bible("web"), vtSingle);
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* copy = main->GetBiblePanes().last();
    EXPECT_EQ(copy->GetVerseAbsolute(), John316);
    EXPECT_EQ(copy->CurrentVolume(), Bible("web"));
    EXPECT_NE(copy->UniqueViewId(), source->UniqueViewId());
    EXPECT_TRUE(copy->actSync->isEnabled());
}

TEST_F(MainWindowTest, TheDefaultBibleGoesToEveryOtherPaneAndTheSettings)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    TfmBibleView* a = main->GetBiblePanes()[0];
    TfmBibleView* b = main->GetBiblePanes()[1];
    // Pane a reports the choice itself, so the test looks at the other places that must learn of
    // it: the window, pane b, the volume manager and the settings.
    a->OnSetDefaultVolume(a, Bible("rv1909"));
    EXPECT_EQ(main->DefaultBible, Bible("rv1909"));
    EXPECT_EQ(b->DefaultVolume(), Bible("rv1909"));
    EXPECT_EQ(VolumeManager()->DefaultVolume, Bible("rv1909"));
    EXPECT_EQ(GetConfig()->ReadString("general", "vol.default", ""), Bible("rv1909")->Name);
}

TEST_F(MainWindowTest, RunCounterCountsOnlyRunsOfTwoMinutesUnlessOverridden)
{
    StartShown();
    CloseAndStop();  // a short run
    // A fresh reader on the settings file shows what was really written to disk, not what the
    // program held in memory.
    TTntMemIniFile after(ConfigPath());
    EXPECT_EQ(after.ReadInteger("general", "info.run.times", 0), 0);
    ASSERT_TRUE(Start());
    // Set after the start but before the window shows, so this run counts although it is as short
    // as the first.
    GetConfig()->WriteBool("general", "info.override.delay", true);
    Show();
    CloseAndStop();
    TTntMemIniFile again(ConfigPath());
    EXPECT_EQ(again.ReadInteger("general", "info.run.times", 0), 1);
    // The default is true, so this passes only if the counted run has written false.
    EXPECT_FALSE(again.ReadBool("general", "first.run", true));
}

}
