/*
 * Forwards study tool requests to the IStudyTools service, which is looked up anew on each call.
 * Without the service the functions do nothing and report nothing, so a caller cannot tell that a
 * copy was not made.
 */
#include "zvStudyTools.h"
#include "IStudyTools.h"
#include "zvAppContext.h"

namespace StudyTools {

bool CopyingByShortcut = false;

void SuspendWatch()
{
    if (IStudyTools* tools = FindService<IStudyTools>())
        tools->SuspendWatch();
}

void ResumeWatch()
{
    if (IStudyTools* tools = FindService<IStudyTools>())
        tools->ResumeWatch();
}

void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter)
{
    if (IStudyTools* tools = FindService<IStudyTools>())
        tools->CopyRange(volumes, range, noHeader, noFooter);
}

void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges)
{
    if (IStudyTools* tools = FindService<IStudyTools>())
        tools->CopyRanges(volumes, ranges);
}

} // namespace StudyTools
