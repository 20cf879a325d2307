// The verse box's drop-down button opens the Bible menu, and a verse picked there shows in
// the active Bible pane: the main window's verse-reference box, as the program starts it.
#include <QAction>
#include <QTest>
#include "ShellFixture.h"
#include "TBibleMenu.h"
#include "TVerseSelectEdit.h"

namespace {

void Click(TBibleMenuGrid* level, int cell)
{
    ASSERT_TRUE(level && level->isVisible());
    QTest::mouseClick(level, Qt::LeftButton, {}, level->CellRect(cell).center());
}

class BibleMenu : public PortableProgram {};

TEST_F(BibleMenu, PickingAVerseShowsItInTheActiveBiblePane)
{
    TMainReaderForm* main = StartShown();
    TVerseSelectEdit* edit = main->txtVRef;
    auto* menu = qobject_cast<TBibleMenu*>(edit->BibleMenu());
    ASSERT_NE(menu, nullptr) << "every verse box of the program has the Bible menu";
    ASSERT_NE(edit->DropDownButton(), nullptr);
    edit->DropDownButton()->trigger();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->CellCount(), 66) << "the books are built as the menu opens";
    Click(menu, 42);
    Click(menu->ChapterLevel(), 2);
    Click(menu->VerseLevel(), 15);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_NE(main->GetActiveBiblePane(), nullptr);
    EXPECT_EQ(main->GetActiveBiblePane()->GetVerseAbsolute(), BcvToVerseIndex(MakeBcv(43, 3, 16)));
    EXPECT_EQ(edit->text(), GlobalUtils::VerseRangeToDisplayText(BcvToVerseIndex(MakeBcv(43, 3, 16)), 3, 0));
}

} // namespace
