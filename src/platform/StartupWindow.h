#pragma once
// The start-up window as the libraries below the shell see it: while the managers of
// the module library load, they report progress to it without knowing any widget. The
// window (TfrmStartup) provides itself in the run's context for its lifetime. GUI thread
// only.
#include <QString>
#include "zvAppContext.h"

class QObject;

class IStartupWindow {
public:
    virtual ~IStartupWindow() = default;
    // Puts the text into the status line and repaints it at once (no event loop runs
    // while the managers load).
    virtual void SetStatusText(const QString& text) = 0;
    // Advances the progress gauge by that many per cent (never past 100).
    virtual void StepProgress(int percent) = 0;
    // Whether the window shows now.
    virtual bool IsShowing() const = 0;
    // The window as owner of helper objects.
    virtual QObject* Window() = 0;
};

// The live start-up window, or null when there is none.
inline IStartupWindow* StartupWindow()
{
    return FindService<IStartupWindow>();
}
