/*
 * Creates the two widgets without a parent, leaving their placement and ownership to the code that
 * embeds them.
 */
#include "TReadingPlanControls.h"
#include "TDoneCheckbox.h"
#include "TfmReadingPlanProperties.h"
#include "WindowPositions.h"

QObject* TReadingPlanControls::MakeDoneCheckbox(bool checked, int32_t sid, TReadingPlan& plan)
{
    return new TDoneCheckbox(nullptr, checked, sid, &plan);
}

TEmbeddedControl TReadingPlanControls::MakeProgressFrame(TReadingPlan& plan, int width, int height)
{
    auto* frame = new TfmReadingPlanProperties(nullptr);
    frame->resize(width, height);
    frame->LoadPlan(&plan);
    GlobalUtils::ScaleForDpi(frame);
    // Read back after ScaleForDpi, so the reported size is the frame's actual one, which may
    // differ from the size asked for.
    return TEmbeddedControl{frame, frame->width(), frame->height()};
}
