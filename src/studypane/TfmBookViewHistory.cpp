// Back and Forward: the topics the pane showed, with the tab they were shown from and the
// reading position to return to. Not saved; a module leaving the pane leaves the history.
#include <QAction>
#include <QScrollBar>
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvTopicTreeModes.h"

void TfmBookView::PushHistory()
{
    if (!Module)
        return;
    if (HistoryIndex >= 0 && HistoryIndex < int(History.size()))
        History[size_t(HistoryIndex)].ScrollPos = ScrollPosition;
    THistoryRec entry;
    entry.Module = Module;
    entry.TopicId = TopicId;
    entry.TabItem = CurrentTabItem();
    History.resize(size_t(HistoryIndex + 1));
    History.push_back(std::move(entry));
    HistoryIndex = int(History.size()) - 1;
    UpdateHistoryButtons();
}

void TfmBookView::UpdateHistoryButtons()
{
    const int count = int(History.size());
    cmdHistoryNext->setEnabled(count >= 2 && HistoryIndex < count - 1);
    cmdHistoryPrev->setEnabled(count >= 2 && HistoryIndex >= 1);
}

void TfmBookView::GoBack()
{
    if (HistoryIndex <= 0 || History.empty())
        return;
    // Asked before the place in the history moves: kept text keeps the place too.
    if (!CommitOrAsk())
        return;
    // The entry being left remembers where the reader stands, so Forward comes back there.
    History[size_t(HistoryIndex)].ScrollPos = reader->verticalScrollBar()->value();
    --HistoryIndex;
    ShowHistoryEntry(History[size_t(HistoryIndex)]);
}

void TfmBookView::GoForward()
{
    if (HistoryIndex >= int(History.size()) - 1)
        return;
    if (!CommitOrAsk())
        return;
    // The entry being left keeps its position too.
    if (HistoryIndex >= 0)
        History[size_t(HistoryIndex)].ScrollPos = reader->verticalScrollBar()->value();
    ++HistoryIndex;
    ShowHistoryEntry(History[size_t(HistoryIndex)]);
}

void TfmBookView::ShowHistoryEntry(const THistoryRec& entryRef)
{
    // A copy: showing the topic may change the list.
    const THistoryRec entry = entryRef;
    CheckTabItem(entry.Module, entry.TabItem);
    ApplyModuleTreeMode(entry.Module);
    NavigatingHistory = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{NavigatingHistory};
    ShowTopic(entry.TopicId, entry.Module, {.Force = true, .NoHistory = true, .NotifyWord = true});
    reader->ScrollTo(std::max(0, entry.ScrollPos));
    UpdateHistoryButtons();
}

void TfmBookView::ApplyModuleTreeMode(const TModulePtr& module)
{
    if (!module)
        return;
    const int mode = TopicTreeModes::StoredMode(*module);
    if (!module->TopicsLoaded())
        module->LoadTopics(mode);
    if (module == Module)
        RebuildTopicsTree(mode, false);
    else
        module->SetTopicTreeMode(mode);
    const bool user = module->IsUserModule();
    cmdEditModuleAction->setVisible(user);
    for (QAction* a : {actReplace, actParagraph, actParaBorder, actParaList})
        a->setEnabled(user);
}

void TfmBookView::ForgetModule(const TModule* module)
{
    if (!module)
        return;
    int index = HistoryIndex;
    std::vector<THistoryRec> kept;
    for (int i = 0; i < int(History.size()); ++i) {
        if (History[size_t(i)].Module.get() == module) {
            if (i <= HistoryIndex)
                --index;
            continue;
        }
        kept.push_back(History[size_t(i)]);
    }
    History = std::move(kept);
    HistoryIndex = History.empty() ? -1 : std::clamp(index, 0, int(History.size()) - 1);
    TopicPerModule.erase(module);
    MarkPerModule.erase(module);
    UpdateHistoryButtons();
}

bool TfmBookView::HistoryShows(const TModule* module, int32_t topicId) const
{
    if (HistoryIndex < 0 || HistoryIndex >= int(History.size()))
        return false;
    const THistoryRec& current = History[size_t(HistoryIndex)];
    return current.Module.get() == module && current.TopicId == topicId;
}
