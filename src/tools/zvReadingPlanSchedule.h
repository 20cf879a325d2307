#pragma once
// How a new reading plan is laid out over the days: the wizard's choices (passages, start,
// weekdays, a finish date, a span or a fixed amount per session) turned into the list of
// sessions and, for a plan bound to the calendar, one date per session; and the short
// summary the wizard shows while the user changes them. Pure computation over a settings
// record, so the preview, the summary and the plan that is created always agree.
//
// Days are walked with QDate::addDays only: a day is a calendar date here, never a local
// midnight, so time zones whose midnight is skipped or repeated change nothing.
#include <array>
#include <vector>
#include <QDate>
#include <QString>
#include "TDateTime.h"
#include "zvConst.h"

class TReadingPlan;

// How much of one passage line a session reads when the amount is fixed per session.
struct TPassageReadParam {
    int Amount = 3;         // 1..9999
    bool InVerses = false;  // false: Amount counts chapters
    bool Cycle = true;      // start the line again when it runs out before the others
    bool operator==(const TPassageReadParam&) const = default;
};
using TPassageReadParams = std::vector<TPassageReadParam>;

// Weekday flags with Sunday first (index 0 Sunday .. 6 Saturday).
using TWeekdayFlags = std::array<bool, 7>;

enum class TScheduleMode { FinishOn, FinishIn, ReadEachTime };
enum class TFinishInUnit { Years = 0, Months = 1, Weeks = 2 };

struct TScheduleSettings {
    // A predefined plan copies the sessions of a template (read session by session).
    bool Predefined = false;
    TReadingPlan* Template = nullptr;  // not owned
    TBCVRsArray PassageLines;          // custom plans: one stream of reading per line
    QDate Start;
    TWeekdayFlags Days{true, true, true, true, true, true, true};
    TScheduleMode Mode = TScheduleMode::FinishIn;
    QDate FinishOn;                    // FinishOn: the last day (included)
    int FinishIn = 1;                  // FinishIn: 1..1999 units
    TFinishInUnit FinishInUnit = TFinishInUnit::Years;
    int ReadEachTime = 3;              // ReadEachTime with one line: 1..9999 units
    bool ReadInVerses = false;
    TPassageReadParams Amounts;        // ReadEachTime with several lines: one per line
    bool NoCalendar = false;           // sessions without dates
};

// What a plan is made of: its sessions and, unless it has no calendar, one date each.
struct TPlanSchedule {
    TBCVRsArray Sessions;
    std::vector<QDate> Dates;
};

namespace ReadingPlanSchedule {

// The one place where Qt's weekday numbers (Monday 1 .. Sunday 7) meet the plan's
// (Sunday 1 .. Saturday 7).
int SundayFirstWeekday(const QDate& date);
bool IsReadingDay(const TWeekdayFlags& days, const QDate& date);
// The digits of the checked days in order, Sunday "1" .. Saturday "7".
QByteArray DaysOfWeekDigits(const TWeekdayFlags& days);
bool AnyDay(const TWeekdayFlags& days);

// The last day of a FinishIn span: start advanced by the units (years and months clamped
// to the month's length) minus one day. Invalid past the last representable date.
QDate FinishInEnd(const QDate& start, int count, TFinishInUnit unit);

// count >= 1 with ReadEachTime: exactly count reading days from the start (fewer only
// where the calendar ends). Otherwise every reading day from the start to the end date.
// Empty without a checked day, or for ReadEachTime with count 0.
std::vector<QDate> ComputeDates(const TScheduleSettings& s, int count);
TBCVRsArray ComputeSessions(const TScheduleSettings& s);
TPlanSchedule BuildSchedule(const TScheduleSettings& s);
// The date of the n-th reading day counted from the start (included); invalid when no day
// is checked or the calendar ends first.
QDate NthReadingDay(int n, const TWeekdayFlags& days, const QDate& start);

// The schedule as it will be stored: sessions without passages are no part of a plan
// file, and neither are their dates.
TPlanSchedule StoredSchedule(const TPlanSchedule& schedule);

// The wizard's quick information: sessions, verses and chapters per session and, for a
// plan with a calendar, the first and the last day; counted over the sessions the plan
// will hold. Empty when there is none (the wizard then keeps its previous text).
QString QuickInfo(const TScheduleSettings& s, const TPlanSchedule& schedule);

// "ddd, dd MMM yyyy" in the user's locale.
QString LongDayText(const QDate& date);

} // namespace ReadingPlanSchedule
