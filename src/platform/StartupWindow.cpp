#include "StartupWindow.h"

// The registry lives apart from the window itself, so that the module library can report
// progress while linking no widget code.
namespace {
IStartupWindow* g_startupWindow = nullptr;
}

IStartupWindow* StartupWindow()
{
    return g_startupWindow;
}

void RegisterStartupWindow(IStartupWindow* window)
{
    g_startupWindow = window;
}

void UnregisterStartupWindow(IStartupWindow* window)
{
    if (g_startupWindow == window)
        g_startupWindow = nullptr;
}
