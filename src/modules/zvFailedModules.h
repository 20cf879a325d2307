#pragma once
// The start-up report of study module files that could not be loaded (the module
// manager's FailedPaths and FailedErrors). A user who answers that the same failures need
// not be reported again hears of them once more only when the set of failed files changes.
#include <QObject>
#include <QString>

namespace FailedModules {

// The report: the introduction, one line per file with its error text, the request for a
// bug report and the question whether to be told again. Both lists are "|"-separated and
// in the same order. Empty when no file failed.
QString ReportText(const QString& failedPaths, const QString& failedErrors);

// Shows the report as a Yes/No question owned by the window, unless nothing failed or the
// user suppressed exactly this set of files (setting failed.modules.paths). Yes stores the
// set, No deletes the setting. Failures of its own are swallowed: the start-up goes on.
void ShowReport(const QString& failedPaths, const QString& failedErrors, QObject* owner = nullptr);

} // namespace FailedModules
