#pragma once
// The main window's key handler as the windows that panels float in reach it: a key pressed
// in a floating panel is offered to the main window first, as if the panel were docked.
// Without it (panels outside a program, as in their tests) the key stays in the panel.
class QKeyEvent;
class QWidget;

class IMainWindowKeys {
public:
    virtual ~IMainWindowKeys() = default;
    // A key pressed in the floating window; true when the main window used it.
    virtual bool FloatingWindowKeyDown(QWidget* floatingWindow, QKeyEvent* e) = 0;
};
