#pragma once
// A keyboard whose held modifier keys the test sets, provided for the current test while
// it lives (what the program reads through HeldKeyboardModifiers).
#include "IKeyboardState.h"
#include "TestEnv.h"

namespace ZvTest {
class TTestKeyboard final : public IKeyboardState {
public:
    TTestKeyboard() : m_provided(this) {}
    Qt::KeyboardModifiers HeldModifiers() const override { return Held; }
    Qt::KeyboardModifiers Held = Qt::NoModifier;

private:
    TProvided<IKeyboardState> m_provided;
};
}
