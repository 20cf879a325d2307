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
// Every open cross-reference set (read-only ones included); by default those of the user
// data manager.
extern std::function<std::vector<TBXrefs*>()> OpenXrefSets;
// The default Bible for verse tips; none by default.
extern std::function<TVolume*()> DefaultVolume;
// Whether a cross-reference organiser answers the "organise" request; unset (no organiser
// in the program) the add dialog offers no Organize button and sends nothing.
extern std::function<bool()> CanOrganize;
// The open sets whose file can be written.
std::vector<TBXrefs*> WritableXrefSets();
}
