// The topics tree beside the reader and the topic box: which module they list, in which
// grouping, and which topic they point at.
#include "DockPanel.h"
#include "RvEditor.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "zvTopicTreeModes.h"

void TfmBookView::ReloadTopicsTree()
{
    if (!Module) {
        fmTopics->LoadTree(nullptr);
        UpdateAutoResizeCommand();
        return;
    }
    // Called when the module's topics were loaded anew or another module is shown: either
    // way the rows are taken again.
    const int shown = TopicTreeModes::ShowModule(*fmTopics, Module, true);
    if (shown >= 0)
        ShownTreeMode = uint8_t(shown);
    UpdateAutoResizeCommand();
}

void TfmBookView::RebuildTopicsTree(int mode, bool force)
{
    if (!Module)
        return;
    const int shown = TopicTreeModes::RebuildTree(*fmTopics, Module, mode, force);
    if (shown >= 0)
        ShownTreeMode = uint8_t(shown);
    if (TopicId != 0)
        fmTopics->SelectTopic(TopicId);
}

void TfmBookView::SelectTreeNode(int32_t topicId)
{
    UpdateBcvButtons();
    if (cmdToggleEntries->isChecked() && fmTopics->Module() == Module)
        fmTopics->SelectTopic(topicId);
}
