/*
 * Fills the shared tips window with a hit's verses and shows it beside the control that asked.
 */
#include "TSearchVerseTips.h"
#include "RvVerseListUtil.h"
#include "RvReader.h"
#include "Ttips2.h"

bool TSearchVerseTips::ShowVerseTip(const TSearchTipRequest& r)
{
    Ttips2* tips = Ttips2::Instance();
    // A tip already holding this Bible and range is not rendered again, so false does not mean
    // that no tip shows.
    if (!tips || !tips->IsAvailable() || (tips->ContentBible == r.Volume && SameBcvr(tips->ContentRange, r.Range)))
        return false;
    tips->ContentBible = r.Volume;
    tips->ContentRange = r.Range;
    tips->reader->Clear();
    tips->PrepareContent(0);
    RvBibleUtil::RenderPassages(tips->reader->Document(), r.Volume, r.Section, true, r.Marks, {r.Range});
    tips->ShowAt(r.Control);
    return true;
}

void TSearchVerseTips::HideTip()
{
    if (Ttips2* tips = Ttips2::Instance())
        tips->HideTip();
}
