#pragma once
// What the window system offers for the look of frameless windows: whether a compositor
// runs, so that translucent windows (drop shadows) show as such. The program asks the
// display unless a service is provided in the run's context; a test provides one to see
// both looks on any display.

class IWindowEffects {
public:
    virtual ~IWindowEffects() = default;
    // True when windows are composited: translucent pixels blend with what lies below.
    virtual bool CompositorRunning() const = 0;
};

// The window-effects service of the run, else the display's own answer.
bool CompositorRunning();
