/*
 * Holds the replaceable functions through which the dialogs reach the rest of the program.
 * OpenXrefSets must never be left empty, since WritableXrefSets calls it untested; CanOrganize
 * starts empty and has to be tested before a call.
 */
#include "zvXrefDialogHooks.h"
#include "TUserDataManager.h"

namespace XrefDialogs {

std::function<std::vector<TBXrefs*>()> OpenXrefSets = [] {
    std::vector<TBXrefs*> sets;
    if (UserDataManager())
        for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i)
            sets.push_back(UserDataManager()->GetXrefSet(i));
    return sets;
};

std::function<TVolume*()> DefaultVolume = [] { return static_cast<TVolume*>(nullptr); };

std::function<bool()> CanOrganize;

std::vector<TBXrefs*> WritableXrefSets()
{
    std::vector<TBXrefs*> sets;
    for (TBXrefs* set : OpenXrefSets())
        if (set && !set->IsReadOnly())
            sets.push_back(set);
    return sets;
}

} // namespace XrefDialogs
