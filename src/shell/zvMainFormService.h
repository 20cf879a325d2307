#pragma once
// The main window of the run as the core sees it (IMainForm): the TMainReaderForm that the
// start routine provides in the run's context while it lives, found there on each call,
// so the core never holds a window that is gone.
#include "IMainForm.h"

class TMainFormService final : public IMainForm {
public:
    QObject* Window() override;
    // The main window's close query (unsaved work offered for saving); true without one.
    bool CloseQuery() override;
};
