#include "zvStudyPaneHooks.h"
#include "RvBookUtil.h"
#include "TDoneCheckbox.h"
#include "TTabsLayout.h"
#include "TfmReadingPlanProperties.h"
#include "WindowPositions.h"

namespace StudyPane {

void InstallRenderHooks()
{
    RvBookUtil::SetReadingPlanFrameFactory([](TReadingPlan& plan, int width, int height) {
        auto* frame = new TfmReadingPlanProperties(nullptr);
        frame->resize(width, height);
        frame->LoadPlan(&plan);
        GlobalUtils::ScaleForDpi(frame);
        return RvBookUtil::TEmbeddedControl{frame, frame->width(), frame->height()};
    });
    ReadingPlanUtils::SetDoneCheckboxFactory([](bool checked, int32_t sid, TReadingPlan& plan) -> QObject* {
        return new TDoneCheckbox(nullptr, checked, sid, &plan);
    });
    RvBookUtil::InstallInlineTopicRenderer();
}

} // namespace StudyPane
