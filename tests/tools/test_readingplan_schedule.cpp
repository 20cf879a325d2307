// The layout of a new reading plan over the days: dates of each schedule mode, passages
// spread over them or cut into fixed amounts, the plan a template gives, the quick
// information, and days walked as calendar dates even where a midnight does not exist.
#include <QTimeZone>
#include "PlanFixture.h"
#include "zvReadingPlanSchedule.h"

using namespace PlanTest;
namespace RPS = ReadingPlanSchedule;

namespace {

// Counts the verses of one session, so tests can compare loads whether ranges are stored as verses
// or whole chapters. Genesis 1:1 to 4:6 gives 31 + 25 + 24 + 6 = 86.
int Verses(const TBCVRs& session)
{
    int n = 0;
    // Taken by value, because the steps below change the range and the caller's session must stay
    // as it was.
    for (TBCVR r : session) {
        // A Last of 0 means the range is its First alone; it has to be filled in before the index
        // subtraction below.
        if (r.Last == 0)
            r.Last = r.First;
        ExpandBcvrToVerses(r);
        // Both ends are read, hence the 1 added to the difference.
        n += BcvToVerseIndex(r.Last) - BcvToVerseIndex(r.First) + 1;
    }
    return n;
}

// Settings whose number of days is fixed by two dates, both included. Tests of dates alone pass no
// passage lines; weekdays keep their default, which is all seven.
TScheduleSettings Bounded(const TBCVRsArray& lines, QDate start, QDate finish)
{
    TScheduleSettings s;
    s.PassageLines = lines;
    s.Start = start;
    s.Mode = TScheduleMode::FinishOn;
    s.FinishOn = finish;
    return s;
}

// Settings where the amount is fixed and the passages decide how many sessions there are. The
// amount counts chapters unless inVerses is set.
TScheduleSettings FixedAmount(const TBCVRsArray& lines, QDate start, int amount, bool inVerses = false)
{
    TScheduleSettings s;
    s.PassageLines = lines;
    s.Start = start;
    s.Mode = TScheduleMode::ReadEachTime;
    s.ReadEachTime = amount;
    s.ReadInVerses = inVerses;
    return s;
}

// Index 0 is Sunday and index 6 Saturday, so the five flags in the middle are Monday to Friday.
const TWeekdayFlags kWeekdays{false, true, true, true, true, true, false};

class ScheduleTest : public PlanFixture {};

} // namespace

TEST_F(ScheduleTest, DatesOfEachModeAndWeekdayChoice)
{
    struct Case {
        const char* name;
        TScheduleSettings settings;
        // The session count handed to ComputeDates. It matters to the fixed amount row; the others
        // get their end from the settings and pass 0.
        int count;
        size_t dates;
        QDate first, last;
    };
    // With just a start set, the default settings run for one year on all weekdays, which the
    // first two rows rely on.
    TScheduleSettings yearFrom2024;
    yearFrom2024.Start = Day(2024, 1, 1);
    TScheduleSettings yearFromMarch = yearFrom2024;
    yearFromMarch.Start = Day(2024, 3, 1);
    TScheduleSettings weekdaysToSunday = Bounded({}, Day(2024, 1, 1), Day(2024, 1, 7));
    weekdaysToSunday.Days = kWeekdays;
    TScheduleSettings twoWeeks = yearFrom2024;
    twoWeeks.FinishIn = 2;
    twoWeeks.FinishInUnit = TFinishInUnit::Weeks;
    // One month after 31 January clamps to 29 February 2024, and the plan ends the day before: 1
    // day in January and 28 in February make 29.
    TScheduleSettings endOfMonth = yearFrom2024;
    endOfMonth.Start = Day(2024, 1, 31);
    endOfMonth.FinishInUnit = TFinishInUnit::Months;
    // The three dates are Friday the 5th, Monday the 8th and Tuesday the 9th.
    TScheduleSettings counted = FixedAmount({}, Day(2024, 1, 5), 3);  // a Friday
    counted.Days = kWeekdays;
    TScheduleSettings noDay = yearFrom2024;
    noDay.Days = {};
    const Case cases[] = {
        {"a leap year every day", yearFrom2024, 0, 366, Day(2024, 1, 1), Day(2024, 12, 31)},
        {"one year from 1 March ends on 28 February", yearFromMarch, 0, 365, Day(2024, 3, 1), Day(2025, 2, 28)},
        {"weekdays up to a Sunday a week after a Monday", weekdaysToSunday, 0, 5, Day(2024, 1, 1), Day(2024, 1, 5)},
        {"two weeks", twoWeeks, 0, 14, Day(2024, 1, 1), Day(2024, 1, 14)},
        {"a month from the 31st clamps to February's end", endOfMonth, 0, 29, Day(2024, 1, 31), Day(2024, 2, 28)},
        {"a count of weekdays skips the weekend", counted, 3, 3, Day(2024, 1, 5), Day(2024, 1, 9)},
        {"no weekday gives no date", noDay, 0, 0, QDate(), QDate()},
    };
    for (const Case& c : cases) {
        const std::vector<QDate> dates = RPS::ComputeDates(c.settings, c.count);
        ASSERT_EQ(dates.size(), c.dates) << c.name;
        // front() and back() are undefined on an empty vector, which is what the last row expects.
        if (!dates.empty()) {
            EXPECT_EQ(dates.front(), c.first) << c.name;
            EXPECT_EQ(dates.back(), c.last) << c.name;
        }
    }
}

TEST_F(ScheduleTest, WeekdaysAreNumberedFromSunday)
{
    // QDate counts Monday as 1 and Sunday as 7, so the number has to be shifted: Sunday becomes 1
    // and Monday 2.
    EXPECT_EQ(RPS::SundayFirstWeekday(Day(2024, 1, 7)), 1);   // Sunday
    EXPECT_EQ(RPS::SundayFirstWeekday(Day(2024, 1, 8)), 2);   // Monday
    EXPECT_EQ(RPS::SundayFirstWeekday(Day(2024, 1, 13)), 7);  // Saturday
    // A set flag at index i gives the digit i + 1, so indexes 1 to 5 read 23456.
    EXPECT_EQ(RPS::DaysOfWeekDigits(kWeekdays), QByteArray("23456"));
    EXPECT_EQ(RPS::DaysOfWeekDigits(TWeekdayFlags{true, true, true, true, true, true, true}), QByteArray("1234567"));
}

TEST_F(ScheduleTest, TheWholeBibleSpreadOverAYear)
{
    const TPlanSchedule s = RPS::BuildSchedule(Bounded({{Range(1, 1, 1, 66, 22, 21)}}, Day(2025, 1, 1), Day(2025, 12, 31)));
    ASSERT_EQ(s.Sessions.size(), 365u);
    ASSERT_EQ(s.Dates.size(), 365u);
    int total = 0;
    for (size_t i = 0; i < s.Sessions.size(); ++i) {
        total += Verses(s.Sessions[i]);
        // 31,102 verses over 365 days are 85 each with 77 left over, and the first 77 sessions
        // take one more verse apiece.
        EXPECT_EQ(Verses(s.Sessions[i]), i < 77 ? 86 : 85) << "session " << i + 1;
    }
    EXPECT_EQ(total, 31102);
    // By verses the first day reads Genesis 1:1 to 4:6.
    EXPECT_EQ(s.Sessions[0].front().First, MakeBcv(1, 1, 1));
    EXPECT_EQ(s.Sessions[0].back().Last, MakeBcv(1, 4, 6));
}

TEST_F(ScheduleTest, FewerVersesThanDaysLeaveEmptyDaysThatThePlanDoesNotStore)
{
    // Ten verses over 25 days fall on every second day from the first, at indexes 0, 2 and so on
    // to 18; the last six days stay empty.
    const TPlanSchedule s = RPS::BuildSchedule(Bounded({{Range(1, 1, 1, 1, 1, 10)}}, Day(2024, 1, 1), Day(2024, 1, 25)));
    ASSERT_EQ(s.Sessions.size(), 25u);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(Verses(s.Sessions[i]), i % 2 == 0 && i < 20 ? 1 : 0) << "session " << i + 1;
    // Dropping the empty days keeps the dates of the others: the tenth verse is at index 18, which
    // is 19 January.
    const TPlanSchedule stored = RPS::StoredSchedule(s);
    ASSERT_EQ(stored.Sessions.size(), 10u);
    EXPECT_EQ(stored.Dates.back(), Day(2024, 1, 19));
    // The summary counts what the plan will hold.
    const QString info = RPS::QuickInfo(Bounded({}, Day(2024, 1, 1), Day(2024, 1, 25)), s);
    // The schedule passed in still has its 25 days, yet the text says 10 sessions and names 19
    // January.
    EXPECT_TRUE(info.startsWith(Translate("rc_rdp_prev_sessions") + QStringLiteral(" 10\r\n"))) << info;
    EXPECT_TRUE(info.contains(RPS::LongDayText(Day(2024, 1, 19)))) << info;
}

TEST_F(ScheduleTest, LinesAreReadSideBySide)
{
    const TBCVRsArray lines{{Range(1, 1, 1, 39, 4, 6)}, {Range(40, 1, 1, 66, 22, 21)}};
    // 1 January to 9 April 2024 is 31 + 29 + 31 + 9 = 100 days.
    const TPlanSchedule s = RPS::BuildSchedule(Bounded(lines, Day(2024, 1, 1), Day(2024, 4, 9)));
    ASSERT_EQ(s.Sessions.size(), 100u);
    for (const TBCVRs& session : s.Sessions) {
        // At least one range from each of the two lines, kept in line order, so front is Old
        // Testament and back New Testament.
        ASSERT_GE(session.size(), 2u);
        EXPECT_LE(BcvBook(session.front().First), 39);
        EXPECT_GE(BcvBook(session.back().First), 40);
    }
}

TEST_F(ScheduleTest, FixedAmountsPerLineWithAndWithoutCycling)
{
    // 150 psalms at 5 a time take 30 sessions, while 50 chapters of Genesis at 10 take 5.
    TScheduleSettings s = FixedAmount({{Chapters(19, 1, 150)}, {Chapters(1, 1, 50)}}, Day(2024, 1, 1), 3);
    // One entry per line: the amount, whether it counts verses, and whether the line cycles.
    // Though both lines cycle, the plan ends once the longer one has been read through.
    s.Amounts = {{5, false, true}, {10, false, true}};
    TPlanSchedule cycled = RPS::BuildSchedule(s);
    ASSERT_EQ(cycled.Sessions.size(), 30u);
    ASSERT_EQ(cycled.Dates.size(), 30u);
    ASSERT_EQ(cycled.Sessions[5].size(), 2u);
    EXPECT_EQ(BcvBook(cycled.Sessions[5][1].First), 1);
    EXPECT_EQ(BcvChapter(cycled.Sessions[5][1].First), 1) << "Genesis starts again in session 6";
    // Now Genesis is finished after session 5, and sessions 6 to 30 hold a psalm range alone.
    s.Amounts[1].Cycle = false;
    const TPlanSchedule once = RPS::BuildSchedule(s);
    ASSERT_EQ(once.Sessions.size(), 30u);
    for (size_t i = 5; i < 30; ++i) {
        ASSERT_EQ(once.Sessions[i].size(), 1u);
        EXPECT_EQ(BcvBook(once.Sessions[i][0].First), 19);
    }
    // Without one amount per line there is nothing to schedule.
    s.Amounts.pop_back();
    EXPECT_TRUE(RPS::BuildSchedule(s).Sessions.empty());
}

TEST_F(ScheduleTest, ThreeChaptersEachTimeStartsWithGenesisOneToThree)
{
    const TPlanSchedule s = RPS::BuildSchedule(FixedAmount({{Range(1, 1, 1, 66, 22, 21)}}, Day(2025, 1, 1), 3));
    // 1,189 divided by 3 is 396 with one chapter left, which gets a session of its own.
    ASSERT_EQ(s.Sessions.size(), 397u);  // 1,189 chapters
    ASSERT_EQ(s.Sessions[0].size(), 1u);
    TBCVR first = s.Sessions[0][0];
    // Session ranges may be in verses, so the copy is turned into chapters before its text is
    // compared with that of chapters 1 to 3.
    CollapseBcvrToChapters(first);
    EXPECT_EQ(GlobalUtils::BcvrToDisplayText(first, 3), GlobalUtils::BcvrToDisplayText(Chapters(1, 1, 3), 3));
}

TEST_F(ScheduleTest, QuickInformationOfAFixedAmountPlan)
{
    // Nine chapters at three a day make three sessions, on 1, 2 and 3 January.
    TScheduleSettings s = FixedAmount({{Chapters(1, 1, 9)}}, Day(2024, 1, 1), 3);  // a Monday
    const QString info = RPS::QuickInfo(s, RPS::BuildSchedule(s));
    // Lines end with CR LF, and the empty piece after the last one must not count as a line.
    const QStringList lines = info.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << info;
    EXPECT_EQ(lines[0], Translate("rc_rdp_prev_sessions") + QStringLiteral(" 3"));
    EXPECT_EQ(lines[2], Translate("rc_rdp_prev_chapperday") + QStringLiteral(" 3.00 "));
    EXPECT_EQ(lines[4], Translate("rc_rdp_finishon") + u' ' + RPS::LongDayText(Day(2024, 1, 3)));
    // Without a calendar: sessions but no dates, and no start or finish line.
    s.NoCalendar = true;
    const TPlanSchedule undated = RPS::BuildSchedule(s);
    EXPECT_EQ(undated.Sessions.size(), 3u);
    EXPECT_TRUE(undated.Dates.empty());
    EXPECT_EQ(RPS::QuickInfo(s, undated).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 3);
    // No session: no text (the wizard keeps its last one).
    s.PassageLines.clear();
    EXPECT_TRUE(RPS::QuickInfo(s, RPS::BuildSchedule(s)).isEmpty());
}

TEST_F(ScheduleTest, ATemplatesSessionsOnChosenWeekdays)
{
    TReadingPlan* tmpl = nullptr;
    for (const TModulePtr& m : ModuleManager()->TemplatePlans())
        tmpl = dynamic_cast<TReadingPlan*>(m.get());
    ASSERT_NE(tmpl, nullptr);
    TScheduleSettings s;
    // The sessions come from the template, so neither passage lines nor a mode are set.
    s.Predefined = true;
    s.Template = tmpl;
    s.Start = Day(2024, 1, 2);  // a Tuesday
    // Monday, Wednesday and Friday. From Tuesday the 2nd the twelve dates run 3, 5, 8, 10, 12, 15,
    // 17, 19, 22, 24, 26 and 29 January.
    s.Days = {false, true, false, true, false, true, false};
    const TPlanSchedule plan = RPS::BuildSchedule(s);
    ASSERT_EQ(plan.Sessions.size(), 12u);
    ASSERT_EQ(plan.Dates.size(), 12u);
    EXPECT_EQ(plan.Dates.front(), Day(2024, 1, 3));   // the first Wednesday
    EXPECT_EQ(plan.Dates.back(), Day(2024, 1, 29));   // twelve Mondays, Wednesdays and Fridays
    // Verse 0 stands for the whole chapter, here Matthew 12 in the twelfth session.
    EXPECT_EQ(plan.Sessions[11][0].First, MakeBcv(40, 12, 0));
    s.Template = nullptr;
    EXPECT_TRUE(RPS::BuildSchedule(s).Sessions.empty());
}

TEST_F(ScheduleTest, NthReadingDayAndTheEndOfTheCalendar)
{
    // The starting Friday counts as the first reading day, so the third is Tuesday the 9th.
    EXPECT_EQ(RPS::NthReadingDay(3, kWeekdays, Day(2024, 1, 5)), Day(2024, 1, 9));
    EXPECT_FALSE(RPS::NthReadingDay(1, TWeekdayFlags{}, Day(2024, 1, 5)).isValid());
    // 27 December 9999 is a Monday, so five weekdays are left in that year and a tenth would fall
    // beyond it.
    EXPECT_FALSE(RPS::NthReadingDay(10, kWeekdays, Day(9999, 12, 27)).isValid());
    EXPECT_FALSE(RPS::FinishInEnd(Day(9000, 1, 1), 1999, TFinishInUnit::Years).isValid());
    // A fixed amount that would run past the calendar gives no plan rather than a short one.
    TScheduleSettings late = FixedAmount({{Chapters(19, 1, 150)}}, Day(9999, 12, 1), 1);
    EXPECT_TRUE(RPS::BuildSchedule(late).Sessions.empty());
}

TEST_F(ScheduleTest, DaysAreDatesWhereMidnightDoesNotExist)
{
    // In Sao Paulo the clocks went from 23:59:59 on 3 November 2018 to 01:00 on the 4th.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    ASSERT_TRUE(saoPaulo.isValid());
    // Half an hour after the jump, so the day that Now() gives is the one that lacks a midnight.
    clock.At = QDateTime(QDate(2018, 11, 4), QTime(1, 30), saoPaulo);
    TScheduleSettings s;
    s.Start = TReadingPlan::Now().date();
    s.Mode = TScheduleMode::FinishIn;
    s.FinishInUnit = TFinishInUnit::Weeks;
    TScheduleSettings before = s;
    // This week starts two days earlier and has to step across 4 November, while the other starts
    // on it.
    before.Start = Day(2018, 11, 2);
    for (const TScheduleSettings& settings : {s, before}) {
        const std::vector<QDate> dates = RPS::ComputeDates(settings, 0);
        ASSERT_EQ(dates.size(), 7u);
        // A difference of exactly one day shows that no date is repeated or left out around the
        // clock change.
        for (size_t i = 1; i < dates.size(); ++i)
            EXPECT_EQ(dates[i - 1].daysTo(dates[i]), 1) << dates[i].toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(RPS::ComputeDates(s, 0).front(), Day(2018, 11, 4));
}
