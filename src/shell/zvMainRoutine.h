#pragma once
// The program's own start and end. After the core services have started (program
// folder, portable mode, config.ini, debug log, language), the main routine reads the
// command line, applies deferred module installations, creates the managers of the
// module library and, only when at least one Bible exists, the main window; then it runs
// the event loop. The settings are written afterwards by the core services' shutdown,
// and only when the main window was shown in this run.
#include <QString>
#include <QStringList>
#include <memory>
#include "PlainToolTips.h"
#include "zvAppContext.h"

class TAppServices;
class TfrmStartup;
class TMainReaderForm;
class TModuleManager;
class TUserDataManager;
class TVolumeManager;
class Ttips2;

// What the command line asks for (switches match a whole parameter, any case).
struct TCommandLine {
    bool Exit = false;       // -exit: end at once, write nothing
    bool Minimized = false;  // -minimized: no start-up window, main window minimised
    QString WelcomeFile;     // -welcome <file>: a custom welcome file that exists
};
// args: the parameters after the program's own path.
TCommandLine ReadCommandLine(const QStringList& args, const QString& programFolder);

// The file named after -welcome, read by the custom welcome screen; empty by default.
extern QString CustomWelcomeFile;

// One run of the program. Its context holds the run's services: made first and ended
// last, so every library finds them from the first step of the start to the last step of
// the end. `main()` and the tests that start the program take the same steps:
// StartCoreServices, Start, Run (the tests show the window instead), Finish,
// StopCoreServices.
class TZelvoraProgram {
public:
    // Makes the run's context current and wires every service into it.
    TZelvoraProgram();
    ~TZelvoraProgram();

    // The core services: the built-in resources, config.ini, the debug log, the language.
    // False when the user chose to quit because config.ini could not be read.
    bool StartCoreServices();
    // Writes the settings (when the main window showed) and frees the core services.
    void StopCoreServices();

    // Start-up up to the main window; true when there is a main window to run. An
    // exception in a creation step skips the remaining steps and passes on after the
    // start-up window is hidden.
    bool Start(const QStringList& args);
    // Runs the event loop when the main window exists; its exit code, else 0.
    int Run();
    // Frees the windows and the managers (the module manager writes its cache).
    void Finish();

    bool HasBibles() const { return m_hasBibles; }
    bool StartMinimized() const { return m_minimized; }
    TMainReaderForm* MainWindow() const { return m_main; }
    TfrmStartup* StartupForm() const { return m_startup.get(); }
    Ttips2* TipsWindow() const { return m_tips.get(); }

private:
    void CreateManagers();
    void CreateWindows();
    void FinishStartup();

    TAppContext m_context;  // first: everything below is provided in it
    std::unique_ptr<TAppServices> m_services;
    TPlainToolTips m_plainToolTips;  // module texts in tips never load local files
    bool m_coreStarted = false;
    bool m_hasBibles = false;
    bool m_minimized = false;
    bool m_terminated = false;
    std::unique_ptr<TfrmStartup> m_startup;
    std::unique_ptr<TUserDataManager> m_userData;
    std::unique_ptr<TModuleManager> m_modules;
    std::unique_ptr<TVolumeManager> m_volumes;
    TMainReaderForm* m_main = nullptr;
    std::unique_ptr<Ttips2> m_tips;
};

// The whole program: application object, core services, main routine, shutdown.
int ZelvoraMain(int argc, char** argv);
