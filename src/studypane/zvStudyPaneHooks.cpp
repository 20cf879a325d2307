#include "zvStudyPaneHooks.h"
#include "TTabsLayout.h"

namespace StudyPane {

std::function<bool(QWidget* pane, QObject* dock)> CanDockToHook;

std::function<bool(QWidget* pane, const TTabsLayout* current, std::unique_ptr<TTabsLayout>& result, QString& name)>
    OrganizeModuleSetsHook;

bool CanDockTo(QWidget* pane, QObject* dock)
{
    return !CanDockToHook || CanDockToHook(pane, dock);
}

std::function<void(QWidget* pane)> PrintBookView;

} // namespace StudyPane
