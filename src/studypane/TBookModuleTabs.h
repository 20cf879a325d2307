#pragma once
// The study pane's module tabs: one tab per module of the pane's tab layout, groups of the
// layout as drop-down buttons, captions coloured by module kind, and marks that tell which
// modules hold something for the word or verse the pane follows (a glow behind the caption,
// a dot, a bold caption and a line along the bottom). Beside the tabs sit the module picker
// (type part of a name, pick a module) and, on a right click, the module's tab menu.
//
// The component owns the tab actions (not the layout they were built from); what a click on
// a tab does to the pane (which topic to show) is the pane's, reached through OnTabClicked.
// Marks are kept by module, so a rebuilt tab list keeps the marks of the modules it still
// shows wherever their tabs moved. Marking results of the pane's worker are delivered to
// this object on the GUI thread and dropped once it is gone.
#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <QObject>
#include <QPointer>
#include "TMarkModulesThread.h"
#include "TModule.h"
#include "TTabsLayout.h"
#include "TVolumeTabBar.h"
#include "zvColor.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QToolButton;
class QWidget;
class TSuggestionList;
class TVerseSelectEdit;

// How a glow is drawn for one mark: colour and master alpha.
struct TTabGlow {
    QColor Color;  // alpha ignored: the glow's own mask decides the coverage
    int Alpha = 0;
};

// The glow settings of a run: read from `general` on first use and kept.
struct TTabGlowSettings {
    TTabGlow LightNormal, LightFuzzy, DarkNormal, DarkFuzzy;
    static const TTabGlowSettings& Get();
    static TTabGlowSettings Read();
    const TTabGlow& For(bool darkSkin, bool fuzzy) const;
};

namespace BookTabsPaint {
// Box blur of a 32-bit image in place: every channel of every pixel becomes the mean of
// the 2r+1 pixels centred on it (edge pixels repeated), rows first, then columns; `passes`
// times each.
void BoxBlur32(QImage& image, int radius, int passes);
// The glow of a rectangle's size: the colour with a soft-edged alpha of at most the
// master alpha, fading out over the outer pixels.
QImage GlowImage(const QSize& size, const TTabGlow& glow);
// The caption colour of a kind on a light or dark skin; invalid for kinds that keep the
// skin's colour (virtual books).
QColor CaptionColor(TModuleKind kind, bool darkSkin);
}

// What a switch to a module's tab should show, decided from what the pane follows.
struct TTabSwitchPlan {
    int32_t Topic = 0;          // 0: the select-a-topic page
    bool NotifyWord = false;    // the topic's subject becomes the pane's word
    bool SuppressMarking = false;  // the pane's marks stay as they are
    bool JumpToRelRef = false;  // a commentary entry: scroll to the followed verse in it
    bool FromFollowedVerse = false;  // a verse is followed (select page shows its verse)
};
// Verse-synced modules: the entry of the followed verse range (none followed: the select
// page). Dictionaries and books: the entry of the followed word, else the topic last shown
// in the module. `remembered` is that topic (0 none).
TTabSwitchPlan PlanTabSwitch(TModule& module, const TBCVR& followedRange, const QString& word, bool fuzzy,
                             int32_t remembered);

class TBookModuleTabs : public QObject {
    Q_OBJECT
public:
    // The tab row and the picker are created as children of `host` (the pane's module
    // toolbar); the pane places them.
    explicit TBookModuleTabs(QWidget* host);
    ~TBookModuleTabs() override;

    TVolumeTabBar* Bar() const { return m_bar; }
    TVerseSelectEdit* Picker() const { return m_picker; }
    QMenu* ModuleMenu() const { return m_moduleMenu; }

    // ---- the tabs -------------------------------------------------------------------------
    // Builds the tabs anew from the layout (kept by the caller; the tabs hold their
    // modules themselves); nothing is checked afterwards.
    void Rebuild(const TTabsLayout& layout);
    // Every item but the options, depth first (a group before its items).
    std::vector<QAction*> CollectTabItems(bool onlyWithModule) const;
    // The modules of the tab items in order, duplicates kept / distinct.
    TModules GetTabModuleList() const;
    TModules GetTabModules() const;
    bool HasModuleTab(const TModule* module) const;
    QAction* FindTab(const TModule* module) const;  // the first tab of the module
    static TModulePtr TabModule(const QAction* item);
    static bool IsGroup(const QAction* item);
    // The groups an item sits in, innermost first.
    std::vector<QAction*> GroupsOf(const QAction* item) const;
    QAction* CheckedTab() const;
    // Unchecks every item, then checks the item (or the module's first tab when the item
    // is null or no longer on the bar) and its groups, and keeps it in view.
    void CheckTabItem(const TModule* module, QAction* item = nullptr);
    // Clicks the module's first tab (as the user would); false when it has none.
    bool SelectTab(const TModule* module);
    // New captions (abbreviation) and icon of the module's tabs.
    void UpdateModuleTab(const TModule* module);
    // The caption of a module's tab: its abbreviation with "&" doubled and two blanks.
    static QString TabCaption(const QString& abbrev);
    // The tab button of a top-level item (groups: the group's button).
    QToolButton* ButtonFor(const QAction* item) const;

    // ---- marks ----------------------------------------------------------------------------
    TMarkedStyle Mark(const TModule* module) const;
    const std::map<const TModule*, TMarkedStyle>& Marks() const { return m_marks; }
    // The worker whose results mark the tabs (owned by the pane).
    void SetMarker(TMarkModulesThread* marker) { m_marker = marker; }
    // Asks the worker for the marks of every tab's module.
    void StartModuleMarking(const QString& word, const TBCVR& range, bool fuzzy);
    // A finished request: the marks are replaced by the result's, by module.
    void ApplyModuleMarks(const TModuleMarks& result);
    // "Highlight buttons' background for matching modules".
    void SetHighlightButtons(bool on);
    bool HighlightButtons() const { return m_highlight; }
    // "Tabs in multiple rows": every tab shown on wrapping rows; else one row with a chevron.
    void SetMultipleRows(bool on);
    // "Move used items (when in single row)": the checked tab stays out of the chevron.
    void SetMoveUsedItems(bool on);
    bool MoveUsedItems() const { return m_moveUsed; }
    // Whether the bar's item text is light (a dark skin).
    bool DarkSkin() const;

    // ---- events (set by the pane) -------------------------------------------------------
    // A tab was clicked (or selected through SelectTab / the picker).
    std::function<void(QAction* tab)> OnTabClicked;
    // New marks were applied from a marking result.
    std::function<void()> OnMarksApplied;
    // A module was picked in the module picker, after its tab was selected.
    std::function<void(const TModulePtr& module)> OnModulePicked;
    // The module tab menu: properties and deletion (hidden while unset), and a new
    // abbreviation stored in the module.
    std::function<void(const TModulePtr& module)> OnModuleProperties;
    std::function<void(const TModulePtr& module)> OnDeleteModule;
    std::function<void(const TModulePtr& module)> OnModuleChanged;
    // The module a right click chose for the tab menu (before the menu opens).
    std::function<void(const TModulePtr& module)> OnMenuModule;

    // ---- module picker and tab menu (also for tests) -------------------------------------
    void PopulatePicker(const QString& text, TSuggestionList& items);
    // The module the tab menu works on, found from the item under a right click; opens
    // the menu at the global position (none for a group without a checked tab).
    bool OpenModuleMenu(QAction* item, const QPoint& globalPos);
    // The module menu lets go of a module that is removed, so the module is freed now.
    void ForgetMenuModule(const TModule* module);
    TModulePtr MenuModule() const { return m_menuModule; }
    QLineEdit* AbbrevEdit() const { return m_abbrevEdit; }
    // Stores the abbreviation typed into the menu; false (nothing stored) for an empty one.
    bool AcceptAbbrev(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetUpPicker(QWidget* host);
    void SetUpModuleMenu(QWidget* host);
    void BuildTabItems(const TTabsLayout& layout, QMenu* parentMenu, const QString& parentId, QAction* parentGroup);
    QAction* NewItem(const QString& caption, const TModulePtr& module);
    void Place(QAction* item, QMenu* parentMenu, QAction* parentGroup);
    void ClearItems();
    void ApplyCaptionLooks();
    void ApplyMarkFonts();
    void UpdateGroupHints();
    QString HintOf(const QAction* item) const;
    void PaintTab(QPainter& p, const QToolButton& button, QAction* tab, TTabPaintStage stage) const;
    void PickModule(const TSuggestionList& items, int index);
    int TabPriority(const QAction* item) const;
    void SetPickerWide(bool wide);

    QPointer<QWidget> m_host;
    QPointer<TVolumeTabBar> m_bar;
    TVerseSelectEdit* m_picker = nullptr;
    QMenu* m_moduleMenu = nullptr;
    QLabel* m_menuLabel = nullptr;
    QLineEdit* m_abbrevEdit = nullptr;
    QAction* m_actProperties = nullptr;
    QAction* m_actDelete = nullptr;
    TModulePtr m_menuModule;

    std::vector<QAction*> m_topLevel;   // the bar's items
    std::vector<QAction*> m_allItems;   // every item, depth first
    std::map<const QAction*, QAction*> m_parentGroup;
    std::vector<std::unique_ptr<QMenu>> m_menus;
    std::vector<std::unique_ptr<QAction>> m_actions;
    std::vector<std::unique_ptr<TModulePtr>> m_moduleHolders;  // what the items' property points at
    TModules m_pickerModules;

    std::map<const TModule*, TMarkedStyle> m_marks;
    TMarkModulesThread* m_marker = nullptr;
    bool m_highlight = true;
    bool m_moveUsed = true;
};
