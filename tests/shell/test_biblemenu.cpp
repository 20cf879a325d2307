#include <gtest/gtest.h>
#include <QAction>
#include <QTest>
#include "TBibleMenu.h"
#include "TVerseSelectEdit.h"
#include "zvConst.h"
#include "zvShellHooks.h"

namespace {

int EnabledCount(const QMenu* m)
{
    int n = 0;
    for (const QAction* a : m->actions())
        n += !a->isSeparator() && a->isEnabled();
    return n;
}

QStringList Captions(const QMenu* m)
{
    QStringList out;
    for (const QAction* a : m->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

TEST(BibleMenu, WithoutRangeEveryLevelIsEnabled)
{
    TBibleMenu menu;
    menu.BuildBooks();
    EXPECT_EQ(EnabledCount(&menu), 66);
    menu.BuildChapters(19);
    EXPECT_EQ(EnabledCount(menu.BookMenu(19)), 150);
    menu.BuildVerses(19, 119);
    EXPECT_EQ(EnabledCount(menu.ChapterMenu(19, 119)), 176);
    EXPECT_EQ(Captions(menu.ChapterMenu(19, 119)).last(), "176");
}

TEST(BibleMenu, ARangeOfOneVerseLeavesOnlyThatPath)
{
    TBibleMenu menu;
    menu.RangeFromVerseIndex = menu.RangeToVerseIndex = 23146;  // Matthew 1:1
    menu.BuildBooks();
    EXPECT_EQ(EnabledCount(&menu), 1);
    EXPECT_EQ(menu.BookMenu(40)->menuAction()->isEnabled(), true);
    EXPECT_EQ(menu.BookMenu(39), nullptr);  // disabled books have no submenu
    menu.BuildChapters(40);
    EXPECT_EQ(EnabledCount(menu.BookMenu(40)), 1);
    EXPECT_EQ(menu.ChapterMenu(40, 2), nullptr);
    menu.BuildVerses(40, 1);
    EXPECT_EQ(EnabledCount(menu.ChapterMenu(40, 1)), 1);
    EXPECT_TRUE(menu.ChapterMenu(40, 1)->actions().first()->isEnabled());
}

TEST(BibleMenu, OpeningAnotherBookLeavesThePreviousOneASubmenu)
{
    TBibleMenu menu;
    menu.BuildBooks();
    menu.BuildChapters(1);
    QMenu* genesis = menu.BookMenu(1);
    const QAction* firstChapter = genesis->actions().first();
    menu.BuildChapters(1);  // the same book again: nothing rebuilt
    EXPECT_EQ(genesis->actions().first(), firstChapter);
    EXPECT_EQ(genesis->actions().size(), 50);
    menu.BuildChapters(2);
    EXPECT_EQ(genesis->actions().size(), 1);
    EXPECT_EQ(menu.BuiltBook(), 2);
    // Reopening the menu rebuilds the books and forgets what was built.
    menu.BuildBooks();
    EXPECT_EQ(menu.BuiltBook(), 0);
}

TEST(BibleMenu, EachLevelHasItsOwnItemSize)
{
    TBibleMenu menu;
    menu.BuildBooks();
    menu.BuildChapters(19);
    menu.BuildVerses(19, 119);
    const int h = menu.ItemHeight();
    EXPECT_GE(h, 15);
    struct Case {
        const char* name;
        QMenu* level;
        int height;
    } const cases[] = {
        {"book", &menu, h},
        {"chapter", menu.BookMenu(19), h + 3},
        {"verse", menu.ChapterMenu(19, 119), h + 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.level) << c.name;
        c.level->ensurePolished();
        EXPECT_EQ(c.level->actionGeometry(c.level->actions().first()).height(), c.height) << c.name;
    }
}

TEST(BibleMenu, PickingAVerseReportsBookChapterAndVerseToTheEdit)
{
    InstallBibleMenuFactory();
    TVerseSelectEdit edit;
    auto* menu = qobject_cast<TBibleMenu*>(edit.BibleMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(edit.DropDownButton(), nullptr);
    int16_t got[3] = {0, 0, 0};
    edit.OnVerseClick = [&](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        got[0] = int16_t(b), got[1] = int16_t(c), got[2] = int16_t(v);
    };
    menu->BuildBooks();
    menu->BuildChapters(43);
    menu->BuildVerses(43, 3);
    menu->ChapterMenu(43, 3)->actions().at(15)->trigger();
    EXPECT_EQ(got[0], 43);
    EXPECT_EQ(got[1], 3);
    EXPECT_EQ(got[2], 16);
    TVerseSelectEdit::BibleMenuFactory = nullptr;
}

}
