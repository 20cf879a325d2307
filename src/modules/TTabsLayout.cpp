// Tab layouts: builders over the module manager and the config.ini form of a layout.
#include "TTabsLayout.h"
#include <algorithm>
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {

// SaveLayout also passes this as a section prefix. That finds the "BTL." sections because
// ResolveSectionName compares without case.
const QString kBtl = QStringLiteral("btl.");
const QString kRc = QStringLiteral("rc_");

// Config keys of the kind bits, in the order a saved automatic layout lists them.
struct TKindKey {
    uint8_t bit;
    const char* key;
};
// SaveLayout and LoadLayout both walk this table, so a kind added here is written and read under
// the same key.
const TKindKey kKindKeys[] = {
    {TabKind::Dictionaries, "btl.dct"}, {TabKind::Commentaries, "btl.cmt"}, {TabKind::Books, "btl.book"},
    {TabKind::Media, "btl.media"},      {TabKind::ReadingPlans, "btl.plan"},
};

const TModules& ManagerModules()
{
    // Static because the function returns a reference: the empty list must outlive the call when
    // there is no module manager.
    static const TModules none;
    return ModuleManager() ? ModuleManager()->Modules() : none;
}

// Kinds without a bit (virtual books) cannot be excluded.
bool Excluded(const TModule& m, uint8_t excluded)
{
    return (TabKind::BitOf(m.GetKind()) & excluded) != 0;
}

QString NodeKey(int n, const char* field)
{
    // For example, node 2 and field "id" give "btl.2.id".
    return QStringLiteral("btl.%1.%2").arg(n).arg(QLatin1String(field));
}

} // namespace

uint8_t TabKind::BitOf(TModuleKind kind)
{
    switch (kind) {
    case mkBook: return Books;
    case mkDictionary: return Dictionaries;
    case mkCommentary: return Commentaries;
    case mkMedia: return Media;
    case mkReadingPlan: return ReadingPlans;
    // With 0 a module passes every exclusion test, gets no node from BuildKindGroups and is never
    // picked by an automatic layout.
    default: return 0;
    }
}

// ---- nodes ----

TTabLayoutRecPtr TTabsLayout::CreateNode(const QString& id, const QString& parentId, TModulePtr module,
                                         const QString& caption, bool visible)
{
    auto node = std::make_unique<TTabLayoutRec>();
    node->Id = id;
    node->ParentId = parentId;
    node->Module = std::move(module);
    node->Caption = caption;
    node->Visible = visible;
    return node;
}

TTabLayoutRecPtr TTabsLayout::CloneNode(const TTabLayoutRec& node)
{
    // The copy shares the module with the original node; the texts and the flag become its own.
    return std::make_unique<TTabLayoutRec>(node);
}

std::unique_ptr<TTabsLayout> TTabsLayout::Clone() const
{
    // A copy is the pane's own layout: it never claims the saved set it came from, or a
    // pane whose tabs were changed would save only that set's name and lose the change.
    auto copy = std::make_unique<TTabsLayout>();
    // Automatic and KindFlags keep their defaults, so the copy is a fixed layout even when the
    // source was automatic, and its nodes are saved one by one.
    copy->ByKind = ByKind;
    for (const TTabLayoutRecPtr& node : Nodes)
        copy->Add(CloneNode(*node));
    return copy;
}

std::vector<TTabLayoutRec*> TTabsLayout::GetChildren(const QString& parentId) const
{
    // The pointers are borrowed from Nodes and hold only until those nodes are removed.
    std::vector<TTabLayoutRec*> children;
    for (const TTabLayoutRecPtr& node : Nodes)
        if (node->ParentId == parentId)
            children.push_back(node.get());
    return children;
}

void TTabsLayout::SetModuleCaption(const TModule* module, const QString& caption)
{
    // The module must not be null: group nodes hold no module, so null would rename every group.
    for (const TTabLayoutRecPtr& node : Nodes)
        if (node->Module.get() == module)
            node->Caption = caption;
}

void TTabsLayout::RemoveModule(const TModule* module)
{
    if (Automatic)
        return;
    // Here too null would match all groups. A group that loses its last module stays in the list.
    std::erase_if(Nodes, [module](const TTabLayoutRecPtr& node) { return node->Module.get() == module; });
}

// ---- builders ----

void TTabsLayout::BuildFlat(uint8_t excluded)
{
    Clear();
    // Tabs follow the manager's order. Virtual books have no kind bit, so they are listed whatever
    // is excluded.
    for (const TModulePtr& m : ManagerModules())
        if (!Excluded(*m, excluded))
            Add(CreateNode(m->Id, QString(), m, m->Abbrev, true));
}

QString TTabsLayout::KindGroupId(TModuleKind kind)
{
    // BuildKindGroups uses the result both as a group's id and as its modules' parent id, so the
    // values must differ from kind to kind.
    switch (kind) {
    case mkBook: return QStringLiteral("BKS");
    case mkDictionary: return QStringLiteral("DCTS");
    case mkCommentary: return QStringLiteral("CMTS");
    case mkMedia: return QStringLiteral("MAPS");
    case mkReadingPlan: return QStringLiteral("PLANS");
    default: return QString();
    }
}

QString TTabsLayout::AlphaGroupId(const QString& firstChar)
{
    return firstChar + QStringLiteral("_group_alpha_");
}

bool TTabsLayout::CompareModules(const TModule& a, const TModule& b)
{
    // Names that differ only in case compare as equal, so neither comes before the other and a
    // stable sort keeps their given order.
    return a.GetDisplayNameWithAuthor().compare(b.GetDisplayNameWithAuthor(), Qt::CaseInsensitive) < 0;
}

void TTabsLayout::BuildKindGroups(uint8_t excluded)
{
    Clear();
    const struct {
        TModuleKind kind;
        const char* caption;
    } groups[] = {
        {mkDictionary, "rc_custtabs_dcts"}, {mkCommentary, "rc_custtabs_cmts"}, {mkBook, "rc_custtabs_bks"},
        {mkMedia, "rc_custtabs_maps"},      {mkReadingPlan, "rc_custtabs_plans"},
    };
    // A kind that is not excluded gets its group even when no module of that kind is installed.
    for (const auto& g : groups)
        if ((TabKind::BitOf(g.kind) & excluded) == 0)
            Add(CreateNode(KindGroupId(g.kind), QString(), nullptr, Translate(g.caption), true));
    // Sorts a copy, so the manager's own order stays as it is. All groups precede all modules in
    // the list, which does no harm because GetChildren matches by parent id and only the order
    // among siblings counts.
    TModules sorted = ManagerModules();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TModulePtr& a, const TModulePtr& b) { return CompareModules(*a, *b); });
    // Modules of an excluded kind hang under a group that does not exist, so no tab bar
    // ever reaches them.
    for (const TModulePtr& m : sorted)
        if (TabKind::BitOf(m->GetKind()) != 0)
            Add(CreateNode(m->Id, KindGroupId(m->GetKind()), m, m->Abbrev, true));
}

void TTabsLayout::BuildAlphaGroups(uint8_t excluded)
{
    Clear();
    QStringList groups;
    // The first letter is compared with case, so "Abc" and "abd" open two groups, "A" and "a".
    for (const TModulePtr& m : ManagerModules())
        if (!Excluded(*m, excluded) && !groups.contains(m->Abbrev.left(1)))
            groups << m->Abbrev.left(1);
    // Sorting ignores case, which puts "A" and "a" side by side in the order they were first met.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& group : groups) {
        const QString groupId = AlphaGroupId(group);
        Add(CreateNode(groupId, QString(), nullptr, group, true));
        // Within a group the modules keep the manager's order; they are not sorted by name as in
        // BuildKindGroups.
        for (const TModulePtr& m : ManagerModules())
            if (!Excluded(*m, excluded) && m->Abbrev.left(1) == group)
                Add(CreateNode(m->Id, groupId, m, m->Abbrev, true));
    }
}

void TTabsLayout::BuildAutomatic(uint8_t kinds, uint8_t byKind)
{
    Automatic = true;
    KindFlags = kinds;
    ByKind = byKind;
    const auto addOfKinds = [this](uint8_t bits) {
        for (const TModulePtr& m : ManagerModules())
            if (TabKind::BitOf(m->GetKind()) & bits)
                Add(CreateNode(m->Id, QString(), m, m->Abbrev, true));
    };
    if (byKind == 1) {
        // The mask leaves either this one bit or 0, and 0 adds nothing. With kinds 5 (books and
        // commentaries) the commentaries are added first, then the books.
        for (uint8_t bit : {TabKind::Commentaries, TabKind::Dictionaries, TabKind::Books, TabKind::Media,
                            TabKind::ReadingPlans})
            addOfKinds(kinds & bit);
    } else {
        addOfKinds(kinds);
    }
}

// ---- config.ini ----

QString TTabsLayout::LayoutDisplayName(const QString& suffix)
{
    if (!suffix.startsWith(kRc))
        return suffix;
    // Translate answers "..." for a key without text. "rc_my_tabs" then reads as "my tabs".
    const QString text = Translate(suffix.toUtf8());
    if (text != QStringLiteral("..."))
        return text;
    return suffix.mid(kRc.size()).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString TTabsLayout::ResolveSectionName(const TTntMemIniFile& ini, const QString& name, const QString& prefix)
{
    for (const QString& section : ini.ReadSections()) {
        // A section that is only the prefix has no suffix to name a layout.
        if (section.size() <= prefix.size() || !section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Callers pass display names, while the file may hold an "rc_" key. "BTL.my tabs" finds
        // the section "BTL.rc_my_tabs" when that key has no text.
        if ((prefix + LayoutDisplayName(section.mid(prefix.size()))).compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    // Reached for a new layout, whose section does not exist yet, and for a pane's own section,
    // which has no prefix.
    return name;
}

int TTabsLayout::ReadOrder(const TTntMemIniFile& ini, const QString& section)
{
    // A section without the key reads as 0 and sorts ahead of those written by SaveLayoutOrder,
    // which start at 1. A negative value also becomes 0.
    return std::clamp(ini.ReadInteger(section, QStringLiteral("order"), 0), 0, MaxOrder);
}

void TTabsLayout::SaveLayout(TTntMemIniFile& ini, const QString& name) const
{
    const QString section = ResolveSectionName(ini, name, kBtl);
    // Deleting the "btl." keys in place keeps the other keys and the section's place.
    for (const QString& key : ini.ReadSection(section))
        if (key.startsWith(kBtl, Qt::CaseInsensitive))
            ini.DeleteKey(section, key);
    // An automatic layout stores only its rule, not its nodes. KindFlags 6 writes "btl.dct" and
    // "btl.cmt"; kinds left out need no key because loading takes a missing one as off.
    if (Automatic) {
        ini.WriteString(section, QStringLiteral("btl.virtual"), QStringLiteral("1"));
        for (const TKindKey& k : kKindKeys)
            if (KindFlags & k.bit)
                ini.WriteString(section, QLatin1String(k.key), QStringLiteral("1"));
        ini.WriteBool(section, QStringLiteral("btl.order.alpha"), ByKind == 0);
    } else {
        // A layout without visible nodes writes no key below, yet its section has to exist to be
        // listed by GetLayoutNames.
        ini.EnsureSection(section);
        int n = 0;
        for (const TTabLayoutRecPtr& node : Nodes) {
            // Hidden nodes use up no number. LoadLayout stops at the first number without an id,
            // so a gap would cut off the nodes after it: visible, hidden, visible is saved as 0
            // and 1.
            if (!node->Visible)
                continue;
            ini.WriteString(section, NodeKey(n, "id"), node->Id);
            ini.WriteString(section, NodeKey(n, "pid"), node->ParentId);
            // Only groups store a caption; a module node takes its module's current abbreviation
            // when loaded.
            if (!node->Module)
                ini.WriteString(section, NodeKey(n, "caption"), node->Caption);
            ini.WriteString(section, NodeKey(n, "visible"), QStringLiteral("1"));
            if (node->Module)
                ini.WriteString(section, NodeKey(n, "modid"), node->Module->Id);
            ++n;
        }
    }
}

void TTabsLayout::LoadLayout(const TTntMemIniFile& ini, const QString& name, const QString& prefix)
{
    const QString section = ResolveSectionName(ini, name, prefix);
    if (ini.ReadBool(section, QStringLiteral("btl.virtual"), false)) {
        uint8_t kinds = 0;
        for (const TKindKey& k : kKindKeys)
            if (ini.ReadBool(section, QLatin1String(k.key), false))
                kinds |= k.bit;
        // The key says "alphabetic" while the parameter says "by kind", hence the swap. A missing
        // key means alphabetic, ByKind 0.
        BuildAutomatic(kinds, ini.ReadBool(section, QStringLiteral("btl.order.alpha"), true) ? 0 : 1);
    } else {
        // No count is stored; the first missing or empty id ends the list.
        for (int n = 0;; ++n) {
            const QString id = ini.ReadString(section, NodeKey(n, "id"), QString());
            if (id.isEmpty())
                break;
            TTabLayoutRecPtr node =
                CreateNode(id, ini.ReadString(section, NodeKey(n, "pid"), QString()), nullptr,
                           ini.ReadString(section, NodeKey(n, "caption"), QString()),
                           ini.ReadBool(section, NodeKey(n, "visible"), true));
            const QString modId = ini.ReadString(section, NodeKey(n, "modid"), QString());
            if (!modId.isEmpty() && ModuleManager())
                if (TModulePtr m = ModuleManager()->FindById(modId, mkAny)) {
                    // The module's abbreviation replaces any caption read from the file.
                    node->Module = m;
                    node->Caption = m->Abbrev;
                }
            // A module node of a module that is not installed has no caption: dropped.
            if (!node->Caption.isEmpty())
                Add(std::move(node));
        }
    }
    // Name is the raw suffix, so a translated layout keeps its "rc_" key here. For a pane's own
    // section, which lacks the prefix, Name is left alone.
    if (section.startsWith(prefix))
        Name = section.mid(prefix.size());
}

TLayoutNames TTabsLayout::GetLayoutNames(const TTntMemIniFile& ini, const QString& prefix, bool includeRc)
{
    struct TEntry {
        int order;
        TLayoutName name;
    };
    std::vector<TEntry> entries;
    for (const QString& section : ini.ReadSections()) {
        if (!section.startsWith(prefix))
            continue;
        const QString suffix = section.mid(prefix.size());
        // A section that is the prefix alone names no layout and could not be resolved.
        if (suffix.isEmpty() || (!includeRc && suffix.startsWith(kRc)))
            continue;
        entries.push_back({ReadOrder(ini, section),
                           {LayoutDisplayName(suffix), ini.ReadBool(section, QStringLiteral("visible"), true)}});
    }
    // Order decides first and the display name breaks ties. Two entries of which neither is before
    // the other count as the same, which the loop below relies on.
    const auto before = [](const TEntry& a, const TEntry& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.name.Name.compare(b.name.Name, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(entries.begin(), entries.end(), before);
    // Two sections that read as the same name at the same place are one entry: the name
    // resolves to the first of them anyway.
    TLayoutNames names;
    // After sorting, equal entries are neighbours, so comparing with the previous one is enough.
    // "Study" and "study" both at order 3 give one entry; at orders 3 and 4 both stay.
    for (size_t i = 0; i < entries.size(); ++i)
        if (i == 0 || before(entries[i - 1], entries[i]))
            names.push_back(entries[i].name);
    return names;
}

void TTabsLayout::SaveLayoutOrder(const TLayoutNames& list, TTntMemIniFile& ini, const QString& prefix)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // The list holds display names, so each is turned back into the section it came from.
        const QString section = ResolveSectionName(ini, prefix + list[i].Name, prefix);
        // A layout deleted since the list was made is skipped; writing to it would bring back a
        // section with no tabs.
        if (!ini.SectionExists(section))
            continue;
        ini.WriteBool(section, QStringLiteral("visible"), list[i].Visible);
        // The first entry gets 1. Positions past MaxOrder share that value, the highest ReadOrder
        // returns.
        ini.WriteInteger(section, QStringLiteral("order"), int(std::min<size_t>(i + 1, MaxOrder)));
    }
}

QStringList TTabsLayout::LayoutsShowingModule(const TTntMemIniFile& ini, const TModule& module)
{
    QStringList result;
    const QString prefix = QString::fromLatin1(BtlPrefix);
    // The list includes layouts whose "visible" key is off, so those are reported too.
    for (const TLayoutName& entry : GetLayoutNames(ini, prefix, false)) {
        // A new layout for each name, because LoadLayout appends to the nodes already there.
        TTabsLayout layout;
        layout.LoadLayout(ini, prefix + entry.Name, prefix);
        if (layout.Automatic) {
            // The stored kinds decide, so the nodes built during loading are not searched. A
            // module without a kind bit matches no automatic layout.
            if (layout.KindFlags & TabKind::BitOf(module.GetKind()))
                result << entry.Name;
            continue;
        }
        // Groups have no module and are passed over. Ids are compared without case, not by
        // pointer.
        for (const TTabLayoutRecPtr& node : layout.Nodes)
            if (node->Module && node->Module->Id.compare(module.Id, Qt::CaseInsensitive) == 0)
                result << entry.Name;
    }
    return result;
}
