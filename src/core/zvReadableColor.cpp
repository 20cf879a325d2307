/*
 * Compares ink and background by relative luminance and, where the ratio is too low, moves the
 * ink's HSL lightness in twentieths towards white or black, whichever contrasts more. The first
 * step that reaches the minimum is returned.
 */
#include "zvReadableColor.h"
#include <algorithm>
#include <cmath>

namespace ReadableColor {

double ContrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The larger luminance goes on top, so argument order does not matter; white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor On(const QColor& ink, const QColor& background, double minimum)
{
    if (!ink.isValid() || !background.isValid() || ContrastRatio(ink, background) >= minimum)
        return ink;
    // Away from the background: up on a dark one, down on a light one.
    const QColor end = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background) ? QColor(Qt::white)
                                                                                                   : QColor(Qt::black);
    const QColor hsl = ink.toHsl();
    const float target = end == QColor(Qt::white) ? 1.0f : 0.0f;
    const float hue = std::max(0.0f, hsl.hslHueF());  // grey has no hue (-1)
    const float lightness = hsl.lightnessF();
    // Towards white, lightness 0.2 is tried as 0.24, 0.28 and so on; the end colour is returned
    // even when it falls short too.
    for (int step = 1; step <= 20; ++step) {
        const float t = float(step) / 20.0f;
        const QColor tried = QColor::fromHslF(hue, hsl.hslSaturationF(), lightness + (target - lightness) * t);
        if (ContrastRatio(tried, background) >= minimum)
            return tried.toRgb();
    }
    return end;
}

} // namespace ReadableColor
