#pragma once
// What the cross-reference dialogs need from the rest of the program: the popup tips
// window of the Bible view (reached through an interface, since it lives in a library
// the dialogs cannot include), the open cross-reference sets and the default Bible.
#include <functional>
#include <vector>
#include "RvDocument.h"

class QWidget;
class TBXrefs;
class TVolume;

// The popup tips window (one for the program).
class ITipsWindow {
public:
    virtual ~ITipsWindow() = default;
    // The popup exists, the user has not activated it and it is not held open.
    virtual bool IsAvailable() const = 0;
    // The hidden document the next tip is rendered into.
    virtual RvDocument& HiddenDocument() = 0;
    // Prepares the popup for a kind of content (0: Bible text).
    virtual void PrepareContent(int kind) = 0;
    // Sizes the popup to its content and shows it next to the control.
    virtual void ShowAt(QWidget* control) = 0;
    virtual bool IsVisible() const = 0;
    virtual void HideTip() = 0;
};

namespace XrefDialogs {
// The popup tips window, installed by the Bible view; null while there is none.
extern ITipsWindow* TipsWindow;
// Every open cross-reference set (read-only ones included); by default those of the user
// data manager.
extern std::function<std::vector<TBXrefs*>()> OpenXrefSets;
// The default Bible for verse tips; none by default.
extern std::function<TVolume*()> DefaultVolume;
// The open sets whose file can be written.
std::vector<TBXrefs*> WritableXrefSets();
}
