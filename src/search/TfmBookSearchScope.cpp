// Which modules a search goes through (the scope) and the menu that chooses it.
#include <QAction>
#include <QMenu>
#include "TModuleManager.h"
#include "TModuleTexts.h"
#include "TTabsLayout.h"
#include "TfrmLibrary.h"
#include "TfmBookSearch.h"
#include "TBookSearchLook.h"
#include "TfrmLibrary.h"
#include "zvColor.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {

// Tag bases tell the two submenus apart in one handler: the third saved set gets 10002, the third
// layout 20002. Each list has room for 10000 entries before the ranges meet.
constexpr int SavedSetTag = 10000;
constexpr int LayoutTag = 20000;

// The items share no exclusive group. Their marks are simply set from ScopeKind when the menu is
// built, so the menu has to be rebuilt to show a new choice.
QAction* ScopeItem(QMenu* menu, const char* name, const QString& caption, bool checked)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

} // namespace

// The checked module nodes of a layout; name is the layout's full name (prefix and display
// name) or a section of its own (the pane's manual selection lives in the pane's section).
TModules TfmBookSearch::ModulesOfLayout(const QString& prefix, const QString& name, bool distinct) const
{
    // Stays empty without a settings file or a name, so callers get an empty list and no error.
    TModules modules;
    TTntMemIniFile* ini = GetConfig();
    if (!ini || name.isEmpty())
        return modules;
    TTabsLayout layout;
    layout.LoadLayout(*ini, name, prefix);
    for (const TTabLayoutRecPtr& node : layout.Nodes) {
        // Group nodes carry no module, and a module that is not visible counts as unchecked.
        if (!node->Module || !node->Visible)
            continue;
        // A layout may hold the same module in several places; with distinct set, the first one is
        // kept and the order stays that of the layout.
        if (distinct && IsModuleInList(node->Module.get(), modules))
            continue;
        modules.push_back(node->Module);
    }
    return modules;
}

// Collects the modules anew on each call from whatever ScopeKind names, so modules opened or
// checked since the last search count. An empty list is a normal result, for instance with no
// current module or no saved set chosen.
TModules TfmBookSearch::GetScopeModules()
{
    TModules modules;
    switch (ScopeKind) {
    case skCurrentModule: {
        TModulePtr current;
        if (OnGetCurrentModule)
            OnGetCurrentModule(current);
        if (current)
            modules.push_back(current);
        break;
    }
    case skStudyViewModules:
        if (OnGetStudyViewModules)
            OnGetStudyViewModules(modules);
        break;
    case skManualSelection:
        if (frmLibrary && frmLibrary->Layout()) {
            // The dialog's checks are the selection, saved or not.
            for (const TTabLayoutRecPtr& node : frmLibrary->Layout()->Nodes)
                if (node->Module && node->Visible)
                    modules.push_back(node->Module);
        } else {
            // Before the dialog is first opened there are no live checks to read, so the selection
            // that LibraryClosed stored under SectionName is used.
            modules = ModulesOfLayout(QString::fromLatin1(TTabsLayout::BtlPrefix), SectionName, false);
        }
        break;
    case skSavedSet:
        // SavedSetName holds the bare display name; the prefix is put in front here to form the
        // section name. The layout case below works the same way, but drops duplicate modules.
        if (!SavedSetName.isEmpty())
            modules = ModulesOfLayout(QString::fromLatin1(TTabsLayout::SetsPrefix),
                                      QString::fromLatin1(TTabsLayout::SetsPrefix) + SavedSetName, false);
        break;
    case skLayout:
        if (!LayoutName.isEmpty())
            modules = ModulesOfLayout(QString::fromLatin1(TTabsLayout::BtlPrefix),
                                      QString::fromLatin1(TTabsLayout::BtlPrefix) + LayoutName, true);
        break;
    case skAllModules:
        if (ModuleManager())
            for (int i = 0; i < ModuleManager()->Count(); ++i)
                modules.push_back(ModuleManager()->GetModule(i));
        break;
    }
    return modules;
}

// Fills the menu from the present state: the current module, ScopeKind, and the sets and layouts
// now in the settings. The handlers change the scope without starting a search.
void TfmBookSearch::BuildScopeMenu()
{
    popupSearchWhat->clear();
    // Reset first, so that no module from an earlier build remains if the callback is missing or
    // leaves its argument alone.
    CurrentModule = nullptr;
    if (OnGetCurrentModule)
        OnGetCurrentModule(CurrentModule);
    QAction* current = ScopeItem(popupSearchWhat, "cmdSWCurMod",
                                 CurrentModule ? Translate("rc_booksearch_curmod")
                                                     + ModuleTexts::EscapeAmpersands(BookSearch::ModuleName(*CurrentModule))
                                               : Translate("rc_booksearch_nocurmod"),
                                 ScopeKind == skCurrentModule);
    // Without a current module the item stays in the menu to say so, but can't be chosen.
    current->setEnabled(CurrentModule != nullptr);
    TTextColorMenu::SetItemTextColor(current, CurrentModule ? ToQColor(CurrentModule->GetKindColor()) : QColor());
    connect(current, &QAction::triggered, this, [this] { ScopeKind = skCurrentModule; });
    QAction* study = ScopeItem(popupSearchWhat, "cmdSWCurModsOfBKV", QStringLiteral("All modules of active study view"),
                               ScopeKind == skStudyViewModules);
    connect(study, &QAction::triggered, this, [this] { ScopeKind = skStudyViewModules; });
    QAction* manual = ScopeItem(popupSearchWhat, "cmdSWUserSet",
                                QStringLiteral("Select manually the modules to search..."),
                                ScopeKind == skManualSelection);
    // OpenLibraryPopup sets ScopeKind to the manual selection itself.
    connect(manual, &QAction::triggered, this, &TfmBookSearch::OpenLibraryPopup);

    // Adds one submenu of stored names. It serves both kinds; prefix selects the stored names and
    // tagBase lets ChooseSavedScope recognise the kind.
    auto addNamed = [this](const char* name, const QString& caption, const char* prefix, int tagBase, bool chosen,
                           const QString& chosenName) {
        QMenu* sub = popupSearchWhat->addMenu(caption);
        sub->menuAction()->setObjectName(QString::fromLatin1(name));
        sub->menuAction()->setCheckable(true);
        sub->menuAction()->setChecked(chosen);
        TLayoutNames names;
        if (TTntMemIniFile* ini = GetConfig())
            names = TTabsLayout::GetLayoutNames(*ini, QString::fromLatin1(prefix), false);
        int index = 0;
        for (const TLayoutName& n : names) {
            QAction* item = sub->addAction(n.Name);
            item->setData(tagBase + index++);
            item->setCheckable(true);
            // Both conditions are needed: the name chosen last stays remembered while another
            // scope is active, and must not look selected then.
            item->setChecked(chosen && n.Name == chosenName);
            QFont font = item->font();
            font.setFamily(QStringLiteral("Default"));
            item->setFont(font);
            connect(item, &QAction::triggered, this,
                    [this, item] { ChooseSavedScope(item->data().toInt(), item->text()); });
        }
        // With no names, or no settings file to read them from, the submenu is shown disabled.
        sub->setEnabled(!names.empty());
    };
    addNamed("cmdSWSavedSet", QStringLiteral("All modules of a previously saved set"), TTabsLayout::SetsPrefix,
             SavedSetTag, ScopeKind == skSavedSet, SavedSetName);
    addNamed("cmdSWSavedLayout", QStringLiteral("All modules of this layout"), TTabsLayout::BtlPrefix, LayoutTag,
             ScopeKind == skLayout, LayoutName);
    QAction* all = ScopeItem(popupSearchWhat, "cmdSWAllMods", QStringLiteral("All modules"), ScopeKind == skAllModules);
    connect(all, &QAction::triggered, this, [this] { ScopeKind = skAllModules; });
}

// Takes the kind from the tag's range and the name from the caption: 10002 selects a saved set,
// 20000 the first layout. A tag outside both ranges leaves the scope as it was. The name of the
// other kind is kept, so each remembers its last choice.
void TfmBookSearch::ChooseSavedScope(int tag, const QString& caption)
{
    if (tag >= SavedSetTag && tag < LayoutTag) {
        ScopeKind = skSavedSet;
        SavedSetName = caption;
    } else if (tag >= LayoutTag && tag < LayoutTag + 10000) {
        ScopeKind = skLayout;
        LayoutName = caption;
    }
}
