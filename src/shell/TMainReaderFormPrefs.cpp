// The main window's side of the Preferences: the "Preferences..." command (menu, toolbar,
// tray), the Bible panes' request to reorder their Bibles, the clipboard viewer's
// preferences button, and what the window does after the editor and clipboard settings
// changed.
#include <QCheckBox>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include "TMainReaderForm.h"
#include "TfmBookView.h"
#include "uFrmClipViewOptions.h"
#include "zvMessages.h"
#include "zvSettings.h"

void TMainReaderForm::CreatePrefsCommands()
{
    connect(actOptions, &QAction::triggered, this, [this] { PreferencesCommand(); });
    actOptions->setVisible(true);
}

bool TMainReaderForm::ClipboardPreferencesCommand()
{
    TfrmClipViewOptions* dialog = TfrmClipViewOptions::EnsureCreated(Volumes(), this);
    return PreferencesCommand(dialog->tabClip);
}

bool TMainReaderForm::PreferencesCommand(QWidget* page)
{
    TfrmClipViewOptions* dialog = TfrmClipViewOptions::EnsureCreated(m_volumes, this);
    // Opened from the tray before the window ever showed: the dialog needs its owner on
    // screen, and the window goes back where it was afterwards.
    const bool neverShown = !ReadConfigBool("main.shown", "general", true);
    if (neverShown)
        RestoreFromTray();
    if (page)
        dialog->SetActivePage(page);
    // Without the product's web address there is no update check to switch on or off.
    dialog->chkAutoUpdateApp->setVisible(actWebUpdate->isVisible());
    const bool ok = dialog->ShowModal();
    // Help > Bible info lists the visible Bibles by title: both may have changed.
    if (ok) {
        mnuBibleInfo->clear();
        FillBibleInfoMenu();
    }
    if (neverShown) {
        if (TrayIconActive && TrayIconActive())
            MinimizeToTray();
        else
            setWindowState(windowState() | Qt::WindowMinimized);
    }
    return ok;
}

void TMainReaderForm::ReorderBibles()
{
    TfrmClipViewOptions* dialog = TfrmClipViewOptions::EnsureCreated(m_volumes, this);
    dialog->SetInitialBible(CurrentBible);
    PreferencesCommand(dialog->tabTexts);
}

void TMainReaderForm::ApplyEditorAndClipboardSettings()
{
    for (TfmBookView* pane : GetStudyPanes())
        pane->UpdateWantTabs();
    const bool hotKey = ReadConfigBool("hotkey", "clipview", true) && !ReadConfigBool("disable", "clipview", false);
    ApplyPasteHotKey();
    if (OnClipboardHotKeyWanted)
        OnClipboardHotKeyWanted(hotKey);
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_SPELLING_READY));
}

bool TMainReaderForm::PrefsEvent(QEvent* e)
{
    if (e->type() != ZvMessages::WM_SPELLING_READY)
        return false;
    for (TfmBookView* pane : GetStudyPanes())
        pane->StartLiveSpelling();
    return true;
}
