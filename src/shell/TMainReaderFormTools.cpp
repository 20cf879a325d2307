// The main window's side of the study tools: what copying verses and the clipboard verse
// viewer need of it (the active Bible pane's settings, adding verses to a list, showing a
// verse), the "Copy verses..." command, the relay of verse-list changes between Bible
// panes, and the tools' start after the first paint and their end before the Bibles go.
#include <QAction>
#include "TMainReaderForm.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmVerseList.h"
#include "TfrmClipboardViewer.h"
#include "TfrmCopyVerses.h"
#include "zvStudyTools.h"

QString TMainReaderForm::GetActiveBibleSection() const
{
    if (TfmBibleView* pane = GetActiveBiblePane(); pane && !pane->IniSection().isEmpty())
        return QString::fromLatin1(pane->IniSection());
    return QStringLiteral("tlbx.bibleview.template");
}

void TMainReaderForm::AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes)
{
    if (verses.empty())
        return;
    if (TfmBibleView* pane = EnsureActiveBiblePane())
        pane->AddVersesToList(verses, volumes);
    // The viewer's "to List" comes from another program's window: bring this one back.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool TMainReaderForm::ShowVerseFromTools(int verseIndex, TVolume* volume)
{
    if (verseIndex < 1 || verseIndex > MaxVerseIndex)
        return false;
    TfmBibleView* pane = EnsureActiveBiblePane();
    if (!pane)
        return false;
    if (volume)
        pane->GoToVerseInVolume(verseIndex, volume);
    else
        pane->GoToVerse(verseIndex);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return true;
}

void TMainReaderForm::InstallCopyVersesCommand()
{
    connect(actCopyVerses, &QAction::triggered, this, [this] { CopyVersesCommand(); });
    actCopyVerses->setVisible(true);
}

void TMainReaderForm::StartStudyTools()
{
    TfrmClipboardViewer::Create();
    CopyShownVerses = [] { TfrmClipboardViewer::CopyShownVerses(); };
}

void TMainReaderForm::EndStudyTools()
{
    // The desktop keeps what the program still offers on the clipboard after it ends:
    // render it now, while the Bibles it reads from are still open.
    TfrmCopyVerses::RenderOwnedCopy();
    CopyShownVerses = nullptr;
    TfrmClipboardViewer::Destroy();
}

void TMainReaderForm::CopyVersesCommand()
{
    TfmBibleView* pane = GetActiveBiblePane();
    TBCVR range{};
    if (pane) {
        range = pane->GetSelectedRange();
        if (!range.First && pane->GetVerseAbsolute() > 0)
            range.First = VerseIndexToBcv(pane->GetVerseAbsolute());
    }
    if (!range.First)
        range.First = VerseIndexToBcv(CurrentRefIndex > 0 ? CurrentRefIndex : 1);
    const TVolumes choices = m_volumes ? TVolumeManager::SortByShortTitle(m_volumes->VisibleVolumes) : TVolumes{};
    TfrmCopyVerses::ShowDialog(range, CurrentBible ? CurrentBible : DefaultBible, choices);
}

void TMainReaderForm::VerseListChanged(TfmBibleView* sender, TVerseListAction action, int vlid, const QString& title)
{
    for (TfmBibleView* pane : GetBiblePanes())
        if (pane != sender && pane->VerseList())
            pane->VerseList()->ApplyListChange(action, vlid, title);
}

bool TMainReaderForm::QueryVerseListsSave()
{
    TfmBibleView* active = GetActiveBiblePane();
    for (TfmBibleView* pane : GetBiblePanes()) {
        if (!pane->VerseList())
            continue;
        // The pane whose list asks is the one the user sees.
        pane->SetActive(true);
        if (!pane->VerseList()->QuerySaveChanges()) {
            if (active)
                active->SetActive(true);
            return false;
        }
    }
    if (active)
        active->SetActive(true);
    return true;
}

void TMainReaderForm::WireSearchPaneTools(TfmBibleSearch* pane)
{
    pane->OnCopyRanges = [](const TBCVRs& ranges, const TVolumes& volumes, bool direct) {
        // A keyboard copy never opens the copy dialog, whatever keys are still held.
        const StudyTools::TShortcutCopy shortcut(direct);
        StudyTools::CopyRanges(volumes, ranges);
    };
    pane->OnPasteVersesToList = [this](const TVolumes& volumes, const std::vector<uint32_t>& verses) {
        if (TfmBibleView* bible = EnsureActiveBiblePane())
            bible->AddVersesToList(verses, volumes);
    };
}
