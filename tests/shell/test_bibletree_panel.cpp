// The Bible tree's panel in the main window: F8 shows and hides it (also typed in a
// floating pane), a chosen node moves the active Bible pane, and layouts keep the panel's
// place and the tree's options.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include "RvReader.h"
#include "ShellFixture.h"
#include "TBibleTreeModel.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleTree.h"
#include "TfmBibleView.h"
#include "TVolume.h"

namespace {

// The tests here start the whole program, find the tree's dock panel by its object name and drive
// it with key presses, mouse clicks and triggered actions. Results are read from the other end of
// the path: the verse shown in the active Bible pane, the tree's model, or the captured layout
// text. Posted events are processed after each F8 before the panel's visibility is checked.
class BibleTreePanel : public PortableProgram {};

TEST_F(BibleTreePanel, F8ShowsTheTreeAndANodeMovesTheActivePane)
{
    TMainReaderForm* main = StartShown();
    auto* panel = main->findChild<TTbxDockablePanelEx*>("_dck_panel_bible_tree");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(main->fmBibleTree);
    EXPECT_FALSE(panel->PanelVisible()) << "hidden until asked for";
    EXPECT_TRUE(main->actViewBibleTree->isVisible());
    EXPECT_EQ(main->fmBibleTree->Model()->rowCount(), 66);

    QWidget* pane = main->GetActiveBiblePane();
    // The key goes to the Bible pane and not to the main window, so this also proves that the
    // shortcut works while the pane is being read.
    QTest::keyClick(pane, Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->PanelVisible());
    EXPECT_TRUE(main->actViewBibleTree->isChecked());

    QTreeView* vt = main->fmBibleTree->vt;
    // IndexOf takes the book number counted from 1, the same 43 that MakeBcv gets below, whereas
    // the model's rows count from 0.
    const QModelIndex john = main->fmBibleTree->Model()->IndexOf(43);
    // visualRect gives viewport coordinates, so the row must be scrolled into view first; a click
    // computed for a row further down would land outside the viewport.
    vt->scrollTo(john);
    QTest::mouseClick(vt->viewport(), Qt::LeftButton, {}, vt->visualRect(john).topLeft() + QPoint(6, 4));
    // A book node stands for the start of its book: clicking book 43 leads to 43, chapter 1, verse
    // 1.
    EXPECT_EQ(main->GetActiveBiblePane()->GetVerseAbsolute(), BcvToVerseIndex(MakeBcv(43, 1, 1)));

    const QString layout = main->CaptureLayout();
    EXPECT_TRUE(layout.contains("bible.tree.numbering.format")) << "the tree's options travel with layouts";
    EXPECT_TRUE(layout.contains("_dck_panel_bible_tree")) << "and so does its panel";

    QTest::keyClick(main->GetActiveBiblePane(), Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->PanelVisible());
    EXPECT_FALSE(main->actViewBibleTree->isChecked());
}

TEST_F(BibleTreePanel, F8InAFloatingBiblePaneReachesTheMainWindow)
{
    TMainReaderForm* main = StartShown();
    auto* tree = main->findChild<TTbxDockablePanelEx*>("_dck_panel_bible_tree");
    ASSERT_TRUE(tree);
    TfmBibleView* pane = main->GetActiveBiblePane();
    TTbxDockablePanelEx* panel = main->PanelOf(pane);
    ASSERT_TRUE(panel);
    panel->SetFloating(true);
    QCoreApplication::processEvents();
    QWidget* floating = panel->FloatingWindow();
    ASSERT_TRUE(floating);
    // Qt reports a focus widget only for the active window. Without this activation, setFocus
    // would just be remembered for the floating window and focusWidget would not return the
    // reader.
    QApplication::setActiveWindow(floating);
    pane->reader->setFocus();
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && focused->window() == floating) << "the key is typed in the floating window";
    QTest::keyClick(focused, Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree->PanelVisible()) << "the main window's F8 shows the tree";
}

TEST_F(BibleTreePanel, TheTreeFollowsTheActivePanesBibleAndItsOptionCommandsApply)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = main->GetActiveBiblePane();
    ASSERT_TRUE(pane && main->fmBibleTree);
    TfmBibleTree* tree = main->fmBibleTree;
    TVolume* other = nullptr;
    // The loop does not stop at the first match, so the last Bible that differs from the current
    // one is taken. With a single Bible loaded, other stays null and the assertion ends the test.
    for (TVolume* v : pane->Volumes())
        if (v != pane->CurrentVolume())
            other = v;
    ASSERT_TRUE(other);
    // The reference stays the same and just the Bible changes, so whatever changes in the tree
    // comes from the volume.
    pane->ShowVolume(pane->VsRef(), other, false);
    EXPECT_EQ(tree->Bible, other) << "hover texts and drags take the Bible now read";
    EXPECT_EQ(tree->Model()->Testaments(), int(other->GetTestamentScope()));
    // Compare shows both testaments and keeps the last Bible for the tips.
    pane->ShowParallel(pane->VsRef(), pane->Volumes(), {}, false);
    EXPECT_EQ(tree->Model()->Testaments(), int(TBibleTreeModel::WholeBible));
    EXPECT_EQ(tree->Bible, other);

    // The commands sit in the panel's window menu and act on the tree at once.
    auto* panel = main->findChild<TTbxDockablePanelEx*>("_dck_panel_bible_tree");
    ASSERT_TRUE(panel && panel->OptionsMenu()->actions().contains(main->cmdBibleTreeNamesShort));
    // The cases build on each other and must run in this order: names and numbering are separate
    // settings that keep their state. Numbering is a toggle, so its second trigger switches it
    // off. For book 1 the format "%s (%d)" gives the short name plus " (1)", then the full name
    // plus " (1)", and at last the full name alone.
    struct Case {
        const char* name;
        std::function<void()> act;
        QString firstBook;
    } cases[] = {
        {"short names", [&] { main->cmdBibleTreeNamesShort->trigger(); }, BookInfos[1].Names[3].Name},
        {"numbering on with the format as typed",
         [&] {
             main->edtBibleTreeNumberingFormat->setText("%s (%d)");
             main->cmdBibleTreeNumberingActive->trigger();
         },
         BookInfos[1].Names[3].Name + " (1)"},
        {"full names again", [&] { main->cmdBibleTreeNamesDefault->trigger(); }, BookInfos[1].Names[1].Name + " (1)"},
        {"numbering off", [&] { main->cmdBibleTreeNumberingActive->trigger(); }, BookInfos[1].Names[1].Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        // Row 0 at the top level is book 1, hence BookInfos[1] in the expected texts.
        EXPECT_EQ(tree->Model()->NodeText(tree->Model()->index(0, 0)), c.firstBook);
    }
    main->cmdBibleTreeShowIcons->trigger();
    // Compared with the command's own check mark instead of a fixed value, so the test holds
    // whether icons start on or off.
    EXPECT_EQ(tree->Model()->HasImages(), main->cmdBibleTreeShowIcons->isChecked());
}

} // namespace
