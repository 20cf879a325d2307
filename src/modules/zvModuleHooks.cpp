/*
 * Holds the module library's callbacks as global function objects and gives each a default during
 * static initialisation, so they can be called before anyone installs a replacement. The defaults
 * that touch the event loop do nothing while no application object exists, and the default folder
 * picker answers as if the user cancelled.
 */
#include "zvModuleHooks.h"

#include <QCoreApplication>
#include "zvMessageBox.h"

namespace ModuleHooks {

std::function<void(const QString&, TIcon)> ShowMessage;
std::function<bool(const QString&)> AskYesNo;
std::function<QString(const QString&)> BrowseForFolder;
std::function<void(const QString&)> SetStartupStatus;
std::function<void(int)> StepStartupProgress;
std::function<void()> ProcessEvents;
std::function<void()> TerminateApplication;

void ResetDefaults()
{
    ShowMessage = [](const QString& text, TIcon icon) {
        const uint32_t flags = icon == TIcon::Error     ? MB_ICONERROR
                               : icon == TIcon::Warning ? MB_ICONWARNING
                                                        : MB_ICONINFORMATION;
        AppMessageBox(text, MB_OK | flags);
    };
    AskYesNo = [](const QString& text) { return AppMessageBox(text, MB_YESNO | MB_ICONINFORMATION) == IDYES; };
    BrowseForFolder = [](const QString&) { return QString(); };
    SetStartupStatus = [](const QString& text) { Utils::ShowStatus(text); };
    StepStartupProgress = [](int) {};
    ProcessEvents = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    };
    TerminateApplication = [] {
        if (QCoreApplication::instance())
            QCoreApplication::exit(1);
    };
}

namespace {
// Must stay below the function objects: initialisation runs top to bottom within a source file, so
// constructing them later could empty the defaults again.
const bool g_defaults = (ResetDefaults(), true);
}

} // namespace ModuleHooks
