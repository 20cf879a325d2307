// The panes of the main window the shared verse menu sends verses to: the study panes
// whose editor shows a topic of the user's own module ("Copy and paste to editor") and
// the Bible panes whose verse lists take ranges ("Add to list").
#include <QPointer>
#include "IVerseMenuTargets.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvAppContext.h"
#include "zvPaneServices.h"

namespace {

TMainReaderForm* Main()
{
    return FindService<TMainReaderForm>();
}

IVerseMenuTargets::TTarget TargetOf(const TMainReaderForm& main, QWidget* pane)
{
    TTbxDockablePanelEx* panel = main.PanelOf(pane);
    // The menu names a pane as its caption bar does.
    return {pane, panel ? panel->Caption() : QString()};
}

// Whether a paste can go into the pane's editor: it shows a topic (not one of its own
// pages) of the user's own module, in an editor the pane made writable.
bool TakesPastes(const TfmBookView& pane)
{
    return pane.Module && pane.Module->IsUserModule() && pane.RenderedTopicId != 0 && !pane.ShowsPlaceholderPage()
           && pane.reader && !pane.reader->isReadOnly();
}

class TVerseMenuTargets final : public IVerseMenuTargets {
public:
    std::vector<TTarget> EditableStudyPanes() const override
    {
        std::vector<TTarget> out;
        if (const TMainReaderForm* main = Main())
            for (TfmBookView* pane : main->GetStudyPanes())
                if (TakesPastes(*pane))
                    out.push_back(TargetOf(*main, pane));
        return out;
    }
    std::vector<TTarget> BiblePanes() const override
    {
        std::vector<TTarget> out;
        if (const TMainReaderForm* main = Main())
            for (TfmBibleView* pane : main->GetBiblePanes())
                out.push_back(TargetOf(*main, pane));
        return out;
    }
    void PasteToEditor(QWidget* pane) override
    {
        // The pane may have moved on since the menu was filled.
        auto* book = qobject_cast<TfmBookView*>(pane);
        if (!book || !TakesPastes(*book))
            return;
        book->reader->setFocus();
        book->reader->paste();
    }
    void AddVersesToActivePane(const std::vector<uint32_t>& packed, const TVolumes& volumes) override
    {
        if (TfmBibleView* pane = Main() ? Main()->EnsureActiveBiblePane() : nullptr)
            pane->AddVersesToList(packed, volumes);
    }
    void AddRangeToPane(QWidget* pane, const TBCVR& range, TVolume* volume) override
    {
        if (auto* bible = qobject_cast<TfmBibleView*>(pane))
            bible->AddRangeToList(range, volume);
    }
    TVolume* CurrentVolume() const override
    {
        TfmBibleView* pane = Main() ? Main()->GetActiveBiblePane() : nullptr;
        return pane ? pane->ActiveVolume() : nullptr;
    }
};

} // namespace

std::unique_ptr<IVerseMenuTargets> MakeVerseMenuTargets()
{
    return std::make_unique<TVerseMenuTargets>();
}
