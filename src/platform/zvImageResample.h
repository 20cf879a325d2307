#pragma once
// A cubic resampler for pictures: the "excellent" drawing quality of the picture viewer.
// Qt's smooth transform samples bilinearly and, when it shrinks a picture a lot, skips
// source pixels (moiré on maps and fine print); this one widens its kernel with the
// shrink factor so every source pixel counts, and uses the Catmull-Rom cubic (Keys,
// a = -0.5) for enlarging. Works on premultiplied ARGB so transparent edges do not bleed
// dark fringes. Pure QImage work, safe on any thread.
#include <QImage>
#include <QRectF>
#include <QSize>

namespace ZvResample {

// The Keys cubic kernel with a = -0.5 at distance x (0 outside -2..2).
double CubicKernel(double x);

// The part `source` of the picture (in picture pixels, may be fractional) scaled to a
// picture of `target` pixels. Pixels outside the picture repeat its edge. An empty
// picture, an empty source or an empty target gives a null image.
QImage CubicScaled(const QImage& image, const QRectF& source, const QSize& target);

// The whole picture scaled to `target`.
inline QImage CubicScaled(const QImage& image, const QSize& target)
{
    return CubicScaled(image, QRectF(QPointF(0, 0), QSizeF(image.size())), target);
}

} // namespace ZvResample
