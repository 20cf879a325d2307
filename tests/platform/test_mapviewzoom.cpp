// The picture viewer's numbers and its cubic resampler.
#include <gtest/gtest.h>
#include <cmath>
#include <QImage>
#include "zvImageResample.h"
#include "zvMapViewZoom.h"

using namespace ZvMapZoom;

// A scale that is zero, negative or not a number becomes 1, and one outside MinScale to MaxScale
// is held at the nearer end. The expected fits agree with 20 pixels being taken off the viewport
// first: (420 - 20) / 1000 = 0.40, while a viewport of 10 leaves less than nothing and ends at
// MinScale.
TEST(MapViewZoom, ScalesNeverReachZeroOrRunAway)
{
    // The calls run while the array is being built, before the loop compares anything, so the name
    // is what ties a failure to its row.
    struct Case {
        const char* name;
        double got;
        double want;
    } cases[] = {
        {"zero scale falls back to 1", ClampScale(0), 1.0},
        {"negative scale falls back to 1", ClampScale(-3), 1.0},
        {"not a number falls back to 1", ClampScale(std::nan("")), 1.0},
        {"tiny scale held at 2 %", ClampScale(0.0001), MinScale},
        {"huge scale held at the maximum", ClampScale(1e9), MaxScale},
        {"fit side of an empty picture", FitSide(500, 0), 1.0},
        {"fit side of a viewport narrower than the margin", FitSide(10, 800), MinScale},
        {"fit side of a viewport of zero", FitSide(0, 800), MinScale},
        {"fit side rounds to whole per cent", FitSide(420, 1000), 0.40},
        {"fit page of a huge picture stops at 2 %", FitScale(zmFitPage, {300, 200}, {400000, 300000}, 1), MinScale},
        {"fit page takes the smaller side", FitScale(zmFitPage, {520, 320}, {1000, 1000}, 1), 0.30},
        {"fit width ignores the height", FitScale(zmFitWidth, {520, 320}, {1000, 1000}, 1), 0.50},
        {"fit height ignores the width", FitScale(zmFitHeight, {520, 320}, {1000, 1000}, 1), 0.30},
        {"free zoom keeps a sound current scale", FitScale(zmFree, {520, 320}, {1000, 1000}, 2.5), 2.5},
        {"free zoom repairs a zero current scale", FitScale(zmFree, {520, 320}, {1000, 1000}, 0), 1.0},
    };
    // Compares within a few units in the last place, since values such as 0.30 have no exact
    // binary form.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.want) << c.name;
}

// The zoom steps multiply and the wheel adds. From 0.051, zooming out gives 5.1 × 0.8 = 4.08, so
// 4, while exactly 0.05 gives no step. From 8.95 the wheel would reach 895 + 20 = 915 and is held
// at 900; from 0.2 it would reach 0 and is held at 10.
TEST(MapViewZoom, ZoomBoxAndStepsStayWithinLimits)
{
    // An empty optional means "no new zoom": the text was no whole number, or the scale is already
    // at the limit of the step. A number out of range is a different case and comes back clamped,
    // as "0" does with 2.
    struct Case {
        const char* name;
        std::optional<int> got;
        std::optional<int> want;
    } cases[] = {
        {"whole number", ParseZoomText("150"), 150},
        {"with per-cent sign", ParseZoomText("75%"), 75},
        {"blanks around", ParseZoomText(" 75 % "), 75},
        {"not a number", ParseZoomText("Page width"), std::nullopt},
        {"fraction is no whole number", ParseZoomText("12.5%"), std::nullopt},
        {"empty", ParseZoomText(""), std::nullopt},
        {"zero per cent is held at 2 %", ParseZoomText("0"), 2},
        {"negative per cent is held at 2 %", ParseZoomText("-40%"), 2},
        {"very large per cent is held at the maximum", ParseZoomText("99999"), 1600},
        {"zoom in by a quarter", ZoomInPercent(1.0), 125},
        {"zoom in stops at a scale of 9", ZoomInPercent(9.0), std::nullopt},
        {"zoom out by a fifth", ZoomOutPercent(1.0), 80},
        {"zoom out stops at 0.05", ZoomOutPercent(0.05), std::nullopt},
        {"zoom out never below 2 %", ZoomOutPercent(0.051), 4},
        {"zoom in from a broken zero scale starts at 100 %", ZoomInPercent(0), 125},
        {"wheel up adds 20", WheelPercent(1.0, 120), 120},
        {"wheel down takes 20", WheelPercent(1.0, -120), 80},
        {"wheel up held at 900", WheelPercent(8.95, 120), 900},
        {"wheel down held at 10", WheelPercent(0.2, -120), 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

// The longer side takes the wanted size and the other follows in proportion, rounded: 3000 × 150 /
// 4000 = 112.5 gives 113. The wanted size is first held between 16 and 1000, and a side that would
// round to 0 stays at 1.
TEST(MapViewZoom, ThumbnailAndMarkerNeverEmptyOrDividing)
{
    // A marker half size is 10 thumbnail pixels in picture pixels, worked out per axis: 10 × 4000
    // / 150 = 266.7 gives 267, and 10 × 3000 / 113 = 265.5 gives 265. An empty thumbnail must give
    // 0 x 0 rather than divide by its width.
    struct Case {
        const char* name;
        QSize got;
        QSize want;
    } cases[] = {
        {"landscape picture", ThumbSize({4000, 3000}, 150), {150, 113}},
        {"portrait picture", ThumbSize({300, 600}, 150), {75, 150}},
        {"size 0 from the settings held at the minimum", ThumbSize({4000, 3000}, 0), {16, 12}},
        {"negative size held at the minimum", ThumbSize({400, 400}, -5), {16, 16}},
        {"huge size held at the maximum", ThumbSize({400, 400}, 1000000), {1000, 1000}},
        {"a thin strip keeps a side of one pixel", ThumbSize({100000, 1}, 150), {150, 1}},
        {"empty picture gives a square", ThumbSize({0, 0}, 150), {150, 150}},
        {"marker half sizes: 10 thumbnail pixels", MarkerHalfSize({4000, 3000}, {150, 113}), {267, 265}},
        {"marker of an empty thumbnail", MarkerHalfSize({4000, 3000}, {0, 0}), {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;

    // The marker is twice the half size, here 100 x 80, and its corner moves with the scroll
    // position over the free space: (1000 - 100) × 250 / 500 = 450. A scroll range of 0 must not
    // be divided by, and a marker wider than the picture has no free space, so both stay at 0.
    struct Place {
        const char* name;
        QRect got;
        QRect want;
    } places[] = {
        {"unscrolled", MarkerRect({1000, 800}, {50, 40}, 0, 500, 0, 300), {0, 0, 100, 80}},
        {"scrolled to the end", MarkerRect({1000, 800}, {50, 40}, 500, 500, 300, 300), {900, 720, 100, 80}},
        {"half way", MarkerRect({1000, 800}, {50, 40}, 250, 500, 150, 300), {450, 360, 100, 80}},
        {"no scroll range", MarkerRect({1000, 800}, {50, 40}, 7, 0, 7, 0), {0, 0, 100, 80}},
        {"marker larger than the picture", MarkerRect({50, 50}, {50, 40}, 5, 10, 5, 10), {0, 0, 100, 80}},
    };
    for (const Place& c : places)
        EXPECT_EQ(c.got, c.want) << c.name;
}

namespace {

// The top-left cell has colour a. setPixel stores the value as given in this premultiplied format,
// so a half-transparent colour would have to be premultiplied by the caller; opaque and fully
// transparent ones are the same either way.
QImage Checker(int cells, int cellSize, QRgb a, QRgb b)
{
    QImage image(cells * cellSize, cells * cellSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / cellSize) + (y / cellSize)) % 2 ? b : a);
    return image;
}

} // namespace

// Worked for pixel (1, 0): wx = 0.2031 and wy = -0.0703 give 0.2031 × 1.0703 - 0.7969 × 0.0703 =
// 0.161, times 255 is 41. The negative share at the border comes from the cubic's overshoot, which
// is why the corners need the clamp.
TEST(CubicResample, TwoByTwoCheckerEnlargedFourTimes)
{
    // Black top-left and bottom-right, white elsewhere, to 4 x 4. Along one axis the cubic
    // gives the white share -0.0703, 0.2031, 0.7969, 1.0703 at the four target pixels;
    // a target pixel's grey is 255 × (wx (1 - wy) + (1 - wx) wy), clamped to 0..255.
    const QImage scaled = ZvResample::CubicScaled(Checker(2, 1, 0xFF000000, 0xFFFFFFFF), QSize(4, 4));
    // Stops here on a wrong size, because the pixel reads below would fall outside the picture.
    ASSERT_EQ(scaled.size(), QSize(4, 4));
    struct Case {
        const char* name;
        int x, y;
        int grey;
    } cases[] = {
        {"black corner overshoots and clamps to 0", 0, 0, 0},
        {"next to the black corner", 1, 0, 41},
        {"inner pixel of the black cell", 1, 1, 83},
        {"inner pixel between cells", 2, 1, 172},
        {"white corner overshoots and clamps to 255", 3, 0, 255},
        {"mirror of the inner black pixel", 2, 2, 83},
        {"other black corner", 3, 3, 0},
    };
    for (const Case& c : cases) {
        const QRgb p = scaled.pixel(c.x, c.y);
        EXPECT_EQ(qRed(p), c.grey) << c.name;
        EXPECT_EQ(qGreen(p), c.grey) << c.name;
        // The clamp and the weights must leave an opaque source opaque, overshooting corners
        // included.
        EXPECT_EQ(qAlpha(p), 255) << c.name;
    }
}

TEST(CubicResample, SizesEdgesAndShrinking)
{
    const QImage checker = Checker(2, 1, 0xFF000000, 0xFFFFFFFF);
    EXPECT_EQ(ZvResample::CubicScaled(checker, QSize(2, 2)), checker.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << "the same size gives the same picture";
    // Input that leaves nothing to draw gives a null image, which callers can test with isNull.
    EXPECT_TRUE(ZvResample::CubicScaled(QImage(), QSize(4, 4)).isNull()) << "no picture";
    EXPECT_TRUE(ZvResample::CubicScaled(checker, QSize(0, 4)).isNull()) << "empty target";
    EXPECT_TRUE(ZvResample::CubicScaled(checker, QRectF(0, 0, 0, 1), QSize(4, 4)).isNull()) << "empty source";

    // A fine one-pixel checker shrunk eight times is an even grey: every source pixel
    // counts. Sampling without a widened kernel gives black or white blotches instead.
    const QImage fine = ZvResample::CubicScaled(Checker(64, 1, 0xFF000000, 0xFFFFFFFF), QSize(8, 8));
    // Half black and half white averages 127.5; the tolerance of 3 leaves room for rounding and
    // for the cut-off kernel at the borders.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_NEAR(qRed(fine.pixel(x, y)), 128, 3) << x << "," << y;

    // Hard transparent edges: the overshoot never makes (premultiplied) colour exceed alpha.
    const QImage edge = ZvResample::CubicScaled(Checker(4, 2, 0x00000000, 0xFFFF0000), QSize(23, 23));
    // The check below reads the stored words directly, and colour not exceeding alpha is a rule of
    // premultiplied pixels only, so the format has to be certain first. Enlarging 8 pixels to 23
    // is no whole ratio, so the target pixels fall at many different offsets from the cell edges.
    ASSERT_EQ(edge.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < edge.height(); ++y)
        for (int x = 0; x < edge.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb*>(edge.constScanLine(y))[x];
            ASSERT_LE(qRed(p), qAlpha(p)) << x << "," << y;
        }
}
