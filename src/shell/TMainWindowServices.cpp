/*
 * Turns requests from the shell's dialogs and the lower libraries into calls on the main window.
 * Each method looks the window up through MainWindow() and keeps no pointer to it between calls.
 * OrganizeXrefs goes by message instead, which the window answers by triggering its own action,
 * the one whose visibility CanOrganize reports.
 */
#include "TMainWindowServices.h"
#include <QAction>
#include <QKeyEvent>
#include "KeyDigits.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TfmBookView.h"
#include "uFrmPrintPreview.h"
#include "zvAppContext.h"
#include "zvMessages.h"

namespace {
// Null when the context has no main window: callers test for it or, like ToolsOwner, pass the null
// on.
TMainReaderForm* MainWindow()
{
    return FindService<TMainReaderForm>();
}
}

void TMainWindowServices::PrintBookView(TfmBookView& pane)
{
    if (TMainReaderForm* main = MainWindow())
        TfrmPrintPreview::PreviewReader(main, pane.reader, false, 0, false);
}

bool TMainWindowServices::CanOrganize() const
{
    const TMainReaderForm* main = MainWindow();
    return main && main->actOrganizeXRefs->isVisible();
}

void TMainWindowServices::OrganizeXrefs()
{
    // The organiser opens the way the program's other callers ask for it, by message.
    if (TMainReaderForm* main = MainWindow())
        ZvSendMessage(main, ZvMessages::WM_ORGANIZE_XREFS);
}

QString TMainWindowServices::ProgramWebSite() const
{
    const TMainReaderForm* main = MainWindow();
    return main ? main->WebSite() : QString();
}

// The result goes back to TPanelWatcher's event filter, where true keeps the key from the control
// in the floating window.
bool TMainWindowServices::FloatingWindowKeyDown(QWidget*, QKeyEvent* e)
{
    TMainReaderForm* main = MainWindow();
    if (!main)
        return false;
    // Digit keys count by their place on the keyboard, as in the main window itself.
    const int digit = PhysicalDigitOfKey(*e);
    // Digit 3 becomes Qt::Key_0 + 3, which is Qt::Key_3, whatever character the layout puts on
    // that key.
    return main->FormKeyDown(digit >= 0 ? Qt::Key_0 + digit : e->key(), e->modifiers(), true);
}

QWidget* TMainWindowServices::ToolsOwner() const
{
    return MainWindow();
}

QString TMainWindowServices::ActiveBibleSection() const
{
    const TMainReaderForm* main = MainWindow();
    return main ? main->GetActiveBibleSection() : QString();
}

TVolume* TMainWindowServices::ActiveBible() const
{
    const TMainReaderForm* main = MainWindow();
    return main ? main->CurrentBible : nullptr;
}

// True says that a main window took the request, not that the list changed.
bool TMainWindowServices::AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes)
{
    TMainReaderForm* main = MainWindow();
    if (!main)
        return false;
    main->AddVersesToList(verses, volumes);
    return true;
}

bool TMainWindowServices::JumpToVerse(int verseIndex, TVolume* volume)
{
    TMainReaderForm* main = MainWindow();
    return main && main->ShowVerseFromTools(verseIndex, volume);
}

bool TMainWindowServices::CanOpenClipboardPreferences() const
{
    const TMainReaderForm* main = MainWindow();
    return main && main->actOptions->isVisible();
}

// Visibility is tested again here, so the command does not depend on the caller having asked
// CanOpenClipboardPreferences.
bool TMainWindowServices::OpenClipboardPreferences()
{
    TMainReaderForm* main = MainWindow();
    return main && main->actOptions->isVisible() && main->ClipboardPreferencesCommand();
}
