// Puts the Bible pane's hooks in place: what the pane reaches of the study pane, the tools
// and the main window goes through here, so the pane library never includes them.
#include "TMainReaderForm.h"
#include "zvBibleViewHooks.h"

#include <QPointer>
#include "TTbxDockablePanelEx.h"
#include "TVolumeManager.h"
#include "TdataModPopupVerses.h"
#include "TfmBibleView.h"
#include "zvDockGuide.h"
#include "zvEditMenu.h"

void TMainReaderForm::InstallBibleViewHooks()
{
    // Navigation, zoom, settings, keys and view options: the Bible view options dialog and
    // the print preview are not part of the program yet, so BibleViewHooks::ShowViewOptions
    // and BibleViewHooks::PrintBibleText stay empty and every pane hides Options and Print.
    // ---- lookups, link tips, context menus, the verse-link menu ----
    // Text boxes anywhere show the program's translated edit menu, not the toolkit's.
    EditMenu::Install();
    QPointer<TMainReaderForm> self(this);
    auto caption = [self](const QObject* pane) -> QString {
        TTbxDockablePanelEx* panel = self ? self->PanelOf(pane) : nullptr;
        return panel ? panel->windowTitle() : QString();
    };
    BibleViewHooks::PaneCaption = [caption](TfmBibleView* pane) { return caption(pane); };
    BibleViewHooks::ShowDockGuide = [](QWidget* pane) {
        if (pane && pane->isVisible())
            TfrmDockGuide::EnsureCreated()->ShowAt(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
    };
    BibleViewHooks::HideDockGuide = [] { TfrmDockGuide::HideGuide(); };

    TdataModPopupVerses::THooks verses;
    verses.GetBiblePanes = [self, caption] {
        std::vector<TdataModPopupVerses::TTarget> out;
        if (self)
            for (TfmBibleView* pane : self->GetBiblePanes())
                out.push_back({pane, caption(pane)});
        return out;
    };
    verses.AddVersesToActivePane = [self](const std::vector<uint32_t>& packed, const TVolumes& volumes) {
        if (TfmBibleView* pane = self ? self->EnsureActiveBiblePane() : nullptr)
            pane->AddVersesToList(packed, volumes);
    };
    verses.AddRangeToPane = [](QWidget* pane, const TBCVR& range, TVolume* volume) {
        if (auto* bible = qobject_cast<TfmBibleView*>(pane))
            bible->AddRangeToList(range, volume);
    };
    verses.CurrentVolume = [self]() -> TVolume* {
        TfmBibleView* pane = self ? self->GetActiveBiblePane() : nullptr;
        return pane ? pane->ActiveVolume() : nullptr;
    };
    verses.DefaultVolume = [] { return TfmBibleView::VolumeManager ? TfmBibleView::VolumeManager->DefaultVolume : nullptr; };
    verses.ShowDockGuide = BibleViewHooks::ShowDockGuide;
    verses.HideDockGuide = BibleViewHooks::HideDockGuide;
    TdataModPopupVerses::InstallHooks(std::move(verses));
}
