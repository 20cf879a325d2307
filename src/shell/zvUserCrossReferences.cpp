// The user's own cross-references as a Bible pane edits them: the add dialog puts a new
// one into a set the pane shows (and makes the pane show cross-references), the delete
// dialog takes one out of the user sets the pane shows.
#include <QAction>
#include <stdexcept>
#include "IUserCrossReferences.h"
#include "TBXrefs.h"
#include "TUserDataManager.h"
#include "TfmBibleView.h"
#include "TfrmAddXref.h"
#include "TfrmDelXRef.h"
#include "zvMessageBox.h"
#include "zvPaneServices.h"
#include "zvSettings.h"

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

// The new cross-reference should be seen: the pane's option goes on. The check mark is
// read from the settings first, since the options dialog may have changed them behind it.
void ShowCrossReferences(TfmBibleView* pane)
{
    pane->UpdateViewOptionChecks();
    if (!pane->actXRefs->isChecked())
        pane->actXRefs->trigger();
}

class TUserCrossReferences final : public IUserCrossReferences {
public:
    bool AddCrossReference(TfmBibleView* pane, TBCV verse) override
    {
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
                ShowCrossReferences(pane);
                changed = true;
            } catch (const std::exception&) {
                AppMessageBox(QStringLiteral("Unexpected error adding cross reference."));
            }
        }
        return changed;
    }
    bool HasUserCrossReference(TfmBibleView* pane, const TBCVR& pair) override
    {
        for (TBXrefs* set : OverlaySetsOf(pane))
            if (set->IsUserSet() && set->HasXref(pair))
                return true;
        return false;
    }
    bool DeleteCrossReference(TfmBibleView* pane, const TBCVR& pair) override
    {
        if (!pane || (!pair.First && !pair.Last))
            return false;
        TfrmDelXRef* dialog = TfrmDelXRef::EnsureCreated();
        dialog->Pair = pair;
        dialog->SetCandidateSets(OverlaySetsOf(pane));
        return dialog->exec() == QDialog::Accepted;
    }
};

} // namespace

std::unique_ptr<IUserCrossReferences> MakeUserCrossReferences()
{
    return std::make_unique<TUserCrossReferences>();
}
