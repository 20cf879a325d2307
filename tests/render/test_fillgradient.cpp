// Two-colour gradients.
#include <gtest/gtest.h>
#include <QPainter>
#include "zvErrors.h"
#include "zvFillGradient.h"
#include "zvMulDiv.h"

namespace {
// The image is filled white first, so a pixel that is still white afterwards shows that the
// gradient did not touch it.
QImage Paint(int w, int h, uint8_t style, const QRect& rect, RvColor a = RvRgb(0, 0, 0),
             RvColor b = RvRgb(254, 0, 100))
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    FillGradient(p, a, b, style, rect);
    return img;
}
}

TEST(FillGradient, MulDivRoundsHalfAwayFromZero)
{
    // The product is divided by the last argument. 3 / 2 = 1.5 goes to 2, -1.5 to -2, and 5 / 4 =
    // 1.25 to 1. A divisor of 0 gives -1 instead of a crash.
    EXPECT_EQ(GlobalUtils::MulDiv(1, 254, 254), 1);
    EXPECT_EQ(GlobalUtils::MulDiv(1, 3, 2), 2);
    EXPECT_EQ(GlobalUtils::MulDiv(-1, 3, 2), -2);
    EXPECT_EQ(GlobalUtils::MulDiv(5, 1, 4), 1);
    EXPECT_EQ(GlobalUtils::MulDiv(7, 1, 0), -1);
}

TEST(FillGradient, VerticalBandsOfTwoPixelsEndInTheEndColour)
{
    // 510 pixels over 255 bands are two pixels each, from x = 5 to 514. Pixel 513 is 508 from the
    // left edge, so it lies in band 254, the last. In band 1 blue is 100 / 254, which rounds to 0.
    const QImage img = Paint(520, 10, 0, QRect(5, 0, 510, 10));
    EXPECT_EQ(img.pixelColor(4, 5), QColor(Qt::white)) << "left of the rectangle";
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(6, 5), QColor(0, 0, 0)) << "band 0 is two pixels wide";
    EXPECT_EQ(img.pixelColor(7, 5), QColor(1, 0, 0)) << "band 1: 254 / 254 steps";
    EXPECT_EQ(img.pixelColor(513, 5), QColor(254, 0, 100));
    EXPECT_EQ(img.pixelColor(514, 5), QColor(254, 0, 100));
    EXPECT_EQ(img.pixelColor(515, 5), QColor(Qt::white));
    // Style 5 runs from top to bottom. With 255 rows each band is one row.
    const QImage h = Paint(10, 255, 5, QRect(0, 0, 10, 255));
    EXPECT_EQ(h.pixelColor(3, 0), QColor(0, 0, 0));
    EXPECT_EQ(h.pixelColor(3, 254), QColor(254, 0, 100));
}

TEST(FillGradient, NestedRectanglesStepInward)
{
    // 10 x 40 gives min(20, 5) = 5 rectangles, the last one in the end colour.
    const QImage img = Paint(10, 40, 1, QRect(0, 0, 10, 40), RvRgb(0, 0, 0), RvRgb(200, 100, 40));
    // Five rectangles make four colour steps, so each adds a quarter of the difference: 200 / 4 =
    // 50, 100 / 4 = 25, 40 / 4 = 10.
    EXPECT_EQ(img.pixelColor(0, 20), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(1, 20), QColor(50, 25, 10));
    EXPECT_EQ(img.pixelColor(4, 20), QColor(200, 100, 40));
    EXPECT_EQ(img.pixelColor(5, 20), QColor(200, 100, 40)) << "the innermost figure is filled";
    EXPECT_EQ(img.pixelColor(9, 20), QColor(0, 0, 0));
}

TEST(FillGradient, ColourWheelDrawsAtTheCanvasOrigin)
{
    const QImage img = Paint(200, 200, 4, QRect(120, 120, 60, 60));
    EXPECT_NE(img.pixelColor(30, 30), QColor(Qt::white)) << "inside the ellipse at (0, 0, 60, 60)";
    EXPECT_EQ(img.pixelColor(150, 150), QColor(Qt::white)) << "the rectangle's own place stays untouched";
}

TEST(FillGradient, NothingForOtherStylesOrEmptyRectangles)
{
    const QImage six = Paint(20, 20, 6, QRect(0, 0, 20, 20));
    EXPECT_EQ(six.pixelColor(10, 10), QColor(Qt::white));
    // Half of a width of 1 is 0 in whole numbers, so there are no rectangles to draw.
    const QImage thin = Paint(20, 20, 1, QRect(0, 0, 1, 20));
    EXPECT_EQ(thin.pixelColor(0, 10), QColor(Qt::white));
    // `RvColorNone` cannot be turned into colour parts to blend, so it is refused with an error
    // rather than skipped.
    EXPECT_THROW(Paint(20, 20, 0, QRect(0, 0, 20, 20), RvColorNone), ERangeError);
    const QImage sys = Paint(20, 20, 0, QRect(0, 0, 20, 20), RvSysWindowText, RvSysWindowText);
    EXPECT_NE(sys.pixelColor(10, 10), QColor(Qt::white)) << "system colours convert first";
}
