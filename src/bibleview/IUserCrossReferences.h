#pragma once
// The user's own cross-references as a Bible pane edits them: adding one on a verse and
// deleting one shown in the pane, each through its dialog. The dialogs live above this
// library, so the shell provides this service; without it the pane offers neither
// command.
#include "zvConst.h"

class TfmBibleView;

class IUserCrossReferences {
public:
    virtual ~IUserCrossReferences() = default;
    // Lets the user add a cross-reference from the verse; true when the pane's chapter
    // changed (it then renders again). A new cross-reference is left visible in the pane.
    virtual bool AddCrossReference(TfmBibleView* pane, TBCV verse) = 0;
    // Whether a user set shown over the pane's text holds the pair.
    virtual bool HasUserCrossReference(TfmBibleView* pane, const TBCVR& pair) = 0;
    // Lets the user delete the pair from the sets that hold it; true when it was deleted.
    virtual bool DeleteCrossReference(TfmBibleView* pane, const TBCVR& pair) = 0;
};
