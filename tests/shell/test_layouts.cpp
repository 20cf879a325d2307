// Layouts in the main window: an arrangement saved under a name and chosen again from
// the Layout menu after every pane closed; layout texts that are damaged, empty or huge
// leave usable panes; the names of user layouts (proposed, limited, renamed, deleted).
#include "DockMultiDock.h"
#include "LayoutFixture.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "zvConst.h"
#include "zvErrors.h"
#include "zvLayoutText.h"

namespace {

// John 3:16 as an absolute verse index, the form GoToVerse takes and GetVerseAbsolute returns.
const int John316 = 26137;

// Gives each pane a state of its own, saves, closes everything, chooses the layout and compares.
// The two Bible panes differ in verse and view type, so swapped or merged settings would show.
TEST_F(LayoutTest, ASavedLayoutChosenFromTheMenuRebuildsEveryPaneAsItWas)
{
    main = StartShown();
    main->actNewBibleView->trigger();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    ASSERT_EQ(SearchPanes().size(), 1) << "a first start opens a search pane";
    TfmBibleView* first = main->GetBiblePanes().first();
    TfmBibleView* second = main->GetBiblePanes().last();
    second->GoToVerseInVolume(John316, Bible("web"));
    first->ShowParallel(VerseIndexToVsRefArray(5), {Bible("kjv"), Bible("web")}, {}, false);
    SearchPanes().first()->SetInputText("love one another");
    // The first pane is made active before saving, so the later check on the active pane depends
    // on the saved choice and not on which pane was opened last.
    main->ActivatePaneByName(BiblePaneFamily(), first->objectName());
    // The name and the dock are noted now because the pane itself is closed before they are
    // compared.
    const QString searchName = SearchPanes().first()->objectName();
    TMultiDock* searchDock = main->PanelOf(SearchPanes().first())->CurrentDock();
    ASSERT_NE(searchDock, nullptr);

    SaveAs("Study");
    ASSERT_EQ(UserNames(), QStringList{"Study"});
    // The item is used to the end of the test: its data holds the layout's id, under which the
    // configuration and the store are read.
    QAction* study = ItemByText(main->cmdLayout, "Study");
    EXPECT_TRUE(study->font().bold()) << "a new layout is the last used one";

    CloseEveryPane();
    ASSERT_TRUE(main->Panes().AllPanes().isEmpty());
    // The window moves between saving and choosing, so a position restored from the layout would
    // differ from the one noted here.
    main->move(40, 30);
    const QRect place = main->geometry();
    Choose("Study");

    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    // The earlier pointers belong to closed panes, so both are fetched again before use.
    first = main->GetBiblePanes().first();
    second = main->GetBiblePanes().last();
    EXPECT_EQ(first->objectName(), "_bible_view_1");
    EXPECT_EQ(second->objectName(), "_bible_view_2");
    EXPECT_EQ(main->PanelOf(first)->CurrentDock(), main->mdckMain);
    EXPECT_EQ(main->PanelOf(second)->CurrentDock(), main->mdckBottom);
    EXPECT_EQ(main->mdckMain->Panels().size(), 1) << "the closed panels, not yet deleted, stay out";
    EXPECT_EQ(first->ViewType(), vtParallel);
    EXPECT_EQ(first->GetVerseAbsolute(), 5);
    EXPECT_EQ(second->GetVerseAbsolute(), John316);
    EXPECT_EQ(second->CurrentVolume(), Bible("web"));
    EXPECT_EQ(main->GetActiveBiblePane(), first);
    ASSERT_EQ(SearchPanes().size(), 1);
    EXPECT_EQ(SearchPanes().first()->objectName(), searchName);
    EXPECT_EQ(SearchPanes().first()->GetInputText(), "love one another");
    EXPECT_EQ(main->PanelOf(SearchPanes().first())->CurrentDock(), searchDock);
    EXPECT_EQ(main->GetActiveBibleSearchPane(), SearchPanes().first());
    EXPECT_EQ(main->geometry(), place) << "applying a layout never moves the window";
    EXPECT_EQ(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), study->data().toInt());
    // The default is the opposite of the expected value, so a missing key fails the check as well.
    EXPECT_FALSE(GetConfig()->ReadBool("general", "last.used.layout.def", true));

    // Ctrl+Shift+S puts the arrangement into the last used layout once the user agrees.
    main->actNewBibleView->trigger();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The answer must be set before the key is sent, since the question is asked and answered
    // while keyClick runs.
    answer = IDNO;
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.last().contains("'Study'")) << boxes.last().toStdString();
    // The rebuilt panes hold the numbers 1 and 2, so the pane added afterwards is number 3; its
    // section shows whether the stored text was replaced.
    EXPECT_FALSE(UserStore()->GetLayoutData(study->data().toInt()).contains("_bible_view_dock_3"));
    answer = IDYES;
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(UserStore()->GetLayoutData(study->data().toInt()).contains("[tlbx._bible_view_dock_3]"));
    EXPECT_EQ(UserNames(), QStringList{"Study"}) << "replacing adds no layout";
}

// Runs all texts through one window, so each case starts from the panes the previous one left.
// Whether a text is refused or accepted, an active, visible Bible pane that can still go to a
// verse must remain.
TEST_F(LayoutTest, ALayoutTextThatCannotBeUsedLeavesUsablePanes)
{
    struct Case {
        const char* name;
        QString text;
        bool refused;  // nothing changes; the user is told
    };
    // The beginning is a valid layout with a visible pane, and the filler alone is already
    // MaxLayoutTextChars long, so the length is the only reason to refuse it.
    const QString huge = "[general]\r\nactive.bible.view=_bible_view_1\r\n\r\n[tlbx._bible_view_dock_1]\r\nVisible=1\r\n"
                         + QString(MaxLayoutTextChars, u'x');
    // A text is refused when it holds no usable section; the panel numbers x and 0 do not count as
    // one. A lone general section is enough to be accepted, and so are bad values, such as a width
    // of 99999999999 that does not fit 32 bits, in a panel with a proper number.
    const Case cases[] = {
        {"garbage", QString::fromLatin1("\x01\x02 no layout at all =\xff\r\n;[\r\n"), true},
        {"a huge text", huge, true},
        {"panel names without a pane number",
         "[tlbx._bible_view_dock_x]\r\nVisible=1\r\n\r\n[tlbx._bible_view_dock_0]\r\nVisible=1\r\n", true},
        {"no Bible pane in the layout", "[general]\r\ndbv.dock.captions=1\r\n", false},
        {"a visible panel with bad values",
         "[general]\r\nactive.bible.view=nothing\r\nmaximized.dp=_nope_\r\n\r\n"
         "[tlbx._bible_view_dock_4]\r\nVisible=1\r\nRev=-5\r\nDockedTo=nowhere\r\nDockRow=abc\r\n"
         "DPDockedWidth=99999999999\r\nex.floating=banana\r\n\r\n"
         "[tlbx._bible_view_4]\r\ndbv.view.type=77\r\ndbv.current.verse=-3\r\ndbv.current.volume=../../etc/passwd\r\n"
         "dbv.par.vols.vis.hor=%s%n%d\r\ndbv.ppi=0\r\n\r\n"
         "[tlbx._search_view_dock_2]\r\nVisible=1\r\nDockedTo=+\r\nFloatLeft=-999999\r\n",
         false},
    };
    main = StartShown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* before = main->GetActiveBiblePane();
        boxes.clear();
        if (c.refused) {
            // Called directly, ApplyLayout throws; the message box belongs to the way through the
            // menu, which the next test takes.
            EXPECT_THROW(main->ApplyLayout(c.text), EZvError);
            EXPECT_EQ(main->GetActiveBiblePane(), before) << "a refused text closes nothing";
        } else {
            EXPECT_TRUE(main->ApplyLayout(c.text));
        }
        // The flag must be down again after an exception too, not only after a layout that was
        // applied.
        EXPECT_FALSE(main->ApplyingLayout);
        ASSERT_FALSE(main->GetBiblePanes().isEmpty());
        TfmBibleView* pane = main->GetActiveBiblePane();
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(main->PanelOf(pane)->isVisible());
        pane->GoToVerse(John316);
        EXPECT_EQ(pane->GetVerseAbsolute(), John316);
    }
}

TEST_F(LayoutTest, ARefusedLayoutFromTheMenuIsReportedAndNotMarked)
{
    main = StartShown();
    // The text goes straight into the store because the window would never capture such a layout;
    // FillUserLayouts then brings it into the menu.
    const int id = UserStore()->AddLayout("Broken", "not a layout", false);
    main->FillUserLayouts();
    Choose("Broken");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), Translate("rc_lyt_invalid"));
    EXPECT_NE(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), id);
    EXPECT_EQ(main->GetBiblePanes().size(), 1);
}

// Saves three times under the proposed name, then deletes the middle layout to leave a gap in the
// numbers.
TEST_F(LayoutTest, TheProposedNameIsTheFirstUnusedNumberAndDeletingAsksFirst)
{
    main = StartShown();
    for (int i = 0; i < 3; ++i) {
        // The outer menu is opened before the submenu, as a user would do it, so that the proposed
        // name is up to date when the item is triggered.
        Open(main->cmdLayout);
        Open(main->cmdSaveCurrentLayout);
        main->actLtSaveAs->trigger();
        CloseMenus();
    }
    ASSERT_EQ(UserNames(), (QStringList{"User layout 1", "User layout 2", "User layout 3"}));

    Open(main->cmdLayout);
    Open(main->cmdDeleteLayout);
    QAction* remove = ItemByText(main->cmdDeleteLayout, "'User layout 2'");
    ASSERT_NE(remove, nullptr);
    answer = IDNO;
    remove->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), "Are you sure you want to delete the layout \"User layout 2\"?");
    EXPECT_EQ(UserNames().size(), 3) << "No keeps the layout";
    answer = IDYES;
    // The same item can be triggered again because the refused deletion left its layout in place.
    remove->trigger();
    CloseMenus();
    EXPECT_EQ(UserNames(), (QStringList{"User layout 1", "User layout 3"}));
    // The store is read as well, since a shorter menu alone would not prove that the layout was
    // deleted.
    TTntStringListWin9x stored;
    UserStore()->ListLayouts(stored);
    EXPECT_EQ(stored.Count(), 2);

    Open(main->cmdLayout);
    Open(main->cmdSaveCurrentLayout);
    // With 1 and 3 taken, the first unused number is 2; counting the layouts and adding one would
    // give 3, which is in use.
    EXPECT_EQ(main->actLtSaveAs->text(), "as: 'User layout 2'");
    EXPECT_TRUE(main->actLtSaveAs->isEnabled());
}

TEST_F(LayoutTest, AtTheLimitNoNewLayoutIsSavedButReplacingStillWorks)
{
    main = StartShown();
    // Fills the store to its limit of 50. The number is padded to two digits, so the names run
    // from "Layout 01" to "Layout 50" and sort the same as text and as numbers.
    for (int i = 1; i <= 50; ++i)
        UserStore()->AddLayout(QString("Layout %1").arg(i, 2, 10, QChar('0')), "[general]\r\n", false);
    main->FillUserLayouts();
    Open(main->cmdLayout);
    EXPECT_EQ(UserNames().size(), 50);
    EXPECT_EQ(UserNames().first(), "Layout 01");
    EXPECT_EQ(UserNames().last(), "Layout 50");
    Open(main->cmdSaveCurrentLayout);
    EXPECT_FALSE(main->actLtSaveAs->isEnabled());
    EXPECT_FALSE(main->txtLtSave->isEnabled());
    QAction* replace = ItemByText(main->cmdSaveCurrentLayout, "'Layout 07'");
    ASSERT_NE(replace, nullptr);
    replace->trigger();
    CloseMenus();
    // The stored text began as a bare general section, so a panel section in it proves that the
    // current arrangement was written over it.
    EXPECT_TRUE(UserStore()->GetLayoutData(replace->data().toInt()).contains("[tlbx._bible_view_dock_1]"));
    EXPECT_EQ(UserNames().size(), 50);
}

// Blankness is judged without the spaces, but a name that passes is stored with them.
TEST_F(LayoutTest, BlankNamesAreRefusedAndNamesAreKeptAsTyped)
{
    main = StartShown();
    SaveAs("   ");
    EXPECT_TRUE(UserNames().isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(), Translate("rc_lyt_no_empty"));

    SaveAs("Morning");
    ASSERT_EQ(UserNames(), QStringList{"Morning"});
    Open(main->cmdLayout);
    Open(main->cmdRenameLayout);
    // Only one layout exists, so the single edit found here is the one for "Morning".
    auto* edit = main->cmdRenameLayout->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Morning");
    TypeAndEnter(edit, "  ");
    // The boxes add up over the test: one from the blank save, the second from this blank rename.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(UserNames(), QStringList{"Morning"});
    EXPECT_TRUE(main->cmdRenameLayout->isVisible()) << "a refused name keeps the edit open";
    TypeAndEnter(edit, " A ");
    CloseMenus();
    EXPECT_EQ(UserNames(), QStringList{" A "});
    TTntStringListWin9x stored;
    UserStore()->ListLayouts(stored);
    ASSERT_EQ(stored.Count(), 1);
    // Both outer spaces must survive in the store, not only in the menu.
    EXPECT_EQ(stored.Strings(0), " A ");
}

}  // namespace
