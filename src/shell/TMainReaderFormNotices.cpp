// The notices after the main window's first show. The first show only posts a message,
// so the window is on screen and painted before any box appears; each step then runs to
// its end before the next one is sent: the welcome screens, the report of modules that
// failed to load, the list of newly found modules (and Bibles that share a title), the
// donation decision and the daily readings.
#include <map>
#include <QMenu>
#include <QAction>
#include <QCoreApplication>
#include "TMainReaderForm.h"
#include "TfrmMapView.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "zvFailedModules.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSafeFormat.h"
#include "zvSessionEnd.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {
// More names than this would push the question off the screen.
constexpr int kListedNewModules = 6;

void SendToSelf(QObject* window, QEvent::Type type)
{
    QEvent e(type);
    QCoreApplication::sendEvent(window, &e);
}
}

void TMainReaderForm::CreateNoticeCommands()
{
    // The menus make the items and place them in the Help menu.
    connect(mnuCustomWelcome, &QAction::triggered, this, [this] { ShowCustomWelcome(true); });
    sepCustomWelcome = mnuHelp->findChild<QAction*>(QStringLiteral("sepCustomWelcome"));
    CreateWelcomeCommands();
}

QString TMainReaderForm::NewModulesReport(const QStringList& names, bool withQuestion)
{
    QString text = Translate("rc_newmods_list") + u'\r';
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i == kListedNewModules) {
            text += Translate("rc_new_mods_list_more") + u'\r';
            break;
        }
        text += QStringLiteral("  - ") + names[i] + u'\r';
    }
    if (!withQuestion)
        return text;
    return text + u'\r' + Translate("rc_new_mods_make_sure") + QStringLiteral("\r\r\r") + Translate("rc_new_mods_choose");
}

void TMainReaderForm::ShowNewModules()
{
    if (!ModuleManager())
        return;
    TModules found;
    ModuleManager()->GetNewModules(found);
    if (found.empty())
        return;
    QStringList names;
    for (const TModulePtr& m : found)
        names << m->GetDisplayName();
    // Without a command that places modules in study panes there is nothing to ask:
    // the user is told what was found.
    if (!OnPlaceNewModule) {
        AppMessageBox(NewModulesReport(names, false), MB_OK | MB_ICONINFORMATION, this);
    } else if (AppMessageBox(NewModulesReport(names, true), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this)
               == IDYES) {
        if (OnResetPlaceAnswers)
            OnResetPlaceAnswers();
        // Every new module is offered, not only the listed ones.
        for (size_t i = 0; i < found.size(); ++i)
            if (!OnPlaceNewModule(found[i], i + 1 < found.size()))
                break;
    }
    // Either way: a newly installed Bible may be the stored default.
    ApplyDefaultBible();
}

void TMainReaderForm::TellBiblesOfOneTitle()
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!VolumeManager() || !ini)
        return;
    // Each group of Bibles sharing a title is told once, by the files it holds.
    const QString toldKey = QStringLiteral("bibles.same.title.told");
    QStringList told = ini->ReadString(QStringLiteral("general"), toldKey, {}).split(u'|', Qt::SkipEmptyParts);
    std::map<QString, QStringList> byTitle;
    for (const TVolume* v : VolumeManager()->VisibleVolumes)
        if (v)
            byTitle[v->ShortTitle.toCaseFolded()] << v->Name;
    bool changed = false;
    for (auto& [title, names] : byTitle) {
        if (names.size() < 2)
            continue;
        names.sort(Qt::CaseInsensitive);
        const QString group = names.join(u',');
        if (told.contains(group))
            continue;
        told << group;
        changed = true;
        QString shown;
        for (const TVolume* v : VolumeManager()->VisibleVolumes)
            if (v && v->ShortTitle.toCaseFolded() == title)
                shown = v->ShortTitle;
        AppMessageBox(TranslateFormat("rc_bibles_same_title", {shown, names.join(QStringLiteral(", "))}),
                      MB_OK | MB_ICONINFORMATION, this);
    }
    if (changed)
        ini->WriteString(QStringLiteral("general"), toldKey, told.join(u'|'));
}

bool TMainReaderForm::StartupNoticeEvent(QEvent* e)
{
    if (e->type() == ZvMessages::WM_AFTER_FIRST_SHOW) {
        try {
            if (OnFirstRunWelcome)
                OnFirstRunWelcome();
        } catch (const std::exception& ex) {
            DebugLog(QStringLiteral("Welcome screen failed: ") + QString::fromUtf8(ex.what()));
        }
        try {
            ShowCustomWelcome(false);
        } catch (const std::exception& ex) {
            DebugLog(QStringLiteral("Welcome page failed: ") + QString::fromUtf8(ex.what()));
        }
        try {
            StartStudyTools();
        } catch (const std::exception& ex) {
            DebugLog(QStringLiteral("Clipboard viewer failed: ") + QString::fromUtf8(ex.what()));
        }
        QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_STARTUP_CHECKS));
        return true;
    }
    if (e->type() == ZvMessages::WM_STARTUP_CHECKS) {
        SendToSelf(this, ZvMessages::WM_SHOW_FAILED_MODULES);
        SendToSelf(this, ZvMessages::WM_SHOW_NEW_MODULES);
        SendToSelf(this, ZvMessages::WM_DONATION_CHECK);
        if (OnDailyReadings)
            OnDailyReadings();
        OfferRecoveredTexts(*this);
        return true;
    }
    if (e->type() == ZvMessages::WM_SHOW_FAILED_MODULES) {
        if (ModuleManager())
            FailedModules::ShowReport(ModuleManager()->FailedPaths, ModuleManager()->FailedErrors, this);
        return true;
    }
    if (e->type() == ZvMessages::WM_SHOW_NEW_MODULES) {
        ShowNewModules();
        TellBiblesOfOneTitle();
        return true;
    }
    if (e->type() == ZvMessages::WM_DONATION_CHECK) {
        if (OnDonationCheck)
            OnDonationCheck();
        return true;
    }
    if (e->type() == ZvMessages::WM_SHOW_DONATION) {
        // The notice is due: as the Help menu's command shows it.
        cmdDonateClick();
        return true;
    }
    return false;
}

void TMainReaderForm::SaveShownPicture(TTntMemIniFile* ini)
{
    // A picture is written only while the viewer shows one, so a viewer closed in this
    // run never comes back at the next start.
    const QString general = QStringLiteral("general");
    QString moduleId;
    int topicId = 0;
    int picture = 0;
    bool shown = false;
    if (OnGetShownPicture) {
        shown = OnGetShownPicture(moduleId, topicId, picture) && topicId > 0;
    } else if (MapViewWindowExists() && MapViewWindow().isVisible()) {
        const TfrmMapView::TImageSource source = MapViewWindow().GetImageSource();
        if (source.Module && source.TopicId > 0) {
            moduleId = source.Module->Id;
            topicId = source.TopicId;
            picture = source.Number;
            shown = true;
        }
    }
    ini->WriteBool(general, QStringLiteral("graphics.viewer"), shown);
    if (!shown)
        return;
    ini->WriteString(general, QStringLiteral("graphics.viewer.modid"), moduleId);
    ini->WriteInteger(general, QStringLiteral("graphics.viewer.tid"), topicId);
    ini->WriteInteger(general, QStringLiteral("graphics.viewer.gridx"), picture);
}
