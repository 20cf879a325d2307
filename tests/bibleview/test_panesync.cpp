// Following other Bible panes: the "Synchronize with" drop-down lists the other panes and
// links or unlinks them by key; the sync button cannot be on while the pane follows
// nothing, and says where the panes to follow are chosen.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "BibleViewFixture.h"
#include "CoreFakes.h"
#include "zvMessageBox.h"

using namespace BibleViewTest;

namespace {

class PaneSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSamples::Get();
        GetConfig()->EraseSection("tlbx.sync1");
        GetConfig()->EraseSection("tlbx.sync2");
        pane = MakePane("tlbx.sync1");
        other = MakePane("tlbx.sync2");
        other->setWindowTitle("Second Bible view");
        for (TfmBibleView* p : {pane.get(), other.get()})
            p->OnGetAllBibleViews = [this](TfmBibleView*, TfmBibleViews& views) {
                views = {pane.get(), other.get()};
            };
        pane->show();
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            told << r.text;
            return IDOK;
        });
    }
    void TearDown() override { ZvTest::AnswerBoxes(nullptr); }
    QToolButton* SyncButton() { return qobject_cast<QToolButton*>(pane->tlbxBible->widgetForAction(pane->actSync)); }
    void ClickSync()
    {
        QToolButton* b = SyncButton();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(3, b->height() / 2));  // not on the arrow
    }
    // Opens the drop-down and chooses its first entry by keys.
    QStringList ChooseFirstPane()
    {
        pane->cmdSync->popup(SyncButton()->mapToGlobal(QPoint(0, SyncButton()->height())));
        QStringList entries;
        for (QAction* a : pane->cmdSync->actions())
            entries << a->text() + (a->isChecked() ? " [x]" : "");
        QTest::keyClick(pane->cmdSync, Qt::Key_Down);
        QTest::keyClick(pane->cmdSync, Qt::Key_Return);
        return entries;
    }
    std::unique_ptr<TfmBibleView> pane, other;
    QStringList told;
};

TEST_F(PaneSync, TheButtonStaysOffWhileNothingIsFollowed)
{
    ASSERT_TRUE(SyncButton());
    EXPECT_EQ(SyncButton()->menu(), pane->cmdSync);
    ClickSync();
    EXPECT_FALSE(pane->actSync->isChecked());
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], "Choose the Bible views to synchronize with from the drop-down list of this button first.");
}

TEST_F(PaneSync, TheDropDownLinksAndUnlinksTheOtherPanes)
{
    EXPECT_EQ(ChooseFirstPane(), QStringList{"Second Bible view"}) << "only the other pane is offered";
    EXPECT_EQ(pane->LinkedViews, std::vector<TfmBibleView*>{other.get()});
    EXPECT_TRUE(pane->actSync->isChecked());

    ClickSync();  // off, the link stays
    EXPECT_FALSE(pane->actSync->isChecked());
    ClickSync();
    EXPECT_TRUE(pane->actSync->isChecked()) << "a pane is followed: the button may be on";
    EXPECT_TRUE(told.isEmpty());

    EXPECT_EQ(ChooseFirstPane(), QStringList{"Second Bible view [x]"});
    EXPECT_TRUE(pane->LinkedViews.empty());
    EXPECT_FALSE(pane->actSync->isChecked()) << "the last link gone switches following off";
    EXPECT_TRUE(other->LinkedViews.empty()) << "links go one way";
}

} // namespace
