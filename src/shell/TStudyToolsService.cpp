/*
 * Passes the panes' requests on to the clipboard viewer and the copy dialog. It keeps no state, so
 * callers must pair SuspendWatch with ResumeWatch themselves.
 */
#include "TStudyToolsService.h"
#include "TfrmClipboardViewer.h"
#include "TfrmCopyVerses.h"

void TStudyToolsService::SuspendWatch()
{
    TfrmClipboardViewer::SuspendWatch();
}

void TStudyToolsService::ResumeWatch()
{
    TfrmClipboardViewer::ResumeWatch();
}

void TStudyToolsService::CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter)
{
    TfrmCopyVerses::CopyRange(volumes, range, noHeader, noFooter);
}

void TStudyToolsService::CopyRanges(const TVolumes& volumes, const TBCVRs& ranges)
{
    TfrmCopyVerses::CopyRanges(volumes, ranges);
}
