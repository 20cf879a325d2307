// The modules of the pane (its tabs, built from the pane's tab layout), switching between
// them, and the marks the marking worker finds for them.
#include <QAction>
#include <QToolBar>
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TBookViewGuards.h"
#include "TMarkModulesThread.h"
#include "TTabsLayout.h"
#include "TVerseSelectEdit.h"
#include "TfmBookView.h"
#include "zvSettings.h"

void TfmBookView::CreateModuleTabs()
{
    Tabs = new TBookModuleTabs(tlbxModules);
    Tabs->SetMarker(Marker.get());
    tlbxModules->addWidget(Tabs->Picker());
    tlbxModules->addWidget(Tabs->Bar());
    Tabs->OnTabClicked = [this](QAction* item) { SelectModuleTab(item); };
    Tabs->OnModulePicked = [this](const TModulePtr&) {
        if (!ReadConfigBool("keep.focus.on.inputbox", "general", false))
            reader->setFocus();
    };
    Tabs->OnMarksApplied = [this] {
        MarkPerModule = Tabs->Marks();
        if (OnMarksChanged)
            OnMarksChanged(this);
    };
    Tabs->OnModuleChanged = [this](const TModulePtr& module) {
        if (Layout)
            Layout->SetModuleCaption(module.get(), module->Abbrev);
        if (OnModuleChanged)
            OnModuleChanged(this, module.get());
    };
}

bool TfmBookView::FuzzyMatching() const
{
    // "Fuzzy matching for topics" lives in the options menu; on until that says otherwise.
    const auto* a = findChild<QAction*>(QStringLiteral("cmdFuzzyMatching"));
    return !a || a->isChecked();
}

void TfmBookView::SetModules(const TModules& modules)
{
    // A pane given a plain list of modules shows them as a fixed layout, one tab each.
    auto layout = std::make_unique<TTabsLayout>();
    for (const TModulePtr& m : modules)
        if (m)
            layout->Add(TTabsLayout::CreateNode(m->Id, QString(), m, m->Abbrev, true));
    SetTabLayout(std::move(layout));
}

void TfmBookView::SetTabLayout(std::unique_ptr<TTabsLayout> layout)
{
    // Rebuilt tabs may drop the module and its text: the user may keep the layout instead.
    if (!CommitOrAsk())
        return;
    // The module whose tab was checked (else the one shown) is selected again afterwards.
    TModulePtr previous = TBookModuleTabs::TabModule(Tabs->CheckedTab());
    if (!previous)
        previous = Module;
    if (!layout) {
        layout = std::make_unique<TTabsLayout>();
        layout->BuildFlat(0);
    }
    Layout = std::move(layout);
    Tabs->Rebuild(*Layout);
    const TModules list = Tabs->GetTabModuleList();
    // A module leaving the pane leaves its history, remembered topic and mark with it.
    for (const TModulePtr& old : TModules(m_modules))
        if (!IsModuleInList(old.get(), list))
            ForgetModule(old.get());
    m_modules = list;
    MarkPerModule = Tabs->Marks();
    if (previous && Tabs->HasModuleTab(previous.get())) {
        if (previous == Module && TopicId != 0) {
            // The shown topic stays: new tabs are no reason to move the reader elsewhere.
            CheckTabItem(previous, nullptr);
        } else {
            // A new layout is no step of the user's: it adds nothing to the history.
            NavigatingHistory = true;
            struct TReset {
                bool& flag;
                ~TReset() { flag = false; }
            } reset{NavigatingHistory};
            ForceTabSwitch = true;
            SelectModuleTab(Tabs->FindTab(previous.get()));
        }
    }
    if (Module && !Tabs->HasModuleTab(Module.get()))
        CloseModule();
    // One request for both: a second one would replace the first before it was worked on.
    StartModuleMarking(DictionaryWord, TopicRange);
    UpdateBcvButtons();
}

void TfmBookView::CloseModule()
{
    if (!Module)
        return;
    const TModulePtr old = Module;
    // The topics stay loaded: another pane may show the module, and its tree and saves
    // read them. The main window lets them go once no pane shows the module.
    Module.reset();
    TopicId = 0;
    RenderedTopicId = 0;
    RenderedModule.reset();
    m_currentTab = nullptr;
    if (OnModuleLeft)
        OnModuleLeft(this, old.get(), nullptr);
    edtTopics->SetTextEx(QString());
    reader->Clear();
    reader->Format();
    ReloadTopicsTree();
}

TModulePtr TfmBookView::FindModule(const TModule* module) const
{
    for (const TModulePtr& m : m_modules)
        if (m.get() == module)
            return m;
    return {};
}

TModules TfmBookView::GetTabModules() const
{
    return Tabs->GetTabModules();
}

TModules TfmBookView::GetTabModuleList() const
{
    return Tabs->GetTabModuleList();
}

bool TfmBookView::HasModuleTab(const TModule* module) const
{
    return Tabs->HasModuleTab(module);
}

bool TfmBookView::UsesFixedLayout(const TModule*) const
{
    return Layout && !Layout->Automatic;
}

bool TfmBookView::RefreshAutoTabs(const TModulePtr& module)
{
    if (!Layout || !Layout->Automatic || !module || !(Layout->KindFlags & TabKind::BitOf(module->GetKind())))
        return false;
    auto layout = std::make_unique<TTabsLayout>();
    layout->Name = Layout->Name;
    layout->BuildAutomatic(Layout->KindFlags, Layout->ByKind);
    SetTabLayout(std::move(layout));
    return true;
}

bool TfmBookView::EnsureModuleTab(const TModulePtr& module)
{
    bool result = true;
    if (!UsesFixedLayout()) {
        result = RefreshAutoTabs(module);
    } else if (module && !HasModuleTab(module.get())) {
        std::unique_ptr<TTabsLayout> layout = Layout->Clone();
        layout->Nodes.insert(layout->Nodes.begin(),
                             TTabsLayout::CreateNode(module->Id, QString(), module, module->Abbrev, true));
        SetTabLayout(std::move(layout));
    }
    SelectTab(module.get());
    return result;
}

bool TfmBookView::SelectTab(const TModule* module)
{
    QAction* tab = Tabs->FindTab(module);
    if (!tab)
        return false;
    SelectModuleTab(tab);
    return true;
}

void TfmBookView::CheckTabItem(const TModulePtr& module, QAction* item)
{
    Tabs->CheckTabItem(module.get(), item);
    m_currentTab = Tabs->CheckedTab();
}

QAction* TfmBookView::CurrentTabItem() const
{
    return m_currentTab;
}

void TfmBookView::SelectModuleTab(QAction* item)
{
    const TModulePtr module = TBookModuleTabs::TabModule(item);
    if (!module)
        return;
    TBusyCursorGuard busy;
    if (!CommitOrAsk()) {
        // The text stays: so does the tab that shows it.
        if (Module)
            Tabs->CheckTabItem(Module.get(), m_currentTab);
        return;
    }
    m_currentTab = item;
    const bool user = module->IsUserModule();
    cmdEditModuleAction->setVisible(user);
    for (QAction* a : {actReplace, actParagraph, actParaBorder, actParaList})
        a->setEnabled(user);
    Tabs->CheckTabItem(module.get(), item);
    if (!ForceTabSwitch && module == Module)
        return;
    // The forced switch is the one it was asked for: the next click is an ordinary one.
    ForceTabSwitch = false;
    const TModulePtr previous = Module;
    if (OnModuleLeft)
        OnModuleLeft(this, previous.get(), module.get());
    Module = module;
    // The last topic's id means nothing in the new module's tree.
    TopicId = 0;
    ReloadTopicsTree();
    ApplyModuleTreeMode(module);

    struct TResetMarking {
        bool& flag;
        ~TResetMarking() { flag = false; }
    } resetMarking{SuppressMarking};
    const auto remembered = TopicPerModule.find(module.get());
    const TTabSwitchPlan plan = PlanTabSwitch(*module, TopicRange, DictionaryWord, FuzzyMatching(),
                                              remembered != TopicPerModule.end() ? remembered->second : 0);
    if (plan.Topic == 0) {
        ShowSelectTopicPage(plan.FromFollowedVerse ? TopicRange.First : 0, true);
        return;
    }
    SuppressMarking = plan.SuppressMarking;
    const TBCVR followed = TopicRange;
    ShowTopic(plan.Topic, module, {.Force = true, .NotifyWord = plan.NotifyWord});
    // The entry of a followed verse may cover more verses: the pane still follows the verse.
    if (plan.JumpToRelRef) {
        TopicRange = followed;
        JumpToRelRef(plan.Topic, followed);
    }
}

void TfmBookView::StartModuleMarking(const QString& word, const TBCVR& range)
{
    Tabs->StartModuleMarking(word, range, FuzzyMatching());
}
