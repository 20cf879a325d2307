/*
 * Turns an unhandled error into a text entry in a log file. ReportCrash is the common path: it
 * collects the text and the thread, lets CrashReportHook drop or extend the report, then formats
 * and appends it. OnTerminate uses that path, while OnFatalSignal bypasses it and writes a fixed
 * message with raw system calls to a path that InstallCrashHandlers has to prepare beforehand. The
 * question to the user is governed by two shared atomics, the time of the last question and a flag
 * that one is open.
 */
#include "zvCrashReport.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>
#include "ICrashReportAssistant.h"
#include "zvAppContext.h"
#include "zvErrors.h"
#include "zvFolders.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStartup.h"

TCrashReporterSettings CrashReporter;

namespace {
const qint64 QuestionPause = 10000;  // ms between two description questions
// Half the minimum lies far in the past, so the first question is not delayed, and Now() minus
// this value still fits in 64 bits; the full minimum would overflow.
std::atomic<qint64> g_questionTime{std::numeric_limits<qint64>::min() / 2};
std::atomic<bool> g_questionOpen{false};
QMutex g_fileLock;
// For the signal handler, which may only use plain memory and system calls.
char g_signalLogPath[4096];

qint64 Now()
{
    return GetTickCount();
}

// Without an application object the answer is false, so an error that early is handled like a
// worker's and opens no dialog.
bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QString QuestionText()
{
    return QStringLiteral("An error occured in the program.\r\r"
                          "Would you like to add a description of what you\r"
                          "were doing to include in the error report?\r\r"
                          "If you answer \"No\", you will not be asked again in the future.");
}

// The description question and the assistant; GUI thread only.
void AskForDescription(TCrashReport& report)
{
    const int answer = ShowMessageBox(QuestionText(), QStringLiteral("Zelvora"), MB_YESNO | MB_ICONERROR);
    if (answer != IDYES) {
        // Storing false here is what keeps the promise in the question text, since
        // OfferDescription reads this key before it asks.
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteBool(QStringLiteral("general"), QStringLiteral("auto.send.bug.report.details"), false);
        return;
    }
    const QString contact = ReadConfigString(QStringLiteral("contact.email"), QString(), QString());
    QString email = contact;
    QString description;
    ICrashReportAssistant* assistant = FindService<ICrashReportAssistant>();
    if (assistant && assistant->Ask(QStringLiteral("Please, provide some error information"), email, description)) {
        // The address is stored when none was configured yet. If the user edits an existing one,
        // the change goes into this report and the stored address stays.
        if (contact.isEmpty() && !email.isEmpty()) {
            if (TTntMemIniFileEx* ini = GetConfig())
                ini->WriteString(QStringLiteral("general"), QStringLiteral("contact.email"), email);
        }
        // Replaces the address CrashReportHook has already inserted under the same key.
        if (!email.isEmpty())
            report.fields.insert(QStringLiteral("wContactEmail"), email);
        if (!description.isEmpty())
            report.fields.insert(QStringLiteral("description"), description);
    }
    // The pause counts from the moment the dialogs are closed, so time spent typing does not use
    // it up.
    g_questionTime = Now();
}

void OfferDescription(TCrashReport& report)
{
    // With a last question at 50000, an error at 58000 is logged without asking, and one at 60000
    // may ask again.
    if (Now() - g_questionTime < QuestionPause)
        return;
    if (!ReadConfigBool("auto.send.bug.report.details", "general", true))
        return;
    // The exchange tests and sets the flag in one step, so of two callers one gets to ask and the
    // other sees it taken.
    bool expected = false;
    if (!g_questionOpen.compare_exchange_strong(expected, true)) {
        // A second error while the question is open: only postpone the next question.
        g_questionTime = Now();
        return;
    }
    AskForDescription(report);
    g_questionOpen = false;
}

void AppendToLog(const QString& text)
{
    const QString path = CrashReporter.ReportFile.isEmpty() ? GetCacheFolder() + QStringLiteral("errors.log")
                                                            : CrashReporter.ReportFile;
    // Keeps entries from different threads from mixing. The file is declared after the lock, so it
    // is flushed and closed before the lock is released.
    QMutexLocker lock(&g_fileLock);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(text.toUtf8());
}

QString CurrentExceptionText()
{
    // Rethrowing is the way to learn the type of an exception held by a pointer; the handlers
    // below then choose how to read its text.
    try {
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
        return QStringLiteral("The program was ended without an error.");
    } catch (const EZvError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("An unknown error ended the program.");
    }
}

[[noreturn]] void OnTerminate()
{
    ReportCrash(CurrentExceptionText());
    std::signal(SIGABRT, SIG_DFL);  // the report is written; abort adds no second one
    std::abort();
}

void WriteRaw(int fd, const char* s)
{
    ssize_t ignored = ::write(fd, s, std::strlen(s));
    (void)ignored;
}

// The signal may have interrupted code that holds the heap or a lock, so this uses neither
// g_fileLock nor Qt, and the path is already encoded in a plain array.
extern "C" void OnFatalSignal(int sig)
{
    // Only async-signal-safe calls here: open, write, close, signal, raise.
    const int fd = ::open(g_signalLogPath, O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (fd >= 0) {
        char number[16];
        int n = 0;
        // Digits come out lowest first, so 10 is collected as "01" and reversed below. The n == 0
        // test yields one digit even for 0, and the limit of 15 leaves room for the terminator.
        for (int v = sig; n < 15 && (n == 0 || v > 0); v /= 10)
            number[n++] = char('0' + v % 10);
        char digits[16];
        for (int i = 0; i < n; ++i)
            digits[i] = number[n - 1 - i];
        digits[n] = 0;
        WriteRaw(fd, "---- fatal signal ");
        WriteRaw(fd, digits);
        WriteRaw(fd, " ----\nThe program ended after a fatal error.\n\n");
        ::close(fd);
    }
    // The default action must be back before the signal is raised again; otherwise this handler
    // would be entered anew instead of the process ending.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
}

QString FormatCrashReport(const TCrashReport& report)
{
    QString s = QStringLiteral("---- ") + QDateTime::currentDateTime().toString(Qt::ISODate)
                + QStringLiteral(" ----\nZelvora ") + QStringLiteral(ZV_VERSION)
                + (report.onGuiThread ? QStringLiteral(", main thread\n") : QStringLiteral(", worker thread\n"))
                + report.text + u'\n';
    // The map iterates in key order, so "description" is written before "wContactEmail".
    for (auto it = report.fields.cbegin(); it != report.fields.cend(); ++it)
        s += it.key() + QStringLiteral(": ") + it.value() + u'\n';
    return s + u'\n';
}

void CrashReportHook(TCrashReport& report, bool& handled)
{
    if (report.text.contains(QStringLiteral("Cannot open clipboard."))) {
        handled = true;
        return;
    }
    CrashReporter.ReportFile = GetCacheFolder() + QStringLiteral("errors.log");
    // Settings are read on the GUI thread only; a worker uses what start-up took over.
    const bool send = report.onGuiThread ? ReadConfigBool("auto.send.bug.report", "general", false)
                                         : CrashReporter.AutoSend;
    // Leaves handled false, so the report is still logged, just without the contact address or the
    // question.
    if (!send)
        return;
    const QString email = report.onGuiThread
                              ? ReadConfigString(QStringLiteral("contact.email"), QString(), QString())
                              : CrashReporter.MailFrom;
    report.fields.insert(QStringLiteral("wContactEmail"), email);
    // Never a dialog from a worker thread: it would run beside the GUI thread's windows.
    if (report.onGuiThread)
        OfferDescription(report);
}

// The hook runs before the text is formatted, so answers given in its dialogs are part of the
// logged entry, which is written after they close.
void ReportCrash(const QString& text)
{
    try {
        TCrashReport report;
        report.text = text;
        report.onGuiThread = OnGuiThread();
        bool handled = false;
        CrashReportHook(report, handled);
        if (!handled)
            AppendToLog(FormatCrashReport(report));
    } catch (...) {
        // The report of an error must not raise another one.
    }
}

void InstallCrashHandlers()
{
    // open() needs the file name in the system's 8-bit encoding, and converting it in the handler
    // would allocate.
    const QByteArray path = QFile::encodeName(GetCacheFolder() + QStringLiteral("errors.log"));
    const size_t n = std::min(size_t(path.size()), sizeof g_signalLogPath - 1);
    std::memcpy(g_signalLogPath, path.constData(), n);
    g_signalLogPath[n] = 0;
    std::set_terminate(OnTerminate);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(sig, OnFatalSignal);
}

void ResetCrashQuestionTime()
{
    g_questionTime = std::numeric_limits<qint64>::min() / 2;
}
