#pragma once
// Picture files for the tests of inserting pictures: real ones made with Qt, and a PNG
// whose header claims any size while the file holds only a one-pixel picture (what a
// hostile file looks like to a reader that trusts the header).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace ZvTest {

inline QByteArray PictureBytes(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A one-pixel PNG whose IHDR says width x height (with a correct checksum).
inline QByteArray PngClaimingSize(quint32 width, quint32 height)
{
    QByteArray png = PictureBytes(1, 1, "PNG");
    // Signature (8), length (4), "IHDR" (4), then width and height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(~crc, png.data() + 29);
    return png;
}

} // namespace ZvTest
