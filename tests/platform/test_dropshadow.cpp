// The drop shadow under frameless windows: made only where a compositor runs, following
// the window's place and visibility, darkest under the window and fading out.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include "IWindowEffects.h"
#include "TDropShadow.h"
#include "TestEnv.h"

namespace {

struct TFakeWindowEffects : IWindowEffects {
    // Read at every call, so a test can stop the compositor while a window is already shown.
    bool Composited = true;
    bool CompositorRunning() const override { return Composited; }
};

}  // namespace

TEST(DropShadow, OnlyWhereACompositorRunsAndItFollowsTheWindow)
{
    TFakeWindowEffects effects;
    ZvTest::Provide<IWindowEffects>(&effects);
    struct TCase {
        const char* name;
        bool composited;
    } cases[] = {{"composited", true}, {"plain frame only", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        effects.Composited = c.composited;
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        auto* shadow = new TDropShadow(&window, 8, 75, QPoint(5, 5));
        window.setGeometry(100, 120, 200, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (!c.composited) {
            EXPECT_EQ(shadow->ShadowWindow(), nullptr);
            continue;
        }
        QWidget* under = shadow->ShadowWindow();
        ASSERT_NE(under, nullptr);
        // The shadow is the window's frame moved by the offset and grown by the size on every
        // side. A frame at (100, 120) of 200 by 150 gives (97, 117) and 216 by 166.
        EXPECT_EQ(under->geometry(), window.frameGeometry().translated(5, 5).adjusted(-8, -8, 8, 8));
        EXPECT_TRUE(under->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(under->windowFlags() & Qt::WindowStaysOnTopHint) << "in the window's layer";
        window.move(300, 50);
        QApplication::processEvents();
        EXPECT_EQ(under->geometry(), window.frameGeometry().translated(5, 5).adjusted(-8, -8, 8, 8));
        window.hide();
        EXPECT_EQ(shadow->ShadowWindow(), nullptr);
        window.show();
        EXPECT_EQ(shadow->ShadowWindow(), under) << "made again when the window shows";
        // A compositor that stopped: the next renewal removes the shadow.
        effects.Composited = false;
        // Changing the flag tells the shadow nothing. The resize makes it renew itself, and only
        // then does it ask about the compositor again.
        window.resize(220, 150);
        QApplication::processEvents();
        EXPECT_EQ(shadow->ShadowWindow(), nullptr);
    }
}

TEST(DropShadow, DarkestUnderTheWindowFadingToTheEdge)
{
    TFakeWindowEffects effects;
    ZvTest::Provide<IWindowEffects>(&effects);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto* shadow = new TDropShadow(&window, 10, 40);
    window.setGeometry(100, 100, 120, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(shadow->ShadowWindow(), nullptr);
    const QImage image = shadow->ShadowWindow()->grab().toImage();
    // The window's 120 by 100 plus 10 on each side; with no offset given the window lies over the
    // middle of it.
    ASSERT_EQ(image.size(), QSize(140, 120));
    // The strength is a percentage of full opacity, so 40 gives an alpha of 102.
    const int darkest = 40 * 255 / 100;
    const int middle = image.height() / 2;
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, middle)), darkest);
    EXPECT_EQ(qGray(image.pixel(image.width() / 2, middle)), 0) << "black";
    // From the outer edge inwards the shadow only darkens.
    int last = -1;
    // Walks the 10 columns of the left margin. Starting from -1 lets the outermost pixel be fully
    // transparent, and each further one must be strictly darker.
    for (int x = 0; x < 10; ++x) {
        const int alpha = qAlpha(image.pixel(x, middle));
        EXPECT_GT(alpha, last) << x;
        last = alpha;
    }
    // A tenth of 102 is 10 in whole numbers, so the edge and the corner must have an alpha of 9 or
    // less.
    EXPECT_LT(qAlpha(image.pixel(0, middle)), darkest / 10);
    EXPECT_LT(qAlpha(image.pixel(0, 0)), darkest / 10);
}
