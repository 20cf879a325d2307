// Passages into daily sessions, and what a done check box does when clicked.
#include <QCoreApplication>
#include "ReadingPlanUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvStrings.h"

namespace {

// The passages as verse indexes (unit 0) or chapter indexes (unit 1), in passage order.
std::vector<int> PassageUnits(const TBCVRs& passages, int unit)
{
    std::vector<int> units;
    for (TBCVR r : passages) {
        // A zero end stands for a single place; it must be filled in before the range is expanded.
        if (r.Last == 0)
            r.Last = r.First;
        try {
            ExpandBcvrToVerses(r);
        } catch (const std::exception&) {
            continue;  // a range outside the Bible adds nothing
        }
        const int first = BcvToVerseIndex(r.First);
        const int last = BcvToVerseIndex(r.Last);
        if (first < 1 || last < first)
            continue;
        // Nothing is merged here: passages that overlap put the shared units in twice, and two
        // passages from one chapter give that chapter twice under unit 1.
        if (unit == 0) {
            for (int v = first; v <= last; ++v)
                units.push_back(v);
        } else {
            const int firstChapter = GlobalUtils::VerseIndexToChapterIndex(first);
            const int lastChapter = GlobalUtils::VerseIndexToChapterIndex(last);
            for (int c = firstChapter; c <= lastChapter; ++c)
                units.push_back(c);
        }
    }
    return units;
}

TBCVRs UnitsToRanges(std::span<const int> units, int unit)
{
    TBCVRs ranges;
    if (unit == 0)
        VerseIndexListToBcvrs(units, ranges);
    else
        ChapterIndexListToBcvrs(units, ranges);
    return ranges;
}

} // namespace

void TDoneCheckState::ShowDone(bool done)
{
    const RvColor colour = done ? RvRgb(0xE0, 0xED, 0xCB) : IsToday ? RvRgb(0xFE, 0xFD, 0xE0) : RvColorNone;
    for (RvCell* cell : {ContentCell, DateCell})
        if (cell)
            cell->Color = colour;
    RepaintCells();
    // A cell may go without a colour, but the box then takes the view's own so that it blends in.
    SetBackColor(colour == RvColorNone ? ViewColor : colour);
}

void TDoneCheckState::DoneClicked()
{
    // Putting the box back after a refusal can report a click again; without this guard that would
    // be sent to the plan as a new change.
    if (m_undoing)
        return;
    const bool checked = Checked();
    ShowDone(checked);
    if (!Plan)
        return;
    if (!Plan->SetSessionDone(Sid, checked)) {
        // The file refused it: the box goes back to what the plan holds, and the user
        // hears why.
        m_undoing = true;
        SetChecked(!checked);
        m_undoing = false;
        ShowDone(!checked);
        AppMessageBox(Translate("rc_rdp_updateerr"), MB_OK | MB_ICONERROR);
        return;
    }
    // The event carries the address of this local copy. sendEvent returns only after the receiver
    // has run, so the pointer is good during the handling and no longer.
    TReadingPlanSession session = Plan->GetSession(Sid);
    if (QObject* main = MainForm()) {
        TZvMessageEvent e(ZvMessages::WM_READING_PLAN_PROGRESS, reinterpret_cast<quintptr>(&session), 0);
        QCoreApplication::sendEvent(main, &e);
    }
}

namespace ReadingPlanUtils {

void SplitByDays(const TBCVRs& passages, int days, TBCVRsArray& result, int unit)
{
    result.clear();
    const std::vector<int> units = PassageUnits(passages, unit);
    if (days < 1 || units.empty())
        return;
    // A filled session holds at least one unit, so the number of units caps the number of filled
    // sessions.
    const int n = std::min(days, int(units.size()));
    const std::vector<int> sizes = GlobalUtils::SplitEvenly(int(units.size()), n);
    TBCVRsArray sessions;
    size_t at = 0;
    for (const int size : sizes) {
        sessions.push_back(UnitsToRanges(std::span<const int>(units).subspan(at, size_t(size)), unit));
        at += size_t(size);
    }
    if (n == days) {
        result = std::move(sessions);
        return;
    }
    // More days than units: with 3 units over 10 days k is 3, so days 0, 3 and 6 get one unit each
    // and the others stay empty. Since n < days here, k is at least 1 and the last index, k * (n -
    // 1), stays below days.
    const int k = days / n;
    result.assign(size_t(days), {});
    for (int i = 0; i < n; ++i)
        result[size_t(k * i)] = std::move(sessions[size_t(i)]);
}

void SplitBySize(const TBCVRs& passages, int size, TBCVRsArray& result, int unit)
{
    result.clear();
    const std::vector<int> units = PassageUnits(passages, unit);
    if (size < 1 || units.empty())
        return;
    // The last session takes what is left: 10 units at size 4 give 4, 4 and 2.
    for (size_t at = 0; at < units.size(); at += size_t(size)) {
        const size_t count = std::min(size_t(size), units.size() - at);
        result.push_back(UnitsToRanges(std::span<const int>(units).subspan(at, count), unit));
    }
}

} // namespace ReadingPlanUtils
