#pragma once
// The modifier keys held at this moment, read while a click, a hover or a link is handled
// (Ctrl opens a link in a popup, ...). The keyboard answers unless the run provides
// another source: a test that holds Ctrl without a keyboard. The program's wiring leaves
// it out on purpose, so what a test provides reaches the program it starts.
#include <Qt>

class IKeyboardState {
public:
    virtual ~IKeyboardState() = default;
    virtual Qt::KeyboardModifiers HeldModifiers() const = 0;
};

// The provided state, else the keyboard's (none without a GUI application).
Qt::KeyboardModifiers HeldKeyboardModifiers();
