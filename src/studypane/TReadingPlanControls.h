#pragma once
// The study pane's widgets in reading-plan documents: the done check box of a session and
// the plan's progress frame. The program provides them to the renderers below.
#include "IReadingPlanControls.h"

class TReadingPlanControls final : public IReadingPlanControls {
public:
    QObject* MakeDoneCheckbox(bool checked, int32_t sid, TReadingPlan& plan) override;
    TEmbeddedControl MakeProgressFrame(TReadingPlan& plan, int width, int height) override;
};
