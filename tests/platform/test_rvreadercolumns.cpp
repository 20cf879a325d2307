// Dragging the border between two table columns in a reader: the two columns beside the
// border change, the widths land in the model's cells, and tables that keep their widths
// are left alone.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include "RvReader.h"
#include "RvReaderColumns.h"

namespace {

struct Fixture {
    RvReader reader;
    RvTable* table = nullptr;
    int resized = 0;
    explicit Fixture(uint32_t options = 0)
    {
        RvPart& m = reader.Document().Main();
        m.AddText(QStringLiteral("above"), 0, 0);
        auto t = std::make_unique<RvTable>(2, 3);
        t->Options = options;
        t->CellPadding = 4;
        t->BestWidth = -100;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                t->Cell(r, c)->Part.AddText(QStringLiteral("cell %1 %2 with some words").arg(r).arg(c), 0, 0);
        m.AddTable(std::move(t));
        table = m.Items.back().table.get();
        reader.resize(600, 300);
        reader.show();
        reader.Format();
    }
    // The first point on the line through the table's first row where a border lies.
    QPoint Border(RvReaderColumns& columns, int skip = 0)
    {
        const QRect cell = reader.ItemRect(&table->Cell(0, 0)->Part, 0);
        const int y = reader.DocToClient(cell.center()).y();
        QTextTable* t = nullptr;
        int col = -1;
        for (int x = 0; x < reader.viewport()->width(); ++x)
            if (columns.BorderAt({x, y}, t, col) && col == skip)
                return {x + 1, y};
        return {-1, -1};
    }
    // A drag as a hand makes it: several moves, the release where the last move ended.
    void Drag(const QPoint& from, int dx, int steps = 1)
    {
        QWidget* vp = reader.viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            const QPointF to(from + QPoint(dx * i / steps, 0));
            QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    int Width(int col) const { return table->Cell(0, col)->BestWidth; }
};

} // namespace

TEST(RvReaderColumns, DraggingABorderResizesTheTwoColumnsBesideIt)
{
    const struct {
        const char* name;
        int border;
        int dx;
        int steps;
    } cases[] = {
        {"first border to the right", 0, 40, 1},
        {"second border to the left", 1, -30, 1},
        {"first border in several moves", 0, 48, 4},
        {"second border back in several moves", 1, -36, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        RvReaderColumns columns(f.reader);
        columns.OnColumnsResized = [&f](RvPart& part, int item) {
            EXPECT_EQ(part.Items[size_t(item)].table.get(), f.table);
            ++f.resized;
        };
        const QPoint at = f.Border(columns, c.border);
        ASSERT_GE(at.x(), 0) << "no border found";
        f.Drag(at, c.dx, c.steps);
        EXPECT_EQ(f.resized, 1);
        const int left = f.Width(c.border), right = f.Width(c.border + 1);
        const int other = f.Width(c.border == 0 ? 2 : 0);
        ASSERT_GT(left, 0);
        ASSERT_GT(right, 0);
        // Each width comes back with the same size in every row.
        EXPECT_EQ(f.table->Cell(1, c.border)->BestWidth, left);
        // The dragged border moved by dx: the left column gained what the right lost.
        if (c.dx > 0)
            EXPECT_GT(left, right) << left << " " << right;
        else
            EXPECT_LT(left, right) << left << " " << right;
        EXPECT_NEAR(left - right, 2 * c.dx, 8);
        EXPECT_GT(other, 0);
        // The document was laid out again from the model: the border settles where the
        // mouse let it go.
        const int after = f.Border(columns, c.border).x();
        ASSERT_GE(after, 0);
        EXPECT_NEAR(after, at.x() + c.dx, 2) << at.x() << " -> " << after;
    }
}

TEST(RvReaderColumns, ATableThatKeepsItsWidthsIsLeftAlone)
{
    Fixture fixed(RvTableOpt::NoColSizing);
    RvReaderColumns columns(fixed.reader);
    columns.OnColumnsResized = [&fixed](RvPart&, int) { ++fixed.resized; };
    EXPECT_EQ(fixed.Border(columns).x(), -1);
    // Where the border would be, a drag changes nothing.
    Fixture free;
    RvReaderColumns probe(free.reader);
    const QPoint at = free.Border(probe);
    ASSERT_GE(at.x(), 0);
    fixed.Drag(at, 40);
    EXPECT_EQ(fixed.resized, 0);
    EXPECT_EQ(fixed.Width(0), 0);
    EXPECT_EQ(fixed.Width(1), 0);
}
