#include "RvColor.h"
#include <QGuiApplication>
#include <QPalette>
#include <QThread>

namespace {
// Palette role per classic system colour index; -1 where a fixed value stands in.
struct SysColor {
    int role;
    RvColor fallback;
};
const SysColor kSys[] = {
    {-1, RvRgb(200, 200, 200)},                 // 0 scroll bar
    {-1, RvRgb(0, 0, 0)},                       // 1 desktop
    {QPalette::Highlight, RvRgb(0, 120, 215)},  // 2 active caption
    {QPalette::Mid, RvRgb(191, 205, 219)},      // 3 inactive caption
    {QPalette::Window, RvRgb(240, 240, 240)},   // 4 menu
    {QPalette::Base, RvRgb(255, 255, 255)},     // 5 window
    {QPalette::Shadow, RvRgb(100, 100, 100)},   // 6 window frame
    {QPalette::WindowText, RvRgb(0, 0, 0)},     // 7 menu text
    {QPalette::Text, RvRgb(0, 0, 0)},           // 8 window text
    {QPalette::HighlightedText, RvRgb(255, 255, 255)},  // 9 caption text
    {QPalette::Mid, RvRgb(180, 180, 180)},      // 10 active border
    {QPalette::Midlight, RvRgb(244, 247, 252)}, // 11 inactive border
    {QPalette::Dark, RvRgb(171, 171, 171)},     // 12 app workspace
    {QPalette::Highlight, RvRgb(0, 120, 215)},  // 13 highlight
    {QPalette::HighlightedText, RvRgb(255, 255, 255)},  // 14 highlight text
    {QPalette::Button, RvRgb(240, 240, 240)},   // 15 button face
    {QPalette::Dark, RvRgb(160, 160, 160)},     // 16 button shadow
    {QPalette::PlaceholderText, RvRgb(109, 109, 109)},  // 17 grey text
    {QPalette::ButtonText, RvRgb(0, 0, 0)},     // 18 button text
    {QPalette::WindowText, RvRgb(0, 0, 0)},     // 19 inactive caption text
    {QPalette::Light, RvRgb(255, 255, 255)},    // 20 button highlight
    {QPalette::Shadow, RvRgb(105, 105, 105)},   // 21 3D dark shadow
    {QPalette::Midlight, RvRgb(227, 227, 227)}, // 22 3D light
    {QPalette::ToolTipText, RvRgb(0, 0, 0)},    // 23 info text
    {QPalette::ToolTipBase, RvRgb(255, 255, 225)},  // 24 info background
    {-1, RvRgb(0, 0, 0)},                       // 25 unused
    {QPalette::Link, RvRgb(0, 102, 204)},       // 26 hot light
    {QPalette::Highlight, RvRgb(185, 209, 234)},    // 27 gradient active caption
    {QPalette::Midlight, RvRgb(215, 228, 242)}, // 28 gradient inactive caption
    {QPalette::Highlight, RvRgb(0, 120, 215)},  // 29 menu highlight
    {QPalette::Window, RvRgb(240, 240, 240)},   // 30 menu bar
};
constexpr int kSysCount = int(sizeof(kSys) / sizeof(kSys[0]));
}

bool RvColorToRgb(RvColor c, RvColor& rgb)
{
    if ((c & 0xFF000000u) == 0) {
        rgb = c;
        return true;
    }
    if (!RvIsSystemColor(c) || (c & 0x00FFFF00u) != 0)
        return false;
    const int index = int(c & 0xFF);
    if (index >= kSysCount)
        return false;
    const SysColor& s = kSys[index];
    // The palette belongs to the GUI thread; workers take the fixed values.
    if (s.role >= 0 && qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        rgb = RvFromQColor(QGuiApplication::palette().color(QPalette::ColorRole(s.role)));
        return true;
    }
    rgb = s.fallback;
    return true;
}

QColor RvToQColor(RvColor c)
{
    RvColor rgb = 0;
    if (!RvColorToRgb(c, rgb))
        return QColor();
    return QColor(RvRed(rgb), RvGreen(rgb), RvBlue(rgb));
}

RvColor RvFromQColor(const QColor& c)
{
    if (!c.isValid())
        return RvColorNone;
    return RvRgb(c.red(), c.green(), c.blue());
}
