#pragma once
// The one list of the main window's panes: every pane with its family and its panel, in
// creation order, the active pane and the name counter of every family, and what the
// window does with a pane of each family (its recipe). The shell asks it for panes,
// their family and the active one, and tells every pane of a program-wide change through
// it; no part of the shell keeps a list of its own per family.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>
#include "zvPaneFamilies.h"

class TDockablePanel;
class TTbxDockablePanelEx;
class TTntMemIniFile;
class TVolume;

// A change of the whole program that panes may have to follow.
struct TPaneNotice {
    enum Kind {
        LanguageChanged,      // texts of the user interface
        ColorsChanged,        // the system's colours
        WindowShown,          // the main window shows its final layout for the first time
        ActiveBibleChanged,   // the Bible of the active Bible pane
        DefaultBibleChanged,  // Volume is the new default Bible
        BibleRenamed,         // Volume has a new short title
        BibleListChanged,     // the set or order of Bibles
        BibleChanged,         // the text of Volume changed
        ChapterChanged,       // Sender's chapter changed its content
        EditorSettingsChanged,  // the editor and clipboard preferences
        BibleReplaced,        // Replaced was read again from its file as Volume (null: gone)
        OptionsChanged,       // the Bible view options in the settings
    };
    Kind What;
    TVolume* Volume = nullptr;
    QObject* Sender = nullptr;  // a pane that caused the change and need not follow it
    TVolume* Replaced = nullptr;  // freed: compared, never used
};

// What the main window does with the panes of one family.
struct TPaneRecipe {
    // Makes the pane of number n inside the panel, its events hooked to the window.
    std::function<QWidget*(TTbxDockablePanelEx* panel, int n)> Create;
    std::function<void(QWidget* pane, TTntMemIniFile& ini, const QString& section)> LoadSettings;
    std::function<void(QWidget* pane, TTntMemIniFile& ini, const QString& section)> SaveSettings;
    // After a new pane has its place and settings (not for every restored pane).
    std::function<void(QWidget* pane)> Created;
    // After every pane of the family was restored and has loaded its settings.
    std::function<void()> Restored;
    // The pane itself becomes active (beyond its panel); may be empty.
    std::function<void(QWidget* pane)> Activate;
    // False keeps the pane open (unsaved work the user does not want to leave).
    std::function<bool(QWidget* pane)> CloseQuery;
    // The pane has left the registry and is about to go.
    std::function<void(QWidget* pane)> Closed;
    std::function<void(QWidget* pane, const TPaneNotice& notice)> Notify;
};

class TPaneRegistry {
public:
    // Families are kept in the order they are added; panes are listed family by family.
    void AddFamily(const TPaneFamily& family, TPaneRecipe recipe);
    QList<const TPaneFamily*> Families() const;
    const TPaneRecipe& Recipe(const TPaneFamily& family) const;

    void Add(const TPaneFamily& family, QWidget* pane, TTbxDockablePanelEx* panel);
    // Takes the pane out; its place within its family before, -1 when it was not listed.
    int Remove(const QObject* pane);
    // Forgets every pane (they are being destroyed).
    void Clear();

    // The family's panes in creation order.
    QList<QWidget*> Panes(const TPaneFamily& family) const;
    template <class P>
    QList<P*> PanesOf(const TPaneFamily& family) const
    {
        QList<P*> list;
        for (QWidget* w : Panes(family))
            if (P* p = qobject_cast<P*>(w))
                list.append(p);
        return list;
    }
    // Every pane, family by family.
    QList<QWidget*> AllPanes() const;
    bool IsEmpty(const TPaneFamily& family) const { return Panes(family).isEmpty(); }
    const TPaneFamily* FamilyOf(const QObject* pane) const;
    TTbxDockablePanelEx* PanelOf(const QObject* pane) const;
    QWidget* PaneOf(const TDockablePanel* panel) const;
    // The panels of every pane, family by family.
    QList<TTbxDockablePanelEx*> Panels() const;

    // The pane of the family that became active last; null when none is (or it closed).
    QWidget* Active(const TPaneFamily& family) const;
    template <class P>
    P* ActiveOf(const TPaneFamily& family) const
    {
        return qobject_cast<P*>(Active(family));
    }
    void SetActive(const TPaneFamily& family, QWidget* pane);

    // The last number handed out in the family.
    int& Counter(const TPaneFamily& family);

    // Every pane hears of the change through its family's recipe, family by family.
    void Notify(const TPaneNotice& notice) const;
    // The same, but the active pane of each family hears of it after every other pane, so
    // that the pane the user works in is the last to change (and ends up current).
    void NotifyActiveLast(const TPaneNotice& notice) const;

private:
    struct TFamilyState {
        const TPaneFamily* Family;
        TPaneRecipe Recipe;
        int Counter = 0;
        QPointer<QWidget> Active;
    };
    struct TEntry {
        const TPaneFamily* Family;
        QPointer<QWidget> Pane;
        QPointer<TTbxDockablePanelEx> Panel;
    };
    TFamilyState* State(const TPaneFamily& family);
    const TFamilyState* State(const TPaneFamily& family) const;
    const TEntry* Entry(const QObject* pane) const;

    std::vector<TFamilyState> m_families;
    std::vector<TEntry> m_entries;
};
