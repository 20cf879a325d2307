#pragma once
// The digit a key stands for by its place on the keyboard. Qt reports the character of the
// keyboard layout: "&" for the 1 key of a French layout, "!" for Shift+1 on a US one, so
// commands bound to digit keys read the physical key first and fall back to the Qt key
// code for events that carry no native key (synthetic ones).
class QKeyEvent;

// 0..9 for the digit keys of the main row and of the numeric keypad (while it types
// digits), -1 for any other key.
int PhysicalDigitOfKey(const QKeyEvent& e);
// The same from a native scan code as X11 and Wayland report it (evdev code + 8) and the
// Qt key code; scanCode 0 means none.
int PhysicalDigit(unsigned scanCode, int qtKey);
