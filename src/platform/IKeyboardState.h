#pragma once
// The keyboard modifiers held at this moment, for code that decides by them outside a key
// or mouse event (a Shift that saves at once, a Ctrl or Alt that picks the other Bible).
// Without the service the window system answers; tests provide the keys "held", since a
// test cannot hold a key on the offscreen platform.
#include <Qt>

class IKeyboardState {
public:
    virtual ~IKeyboardState() = default;
    virtual Qt::KeyboardModifiers Modifiers() const = 0;
};

// The modifiers held now: the IKeyboardState service when one is provided, else the
// window system's. GUI thread.
Qt::KeyboardModifiers HeldKeyboardModifiers();
