// The Bible menu as a user meets it: the books, chapters and verses in columns, a range
// that disables what lies outside it, choosing by mouse and by keys, and its drawing
// (testament colours, verse cells, engraved disabled cells).
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include "TBibleMenu.h"
#include "zvConst.h"

namespace {

// All zeros mean that nothing was picked. The count tells one pick from two equal ones.
struct TPicked {
    int book = 0, chapter = 0, verse = 0, count = 0;
};

class BibleMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = std::make_unique<TBibleMenu>();
        menu->OnVerseClick = [this](TBibleMenu* sender, int16_t b, int16_t c, int16_t v) {
            EXPECT_EQ(sender, menu.get());
            EXPECT_FALSE(menu->isVisible()) << "the menu has closed when the pick arrives";
            // The struct is replaced as a whole, so the old count has to be carried over by hand.
            picked = {b, c, v, picked.count + 1};
        };
    }
    // popup() returns at once, so the test can go on and drive the open menu.
    void Open()
    {
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
    }
    // ASSERT_TRUE needs a function that returns void. Its failure leaves this helper but not the
    // calling test, so callers check the level they get.
    static void Click(TBibleMenuGrid* level, int cell)
    {
        ASSERT_TRUE(level && level->isVisible());
        QTest::mouseClick(level, Qt::LeftButton, {}, level->CellRect(cell).center());
    }
    // Opens the chapters of a book and, when given, the verses of a chapter by clicks.
    TBibleMenuGrid* OpenLevel(int book, int chapter = 0)
    {
        // Cells count from 0 while books and chapters count from 1: book 43 is cell 42. A chapter
        // of 0 stops at the chapter level.
        Open();
        Click(menu.get(), book - 1);
        if (!chapter)
            return menu->ChapterLevel();
        Click(menu->ChapterLevel(), chapter - 1);
        return menu->VerseLevel();
    }
    // The target is looked up again for every key, because Return may open a level and Escape may
    // close one. With no popup open the key goes to the menu itself.
    void Keys(std::initializer_list<Qt::Key> keys)
    {
        // Keys go to the menu the way the window system sends them to the open popup.
        for (Qt::Key k : keys)
            QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : menu.get(), k);
    }
    // Enabled adds 1 or 0 to the sum.
    static int EnabledCount(const TBibleMenuGrid* level)
    {
        int n = 0;
        for (int i = 0; i < level->CellCount(); ++i)
            n += level->Cell(i).Enabled;
        return n;
    }
    // The offset counts from the top left corner of the cell. grab() draws the widget into an
    // image, so other windows on the screen do not matter.
    static QColor Pixel(TBibleMenuGrid* level, int cell, QPoint offset)
    {
        return level->grab().toImage().pixelColor(level->CellRect(cell).topLeft() + offset);
    }
    // Whether some pixel of a cell is within a small distance of the colour.
    static bool CellShows(TBibleMenuGrid* level, int cell, const QColor& colour)
    {
        const QImage image = level->grab().toImage();
        const QRect r = level->CellRect(cell);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are added up, so (10, 110, 10) matches (0, 102, 0)
                // with 28, while black is 102 away and does not. This allows for smoothed text
                // edges.
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue())
                    < 40)
                    return true;
            }
        return false;
    }
    std::unique_ptr<TBibleMenu> menu;
    TPicked picked;
};

TEST_F(BibleMenu, EachLevelFillsItsColumns)
{
    // The book columns 16, 16 and 7 make the 39 books of the Old Testament, and 16 and 11 the 27
    // of the New. Matthew is therefore cell 39 and heads the fourth column, which other tests here
    // build on.
    struct Case {
        const char* name;
        int book;     // 0: the books
        int chapter;  // 0: the chapters of the book
        std::vector<int> columns;
    } const cases[] = {
        {"books: 16 to a column, the New Testament from a column of its own", 0, 0, {16, 16, 7, 16, 11}},
        {"Genesis has 50 chapters", 1, 0, {15, 15, 15, 5}},
        {"Psalms has ten columns of 15 chapters", 19, 0, std::vector<int>(10, 15)},
        {"Obadiah has a single chapter", 31, 0, {1}},
        {"John 3 has 36 verses", 43, 3, {10, 10, 10, 6}},
        {"Psalm 119 has 18 columns of verses, the last with 6", 19, 119,
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 6}},
    };
    for (const Case& c : cases) {
        // For the books the comma expression opens the menu first and then yields it as the level
        // to check.
        TBibleMenuGrid* level = c.book ? OpenLevel(c.book, c.chapter) : (Open(), menu.get());
        ASSERT_TRUE(level && level->isVisible()) << c.name;
        EXPECT_EQ(level->ColumnSizes(), c.columns) << c.name;
        // Each column starts at the top, right of the one before.
        int first = 0;
        // first runs over the top cell of each column: 0, 16, 32, 39 and 55 for the books. The
        // first column has no neighbour to its left to compare with.
        for (const int size : c.columns) {
            if (first > 0) {
                EXPECT_EQ(level->CellRect(first).top(), level->CellRect(0).top()) << c.name;
                EXPECT_GT(level->CellRect(first).left(), level->CellRect(first - 1).right()) << c.name;
            }
            first += size;
        }
        // If the last cell lies inside the widget, the size was computed from all the columns.
        EXPECT_TRUE(level->rect().contains(level->CellRect(level->CellCount() - 1))) << c.name;
        menu->CloseAll();
    }
}

TEST_F(BibleMenu, EachLevelHasItsOwnCellHeight)
{
    TBibleMenuGrid* verses = OpenLevel(19, 119);
    const int h = menu->ItemHeight();
    // Row height depends on the font but has a floor of 15. At that floor chapter cells are 18
    // high and verse cells 20.
    EXPECT_GE(h, 15);
    EXPECT_EQ(menu->CellRect(0).height(), h);
    EXPECT_EQ(menu->ChapterLevel()->CellRect(0).height(), h + 3);
    EXPECT_EQ(verses->CellRect(0).height(), h + 5);
}

TEST_F(BibleMenu, ChoosingAVerseByClicksReachesTheCaller)
{
    TBibleMenuGrid* chapters = OpenLevel(43);
    EXPECT_EQ(chapters->CellCount(), 21);
    // Cell 2 is chapter 3, and cell 15 below is verse 16.
    Click(chapters, 2);
    // The verse level is fetched after the click, because it is the click that opens it.
    TBibleMenuGrid* verses = menu->VerseLevel();
    ASSERT_TRUE(verses->isVisible());
    EXPECT_EQ(verses->CellCount(), 36);
    Click(verses, 15);
    EXPECT_EQ(picked.count, 1);
    EXPECT_EQ(picked.book, 43);
    EXPECT_EQ(picked.chapter, 3);
    EXPECT_EQ(picked.verse, 16);
    EXPECT_FALSE(chapters->isVisible());
    EXPECT_FALSE(verses->isVisible());
}

TEST_F(BibleMenu, SwitchingBooksRebuildsOnlyWhatChanged)
{
    TBibleMenuGrid* chapters = OpenLevel(1);
    const QRect genesis = chapters->geometry();
    Click(menu.get(), 0);  // the same book again: nothing rebuilt, still open
    EXPECT_EQ(menu->BuiltBook(), 1);
    EXPECT_TRUE(chapters->isVisible());
    EXPECT_EQ(chapters->geometry(), genesis);
    // Exodus fills the same chapter widget, so the pointer taken for Genesis stays usable and now
    // shows 40 cells.
    Click(menu.get(), 1);
    EXPECT_EQ(menu->BuiltBook(), 2);
    EXPECT_EQ(chapters->CellCount(), 40);
    EXPECT_TRUE(menu->Cell(0).HasChild) << "Genesis still opens its chapters";
    // The pointer resting on another book opens it after the menu's delay.
    QTest::mouseMove(menu.get(), menu->CellRect(2).center());
    // Polls until the delay has passed, for at most three seconds, so the test depends on no exact
    // time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->BuiltBook() == 3; }, 3000));
    EXPECT_TRUE(chapters->isVisible());
    // Reopening the menu starts again from the books.
    menu->CloseAll();
    Open();
    // Zero means that no book's chapters are built.
    EXPECT_EQ(menu->BuiltBook(), 0);
    EXPECT_FALSE(chapters->isVisible());
}

TEST_F(BibleMenu, ARangeDisablesWhatLiesOutsideIt)
{
    // Verse indexes count from 1 through the whole Bible. With both ends equal, a single verse
    // stays enabled, and with it one chapter and one book.
    menu->RangeFromVerseIndex = menu->RangeToVerseIndex = 23146;  // Matthew 1:1
    Open();
    EXPECT_EQ(EnabledCount(menu.get()), 1);
    EXPECT_TRUE(menu->Cell(39).Enabled);
    EXPECT_FALSE(menu->Cell(38).HasChild) << "disabled books open nothing";
    Click(menu.get(), 38);
    // The chapter level does not exist until a book first opens it, so the click on the disabled
    // cell 38 leaves it null.
    EXPECT_EQ(menu->ChapterLevel(), nullptr);
    Click(menu.get(), 39);
    TBibleMenuGrid* chapters = menu->ChapterLevel();
    EXPECT_EQ(EnabledCount(chapters), 1);
    EXPECT_TRUE(chapters->Cell(0).Enabled);
    Click(chapters, 0);
    TBibleMenuGrid* verses = menu->VerseLevel();
    EXPECT_EQ(EnabledCount(verses), 1);
    Click(verses, 1);  // verse 2: outside, nothing happens
    EXPECT_EQ(picked.count, 0);
    EXPECT_TRUE(verses->isVisible());
    Click(verses, 0);
    EXPECT_EQ(picked.verse, 1);

    // The pick above has closed the menu, so it is opened again to show the cleared range.
    menu->ClearRange();
    Open();
    EXPECT_EQ(EnabledCount(menu.get()), 66) << "without a range everything is enabled";
}

TEST_F(BibleMenu, KeysMoveWithinAndBetweenColumns)
{
    // Right adds a column: book cell 1 becomes 17, and chapter cell 0 becomes 15 and then 30. In
    // the row for the shorter column, End selects 65 and twelve Ups lead to 53, which is row 14 of
    // the column starting at 39. The column to its left has just 7 cells, 32 to 38, so Left lands
    // on 38.
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int books;     // the book cell selected afterwards
        int chapters;  // the chapter cell selected, -1: the chapters are not open
    } const cases[] = {
        {"Down selects the first book", {Qt::Key_Down}, 0, -1},
        {"Up wraps round to the last book", {Qt::Key_Down, Qt::Key_Up}, 65, -1},
        {"Right keeps the row in the next column", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}, 17, -1},
        {"into a shorter column: its last row", {Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                                                 Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                                                 Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Left},
         38, -1},
        {"Left in the first column stays", {Qt::Key_Down, Qt::Key_Left}, 0, -1},
        {"Enter opens the chapters at the first", {Qt::Key_Down, Qt::Key_Return}, 0, 0},
        {"Right across the chapter columns", {Qt::Key_Down, Qt::Key_Return, Qt::Key_Right, Qt::Key_Right}, 0, 30},
        {"Left from the first chapter column goes back",
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Left}, 0, -1},
        {"Escape closes only the chapters", {Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}, 0, -1},
    };
    for (const Case& c : cases) {
        Open();
        // Keys takes an initializer list, which cannot be made from the vector, so the keys are
        // passed one at a time.
        for (Qt::Key k : c.keys)
            Keys({k});
        EXPECT_EQ(menu->Current(), c.books) << c.name;
        EXPECT_TRUE(menu->isVisible()) << c.name;
        TBibleMenuGrid* chapters = menu->ChapterLevel();
        // The chapters may be null, if no key opened them, or merely hidden after Left or Escape;
        // both count as not open.
        if (c.chapters < 0) {
            EXPECT_TRUE(!chapters || !chapters->isVisible()) << c.name;
        } else {
            ASSERT_TRUE(chapters && chapters->isVisible()) << c.name;
            EXPECT_EQ(chapters->Current(), c.chapters) << c.name;
        }
        menu->CloseAll();
    }
}

TEST_F(BibleMenu, KeysPickAVerse)
{
    Open();
    // Genesis, chapter 1, then verse 11 one column to the right.
    Keys({Qt::Key_Down, Qt::Key_Return, Qt::Key_Return, Qt::Key_Right, Qt::Key_Return});
    // Each Return selects the first cell of the level it opens. Verses stand ten to a column, so
    // Right moves from cell 0 to cell 10, which is verse 11.
    EXPECT_EQ(picked.count, 1);
    EXPECT_EQ(picked.book, 1);
    EXPECT_EQ(picked.chapter, 1);
    EXPECT_EQ(picked.verse, 11);
    // On the book level Escape closes the whole menu, and the count staying at 1 shows that no
    // pick was reported.
    Open();
    Keys({Qt::Key_Escape});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(picked.count, 1);
}

TEST_F(BibleMenu, CellsAreDrawnByLevelAndState)
{
    // The start alone limits the range: index 2 is Genesis 1:2. The book and its first chapter
    // keep enabled verses, so OpenLevel can still click through them.
    menu->RangeFromVerseIndex = 2;  // Genesis 1:1 is outside
    TBibleMenuGrid* verses = OpenLevel(1, 1);
    const QPalette pal = menu->palette();
    menu->SetCurrent(0);
    EXPECT_TRUE(CellShows(menu.get(), 0, QColor(0, 102, 0))) << "a selected Old Testament book is green";
    // The probe lies 4 pixels in from the right edge and 4 down from the top of the cell.
    EXPECT_EQ(Pixel(menu.get(), 0, {menu->CellRect(0).width() - 4, 4}), pal.color(QPalette::Highlight))
        << "with the highlight block at its right end";
    menu->SetCurrent(39);
    EXPECT_TRUE(CellShows(menu.get(), 39, QColor(0x80, 0, 0))) << "a selected New Testament book is maroon";
    // The testament colour shows just while a book is selected, so moving the selection must also
    // redraw the old cell.
    EXPECT_FALSE(CellShows(menu.get(), 0, QColor(0, 102, 0))) << "Genesis is no longer selected";

    verses->SetCurrent(0);
    // The refused selection leaves -1, which means that no cell is selected.
    EXPECT_EQ(verses->Current(), -1) << "a disabled verse cannot be selected";
    verses->SetCurrent(4);
    // Probing at half height keeps clear of the top and bottom lines of the cell. At that height x
    // = 1 falls on the left outline and x = 4 inside it.
    const int middle = verses->CellRect(4).height() / 2;
    // The last row probes the outline position of a disabled cell and expects the window colour,
    // which proves that no outline is drawn there.
    struct Case {
        const char* name;
        int cell;
        QPoint at;
        QPalette::ColorRole colour;
    } const cases[] = {
        {"a selected verse is a filled cell", 4, {4, middle}, QPalette::Highlight},
        {"other verses are open cells", 5, {4, middle}, QPalette::Window},
        {"with an outline", 5, {1, middle}, QPalette::WindowText},
        {"a verse outside the range has no cell, only its engraved number", 0, {1, middle}, QPalette::Window},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(verses, c.cell, c.at), pal.color(c.colour)) << c.name;
}

} // namespace
