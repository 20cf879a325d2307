#include "zvColor.h"
#include <algorithm>
#include <QGuiApplication>
#include <QPalette>

namespace {
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kHueUndefined = kHlsMax * 2 / 3;

struct TSysColor {
    int rrggbb;  // classic desktop default, used when no palette is available
    QPalette::ColorGroup group;
    int role;  // QPalette::ColorRole, or -1 when the palette has nothing like it
};

// System colour index -> palette role. Indexes without a counterpart in Qt's palette
// (desktop, caption gradients) keep the classic desktop values.
constexpr int kNoRole = -1;
const TSysColor kSysColors[] = {
    {0xC8C8C8, QPalette::Active, QPalette::Button},           // scroll bar
    {0x000000, QPalette::Active, kNoRole},                    // desktop
    {0x99B4D1, QPalette::Active, QPalette::Highlight},        // active caption
    {0xBFCDDB, QPalette::Active, kNoRole},                    // inactive caption
    {0xF0F0F0, QPalette::Active, QPalette::Window},           // menu
    {0xFFFFFF, QPalette::Active, QPalette::Base},             // window
    {0x646464, QPalette::Active, QPalette::Shadow},           // window frame
    {0x000000, QPalette::Active, QPalette::WindowText},       // menu text
    {0x000000, QPalette::Active, QPalette::Text},             // window text
    {0x000000, QPalette::Active, QPalette::HighlightedText},  // caption text
    {0xB4B4B4, QPalette::Active, QPalette::Window},           // active border
    {0xF4F7FC, QPalette::Active, QPalette::Window},           // inactive border
    {0xABABAB, QPalette::Active, QPalette::Mid},              // application work space
    {0x3399FF, QPalette::Active, QPalette::Highlight},        // highlight
    {0xFFFFFF, QPalette::Active, QPalette::HighlightedText},  // highlight text
    {0xF0F0F0, QPalette::Active, QPalette::Button},           // button face
    {0xA0A0A0, QPalette::Active, QPalette::Dark},             // button shadow
    {0x6D6D6D, QPalette::Disabled, QPalette::Text},           // grey text
    {0x000000, QPalette::Active, QPalette::ButtonText},       // button text
    {0x434E54, QPalette::Inactive, QPalette::WindowText},     // inactive caption text
    {0xFFFFFF, QPalette::Active, QPalette::Light},            // button highlight
    {0x696969, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {0xE3E3E3, QPalette::Active, QPalette::Midlight},         // 3D light
    {0x000000, QPalette::Active, QPalette::ToolTipText},      // info text
    {0xFFFFE1, QPalette::Active, QPalette::ToolTipBase},      // info background
    {0x000000, QPalette::Active, kNoRole},                    // (unused index)
    {0x0066CC, QPalette::Active, QPalette::Link},             // hot light
    {0xB9D1EA, QPalette::Active, kNoRole},                    // gradient active caption
    {0xD7E4F2, QPalette::Active, kNoRole},                    // gradient inactive caption
    {0x3399FF, QPalette::Active, QPalette::Highlight},        // menu highlight
    {0xF0F0F0, QPalette::Active, QPalette::Window},           // menu bar
};

TColor FromRrggbb(int v) { return RGBToColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

int HueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += kHlsMax;
    if (hue > kHlsMax)
        hue -= kHlsMax;
    if (hue < kHlsMax / 6)
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2)
        return n2;
    if (hue < kHlsMax * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

int ToByte(int v) { return std::clamp((v * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax); }
}

TColor ColorToRGB(TColor c)
{
    if (!IsSystemColor(c))
        return c;
    const int index = c & 0xFF;
    if (index >= int(std::size(kSysColors)))
        return clBlack;
    const TSysColor& sc = kSysColors[index];
    if (sc.role == kNoRole || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return FromRrggbb(sc.rrggbb);
    return FromQColor(QGuiApplication::palette().color(sc.group, QPalette::ColorRole(sc.role)));
}

QColor ToQColor(TColor c)
{
    if (c == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& c)
{
    if (!c.isValid() || c.alpha() == 0)
        return clNone;
    const QColor rgb = c.toRgb();
    return RGBToColor(rgb.red(), rgb.green(), rgb.blue());
}

// Integer HLS on the 0..240 scale with the rounding of the classic desktop colour
// dialogs, so stored luminance values give the same shades they always gave.
THls ColorRGBToHLS(TColor rgb)
{
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    THls hls;
    hls.Luminance = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (cMax == cMin) {
        hls.Hue = kHueUndefined;
        return hls;
    }
    const int span = cMax - cMin;
    if (hls.Luminance <= kHlsMax / 2)
        hls.Saturation = (span * kHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    else
        hls.Saturation = (span * kHlsMax + (2 * kRgbMax - cMax - cMin) / 2) / (2 * kRgbMax - cMax - cMin);
    const int rd = ((cMax - r) * (kHlsMax / 6) + span / 2) / span;
    const int gd = ((cMax - g) * (kHlsMax / 6) + span / 2) / span;
    const int bd = ((cMax - b) * (kHlsMax / 6) + span / 2) / span;
    int h;
    if (r == cMax)
        h = bd - gd;
    else if (g == cMax)
        h = kHlsMax / 3 + rd - bd;
    else
        h = kHlsMax * 2 / 3 + gd - rd;
    if (h < 0)
        h += kHlsMax;
    if (h > kHlsMax)
        h -= kHlsMax;
    hls.Hue = h;
    return hls;
}

TColor ColorHLSToRGB(int hue, int luminance, int saturation)
{
    hue = std::clamp(hue, 0, kHlsMax);
    const int lum = std::clamp(luminance, 0, kHlsMax);
    const int sat = std::clamp(saturation, 0, kHlsMax);
    if (sat == 0) {
        const int v = std::clamp(lum * kRgbMax / kHlsMax, 0, kRgbMax);
        return RGBToColor(v, v, v);
    }
    const int m2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                      : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
    const int m1 = 2 * lum - m2;
    return RGBToColor(ToByte(HueToRgb(m1, m2, hue + kHlsMax / 3)), ToByte(HueToRgb(m1, m2, hue)),
                      ToByte(HueToRgb(m1, m2, hue - kHlsMax / 3)));
}
