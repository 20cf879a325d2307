#pragma once
// Colours of the rich-text layer in the program's stored form: 0x00BBGGRR for plain
// colours, 0xFF0000nn for the desktop's system colours (nn = the classic index, such
// as 5 window or 8 window text) and RvColorNone for "no colour". They are turned into
// QColor only where something is drawn.
#include <cstdint>
#include <QColor>

using RvColor = uint32_t;

constexpr RvColor RvColorNone = 0x1FFFFFFF;
constexpr RvColor RvSysWindow = 0xFF000005;
constexpr RvColor RvSysWindowText = 0xFF000008;
constexpr RvColor RvSysHighlight = 0xFF00000D;
constexpr RvColor RvSysHighlightText = 0xFF00000E;
constexpr RvColor RvSysBtnFace = 0xFF00000F;

constexpr RvColor RvRgb(int r, int g, int b)
{
    return RvColor(r & 0xFF) | (RvColor(g & 0xFF) << 8) | (RvColor(b & 0xFF) << 16);
}
constexpr int RvRed(RvColor c) { return int(c & 0xFF); }
constexpr int RvGreen(RvColor c) { return int((c >> 8) & 0xFF); }
constexpr int RvBlue(RvColor c) { return int((c >> 16) & 0xFF); }
constexpr bool RvIsSystemColor(RvColor c) { return (c & 0xFF000000u) == 0xFF000000u; }

// The plain 0x00BBGGRR value of a colour; system colours come from the application's
// palette (fixed light defaults when no GUI application runs). False for values that
// name no colour (RvColorNone, unknown system indexes, other high bytes).
bool RvColorToRgb(RvColor c, RvColor& rgb);
// An invalid QColor for RvColorNone and for values that name no colour.
QColor RvToQColor(RvColor c);
RvColor RvFromQColor(const QColor& c);
