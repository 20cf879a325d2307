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

class PopupVerses : public ::testing::Test {
protected:
    void SetUp() override { TSamples::Get(); }
    void TearDown() override { TdataModPopupVerses::InstallHooks({}); }
    TdataModPopupVerses& menu = TdataModPopupVerses::Instance();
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

    std::vector<uint32_t> added;
    TdataModPopupVerses::InstallHooks({.AddVersesToActivePane = [&](const std::vector<uint32_t>& p, const TVolumes&) {
        added = p;
    }});
    menu.PreparePopup({{MakeBcv(1, 1, 1), MakeBcv(1, 10, 32)}}, nullptr, {TSamples::Get().Kjv()});
    ASSERT_TRUE(menu.mnuPasteToList->isVisible());
    menu.mnuPasteToList->trigger();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(int(added[0] & 0xFFFF) + int(added[0] >> 16), Vi(1, 10, 32));
}

TEST_F(PopupVerses, ListEntryFollowsTheNumberOfBiblePanes)
{
    QWidget a, b;
    std::vector<TdataModPopupVerses::TTarget> panes{{&a, "Bible view 1"}};
    std::vector<std::pair<QWidget*, TBCVR>> added;
    TdataModPopupVerses::InstallHooks({.GetBiblePanes = [&] { return panes; },
                                       .AddRangeToPane = [&](QWidget* p, const TBCVR& r, TVolume*) {
                                           added.push_back({p, r});
                                       },
                                       .DefaultVolume = [] { return TSamples::Get().Kjv(); }});
    const TBCVR range{MakeBcv(43, 3, 16), 0};
    menu.PreparePopup({range}, nullptr, {});
    EXPECT_TRUE(menu.mnuPasteToList->isVisible());
    EXPECT_FALSE(menu.mnuPasteToListMulti->menuAction()->isVisible());
    EXPECT_TRUE(menu.lblVerses->text().startsWith("John 3:16 [")) << menu.lblVerses->text();

    panes.push_back({&b, "Bible view 2"});
    menu.PreparePopup({range}, nullptr, {});
    EXPECT_FALSE(menu.mnuPasteToList->isVisible());
    ASSERT_TRUE(menu.mnuPasteToListMulti->menuAction()->isVisible());
    ASSERT_EQ(menu.mnuPasteToListMulti->actions().size(), 2);
    EXPECT_EQ(menu.mnuPasteToListMulti->actions()[1]->text(), "Bible view 2");
    menu.mnuPasteToListMulti->actions()[1]->trigger();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, &b);
    EXPECT_EQ(added[0].second, range);
}

TEST_F(PopupVerses, PastesOnlyWhatItsOwnCopyPlaced)
{
    QWidget editor;
    int pastes = 0;
    bool copyWrites = true;
    TdataModPopupVerses::InstallHooks({.GetEditableBookPanes = [&] {
                                           return std::vector<TdataModPopupVerses::TTarget>{{&editor, "Notes"}};
                                       },
                                       .PasteToEditor = [&](QWidget* p) { pastes += p == &editor; }});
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
    EXPECT_EQ(pastes, 1);
    // A copy that wrote nothing (cancelled, failed) must not paste the old clipboard.
    copyWrites = false;
    target.actions()[0]->trigger();
    EXPECT_EQ(pastes, 1);

    TdataModPopupVerses::InstallHooks({});
    menu.FillSendToEditorItems({{MakeBcv(43, 3, 16), 0}}, &target, {});
    EXPECT_FALSE(target.isEnabled()) << "no editable study pane: nothing to paste into";
}
