#pragma once
// What the four families of panes (Bible, study, Bible search and book search panes)
// are, as data: how a pane is named and numbered, how its panel looks, where a new panel
// goes, which settings sections bring panes back at start and serve as templates, and
// which pane of a family is active after one closes. The main window makes, restores,
// saves and closes every family's panes from this description alone.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include "zvCaptionPaint.h"
#include "zvColor.h"

class TTntMemIniFile;

// Where a new panel goes when no template says otherwise.
enum class TPanePlacement {
    MiddleFirst,  // the middle area while it is empty, then the bottom and right docks
    Sides,        // the left or right column, whichever holds fewer panels
};

// Which pane becomes the family's active pane when the active one closes.
enum class TActiveAfterClose {
    First,       // the first remaining pane
    SameIndex,   // the pane that moved up into the closed pane's place
};

// How the panel's caption carries the pane number.
enum class TPaneCaption {
    Plain,      // the family's text only (the pane writes its own caption later)
    Formatted,  // the family's text has a "%d" for the number
    Bracketed,  // the family's text followed by " [N]"
};

struct TPaneFamily {
    QString Key;               // "bible": names the setting active.<Key>.view
    QString FramePrefix;       // "_bible_view_"
    QString PanelPrefix;       // "_bible_view_dock_"
    QString CaptionKey;        // "rc_bibleview_title"
    QString TemplateSection;   // "tlbx.bibleview.template"
    QString DockTemplateSection;
    bool RestoreOnlyVisible;   // Bible panes come back only when their panel was visible
    TTitleColor TitleColor;
    int GroupIndex;
    QString DockColorKey;      // Boolean of `general`, default general/use.dock.colors
    TColor CaptionColor;
    TPaneCaption Caption;
    TPanePlacement Placement;
    TActiveAfterClose AfterClose;
    // True: a new pane takes the settings template alone, else the active pane's settings
    // (Bible panes). False: both template sections are needed, or none is used.
    bool TemplateFromActivePane;
    // The pane reads its settings as soon as it exists (else only from a template, or
    // after every restored pane of the family exists).
    bool LoadsOnCreate;
    // A restored pane becomes the family's active pane at once.
    bool ActiveWhenRestored;
    // Keys that identify one pane: never copied into another pane's settings, so that a
    // pane made from another's settings gets an identity of its own.
    QStringList IdentityKeys;
    // Ctrl with this key (a Qt::Key) makes the family's next pane active, Ctrl+Shift with
    // it closes the active one; 0 for none.
    int CycleKey = 0;

    QString RestorePrefix() const { return QStringLiteral("tlbx.") + PanelPrefix; }
    QString FrameName(int n) const { return FramePrefix + QString::number(n); }
    QString PanelName(int n) const { return PanelPrefix + QString::number(n); }
    QString ActiveKey() const { return QStringLiteral("active.") + Key + QStringLiteral(".view"); }
    // The panel's caption and the pane's hint for pane number n (translated).
    QString PanelCaption(int n) const;
    QString PaneHint(int n) const;
};

const TPaneFamily& BiblePaneFamily();
const TPaneFamily& StudyPaneFamily();
const TPaneFamily& BibleSearchPaneFamily();
const TPaneFamily& BookSearchPaneFamily();

// The number after the name's last "_"; -1 when that is not a clean decimal number
// above 0 (such a name belongs to no pane and is skipped).
int PaneNumberFromName(const QString& name);
// Draws the next free number: the counter grows until no component has the panel name
// of that number.
int DrawPaneNumber(int& counter, const TPaneFamily& family,
                   const std::function<bool(const QString& name)>& nameInUse);
// The panel names to restore, in file order: sections that begin with the family's
// prefix (case counts) and end in a clean pane number, and for Bible panes only those
// whose Visible is true.
QStringList PanelsToRestore(const TTntMemIniFile& ini, const TPaneFamily& family);

// The active pane of a family after `closing` leaves `panes` (the list before removal).
// When the closing pane was active, the first remaining pane takes over (the former
// second when the first closed). An active pane that is no longer in the list is
// replaced the same way, so the family never points at a closed pane; null when no
// pane remains.
template <typename P>
P* ActiveAfterClose(const QList<P*>& panes, P* closing, P* active)
{
    if (active && active != closing && panes.contains(active))
        return active;
    for (P* p : panes)
        if (p != closing)
            return p;
    return nullptr;
}
