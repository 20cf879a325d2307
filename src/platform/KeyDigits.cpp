#include "KeyDigits.h"
#include <QGuiApplication>
#include <QKeyEvent>

int PhysicalDigit(unsigned scanCode, int qtKey)
{
    // The main row: keys 1..9 then 0 carry the codes 10..19 under any layout.
    if (scanCode >= 10 && scanCode <= 19)
        return int(scanCode - 9) % 10;
    // The keypad's keys move the caret while Num Lock is off; they count as digits only
    // when they type digits, which the key code says. Other keys of a layout that has
    // digits elsewhere also end here.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey - Qt::Key_0;
    return -1;
}

int PhysicalDigitOfKey(const QKeyEvent& e)
{
    // Only the window systems whose codes the table above describes give a scan code
    // that may be read by place.
    static const bool xkbCodes = [] {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("xcb") || name.startsWith(QLatin1String("wayland"));
    }();
    const unsigned scan = xkbCodes && !e.modifiers().testFlag(Qt::KeypadModifier) ? e.nativeScanCode() : 0;
    return PhysicalDigit(scan, e.key());
}
