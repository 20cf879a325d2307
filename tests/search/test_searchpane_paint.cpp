// The painted parts of the Bible search results tree, read back from offscreen grabs
// after a search over the KJV: the Bible row's gradient, the book bars and the header.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include "SearchPaneFixture.h"
#include "TfmBibleSearch.h"
#include "TfmBibleSearchPaint.h"
#include "TSearchResults.h"
#include "zvSettings.h"
#include "zvSysUtils.h"

using namespace SearchPaneTest;

namespace {

// Expected shades are derived through this helper from the live palette or book colour, so the
// gradient and bar checks hold no fixed RGB values.
QColor WithLuminance(const QColor& c, int luminance)
{
    return ToQColor(Utils::ColorWithLuminance(FromQColor(c), luminance));
}

// The largest difference in a single channel, not a sum: (200,200,200) against (206,197,200) gives
// 6. A tolerance of 6 therefore bounds red, green and blue separately; alpha is ignored.
int Distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Clamped at 0 because QColor turns invalid on a negative channel: (240,240,5) lowered by 10 is
// (230,230,0).
QColor Lowered(const QColor& c, int amount)
{
    return QColor(std::max(c.red() - amount, 0), std::max(c.green() - amount, 0), std::max(c.blue() - amount, 0));
}

// Every test starts from a visible pane that has already searched for "wept". Grab and Cell both
// work in viewport coordinates, so a cell's rectangle indexes the grabbed image directly.
class SearchPanePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        // Settings left by an earlier test would otherwise be picked up by LoadSettings below.
        GetConfig()->EraseSection("paint.pane");
        pane = std::make_unique<TfmBibleSearch>(Volumes());
        pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = current;
            book = 43;
            section = "dbv.test";
        };
        pane->LoadSettings(*GetConfig(), "paint.pane");
        pane->resize(600, 600);
        pane->show();
        pane->SetInputText("wept");
        pane->cmdDetailedSearchClick(false);
        QApplication::processEvents();
        // A fatal failure here keeps the test body from running, so the tests use row 0 unchecked.
        // Two books are the least that can give both a full and a partial bar.
        ASSERT_GT(RowCount(*pane), 0);
        ASSERT_GT(RowCount(*pane, ResultRow(*pane, 0)), 1);
        // At 120 pixels the header test's blank strip (left 2 to 30) and text strip (20 to 40 from
        // the right) cannot overlap.
        pane->vt->setColumnWidth(1, 120);
    }
    QImage Grab() { return pane->vt->viewport()->grab().toImage(); }
    QRect Cell(const QModelIndex& row, int column) { return pane->vt->visualRect(row.siblingAtColumn(column)); }
    QColor Button() const { return pane->vt->palette().color(QPalette::Button); }

    std::unique_ptr<TfmBibleSearch> pane;
    TVolume* current = Volumes().FindByFileName("kjv");
};

TEST_F(SearchPanePaint, BibleRowFadesFromMidToLightPanelColourTopToBottom)
{
    const QModelIndex bible = ResultRow(*pane, 0);
    // Neither a selection nor a current row may be painted over the gradient being sampled.
    pane->vt->clearSelection();
    pane->vt->setCurrentIndex({});
    const QRect cell = Cell(bible, 1);
    ASSERT_GT(cell.height(), 8);
    const QImage image = Grab();
    const QColor top = image.pixelColor(cell.center().x(), cell.top() + 1);
    const QColor bottom = image.pixelColor(cell.center().x(), cell.bottom() - 1);
    const QColor start = WithLuminance(Button(), 200);
    const QColor end = WithLuminance(Button(), 240);
    // A flat fill could lie within 6 of both ends only if they were at most 12 apart; more than 20
    // rules that out.
    ASSERT_GT(Distance(start, end), 20);
    EXPECT_LE(Distance(top, start), 6) << top.name().toStdString() << " vs " << start.name().toStdString();
    EXPECT_LE(Distance(bottom, end), 6) << bottom.name().toStdString() << " vs " << end.name().toStdString();
}

TEST_F(SearchPanePaint, BookBarsAreScaledToTheBusiestBookAndShadedInTheBookColour)
{
    const QModelIndex bible = ResultRow(*pane, 0);
    TSearchResults& results = *pane->Results[0];
    pane->vt->clearSelection();
    const QImage image = Grab();
    bool sawFull = false, sawPartial = false;
    for (int i = 0; i < RowCount(*pane, bible); ++i) {
        const QModelIndex row = ResultRow(*pane, 0, i);
        const int book = RoleOf(row, TfmBibleSearch::RoleBook);
        const int hits = results.GetBookHits(book);
        const QRect cell = Cell(row, 2);
        // Rows below the viewport are not in the image and have no pixels to read.
        if (cell.bottom() >= image.height())
            break;
        const int width = SearchPaint::BookBarWidth(cell.width(), hits, results.MaxBookHits());
        const QColor frame = WithLuminance(SearchPaint::BookColour(book), 90);
        const int y = cell.center().y();
        SCOPED_TRACE(book);
        EXPECT_EQ(image.pixelColor(cell.left(), y), frame);
        EXPECT_EQ(image.pixelColor(cell.left(), cell.top() + 3), frame);
        EXPECT_NE(image.pixelColor(cell.left() + 2, cell.top() + 2), frame);  // 3 pixels clear above
        // The fill runs from light (230) at the left to darker (160) at the right, sampled just
        // inside the frame.
        EXPECT_LE(Distance(image.pixelColor(cell.left() + 1, y), WithLuminance(frame, 230)), 4);
        EXPECT_LE(Distance(image.pixelColor(cell.left() + width - 2, y), WithLuminance(frame, 160)), 4);
        // Leaves room for the sample at width + 1 to fall inside the cell, on the background
        // beyond the bar.
        if (width < cell.width() - 2) {
            EXPECT_EQ(image.pixelColor(cell.left() + width + 1, y), QColor(Qt::white));
            sawPartial = true;
        } else {
            sawFull = hits == results.MaxBookHits();
        }
    }
    // The loop may stop early, so both kinds of bar must really have been met.
    EXPECT_TRUE(sawFull);
    EXPECT_TRUE(sawPartial);
    // Widths round to the nearest pixel (33.3 to 33, 66.7 to 67), and a maximum of 0 gives 0
    // instead of a division by zero.
    EXPECT_EQ(SearchPaint::BookBarWidth(100, 1, 3), 33);
    EXPECT_EQ(SearchPaint::BookBarWidth(100, 2, 3), 67);
    EXPECT_EQ(SearchPaint::BookBarWidth(100, 0, 3), 0);
    EXPECT_EQ(SearchPaint::BookBarWidth(100, 3, 0), 0);
}

TEST_F(SearchPanePaint, HeaderIsFlatWithShadedEdgesAndTheCountTitleKeptOffTheRightEdge)
{
    QHeaderView* header = pane->vt->header();
    const QImage image = header->grab().toImage();
    const QColor skin = header->palette().color(QPalette::Button);
    const int left0 = header->sectionViewportPosition(0);
    const int right0 = left0 + header->sectionSize(0) - 1;
    const int mid = (left0 + right0) / 2;
    EXPECT_EQ(image.pixelColor(mid, image.height() - 1), Lowered(skin, 10));
    EXPECT_EQ(image.pixelColor(mid, 0), Lowered(skin, 20));
    EXPECT_EQ(image.pixelColor(right0, image.height() / 2), Lowered(skin, 25));
    // Two pixels in from the right and one up from the bottom the plain colour is back, so the
    // edge shading stays thin.
    EXPECT_EQ(image.pixelColor(right0 - 2, image.height() - 2), skin);

    // "Book" is right-aligned: ink ends 20 pixels before the section's right edge.
    const int left1 = header->sectionViewportPosition(1);
    const int right1 = left1 + header->sectionSize(1) - 1;
    // Both ends are inclusive. The edge shades differ from the skin by at most 25, so a threshold
    // of 60 counts only the title's strokes.
    auto inkIn = [&](int from, int to) {
        for (int x = from; x <= to; ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                if (Distance(image.pixelColor(x, y), skin) > 60)
                    return true;
        return false;
    };
    EXPECT_FALSE(inkIn(right1 - 19, right1 - 2));
    EXPECT_TRUE(inkIn(right1 - 40, right1 - 20));
    EXPECT_FALSE(inkIn(left1 + 2, left1 + 30));
}

} // namespace
