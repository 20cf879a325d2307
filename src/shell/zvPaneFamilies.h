#pragma once
// What the four families of panes (Bible, study, Bible search and book search panes)
// share: how a pane is named and numbered, which settings sections bring panes back at
// start, and which pane of a family is active after one closes.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TTntMemIniFile;

struct TPaneFamily {
    QString FramePrefix;       // "_bible_view_"
    QString PanelPrefix;       // "_bible_view_dock_"
    QString CaptionKey;        // "rc_bibleview_title"
    QString TemplateSection;   // "tlbx.bibleview.template"
    QString DockTemplateSection;
    bool RestoreOnlyVisible;   // Bible panes come back only when their panel was visible

    QString RestorePrefix() const { return QStringLiteral("tlbx.") + PanelPrefix; }
    QString FrameName(int n) const { return FramePrefix + QString::number(n); }
    QString PanelName(int n) const { return PanelPrefix + QString::number(n); }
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
