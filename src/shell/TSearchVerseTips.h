#pragma once
// The search panes' verse tips, shown in the popup tips window of the run (when it
// exists): the hovered hit's verses rendered with its marks, once per Bible and range.
#include "ISearchVerseTips.h"

class TSearchVerseTips final : public ISearchVerseTips {
public:
    bool ShowVerseTip(const TSearchTipRequest& request) override;
    void HideTip() override;
};
