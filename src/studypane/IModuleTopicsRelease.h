#pragma once
// A dialog that loaded a module's topics for a while (the hyperlink dialog's target list)
// hands them back here when it no longer needs them: they are unloaded unless a study
// pane of the run still shows the module. The panes are the main window's, above this
// library; the program provides this service. Without it the topics stay loaded.
#include "TModule.h"

class IModuleTopicsRelease {
public:
    virtual ~IModuleTopicsRelease() = default;
    virtual void ReleaseTopics(const TModulePtr& module) = 0;
};
