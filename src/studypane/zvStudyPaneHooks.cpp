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

std::function<bool(QWidget* pane, QObject* dock)> CanDockToHook;

std::function<bool(QWidget* pane, const TTabsLayout* current, std::unique_ptr<TTabsLayout>& result, QString& name)>
    OrganizeModuleSetsHook;

bool CanDockTo(QWidget* pane, QObject* dock)
{
    return !CanDockToHook || CanDockToHook(pane, dock);
}

std::function<void(QWidget* pane)> PrintBookView;

} // namespace StudyPane
