#pragma once
// Screen scaling, text measuring and input-state tests that need no widget; the
// widget operations (form positions, scaling containers, measuring on a control) live
// in the platform layer's WindowPositions.h.
#include <QByteArray>
#include <QString>

class QObject;

namespace GlobalUtils {
// The primary screen's pixels per inch (96 without a screen).
int ScreenPixelsPerInch();
// value x pixels per inch / 96, rounded half away from zero; unchanged at 96.
int ScaleByDpi(int value);
int ScaleByDpi(int value, int pixelsPerInch);

// The text's height in the named font on the screen.
int GetScreenTextHeight(const QByteArray& fontName, int fontSize, const QString& text);
// Breaks the text at CR into lines (a line wholly in quotes loses them, a trailing CR
// adds no line), wraps each at the width in pixels in the application's default font
// and joins all lines with CR.
QString WrapText(const QString& text, int width);
// The height field of the menu font as a font request gives it: the negative character
// height in pixels; -11 when no font can be had.
int GetMenuFontHeight();

// Keys and buttons held at the time of the event being handled.
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
// The secondary button (the system swaps the buttons for left-handed users).
bool IsRightButtonDown();
// The object itself or the nearest parent whose class name equals the name ignoring
// ASCII case; null when there is none.
QObject* FindParentByClassName(QObject* control, const QByteArray& className);
}
