#pragma once
// The popup tips window as the search panes use it: a hovered hit shows its verses there.
// The window lives in a library above the search panes; the program provides this
// service. Without it (a search pane standing alone) hovering shows nothing.
#include <QString>
#include "zvAppContext.h"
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

class ISearchVerseTips {
public:
    virtual ~ISearchVerseTips() = default;
    // Shows the range in the popup unless the popup is busy or already shows that range of
    // that Bible. Answers whether it was asked to show.
    virtual bool ShowVerseTip(const TSearchTipRequest& request) = 0;
    virtual void HideTip() = 0;
};
