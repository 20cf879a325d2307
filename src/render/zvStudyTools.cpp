#include "zvStudyTools.h"

namespace StudyTools {

bool CopyingByShortcut = false;

namespace {
THooks& Hooks()
{
    static THooks hooks;
    return hooks;
}
}

void InstallHooks(THooks hooks)
{
    Hooks() = std::move(hooks);
}

void SuspendWatch()
{
    if (Hooks().SuspendWatch)
        Hooks().SuspendWatch();
}

void ResumeWatch()
{
    if (Hooks().ResumeWatch)
        Hooks().ResumeWatch();
}

void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter)
{
    if (Hooks().CopyRange)
        Hooks().CopyRange(volumes, range, noHeader, noFooter);
}

void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges)
{
    if (Hooks().CopyRanges)
        Hooks().CopyRanges(volumes, ranges);
}

} // namespace StudyTools
