#pragma once
// Tab layouts: which module tabs a study pane shows and how they are grouped. A layout is
// either automatic (rebuilt from module kinds whenever it is applied, so newly installed
// modules appear by themselves) or fixed (a saved list of group and module nodes whose
// sibling order is their order in the list). Layouts live in config.ini: named tab sets in
// sections "BTL.<name>", saved search selections in "SETS.<name>" (a module node's visible
// flag is then its check mark), and the unnamed layout of one pane inside the pane's own
// section, beside the pane's other keys, which saving keeps.
//
// Module nodes hold their module by shared pointer; a layout is rebuilt or reloaded (or
// RemoveModule is called) when modules go away. No widgets here: the panes and dialogs
// that show layouts live higher up.
#include <cstdint>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "TModule.h"

class TTntMemIniFile;

// Kind bits of an automatic layout and of the excluded-kind sets of the builders.
namespace TabKind {
enum : uint8_t {
    Books = 1,
    Dictionaries = 2,
    Commentaries = 4,
    Media = 8,
    ReadingPlans = 16,
    All = Books | Dictionaries | Commentaries | Media | ReadingPlans,
};
// The bit of a module kind; 0 for kinds no layout lists (virtual books).
uint8_t BitOf(TModuleKind kind);
}

// One node: a group (no module) or a module tab.
struct TTabLayoutRec {
    QString Id;        // the module id of a module node, a group id otherwise
    QString ParentId;  // empty at the top level
    TModulePtr Module;
    QString Caption;   // the module's abbreviation for a module node
    bool Visible = true;
};
using TTabLayoutRecPtr = std::unique_ptr<TTabLayoutRec>;

// A named layout as the layout lists offer it: its display name and whether it is offered.
struct TLayoutName {
    QString Name;
    bool Visible = true;
    bool operator==(const TLayoutName&) const = default;
};
using TLayoutNames = std::vector<TLayoutName>;

class TTabsLayout {
public:
    static constexpr const char* BtlPrefix = "BTL.";
    static constexpr const char* SetsPrefix = "SETS.";
    // The range an `order` key is read into: the order sorts layouts and must not be able
    // to push a layout out of reach, whatever a hand-edited config.ini holds.
    static constexpr int MaxOrder = 99999;

    TTabsLayout() = default;
    TTabsLayout(const TTabsLayout&) = delete;
    TTabsLayout& operator=(const TTabsLayout&) = delete;

    QString Name;            // section name without its prefix; empty for a pane's own
    bool Automatic = false;  // built from module kinds
    uint8_t KindFlags = 0;   // TabKind bits of an automatic layout
    uint8_t ByKind = 0;      // automatic order: 1 by kind, 0 alphabetic

    // Nodes in display order.
    std::vector<TTabLayoutRecPtr> Nodes;
    int Count() const { return int(Nodes.size()); }
    TTabLayoutRec& Node(int i) { return *Nodes.at(size_t(i)); }
    const TTabLayoutRec& Node(int i) const { return *Nodes.at(size_t(i)); }
    void Clear() { Nodes.clear(); }
    void Add(TTabLayoutRecPtr node) { Nodes.push_back(std::move(node)); }

    static TTabLayoutRecPtr CreateNode(const QString& id, const QString& parentId, TModulePtr module,
                                       const QString& caption, bool visible);
    static TTabLayoutRecPtr CloneNode(const TTabLayoutRec& node);
    // A fixed layout (not automatic, no kind flags) with copies of all nodes.
    std::unique_ptr<TTabsLayout> Clone() const;

    // The nodes whose parent id is exactly the id, in list order (empty id: top level).
    std::vector<TTabLayoutRec*> GetChildren(const QString& parentId) const;
    void SetModuleCaption(const TModule* module, const QString& caption);
    // Deletes every node of the module; an automatic layout stays as it is (it is rebuilt
    // from the manager whenever it is applied).
    void RemoveModule(const TModule* module);

    // Builders over the module manager. `excluded` holds TabKind bits.
    void BuildFlat(uint8_t excluded);
    void BuildKindGroups(uint8_t excluded);
    void BuildAlphaGroups(uint8_t excluded);
    // Sets the automatic fields and appends (without clearing) one top-level node per
    // module of the chosen kinds: by kind (commentaries, dictionaries, books, media,
    // reading plans) or in one pass in manager order.
    void BuildAutomatic(uint8_t kinds, uint8_t byKind);
    // Display name with author, without case.
    static bool CompareModules(const TModule& a, const TModule& b);

    // Saving replaces the section's "btl." keys and keeps all others (a pane's own keys,
    // `order`, `visible`), in memory only. Writing the file is the caller's step, so that a
    // refusal is reported once: WriteSettingsNow after a set the user saved; the panes'
    // layouts go with the one shutdown save.
    void SaveLayout(TTntMemIniFile& ini, const QString& name) const;
    // Appends the layout's nodes (the list is not cleared); missing keys take defaults and
    // nodes of modules that are not installed are dropped.
    void LoadLayout(const TTntMemIniFile& ini, const QString& name, const QString& prefix);

    // The named layouts of a prefix, by `order` and then display name.
    static TLayoutNames GetLayoutNames(const TTntMemIniFile& ini, const QString& prefix, bool includeRc);
    // Writes `order` (position + 1) and `visible` into each named layout's section that exists.
    static void SaveLayoutOrder(const TLayoutNames& list, TTntMemIniFile& ini, const QString& prefix);
    // Display names of the "BTL." layouts that show the module: an automatic one when its
    // kinds include the module's, a fixed one once per node of the module. Layouts named
    // by "rc_" keys are left out.
    static QStringList LayoutsShowingModule(const TTntMemIniFile& ini, const TModule& module);
    // An "rc_" suffix is translated (a key without text reads as its words); any other
    // suffix is its own display name.
    static QString LayoutDisplayName(const QString& suffix);
    // The first section (file order) that is prefix + a suffix whose display name makes
    // prefix + display name equal the name (both without case); else the name itself.
    static QString ResolveSectionName(const TTntMemIniFile& ini, const QString& name, const QString& prefix);
    // The `order` of a section, read into 0..MaxOrder.
    static int ReadOrder(const TTntMemIniFile& ini, const QString& section);

    // Group ids of generated layouts.
    static QString KindGroupId(TModuleKind kind);
    static QString AlphaGroupId(const QString& firstChar);
};
