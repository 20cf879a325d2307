// The Bible tree's panel in the main window: F8 shows and hides it, a chosen node moves
// the active Bible pane, and layouts keep the panel's place and the tree's options.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include "ShellFixture.h"
#include "TBibleTreeModel.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleTree.h"
#include "TfmBibleView.h"

namespace {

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
    QTest::keyClick(pane, Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->PanelVisible());
    EXPECT_TRUE(main->actViewBibleTree->isChecked());

    QTreeView* vt = main->fmBibleTree->vt;
    const QModelIndex john = main->fmBibleTree->Model()->IndexOf(43);
    vt->scrollTo(john);
    QTest::mouseClick(vt->viewport(), Qt::LeftButton, {}, vt->visualRect(john).topLeft() + QPoint(6, 4));
    EXPECT_EQ(main->GetActiveBiblePane()->GetVerseAbsolute(), BcvToVerseIndex(MakeBcv(43, 1, 1)));

    const QString layout = main->CaptureLayout();
    EXPECT_TRUE(layout.contains("bible.tree.numbering.format")) << "the tree's options travel with layouts";
    EXPECT_TRUE(layout.contains("_dck_panel_bible_tree")) << "and so does its panel";

    QTest::keyClick(main->GetActiveBiblePane(), Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->PanelVisible());
    EXPECT_FALSE(main->actViewBibleTree->isChecked());
}

} // namespace
