/*
 * Compares the module with both the current and the rendered module of each study pane, and
 * unloads only after none matched.
 */
#include "TModuleTopicsRelease.h"
#include "TMainReaderForm.h"
#include "TfmBookView.h"
#include "zvAppContext.h"

void TModuleTopicsRelease::ReleaseTopics(const TModulePtr& module)
{
    TMainReaderForm* main = FindService<TMainReaderForm>();
    if (!main || !module)
        return;
    for (TfmBookView* pane : main->GetStudyPanes())
        if (pane->Module == module || pane->RenderedModule == module)
            return;
    module->UnloadTopics();
}
