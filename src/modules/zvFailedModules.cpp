/*
 * Builds the report on modules that failed to load, shows it and remembers the user's answer.
 * ShowReport compares the failed paths with the one stored string, asks with the text from
 * ReportText, and then stores or deletes that string.
 */
#include "zvFailedModules.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

namespace FailedModules {

namespace {
const QString kGeneral = QStringLiteral("general");
const QString kSuppressed = QStringLiteral("failed.modules.paths");
} // namespace

QString ReportText(const QString& failedPaths, const QString& failedErrors)
{
    if (failedPaths.isEmpty())
        return {};
    const QStringList paths = failedPaths.split(u'|');
    const QStringList errors = failedErrors.split(u'|');
    QString text = Translate("rc_modfail_err") + u'\r';
    for (qsizetype i = 0; i < paths.size(); ++i) {
        text += QStringLiteral("    - ") + paths[i];
        // The lists are paired by index; a path with no matching error is still listed, without
        // the bracketed part.
        if (i < errors.size())
            text += QStringLiteral(" (") + Translate("rc_modfail_err_errorword") + QStringLiteral(": ") + errors[i] + u')';
        text += u'\r';
    }
    return text + u'\r' + Translate("rc_modfail_sendbug") + QStringLiteral("\r\r") + Translate("rc_modfail_suppress");
}

void ShowReport(const QString& failedPaths, const QString& failedErrors, QObject* owner)
{
    try {
        // The whole string is compared, so the same files in another order count as a new set.
        if (failedPaths.isEmpty() || failedPaths == ReadConfigString(kSuppressed, kGeneral, QString()))
            return;
        const int answer = AppMessageBox(ReportText(failedPaths, failedErrors), MB_YESNO | MB_ICONEXCLAMATION, owner);
        // Without a configuration the answer is not kept.
        if (TTntMemIniFileEx* config = GetConfig()) {
            if (answer == IDYES)
                config->WriteString(kGeneral, kSuppressed, failedPaths);
            else
                config->DeleteKey(kGeneral, kSuppressed);
        }
    } catch (const std::exception&) {
        // A report that cannot be shown must not stop the start-up.
    }
}

} // namespace FailedModules
