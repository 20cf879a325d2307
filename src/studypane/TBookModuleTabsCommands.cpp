// The study pane's module commands: the properties dialog and the deletion of a module (from
// the tab menu or the Options submenu), and what a pane does when a module changed
// elsewhere: new tab captions, a topic shown again, topics reloaded, a tree rebuilt after
// topics moved, a deleted module dropped. The main window passes every change to every pane.
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TModuleManager.h"
#include "TTabsLayout.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TfrmModuleProperties.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSqlite.h"

TModulePtr TfmBookView::ModuleUnderMenu;

void TfmBookView::InitModuleCommands()
{
    Tabs->OnModuleProperties = [this](const TModulePtr& module) { actBookPropertiesExecute(module); };
    Tabs->OnDeleteModule = [this](const TModulePtr& module) { actDeleteModuleExecute(module); };
    Tabs->OnMenuModule = [](const TModulePtr& module) { ModuleUnderMenu = module; };
    cmdModuleProperties = AddAction("cmdModuleProperties", QStringLiteral("Module properties..."));
    connect(cmdModuleProperties, &QAction::triggered, this, [this] {
        ModuleUnderMenu = Module;
        actBookPropertiesExecute(Module);
    });
    mnuPaneOptions->addAction(cmdModuleProperties);
    connect(mnuPaneOptions, &QMenu::aboutToShow, this, [this] { cmdModuleProperties->setEnabled(bool(Module)); });
}

void TfmBookView::actBookPropertiesExecute(const TModulePtr& module)
{
    if (!module)
        return;
    // The dialog shows and may change what is in the file: pending edits go there first.
    if (module == Module)
        cmdSaveClick();
    TModule* m = module.get();
    const bool hidden = m->Config && m->Config->IsTrue("show.hidden.topics");
    const QByteArray font = m->GetSubjectsFont();
    const int fontSize = m->GetSubjectsFontSize();

    TfrmModuleProperties::Execute(module, &reader->Style());

    if (OnModuleChanged)
        OnModuleChanged(this, m);
    else
        RefreshModule(m);
    const bool hiddenNow = m->Config && m->Config->IsTrue("show.hidden.topics");
    if (hiddenNow != hidden || m->GetSubjectsFont() != font || m->GetSubjectsFontSize() != fontSize) {
        if (OnModuleTopicsChanged)
            OnModuleTopicsChanged(this, m);
        else
            ReloadModuleTopics(m);
    }
}

void TfmBookView::actDeleteModuleExecute(const TModulePtr& chosen)
{
    TModulePtr module = chosen;
    if (!module)
        return;
    // Text typed into the module and not saved goes with it: the question says so, and No
    // keeps the module and the text.
    const bool unsaved = OnModuleHasUnsavedText ? OnModuleHasUnsavedText(module.get())
                                                : HoldsUnsavedTextOf(module.get());
    const QString question =
        TranslateFormat(unsaved ? "rc_bookview_deletemod_unsaved" : "rc_bookview_deletemod_confirm",
                        {module->GetDisplayName()});
    if (AppMessageBox(question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDYES)
        return;
    TModule* m = module.get();
    if (ModuleManager())
        ModuleManager()->RemoveModule(m);
    if (OnModuleDeleted)
        OnModuleDeleted(this, m);
    else
        RemoveModule(m);
    if (ModuleUnderMenu.get() == m)
        ModuleUnderMenu.reset();
    const QString path = module->FileName;
    // The panes have let go of it: the last holders here free the module (and its file).
    bool deleted = false;
    if (ModuleManager()) {
        deleted = ModuleManager()->DeleteModuleFile(std::move(module));
    } else {
        module.reset();
        deleted = QFile::moveToTrash(path);
    }
    if (!deleted)
        AppMessageBox(TranslateFormat("rc_bookview_deletemod_failed", {path}), MB_OK | MB_ICONERROR, this);
}

void TfmBookView::UpdateModuleTab(TModule* module)
{
    if (!module)
        return;
    if (Layout)
        Layout->SetModuleCaption(module, module->Abbrev);
    Tabs->UpdateModuleTab(module);
}

void TfmBookView::RefreshModule(TModule* module)
{
    UpdateModuleTab(module);
    if (!Module || Module.get() != module)
        return;
    const bool user = module->IsUserModule();
    cmdEditModuleAction->setVisible(user);
    for (QAction* a : {actReplace, actParagraph, actParaBorder, actParaList})
        a->setEnabled(user);
    if (TopicId != 0) {
        const int scroll = reader->verticalScrollBar()->value();
        ShowTopic(TopicId, Module, {.Force = true, .NoHistory = true});
        reader->verticalScrollBar()->setValue(scroll);
    }
}

void TfmBookView::ReloadModuleTopics(TModule* module)
{
    if (!module)
        return;
    module->LoadTopics(0);
    if (Module.get() == module && cmdToggleEntries->isChecked())
        RebuildTopicsTree(ShownTreeMode != 0 ? ShownTreeMode : 4, true);
}

void TfmBookView::RefreshTopicsTree(TModule* module, bool keep)
{
    if (!module || Module.get() != module)
        return;
    // The shown topic went elsewhere: text typed into it is the user's to keep or let go.
    if (TopicId != 0 && !module->TopicExists(TopicId) && CommitOrAsk()) {
        TopicId = 0;
        RenderedTopicId = 0;
        reader->Clear();
        reader->Format();
    }
    if (keep || !cmdToggleEntries->isChecked())
        return;
    QScrollBar* bar = fmTopics->vt ? fmTopics->vt->verticalScrollBar() : nullptr;
    const int offset = bar ? bar->value() : 0;
    RebuildTopicsTree(ShownTreeMode, true);
    if (bar)
        bar->setValue(offset);
    if (TopicId != 0)
        fmTopics->SelectTopic(TopicId);
}

void TfmBookView::RemoveModule(TModule* module)
{
    if (!module)
        return;
    if (ModuleUnderMenu.get() == module)
        ModuleUnderMenu.reset();
    Tabs->ForgetMenuModule(module);
    const TModulePtr held = FindModule(module);
    // A deleted module's topic cannot be saved anywhere: the text goes with it.
    if (Module.get() == module) {
        DropRecovery();
        reader->SetModified(false);
    }
    if (Layout && Layout->Automatic) {
        if (held)
            RefreshAutoTabs(held);
    } else if (Layout && HasModuleTab(module)) {
        std::unique_ptr<TTabsLayout> layout = Layout->Clone();
        layout->RemoveModule(module);
        SetTabLayout(std::move(layout));
    }
    if (Module.get() == module)
        CloseModule();
    ForgetModule(module);
}

void TfmBookView::TopicsDropped(QAbstractItemView* sourceTree, QAbstractItemView* targetTree, TModule* sourceModule,
                                TModule* targetModule)
{
    auto owner = [](QWidget* w) -> TfmBookView* {
        for (; w; w = w->parentWidget())
            if (auto* pane = qobject_cast<TfmBookView*>(w))
                return pane;
        return nullptr;
    };
    TfmBookView* sourcePane = owner(sourceTree);
    TfmBookView* targetPane = owner(targetTree);
    if (!targetPane)
        targetPane = this;
    if (sourceModule && sourceModule == targetModule && sourcePane && sourcePane != targetPane) {
        sourcePane->RefreshTopicsTree(sourceModule, false);
        targetPane->RefreshTopicsTree(sourceModule, false);
    }
    if (OnTopicsChanged)
        OnTopicsChanged(sourcePane, targetPane, sourceModule, targetModule);
    // A topic moved away from under the source pane's reader is no longer shown there.
    if (sourcePane)
        sourcePane->RefreshTopicsTree(sourceModule, true);
}
