/*
 * Collects the cross-reference sets afresh from the user data manager on each call, in its index
 * order. WritableXrefSets filters that list and also drops null entries.
 */
#include "zvXrefDialogSets.h"
#include "TUserDataManager.h"

namespace XrefDialogs {

std::vector<TBXrefs*> OpenXrefSets()
{
    std::vector<TBXrefs*> sets;
    if (TUserDataManager* data = UserDataManager())
        for (int i = 0; i < data->XrefSetCount(); ++i)
            sets.push_back(data->GetXrefSet(i));
    return sets;
}

std::vector<TBXrefs*> WritableXrefSets()
{
    std::vector<TBXrefs*> sets;
    for (TBXrefs* set : OpenXrefSets())
        if (set && !set->IsReadOnly())
            sets.push_back(set);
    return sets;
}

} // namespace XrefDialogs
