// The verse text shown inside the Bible search results, its zoom and cache, the verse
// tips over result rows and the always-floating setting, offscreen over the KJV.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include "DockPanel.h"
#include "RvReader.h"
#include "SearchPaneFixture.h"
#include "ISearchVerseTips.h"
#include "TfmBibleSearch.h"
#include "zvSettings.h"

using namespace SearchPaneTest;

namespace {

// SetUp runs no search: a test calls Run, then usually VerseRows and SetShowText, before it looks
// at geometry or at the RenderedVerses cache.
class SearchPaneText : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        // ZoomStaysWithinItsLimitsAndIsKept saves a zoom of 400 in this section; without the
        // erase, a later test would start from it.
        GetConfig()->EraseSection("text.pane");
        pane = std::make_unique<TfmBibleSearch>(Volumes());
        // Reads current at each call, so a test can change the Bible after the search by assigning
        // that member.
        pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*&) {
            vol = current;
            book = 43;
            section = "dbv.test";
        };
        pane->LoadSettings(*GetConfig(), "text.pane");
        pane->resize(500, 600);
        pane->show();
    }
    // The pane goes while current, which its callback reads, still exists. For the test that has
    // already destroyed the pane, the second reset does nothing.
    void TearDown() override { pane.reset(); }
    void Run(const QString& query)
    {
        pane->SetInputText(query);
        pane->cmdDetailedSearchClick(false);
    }
    // Verse rows of the first Bible, books expanded so their rows exist.
    std::vector<QModelIndex> VerseRows()
    {
        // Filled in tree order, and empty when there is no result row. These are plain model
        // indexes, so they must not be used after another Run has replaced the results.
        std::vector<QModelIndex> rows;
        const QModelIndex bible = ResultRow(*pane, 0);
        for (int b = 0; bible.isValid() && b < RowCount(*pane, bible); ++b) {
            const QModelIndex book = ResultRow(*pane, 0, b);
            // Expanding also gives the verse rows a place in the view; visualRect is empty for
            // rows under a collapsed parent.
            pane->vt->expand(book);
            for (int v = 0; v < RowCount(*pane, book); ++v)
                rows.push_back(ResultRow(*pane, 0, b, v));
        }
        return rows;
    }
    void SetShowText(bool on)
    {
        // setChecked does not emit clicked, so the handler is called by hand to apply the new
        // state.
        pane->cmdShowText->setChecked(on);
        pane->cmdShowTextClick();
    }
    // Ink is any pixel darker than mid-grey; pale row tints such as (233,255,233) do not count,
    // and an empty image has none.
    static bool HasInk(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
    std::unique_ptr<TfmBibleSearch> pane;
    TVolume* current = Volumes().FindByFileName("kjv");
};

TEST_F(SearchPaneText, ShownTextIsRenderedOncePerHitAndDroppedWhenItsLookChanges)
{
    Run("wept");
    std::vector<QModelIndex> rows = VerseRows();
    ASSERT_GE(rows.size(), 2u);
    SetShowText(true);
    // A reference into the cache, not a copy. It is not used after the column is resized below,
    // since that replaces the cached images.
    const QImage& image = pane->GetRenderedVerse(rows[0]);
    EXPECT_EQ(image.width(), pane->vt->columnWidth(1) + pane->vt->columnWidth(2));
    EXPECT_TRUE(HasInk(image));
    const size_t cached = pane->RenderedVerses.size();
    // The same address shows that the second request was served from the cache, and the unchanged
    // size that no duplicate was added.
    EXPECT_EQ(&pane->GetRenderedVerse(rows[0]), &image);
    EXPECT_EQ(pane->RenderedVerses.size(), cached);
    // The row is as high as its text.
    EXPECT_GE(pane->vt->visualRect(rows[0]).height(), image.height());
    EXPECT_GT(image.height(), pane->vt->visualRect(rows[0].parent()).height());

    // A wider column renders the text again at the new width.
    pane->vt->header()->resizeSection(1, pane->vt->columnWidth(1) + 40);
    const int width = pane->vt->columnWidth(1) + pane->vt->columnWidth(2);
    // This loop also passes on an empty cache, so a verse is requested explicitly afterwards.
    for (const auto& c : pane->RenderedVerses)
        EXPECT_EQ(c.Image.width(), width);
    EXPECT_EQ(pane->GetRenderedVerse(rows[1]).width(), width);
    SetShowText(false);
    EXPECT_TRUE(pane->RenderedVerses.empty());
    EXPECT_FALSE(pane->ShowText);
    // Without the text a verse row is one line again.
    EXPECT_EQ(pane->vt->visualRect(rows[0]).height(), pane->vt->visualRect(rows[0].parent()).height());
    // Rendering works with the text switched off too; it puts an entry in the cache for the next
    // search to drop.
    pane->GetRenderedVerse(rows[1]);
    Run("wept");
    EXPECT_TRUE(pane->RenderedVerses.empty());
}

TEST_F(SearchPaneText, ShownTextSpansTheRowRightOfTheReference)
{
    Run("wept");
    std::vector<QModelIndex> rows = VerseRows();
    ASSERT_FALSE(rows.empty());
    SetShowText(true);
    pane->vt->setColumnWidth(1, 60);  // the count column is narrow; the text must not be
    QApplication::processEvents();
    const QImage shot = pane->vt->viewport()->grab().toImage();
    const QRect row = pane->vt->visualRect(rows[0]);
    ASSERT_GT(row.height(), 0);
    // Takes from up to, but not including, to. Both ranges are clamped to the image because the
    // row may reach past the viewport.
    auto inkBetween = [&](int from, int to) {
        for (int y = std::max(row.top(), 0); y <= std::min(row.bottom(), shot.height() - 1); ++y)
            for (int x = std::max(from, 0); x < std::min(to, shot.width()); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const int column2 = pane->vt->columnViewportPosition(2);
    EXPECT_TRUE(inkBetween(pane->vt->columnViewportPosition(1), column2));
    // Text confined to the 60-pixel count column would leave no ink here.
    EXPECT_TRUE(inkBetween(column2, column2 + pane->vt->columnWidth(2)));
    EXPECT_EQ(pane->GetRenderedVerse(rows[0]).width(), 60 + pane->vt->columnWidth(2));
}

TEST_F(SearchPaneText, AVisiblePaneShowingTextIsDestroyedCleanly)
{
    // Tearing down the tree resizes its header's sections; the pane's handler of that
    // used to run after the pane had freed its rendered verses.
    Run("wept");
    // Called only for its side effect: the books are expanded, so there are verse rows to paint.
    VerseRows();
    SetShowText(true);
    // repaint paints at once, without waiting for the event loop, and so fills the cache that the
    // next check requires.
    pane->vt->viewport()->repaint();
    ASSERT_FALSE(pane->RenderedVerses.empty());
    ASSERT_TRUE(pane->vt->isVisible());
    // Under the address sanitizer a handler reaching freed members fails here.
    pane.reset();
}

TEST_F(SearchPaneText, RowsAreTintedByTestamentAndSelection)
{
    Run("wept");  // hits in the Old and the New Testament
    std::vector<QModelIndex> rows = VerseRows();
    ASSERT_GE(rows.size(), 2u);
    pane->vt->clearSelection();
    QCoreApplication::processEvents();
    // Grabs the viewport anew on each call, so it sees a selection made since the previous one.
    auto colourAt = [&](const QModelIndex& row) {
        // The blank left end of column 1: column 2 of a book row holds its bar.
        const QRect r = pane->vt->visualRect(row.siblingAtColumn(1));
        return QColor(pane->vt->viewport()->grab().toImage().pixel(r.left() + 3, r.center().y()));
    };
    const QModelIndex book = rows[0].parent();
    const QAbstractItemModel* m = pane->vt->model();
    // Books up to 39 are the Old Testament and greenish; a later one, such as 43, is reddish.
    EXPECT_EQ(colourAt(book), RoleOf(book, TfmBibleSearch::RoleBook) <= 39 ? QColor(233, 255, 233) : QColor(255, 233, 233));
    EXPECT_EQ(colourAt(m->index(0, 0, book)), QColor(Qt::white));
    // Verse rows alternate, the first white and the second tinted; a book with a single hit has no
    // second row to compare.
    if (m->rowCount(book) > 1) {
        EXPECT_NE(colourAt(m->index(1, 0, book)), QColor(Qt::white));
    }
    // The Rows flag extends the selection across all columns; the sample is taken in column 1, not
    // in the column 0 index selected here.
    pane->vt->selectionModel()->select(m->index(0, 0, book), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(colourAt(m->index(0, 0, book)), QColor(235, 235, 235));
}

TEST_F(SearchPaneText, TheCacheIsEmptiedWhenItHoldsMoreThanAHundredVerses)
{
    Run("faith");
    std::vector<QModelIndex> rows = VerseRows();
    ASSERT_GT(rows.size(), 102u);
    SetShowText(true);
    // Showing the text may already have rendered some rows, which would upset the count.
    pane->RenderedVerses.clear();
    for (int i = 0; i < 101; ++i)
        pane->GetRenderedVerse(rows[size_t(i)]);
    EXPECT_EQ(pane->RenderedVerses.size(), 101u);
    pane->GetRenderedVerse(rows[101]);
    // The limit is tested before a verse is added: with 100 held the 101st still goes in, but with
    // 101 held the cache is emptied first and keeps only the new one.
    EXPECT_EQ(pane->RenderedVerses.size(), 1u);
}

TEST_F(SearchPaneText, ZoomStaysWithinItsLimitsAndIsKept)
{
    Run("wept");
    const QModelIndex row = VerseRows().at(0);
    SetShowText(true);
    const int height96 = pane->GetRenderedVerse(row).height();
    const int width96 = pane->GetRenderedVerse(row).width();
    // More steps than the way down needs: the surplus must leave the zoom at 56. The 60 steps up
    // do the same for 400.
    for (int i = 0; i < 20; ++i)
        pane->ZoomText(-120);
    EXPECT_EQ(pane->TextZoom(), 56);
    for (int i = 0; i < 60; ++i)
        pane->ZoomText(120);
    EXPECT_EQ(pane->TextZoom(), 400);
    EXPECT_GT(pane->GetRenderedVerse(row).height(), height96);
    // Zoom changes only the height. The width stays that of the two columns, so larger text wraps
    // onto more lines.
    EXPECT_EQ(pane->GetRenderedVerse(row).width(), width96);
    // A delta of 0 must not count as a step down, which would show here at the upper limit.
    pane->ZoomText(0);
    EXPECT_EQ(pane->TextZoom(), 400);

    pane->SaveSettings(*GetConfig(), "text.pane");
    // The defaults given here, 0 and false, differ from the expected values, so a key that was
    // never written fails.
    EXPECT_EQ(GetConfig()->ReadInteger("text.pane", "dsv.pixelsperinch", 0), 400);
    EXPECT_TRUE(GetConfig()->ReadBool("text.pane", "dsv.showtext", false));
    // A second pane reading the same section shows that the values survive the round trip, not
    // merely that they were written.
    TfmBibleSearch other(Volumes());
    other.LoadSettings(*GetConfig(), "text.pane");
    EXPECT_EQ(other.TextZoom(), 400);
    EXPECT_TRUE(other.ShowText);
}

TEST_F(SearchPaneText, ZoomButtonsSwitchTheTextOn)
{
    QAction* zoomIn = pane->cmdOptions->menu()->findChild<QAction*>("cmdZoomIn");
    ASSERT_NE(zoomIn, nullptr);
    zoomIn->trigger();
    EXPECT_TRUE(pane->ShowText);
    EXPECT_TRUE(pane->cmdShowText->isChecked());
    // One step up from the zoom that the erased settings section leaves.
    EXPECT_EQ(pane->TextZoom(), 104);
}

namespace {
// The popup as a search pane sees it: what it was asked to show, how often it was hidden.
class TTipsSpy final : public ISearchVerseTips {
public:
    TTipsSpy() : m_provided(this) {}
    // Keeps a copy of each request for later checks and reports the tip as shown.
    bool ShowVerseTip(const TSearchTipRequest& r) override
    {
        Asked.push_back(r);
        return true;
    }
    void HideTip() override { ++Hidden; }
    std::vector<TSearchTipRequest> Asked;
    int Hidden = 0;

private:
    // The pane is never handed the spy; it reaches it through this registration. Declared last, it
    // is destroyed first, before the members that the spy's methods use.
    TProvided<ISearchVerseTips> m_provided;
};
} // namespace

TEST_F(SearchPaneText, HoveringAVerseLabelAsksForItsTip)
{
    TTipsSpy tips;
    const std::vector<TSearchTipRequest>& asked = tips.Asked;
    Run("wept");
    const QModelIndex row = VerseRows().at(0);
    // RoleHit is the row's position in the Hits of its result, which leads back to the verse the
    // tip should show.
    const TBSearchRec& hit = *pane->Results[0]->Hits[size_t(RoleOf(row, TfmBibleSearch::RoleHit))];
    const QRect label = pane->vt->visualRect(row);
    const QPoint onLabel(label.left() + 4, label.center().y());
    ASSERT_TRUE(pane->vtMouseMove(onLabel));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Volume, current);
    EXPECT_EQ(asked[0].Range.First, VerseIndexToBcv(hit.FirstVerse));
    ASSERT_FALSE(asked[0].Marks.empty());
    EXPECT_FALSE(asked[0].Marks[0].HitStarts.empty());  // the searched Bible marks its words
    EXPECT_EQ(asked[0].Control, pane->vt);

    // The blank right of the label, Bible and book rows, and switched-off tips ask nothing.
    EXPECT_FALSE(pane->vtMouseMove(QPoint(pane->vt->viewport()->width() - 2, label.center().y())));
    EXPECT_FALSE(pane->vtMouseMove(pane->vt->visualRect(row.parent()).topLeft() + QPoint(30, 3)));
    // With the verse text in the rows, the very spot that asked before no longer does.
    SetShowText(true);
    EXPECT_FALSE(pane->vtMouseMove(onLabel));
    SetShowText(false);
    pane->chkTooltips->setChecked(false);
    EXPECT_FALSE(pane->vtMouseMove(onLabel));
    // Still the one request from the start: none of the refused moves reached the popup.
    EXPECT_EQ(asked.size(), 1u);

    // Shown in another Bible, nothing is marked and the current view's settings apply.
    pane->chkTooltips->setChecked(true);
    // click runs the box's click handler as well, which setChecked would not.
    pane->chkSyncVerseText->click();
    current = Volumes().FindByFileName("rv1909");
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(pane->vtMouseMove(onLabel));
    EXPECT_EQ(asked.back().Volume, current);
    ASSERT_FALSE(asked.back().Marks.empty());
    // The word positions belong to the Bible that was searched and would mark the wrong words in
    // another one.
    EXPECT_TRUE(asked.back().Marks[0].HitStarts.empty());
}

TEST_F(SearchPaneText, DraggingARowHidesTheTip)
{
    TTipsSpy tips;
    const int& hidden = tips.Hidden;
    QWidget* viewport = pane->vt->viewport();
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // Follows Qt's convention: a move names no button of its own, and the held ones are passed
        // in buttons.
        QMouseEvent e(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    };
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    // 5 across and 8 down is about 9.4 pixels in a straight line and hides nothing, though the sum
    // is 13. The next move, 10 straight down from the press, does.
    send(QEvent::MouseMove, {25, 28}, Qt::LeftButton);
    EXPECT_EQ(hidden, 0);
    send(QEvent::MouseMove, {20, 30}, Qt::LeftButton);
    EXPECT_EQ(hidden, 1);
    send(QEvent::MouseMove, {20, 50}, Qt::LeftButton);
    EXPECT_EQ(hidden, 1);  // once per press
}

TEST_F(SearchPaneText, AlwaysFloatingFollowsTheHostingPanel)
{
    QWidget owner;
    // Declared after its parent, the panel is destroyed first and leaves the owner's children, so
    // it is not deleted twice.
    TDockablePanel panel(&owner);
    auto* hosted = new TfmBibleSearch(Volumes());
    panel.SetContent(hosted);
    EXPECT_FALSE(hosted->AlwaysFloating());
    GetConfig()->WriteBool("text.float", "dsv.always.floating", true);
    hosted->LoadSettings(*GetConfig(), "text.float");
    EXPECT_FALSE(hosted->AlwaysFloating());  // a docked panel keeps its docks
    panel.SetFloating(true);
    // Loaded again because the setting is taken up only if the panel floats at the time of
    // loading.
    hosted->LoadSettings(*GetConfig(), "text.float");
    EXPECT_TRUE(hosted->AlwaysFloating());
    // A different section, so the value read back comes from this save and not from the WriteBool
    // above.
    hosted->SaveSettings(*GetConfig(), "text.float2");
    EXPECT_TRUE(GetConfig()->ReadBool("text.float2", "dsv.always.floating", false));
    // Outside a panel the key is left alone.
    pane->SaveSettings(*GetConfig(), "text.float3");
    // Asks for the key itself, since reading it with a default could not tell a missing key from a
    // stored false.
    EXPECT_FALSE(GetConfig()->ValueExists("text.float3", "dsv.always.floating"));
}

} // namespace

namespace {

TEST(SearchHistoryFade, OlderEntriesAreLighter)
{
    // Black text: lightness position * (160 div count) on a 0..240 scale.
    EXPECT_EQ(TfmBibleSearch::HistoryItemColour(0, 4, Qt::black).lightness(), 0);
    // 160 / 4 is 40 per position. QColor's lightness runs to 255, so 40 of 240 becomes 42, and
    // position 3, at 120, becomes 127.
    EXPECT_EQ(TfmBibleSearch::HistoryItemColour(1, 4, Qt::black).lightness(), 40 * 255 / 240);
    EXPECT_EQ(TfmBibleSearch::HistoryItemColour(3, 4, Qt::black).lightness(), 120 * 255 / 240);
    // A count of 0 returns the text colour unchanged instead of dividing by it.
    EXPECT_EQ(TfmBibleSearch::HistoryItemColour(0, 0, Qt::black), QColor(Qt::black));  // no entries
    EXPECT_EQ(TfmBibleSearch::HistoryItemColour(0, 1, Qt::black).lightness(), 0);
}

TEST_F(SearchPaneText, HistoryMenuFadesFromTheNewestEntry)
{
    Run("wept");
    Run("faith");
    Run("hope");
    // Stands in for opening the menu, so its entries can be read without a popup on screen.
    Q_EMIT pane->mnuHistory->aboutToShow();
    const QList<QAction*> actions = pane->mnuHistory->actions();
    ASSERT_GE(actions.size(), 5);
    // Below the lowest lightness, so a newest entry in black, at 0, still passes the first
    // comparison.
    int previous = -1;
    // The last two actions are not history entries and are left out; three searches plus these two
    // make the 5 required above.
    for (int i = 0; i < actions.size() - 2; ++i) {
        const QColor c = actions[i]->property("zvFadeColour").value<QColor>();
        ASSERT_TRUE(c.isValid());
        EXPECT_GT(c.lightness(), previous);
        previous = c.lightness();
    }
    EXPECT_FALSE(actions.back()->property("zvFadeColour").isValid());
    EXPECT_FALSE(pane->mnuHistory->grab().isNull());  // drawn through the fading style
}

} // namespace
