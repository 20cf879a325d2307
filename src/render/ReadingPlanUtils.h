#pragma once
// Reading plans in rich-text views: a calendar of months, or a list of dated days or of
// numbered sessions, with a done check box and a link per passage for every session;
// and the splitting of Bible passages into daily sessions for the new-plan wizard.
//
// Calendar and list documents carry the checkpoints "bkm-YYYY-MM" before each month and
// "bkm-today" in today's cell, which the plan's month topics and today's view scroll to.
#include <cstdint>
#include <functional>
#include <QImage>
#include <QObject>
#include <QStringList>
#include "RvDocument.h"
#include "TReadingPlan.h"
#include "zvConst.h"

// The state and click handling of a session's done check box. The control itself is a
// widget of a higher library (a label check box) that also derives from this class; it
// is made through IReadingPlanControls and found again in documents by casting a control
// item's object to this class.
class TDoneCheckState {
public:
    virtual ~TDoneCheckState() = default;

    int32_t Sid = 0;
    TReadingPlan* Plan = nullptr;  // not owned
    bool IsToday = false;
    // The cells whose colour follows the check box; either may be null.
    RvCell* ContentCell = nullptr;
    RvCell* DateCell = nullptr;
    // The colour the box takes where its cell has none (the view's background).
    RvColor ViewColor = RvSysWindow;

    virtual bool Checked() const = 0;
    // A change acts as a click: the control toggles and then calls DoneClicked.
    virtual void SetChecked(bool checked) = 0;
    virtual void SetBackColor(RvColor color) = 0;
    virtual void SetHint(const QString& hint) = 0;
    // The view shows the changed cell colours.
    virtual void RepaintCells() {}

    // After the control toggled: the cells and the box take the colour of the new state,
    // the plan stores it, and the main window hears of the session (it brings the other
    // views up to date before this returns). When the plan cannot store it, the box goes
    // back to its old state and the user is told.
    void DoneClicked();

private:
    void ShowDone(bool done);
    bool m_undoing = false;
};

namespace ReadingPlanUtils {

// Clears the document and renders the plan as a calendar (listView false) or a list. The
// reading-plan styles are added to the document's sheet once and reused by later
// renderings into the same sheet; day numbers and table headers are painted with a
// gradient by a paragraph painter installed on the sheet.
void RenderPlan(RvDocument& view, TReadingPlan& plan, bool listView);
// Sets the first done check box of the session (table cells included) to its state.
void SyncDoneCheckbox(RvDocument& view, const TReadingPlanSession& session);

// Bible passages as daily sessions: unit 0 counts verses, 1 chapters. SplitByDays makes
// at most `days` sessions of nearly equal size (larger ones first); with fewer units than
// days the result has `days` entries with the sessions spread out and empty days between.
// SplitBySize cuts sessions of `size` units (the last may be shorter). Days or size below
// 1, or passages without units, give an empty result.
void SplitByDays(const TBCVRs& passages, int days, TBCVRsArray& result, int unit);
void SplitBySize(const TBCVRs& passages, int size, TBCVRsArray& result, int unit);

// The short weekday names Monday to Sunday in the user's locale.
const QStringList& WeekdayNames();
// The tile that hatches cells of days outside the plan or the month.
const QImage& HatchBitmap();
// The link of a session's passage and its text (whole chapters shown as chapters).
QByteArray SessionLink(const TReadingPlan& plan, int32_t sid, const QString& passage);
QString PassageText(const QString& passage);

} // namespace ReadingPlanUtils
