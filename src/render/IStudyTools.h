#pragma once
// The study tools as the panes use them: copying verses (at once with the saved
// templates, or through the copy dialog) and keeping the clipboard verse viewer from
// reacting to the program's own clipboard writes. The tools library sits above the panes;
// the program provides this service. The panes call it through zvStudyTools.h, which does
// nothing without it (a pane tested alone).
#include "TVolume.h"
#include "zvConst.h"

class IStudyTools {
public:
    virtual ~IStudyTools() = default;
    virtual void SuspendWatch() = 0;
    virtual void ResumeWatch() = 0;
    virtual void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter) = 0;
    virtual void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges) = 0;
};
