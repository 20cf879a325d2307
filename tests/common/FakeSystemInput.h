#pragma once
// Input devices a test controls, provided in the test's context for as long as the object
// lives: where the pointer is, which modifier keys are held, what the clock says and what
// a drag does. Whatever the test leaves unset answers as the real device does.
#include <functional>
#include <optional>
#include "ISystemInput.h"
#include "zvAppContext.h"

namespace ZvTest {

class TFakeSystemInput : public TSystemInput {
public:
    TFakeSystemInput() : m_provided(this) {}

    std::function<QPoint()> Cursor;                 // the pointer, asked each time
    std::optional<Qt::KeyboardModifiers> Held;      // the keys held
    std::optional<Qt::MouseButtons> Buttons;        // the mouse buttons held
    std::optional<qint64> Now;                      // the clock
    std::function<Qt::DropAction(QDrag*)> Drag;     // the drag loop

    QPoint CursorPos() const override { return Cursor ? Cursor() : TSystemInput::CursorPos(); }
    Qt::KeyboardModifiers KeyboardModifiers() const override
    {
        return Held ? *Held : TSystemInput::KeyboardModifiers();
    }
    Qt::MouseButtons MouseButtons() const override { return Buttons ? *Buttons : TSystemInput::MouseButtons(); }
    qint64 Milliseconds() const override { return Now ? *Now : TSystemInput::Milliseconds(); }
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions) override
    {
        return Drag ? Drag(drag) : TSystemInput::ExecDrag(drag, actions);
    }

private:
    TProvided<ISystemInput> m_provided;
};

} // namespace ZvTest
