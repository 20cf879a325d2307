/*
 * Brings the process-wide state up at the start of a run and takes it down at the end, and holds
 * small services that lean on that state: a tick clock, a debug log, a choice of ANSI code page
 * and a warning about missing fonts. InitGlobals settles the folders first, then opens the
 * settings, and only then starts what reads them. ShutdownGlobals undoes this and resets the run's
 * flag, so a later InitGlobals does the work again. The log stays silent until the settings have
 * switched DebugMode on, and the font check keeps its own two variables, which only its reset
 * function clears.
 */
#include "zvStartup.h"
#include <chrono>
#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <sqlite3.h>
#include "IScriptSupport.h"
#include "WideStringFile.h"
#include "zvAppContext.h"
#include "zvConst.h"
#include "zvCrashReport.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRestart.h"
#include "zvSettings.h"
#include "zvStrings.h"

qint64 StartTicks = 0;
bool DebugMode = false;
int AnsiCodePage = 1252;
uint8_t AnsiCharset = 0;

// Asks the registered script service first and falls back to the installed fonts. In the fallback,
// any id other than 1037 is tested as Traditional Chinese, so a further language needs its own
// case here.
bool ShowsScriptOf(int langId)
{
    if (const IScriptSupport* support = FindService<IScriptSupport>())
        return support->ShowsScriptOf(langId);
    const QFontDatabase::WritingSystem ws =
        langId == 1037 ? QFontDatabase::Hebrew : QFontDatabase::TraditionalChinese;
    return !QFontDatabase::families(ws).isEmpty();
}

namespace {
bool g_initialized = false;

QMutex g_logLock;
qint64 g_lastLogTicks = -1;  // -1: no line written in this run yet

bool g_complexDone = false;
// Half the minimum keeps "now - g_lastComplexCheck" from overflowing, while the difference is
// still far above 1000, so the first check is never held back.
qint64 g_lastComplexCheck = std::numeric_limits<qint64>::min() / 2;

const QString General = QStringLiteral("general");

void StartCrashReports()
{
    if (ReadConfigBool("auto.send.bug.report", "general", false)) {
        CrashReporter.AutoSend = true;
        CrashReporter.MailFrom = ReadConfigString(QStringLiteral("contact.email"), General, QString());
    }
    // Set before the handlers go in, so a crash right after their installation already has a
    // report file.
    CrashReporter.ReportFile = GetCacheFolder() + QStringLiteral("errors.log");
    InstallCrashHandlers();
}

void StartDebugMode()
{
    DebugMode = ReadConfigBool("debug", "general", false);
    if (DebugMode)
        AppMessageBox(QStringLiteral("Running in debug mode. Speed is extremely low. "
                                     "Debug info is written in zv.debug.log (cache folder)"),
                      MB_OK);
}

// Qt keeps settings of its own (the file dialog's places and history: QtProject.conf)
// in the user's configuration folder. A portable copy writes nothing outside its folder,
// so they go to its cache folder instead; the end of the run puts the usual place back.
void KeepQtSettingsInside(bool portable)
{
    const QString folder = portable ? GetCacheFolder()
                                    : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
}

template <typename F>
void Quietly(F&& step)
{
    try {
        step();
    } catch (...) {
        // Shutdown goes on whatever one step did.
    }
}
}

qint64 GetTickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Language alone is not enough for two cases. Chinese gives 950 if either the script is
// Traditional or the territory is one of the three listed, otherwise 936; Serbian gives 1250 in
// Latin script and 1251 otherwise. Languages not listed fall to 1252.
int LocaleAnsiCodePage(const QLocale& locale)
{
    using L = QLocale;
    switch (locale.language()) {
    case L::Thai: return 874;
    case L::Japanese: return 932;
    case L::Chinese:
        return (locale.script() == L::TraditionalHanScript || locale.territory() == L::Taiwan
                || locale.territory() == L::HongKong || locale.territory() == L::Macao)
                   ? 950 : 936;
    case L::Korean: return 949;
    case L::Czech: case L::Polish: case L::Slovak: case L::Hungarian: case L::Slovenian:
    case L::Croatian: case L::Romanian: case L::Albanian: case L::Bosnian:
        return 1250;
    case L::Serbian: return locale.script() == L::LatinScript ? 1250 : 1251;
    case L::Russian: case L::Ukrainian: case L::Belarusian: case L::Bulgarian:
    case L::Macedonian: case L::Kazakh: case L::Kyrgyz: case L::Tatar: case L::Mongolian:
        return 1251;
    case L::Greek: return 1253;
    case L::Turkish: case L::Azerbaijani: case L::Uzbek: return 1254;
    case L::Hebrew: return 1255;
    case L::Arabic: case L::Persian: case L::Urdu: return 1256;
    case L::Estonian: case L::Latvian: case L::Lithuanian: return 1257;
    case L::Vietnamese: return 1258;
    default: return 1252;
    }
}

QString DebugLogPath()
{
    return GetCacheFolder() + QStringLiteral("zv.debug.log");
}

void DebugLog(const QString& text)
{
    if (!DebugMode)
        return;
    try {
        QMutexLocker lock(&g_logLock);
        const qint64 now = GetTickCount();
        // The first line of a run shows the raw tick value, later ones the time since the last
        // line written: ticks 5000 and then 5120 give "[5000ms]" and "[120ms]".
        const qint64 elapsed = g_lastLogTicks < 0 ? now : now - g_lastLogTicks;
        // Opened anew for each line and declared after the lock, so the file is closed before
        // another thread can enter.
        QFile f(DebugLogPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QString line = u'[' + QString::number(elapsed) + QStringLiteral("ms] ") + text
                             + QStringLiteral("\r\n");
        f.write(WideStringFile::ToUtf16Le(line, false));
        g_lastLogTicks = now;
    } catch (...) {
        // Logging never disturbs the program.
    }
}

bool GlobalsInitialized()
{
    return g_initialized;
}

void InitGlobals()
{
    if (g_initialized)
        return;
    // Set before the work, so the early return below still leaves a state that ShutdownGlobals
    // cleans up, and a second call does nothing.
    g_initialized = true;
    StartTicks = GetTickCount();
    ConfigFileName = QStringLiteral("config.ini");
    DecidePortableMode();
    CreateDataFolders(PortableMode);
    if (PortableMode)
        KeepQtSettingsInside(true);
    // Caches whose save was killed half-way leave their temporaries behind.
    SafeFile::RemoveStaleTemporariesIn(GetCacheFolder());
    OpenConfig();
    if (!GetConfig())
        return;  // the settings could not be read and the user chose to quit
    StartCrashReports();
    GetConfig()->AddDefaultBookTabLayouts();
    // Must come after OpenConfig, which supplies the setting, and before the first DebugLog, which
    // would otherwise be dropped.
    StartDebugMode();
    DebugLog(QStringLiteral("Starting program..."));
    CreateLanguageManager();
    AnsiCodePage = LocaleAnsiCodePage(QLocale::system());
    AnsiCharset = GlobalUtils::CodePageToCharset(uint16_t(AnsiCodePage));
    DebugLog(QStringLiteral("Initialize translation manager..."));
    FinishLanguageSetup();
    // The engine is linked into the program; what is left of loading it is the log.
    DebugLog(QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion())
             + QStringLiteral(" is linked into the program"));
    VerseSpanSeparator = ReadConfigString(QStringLiteral("verse.span.separator"), General, QStringLiteral("-"));
}

void ShutdownGlobals()
{
    if (!g_initialized)
        return;
    g_initialized = false;
    if (PortableMode)
        KeepQtSettingsInside(false);
    Quietly([] { FreeLanguageManager(); });
    // The settings are saved before the next step frees them; each step is wrapped separately, so
    // a failed save does not stop the freeing.
    Quietly([] { SaveConfigAtExit(); });
    Quietly([] { FreeConfig(); });
    Quietly([] { FreeEnglishTexts(); });
    Utils::ReleaseInstanceLock();
    ForgetFolders();
    g_lastLogTicks = -1;
}

void CheckComplexScriptSupport(const QString& text, const QByteArray& utf8)
{
    if (g_complexDone)
        return;
    const qint64 now = GetTickCount();
    if (now - g_lastComplexCheck < 1000)
        return;
    // Stored before the work, so a check that throws also waits a second before the next try.
    g_lastComplexCheck = now;
    try {
        const bool hebrew = ShowsScriptOf(1037);
        const bool chinese = ShowsScriptOf(1028);
        // Nothing can be missing, or the user has declined the warning: no later text needs a
        // look.
        if ((hebrew && chinese) || !ReadConfigBool("complex.script.warn", "general", true)) {
            g_complexDone = true;
            return;
        }
        const QString t = text.isEmpty() ? Utf8ToWide(utf8) : text;
        const bool complex = GlobalUtils::HasComplexScript(t);
        const bool cjk = !complex && GlobalUtils::HasCjk(t);
        // Text that passes without a warning leaves g_complexDone false, so later texts are still
        // examined.
        if ((complex && !hebrew) || (cjk && !chinese)) {
            AppMessageBox(Translate("rc_complex_asian_warn"), MB_OK | MB_ICONEXCLAMATION);
            // Answering no stores false, which ends the check at the settings test above in later
            // runs.
            const bool again = AppMessageBox(Translate("rc_complex_asian_again"), MB_YESNO | MB_ICONQUESTION) == IDYES;
            if (TTntMemIniFileEx* ini = GetConfig())
                ini->WriteBool(General, QStringLiteral("complex.script.warn"), again);
            g_complexDone = true;
        }
    } catch (...) {
        // A failed check only means no warning.
    }
}

bool ComplexScriptCheckDone()
{
    return g_complexDone;
}

void ResetComplexScriptCheck()
{
    g_complexDone = false;
    g_lastComplexCheck = std::numeric_limits<qint64>::min() / 2;
}
