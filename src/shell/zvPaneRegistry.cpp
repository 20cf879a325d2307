/*
 * Tracks the open panes with their family and dock panel, and for each family its recipe, number
 * counter and active pane. A family has to be added first: Recipe and Counter throw for an unknown
 * one, while SetActive ignores it. Families are compared by address. Panes keep the order in which
 * they were added within their family, and entries whose pane reads null are left out of the
 * lists.
 */
#include "zvPaneRegistry.h"
#include <algorithm>
#include <stdexcept>
#include "TTbxDockablePanelEx.h"

void TPaneRegistry::AddFamily(const TPaneFamily& family, TPaneRecipe recipe)
{
    // A second call swaps the recipe and leaves the counter and the active pane as they are. The
    // family's address is stored, so the object must outlive the registry.
    if (TFamilyState* s = State(family)) {
        s->Recipe = std::move(recipe);
        return;
    }
    m_families.push_back(TFamilyState{&family, std::move(recipe), 0, nullptr});
}

QList<const TPaneFamily*> TPaneRegistry::Families() const
{
    QList<const TPaneFamily*> list;
    for (const TFamilyState& s : m_families)
        list.append(s.Family);
    return list;
}

const TPaneRecipe& TPaneRegistry::Recipe(const TPaneFamily& family) const
{
    const TFamilyState* s = State(family);
    if (!s)
        throw std::logic_error("pane family without a recipe");
    return s->Recipe;
}

void TPaneRegistry::Add(const TPaneFamily& family, QWidget* pane, TTbxDockablePanelEx* panel)
{
    if (!pane || Entry(pane))
        return;
    m_entries.push_back(TEntry{&family, pane, panel});
}

int TPaneRegistry::Remove(const QObject* pane)
{
    const TEntry* entry = Entry(pane);
    if (!entry)
        return -1;
    // Taken out now, because entry points into the list that erase_if changes below.
    const TPaneFamily* family = entry->Family;
    // The index is counted before the erase, among the family's own panes: of A, B, C, removing B
    // returns 1, the place C then holds.
    int index = 0;
    for (const TEntry& e : m_entries) {
        if (e.Pane.data() == pane)
            break;
        if (e.Family == family && e.Pane)
            ++index;
    }
    std::erase_if(m_entries, [pane](const TEntry& e) { return e.Pane.data() == pane; });
    if (TFamilyState* s = State(*family); s && s->Active.data() == pane)
        s->Active = nullptr;
    return index;
}

void TPaneRegistry::Clear()
{
    // Recipes and counters stay, so pane numbers go on from where they were.
    m_entries.clear();
    for (TFamilyState& s : m_families)
        s.Active = nullptr;
}

QList<QWidget*> TPaneRegistry::Panes(const TPaneFamily& family) const
{
    QList<QWidget*> list;
    for (const TEntry& e : m_entries)
        if (e.Family == &family && e.Pane)
            list.append(e.Pane.data());
    return list;
}

QList<QWidget*> TPaneRegistry::AllPanes() const
{
    QList<QWidget*> list;
    for (const TFamilyState& s : m_families)
        list += Panes(*s.Family);
    return list;
}

const TPaneFamily* TPaneRegistry::FamilyOf(const QObject* pane) const
{
    const TEntry* e = Entry(pane);
    return e ? e->Family : nullptr;
}

TTbxDockablePanelEx* TPaneRegistry::PanelOf(const QObject* pane) const
{
    const TEntry* e = Entry(pane);
    return e ? e->Panel.data() : nullptr;
}

QWidget* TPaneRegistry::PaneOf(const TDockablePanel* panel) const
{
    // An entry may hold a null panel, which a null argument would otherwise match.
    if (!panel)
        return nullptr;
    for (const TEntry& e : m_entries)
        if (e.Pane && e.Panel.data() == panel)
            return e.Pane.data();
    return nullptr;
}

QList<TTbxDockablePanelEx*> TPaneRegistry::Panels() const
{
    QList<TTbxDockablePanelEx*> list;
    for (QWidget* pane : AllPanes())
        if (TTbxDockablePanelEx* panel = PanelOf(pane))
            list.append(panel);
    return list;
}

QWidget* TPaneRegistry::Active(const TPaneFamily& family) const
{
    const TFamilyState* s = State(family);
    // A pane that left the registry is never the active one.
    return s && s->Active && Entry(s->Active) ? s->Active.data() : nullptr;
}

void TPaneRegistry::SetActive(const TPaneFamily& family, QWidget* pane)
{
    // Add the pane first: an unregistered pane, or one of another family, clears the active pane.
    if (TFamilyState* s = State(family))
        s->Active = pane && FamilyOf(pane) == &family ? pane : nullptr;
}

int& TPaneRegistry::Counter(const TPaneFamily& family)
{
    TFamilyState* s = State(family);
    if (!s)
        throw std::logic_error("pane family without a recipe");
    return s->Counter;
}

void TPaneRegistry::Notify(const TPaneNotice& notice) const
{
    // Panes() hands back a list of its own, so a recipe may remove panes while it is walked.
    for (const TFamilyState& s : m_families) {
        if (!s.Recipe.Notify)
            continue;
        // A pane closed by the notice itself is not told again.
        for (QWidget* pane : Panes(*s.Family))
            if (Entry(pane))
                s.Recipe.Notify(pane, notice);
    }
}

void TPaneRegistry::NotifyActiveLast(const TPaneNotice& notice) const
{
    // Active panes wait here until the others of all families are told: with A, B, C and B active
    // the order is A, C, B. A QPointer turns null if its pane is destroyed meanwhile.
    QList<QPointer<QWidget>> last;
    for (const TFamilyState& s : m_families) {
        if (!s.Recipe.Notify)
            continue;
        for (QWidget* pane : Panes(*s.Family)) {
            if (pane == s.Active)
                last << pane;
            else if (Entry(pane))
                s.Recipe.Notify(pane, notice);
        }
    }
    for (const QPointer<QWidget>& pane : last)
        if (pane && Entry(pane))
            if (const TPaneFamily* family = FamilyOf(pane))
                Recipe(*family).Notify(pane, notice);
}

TPaneRegistry::TFamilyState* TPaneRegistry::State(const TPaneFamily& family)
{
    for (TFamilyState& s : m_families)
        if (s.Family == &family)
            return &s;
    return nullptr;
}

const TPaneRegistry::TFamilyState* TPaneRegistry::State(const TPaneFamily& family) const
{
    for (const TFamilyState& s : m_families)
        if (s.Family == &family)
            return &s;
    return nullptr;
}

const TPaneRegistry::TEntry* TPaneRegistry::Entry(const QObject* pane) const
{
    // An entry whose pane reads null would match a null argument, so that is ruled out first.
    if (!pane)
        return nullptr;
    for (const TEntry& e : m_entries)
        if (e.Pane.data() == pane)
            return &e;
    return nullptr;
}
