/*
 * Fills one hook record with lambdas that forward to static functions of the two panes and hands
 * it over whole; nothing is kept here.
 */
#include "zvStudyToolsInstall.h"
#include "TfrmClipboardViewer.h"
#include "TfrmCopyVerses.h"
#include "zvStudyTools.h"

void InstallStudyTools()
{
    StudyTools::THooks hooks;
    hooks.SuspendWatch = [] { TfrmClipboardViewer::SuspendWatch(); };
    hooks.ResumeWatch = [] { TfrmClipboardViewer::ResumeWatch(); };
    hooks.CopyRange = [](const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter) {
        TfrmCopyVerses::CopyRange(volumes, range, noHeader, noFooter);
    };
    hooks.CopyRanges = [](const TVolumes& volumes, const TBCVRs& ranges) { TfrmCopyVerses::CopyRanges(volumes, ranges); };
    StudyTools::InstallHooks(std::move(hooks));
}

void RemoveStudyTools()
{
    // Replaces the whole record at once, so none of the lambdas set above stays behind.
    StudyTools::InstallHooks({});
}
