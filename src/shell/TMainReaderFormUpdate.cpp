// The main window's side of the update check: the Help menu's two web-update commands,
// the consent question before an automatic check, the time stamp of the last check and
// the report of its outcome; and the page that posts the installed Bibles, modules and
// languages to the web site so it can tell which of them have updates.
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include "TLangManager.h"
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "zvAutoUpdate.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSettings.h"
#include "zvSysUtils.h"

namespace {
// A check the user starts sets the busy cursor, disables its command and hands the work to
// CheckForUpdatesNow; consent, time stamp and outcome come back as events that UpdateCheckEvent
// passes on. UpdateCheckDone then releases cursor and command, compares the version named in the
// answer file with the running one and reports. m_updateCursor records that one override cursor is
// held, so that start, outcome and closing together set and restore it in pairs. The modules page
// takes its own path: the inputs are collected, wrapped in a form, written to the cache folder and
// opened in the browser.
const QString General = QStringLiteral("general");

// Name and value are both escaped, so a quote in a title becomes &quot; and cannot end the
// attribute early.
QString HiddenInput(const QString& name, const QString& value)
{
    return QStringLiteral("<input type=\"hidden\" name=\"") + name.toHtmlEscaped() + QStringLiteral("\" value=\"")
        + value.toHtmlEscaped() + QStringLiteral("\">");
}

// Id "abc", version 1 and 10 and title "Notes" give id=abc&ver=1.10&title=Notes. The numbers are
// joined as text, so 1.10 and 1.1 stay different versions.
QString ModuleValue(const QString& id, int major, int minor, const QString& title)
{
    return QStringLiteral("id=") + id + QStringLiteral("&ver=") + QString::number(major) + u'.'
        + QString::number(minor) + QStringLiteral("&title=") + title;
}
}

void TMainReaderForm::actWebUpdateExecute()
{
    if (AppMessageBox(Translate("rc_autoupdate_msg2"), MB_YESNO | MB_ICONINFORMATION, this) == IDNO)
        return;
    // Qt stacks override cursors and each one needs its own restore; the flag keeps a second start
    // from adding another.
    if (!m_updateCursor) {
        // Kept until the outcome is reported, which comes from another call.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_updateCursor = true;
    }
    // Disabled before the check starts, so that an outcome reported from within the call still
    // leaves the command enabled.
    actWebUpdate->setEnabled(false);
    CheckForUpdatesNow();
}

void TMainReaderForm::StopUpdateCheckAtClose()
{
    SignalUpdateCheckStop();
    // Clearing the flag here means an outcome that still arrives later does not restore a second
    // time.
    if (m_updateCursor) {
        QApplication::restoreOverrideCursor();
        m_updateCursor = false;
    }
    actWebUpdate->setEnabled(true);
}

bool TMainReaderForm::UpdateCheckEvent(QEvent* e)
{
    if (e->type() == ZvMessages::WM_UPDATE_CONSENT) {
        // The reply is written into the event itself, so the sender has to deliver it
        // synchronously: Qt deletes a posted event after delivery.
        static_cast<TZvMessageEvent*>(e)->Result = UpdateConsent();
        return true;
    }
    if (e->type() == ZvMessages::WM_UPDATE_CHECK_STAMP) {
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteDateTime(General, QStringLiteral("last.check.for.update"),
                               ZvDate::FromQDateTime(QDateTime::currentDateTime()));
        return true;
    }
    if (e->type() == ZvMessages::WM_UPDATE_CHECK_DONE) {
        auto* m = static_cast<TZvMessageEvent*>(e);
        UpdateCheckDone(m->WParam != 0, m->LParam != 0);
        return true;
    }
    return false;
}

// Returns 1 when the check may go ahead and 0 when it may not.
int TMainReaderForm::UpdateConsent()
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || ini->ReadBool(General, QStringLiteral("check.for.updates.warned"), false))
        return 1;
    if (AppMessageBox(Translate("rc_autoupdate_warnbeforeconnecting"), MB_YESNO | MB_ICONEXCLAMATION, this)
        == IDYES) {
        // Only agreement is remembered. After a refusal the flag stays unset, so the question
        // comes again at the next request for consent.
        ini->WriteBool(General, QStringLiteral("check.for.updates.warned"), true);
        return 1;
    }
    // No is the default button, so pressing Enter at once leaves the automatic check switched on.
    if (AppMessageBox(Translate("rc_autoupdate_turnoff"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) == IDYES)
        ini->WriteBool(General, QStringLiteral("check.for.updates"), false);
    else
        AppMessageBox(Translate("rc_autoupdate_inoneweek"), MB_OK | MB_ICONINFORMATION, this);
    return 0;
}

void TMainReaderForm::UpdateCheckDone(bool gotAnswer, bool interactive)
{
    // The cursor is restored before any message box opens, as an override cursor would also cover
    // the box.
    if (m_updateCursor) {
        QApplication::restoreOverrideCursor();
        m_updateCursor = false;
    }
    actWebUpdate->setEnabled(true);
    const QString language = LangManager() ? LangManager()->CurrentLang() : QString();
    const QUrl page = WebPageUrl(m_webSite, QStringLiteral("/app/update/"), language, UpdateProgramVersion());
    const QString answerFile = UpdateAnswerFileName();
    // Whatever is reported, the answer does not outlive this call.
    struct TDropAnswer {
        QString file;
        // Runs at every return below, after the boxes are closed. Removing a file that does not
        // exist merely returns false, so no test is needed.
        ~TDropAnswer() { QFile::remove(file); }
    } dropAnswer{answerFile};

    // A failed automatic check skips this question, so the user is not disturbed by a failure they
    // did not ask about.
    if (interactive && !gotAnswer) {
        if (AppMessageBox(Translate("rc_autoupdate_checkfailed"), MB_YESNO | MB_ICONERROR, this) == IDYES)
            OpenWebPage(page);
        return;
    }
    if (interactive && !QFileInfo::exists(answerFile)) {
        AppMessageBox(Translate("rc_autoupdate_msg3"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // "n/a" stands for no known version: it remains when the key is missing or reading throws, and
    // the comparison below then offers no page.
    QString latest = QStringLiteral("n/a");
    try {
        TTntMemIniFile answer(answerFile);
        latest = answer.ReadString(QStringLiteral("app.update"), QStringLiteral("latest"), latest);
    } catch (const std::exception&) {
        // An answer that cannot be read names no version.
    }
    // Any other version, an older one too, offers the page: the site knows best.
    if (latest != QLatin1String("n/a") && latest != UpdateProgramVersion()) {
        if (AppMessageBox(Translate("rc_autoupdate_msg9"), MB_YESNO | MB_ICONEXCLAMATION, this) == IDYES)
            OpenWebPage(page);
        else if (!interactive)
            AppMessageBox(Translate("rc_autoupdate_msg10"), MB_OK | MB_ICONINFORMATION, this);
    } else if (interactive) {
        AppMessageBox(Translate("rc_autoupdate_msg3"), MB_OK | MB_ICONINFORMATION, this);
    }
}

QStringList TMainReaderForm::ModulesUpdateInputs() const
{
    QStringList inputs;
    if (m_volumes) {
        // Positions count every Bible, also those left out for want of an id.
        for (size_t i = 0; i < m_volumes->Volumes.size(); ++i) {
            const TVolume* bible = m_volumes->Volumes[i];
            if (!bible || bible->Id.isEmpty())
                continue;
            // The number is the position in the list: if the second of three Bibles has no id, the
            // fields are bible0 and bible2. The title sent is the file name without its last
            // suffix.
            inputs << HiddenInput(QStringLiteral("bible") + QString::number(i),
                                  ModuleValue(bible->Id, bible->VersionMajor, bible->VersionMinor,
                                              QFileInfo(bible->GetFileName()).completeBaseName()));
        }
    }
    if (ModuleManager()) {
        int i = 0;
        for (const TModulePtr& module : ModuleManager()->Modules()) {
            if (module && !module->Id.isEmpty())
                inputs << HiddenInput(QStringLiteral("book") + QString::number(i),
                                      ModuleValue(module->Id, module->VersionMajor, module->VersionMinor, module->Title));
            // Counted outside the condition, so a module that is left out still uses up its
            // number, as with the Bibles.
            ++i;
        }
    }
    if (LangManager()) {
        const QStringList languages = LangManager()->Languages();
        for (int i = 0; i < languages.size(); ++i) {
            const QString file = LangManager()->LangFileName(languages[i]);
            // A language file without a version or name is still listed, with "n/a" in that place.
            const QString version = QString::fromUtf8(Utils::ReadIniValue(file, "_main_", "version", "n/a"));
            const QString name = QString::fromUtf8(Utils::ReadIniValue(file, "_main_", "name", "n/a"));
            inputs << HiddenInput(QStringLiteral("lang") + QString::number(i),
                                  QStringLiteral("id=") + languages[i] + QStringLiteral("&ver=") + version
                                      + QStringLiteral("&title=") + name);
        }
    }
    return inputs;
}

// The form submits itself as soon as the page loads. The inputs go in as they are, so they must
// already be escaped markup as HiddenInput makes it; the declared charset matches the UTF-8 the
// caller writes.
QString TMainReaderForm::ModulesUpdatePage(const QString& site, const QStringList& inputs)
{
    const QString action = SitePageAddress(site, QStringLiteral("/app/updatemodules/index.php")).toString();
    return QStringLiteral("<html>\r\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>\r\n"
                          "<body onload=\"autopost.submit();\">\r\n<form name=\"autopost\" method=\"post\" action=\"")
        + action.toHtmlEscaped() + QStringLiteral("\">\r\n") + inputs.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n</form>\r\n</body>\r\n</html>\r\n");
}

void TMainReaderForm::cmdCheckForUpdatesOnModulesClick()
{
    // The page is a local file the program writes itself; with no site to post to there
    // is nothing to open (and the command is hidden).
    if (m_webSite.isEmpty())
        return;
    EnsureFolder(GetCacheFolder());
    const QString path = GetCacheFolder() + QStringLiteral("autopost.html");
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier page
    // intact and returns before the browser is opened.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(ModulesUpdatePage(m_webSite, ModulesUpdateInputs()).toUtf8()) < 0 || !file.commit())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
