/*
 * Turns the settings of a reading plan into parallel lists of sessions and dates, and sums them up
 * as text. BuildSchedule is the centre: with a fixed amount per reading or a template, the
 * sessions come first and their number decides how many dates are needed; with a fixed period, the
 * dates come first and their number decides how the passages are split. Settings that give no plan
 * lead to empty results. StoredSchedule drops the empty sessions, and QuickInfo counts from that
 * reduced copy.
 */
#include "zvReadingPlanSchedule.h"
#include <cmath>
#include <QLocale>
#include "ReadingPlanUtils.h"
#include "TReadingPlan.h"
#include "zvLanguage.h"

namespace ReadingPlanSchedule {

namespace {

// The walk grows its list in steps rather than one day at a time (spans reach 1999 years).
constexpr size_t kDateChunk = 1000;

// Must run before each push_back: it acts only when the vector is full, ahead of the vector's own
// growth.
void Reserve(std::vector<QDate>& dates)
{
    if (dates.size() == dates.capacity())
        dates.reserve(dates.capacity() + kDateChunk);
}

TBCVRsArray SplitLineByDays(const TBCVRs& line, int days)
{
    TBCVRsArray r;
    ReadingPlanUtils::SplitByDays(line, days, r, 0);
    return r;
}

TBCVRsArray SplitLineBySize(const TBCVRs& line, int size, bool inVerses)
{
    TBCVRsArray r;
    ReadingPlanUtils::SplitBySize(line, size, r, inVerses ? 0 : 1);
    return r;
}

} // namespace

int SundayFirstWeekday(const QDate& date)
{
    // Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

bool IsReadingDay(const TWeekdayFlags& days, const QDate& date)
{
    return days[size_t(SundayFirstWeekday(date) - 1)];
}

// Digits count from Sunday as 1: Sunday, Monday and Friday give "126".
QByteArray DaysOfWeekDigits(const TWeekdayFlags& days)
{
    QByteArray digits;
    for (int i = 0; i < 7; ++i)
        if (days[size_t(i)])
            digits += char('1' + i);
    return digits;
}

bool AnyDay(const TWeekdayFlags& days)
{
    return std::find(days.begin(), days.end(), true) != days.end();
}

QDate FinishInEnd(const QDate& start, int count, TFinishInUnit unit)
{
    if (!start.isValid())
        return {};
    QDate end;
    switch (unit) {
    case TFinishInUnit::Years: end = start.addYears(count); break;
    case TFinishInUnit::Months: end = start.addMonths(count); break;
    case TFinishInUnit::Weeks: end = start.addDays(qint64(count) * 7); break;
    }
    if (!end.isValid() || end.year() > 9999)
        return {};
    // The last day is included in the period, hence one day less: one month from 1 January ends on
    // 31 January. A count of 0 ends the day before the start, which leaves ComputeDates without
    // dates.
    return end.addDays(-1);
}

// The count matters only for a fixed amount per reading or a template; a fixed period ignores it,
// so callers pass 0 there.
std::vector<QDate> ComputeDates(const TScheduleSettings& s, int count)
{
    std::vector<QDate> dates;
    // With no weekday chosen, the counting loop below would walk to the year 9999 without finding
    // a date.
    if (!AnyDay(s.Days) || !s.Start.isValid())
        return dates;
    if (s.Mode == TScheduleMode::ReadEachTime || s.Predefined) {
        if (count < 1)
            return dates;
        dates.reserve(size_t(count));
        // The walk stops after the year 9999, so the list can be shorter than count; BuildSchedule
        // compares the sizes for that reason.
        for (QDate d = s.Start; int(dates.size()) < count && d.isValid() && d.year() <= 9999; d = d.addDays(1))
            if (IsReadingDay(s.Days, d))
                dates.push_back(d);
        return dates;
    }
    const QDate end = s.Mode == TScheduleMode::FinishOn ? s.FinishOn : FinishInEnd(s.Start, s.FinishIn, s.FinishInUnit);
    if (!end.isValid())
        return dates;
    dates.reserve(kDateChunk);
    for (QDate d = s.Start; d <= end; d = d.addDays(1)) {
        if (IsReadingDay(s.Days, d)) {
            Reserve(dates);
            dates.push_back(d);
        }
    }
    return dates;
}

TBCVRsArray ComputeSessions(const TScheduleSettings& s)
{
    TBCVRsArray result;
    if (s.Predefined) {
        if (!s.Template)
            return result;
        for (const TReadingPlanSession& session : s.Template->GetSessions(true))
            result.push_back(StrsToBcvrs(session.Passages));
        return result;
    }
    if (s.PassageLines.empty())
        return result;
    if (s.Mode != TScheduleMode::ReadEachTime) {
        // The number of reading days sets the number of portions: Mondays and Wednesdays from
        // Monday 1 to 14 January 2024 are the 1st, 3rd, 8th and 10th, so each line is split for 4
        // days.
        const int days = int(ComputeDates(s, 0).size());
        if (days == 0)
            return result;
        result = SplitLineByDays(s.PassageLines[0], days);
        for (size_t k = 1; k < s.PassageLines.size(); ++k) {
            // The zip reads result while it fills its output, so the output needs a list of its
            // own.
            TBCVRsArray zipped;
            ZipBcvrsArrays(result, SplitLineByDays(s.PassageLines[k], days), false, zipped);
            result = std::move(zipped);
        }
        return result;
    }
    // A single line takes its amount from ReadEachTime, and Amounts is not looked at. Several
    // lines need exactly one entry in Amounts per line, or there are no sessions. Amounts are
    // clamped, so 0 reads as 1.
    if (s.PassageLines.size() == 1)
        return SplitLineBySize(s.PassageLines[0], std::clamp(s.ReadEachTime, 1, 9999), s.ReadInVerses);
    if (s.Amounts.size() != s.PassageLines.size())
        return result;
    result = SplitLineBySize(s.PassageLines[0], std::clamp(s.Amounts[0].Amount, 1, 9999), s.Amounts[0].InVerses);
    for (size_t k = 1; k < s.PassageLines.size(); ++k) {
        const TPassageReadParam& p = s.Amounts[k];
        const TBCVRsArray line = SplitLineBySize(s.PassageLines[k], std::clamp(p.Amount, 1, 9999), p.InVerses);
        TBCVRsArray zipped;
        // An empty side has nothing to repeat.
        ZipBcvrsArrays(result, line, p.Cycle && !result.empty() && !line.empty(), zipped);
        result = std::move(zipped);
    }
    return result;
}

TPlanSchedule BuildSchedule(const TScheduleSettings& s)
{
    TPlanSchedule schedule;
    // Sessions must be computed before dates here, as their number is the count of dates to find.
    // With NoCalendar set, Dates stays empty.
    if (s.Predefined || s.Mode == TScheduleMode::ReadEachTime) {
        schedule.Sessions = ComputeSessions(s);
        if (!s.NoCalendar && !schedule.Sessions.empty()) {
            schedule.Dates = ComputeDates(s, int(schedule.Sessions.size()));
            // The calendar ran out before the sessions did: no plan can be made of that.
            if (schedule.Dates.size() != schedule.Sessions.size())
                schedule = {};
        }
        return schedule;
    }
    schedule.Dates = ComputeDates(s, 0);
    schedule.Sessions = ComputeSessions(s);
    // Dates and Sessions are matched by index, so a split that gives another number of portions
    // than days discards the whole schedule.
    if (schedule.Sessions.size() != schedule.Dates.size())
        schedule = {};
    return schedule;
}

QDate NthReadingDay(int n, const TWeekdayFlags& days, const QDate& start)
{
    if (!AnyDay(days) || n < 1 || !start.isValid())
        return {};
    // The start itself counts when it is a reading day. For Mondays and Wednesdays from Tuesday 2
    // January 2024, n = 2 passes the 3rd and returns the 8th.
    int seen = 0;
    for (QDate d = start; d.isValid() && d.year() <= 9999; d = d.addDays(1))
        if (IsReadingDay(days, d) && ++seen == n)
            return d;
    return {};
}

// Relies on Dates being empty or as long as Sessions. Remaining sessions keep their own dates: if
// the second of three on 1, 2 and 3 January is empty, the others stay on the 1st and 3rd.
TPlanSchedule StoredSchedule(const TPlanSchedule& schedule)
{
    TPlanSchedule stored;
    const bool dated = !schedule.Dates.empty();
    for (size_t i = 0; i < schedule.Sessions.size(); ++i) {
        if (schedule.Sessions[i].empty())
            continue;
        stored.Sessions.push_back(schedule.Sessions[i]);
        if (dated)
            stored.Dates.push_back(schedule.Dates[i]);
    }
    return stored;
}

QString LongDayText(const QDate& date)
{
    return QLocale::system().toString(date, QStringLiteral("ddd, dd MMM yyyy"));
}

QString QuickInfo(const TScheduleSettings& s, const TPlanSchedule& schedule)
{
    const TPlanSchedule stored = StoredSchedule(schedule);
    if (stored.Sessions.empty())
        return {};
    long long verses = 0, chapters = 0;
    for (const TBCVRs& session : stored.Sessions) {
        for (TBCVR r : session) {
            try {
                // A Last of 0 marks a range of one verse; without this its end could not be turned
                // into an index.
                if (r.Last == 0)
                    r.Last = r.First;
                ExpandBcvrToVerses(r);
                const int first = BcvToVerseIndex(r.First);
                const int last = BcvToVerseIndex(r.Last);
                verses += last - first + 1;
                // Both ends count, and a chapter read in part counts as one, so two ranges within
                // the same chapter add 2.
                chapters += GlobalUtils::VerseIndexToChapterIndex(last) - GlobalUtils::VerseIndexToChapterIndex(first) + 1;
            } catch (const std::exception&) {
                // A range outside the Bible counts nothing.
            }
        }
    }
    // Cannot be zero, as an empty stored schedule has already returned.
    const double count = double(stored.Sessions.size());
    const long perSessionVerses = std::lrint(double(verses) / count);  // halves to the even neighbour
    const QString crlf = QStringLiteral("\r\n");
    QString info = Translate("rc_rdp_prev_sessions") + u' ' + QString::number(stored.Sessions.size()) + crlf;
    info += Translate("rc_rdp_prev_verseperday") + u' ' + QString::number(perSessionVerses) + u' ' + crlf;
    info += Translate("rc_rdp_prev_chapperday") + u' ' + QString::number(double(chapters) / count, 'f', 2) + u' '
            + crlf;
    // A fixed period fills Dates even when NoCalendar is set, so the flag has to be tested as
    // well.
    if (!s.NoCalendar && !stored.Dates.empty()) {
        info += Translate("rc_rdp_prev_starton") + u' ' + LongDayText(stored.Dates.front()) + crlf;
        info += Translate("rc_rdp_finishon") + u' ' + LongDayText(stored.Dates.back()) + crlf;
    }
    return info;
}

} // namespace ReadingPlanSchedule
