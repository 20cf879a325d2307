// The shared verse-link menu: ranges keep their length when added to a list, the list
// entry follows the number of Bible panes, and "Copy and paste to editor" pastes only
// what its own copy put on the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include "BibleViewFixture.h"
#include "TdataModPopupVerses.h"
#include "../render/StudyToolsSpy.h"

using namespace BibleViewTest;

namespace {

uint32_t Packed(int first, int further)
{
    return uint32_t(first) | (uint32_t(further) << 16);
}

// The panes of a main window as the menu sees them: the test says which there are and
// records what is sent to them.
class TTestTargets : public IVerseMenuTargets {
public:
    std::vector<TTarget> EditableStudyPanes() const override { return Editors; }
    std::vector<TTarget> BiblePanes() const override { return Bibles; }
    void PasteToEditor(QWidget* pane) override { Pasted.push_back(pane); }
    void AddVersesToActivePane(const std::vector<uint32_t>& packed, const TVolumes&) override { Packed = packed; }
    void AddRangeToPane(QWidget* pane, const TBCVR& range, TVolume*) override { Added.push_back({pane, range}); }
    TVolume* CurrentVolume() const override { return nullptr; }

    std::vector<TTarget> Editors, Bibles;
    std::vector<QWidget*> Pasted;
    std::vector<uint32_t> Packed;
    std::vector<std::pair<QWidget*, TBCVR>> Added;
};

class PopupVerses : public ::testing::Test {
protected:
    void SetUp() override { TSamples::Get(); }
    TdataModPopupVerses& menu = TdataModPopupVerses::Instance();
    TTestTargets targets;
    TProvided<IVerseMenuTargets> provided{&targets};
};

} // namespace

TEST_F(PopupVerses, RangesKeepTheirWholeLength)
{
    struct Case {
        const char* name;
        TBCVR range;
        uint32_t packed;
    } cases[] = {
        {"one verse", {MakeBcv(43, 3, 16), 0}, Packed(Vi(43, 3, 16), 0)},
        {"three verses", {MakeBcv(43, 3, 16), MakeBcv(43, 3, 18)}, Packed(Vi(43, 3, 16), 2)},
        // 291 verses: a count byte would have cut it to Genesis 10:21.
        {"Genesis 1:1-10:32", {MakeBcv(1, 1, 1), MakeBcv(1, 10, 32)}, Packed(1, Vi(1, 10, 32) - 1)},
        {"over a book's end", {MakeBcv(1, 50, 26), MakeBcv(2, 1, 2)}, Packed(Vi(1, 50, 26), 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdataModPopupVerses::PackRanges({c.range}), std::vector<uint32_t>{c.packed}) << c.name;

    menu.PreparePopup({{MakeBcv(1, 1, 1), MakeBcv(1, 10, 32)}}, nullptr, {TSamples::Get().Kjv()});
    ASSERT_TRUE(menu.mnuPasteToList->isVisible());
    menu.mnuPasteToList->trigger();
    const std::vector<uint32_t>& added = targets.Packed;
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(int(added[0] & 0xFFFF) + int(added[0] >> 16), Vi(1, 10, 32));
}

TEST_F(PopupVerses, ListEntryFollowsTheNumberOfBiblePanes)
{
    QWidget a, b;
    targets.Bibles = {{&a, "Bible view 1"}};
    const TBCVR range{MakeBcv(43, 3, 16), 0};
    menu.PreparePopup({range}, nullptr, {});
    EXPECT_TRUE(menu.mnuPasteToList->isVisible());
    EXPECT_FALSE(menu.mnuPasteToListMulti->menuAction()->isVisible());
    EXPECT_TRUE(menu.lblVerses->text().startsWith("John 3:16 [")) << menu.lblVerses->text();

    targets.Bibles.push_back({&b, "Bible view 2"});
    menu.PreparePopup({range}, nullptr, {});
    EXPECT_FALSE(menu.mnuPasteToList->isVisible());
    ASSERT_TRUE(menu.mnuPasteToListMulti->menuAction()->isVisible());
    ASSERT_EQ(menu.mnuPasteToListMulti->actions().size(), 2);
    EXPECT_EQ(menu.mnuPasteToListMulti->actions()[1]->text(), "Bible view 2");
    menu.mnuPasteToListMulti->actions()[1]->trigger();
    ASSERT_EQ(targets.Added.size(), 1u);
    EXPECT_EQ(targets.Added[0].first, &b);
    EXPECT_EQ(targets.Added[0].second, range);
}

TEST_F(PopupVerses, PastesOnlyWhatItsOwnCopyPlaced)
{
    QWidget editor;
    bool copyWrites = true;
    targets.Editors = {{&editor, "Notes"}};
    ZvTest::TStudyToolsSpy tools;
    tools.OnCopyRanges = [&] {
        if (copyWrites)
            QApplication::clipboard()->setText(QStringLiteral("John 3:16 ..."));
    };
    QMenu target;
    menu.FillSendToEditorItems({{MakeBcv(43, 3, 16), 0}}, &target, {TSamples::Get().Kjv()});
    ASSERT_TRUE(target.isEnabled());
    ASSERT_EQ(target.actions().size(), 1);
    EXPECT_EQ(target.actions()[0]->text(), "Notes");

    target.actions()[0]->trigger();
    EXPECT_EQ(targets.Pasted, std::vector<QWidget*>{&editor});
    // A copy that wrote nothing (cancelled, failed) must not paste the old clipboard.
    copyWrites = false;
    target.actions()[0]->trigger();
    EXPECT_EQ(targets.Pasted.size(), 1u);

    targets.Editors.clear();
    menu.FillSendToEditorItems({{MakeBcv(43, 3, 16), 0}}, &target, {});
    EXPECT_FALSE(target.isEnabled()) << "no editable study pane: nothing to paste into";
}
