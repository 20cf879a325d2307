#pragma once
// Topics handed back by a dialog are unloaded unless a study pane of the main window shows
// the module (or still holds it rendered); without a main window they stay.
#include "IModuleTopicsRelease.h"

class TModuleTopicsRelease final : public IModuleTopicsRelease {
public:
    void ReleaseTopics(const TModulePtr& module) override;
};
