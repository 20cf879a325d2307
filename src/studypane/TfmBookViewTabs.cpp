// The modules of the pane (one tab each, in tab order), switching between them, and the
// marks the marking worker finds for them.
#include "TMarkModulesThread.h"
#include "RvReader.h"
#include "TfmBookView.h"

void TfmBookView::SetModules(const TModules& modules)
{
    // A module leaving the pane leaves its history, remembered topic and mark with it.
    for (const TModulePtr& old : TModules(m_modules))
        if (!IsModuleInList(old.get(), modules))
            ForgetModule(old.get());
    m_modules = modules;
    if (Module && !IsModuleInList(Module.get(), modules)) {
        const TModulePtr old = Module;
        Module.reset();
        TopicId = 0;
        RenderedTopicId = 0;
        RenderedModule.reset();
        if (OnModuleLeft)
            OnModuleLeft(this, old.get(), nullptr);
        reader->Clear();
        reader->Format();
        ReloadTopicsTree();
    }
}

TModulePtr TfmBookView::FindModule(const TModule* module) const
{
    for (const TModulePtr& m : m_modules)
        if (m.get() == module)
            return m;
    return {};
}

bool TfmBookView::SelectTab(const TModule* module)
{
    const TModulePtr found = FindModule(module);
    if (!found)
        return false;
    if (found == Module && !ForceTabSwitch)
        return true;
    ForceTabSwitch = false;
    const auto remembered = TopicPerModule.find(found.get());
    const int32_t topicId = remembered != TopicPerModule.end() ? remembered->second : 0;
    if (topicId != 0) {
        ShowTopic(topicId, found, {.Force = true});
        return true;
    }
    const TModulePtr old = Module;
    Module = found;
    TopicId = 0;
    if (OnModuleLeft && old)
        OnModuleLeft(this, old.get(), found.get());
    ReloadTopicsTree();
    ShowSelectTopicPage(0, true);
    return true;
}

void TfmBookView::CheckTabItem(const TModulePtr&, QAction* item)
{
    m_currentTab = item;
}

QAction* TfmBookView::CurrentTabItem() const
{
    return m_currentTab;
}

void TfmBookView::StartModuleMarking(const QString& word, const TBCVR& range)
{
    if (!Marker || m_modules.empty())
        return;
    Marker->Request(m_modules, word, range, true, this, [this](const TModuleMarks& marks) {
        for (const TModulePtr& m : marks.Modules)
            MarkPerModule[m.get()] = marks.MarkOf(m.get());
        if (OnMarksChanged)
            OnMarksChanged(this);
    });
}
