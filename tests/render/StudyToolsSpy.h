#pragma once
// The study tools as a test sees them: every call the panes make counted or recorded
// (with whether a shortcut started the copy), provided for the current test while the
// spy lives. A copy may also act, as the real one writes the clipboard.
#include <functional>
#include <vector>
#include "IStudyTools.h"
#include "zvAppContext.h"
#include "zvStudyTools.h"

namespace ZvTest {
class TStudyToolsSpy final : public IStudyTools {
public:
    struct TRangeCopy {
        TVolumes Volumes;
        TBCVR Range;
        bool NoHeader, NoFooter, ByShortcut;
    };
    struct TRangesCopy {
        TVolumes Volumes;
        TBCVRs Ranges;
        bool ByShortcut;
    };

    TStudyToolsSpy() : m_provided(this) {}
    void SuspendWatch() override { ++Suspended; }
    void ResumeWatch() override { ++Resumed; }
    void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter) override
    {
        RangeCopies.push_back({volumes, range, noHeader, noFooter, StudyTools::CopyingByShortcut});
    }
    void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges) override
    {
        RangesCopies.push_back({volumes, ranges, StudyTools::CopyingByShortcut});
        if (OnCopyRanges)
            OnCopyRanges();
    }

    int Suspended = 0;
    int Resumed = 0;
    std::vector<TRangeCopy> RangeCopies;
    std::vector<TRangesCopy> RangesCopies;
    std::function<void()> OnCopyRanges;

private:
    TProvided<IStudyTools> m_provided;
};
}
