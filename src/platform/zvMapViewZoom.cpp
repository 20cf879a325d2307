/*
 * Stateless arithmetic between scales, percentages and pixel sizes. Scales are fractions (1.0 is
 * 100 %), while the text parser and the step functions answer in whole percent, so a result must
 * be divided by 100 before it serves as a scale again. FitScale combines FitSide for both axes,
 * and MarkerRect takes the half sizes that MarkerHalfSize computes.
 */
#include "zvMapViewZoom.h"
#include <algorithm>
#include <cmath>

namespace ZvMapZoom {

double ClampScale(double scale)
{
    // NaN must be caught here, since it fails every comparison and would pass through the clamp;
    // infinity also gives 1, not MaxScale.
    if (!std::isfinite(scale) || scale <= 0)
        return 1.0;
    return std::clamp(scale, MinScale, MaxScale);
}

TZoomMode ModeFromInt(int value)
{
    return value >= zmFitWidth && value <= zmFitPage ? TZoomMode(value) : zmFree;
}

double FitSide(int viewport, int picture)
{
    if (picture <= 0)
        return 1.0;
    // A window narrower than the margin, or a picture so large that the scale rounds to
    // 0 %, still shows the picture at the smallest scale.
    const double scale = std::round(double(viewport - 20) / picture * 100.0) / 100.0;
    // Tested before ClampScale, which would turn 0 or a negative scale into 1. Viewport 820 and
    // picture 1000 give 0.8; viewport 10 gives -0.01, hence 0.02.
    return scale < MinScale ? MinScale : ClampScale(scale);
}

double FitScale(TZoomMode mode, QSize viewport, QSize picture, double current)
{
    const double sx = FitSide(viewport.width(), picture.width());
    const double sy = FitSide(viewport.height(), picture.height());
    switch (mode) {
    case zmFitWidth:
        return sx;
    case zmFitHeight:
        return sy;
    case zmFitPage:
        // The smaller scale lets both sides fit.
        return std::max(std::min(sx, sy), MinScale);
    default:
        return ClampScale(current);
    }
}

std::optional<int> ParseZoomText(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    bool ok = false;
    const int value = t.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // "150 %" gives 150, "5000" gives 1600 and "1" gives 2, while "12.5" was already refused.
    return std::clamp(value, int(MinScale * 100), int(MaxScale * 100));
}

std::optional<int> ZoomInPercent(double scale)
{
    if (scale >= 9)
        return std::nullopt;
    // A step from 8 gives 1000, so the result can pass 900 but stays below MaxScale.
    return int(std::lround(ClampScale(scale) * 100 * 1.25));
}

std::optional<int> ZoomOutPercent(double scale)
{
    if (scale <= 0.05)
        return std::nullopt;
    return std::max(int(std::lround(ClampScale(scale) * 100 / 1.25)), int(MinScale * 100));
}

int WheelPercent(double scale, int wheelDelta)
{
    // Only the direction counts, however large the delta.
    const int s = wheelDelta > 0 ? 1 : wheelDelta < 0 ? -1 : 0;
    // From 1600 % either direction lands on 900.
    return std::clamp(int(std::lround(ClampScale(scale) * 100)) + 20 * s, 10, 900);
}

QSize ThumbSize(QSize picture, int size)
{
    size = std::clamp(size, MinThumbSize, MaxThumbSize);
    if (picture.width() <= 0 || picture.height() <= 0)
        return {size, size};
    // A 4000 x 1000 picture at size 150 becomes 150 x 38.
    if (picture.width() >= picture.height())
        return {size, std::max(1, int(std::lround(double(size) * picture.height() / picture.width())))};
    return {std::max(1, int(std::lround(double(size) * picture.width() / picture.height()))), size};
}

QSize MarkerHalfSize(QSize picture, QSize thumb)
{
    // Picture pixels per thumbnail pixel, times 10: 3000 over 150 gives 200.
    const auto half = [](int pic, int th) { return th > 0 ? int(std::lround(double(pic) / th * 10)) : 0; };
    return {half(picture.width(), thumb.width()), half(picture.height(), thumb.height())};
}

QRect MarkerRect(QSize picture, QSize half, int hValue, int hMax, int vValue, int vMax)
{
    // Spreads the scroll position over the room the marker leaves: 2600 free at 50 of 100 gives
    // 1300.
    const auto place = [](int free, int value, int max) {
        if (max <= 0 || free <= 0)
            return 0;
        return int(std::lround(double(free) * std::clamp(value, 0, max) / max));
    };
    const int w = half.width() * 2, h = half.height() * 2;
    return {place(picture.width() - w, hValue, hMax), place(picture.height() - h, vValue, vMax), w, h};
}

} // namespace ZvMapZoom
