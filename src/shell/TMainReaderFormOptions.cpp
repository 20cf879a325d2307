// The main window's side of the Bible view options: Tools > Bible view options runs the
// active pane's own Options command (the dialog itself is IBibleViewOptionsDialog), and
// WM_OPTIONS_CHANGED lets every pane follow the new settings, the active one last.
#include "TMainReaderForm.h"

#include "TfrmOptions.h"
#include "zvMessages.h"

void TMainReaderForm::InstallViewOptions()
{
    QPointer<TMainReaderForm> self(this);
    // Tools > Bible view options: the active Bible pane's own command (nothing without one).
    cmdBibleViewOptions->setVisible(true);
    connect(cmdBibleViewOptions, &QAction::triggered, this, [this] {
        if (TfmBibleView* pane = GetActiveBiblePane())
            pane->actOptions->trigger();
    });
    for (TfmBibleView* pane : GetBiblePanes())
        pane->UpdateViewOptionChecks();
}

void TMainReaderForm::BroadcastOptionsChanged()
{
    m_panes.NotifyActiveLast(TPaneNotice{TPaneNotice::OptionsChanged});
}

bool TMainReaderForm::OptionsEvent(QEvent* e)
{
    if (e->type() != ZvMessages::WM_OPTIONS_CHANGED)
        return false;
    BroadcastOptionsChanged();
    return true;
}
