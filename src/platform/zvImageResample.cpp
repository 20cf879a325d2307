#include "zvImageResample.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace ZvResample {

double CubicKernel(double x)
{
    x = std::fabs(x);
    if (x < 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

namespace {

// The taps of one target pixel along one axis: the first source index and its weights
// (summing to 1), indexes clamped to the picture.
struct TTaps {
    std::vector<int> first;      // per target pixel, index into index/weight
    std::vector<int> count;      // per target pixel
    std::vector<int> index;      // source pixel per tap
    std::vector<float> weight;   // weight per tap
};

TTaps MakeTaps(double start, double length, int targetLength, int sourceLength)
{
    TTaps taps;
    taps.first.resize(size_t(targetLength));
    taps.count.resize(size_t(targetLength));
    const double step = length / targetLength;  // source pixels per target pixel
    // Shrinking: the kernel stretches over `step` source pixels so none is skipped.
    const double scale = std::max(1.0, step);
    const double support = 2.0 * scale;
    for (int d = 0; d < targetLength; ++d) {
        const double centre = start + (d + 0.5) * step - 0.5;
        const int lo = int(std::floor(centre - support)) + 1;
        const int hi = int(std::ceil(centre + support)) - 1;
        taps.first[size_t(d)] = int(taps.index.size());
        double sum = 0.0;
        const size_t begin = taps.weight.size();
        for (int s = lo; s <= hi; ++s) {
            const double w = CubicKernel((s - centre) / scale);
            if (w == 0.0)
                continue;
            taps.index.push_back(std::clamp(s, 0, sourceLength - 1));
            taps.weight.push_back(float(w));
            sum += w;
        }
        if (sum != 0.0)
            for (size_t k = begin; k < taps.weight.size(); ++k)
                taps.weight[k] = float(taps.weight[k] / sum);
        taps.count[size_t(d)] = int(taps.weight.size() - begin);
    }
    return taps;
}

inline uint8_t ToByte(float v)
{
    return uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

} // namespace

QImage CubicScaled(const QImage& image, const QRectF& source, const QSize& target)
{
    if (image.isNull() || source.width() <= 0 || source.height() <= 0 || target.isEmpty())
        return {};
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sw = src.width(), sh = src.height(), tw = target.width(), th = target.height();
    const TTaps xs = MakeTaps(source.left(), source.width(), tw, sw);
    const TTaps ys = MakeTaps(source.top(), source.height(), th, sh);

    // Only the source rows that some target row reads go through the horizontal pass.
    int rowLo = sh, rowHi = -1;
    for (int i : ys.index) {
        rowLo = std::min(rowLo, i);
        rowHi = std::max(rowHi, i);
    }
    const int rows = rowHi - rowLo + 1;
    // Horizontal pass into floats (4 channels per pixel), unclamped so the vertical pass
    // sees the exact intermediate values.
    std::vector<float> mid(size_t(rows) * size_t(tw) * 4);
    for (int y = 0; y < rows; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(rowLo + y));
        float* out = &mid[size_t(y) * size_t(tw) * 4];
        for (int d = 0; d < tw; ++d) {
            float a = 0, r = 0, g = 0, b = 0;
            const int f = xs.first[size_t(d)], n = xs.count[size_t(d)];
            for (int k = 0; k < n; ++k) {
                const QRgb p = line[xs.index[size_t(f + k)]];
                const float w = xs.weight[size_t(f + k)];
                a += w * float(qAlpha(p));
                r += w * float(qRed(p));
                g += w * float(qGreen(p));
                b += w * float(qBlue(p));
            }
            out[4 * d] = a;
            out[4 * d + 1] = r;
            out[4 * d + 2] = g;
            out[4 * d + 3] = b;
        }
    }
    QImage result(target, QImage::Format_ARGB32_Premultiplied);
    for (int d = 0; d < th; ++d) {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(d));
        const int f = ys.first[size_t(d)], n = ys.count[size_t(d)];
        for (int x = 0; x < tw; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < n; ++k) {
                const float* p = &mid[(size_t(ys.index[size_t(f + k)] - rowLo) * size_t(tw) + size_t(x)) * 4];
                const float w = ys.weight[size_t(f + k)];
                a += w * p[0];
                r += w * p[1];
                g += w * p[2];
                b += w * p[3];
            }
            // Premultiplied colour never exceeds its alpha; overshoot of the kernel at hard
            // edges would otherwise give invalid pixels.
            const uint8_t alpha = ToByte(a);
            line[x] = qRgba(std::min(ToByte(r), alpha), std::min(ToByte(g), alpha), std::min(ToByte(b), alpha), alpha);
        }
    }
    return result;
}

} // namespace ZvResample
