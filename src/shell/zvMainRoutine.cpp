#include "zvMainRoutine.h"
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TUserDataManager.h"
#include "TVolumeManager.h"
#include "TZvApplication.h"
#include "zvAppServices.h"
#include "TLangManager.h"
#include "TfrmStartup.h"
#include "Ttips2.h"
#include "zvCrashReport.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvPendingInstalls.h"
#include "zvRestart.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvSessionEnd.h"
#include "zvSystem.h"
#include "zvWidgetDialogs.h"
#include "zvThemeIcons.h"

QString CustomWelcomeFile;

namespace {
const QString General = QStringLiteral("general");

int IndexOfSwitch(const QStringList& args, const QString& name)
{
    for (int i = 0; i < args.size(); ++i)
        if (args[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Log(const char* text)
{
    DebugLog(QString::fromLatin1(text));
}
}

TCommandLine ReadCommandLine(const QStringList& args, const QString& programFolder)
{
    TCommandLine c;
    c.Exit = IndexOfSwitch(args, QStringLiteral("-exit")) >= 0;
    const int w = IndexOfSwitch(args, QStringLiteral("-welcome"));
    if (w >= 0 && w + 1 < args.size()) {
        const QString name = args[w + 1];
        // A name relative to the program folder resolves as given, because the
        // current folder becomes the program folder.
        if (QFileInfo::exists(name) || QFileInfo::exists(programFolder + name))
            c.WelcomeFile = name;
    }
    c.Minimized = IndexOfSwitch(args, QStringLiteral("-minimized")) >= 0;
    return c;
}

TZelvoraProgram::TZelvoraProgram() : m_services(std::make_unique<TAppServices>(m_context)) {}

TZelvoraProgram::~TZelvoraProgram()
{
    Finish();
    StopCoreServices();
    m_services.reset();
}

bool TZelvoraProgram::StartCoreServices()
{
    InitCoreResources();
    m_coreStarted = true;
    InitGlobals();
    // Without a settings object the user chose to quit: config.ini could not be read.
    return GetConfig() != nullptr;
}

void TZelvoraProgram::StopCoreServices()
{
    if (!m_coreStarted)
        return;
    m_coreStarted = false;
    ShutdownGlobals();
}

bool TZelvoraProgram::Start(const QStringList& args)
{
    Log("All units initialized");
    const TCommandLine cmd = ReadCommandLine(args, GetProgramFolder());
    if (cmd.Exit)
        return false;
    if (!cmd.WelcomeFile.isEmpty())
        CustomWelcomeFile = cmd.WelcomeFile;
    if (auto* app = TZvApplication::Instance())
        app->ShowHints = ReadConfigBool("show.hints", "general", true);
    QCoreApplication::setApplicationName(QStringLiteral("Zelvora"));
    ThemeIcons::SetUpTheme();
    QDir::setCurrent(GetProgramFolder());
    m_hasBibles = true;
    Log("Basic initialization");
    m_minimized = cmd.Minimized;
    // The settings are written at the end only when the main window shows in this run;
    // a value left by an earlier run must not count.
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteBool(General, QStringLiteral("main.shown"), false);
    try {
        m_startup = std::make_unique<TfrmStartup>(
            Translate("rc_version") + u' '
            + QString::fromLatin1(GlobalUtils::GetProductVersion(QCoreApplication::applicationFilePath())));
        if (LangManager())
            LangManager()->AddForm(m_startup.get());
        Log("Created splash");
        if (!m_minimized)
            m_startup->ShowSplash();
        m_startup->StepProgress(3);
        Log("Displayed splash");
        InstallPendingModules();
        Log("About to read data");
        CreateManagers();
        // A user who found no Bible and named no folder ended the program: no Bibles.
        m_hasBibles = m_volumes && m_volumes->Count > 0;
        if (m_hasBibles)
            CreateWindows();
    } catch (...) {
        FinishStartup();
        throw;
    }
    FinishStartup();
    return m_hasBibles && m_main;
}

void TZelvoraProgram::CreateManagers()
{
    TFileManager::Initialize();
    m_userData = std::make_unique<TUserDataManager>();
    m_context.Provide(m_userData.get());
    Log("UserDataManager created");
    m_modules = std::make_unique<TModuleManager>();
    m_context.Provide(m_modules.get());
    Log("ModuleManager created");
    m_volumes = std::make_unique<TVolumeManager>();
    m_context.Provide(m_volumes.get());
    Log("VolumeManager created");
    m_userData->CreateDefaultPersonalModules();
}

void TZelvoraProgram::CreateWindows()
{
    m_startup->StepProgress(10);
    Log("Starting creation of dataMod");
    Log("Created dataMod");
    m_main = new TMainReaderForm(m_volumes.get());
    m_context.Provide(m_main);
    Log("Created mainform");
    // SIGTERM, SIGHUP, SIGINT and the session manager close the window as the user's close
    // does while it lives; once it is gone a signal ends the program the default way.
    TMainReaderForm* main = m_main;
    new TSessionEndWatcher([main] { EndSessionOf(*main); }, [main] { SaveSessionStateOf(*main); }, m_main);
    if (m_minimized)
        m_main->StartMinimized();
    m_tips = std::make_unique<Ttips2>();
    m_context.Provide(m_tips.get());
    Log("Create tips2 form");
    m_startup->StepProgress(10);
    m_startup->StepProgress(10);
    for (int i = 0; i < 4; ++i)
        m_startup->StepProgress(10);
}

void TZelvoraProgram::FinishStartup()
{
    if (!m_hasBibles)
        return;
    if (m_startup && !m_minimized)
        m_startup->hide();
    QCoreApplication::setApplicationName(Translate("rc_app_message_title"));
    if (auto* app = TZvApplication::Instance(); app && m_main)
        app->OnException = [main = QPointer<TMainReaderForm>(m_main)](const QString& message) {
            if (main)
                main->OnException(message);
        };
}

int TZelvoraProgram::Run()
{
    // Never an event loop without a main window: nothing could end it.
    if (!m_main)
        return 0;
    // A minimised start puts the window on the task bar without showing it.
    if (m_minimized)
        m_main->showMinimized();
    else
        m_main->show();
    return QApplication::exec();
}

void TZelvoraProgram::Finish()
{
    if (auto* app = TZvApplication::Instance())
        app->OnException = nullptr;
    if (m_main)
        m_main->EndStudyTools();
    m_context.Withdraw(m_tips.get());
    m_tips.reset();
    if (m_main) {
        m_context.Withdraw(m_main);
        delete m_main;
        m_main = nullptr;
    }
    m_context.Withdraw(m_volumes.get());
    m_volumes.reset();
    m_context.Withdraw(m_userData.get());
    m_userData.reset();
    m_context.Withdraw(m_modules.get());
    m_modules.reset();
    m_startup.reset();
    TFileManager::Finalize();
}

int ZelvoraMain(int argc, char** argv)
{
    PreferXcbPlatform();
    TZvApplication app(argc, argv);
    // The window icon and the menu entry's name, so the desktop groups the windows
    // under the program's entry.
    Q_INIT_RESOURCE(zvShell);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zelvora"), QIcon(QStringLiteral(":/shell/zelvora.png"))));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvora"));
    int code = 0;
    TZelvoraProgram program;
    try {
        if (program.StartCoreServices() && program.Start(app.arguments().mid(1)))
            code = program.Run();
        program.Finish();
    } catch (const std::exception& e) {
        ReportCrash(ExceptionText(e));
        code = 1;
    }
    program.StopCoreServices();
    return code;
}
