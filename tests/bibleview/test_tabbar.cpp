// The pane's volume tabs: which tabs stay visible when the row is narrow, wrapping onto
// rows, the chevron list, separators, coloured icons and the tab options in settings.
#include <gtest/gtest.h>
#include <QAction>
#include <QFrame>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "BibleViewFixture.h"
#include "TVolumeTabBar.h"

using namespace BibleViewTest;

namespace {

// Checks how the tab row shares out its width: which tabs stay, which move to the chevron list,
// when they wrap, and how captions, colours and icons are set. A test writes its options to the
// section, builds a pane that loads them, then usually narrows the row and looks at the buttons.
// Widths are worked out from the buttons' own size hints, so the expectations do not hang on a
// font. The order matters: options written after the pane is built have no effect until LoadState
// runs again.
const char* const Section = "tlbx.tabs1";

class TabBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        GetConfig()->EraseSection(Section);
    }
    // Called by each test instead of SetUp, because the options must be in the section before the
    // pane loads them. The events are run so that the first layout is done when the pane is handed
    // over.
    std::unique_ptr<TfmBibleView> Pane()
    {
        auto pane = MakePane(Section);
        pane->show();
        QCoreApplication::processEvents();
        return pane;
    }
    // The size hint is the width the tab asks for, which holds for hidden tabs too, unlike the
    // width the last layout gave it.
    static int Width(TfmBibleView& pane, QAction* tab) { return pane.TabButton(tab)->sizeHint().width(); }
    // Narrows the tab row to the given width (the pane's other items keep theirs).
    static void Narrow(TfmBibleView& pane, int width)
    {
        pane.tabsVolumes->resize(width, pane.tabsVolumes->height());
        pane.tabsVolumes->Relayout();
    }
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents;
    // isVisible() would also depend on the whole pane being on screen.
    static bool Shown(TfmBibleView& pane, QAction* tab) { return !pane.TabButton(tab)->isHidden(); }
    TSamples* s = nullptr;
};

} // namespace

TEST_F(TabBar, NarrowRowKeepsTheCheckedAndStickyTabs)
{
    auto pane = Pane();
    QAction* web = pane->FindTabByVolume(s->Web());
    QAction* compare = pane->FindTabByKind(vtParallel);
    QAction* list = pane->FindTabByKind(vtList);
    web->trigger();
    ASSERT_EQ(pane->CurrentVolume(), s->Web());
    EXPECT_TRUE(pane->tabsVolumes->HiddenTabs().empty()) << "a wide pane shows every tab";
    EXPECT_TRUE(pane->tabsVolumes->Chevron()->isHidden());

    // Exactly the checked tab, the two sticky tabs and the chevron fit. With tabs of 60, 70 and 40
    // and a chevron of 20 the row is 190 wide, and not a pixel is left for a fourth tab.
    const int room = Width(*pane, web) + Width(*pane, compare) + Width(*pane, list) +
                     pane->tabsVolumes->Chevron()->sizeHint().width();
    Narrow(*pane, room);
    EXPECT_EQ(pane->tabsVolumes->HiddenTabs(),
              (std::vector<QAction*>{pane->FindTabByVolume(s->Kjv()), pane->FindTabByVolume(s->Rv())}));
    EXPECT_FALSE(pane->tabsVolumes->Chevron()->isHidden());
    // The shown tabs keep the bar's order, one after the other.
    EXPECT_LT(pane->TabButton(web)->x(), pane->TabButton(compare)->x());
    EXPECT_EQ(pane->TabButton(compare)->x(), pane->TabButton(web)->geometry().right() + 1);

    // A click on another tab moves that one into view instead of the old one.
    pane->FindTabByVolume(s->Kjv())->trigger();
    // The row is still just as narrow and was full, so KJV can only appear if Web gives up its
    // place; Compare and List must not be the ones to go.
    EXPECT_TRUE(Shown(*pane, pane->FindTabByVolume(s->Kjv())));
    EXPECT_TRUE(Shown(*pane, compare));
    EXPECT_TRUE(Shown(*pane, list));
}

TEST_F(TabBar, WithoutStickyOrMovingTheRightmostTabsGoFirst)
{
    GetConfig()->WriteBool(Section, "dbv.tab.moveitems", false);
    GetConfig()->WriteBool(Section, "dbv.tab.list.sticky", false);
    auto pane = Pane();
    QAction* web = pane->FindTabByVolume(s->Web());
    QAction* compare = pane->FindTabByKind(vtParallel);
    QAction* list = pane->FindTabByKind(vtList);
    web->trigger();
    // The same width as in the test before, so a different outcome can only come from the two
    // options switched off above.
    Narrow(*pane, Width(*pane, web) + Width(*pane, compare) + Width(*pane, list) +
                      pane->tabsVolumes->Chevron()->sizeHint().width());
    EXPECT_FALSE(Shown(*pane, list)) << "List is no longer kept";
    EXPECT_TRUE(Shown(*pane, compare)) << "Compare still is";
    EXPECT_FALSE(Shown(*pane, web)) << "the used tab is not moved into view";
    EXPECT_TRUE(web->isChecked());
}

TEST_F(TabBar, MultilineWrapsEveryTabOntoRows)
{
    GetConfig()->WriteBool(Section, "dbv.tab.multiline", true);
    auto pane = Pane();
    ASSERT_TRUE(pane->tabsVolumes->Multiline());
    EXPECT_EQ(pane->tabsVolumes->RowCount(), 1);
    const int oneRow = pane->tabsVolumes->sizeHint().height();
    QAction* list = pane->FindTabByKind(vtList);
    // Too narrow for two tabs side by side, so each of the five takes a row. If one row asks for
    // 24 pixels, the bar must now ask for 120.
    Narrow(*pane, Width(*pane, list) + 4);
    EXPECT_TRUE(pane->tabsVolumes->HiddenTabs().empty());
    EXPECT_TRUE(pane->tabsVolumes->Chevron()->isHidden());
    EXPECT_EQ(pane->tabsVolumes->RowCount(), 5) << "three Bibles, Compare and List, one a row";
    EXPECT_EQ(pane->tabsVolumes->sizeHint().height(), 5 * oneRow) << "the bar asks for the rows' height";
    EXPECT_GT(pane->TabButton(list)->y(), pane->TabButton(pane->FindTabByVolume(s->Kjv()))->y());

    // In the pane the bar grows to hold the rows (narrower than its tabs side by side).
    pane->resize(200, 600);
    QCoreApplication::processEvents();
    const int rows = pane->tabsVolumes->RowCount();
    EXPECT_GT(rows, 1);
    EXPECT_GE(pane->tabsVolumes->height(), rows * oneRow);
    EXPECT_GE(pane->tlbxBibles->height(), rows * oneRow);

    pane->tabsVolumes->SetMultiline(false);
    EXPECT_EQ(pane->tabsVolumes->RowCount(), 1);
    EXPECT_FALSE(pane->tabsVolumes->HiddenTabs().empty());
}

TEST_F(TabBar, ChevronListRunsAsSetAndClicksItsTab)
{
    for (bool vertical : {true, false}) {
        GetConfig()->WriteBool(Section, "dbv.tab.vertical.popup", vertical);
        auto pane = Pane();
        // Leaves the chevron and 2 pixels, so at least two tabs are hidden; the direction of the
        // list can be told only from two buttons.
        Narrow(*pane, pane->tabsVolumes->Chevron()->sizeHint().width() + 2);
        const auto hidden = pane->tabsVolumes->HiddenTabs();
        ASSERT_GE(hidden.size(), 2u);
        QFrame* popup = pane->tabsVolumes->OpenChevronList();
        // The buttons come in the order they were added to the popup, so the comparisons below
        // need the list to create them in the order it lays them out.
        const auto buttons = popup->findChildren<QToolButton*>();
        ASSERT_EQ(buttons.size(), qsizetype(hidden.size()));
        if (vertical) {
            EXPECT_GT(buttons[1]->y(), buttons[0]->y());
            EXPECT_EQ(buttons[1]->x(), buttons[0]->x());
        } else {
            EXPECT_GT(buttons[1]->x(), buttons[0]->x());
            EXPECT_EQ(buttons[1]->y(), buttons[0]->y());
        }
        // Clicking a listed tab shows its content like the tab itself.
        QAction* target = buttons.back()->defaultAction();
        QTest::mouseClick(buttons.back(), Qt::LeftButton);
        EXPECT_TRUE(target->isChecked());
        EXPECT_EQ(pane->ViewType(), TfmBibleView::TabData(target)->Kind);
        // The popup is still read after the click, so closing it must hide it and not delete it on
        // the spot.
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(TabBar, TabsAreSeparatedByOnePixel)
{
    auto pane = Pane();
    QToolButton* b = pane->TabButton(pane->FindTabByVolume(s->Rv()));
    const QImage img = b->grab().toImage();
    const QColor sep = TTabButton::SeparatorColor(b->palette());
    // The last pixel column is the separator, column 59 of a tab 60 wide. The second check at row
    // 0 makes sure that the line reaches the top edge.
    EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() / 2).rgb(), sep.rgb());
    EXPECT_EQ(img.pixelColor(img.width() - 1, 0).rgb(), sep.rgb());
}

TEST_F(TabBar, ColouredIconsFollowThePalette)
{
    const auto& icons = TfmBibleView::TabColorIcons();
    ASSERT_EQ(icons.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const QImage img = icons[size_t(i)].pixmap(16, 16).toImage();
        EXPECT_EQ(img.pixelColor(8, 8), ToQColor(TfmBibleView::TabPaletteColor(i))) << i;
    }
}

TEST_F(TabBar, TabOptionsSurviveSaveAndLoad)
{
    struct Case {
        bool multiline, moveItems, verticalPopup, icons;
    };
    // The two cases are opposites in every field, so each option is tried both on and off.
    for (const Case c : {Case{true, false, false, false}, Case{false, true, true, true}}) {
        GetConfig()->EraseSection(Section);
        GetConfig()->WriteBool(Section, "dbv.tab.multiline", c.multiline);
        GetConfig()->WriteBool(Section, "dbv.tab.moveitems", c.moveItems);
        GetConfig()->WriteBool(Section, "dbv.tab.vertical.popup", c.verticalPopup);
        GetConfig()->WriteBool(Section, "dbv.tab.icons", c.icons);
        auto pane = Pane();
        EXPECT_EQ(pane->tabsVolumes->Multiline(), c.multiline);
        EXPECT_EQ(pane->tabsVolumes->VerticalPopup(), c.verticalPopup);
        EXPECT_EQ(pane->tabsVolumes->ShowIcons(), c.icons);
        // Emptied between load and save, so the values read below can come only from the pane.
        // Each read takes the opposite value as its default, so a key that was not written fails
        // the test.
        GetConfig()->EraseSection(Section);
        pane->SaveState(*GetConfig());
        EXPECT_EQ(GetConfig()->ReadBool(Section, "dbv.tab.multiline", !c.multiline), c.multiline);
        EXPECT_EQ(GetConfig()->ReadBool(Section, "dbv.tab.moveitems", !c.moveItems), c.moveItems);
        EXPECT_EQ(GetConfig()->ReadBool(Section, "dbv.tab.vertical.popup", !c.verticalPopup), c.verticalPopup);
        EXPECT_EQ(GetConfig()->ReadBool(Section, "dbv.tab.icons", !c.icons), c.icons);
    }
}

TEST_F(TabBar, ColoursAndIconsComeFromTheSectionAtLoad)
{
    GetConfig()->WriteInteger(Section, "color.idx.kjv", 3);
    GetConfig()->WriteBinaryStream(Section, "icon.png.kjv", ZvTest::PngBytes(12, 12, 0x336699));
    GetConfig()->WriteBinaryStream(Section, "icon.png.web", QByteArray("not a picture"));
    // Index 16 is past the end of the eight icons that TabColorIcons returns; the tab must then
    // come up without a style sheet.
    GetConfig()->WriteInteger(Section, "color.idx.web", 16);
    auto pane = Pane();
    const QAction* kjv = pane->FindTabByVolume(s->Kjv());
    const QAction* web = pane->FindTabByVolume(s->Web());
    EXPECT_EQ(TfmBibleView::TabData(kjv)->ColorIndex, 3);
    EXPECT_TRUE(pane->TabButton(kjv)->styleSheet().contains(ToQColor(TfmBibleView::TabPaletteColor(3)).name()));
    EXPECT_FALSE(kjv->icon().isNull());
    EXPECT_EQ(pane->TabButton(kjv)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(web->icon().isNull()) << "a broken picture gives no icon";
    EXPECT_TRUE(pane->TabButton(web)->styleSheet().isEmpty()) << "the icon palette holds sixteen coloured icons";

    GetConfig()->WriteBool(Section, "dbv.tab.icons", false);
    // The stored KJV picture is still there, so the text-only style comes from the option alone.
    // The action found before is used again, so this relies on LoadState keeping the tab's action.
    pane->LoadState(*GetConfig(), Section);
    EXPECT_EQ(pane->TabButton(kjv)->toolButtonStyle(), Qt::ToolButtonTextOnly) << "icons switched off";
}

// A second Bible of the same title (another copy installed) gets a tab that names its
// file, and so does the first; a title that becomes unique again drops the file name.
TEST_F(TabBar, BiblesOfOneTitleAreToldApartByTheirFiles)
{
    TVolume* kjv = s->Kjv();
    TVolume* web = s->Web();
    const QString webTitle = web->ShortTitle;
    // The sample Bibles are shared with the other tests, so the title is put back by a destructor,
    // which also runs when the test ends early. Declared before the pane, it runs after the pane
    // is gone.
    struct TRestore {
        TVolume* volume;
        QString title;
        ~TRestore() { volume->ShortTitle = title; }
    } restore{web, webTitle};
    web->ShortTitle = kjv->ShortTitle;
    auto pane = Pane();
    auto caption = [&](TVolume* v) { return pane->FindTabByVolume(v)->text(); };
    EXPECT_EQ(caption(kjv), kjv->ShortTitle + " (" + kjv->Name + ")");
    EXPECT_EQ(caption(web), kjv->ShortTitle + " (" + web->Name + ")");
    EXPECT_NE(caption(kjv), caption(web));
    EXPECT_EQ(caption(s->Rv()), s->Rv()->ShortTitle) << "a title of its own stays as it is";

    web->ShortTitle = webTitle;  // renamed by the user
    // Only Web is passed in, yet KJV's caption must change too: the update has to look again at
    // the other tabs that shared the old title.
    pane->UpdateTabCaption(web);
    EXPECT_EQ(caption(web), webTitle);
    EXPECT_EQ(caption(kjv), kjv->ShortTitle) << "the other tab is alone with its title again";
}
