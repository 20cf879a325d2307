#pragma once
// The application's main window as the core sees it: the window that receives the status
// message and owns a box shown without an owner, and whose close query (unsaved work
// offered for saving) decides whether the program may end for a restart. The shell
// provides it for the main window of the run; without it there is no main window, and
// the program may always end.
class QObject;

class IMainForm {
public:
    virtual ~IMainForm() = default;
    // The main window, or null while there is none. Any thread.
    virtual QObject* Window() = 0;
    // Asks the main window whether it may close; false when the user cancelled. GUI thread.
    virtual bool CloseQuery() = 0;
};
