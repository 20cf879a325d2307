// The popup tips window: placement beside the pointer (monitors with negative edges
// included), the show protocol on a real Strong's link, timers that stop when idle, and
// the shared reader services (language flags).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include "BibleViewFixture.h"
#include "TdataModViews.h"
#include "Ttips2.h"

using namespace BibleViewTest;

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
        const QRect r = Ttips2::PlaceRect(c.p, c.w, c.h, 450, c.area);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(QRect(r.left(), r.top(), r.width(), r.height()).contains(c.p)) << c.name;
        EXPECT_GE(r.left(), c.area.left()) << c.name;
        EXPECT_LE(r.left() + r.width(), c.area.left() + c.area.width()) << c.name;
    }
}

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

class TipsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSamples::Get();
        host.resize(400, 300);
        host.show();
        Ttips2::CursorPos = [this] { return host.mapToGlobal(QPoint(50, 50)); };
    }
    void TearDown() override { Ttips2::CursorPos = [] { return QCursor::pos(); }; }

    QWidget host;
    Ttips2 tips;
};

} // namespace

TEST_F(TipsWindow, ShowsTheStrongsEntryOfALink)
{
    ASSERT_EQ(Ttips2::Instance(), &tips);
    ASSERT_TRUE(tips.IsAvailable());
    const QByteArray link = "zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_";
    TdataModViews::ShowLinkTip(&host, link, TSamples::Get().Kjv(), "tlbx.bible1");
    ASSERT_TRUE(tips.ShowPending());
    EXPECT_EQ(tips.ShowDelay(), 450);
    EXPECT_NE(tips.ContentKey(), 0);
    EXPECT_TRUE(tips.ContentModule);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    const QString shown = RvPlainText::FromDocument(tips.reader2->Document());
    EXPECT_TRUE(shown.contains("beginning", Qt::CaseInsensitive)) << shown.left(300);
    EXPECT_FALSE(tips.geometry().contains(Ttips2::CursorPos()));

    // The same content again is not prepared a second time.
    const int32_t key = tips.ContentKey();
    TdataModViews::ShowLinkTip(&host, link, TSamples::Get().Kjv(), "tlbx.bible1");
    EXPECT_EQ(tips.ContentKey(), key);

    // The pointer leaves: the watch hides the window, then stops watching.
    Ttips2::CursorPos = [this] { return host.mapToGlobal(QPoint(300, 250)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.isVisible(); }, 2000));
    EXPECT_FALSE(tips.Watching());
    EXPECT_FALSE(tips.KeyTimerRunning()) << "nothing keeps ticking while idle";
    EXPECT_EQ(tips.ContentKey(), 0);
}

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
    const QPoint at = pane->reader->DocToClient(box.center());
    Ttips2::CursorPos = [&] { return pane->reader->viewport()->mapToGlobal(at); };
    // A plain move event (the test library turns moves without buttons into cursor moves,
    // which the offscreen platform does not deliver).
    QMouseEvent move(QEvent::MouseMove, at, pane->reader->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane->reader->viewport(), &move);
    ASSERT_TRUE(tips.ShowPending() || tips.isVisible()) << part->Items[size_t(item)].tag.constData() << " at " << at.x() << "," << at.y() << " hovered verse " << pane->HoveredVerse;
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    const QString shown = RvPlainText::FromDocument(tips.reader2->Document());
    EXPECT_TRUE(shown.contains("beginning", Qt::CaseInsensitive)) << shown.left(300);
    tips.HideTip(0);
}

TEST_F(TipsWindow, VerseLinksShowTheirPassage)
{
    TdataModViews::ShowLinkTip(&host, "zv://bible.*?id=43.3.16", TSamples::Get().Web(), "tlbx.bible1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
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

TEST_F(TipsWindow, KeyIsForgottenOnceAndBlankContentNeverShows)
{
    tips.SetContentKey(42);
    EXPECT_TRUE(tips.KeyTimerRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.ContentKey() == 0; }, 2000));
    EXPECT_FALSE(tips.KeyTimerRunning()) << "no timer runs on after the key is gone";

    tips.PrepareContent(0);
    tips.reader->Document().Main().AddText("   ", 0, 0);
    tips.ShowAt(&host);
    ASSERT_TRUE(tips.ShowPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.ShowPending(); }, 2000));
    EXPECT_FALSE(tips.isVisible());
}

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

TEST_F(TipsWindow, LinkClicksGoToTheAskingPaneUntilTheNextContent)
{
    std::vector<QByteArray> asked, routed;
    const auto before = TdataModViews::JumpInActiveBookPane;
    TdataModViews::JumpInActiveBookPane = [&](const QByteArray& tag) {
        routed.push_back(tag);
        return true;
    };
    tips.PrepareContent(1);
    tips.reader->Document().Main().AddText("a topic", 0, 0);
    tips.SetJumpHandler([&](RvPart&, int, const QByteArray& tag) { asked.push_back(tag); });
    tips.ShowAt(&host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    ASSERT_TRUE(tips.reader2->OnJump);
    RvPart& shown = tips.reader2->Document().Main();
    tips.reader2->OnJump(shown, 0, "zv://dct.Naves?t=LOVE");
    // Content another pane prepares no longer goes to the first pane's handler.
    tips.PrepareContent(0);
    tips.reader2->OnJump(shown, 0, "zv://bible.*?id=43.3.16");
    EXPECT_EQ(asked, std::vector<QByteArray>{"zv://dct.Naves?t=LOVE"});
    EXPECT_EQ(routed, std::vector<QByteArray>{"zv://bible.*?id=43.3.16"});
    TdataModViews::JumpInActiveBookPane = before;
    tips.HideTip(0);
}
