// The verse box's drop-down button opens the Bible menu, and a verse picked there reaches
// the box.
#include <gtest/gtest.h>
#include <QAction>
#include <QTest>
#include "TBibleMenu.h"
#include "TVerseSelectEdit.h"
#include "zvShellHooks.h"

namespace {

void Click(TBibleMenuGrid* level, int cell)
{
    ASSERT_TRUE(level && level->isVisible());
    QTest::mouseClick(level, Qt::LeftButton, {}, level->CellRect(cell).center());
}

TEST(BibleMenu, PickingAVerseReportsBookChapterAndVerseToTheEdit)
{
    InstallBibleMenuFactory();
    TVerseSelectEdit edit;
    edit.show();
    auto* menu = qobject_cast<TBibleMenu*>(edit.BibleMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(edit.DropDownButton(), nullptr);
    int16_t got[3] = {0, 0, 0};
    edit.OnVerseClick = [&](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        got[0] = int16_t(b), got[1] = int16_t(c), got[2] = int16_t(v);
    };
    edit.DropDownButton()->trigger();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->CellCount(), 66) << "the books are built as the menu opens";
    Click(menu, 42);
    Click(menu->ChapterLevel(), 2);
    Click(menu->VerseLevel(), 15);
    EXPECT_EQ(got[0], 43);
    EXPECT_EQ(got[1], 3);
    EXPECT_EQ(got[2], 16);
    EXPECT_FALSE(menu->isVisible());
    TVerseSelectEdit::BibleMenuFactory = nullptr;
}

}
