#pragma once
// What the panes use of the study tools: copying verses (at once with the saved templates,
// or through the copy dialog) and keeping the clipboard verse viewer from popping up for
// the program's own clipboard writes. The calls go to the IStudyTools of the run; without
// one (a pane tested alone) copying does nothing and the watch calls are no-ops.
#include <QByteArray>
#include "TVolume.h"
#include "zvConst.h"

namespace StudyTools {

// True for the duration of a copy the user started with Ctrl+C or Ctrl+Insert: no entry
// point then opens the copy dialog. The caller sets it and resets it after the call.
extern bool CopyingByShortcut;
// Sets CopyingByShortcut (when `on`) for its lifetime, also when the copy throws.
struct TShortcutCopy {
    explicit TShortcutCopy(bool on = true) : m_on(on) { if (m_on) CopyingByShortcut = true; }
    ~TShortcutCopy() { if (m_on) CopyingByShortcut = false; }
    TShortcutCopy(const TShortcutCopy&) = delete;
    TShortcutCopy& operator=(const TShortcutCopy&) = delete;
private:
    bool m_on;
};

// Before the program writes to the clipboard: the viewer does not react to that write
// (the setting "disable.temporarily", inverted while Shift is down).
void SuspendWatch();
// After such a write: reacting comes back 350 ms later.
void ResumeWatch();
// One range (the Bible pane): the copy dialog while Ctrl is held, else a direct copy with
// the saved templates; the flags keep the saved header or footer out of a direct copy.
void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter);
// A list of ranges with one Bible per range (the first Bible for ranges beyond the list):
// the copy dialog while Ctrl is held and Shift is not, else a direct copy.
void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges);

} // namespace StudyTools
