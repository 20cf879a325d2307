#pragma once
// What the panes read of the user's devices and of time: where the pointer is, which
// keyboard modifiers and mouse buttons are held, how many milliseconds the run has lasted,
// and the system's modal drag loop. The program uses the real devices (TSystemInput) unless a service is
// provided in the run's context; a test provides one to place the pointer, hold keys,
// move the clock or see what a drag carries without a real mouse.
#include <QPoint>
#include <QtGlobal>
#include <Qt>

class QDrag;

class ISystemInput {
public:
    virtual ~ISystemInput() = default;
    // The pointer in global coordinates.
    virtual QPoint CursorPos() const = 0;
    // The modifier keys held now (not those of the event being handled).
    virtual Qt::KeyboardModifiers KeyboardModifiers() const = 0;
    // The mouse buttons held now.
    virtual Qt::MouseButtons MouseButtons() const = 0;
    // A steady clock in milliseconds; only differences mean something.
    virtual qint64 Milliseconds() const = 0;
    // Runs the drag until the user drops or cancels it; the action the drop took.
    virtual Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions) = 0;
};

// The real devices. Tests derive from it to replace only what they fake.
class TSystemInput : public ISystemInput {
public:
    QPoint CursorPos() const override;
    Qt::KeyboardModifiers KeyboardModifiers() const override;
    Qt::MouseButtons MouseButtons() const override;
    qint64 Milliseconds() const override;
    Qt::DropAction ExecDrag(QDrag* drag, Qt::DropActions actions) override;
};

// The input service of the run, else the real devices.
ISystemInput& SystemInput();
