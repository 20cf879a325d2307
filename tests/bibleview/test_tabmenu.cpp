// The tab menu and tab icons: which tabs offer a menu, coloured icons and flags kept in
// the pane's section across a restart, picture files scaled to the tab-icon size, the
// flag palette's empty cells and language hints, the bar colour and the icon actions for
// every tab.
#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>
#include "BibleViewFixture.h"
#include "CoreFakes.h"
#include "TMyToolPalette.h"
#include "TdataModViews.h"
#include "zvMessageBox.h"

using namespace BibleViewTest;

namespace {

// Builds a Bible pane on one config section and checks it from three sides: what the tab menu
// holds, which icon and caption style a tab button carries, and what is written to the section.
// The fixture erases the section before it makes the pane, so a test sees only settings it made
// itself. Restart saves the pane, destroys it and builds another, so an icon found afterwards came
// through the config. Flag tests depend on the two small pictures written during setup.
const char* const Section = "tlbx.tabmenu1";

// The middle of a palette cell by its place, whether or not it holds an item.
QPoint GridCentre(TMyToolPalette* palette, int column, int row)
{
    const QSize cell = palette->CellSize();
    // Half a cell is added to land inside the cell and off its border: with cells of 20 by 16,
    // column 3 and row 1 give (70, 24).
    return {column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2};
}

class TabMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        // The config outlives a single test, so an icon left by an earlier one would be loaded
        // into the pane made below.
        GetConfig()->EraseSection(Section);
        // Flag pictures for the English and Spanish flags only.
        const QString folder = ZvTest::MakeTempDir("tabflags");
        for (const char* country : {"gb", "es"}) {
            // The restart test expects exactly 16 by 11 back, so a flag of this size must reach
            // the tab unscaled.
            QImage flag(16, 11, QImage::Format_ARGB32);
            flag.fill(Qt::blue);
            flag.save(folder + "/" + country + ".png");
        }
        TdataModViews::SetFlagFolder(folder);
        pane = Pane();
    }
    // The reply function may capture locals of the test body, as the last test does, so it is
    // dropped before anything can call it again.
    void TearDown() override { ZvTest::AnswerBoxes(nullptr); }
    std::unique_ptr<TfmBibleView> Pane()
    {
        auto p = MakePane(Section);
        p->show();
        // Pending show and layout events run here, so the tab buttons have their places before a
        // test clicks on them.
        QCoreApplication::processEvents();
        return p;
    }
    // The pane is saved and made again from its section, as at the next start.
    void Restart()
    {
        pane->SaveState(*GetConfig(), Section);
        // The old pane goes first. Plain assignment would build the new pane while the old one was
        // still alive on the same section.
        pane.reset();
        pane = Pane();
    }
    // Looked up afresh on each call, because the actions of the previous pane are gone after
    // Restart.
    QAction* Tab(TVolume* v) { return pane->FindTabByVolume(v); }
    QString CaptionStyle(TVolume* v) { return pane->TabButton(Tab(v))->styleSheet(); }
    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
};

TEST_F(TabMenu, RightClickOnATabOpensItsMenu)
{
    QTest::mouseClick(pane->TabButton(Tab(s->Kjv())), Qt::RightButton);
    QMenu* menu = pane->TabMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    QStringList titles;
    // The menu's heading is a label widget, so it is searched for among the child labels and not
    // in the action texts.
    for (QLabel* l : menu->findChildren<QLabel*>())
        titles << l->text();
    EXPECT_TRUE(titles.contains("Options for: [" + s->Kjv()->ShortTitle + "]")) << titles.join('|').toStdString();
    QAction* noIcon = menu->findChild<QAction*>("cmdNoIcon");
    ASSERT_TRUE(noIcon);
    EXPECT_FALSE(noIcon->isEnabled()) << "the tab has no icon to remove";
    // Hidden before the next click, so that the visibility check below proves that the second
    // click opened a menu.
    menu->hide();

    QTest::mouseClick(pane->TabButton(pane->FindTabByKind(vtParallel)), Qt::RightButton);
    ASSERT_TRUE(pane->TabMenu()->isVisible());
    EXPECT_TRUE(pane->TabMenu()->actions().contains(pane->actParHorizontal));
    EXPECT_TRUE(pane->TabMenu()->actions().contains(pane->actParallelSelect));
    EXPECT_FALSE(pane->TabMenu()->findChild<QAction*>("cmdNoIcon")) << "no icon commands for Compare";
    pane->TabMenu()->hide();
}

// Three tabs with different roles: Kjv gets a colour, Web gets a flag, and Rv stays untouched to
// show that icons do not spread to other tabs.
TEST_F(TabMenu, IconsColoursAndFlagsAreKeptAcrossARestart)
{
    pane->SetTabIcon(Tab(s->Kjv()), TfmBibleView::TTabIconList::Colors, 10);
    pane->SetTabIcon(Tab(s->Web()), TfmBibleView::TTabIconList::Flags, 12);
    EXPECT_EQ(GetConfig()->ReadInteger(Section, "color.idx." + s->Kjv()->Name, -1), 10);
    EXPECT_TRUE(CaptionStyle(s->Kjv()).contains(ToQColor(TfmBibleView::TabPaletteColor(2)).name()))
        << "colour 10 takes palette colour 10 mod 8";
    EXPECT_FALSE(GetConfig()->ValueExists(Section, "color.idx." + s->Web()->Name)) << "a flag stores only the icon";
    EXPECT_TRUE(CaptionStyle(s->Web()).isEmpty());

    Restart();
    EXPECT_FALSE(Tab(s->Kjv())->icon().isNull());
    EXPECT_FALSE(Tab(s->Web())->icon().isNull());
    EXPECT_TRUE(Tab(s->Rv())->icon().isNull());
    EXPECT_TRUE(CaptionStyle(s->Kjv()).contains(ToQColor(TfmBibleView::TabPaletteColor(2)).name()));
    EXPECT_EQ(pane->TabIconImage(Tab(s->Web())).size(), QSize(16, 11));

    // Setting None must delete both the colour index and the stored picture; the second restart
    // shows that neither comes back.
    pane->SetTabIcon(Tab(s->Kjv()), TfmBibleView::TTabIconList::None, -1);
    EXPECT_FALSE(GetConfig()->ValueExists(Section, "color.idx." + s->Kjv()->Name));
    EXPECT_FALSE(GetConfig()->ValueExists(Section, "icon.png." + s->Kjv()->Name));
    Restart();
    EXPECT_TRUE(Tab(s->Kjv())->icon().isNull());
    EXPECT_TRUE(CaptionStyle(s->Kjv()).isEmpty());
}

TEST_F(TabMenu, IconFilesAreScaledToTheTabIconSize)
{
    const QString dir = ZvTest::MakeTempDir("tabicons");
    // At 4:3 this picture fits the icon width as 64 / 4 = 16 by 48 / 4 = 12, which shows that the
    // proportions are kept.
    QImage big(64, 48, QImage::Format_ARGB32);
    big.fill(Qt::green);
    ASSERT_TRUE(big.save(dir + "/big.png"));
    ASSERT_TRUE(big.save(dir + "/big.bmp"));
    QFile junk(dir + "/junk.png");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name ends in .png but the bytes are no image, so the refusal has to come from decoding
    // and not from the extension.
    junk.write("not a picture");
    junk.close();
    struct Case {
        const char* name;
        const char* file;
        bool ok;
    } const cases[] = {
        {"large PNG", "big.png", true},
        {"bitmap", "big.bmp", true},
        {"unreadable picture", "junk.png", false},
        {"other kind", "big.txt", false},
    };
    for (const Case& c : cases) {
        // Cleared for each row; otherwise the icon of an accepted file would still be there when a
        // refused one is checked.
        pane->SetTabIcon(Tab(s->Rv()), TfmBibleView::TTabIconList::None, -1);
        EXPECT_EQ(pane->SetTabIconFromFile(Tab(s->Rv()), dir + "/" + c.file), c.ok) << c.name;
        const QImage icon = pane->TabIconImage(Tab(s->Rv()));
        if (c.ok) {
            EXPECT_EQ(icon.size(), QSize(16, 12)) << c.name;
            QImage stored;
            // Decoded as PNG for both accepted rows, so a bitmap source must have been converted
            // before it was stored.
            stored.loadFromData(GetConfig()->ReadBinaryStream(Section, "icon.png." + s->Rv()->Name), "PNG");
            EXPECT_EQ(stored.size(), QSize(16, 12)) << c.name << ": the scaled picture is stored";
        } else {
            EXPECT_TRUE(icon.isNull()) << c.name;
        }
    }
}

// The 9 by 9 grid has 81 cells for 77 flags. Counting along the rows, the last flag has index 76
// and cell (8, 8) would be index 80.
TEST_F(TabMenu, FlagCellsPastTheLastFlagAreEmptyAndDoNothing)
{
    QMenu* menu = pane->BuildTabMenu(Tab(s->Kjv()));
    auto* flags = menu->findChild<TMyToolPalette*>("palFlags");
    ASSERT_TRUE(flags);
    EXPECT_EQ(flags->ColCount(), 9);
    EXPECT_EQ(flags->RowCount(), 9);
    EXPECT_EQ(flags->GetItemCount(), 77);
    EXPECT_FALSE(flags->CellVisible(8, 8));
    // Given its full preferred size, so that the click positions computed below fall inside the
    // widget.
    flags->resize(flags->sizeHint());
    flags->show();
    QTest::mouseClick(flags, Qt::LeftButton, {}, GridCentre(flags, 8, 8));
    EXPECT_TRUE(Tab(s->Kjv())->icon().isNull()) << "an empty cell sets nothing";
    QTest::mouseClick(flags, Qt::LeftButton, {}, flags->CellRect(12).center());
    EXPECT_FALSE(Tab(s->Kjv())->icon().isNull()) << "the English flag";
}

TEST_F(TabMenu, IconActionsOfferTheToolbarOutsideTheListView)
{
    auto offered = [this] {
        // Built anew on every call, so the answer reflects the view type at that moment. A missing
        // submenu also counts as not offered.
        QMenu* menu = pane->BuildTabMenu(Tab(s->Kjv()));
        auto* icons = menu->findChild<QMenu*>("mnuIconActions");
        return icons && icons->actions().contains(pane->actShowHideViewerIcons);
    };
    EXPECT_TRUE(offered()) << "single view";
    pane->FindTabByKind(vtList)->trigger();
    ASSERT_EQ(pane->ViewType(), vtList);
    EXPECT_FALSE(offered()) << "list view";
}

// Cells are numbered along the rows, nine to a row: column 3 of row 1 is 1 * 9 + 3 = 12, the index
// the other tests use for English, and column 4 of row 8 is 76, the last flag.
TEST_F(TabMenu, FlagCellsNameTheirLanguage)
{
    QMenu* menu = pane->BuildTabMenu(Tab(s->Kjv()));
    auto* flags = menu->findChild<TMyToolPalette*>("palFlags");
    ASSERT_TRUE(flags);
    flags->resize(flags->sizeHint());
    flags->show();
    struct Case {
        const char* name;
        int column, row;
        QString hint;
    } const cases[] = {
        {"the first flag", 0, 0, "Afrikaans (afr)"},
        {"English", 3, 1, "English (eng)"},
        {"the last flag", 4, 8, "Catalan (cat)"},
        {"an empty cell past the last flag", 8, 8, ""},
    };
    for (const Case& c : cases) {
        QToolTip::hideText();
        // Tooltips do not vanish at once. Without the wait, the empty cell could be judged by the
        // hint of the row before it.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint at = GridCentre(flags, c.column, c.row);
        QHelpEvent hover(QEvent::ToolTip, at, flags->mapToGlobal(at));
        QApplication::sendEvent(flags, &hover);
        // A hidden tooltip is read as an empty string, which is what the empty cell must give.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.hint) << c.name;
    }
    QToolTip::hideText();
}

TEST_F(TabMenu, BarColourAndIconActionsForEveryTab)
{
    pane->SetBarColorCell(3);
    EXPECT_NE(pane->BarColor(), clNone);
    // Cell 8 replaces the choice of cell 3 before the save, so the stored number belongs to cell
    // 8.
    pane->SetBarColorCell(8);
    pane->SaveState(*GetConfig(), Section);
    EXPECT_EQ(GetConfig()->ReadInteger(Section, "dbv.bibles.tlb.backcolor", 0), 536870911);

    // Captured by reference below, so changing this variable changes the reply without installing
    // the function again.
    int answer = IDCANCEL;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        EXPECT_EQ(r.type & MB_DEFMASK, uint32_t(MB_DEFBUTTON2)) << "Cancel is the default";
        return answer;
    });
    pane->IconActionForAllTabs(true);
    EXPECT_TRUE(Tab(s->Kjv())->icon().isNull()) << "cancelled";
    answer = IDOK;
    pane->IconActionForAllTabs(true);
    EXPECT_FALSE(Tab(s->Kjv())->icon().isNull()) << "English flag";
    EXPECT_FALSE(Tab(s->Rv())->icon().isNull()) << "Spanish flag";
    // The reply is still IDOK here, so a confirmation box would not stop the removal.
    pane->IconActionForAllTabs(false);
    for (TVolume* v : {s->Kjv(), s->Rv(), s->Web()})
        EXPECT_TRUE(Tab(v)->icon().isNull()) << v->ShortTitle;
}

} // namespace
