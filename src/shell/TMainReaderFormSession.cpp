// The end of a session that nobody attends (a signal, the desktop's session manager), and
// the texts a run that ended early left in recovery files, offered back at the next start.
#include <QDir>
#include <QFile>
#include <QLocale>
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "TfmVerseList.h"
#include "WindowPositions.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSessionEnd.h"
#include "zvSettings.h"
#include "zvSettingsWrite.h"
#include "zvStartup.h"
#include "zvTopicRecovery.h"

namespace {

// The module a recovery file names: by its file first (ids may repeat across folders),
// else by its id.
TModulePtr RecoveredModule(const TopicRecovery::TEntry& entry)
{
    TModuleManager* modules = ModuleManager();
    if (!modules)
        return {};
    for (int i = 0; i < modules->Count(); ++i)
        if (const TModulePtr& m = modules->GetModule(i); m && m->FileName == entry.ModulePath)
            return m;
    return modules->FindById(entry.ModuleId);
}

// Saves each study pane's typed text, or keeps it in its recovery file when the save
// fails; with clearKept, a kept text counts as handled, so the close asks nothing.
void SaveOrKeepTypedText(TMainReaderForm& main, bool clearKept)
{
    for (TfmBookView* pane : main.GetStudyPanes()) {
        if (!pane->SaveOrKeepForRecovery()) {
            DebugLog(QStringLiteral("A study pane's text could be neither saved nor kept for recovery"));
            continue;
        }
        // Kept safe in its file: the close that follows has nothing left to ask about.
        if (clearKept)
            pane->reader->SetModified(false);
    }
}

// Saves each Bible pane's changed verse list without asking; a list the file refuses is
// written as text into the recovery folder, and the close that follows asks nothing.
void SaveOrKeepVerseLists(TMainReaderForm& main)
{
    for (TfmBibleView* pane : main.GetBiblePanes()) {
        TfmVerseList* list = pane->VerseList();
        if (!list || !list->Modified())
            continue;
        QString why;
        if (list->SaveUnattended(&why))
            continue;
        const QString kept = list->KeepUnsavedAsText();
        DebugLog(kept.isEmpty() ? QStringLiteral("A verse list could be neither saved nor kept: ") + why
                                : QStringLiteral("A verse list could not be saved (") + why
                                      + QStringLiteral("); its references are kept in ") + kept);
        list->SetModified(false);
    }
}

// A Bible pane whose verse list can take a list put back without touching changes
// already there: the active one first, else another, else a new one.
TfmBibleView* PaneForPutBackList(TMainReaderForm& main)
{
    const auto free = [](TfmBibleView* pane) { return pane && (!pane->VerseList() || !pane->VerseList()->Modified()); };
    if (TfmBibleView* active = main.GetActiveBiblePane(); free(active))
        return active;
    for (TfmBibleView* pane : main.GetBiblePanes())
        if (free(pane))
            return pane;
    main.actNewBibleView->trigger();
    TfmBibleView* made = main.GetActiveBiblePane();
    return free(made) ? made : nullptr;
}

// The verse lists the end of a session kept as text (their file refused them): each is
// offered back as an unsaved list; Yes puts it into a Bible pane, No throws it away, and
// either way its file goes. Cancel asks again at the next start.
void OfferKeptVerseLists(TMainReaderForm& main)
{
    for (const QString& file : TfmVerseList::KeptTextFiles()) {
        QString title;
        TBCVRs ranges;
        if (!TfmVerseList::ReadKeptText(file, title, ranges)) {
            // The user may still read it: the file stays, and the box says where.
            AppMessageBox(TranslateFormat("rc_recovery_vl_unreadable", {QDir::toNativeSeparators(file)}),
                          MB_OK | MB_ICONWARNING, &main);
            continue;
        }
        const int answer =
            AppMessageBox(TranslateFormat("rc_recovery_vl_offer", {title, QString::number(ranges.size())}),
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1, &main);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            TfmBibleView* pane = PaneForPutBackList(main);
            if (pane)
                pane->ShowVerseList(false);
            if (!pane || !pane->VerseList() || !pane->VerseList()->PutBackUnsaved(ranges)) {
                AppMessageBox(TranslateFormat("rc_recovery_vl_failed", {title}), MB_OK | MB_ICONWARNING, &main);
                continue;
            }
        }
        if (!QFile::remove(file))
            DebugLog(QStringLiteral("A kept verse list could not be removed: ") + file);
    }
}

} // namespace

void EndSessionOf(TMainReaderForm& main)
{
    main.SessionEnding = true;
    // Nobody is there to answer a box: a settings write the disk refuses is logged.
    LogSettingsWriteFailures();
    SaveOrKeepVerseLists(main);
    SaveOrKeepTypedText(main, true);
    main.close();
}

void SaveSessionStateOf(TMainReaderForm& main)
{
    SaveOrKeepTypedText(main, false);
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    SaveFormPos(&main, ini, "general");
    // The session goes on: a refused write is said, and the settings wait in memory.
    WriteSettingsNow(*ini);
}

void OfferRecoveredTexts(TMainReaderForm& main)
{
    OfferKeptVerseLists(main);
    bool firstPane = true;
    for (const TopicRecovery::TEntry& entry : TopicRecovery::Pending()) {
        const TModulePtr module = RecoveredModule(entry);
        if (!module) {
            // The module is not installed now: the text waits for it.
            DebugLog(QStringLiteral("Recovered text of a module not found: ") + entry.ModulePath);
            continue;
        }
        const QString when = QLocale().toString(entry.Written.toLocalTime(), QLocale::ShortFormat);
        const int answer = AppMessageBox(
            TranslateFormat("rc_recovery_offer", {module->GetDisplayName(), entry.Subject, when}),
            MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1, &main);
        if (answer == IDCANCEL)
            return;  // asked again at the next start
        if (answer == IDNO) {
            QFile::remove(entry.File);
            continue;
        }
        // Each recovered text gets a pane of its own: putting a second one into the same
        // pane would save the first without the user asking for it.
        TfmBookView* pane = firstPane ? main.GetActiveStudyPane() : nullptr;
        if (!pane)
            pane = main.NewBookPane();
        firstPane = false;
        // The file stays until the text is saved from the pane (or let go there).
        if (!pane || !pane->ShowRecoveredText(module, entry.TopicId, entry.Content))
            AppMessageBox(TranslateFormat("rc_recovery_failed", {module->GetDisplayName(), entry.Subject}),
                          MB_OK | MB_ICONWARNING, &main);
    }
}
