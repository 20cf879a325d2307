#include "zvStudyPaneHooks.h"
#include "TTabsLayout.h"

namespace StudyPane {

} // namespace StudyPane
