#pragma once
// Smooth picture scaling. Pictures drawn at another size than their own are resampled
// once (bilinear, alpha kept) and the result is kept in a process-wide cache of at
// most 20 MiB of pixels, so repainting only copies or blends. Pictures with
// transparency (PNG, GIF, icons, metafiles drawn into a bitmap) are blended over what
// lies below them; other pictures cover their rectangle.
// The rich-text views draw every picture through here (RvLayout::PictureDrawer).
// GUI thread only: the cache has no lock.
#include <cstdint>
#include <QImage>
#include <QRect>

class QPainter;
class RvPicture;

namespace zvGR32 {
constexpr qint64 kScaleCacheLimit = 20971520;  // bytes of cached pixels (20 MiB)

void DrawScaled(QPainter& canvas, const QRect& target, const RvPicture& picture);
// A picture that is no RvPicture (a loaded background); `blend` says whether its
// transparency counts.
void DrawScaled(QPainter& canvas, const QRect& target, const QImage& picture, bool blend);

// 32-bit conversions that keep the picture's transparency (a transparent colour or
// an alpha channel becomes alpha 0..255). False when the picture cannot be read.
bool PngToBitmap32(QImage& target, const QImage& png);
bool GifToBitmap32(QImage& target, const QImage& gif);

// Drops the oldest entries once the newest ones sum to more than the limit.
void TrimScaleCache();
// CRC-32 (ISO-HDLC) of the picture's 32-bit pixels, row after row; 0 when unreadable.
uint32_t PixelChecksum(const QImage& picture);

// For tests and diagnostics.
int ScaleCacheCount();
qint64 ScaleCacheBytes();
long long ScaleCount();  // resamplings done since start
void ClearScaleCache();
// Makes the views draw their pictures through DrawScaled.
void InstallAsPictureDrawer();
}
