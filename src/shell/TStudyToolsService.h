#pragma once
// The study tools for the panes: verse copies through the copy dialog or the saved
// templates, and the clipboard viewer's watch held off around the program's own writes.
#include "IStudyTools.h"

class TStudyToolsService final : public IStudyTools {
public:
    void SuspendWatch() override;
    void ResumeWatch() override;
    void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter) override;
    void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges) override;
};
