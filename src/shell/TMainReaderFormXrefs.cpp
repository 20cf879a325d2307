// The main window's side of the user's cross-reference sets and of lists changed from
// outside: "Organize cross-references..." (also asked for by the add-cross-reference
// dialog and the Bible view options through WM_ORGANIZE_XREFS), and WM_VERSE_LISTS_CHANGED,
// after which every Bible pane's verse list reads its list names again.
#include <QAction>
#include "TMainReaderForm.h"
#include "TVolumeManager.h"
#include "TfrmOrganizeXRefs.h"
#include "zvMessages.h"

void TMainReaderForm::actOrganizeXRefsExecute()
{
    TfrmOrganizeXRefs* dialog = TfrmOrganizeXRefs::EnsureCreated();
    TfmBibleView* pane = GetActiveBiblePane();
    dialog->Volume = pane && pane->CurrentVolume() ? pane->CurrentVolume() : CurrentBible;
    dialog->ViewSection = GetActiveBibleSection();
    dialog->Bibles = m_volumes ? m_volumes->Volumes : TVolumes{};
    dialog->Execute();
    if (dialog->Changed || dialog->SetsAdded)
        for (TfmBibleView* bible : GetBiblePanes())
            bible->RefreshKeepingVerse();
}

void TMainReaderForm::VerseListsChangedFromOutside()
{
    for (TfmBibleView* pane : GetBiblePanes())
        if (pane->VerseList())
            pane->VerseList()->ApplyListChange(vlsAddedMany, 0, QString());
}

bool TMainReaderForm::XrefAndModuleEvent(QEvent* e)
{
    if (e->type() == ZvMessages::WM_ORGANIZE_XREFS) {
        actOrganizeXRefs->trigger();
        return true;
    }
    if (e->type() == ZvMessages::WM_VERSE_LISTS_CHANGED) {
        VerseListsChangedFromOutside();
        return true;
    }
    return false;
}
