#pragma once
// The done check box of a reading-plan session inside a calendar or list document: a label
// check box whose click stores the session's state and recolours its cells.
#include "ReadingPlanUtils.h"
#include "zvLabelCheckBox.h"

class TDoneCheckbox : public TLabelCheckBox, public TDoneCheckState {
    Q_OBJECT
public:
    TDoneCheckbox(QWidget* owner, bool checked, int32_t sid, TReadingPlan* plan);

    bool Checked() const override { return TLabelCheckBox::Checked(); }
    void SetChecked(bool checked) override { TLabelCheckBox::SetChecked(checked); }
    void SetBackColor(RvColor color) override;
    void SetHint(const QString& hint) override { setToolTip(hint); }
    void RepaintCells() override;
};
