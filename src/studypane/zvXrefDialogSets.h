#pragma once
// The cross-reference sets the dialogs offer: every set the user data manager of the run
// holds open, and those of them whose file can be written.
#include <vector>

class TBXrefs;

namespace XrefDialogs {
// Every open cross-reference set (read-only ones included); none without a user data
// manager.
std::vector<TBXrefs*> OpenXrefSets();
// The open sets whose file can be written.
std::vector<TBXrefs*> WritableXrefSets();
}
