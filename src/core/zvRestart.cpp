#include "zvRestart.h"
#include "zvSafeFormat.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <memory>
#include "IApplicationExit.h"
#include "IMainForm.h"
#include "zvAppContext.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSystem.h"

void TerminateApplication()
{
    if (IApplicationExit* exit = FindService<IApplicationExit>())
        exit->Terminate();
    // Only a running event loop is told to end: without one, quit() would end every loop
    // started later in the process at once, the modal boxes of the shutdown too.
    else if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

namespace {
QString g_relauncherOverride;
std::unique_ptr<QLockFile> g_instanceLock;
bool g_onlyInstance = false;

// The switch is passed on only when it, and not a "compact" file, made this run
// portable; a file beside the program decides the next run by itself.
bool CompactSwitchDecidedPortable()
{
    return PortableMode && GlobalUtils::ParamIndex("-compact") > 0;
}

void ReportRelauncherFailure(const QString& path)
{
    AppMessageBox(TranslateFormat("rc_restart_failed", {QDir::toNativeSeparators(path)}), MB_OK | MB_ICONERROR);
}
}

QString QuoteCommandArg(const QString& arg)
{
    QString quoted = arg;
    quoted.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + quoted + u'"';
}

void SetRelauncherPath(const QString& path)
{
    g_relauncherOverride = path;
}

QString RelauncherPath()
{
    if (!g_relauncherOverride.isEmpty())
        return g_relauncherOverride;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return QDir(dir).filePath(QStringLiteral("zvrestart"));
}

QString RelauncherCommandLine(const QString& relauncher, qint64 processId,
                              const QString& programPath, bool passCompact)
{
    QString line = QuoteCommandArg(relauncher) + u' ' + QString::number(processId) + u' '
                   + QuoteCommandArg(programPath);
    if (passCompact)
        line += QStringLiteral(" -compact");
    return line;
}

namespace Utils {

bool RunProgram(const QString& commandLine, bool hidden, bool waitForEnd, int waitFlags)
{
    Q_UNUSED(hidden);
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty())
        return false;
    const QString program = args.takeFirst();
    if ((waitFlags & 1) && waitForEnd) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        if (!process.waitForStarted(-1))
            return false;
        process.waitForFinished(-1);
        return true;
    }
    return QProcess::startDetached(program, args, QDir::currentPath());
}

bool RestartProgram()
{
    // The close query comes first: a user who cancels it keeps working, and no
    // relauncher is left waiting to start a second copy when the program ends later.
    if (IMainForm* main = FindService<IMainForm>(); main && !main->CloseQuery())
        return false;
    const QString relauncher = RelauncherPath();
    const QString line = RelauncherCommandLine(relauncher, QCoreApplication::applicationPid(),
                                               QCoreApplication::applicationFilePath(),
                                               CompactSwitchDecidedPortable());
    if (!QFileInfo(relauncher).isExecutable() || !RunProgram(line, true, false, 0)) {
        ReportRelauncherFailure(relauncher);
        return false;
    }
    TerminateApplication();
    return true;
}

bool IsOnlyInstance()
{
    if (g_onlyInstance)
        return true;
    EnsureFolder(GetCacheFolder());
    auto lock = std::make_unique<QLockFile>(GetCacheFolder() + QStringLiteral("zelvora.lock"));
    // A lock left by a crashed copy is stale (its process is gone) and taken over; a
    // living copy holds it however long it runs, so age alone never makes it stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    g_instanceLock = std::move(lock);
    g_onlyInstance = true;
    return true;
}

void ReleaseInstanceLock()
{
    g_instanceLock.reset();
    g_onlyInstance = false;
}

}
