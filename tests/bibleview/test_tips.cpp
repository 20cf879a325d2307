// The popup tips window: placement beside the pointer (monitors with negative edges
// included), the show protocol on a real Strong's link, timers that stop when idle, and
// the shared reader services (language flags).
#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QMouseEvent>
#include <QLabel>
#include <QTest>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "IBiblePaneHost.h"
#include "TdataModViews.h"
#include "Ttips2.h"

using namespace BibleViewTest;

// Tests the popup in three stages: placement as plain geometry, the live window with a faked
// pointer, and the actions of its reader. A live test asks for content through ShowLinkTip, or
// through PrepareContent and ShowAt, which leaves a show pending, and then waits until the window
// is visible. The pointer is a function the tests replace, so moving it away makes the popup hide
// itself. The last fixture opens a long passage in advance for the zoom, copy, menu and background
// tests.
TEST(TipsPlacement, StaysInTheAreaAndOffThePointer)
{
    struct Case {
        const char* name;
        QPoint p;
        int w, h;
        QRect area;
        QRect expected;
    } cases[] = {
        {"room below right", {100, 100}, 300, 200, {0, 0, 1920, 1080}, {115, 100, 300, 215}},
        {"right edge flips left", {1800, 100}, 300, 200, {0, 0, 1920, 1080}, {1475, 100, 300, 215}},
        {"bottom edge flips up", {100, 1000}, 300, 200, {0, 0, 1920, 1080}, {115, 760, 300, 215}},
        // A monitor left of the primary one: its edges are negative, not its sizes.
        {"negative monitor", {-1800, 100}, 300, 200, {-1920, 0, 1920, 1080}, {-1785, 100, 300, 215}},
        {"negative monitor right edge", {-30, 100}, 300, 200, {-1920, 0, 1920, 1080}, {-355, 100, 300, 215}},
        // A monitor below the primary one.
        {"lower monitor bottom", {100, 2100}, 300, 200, {0, 1080, 1920, 1080}, {115, 1860, 300, 215}},
    };
    for (const Case& c : cases) {
        // In the first row the window starts 15 right of the pointer, 100 + 15 = 115, and is 200 +
        // 15 = 215 high. At the right edge 1800 + 15 + 300 passes 1920, so it flips to 1800 - 25 -
        // 300 = 1475. At the bottom 1000 + 215 passes 1080, so its top becomes 1000 - 25 - 215 =
        // 760.
        const QRect r = Ttips2::PlaceRect(c.p, c.w, c.h, 450, c.area);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(QRect(r.left(), r.top(), r.width(), r.height()).contains(c.p)) << c.name;
        EXPECT_GE(r.left(), c.area.left()) << c.name;
        // Left plus width is used because QRect::right() is one less than that sum.
        EXPECT_LE(r.left() + r.width(), c.area.left() + c.area.width()) << c.name;
    }
}

// Below the pointer there are 800 - 300 = 500 pixels and above it 300, so content 2000 high is cut
// to 500, plus the 15 that PlaceRect adds to the height.
TEST(TipsPlacement, TallContentIsCutToTheLargerSide)
{
    const QRect area(0, 0, 1000, 800);
    const QRect r = Ttips2::PlaceRect({100, 300}, 300, 2000, 450, area);
    EXPECT_EQ(r.height(), 500 + 15) << "the space below the pointer is larger";
    EXPECT_LE(r.top() + r.height(), area.top() + area.height());
    const QRect narrow = Ttips2::PlaceRect({100, 100}, 900, 100, 450, area);
    EXPECT_EQ(narrow.width(), 450) << "the preferred width caps the content";
}

namespace {

// Holds the popup, a host widget to ask from and a fake pointer and keyboard. The popup is a
// member, so every test gets a new one with no content or timers left from the last.
class TipsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSamples::Get();
        host.resize(400, 300);
        host.show();
        // Evaluated at each query, so it follows the host's position. Tests assign another
        // function to move the pointer.
        input.Cursor = [this] { return host.mapToGlobal(QPoint(50, 50)); };
        // Nothing holds the window open (Shift, the secondary button) unless a test says so.
        input.Held = Qt::NoModifier;
        input.Buttons = Qt::NoButton;
    }

    QWidget host;
    TProvidedTips tips;
    ZvTest::TFakeSystemInput input;
};

} // namespace

// Follows one popup through its whole life: requested, pending, visible, asked for again, then
// hidden with its key cleared and its timers stopped.
TEST_F(TipsWindow, ShowsTheStrongsEntryOfALink)
{
    ASSERT_EQ(Ttips2::Instance(), &tips);
    ASSERT_TRUE(tips.IsAvailable());
    const QByteArray link = "zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_";
    TdataModViews::ShowLinkTip(&host, link, TSamples::Get().Kjv(), "tlbx.bible1");
    // The request does not show the window at once; it waits out the 450 ms delay, hence the
    // pending state here and the wait further down.
    ASSERT_TRUE(tips.ShowPending());
    EXPECT_EQ(tips.ShowDelay(), 450);
    EXPECT_NE(tips.ContentKey(), 0);
    EXPECT_TRUE(tips.ContentModule);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    // Read from reader2, the reader on screen; the tests that make their own content write it into
    // reader instead.
    const QString shown = RvPlainText::FromDocument(tips.reader2->Document());
    EXPECT_TRUE(shown.contains("beginning", Qt::CaseInsensitive)) << shown.left(300);
    EXPECT_FALSE(tips.geometry().contains(Ttips2::CursorPos()));

    // The same content again is not prepared a second time.
    const int32_t key = tips.ContentKey();
    TdataModViews::ShowLinkTip(&host, link, TSamples::Get().Kjv(), "tlbx.bible1");
    EXPECT_EQ(tips.ContentKey(), key);

    // The pointer leaves: the watch hides the window, then stops watching.
    input.Cursor = [this] { return host.mapToGlobal(QPoint(300, 250)); };
    // The new point is still inside the host, so leaving the spot the tip was asked from is enough
    // to hide it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.isVisible(); }, 2000));
    EXPECT_FALSE(tips.Watching());
    EXPECT_FALSE(tips.KeyTimerRunning()) << "nothing keeps ticking while idle";
    EXPECT_EQ(tips.ContentKey(), 0);
}

// Covers the way from a mouse move over the pane's text to the popup, where the test above calls
// ShowLinkTip itself.
TEST_F(TipsWindow, HoverOnAStrongsNumberInThePaneShowsItsEntry)
{
    GetConfig()->EraseSection("tlbx.tips");
    auto pane = MakePane("tlbx.tips");
    pane->show();
    QCoreApplication::processEvents();
    // The Strong's number after "beginning" in Genesis 1:1 of the KJV.
    RvPart& main = pane->reader->Document().Main();
    RvPart* part = nullptr;
    int item = -1;
    // Returning false ends the walk, so the first match is kept. The part is stored with the
    // index, because an index has meaning only within its own part.
    RvForEachItem(main, false, [&](RvPart& p, int i) {
        if (p.Items[size_t(i)].tag.contains("_STRONG_H7225")) {
            part = &p;
            item = i;
            return false;
        }
        return true;
    });
    ASSERT_TRUE(part) << "the KJV shows its Strong's numbers as links";
    const QRect box = pane->reader->ItemRect(part, item);
    // ItemRect answers in document coordinates, while the mouse event needs a point in the
    // viewport.
    const QPoint at = pane->reader->DocToClient(box.center());
    // The fake pointer has to agree with the event sent below, since the popup's watch asks the
    // pointer and hides the window when it is elsewhere.
    input.Cursor = [&] { return pane->reader->viewport()->mapToGlobal(at); };
    // A plain move event (the test library turns moves without buttons into cursor moves,
    // which the offscreen platform does not deliver).
    QMouseEvent move(QEvent::MouseMove, at, pane->reader->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane->reader->viewport(), &move);
    // Either state shows that the hover was accepted, whether or not the delay has already run
    // out.
    ASSERT_TRUE(tips.ShowPending() || tips.isVisible()) << part->Items[size_t(item)].tag.constData() << " at " << at.x() << "," << at.y() << " hovered verse " << pane->HoveredVerse;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    const QString shown = RvPlainText::FromDocument(tips.reader2->Document());
    EXPECT_TRUE(shown.contains("beginning", Qt::CaseInsensitive)) << shown.left(300);
    // Hidden while the pane and the point captured by the pointer function still exist.
    tips.HideTip(0);
}

TEST_F(TipsWindow, VerseLinksShowTheirPassage)
{
    TdataModViews::ShowLinkTip(&host, "zv://bible.*?id=43.3.16", TSamples::Get().Web(), "tlbx.bible1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    // Strong's numbers can stand between the words. Removing pieces such as " G2316" lets a phrase
    // be found as running text.
    static const QRegularExpression strongs(QStringLiteral(" [HG]\\d+"));
    const QString shown = RvPlainText::FromDocument(tips.reader2->Document()).remove(strongs);
    EXPECT_TRUE(shown.contains("For God so loved the world")) << shown.left(300);
    EXPECT_TRUE(shown.contains("John 3:16")) << shown.left(300);
    tips.HideTip(300);
    EXPECT_FALSE(tips.isVisible());
    // Blocked for 300 ms: a request now is refused.
    TdataModViews::ShowLinkTip(&host, "zv://bible.*?id=43.3.17", TSamples::Get().Web(), "tlbx.bible1");
    EXPECT_FALSE(tips.ShowPending());
}

// John 11:35 is among the shortest verses, so a window fitted to its text alone would be too
// narrow for the hint line at the bottom.
TEST_F(TipsWindow, AShortPassageStillShowsTheWholeHintLine)
{
    TdataModViews::ShowLinkTip(&host, "zv://bible.*?id=43.11.35", TSamples::Get().Kjv(), "tlbx.bible1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    ASSERT_TRUE(tips.lblBottom->isVisible());
    EXPECT_GE(tips.lblBottom->width(), tips.lblBottom->sizeHint().width());
}

TEST_F(TipsWindow, KeyIsForgottenOnceAndBlankContentNeverShows)
{
    tips.SetContentKey(42);
    // No window is shown here; the key alone starts the timer that later clears it.
    EXPECT_TRUE(tips.KeyTimerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.ContentKey() == 0; }, 2000));
    EXPECT_FALSE(tips.KeyTimerRunning()) << "no timer runs on after the key is gone";

    tips.PrepareContent(0);
    tips.reader->Document().Main().AddText("   ", 0, 0);
    tips.ShowAt(&host);
    ASSERT_TRUE(tips.ShowPending());
    // Blank text is accepted as a request and dropped later. Checking visibility before the
    // pending state ends would pass for any content.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.ShowPending(); }, 2000));
    EXPECT_FALSE(tips.isVisible());
}

// Upper case is accepted, and -1 means no flag. The second argument decides whether "en" counts as
// "eng", while "br" gives 74 with or without it. The indexes are those of the palette in the tab
// menu, where 12 is English and 76 Catalan.
TEST(SharedReaders, LanguageFlags)
{
    struct Case {
        const char* code;
        bool aliases;
        int flag;
    } cases[] = {
        {"ENG", true, 12}, {"en", false, -1}, {"en", true, 12}, {"xx", true, -1}, {"gr", true, 19},
        {"el", true, 19},  {"fra", true, 16}, {"pt", true, 37}, {"br", true, 74}, {"br", false, 74},
        {"grc", true, 19}, {"deu", false, 18}, {"ger", true, 18}, {"cat", false, 76},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TdataModViews::LanguageToFlagIndex(c.code, c.aliases), c.flag) << c.code << " " << c.aliases;
}

// The main window as the popup sees it: no Bible pane is active, so link clicks go to the
// active study pane, which records them.
class TStudyPaneHost : public IBiblePaneHost {
public:
    QString PaneCaption(const QWidget*) const override { return {}; }
    TfmBibleView* ActiveBiblePane() const override { return nullptr; }
    bool JumpInActiveStudyPane(RvPart& part, int itemNo) override
    {
        // The address is kept for comparison, so the part must stay alive until the test has
        // checked the list.
        Routed.push_back({&part, itemNo});
        return true;
    }
    void ReadingPlanProgress(TfmBibleView*, const TReadingPlanSession&) override {}
    QRect MainWindowRect() const override { return {}; }
    std::vector<std::pair<const RvPart*, int>> Routed;  // the part and item clicked
};

// A click on the popup's text goes to the handler of the pane that asked. After new content is
// prepared without a handler, it goes to the main window's active study pane.
TEST_F(TipsWindow, LinkClicksGoToTheAskingPaneUntilTheNextContent)
{
    std::vector<QByteArray> asked;
    TStudyPaneHost mainWindow;
    // Declared after mainWindow, so it is destroyed first and never refers to a host that is gone.
    const TProvided<IBiblePaneHost> provided(&mainWindow);
    tips.PrepareContent(1);
    tips.reader->Document().Main().AddText("a topic", 0, 0);
    // Set after PrepareContent, because preparing content drops the previous handler; in the other
    // order this one would be lost.
    tips.SetJumpHandler([&](RvPart&, int, const QByteArray& tag) { asked.push_back(tag); });
    tips.ShowAt(&host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    ASSERT_TRUE(tips.reader2->OnJump);
    RvPart& shown = tips.reader2->Document().Main();
    // The reader's callback is called directly, which tests the routing without having to hit a
    // link with the mouse.
    tips.reader2->OnJump(shown, 0, "zv://dct.Naves?t=LOVE");
    EXPECT_TRUE(mainWindow.Routed.empty()) << "the asking pane's own link";
    // Content another pane prepares no longer goes to the first pane's handler.
    tips.PrepareContent(0);
    tips.reader2->OnJump(shown, 0, "zv://bible.*?id=43.3.16");
    // Still one entry: the second click did not reach the first pane's handler.
    EXPECT_EQ(asked, std::vector<QByteArray>{"zv://dct.Naves?t=LOVE"});
    const std::vector<std::pair<const RvPart*, int>> routed{{&shown, 0}};
    EXPECT_EQ(mainWindow.Routed, routed) << "the click, to the active study pane";
    tips.HideTip(0);
}

namespace {

// The window showing a passage, ready for the reader's own actions.
class TipsReader : public TipsWindow {
protected:
    void SetUp() override
    {
        TipsWindow::SetUp();
        // The zoom test changes this setting, so it is put back to 96 before the popup opens,
        // whatever order the tests run in.
        GetConfig()->WriteInteger("general", "tips.ppi", 96);
        // Forty verses make the text long enough to scroll, and the last of them lie well away
        // from the first for the copy test.
        TdataModViews::ShowLinkTip(&host, "zv://bible.*?id=19.119.1-19.119.40", TSamples::Get().Kjv(),
                                   "tlbx.bible1");
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // visible window.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    }
    void TearDown() override
    {
        tips.HideTip(0);
        TipsWindow::TearDown();
    }
    // Sends the event straight to the viewport. A delta of 120 is one notch of an ordinary wheel,
    // and positive values turn it away from the user.
    void Wheel(int delta, Qt::KeyboardModifiers mods)
    {
        QWidget* view = tips.reader2->viewport();
        const QPoint at(20, 20);
        QWheelEvent e(at, view->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    }
};

} // namespace

TEST_F(TipsReader, CtrlWheelZoomsWithinLimitsAndIsRemembered)
{
    Wheel(120, Qt::ControlModifier);
    // One notch changes the zoom by 6: 96 + 6 = 102, and the two notches back give 102 - 12 = 90.
    EXPECT_EQ(tips.reader2->PixelsPerInch(), 102);
    EXPECT_EQ(ReadConfigInteger("tips.ppi", "general", 0), 102) << "later popups open at this zoom";
    Wheel(-120, Qt::ControlModifier);
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(tips.reader2->PixelsPerInch(), 90);
    const int scrolledPpi = tips.reader2->PixelsPerInch();
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(tips.reader2->PixelsPerInch(), scrolledPpi) << "without Ctrl the wheel scrolls";

    // The limits, 10 and 1000, are tested before the step and not after it. A start of 996 may
    // therefore end at 1002, while a start of exactly 1000 is refused.
    struct Case {
        const char* name;
        int from;
        int direction;
        int expected;
    } cases[] = {
        {"out at the floor is refused", 10, -1, 10},
        {"in at the ceiling is refused", 1000, +1, 1000},
        {"in below the ceiling", 996, +1, 1002},
        {"out above the floor", 16, -1, 10},
    };
    for (const Case& c : cases) {
        tips.reader2->SetPixelsPerInch(c.from);
        tips.Zoom(c.direction);
        EXPECT_EQ(tips.reader2->PixelsPerInch(), c.expected) << c.name;
    }
    tips.actZoomin->trigger();
    // The last row left the zoom at 10, so one step in gives 16.
    EXPECT_EQ(tips.reader2->PixelsPerInch(), 16);
}

TEST_F(TipsReader, CopyAllContentKeepsTheSelectionAndScroll)
{
    // Emptied first, so that text from an earlier copy cannot satisfy the checks.
    QApplication::clipboard()->clear();
    tips.reader2->verticalScrollBar()->setValue(40);
    QTextCursor c = tips.reader2->textCursor();
    c.setPosition(5);
    // Keeping the anchor at 5 selects the seven characters from 5 up to 12.
    c.setPosition(12, QTextCursor::KeepAnchor);
    tips.reader2->setTextCursor(c);
    const QString selected = tips.reader2->textCursor().selectedText();
    // Read back after the selection is set, because the bar may clamp the value and moving the
    // cursor may scroll the view.
    const int scroll = tips.reader2->verticalScrollBar()->value();

    tips.actCopyContent->trigger();
    static const QRegularExpression strongs(QStringLiteral(" [HG]\\d+"));
    const QString copied = QApplication::clipboard()->text().remove(strongs);
    EXPECT_TRUE(copied.contains("Blessed are the undefiled")) << copied.left(200);
    EXPECT_TRUE(copied.contains("I will keep thy statutes")) << "the whole content, not only the selection";
    EXPECT_EQ(tips.reader2->textCursor().selectedText(), selected);
    EXPECT_EQ(tips.reader2->verticalScrollBar()->value(), scroll);

    tips.actCopySelection->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), selected);
}

// The copy action is checked at each opening of the menu, first without a selection and then with
// everything selected. The right press must leave that selection in place.
TEST_F(TipsReader, ContextMenuOffersCopyOnlyWithASelection)
{
    // Each press is released again: a button left down would hold every later tip open.
    QTest::mousePress(tips.reader2->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(tips.popup->isVisible());
    EXPECT_FALSE(tips.actCopySelection->isEnabled());
    tips.popup->close();
    QTest::mouseRelease(tips.reader2->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    tips.reader2->selectAll();
    QTest::mousePress(tips.reader2->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(tips.actCopySelection->isEnabled());
    tips.popup->close();
    QTest::mouseRelease(tips.reader2->viewport(), Qt::RightButton, {}, QPoint(20, 20));
}

TEST_F(TipsReader, SizeLimitsAndBackgroundCache)
{
    EXPECT_EQ(tips.minimumSize(), QSize(Ttips2::MinWidth, Ttips2::MinHeight));
    tips.resize(40, 30);
    EXPECT_EQ(tips.size(), QSize(100, 70)) << "smaller than the minimum is refused";
    // The width limit is two thirds of the area in whole numbers, 1000 * 2 / 3 = 666, while the
    // height may use all 700.
    EXPECT_EQ(Ttips2::MaximumSizeFor(QRect(0, 0, 1000, 700)), QSize(666, 700));
    tips.resize(10000, 400);
    EXPECT_LE(tips.width(), tips.screen()->availableGeometry().width() * 2 / 3);

    // A window resized again and again keeps a few backgrounds, not one per size.
    tips.ClearBackgroundCache();
    // Twelve widths, 200 to 255 in steps of 5, enough to fill the cache up to its limit.
    for (int w = 200; w < 260; w += 5)
        tips.GetBackgroundBitmap(w, 150, clWhite);
    EXPECT_EQ(tips.BackgroundCacheSize(), Ttips2::BackgroundCacheLimit);
    // A size asked for again is served from the cache.
    const QImage again = tips.GetBackgroundBitmap(255, 150, clWhite);
    // Equal cache keys mean that both images share the same pixel data, so the second call did not
    // paint a new one. Width 255 was the last one asked for in the loop, so it is still held.
    EXPECT_EQ(again.cacheKey(), tips.GetBackgroundBitmap(255, 150, clWhite).cacheKey());
}

TEST_F(TipsReader, BackgroundFollowsTheContentColour)
{
    const QImage white = tips.GetBackgroundBitmap(100, 100, clWhite);
    // All three channels are equal, so the byte order of the colour value does not affect the
    // result.
    const QImage dark = tips.GetBackgroundBitmap(100, 100, TColor(0x202020));
    // Lightness runs from 0 to 255. The dark and the light background are sampled at the same
    // point near the top, because the gradient makes the colour depend on the height.
    EXPECT_LT(dark.pixelColor(50, 5).lightness(), 80);
    EXPECT_GT(white.pixelColor(50, 5).lightness(), 150);
    EXPECT_NE(white.pixelColor(50, 5), white.pixelColor(50, 95)) << "a gradient from top to bottom";
}
