#pragma once
// How the program ends itself: after it started its relauncher, when the main window has
// closed, when no Bible can be found. Without the service the application's event loop is
// asked to quit; tests provide one that only counts, so that a test never ends its own
// test program.
class IApplicationExit {
public:
    virtual ~IApplicationExit() = default;
    virtual void Terminate() = 0;
};
