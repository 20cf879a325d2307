#pragma once
// The popup tips window lives in a library above the search panes; the program hands the
// panes a way to reach it here. Unset (tests, start-up), hovering shows nothing.
#include <functional>
#include <QString>
#include "zvConst.h"

class QWidget;
class TVolume;

struct TSearchTipRequest {
    QWidget* Control = nullptr;  // the control under the pointer, the popup shows next to it
    TVolume* Volume = nullptr;
    TBCVR Range;
    QString Section;    // the display settings the verses are rendered with
    TVsRefArray Marks;  // word positions to highlight (verse indexes only: none)
};

namespace SearchTips {
// Shows the range in the popup unless the popup is busy or already shows that range of
// that Bible. Answers whether it was asked to show.
extern std::function<bool(const TSearchTipRequest& request)> ShowVerseTip;
extern std::function<void()> HideTip;
} // namespace SearchTips
