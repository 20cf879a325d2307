#pragma once
// Colour arithmetic of the Bible pane's marks.
#include <algorithm>
#include "zvColor.h"

namespace BibleViewColors {

// The stored value that means "derive the current verse's colour from the background".
constexpr TColor DerivedActiveVerseColor = 8882567;

// n added to each of red, green and blue, clamped (system colours resolved first).
inline TColor Lighten(TColor c, int n)
{
    const TColor rgb = ColorToRGB(c);
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return RGBToColor(clamp(GetRValue(rgb) + n), clamp(GetGValue(rgb) + n), clamp(GetBValue(rgb) + n));
}

} // namespace BibleViewColors
