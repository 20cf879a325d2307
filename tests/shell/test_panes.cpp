#include <gtest/gtest.h>
#include "TTntMemIniFile.h"
#include "zvPaneFamilies.h"

namespace {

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
    EXPECT_EQ(PanelsToRestore(ini, BiblePaneFamily()), (QStringList{"_bible_view_dock_7", "_bible_view_dock_1"}));
    // Study panes come back whatever their visibility.
    EXPECT_EQ(PanelsToRestore(ini, StudyPaneFamily()), QStringList{"_book_view_dock_2"});
}

TEST(PaneFamilies, NamesOfEveryFamily)
{
    EXPECT_EQ(BiblePaneFamily().FrameName(3), "_bible_view_3");
    EXPECT_EQ(BiblePaneFamily().PanelName(3), "_bible_view_dock_3");
    EXPECT_EQ(StudyPaneFamily().RestorePrefix(), "tlbx._book_view_dock_");
    EXPECT_EQ(BibleSearchPaneFamily().TemplateSection, "tlbx.searchview.template");
    EXPECT_EQ(BookSearchPaneFamily().DockTemplateSection, "tlbx.booksearchview_dock.template");
}

TEST(PaneFamilies, ActivePaneAfterCloseNeverPointsAtAClosedPane)
{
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
    for (const Case& k : cases)
        EXPECT_EQ(ActiveAfterClose(panes, k.closing, k.active), k.expected) << k.what;
    EXPECT_EQ(ActiveAfterClose(QList<int*>{&a}, &a, &a), nullptr);
}

}
