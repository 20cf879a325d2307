// Puts the Bible pane's hooks in place: what the pane reaches of the study pane, the tools
// and the main window goes through here, so the pane library never includes them.
#include "TMainReaderForm.h"
#include "zvBibleViewHooks.h"

#include <stdexcept>
#include <QPointer>
#include "TTbxDockablePanelEx.h"
#include "TVolumeManager.h"
#include "TdataModPopupVerses.h"
#include "TfmBibleView.h"
#include "zvDockGuide.h"
#include "zvEditMenu.h"
#include "TUserDataManager.h"
#include "TfrmAddXref.h"
#include "TfrmDelXRef.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

void TMainReaderForm::InstallBibleViewHooks()
{
    // Navigation, zoom, settings, keys and view options: the options dialog is installed by
    // InstallViewOptions, the print preview (BibleViewHooks::PrintBibleText) by
    // InstallPrinting.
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
    verses.DefaultVolume = [] { return VolumeManager() ? VolumeManager()->DefaultVolume : nullptr; };
    verses.ShowDockGuide = BibleViewHooks::ShowDockGuide;
    verses.HideDockGuide = BibleViewHooks::HideDockGuide;
    TdataModPopupVerses::InstallHooks(std::move(verses));

    InstallBibleViewXrefHooks();
}

// ---- mouse and verse actions: adding and deleting the user's cross-references ----
namespace {

// The user sets a pane shows over its text (its overlay list of set ids).
std::vector<TBXrefs*> OverlaySetsOf(TfmBibleView* pane)
{
    std::vector<TBXrefs*> sets;
    if (!UserDataManager())
        return sets;
    const QString ids =
        ReadConfigString(QStringLiteral("dbv.xrefs.overlay.userlist"), QString::fromLatin1(pane->IniSection()), {});
    for (const QString& id : ids.split(u'|', Qt::SkipEmptyParts))
        if (TBXrefs* set = UserDataManager()->FindXrefsById(id.trimmed()))
            sets.push_back(set);
    return sets;
}

} // namespace

void TMainReaderForm::InstallBibleViewXrefHooks()
{
    BibleViewHooks::AddCrossReference = [](TfmBibleView* pane, TBCV verse) -> bool {
        if (!pane || !UserDataManager())
            return false;
        // A first cross-reference needs a set to go into: the user's own.
        if (UserDataManager()->XrefSetCount() == 0)
            UserDataManager()->OpenMyXrefs();
        const QString section = QString::fromLatin1(pane->IniSection());
        TfrmAddXref* dialog = TfrmAddXref::EnsureCreated();
        TVolume* bible = pane->CurrentVolume() ? pane->CurrentVolume() : pane->DefaultVolume();
        dialog->Execute(bible, verse, section);
        bool changed = dialog->Modified;
        if (dialog->Accepted) {
            try {
                TBXrefs* set = dialog->GetSelectedSet();
                if (!set)
                    throw std::runtime_error("no set");
                set->AddXref(verse, dialog->Target);
                UserDataManager()->AddToOverlayList(set, section);
                // The new cross-reference should be seen.
                if (!pane->actXRefs->isChecked())
                    pane->actXRefs->trigger();
                changed = true;
            } catch (const std::exception&) {
                AppMessageBox(QStringLiteral("Unexpected error adding cross reference."));
            }
        }
        return changed;
    };
    BibleViewHooks::HasUserCrossReference = [](TfmBibleView* pane, const TBCVR& pair) {
        for (TBXrefs* set : OverlaySetsOf(pane))
            if (set->IsUserSet() && set->HasXref(pair))
                return true;
        return false;
    };
    BibleViewHooks::DeleteCrossReference = [](TfmBibleView* pane, const TBCVR& pair) -> bool {
        if (!pane || (!pair.First && !pair.Last))
            return false;
        TfrmDelXRef* dialog = TfrmDelXRef::EnsureCreated();
        dialog->Pair = pair;
        dialog->SetCandidateSets(OverlaySetsOf(pane));
        return dialog->exec() == QDialog::Accepted;
    };
}
