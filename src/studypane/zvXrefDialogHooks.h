#pragma once
// What the cross-reference dialogs need from the rest of the program: the popup tips
// window of the Bible view (reached through an interface, since it lives in a library
// the dialogs cannot include), the open cross-reference sets and the default Bible.
#include <functional>
#include <vector>
#include "ITipsWindow.h"
#include "RvDocument.h"

class QWidget;
class TBXrefs;
class TVolume;

namespace XrefDialogs {
// The popup tips window of the run (the one every pane reaches); null while there is none.
inline ITipsWindow*& TipsWindow = PopupTips::Window;
// Every open cross-reference set (read-only ones included); by default those of the user
// data manager.
extern std::function<std::vector<TBXrefs*>()> OpenXrefSets;
// The default Bible for verse tips; none by default.
extern std::function<TVolume*()> DefaultVolume;
// The open sets whose file can be written.
std::vector<TBXrefs*> WritableXrefSets();
}
