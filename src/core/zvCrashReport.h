#pragma once
// Reports of errors the program did not handle. Each report is appended to errors.log in
// the cache folder; a terminate handler and handlers for fatal signals write one before
// the process ends, and the application object reports exceptions that reach the event
// loop through ReportCrash. Questions to the user are asked on the GUI thread only.
#include <QMap>
#include <QString>

// One report: the error text and the additional fields written with it.
struct TCrashReport {
    QString text;
    QMap<QString, QString> fields;
    bool onGuiThread = true;
};

// The reporter's own settings, taken from config.ini at start-up.
struct TCrashReporterSettings {
    bool AutoSend = false;
    QString MailFrom;
    QString ReportFile;  // errors.log in the cache folder
};
extern TCrashReporterSettings CrashReporter;

// Decides what happens to a report: a failed clipboard access is dropped (handled
// becomes true); otherwise the contact address is added when reports are to be sent,
// and, at most once at a time and not within 10 seconds of the last question, the user
// is offered to describe what they were doing (ICrashReportAssistant).
void CrashReportHook(TCrashReport& report, bool& handled);
// Builds a report of the text, runs the hook and appends the report to errors.log
// unless the hook handled it. Any thread; never raises.
void ReportCrash(const QString& text);
// The text of a report as written to errors.log.
QString FormatCrashReport(const TCrashReport& report);
// The terminate handler and the handlers of fatal signals; call again when the cache
// folder changes.
void InstallCrashHandlers();
// Forgets when the description was last asked for (start of a run; tests).
void ResetCrashQuestionTime();
