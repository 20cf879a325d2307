// Smooth picture scaling and its cache.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QPainter>
#include "RvDocument.h"
#include "zvGR32.h"

namespace {
QByteArray Encode(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// A 2 x 1 GIF: pixel 0 is the transparent colour, pixel 1 blue.
QByteArray TransparentGif()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,          // screen, 2-colour table
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF,                            // white, blue
        0x21, 0xF9, 4, 0x01, 0, 0, 0, 0,                               // transparent index 0
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                               // image 2 x 1
        2, 2, 0x44, 0x0A, 0, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QImage Canvas(QColor c, int w = 40, int h = 40)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}
}

TEST(zvGR32, ScalesOncePerPictureAndSize)
{
    zvGR32::ClearScaleCache();
    QImage src(10, 10, QImage::Format_RGB32);
    src.fill(Qt::green);
    RvPicture pic(Encode(src, "BMP"), "bmp");
    QImage canvas = Canvas(Qt::white);
    QPainter p(&canvas);
    const long long before = zvGR32::ScaleCount();
    zvGR32::DrawScaled(p, QRect(0, 0, 20, 20), pic);
    zvGR32::DrawScaled(p, QRect(5, 5, 20, 20), pic);
    EXPECT_EQ(zvGR32::ScaleCount() - before, 1) << "the same size is scaled once";
    zvGR32::DrawScaled(p, QRect(0, 0, 30, 10), pic);
    EXPECT_EQ(zvGR32::ScaleCount() - before, 2);
    EXPECT_EQ(zvGR32::ScaleCacheCount(), 2);
    p.end();
    EXPECT_EQ(canvas.pixelColor(24, 24), QColor(Qt::green)) << "an opaque picture covers its rectangle";
}

TEST(zvGR32, TransparencyShowsTheCanvasThrough)
{
    zvGR32::ClearScaleCache();
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y) {
        png.setPixelColor(2, y, Qt::blue);
        png.setPixelColor(3, y, Qt::blue);
    }
    RvPicture p1(Encode(png, "PNG"), "png");
    QImage canvas = Canvas(Qt::red);
    QPainter p(&canvas);
    zvGR32::DrawScaled(p, QRect(0, 0, 40, 40), p1);
    RvPicture gif(TransparentGif(), "gif");
    ASSERT_FALSE(gif.Image().isNull());
    QImage target;
    ASSERT_TRUE(zvGR32::GifToBitmap32(target, gif.Image()));
    EXPECT_EQ(qAlpha(target.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(target.pixel(1, 0)), 255);
    QImage canvas2 = Canvas(Qt::red);
    QPainter p2(&canvas2);
    zvGR32::DrawScaled(p2, QRect(0, 0, 40, 20), gif);
    p.end();
    p2.end();
    EXPECT_EQ(canvas.pixelColor(5, 20), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(35, 20), QColor(Qt::blue));
    EXPECT_EQ(canvas2.pixelColor(3, 10), QColor(Qt::red)) << "the GIF's transparent colour";
    EXPECT_EQ(canvas2.pixelColor(37, 10), QColor(Qt::blue));
}

TEST(zvGR32, OldEntriesGoOnceTheNewestPassTheLimit)
{
    zvGR32::ClearScaleCache();
    QImage src(8, 8, QImage::Format_RGB32);
    src.fill(Qt::gray);
    RvPicture pic(Encode(src, "BMP"), "bmp");
    QImage canvas = Canvas(Qt::white, 4, 4);
    QPainter p(&canvas);
    // 1000 x 1000 pixels are 4,000,000 bytes: five fit under 20,971,520, six do not.
    for (int i = 0; i < 8; ++i)
        zvGR32::DrawScaled(p, QRect(0, 0, 1000, 1000 + i), pic);
    EXPECT_EQ(zvGR32::ScaleCacheCount(), 7) << "the entry that passes the limit stays, older ones go";
    EXPECT_GT(zvGR32::ScaleCacheBytes(), zvGR32::kScaleCacheLimit);
    const long long before = zvGR32::ScaleCount();
    zvGR32::DrawScaled(p, QRect(0, 0, 1000, 1007), pic);
    EXPECT_EQ(zvGR32::ScaleCount(), before) << "the newest entry is still cached";
    zvGR32::DrawScaled(p, QRect(0, 0, 1000, 1000), pic);
    EXPECT_EQ(zvGR32::ScaleCount(), before + 1) << "the oldest entry was freed";
    zvGR32::ClearScaleCache();
}

TEST(zvGR32, PixelChecksumIsCrc32OfThePixels)
{
    QImage img(1, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, 0xFF000000u);  // bytes 00 00 00 FF in memory order
    EXPECT_EQ(zvGR32::PixelChecksum(img), 0x0C463091u);
    EXPECT_EQ(zvGR32::PixelChecksum(QImage()), 0u);
}
