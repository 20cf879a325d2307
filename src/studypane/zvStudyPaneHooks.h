#pragma once
// What the study pane reaches of the layers above it, and what the renderers below reach
// of the study pane. The program installs them once at start-up; until then the pane's
// hooks answer as a pane standing alone would.
#include <functional>

class QObject;
class QWidget;

namespace StudyPane {

// The reading plan's progress frame and the done check boxes of plan documents, for the
// renderers.
void InstallRenderHooks();

// The window's dock guide: whether a panel of the pane may dock into the dock. Unset, every
// dock the pane offers accepts.
extern std::function<bool(QWidget* pane, QObject* dock)> CanDockToHook;
bool CanDockTo(QWidget* pane, QObject* dock);

} // namespace StudyPane
