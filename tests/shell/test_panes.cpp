/*
 * Tests how panes are named, restored from the configuration and kept track of, without starting
 * the program. The family tests feed names and ini text to the functions that draw numbers and
 * choose the panels to bring back. The registry test takes plain named widgets through adding,
 * activating, removing and destroying, and asks the registry after each stage. The last test
 * checks which pane becomes active after a close, using the addresses of integers in place of
 * panes.
 */
#include <gtest/gtest.h>
#include <memory>
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "zvPaneFamilies.h"
#include "zvPaneRegistry.h"

namespace {

// Pane numbers start at 1, and -1 stands for no usable number: an empty or mixed tail, a sign,
// zero, or 99999999999, which does not fit an int.
TEST(PaneFamilies, NumberComesFromACleanTailOnly)
{
    struct Case { const char* name; int number; };
    for (const Case& c : {Case{"_bible_view_dock_7", 7}, Case{"_bible_view_dock_12", 12}, Case{"_bible_view_dock_", -1},
                          Case{"_bible_view_dock_x", -1}, Case{"_bible_view_dock_7a", -1}, Case{"_bible_view_dock_-3", -1},
                          Case{"_bible_view_dock_0", -1}, Case{"_bible_view_dock_99999999999", -1}})
        EXPECT_EQ(PaneNumberFromName(c.name), c.number) << c.name;
}

TEST(PaneFamilies, DrawingANumberSkipsNamesInUse)
{
    // The call leaves the drawn number in the counter. From 0 it passes 1 and 2, which are in use,
    // and gives 3; the next call goes on from there, passes 4 and gives 5.
    int counter = 0;
    const QStringList used{"_bible_view_dock_1", "_bible_view_dock_2", "_bible_view_dock_4"};
    auto inUse = [&](const QString& n) { return used.contains(n); };
    EXPECT_EQ(DrawPaneNumber(counter, BiblePaneFamily(), inUse), 3);
    EXPECT_EQ(DrawPaneNumber(counter, BiblePaneFamily(), inUse), 5);
    EXPECT_EQ(counter, 5);
}

// Regression: a section such as "tlbx._bible_view_dock_x" ended the construction of
// the main window; it is skipped now, like every name without a clean pane number.
TEST(PaneFamilies, RestoresVisibleBiblePanesAndSkipsBadSectionNames)
{
    TTntMemIniFile ini;
    // Of the Bible sections only 7 and 1 qualify: x and 2_3 are no clean numbers, 3 is not
    // visible, 4 has no Visible entry, 5 is spelt with capitals, and _bible_view_7 names a frame
    // and not a dock panel.
    ini.SetText("[tlbx._bible_view_dock_7]\r\nVisible=1\r\n"
                "[tlbx._bible_view_dock_x]\r\nVisible=1\r\n"
                "[tlbx._bible_view_dock_2_3]\r\nVisible=1\r\n"
                "[tlbx._bible_view_dock_3]\r\nVisible=0\r\n"
                "[tlbx._bible_view_dock_4]\r\n"
                "[tlbx._Bible_View_Dock_5]\r\nVisible=1\r\n"
                "[tlbx._bible_view_7]\r\ndbv.x=1\r\n"
                "[tlbx._bible_view_dock_1]\r\nVisible=1\r\n"
                "[tlbx._book_view_dock_2]\r\nVisible=0\r\n"
                "[tlbx._book_view_dock_]\r\n");
    // The result keeps the order of the file, so 7 comes before 1.
    EXPECT_EQ(PanelsToRestore(ini, BiblePaneFamily()), (QStringList{"_bible_view_dock_7", "_bible_view_dock_1"}));
    // Study panes come back whatever their visibility.
    EXPECT_EQ(PanelsToRestore(ini, StudyPaneFamily()), QStringList{"_book_view_dock_2"});
}

// Regression: a layout of 3,000 panes froze the program for over seven minutes.
TEST(PaneFamilies, AtMostThirtyTwoPanesOfAFamilyComeBack)
{
    TTntMemIniFile ini;
    QString text;
    for (int i = 1; i <= 3000; ++i)
        text += QStringLiteral("[tlbx._book_view_dock_%1]\r\n").arg(i);
    ini.SetText(text);
    const QStringList panels = PanelsToRestore(ini, StudyPaneFamily());
    // The limit keeps the first 32 sections in file order and drops 33 to 3000. The fatal check
    // also guards first() and last(), which need a list that is not empty.
    ASSERT_EQ(panels.size(), 32);
    EXPECT_EQ(panels.first(), "_book_view_dock_1");
    EXPECT_EQ(panels.last(), "_book_view_dock_32");
}

TEST(PaneFamilies, NamesOfEveryFamily)
{
    // A pane has one name for its frame and another for its dock panel. These texts are also
    // section and key names in the configuration, so changing one would lose touch with settings
    // already saved under it.
    EXPECT_EQ(BiblePaneFamily().FrameName(3), "_bible_view_3");
    EXPECT_EQ(BiblePaneFamily().PanelName(3), "_bible_view_dock_3");
    EXPECT_EQ(StudyPaneFamily().RestorePrefix(), "tlbx._book_view_dock_");
    EXPECT_EQ(BibleSearchPaneFamily().TemplateSection, "tlbx.searchview.template");
    EXPECT_EQ(BookSearchPaneFamily().DockTemplateSection, "tlbx.booksearchview_dock.template");
    EXPECT_EQ(BibleSearchPaneFamily().ActiveKey(), "active.search.view");
    EXPECT_EQ(StudyPaneFamily().ActiveKey(), "active.book.view");
    // Captions and hints: the Bible pane captions itself later; the search family's
    // text carries the number.
    EXPECT_EQ(BiblePaneFamily().PanelCaption(3), "Bible view");
    EXPECT_EQ(BiblePaneFamily().PaneHint(3), "Bible view [3]");
    EXPECT_EQ(BibleSearchPaneFamily().PanelCaption(3), "Bible Search view [3]");
    EXPECT_EQ(BibleSearchPaneFamily().PaneHint(3), "Bible Search view [3]");
    EXPECT_EQ(StudyPaneFamily().PanelCaption(2), "Book view [2]");
}

// One registry for every family: panes listed family by family in creation order, the
// active pane of each, and panes that are gone never handed out.
TEST(PaneRegistry, ListsPanesByFamilyAndNeverHandsOutAPaneThatLeft)
{
    TPaneRegistry registry;
    QStringList told;
    TPaneRecipe recipe;
    recipe.Notify = [&](QWidget* pane, const TPaneNotice&) { told << pane->objectName(); };
    // The Bible family is added first, and the lists expected below have its panes first too.
    registry.AddFamily(BiblePaneFamily(), recipe);
    registry.AddFamily(BibleSearchPaneFamily(), recipe);
    // Declared after the registry, so it is destroyed before it and takes its child widgets along
    // while the registry still exists.
    QWidget host;
    auto pane = [&](const char* name) {
        auto* w = new QWidget(&host);
        w->setObjectName(name);
        return w;
    };
    QWidget* b1 = pane("b1");
    QWidget* s1 = pane("s1");
    QWidget* b2 = pane("b2");
    auto* panel = new TTbxDockablePanelEx(&host);
    // s1 goes in between the two Bible panes, so the expected order b1, b2, s1 can only come from
    // grouping by family. Only b2 gets a panel, which is why Panels() holds a single entry.
    registry.Add(BiblePaneFamily(), b1, nullptr);
    registry.Add(BibleSearchPaneFamily(), s1, nullptr);
    registry.Add(BiblePaneFamily(), b2, panel);
    registry.Add(BiblePaneFamily(), b2, panel);  // a second Add changes nothing

    EXPECT_EQ(registry.Panes(BiblePaneFamily()), (QList<QWidget*>{b1, b2}));
    EXPECT_EQ(registry.AllPanes(), (QList<QWidget*>{b1, b2, s1})) << "family by family";
    EXPECT_EQ(registry.FamilyOf(s1), &BibleSearchPaneFamily());
    EXPECT_EQ(registry.PanelOf(b2), panel);
    EXPECT_EQ(registry.PaneOf(panel), b2);
    EXPECT_EQ(registry.Panels(), QList<TTbxDockablePanelEx*>{panel});
    registry.Notify(TPaneNotice{TPaneNotice::LanguageChanged});
    EXPECT_EQ(told, (QStringList{"b1", "b2", "s1"}));

    struct Case { QWidget* set; const TPaneFamily* family; QWidget* expected; const char* what; };
    const Case cases[] = {
        {b2, &BiblePaneFamily(), b2, "a pane of the family"},
        {s1, &BiblePaneFamily(), nullptr, "a pane of another family is never the active one"},
        {nullptr, &BiblePaneFamily(), nullptr, "none"},
    };
    for (const Case& c : cases) {
        // The cases build on each other: b2 is active when s1 is tried, so the null result shows
        // that a pane of another family clears the active one and does not leave the old one in
        // place.
        registry.SetActive(*c.family, c.set);
        EXPECT_EQ(registry.Active(*c.family), c.expected) << c.what;
    }

    registry.SetActive(BiblePaneFamily(), b2);
    // The result is the index within the family, not among all panes: b2 stands after b1 and gives
    // 1. A pane that is no longer listed gives -1.
    EXPECT_EQ(registry.Remove(b2), 1) << "its place in the family";
    EXPECT_EQ(registry.Remove(b2), -1);
    EXPECT_EQ(registry.Active(BiblePaneFamily()), nullptr) << "a closed pane is not active";
    EXPECT_EQ(registry.PaneOf(panel), nullptr);

    // A pane destroyed behind the registry's back is gone from every answer.
    registry.SetActive(BiblePaneFamily(), b1);
    // From here on b1 dangles, so the checks below do not use it.
    delete b1;
    EXPECT_TRUE(registry.Panes(BiblePaneFamily()).isEmpty());
    EXPECT_EQ(registry.Active(BiblePaneFamily()), nullptr);
    told.clear();
    registry.Notify(TPaneNotice{TPaneNotice::ColorsChanged});
    // b2 was removed and b1 destroyed, so the notice reaches only s1.
    EXPECT_EQ(told, QStringList{"s1"});
}

TEST(PaneFamilies, ActivePaneAfterCloseNeverPointsAtAClosedPane)
{
    // Only the addresses matter, not the values. gone is left out of the list on purpose, to play
    // an active pane that is no longer known.
    int a = 0, b = 0, c = 0, gone = 0;
    const QList<int*> panes{&a, &b, &c};
    struct Case { int* closing; int* active; int* expected; const char* what; };
    const Case cases[] = {
        {&a, &a, &b, "first and active closes: the former second"},
        {&b, &b, &a, "another active pane closes: the first"},
        {&c, &a, &a, "an inactive pane closes: the active stays"},
        {&a, nullptr, &b, "no active pane: the first remaining"},
        {&b, &gone, &a, "active pane no longer listed: the first remaining"},
    };
    // The list still holds the closing pane at the time of the call. Closing an active b gives a,
    // the first one left, and not its neighbour c.
    for (const Case& k : cases)
        EXPECT_EQ(ActiveAfterClose(panes, k.closing, k.active), k.expected) << k.what;
    // When the only pane closes, none is left to activate and the answer is null.
    EXPECT_EQ(ActiveAfterClose(QList<int*>{&a}, &a, &a), nullptr);
}

}
