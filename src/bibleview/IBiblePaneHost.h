#pragma once
// The main window as the Bible panes and the popup tips window see it: the caption of a
// pane's panel, the pane a click in the popup goes to, the reading-plan progress every
// pane must hear of, and the window's frame the popup may be kept inside. The main window
// lives above this library, so the shell provides this service; without it (panes used
// on their own) a pane has no caption, popup clicks go nowhere and the popup is placed
// by the active window.
#include <QRect>
#include <QString>

class QWidget;
class RvPart;
class TfmBibleView;
struct TReadingPlanSession;

class IBiblePaneHost {
public:
    virtual ~IBiblePaneHost() = default;
    // The caption of the panel that holds the pane (empty when none does).
    virtual QString PaneCaption(const QWidget* pane) const = 0;
    // The active Bible pane, or null.
    virtual TfmBibleView* ActiveBiblePane() const = 0;
    // Follows a link item of the popup window's reader in the active study pane; false
    // when there is no study pane to follow it.
    virtual bool JumpInActiveStudyPane(RvPart& part, int itemNo) = 0;
    // The pane marked a reading-plan session done or not done: every other pane and the
    // readings are brought up to date before the pane renders again.
    virtual void ReadingPlanProgress(TfmBibleView* pane, const TReadingPlanSession& session) = 0;
    // The main window's frame in global coordinates (empty while there is none).
    virtual QRect MainWindowRect() const = 0;
};
