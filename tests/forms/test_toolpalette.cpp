// The text-cell palette's grid maths, its clicks inside a menu, and the colour set.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include "TMyColorSet.h"
#include "TMyToolPalette.h"

namespace {

// Checks a palette that arranges cells in a grid, and a table of named colours. The palette tests
// add items, then compare the column and row counts, cell numbers and sizes that follow from them;
// the menu test sends a simulated click to a cell and reads what the callback received. Cells,
// columns and rows count from 0, while the texts filled in here start at "1". Grid places and
// colours are both addressed by column first, then row.
void Fill(TMyToolPalette& palette, int count)
{
    for (int i = 0; i < count; ++i)
        palette.AddItem(QString::number(i + 1));
}

} // namespace

TEST(ToolPalette, GridFollowsTheCellCount)
{
    struct Case {
        const char* name;
        int cells;
        int rowsPerColumn;  // 0: automatic
        int cols;
        int rows;
    } cases[] = {
        {"10 cells: near-square with at least 3 columns", 10, 0, 3, 4},
        {"100 cells", 100, 0, 5, 20},
        {"a single cell still has the minimum columns", 1, 0, 3, 1},
        {"15 rows per column with 31 cells", 31, 15, 3, 15},
        {"fewer cells than rows per column", 7, 20, 1, 7},
        {"more than 2,000 cells at 20 per column stay within 100 columns", 2500, 20, 100, 25},
    };
    // In the last case 2,500 cells at 20 per column would need 125 columns; the limit of 100 makes
    // each column 25 long instead.
    for (const Case& c : cases) {
        TMyToolPalette palette;
        Fill(palette, c.cells);
        if (c.rowsPerColumn)
            palette.SetRowsPerColumn(c.rowsPerColumn);
        EXPECT_EQ(palette.ColCount(), c.cols) << c.name;
        EXPECT_EQ(palette.RowCount(), c.rows) << c.name;
        EXPECT_GE(palette.ColCount() * palette.RowCount(), c.cells) << c.name << ": every cell has a place";
    }
}

TEST(ToolPalette, NumbersCellsDownColumnsOrAcrossRows)
{
    TMyToolPalette palette;
    Fill(palette, 10);  // 3 columns, 4 rows
    // Column 1 starts after the 4 cells of column 0, so its row 2 holds 1 * 4 + 2 = 6.
    EXPECT_EQ(palette.CellNumber(1, 2), 6) << "down the columns";
    EXPECT_FALSE(palette.CellVisible(2, 2)) << "cell 10 of 10 is past the end";
    palette.SetTopToBottom(false);
    // Row 2 starts after two rows of 3, giving 2 * 3 + 1 = 7; the last cell, 9, now sits at column
    // 0, row 3.
    EXPECT_EQ(palette.CellNumber(1, 2), 7) << "across the rows";
    EXPECT_TRUE(palette.CellVisible(0, 3));
    EXPECT_FALSE(palette.CellVisible(1, 3));
}

TEST(ToolPalette, CellSizeKeepsToItsLimits)
{
    TMyToolPalette palette;
    palette.AddItem(QString(400, u'W'));
    palette.AddItem(QStringLiteral("i"));
    EXPECT_EQ(palette.CellSize().width(), 200) << "wide texts stop at the largest width";
    const int h = palette.CellSize().height();
    EXPECT_GE(h, 12 + 2);
    EXPECT_LE(h, 30);
    // The limit of 200 has to go up first, or the width check below could not pass.
    palette.SetMaxCellWidth(500);
    palette.Images = {QPixmap(16, 40)};
    palette.SetMarginWidth(8);
    EXPECT_EQ(palette.CellSize().height(), 40) << "a picture taller than the text sets the height";
    EXPECT_GT(palette.CellSize().width(), 200);
    palette.ClearItems();
    palette.Images.clear();
    EXPECT_EQ(palette.CellSize(), QSize(0, 0));
    EXPECT_EQ(palette.ColCount(), 0);
}

TEST(ToolPalette, ClickInAMenuReportsTheCellAndClosesTheMenu)
{
    QMenu menu;
    auto* palette = new TMyToolPalette;
    for (int i = 0; i < 10; ++i)
        palette->AddItem(QStringLiteral("Ref %1").arg(i), QVariant(i * 100));
    // No cell has this number, so finding it unchanged means the callback did not run.
    int clickedCell = -1;
    QString clickedText;
    QVariant clickedData;
    palette->OnItemClick = [&](TMyToolPalette*, const QString& text, int cell, const QVariant& data) {
        clickedCell = cell;
        clickedText = text;
        clickedData = data;
    };
    palette->AddToMenu(&menu);
    menu.popup(QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QRect cell5 = palette->CellRect(5);  // column 1, row 1
    ASSERT_FALSE(cell5.isEmpty());
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, cell5.center());
    EXPECT_EQ(clickedCell, 5);
    EXPECT_EQ(clickedText, QStringLiteral("Ref 5"));
    EXPECT_EQ(clickedData.toInt(), 500);
    EXPECT_FALSE(menu.isVisible());
    // Reset, or the 5 left by the first click would hide whether the second one was ignored.
    clickedCell = -1;
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, palette->CellRect(9).center() + QPoint(palette->CellSize().width(), 0));
    EXPECT_EQ(clickedCell, -1) << "the empty cells after the last one do nothing";
}

TEST(ColorSet, BuiltInAndCustomColours)
{
    const TMyColorSet builtIn;
    EXPECT_EQ(builtIn.RowCount(), 2);
    EXPECT_EQ(builtIn.Name(0, 0), QStringLiteral("Rose"));
    EXPECT_EQ(builtIn.Color(0, 0), RGBToColor(0xFF, 0x99, 0xCC));
    EXPECT_EQ(builtIn.Name(7, 1), QStringLiteral("Light gray"));
    EXPECT_EQ(builtIn.Color(2, 2), clNone) << "no third row";

    // Eight colours fill row 0, so the ninth, 255, lands at column 0 of row 1.
    const TMyColorSet custom = TMyColorSet::CreateCustom(QStringLiteral("1,2,3,4,5,6,7,8,255"));
    EXPECT_EQ(custom.RowCount(), 2) << "nine colours take two rows";
    EXPECT_EQ(custom.Name(0, 1), QStringLiteral("Custom"));
    EXPECT_EQ(custom.Color(0, 1), 255);
    // Starts at 1 because column 0 holds the ninth colour; the seven places left are padded with
    // white.
    for (int col = 1; col < TMyColorSet::ColCount; ++col) {
        EXPECT_EQ(custom.Name(col, 1), QStringLiteral("White")) << col;
        EXPECT_EQ(custom.Color(col, 1), RGBToColor(255, 255, 255)) << col;
    }
    // The text is a list holding one colour of value 8, not a count.
    EXPECT_EQ(TMyColorSet::CreateCustom(QStringLiteral("8")).RowCount(), 1);
}
