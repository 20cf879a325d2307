#pragma once
// What the renderers below reach of the study pane: the reading plan's progress frame and
// the done check boxes of plan documents. The program installs them once at start-up.

namespace StudyPane {

// The reading plan's progress frame and the done check boxes of plan documents, for the
// renderers.
void InstallRenderHooks();

} // namespace StudyPane
