#pragma once
// What the study pane reaches of the layers above it. The program installs them once at
// start-up; until then the pane's hooks answer as a pane standing alone would.
#include <functional>
#include <memory>
#include <QString>

class QObject;
class QWidget;
class TTabsLayout;

namespace StudyPane {

// The window's dock guide: whether a panel of the pane may dock into the dock. Unset, every
// dock the pane offers accepts.
extern std::function<bool(QWidget* pane, QObject* dock)> CanDockToHook;
bool CanDockTo(QWidget* pane, QObject* dock);

// The module-set dialog, opened by the pane's "Organize..." with the pane's layout (null
// when it has none). True after OK; `result` then holds the layout chosen (it may stay
// null) and `name` the set's name (empty: the pane's own, unnamed layout). Unset, the
// pane does not offer the command.
extern std::function<bool(QWidget* pane, const TTabsLayout* current, std::unique_ptr<TTabsLayout>& result,
                          QString& name)>
    OrganizeModuleSetsHook;

// The print preview of the pane's text (its Print command); unset, Print is hidden.
extern std::function<void(QWidget* pane)> PrintBookView;

} // namespace StudyPane
