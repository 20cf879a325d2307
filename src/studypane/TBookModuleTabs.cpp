// The module tabs of the study pane: built from the pane's tab layout (groups become
// drop-down buttons holding their tabs), checked with the groups above them, and marked
// from the marking worker's results.
#include "TBookModuleTabs.h"
#include <algorithm>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include "TVerseSelectEdit.h"
#include "TVolumeTabBar.h"
#include "zvSettings.h"
#include "zvWindowPos.h"

namespace {

// Keys of dynamic properties on the actions. The first holds the address of a module pointer kept
// in m_moduleHolders, the second is true for groups that have a menu.
const char* const ModuleProperty = "zvTabModule";
const char* const GroupProperty = "zvTabGroup";

// The icon beside a user module's caption: a small pen nib, so own modules stand out.
QIcon UserModuleIcon()
{
    // Drawn at the first call and shared afterwards; a pixmap cannot be made before the
    // QGuiApplication exists, so this must not become a global.
    static const QIcon icon = [] {
        QPixmap pm(8, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(240, 200, 80));
        const QPointF nib[] = {{4, 13}, {1.5, 5}, {4, 3}, {6.5, 5}};
        p.drawPolygon(nib, 4);
        p.end();
        return QIcon(pm);
    }();
    return icon;
}

bool ShowTabHints()
{
    return ReadConfigBool("bookview.show.tab.hints", "general", true);
}

} // namespace

// ---- what a switch shows ----------------------------------------------------------------

TTabSwitchPlan PlanTabSwitch(TModule& module, const TBCVR& followedRange, const QString& word, bool fuzzy,
                             int32_t remembered)
{
    TTabSwitchPlan plan;
    // A verse-synced module goes by the followed verse alone; the word and the remembered topic
    // are not looked at. Book 0 means there is no verse to follow, and the plan is returned as
    // constructed.
    if (module.VerseSynced) {
        if (BcvBook(followedRange.First) == 0)
            return plan;
        plan.FromFollowedVerse = true;
        // When the verse has no entry, Topic is 0 and the three flags below are false, while
        // FromFollowedVerse stays true.
        plan.Topic = module.GetCommentTopicId(followedRange);
        // The entry found for the verse: the marks computed for that verse stay right.
        plan.SuppressMarking = plan.Topic != 0;
        plan.JumpToRelRef = plan.Topic != 0;
        plan.NotifyWord = plan.Topic != 0;
        return plan;
    }
    bool fuzzyMatch = fuzzy;
    // For other modules the followed word comes before the remembered topic. If the word finds
    // topic 12 and 7 is remembered, the plan shows 12 and suppresses marking; if the word is empty
    // or finds nothing, it shows 7 and asks for the word to be notified.
    const int32_t byWord = word.isEmpty() ? 0 : module.FindTopicByWord(word, fuzzyMatch);
    if (byWord != 0) {
        plan.Topic = byWord;
        plan.SuppressMarking = true;
        return plan;
    }
    if (remembered != 0) {
        // Another topic than the followed word's: its subject is the word to mark for.
        plan.Topic = remembered;
        plan.NotifyWord = true;
    }
    return plan;
}

// ---- the component -----------------------------------------------------------------------

TBookModuleTabs::TBookModuleTabs(QWidget* host) : QObject(host), m_host(host)
{
    // The host owns the bar, while the hooks set below capture this object; that is why the
    // destructor has to clear them.
    m_bar = new TVolumeTabBar(host);
    m_bar->setObjectName(QStringLiteral("tabsModules"));
    QFont f = m_bar->font();
    f.setPointSize(GlobalUtils::ScaleByDpi(8));
    m_bar->setFont(f);
    m_bar->SetVerticalPopup(true);
    m_bar->Priority = [this](const QAction* item) { return TabPriority(item); };
    m_bar->PaintHook = [this](QPainter& p, const QToolButton& b, QAction* tab, TTabPaintStage stage) {
        PaintTab(p, b, tab, stage);
    };
    m_bar->installEventFilter(this);
    SetUpPicker(host);
    SetUpModuleMenu(host);
}

TBookModuleTabs::~TBookModuleTabs()
{
    // The buttons hold the actions; they go before the actions do, and the bar must not
    // call back into this object while it is being taken down.
    if (m_bar) {
        m_bar->PaintHook = nullptr;
        m_bar->Priority = nullptr;
        m_bar->SetTabs({});
    }
}

TModulePtr TBookModuleTabs::TabModule(const QAction* item)
{
    if (!item)
        return {};
    // The property carries a bare address, good only until ClearItems empties m_moduleHolders. An
    // action without the property yields a null holder and so an empty pointer.
    const auto* holder = static_cast<const TModulePtr*>(item->property(ModuleProperty).value<void*>());
    return holder ? *holder : TModulePtr();
}

bool TBookModuleTabs::IsGroup(const QAction* item)
{
    // A group without tabs never gets the property, so it does not count as a group here.
    return item && item->property(GroupProperty).toBool();
}

QString TBookModuleTabs::TabCaption(const QString& abbrev)
{
    // Qt reads a single ampersand as the mark of a shortcut letter, so it is doubled: "Q&A"
    // becomes "Q&&A" followed by two spaces.
    QString caption = abbrev;
    caption.replace(u'&', QStringLiteral("&&"));
    return caption + QStringLiteral("  ");
}

// The bar is emptied first because its buttons hold the actions destroyed further down, and the
// lists of bare pointers go before the owners of what they point to. Every QAction pointer handed
// out earlier is dangling after this call.
void TBookModuleTabs::ClearItems()
{
    m_bar->SetTabs({});
    m_topLevel.clear();
    m_allItems.clear();
    m_parentGroup.clear();
    m_moduleHolders.clear();
    m_actions.clear();
    m_menus.clear();
}

void TBookModuleTabs::Rebuild(const TTabsLayout& layout)
{
    m_bar->setUpdatesEnabled(false);
    ClearItems();
    BuildTabItems(layout, nullptr, QString(), nullptr);
    // The looks applied below go onto the bar's buttons, so the tabs have to be set before them.
    m_bar->SetTabs(m_topLevel);
    // Marks of modules without a tab any more are dropped; the others stay.
    for (auto it = m_marks.begin(); it != m_marks.end();)
        it = HasModuleTab(it->first) ? std::next(it) : m_marks.erase(it);
    ApplyCaptionLooks();
    ApplyMarkFonts();
    m_bar->setUpdatesEnabled(true);
    m_bar->update();
}

// Walks the layout depth first, calling itself for each group with that group's menu and item as
// parents. A group A holding B and C, followed by D, puts A, B, C, D into m_allItems and only A
// and D into m_topLevel. The searches below rely on this order when they take the first match.
void TBookModuleTabs::BuildTabItems(const TTabsLayout& layout, QMenu* parentMenu, const QString& parentId,
                                    QAction* parentGroup)
{
    for (TTabLayoutRec* node : layout.GetChildren(parentId)) {
        // A hidden group takes everything under it along, since its children are never visited.
        if (!node->Visible)
            continue;
        QAction* item = nullptr;
        // A node without an id cannot be a group: Rebuild starts from the empty id, so asking for
        // its children would give the top level again and never end.
        if (!node->Id.isEmpty() && !layout.GetChildren(node->Id).empty()) {
            auto menu = std::make_unique<QMenu>();
            menu->setTitle(node->Caption);
            item = NewItem(TabCaption(node->Caption).trimmed(), nullptr);
            item->setProperty(GroupProperty, true);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
            item->setMenu(menu.get());
            QMenu* raw = menu.get();
            m_menus.push_back(std::move(menu));
            // The item is placed after its group property and menu are set, because Place tests
            // the one and adds the other to the parent menu.
            Place(item, parentMenu, parentGroup);
            BuildTabItems(layout, raw, node->Id, item);
            continue;
        }
        item = NewItem(TabCaption(node->Caption), node->Module);
        if (!node->Module) {
            // A group without tabs: shown, bold, and it does nothing.
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        } else {
            if (node->Module->IsUserModule())
                item->setIcon(UserModuleIcon());
            // Qt has already toggled the checkable action when this signal comes, so the check
            // state seen by the handler is not yet the settled one; CheckTabItem sets the checks
            // of all items anew.
            connect(item, &QAction::triggered, this, [this, item] {
                if (OnTabClicked)
                    OnTabClicked(item);
            });
        }
        Place(item, parentMenu, parentGroup);
    }
}

QAction* TBookModuleTabs::NewItem(const QString& caption, const TModulePtr& module)
{
    auto action = std::make_unique<QAction>(caption);
    QAction* item = action.get();
    // The button shows the icon text as it stands, so "&&" shows one ampersand there too.
    item->setIconText(caption);
    item->setCheckable(true);
    if (module) {
        // Each module pointer gets its own heap block because the property stores its address,
        // which must not move when the vector grows.
        m_moduleHolders.push_back(std::make_unique<TModulePtr>(module));
        item->setProperty(ModuleProperty, QVariant::fromValue<void*>(m_moduleHolders.back().get()));
    }
    m_actions.push_back(std::move(action));
    return item;
}

void TBookModuleTabs::Place(QAction* item, QMenu* parentMenu, QAction* parentGroup)
{
    m_allItems.push_back(item);
    // Only nested items get an entry; its absence is what ends the climb in GroupsOf at the top
    // level.
    if (parentGroup)
        m_parentGroup[item] = parentGroup;
    if (!parentMenu) {
        m_topLevel.push_back(item);
    } else if (IsGroup(item)) {
        parentMenu->addMenu(item->menu());
        // The submenu's own action stands for the group inside its parent's menu.
        item->menu()->menuAction()->setFont(item->font());
    } else {
        parentMenu->addAction(item);
    }
}

std::vector<QAction*> TBookModuleTabs::CollectTabItems(bool onlyWithModule) const
{
    if (!onlyWithModule)
        return m_allItems;
    std::vector<QAction*> out;
    for (QAction* a : m_allItems)
        if (TabModule(a))
            out.push_back(a);
    return out;
}

TModules TBookModuleTabs::GetTabModuleList() const
{
    TModules out;
    // One entry for each tab, so a module with two tabs appears twice; GetTabModules removes the
    // repeats.
    for (QAction* a : m_allItems)
        if (TModulePtr m = TabModule(a))
            out.push_back(m);
    return out;
}

TModules TBookModuleTabs::GetTabModules() const
{
    TModules out;
    for (const TModulePtr& m : GetTabModuleList())
        if (!IsModuleInList(m.get(), out))
            out.push_back(m);
    return out;
}

bool TBookModuleTabs::HasModuleTab(const TModule* module) const
{
    return FindTab(module) != nullptr;
}

QAction* TBookModuleTabs::FindTab(const TModule* module) const
{
    if (!module)
        return nullptr;
    // Modules are compared by object address. When a module has several tabs, the first in layout
    // order is taken.
    for (QAction* a : m_allItems)
        if (TabModule(a).get() == module)
            return a;
    return nullptr;
}

std::vector<QAction*> TBookModuleTabs::GroupsOf(const QAction* item) const
{
    std::vector<QAction*> out;
    // Climbs outwards, nearest group first: a tab in group B inside group A gives B, then A. A
    // top-level item gives an empty list.
    for (auto it = m_parentGroup.find(item); it != m_parentGroup.end(); it = m_parentGroup.find(it->second))
        out.push_back(it->second);
    return out;
}

QAction* TBookModuleTabs::CheckedTab() const
{
    // Groups are passed over because they are checked together with the tab inside them and stand
    // before it in the list.
    for (QAction* a : m_allItems)
        if (!IsGroup(a) && a->isChecked())
            return a;
    return nullptr;
}

QToolButton* TBookModuleTabs::ButtonFor(const QAction* item) const
{
    return m_bar->ButtonFor(item);
}

// The item passed in may point to an action that ClearItems has destroyed, so it is only compared
// by address and not used until it is found in m_allItems.
void TBookModuleTabs::CheckTabItem(const TModule* module, QAction* item)
{
    for (QAction* a : m_allItems)
        a->setChecked(false);
    // An item of an earlier tab list (a history entry's) is gone: the module's tab counts.
    if (!item || std::find(m_allItems.begin(), m_allItems.end(), item) == m_allItems.end())
        item = FindTab(module);
    // With no tab for the module either, all items stay unchecked, and the group hints and the row
    // are left as they were.
    if (!item)
        return;
    item->setChecked(true);
    for (QAction* g : GroupsOf(item))
        g->setChecked(true);
    UpdateGroupHints();
    // The checked item (or its group) outlasts the others in a narrow row.
    m_bar->Relayout();
}

bool TBookModuleTabs::SelectTab(const TModule* module)
{
    QAction* tab = FindTab(module);
    if (!tab)
        return false;
    // With a handler set, checking the tab is left to it; only without one is the tab checked
    // here. The result says that the tab exists, not what the handler did.
    if (OnTabClicked)
        OnTabClicked(tab);
    else
        CheckTabItem(module, tab);
    return true;
}

int TBookModuleTabs::TabPriority(const QAction* item) const
{
    // The checked tab and the groups checked above it rank 1 and the others 0. With m_moveUsed off
    // everything ranks 0, so the checked tab gains nothing.
    return m_moveUsed && item && item->isChecked() ? 1 : 0;
}

void TBookModuleTabs::UpdateModuleTab(const TModule* module)
{
    if (!module)
        return;
    // All items are gone through, unlike in FindTab, since one module may have several tabs.
    for (QAction* a : m_allItems)
        if (const TModulePtr m = TabModule(a); m.get() == module) {
            a->setText(TabCaption(module->Abbrev));
            a->setIcon(module->IsUserModule() ? UserModuleIcon() : QIcon());
        }
    ApplyCaptionLooks();
    m_bar->SetShowIcons(true);
}

QString TBookModuleTabs::HintOf(const QAction* item) const
{
    // The setting is read at each call, so a change to it takes effect the next time the hints are
    // applied.
    if (!ShowTabHints())
        return {};
    const TModulePtr m = TabModule(item);
    if (!m)
        return {};
    return GlobalUtils::WrapText(m->GetTipText(), 600);
}

void TBookModuleTabs::UpdateGroupHints()
{
    QAction* checked = nullptr;
    for (QAction* a : m_allItems)
        if (!IsGroup(a) && a->isChecked() && TabModule(a)) {
            checked = a;
            break;
        }
    for (QAction* a : m_allItems)
        if (IsGroup(a)) {
            // A tab inside a group is out of sight while the menu is closed, so its checked group
            // shows the tab's hint instead. Other groups get an empty hint, which also clears an
            // old one.
            a->setToolTip(a->isChecked() && checked ? HintOf(checked) : QString());
            if (QToolButton* b = ButtonFor(a))
                b->setToolTip(a->toolTip());
        }
}

void TBookModuleTabs::ApplyCaptionLooks()
{
    const bool dark = DarkSkin();
    for (QAction* a : m_allItems) {
        const TModulePtr m = TabModule(a);
        if (!m)
            continue;
        a->setToolTip(HintOf(a));
        QToolButton* b = ButtonFor(a);
        if (!b)
            continue;
        b->setToolTip(a->toolTip());
        const QColor c = BookTabsPaint::CaptionColor(m->GetKind(), dark);
        // The palette starts from the bar's each time, so a button whose module kind has no colour
        // of its own loses any colour set before.
        QPalette pal = m_bar->palette();
        if (c.isValid()) {
            pal.setColor(QPalette::ButtonText, c);
            pal.setColor(QPalette::WindowText, c);
        }
        b->setPalette(pal);
    }
    UpdateGroupHints();
}

// ---- marks -------------------------------------------------------------------------------

TMarkedStyle TBookModuleTabs::Mark(const TModule* module) const
{
    // ApplyModuleMarks stores no msNone, so a missing entry stands for it.
    const auto it = m_marks.find(module);
    return it == m_marks.end() ? TMarkedStyle::msNone : it->second;
}

void TBookModuleTabs::StartModuleMarking(const QString& word, const TBCVR& range, bool fuzzy)
{
    if (!m_marker)
        return;
    // Delivered to this object: a result that comes after the pane is gone is dropped.
    QPointer<TBookModuleTabs> self(this);
    m_marker->Request(GetTabModules(), word, range, fuzzy, this, [self](const TModuleMarks& result) {
        if (self)
            self->ApplyModuleMarks(result);
    });
}

void TBookModuleTabs::ApplyModuleMarks(const TModuleMarks& result)
{
    // The new result replaces all earlier marks. Marks go by the result's own module list, not by
    // tab position, because the tabs may have been rebuilt since the request; a module that has
    // lost its tab is left out.
    m_marks.clear();
    for (size_t i = 0; i < result.Modules.size() && i < result.Marks.size(); ++i)
        if (result.Marks[i] != TMarkedStyle::msNone && HasModuleTab(result.Modules[i].get()))
            m_marks[result.Modules[i].get()] = result.Marks[i];
    m_bar->setUpdatesEnabled(false);
    ApplyMarkFonts();
    m_bar->setUpdatesEnabled(true);
    m_bar->update();
    for (QAction* a : m_topLevel)
        if (QToolButton* b = ButtonFor(a))
            b->update();
    if (OnMarksApplied)
        OnMarksApplied();
}

void TBookModuleTabs::ApplyMarkFonts()
{
    bool changed = false;
    for (QAction* a : m_allItems) {
        const TModulePtr m = TabModule(a);
        if (!m)
            continue;
        // Bold is reserved for exact marks. Groups have no module and were skipped above, so they
        // keep the bold font given when they were built.
        const bool bold = Mark(m.get()) == TMarkedStyle::msExact;
        QFont f = a->font();
        if (f.bold() != bold) {
            f.setBold(bold);
            a->setFont(f);
            changed = true;
        }
    }
    // Bold captions need a different width, so the row is laid out again, but only when some font
    // really changed.
    if (changed)
        m_bar->Relayout();
}

void TBookModuleTabs::SetHighlightButtons(bool on)
{
    m_highlight = on;
    m_bar->update();
    for (QAction* a : m_topLevel)
        if (QToolButton* b = ButtonFor(a))
            b->update();
}

void TBookModuleTabs::SetMultipleRows(bool on)
{
    m_bar->SetMultiline(on);
    m_bar->Relayout();
}

void TBookModuleTabs::SetMoveUsedItems(bool on)
{
    // Set before the relayout, because TabPriority reads it.
    m_moveUsed = on;
    m_bar->Relayout();
}
