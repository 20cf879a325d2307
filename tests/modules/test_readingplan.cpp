// Reading plans: sessions, dates and progress kept in the file, rescheduling, restarting
// and the virtual topics of the calendar.
#include <QRegularExpression>
#include "KindFixtures.h"
#include "TReadingPlan.h"
#include "TestPlanClock.h"

using namespace KindTest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return ZvDate::FromQDate(QDate(y, m, d));
}

// Verse 0 and an end of 0 stand for the whole chapter.
TBCVR Chapter(int book, int chapter)
{
    return {MakeBcv(book, chapter, 0), 0};
}

// All tests run on a clock that stands still at 4 January 2024 unless they move it, so the
// expected dates are fixed. The plan lives in a real file, which lets a test close and reopen it.
class ReadingPlanTest : public ::testing::Test {
protected:
    ZvTest::TTestPlanClock clock{QDateTime(QDate(2024, 1, 4), QTime(10, 0))};  // a Thursday

    // Moves the clock that existing plans already use, so a plan can be made on one day and
    // rescheduled on another.
    void SetToday(QDate date, QTime time = QTime(8, 0)) { clock.At = QDateTime(date, time); }

    std::shared_ptr<TReadingPlan> NewPlan()
    {
        // Each plan gets a directory of its own, and path names the latest one, so a test can
        // reopen the file after releasing the plan.
        path = ZvTest::MakeTempDir("plan") + "/plan.rdp.zvm";
        return TReadingPlan::CreateNew(path, {.Title = QStringLiteral("Gospels"),
                                              .Abbrev = QStringLiteral("GSP"),
                                              .Description = QStringLiteral("Four gospels"),
                                              .ContentType = "rvf"});
    }

    // Reads the dates from the table and not from the plan's sessions, so a test can tell a change
    // in the file from one in memory. The order by sid puts them in session order.
    std::vector<QByteArray> CalendarDates(TModule& m)
    {
        std::vector<QByteArray> dates;
        TSqlStatement st(m.Db, "select wDate from calendar order by sid");
        while (st.Step())
            dates.push_back(st.Text(0));
        return dates;
    }

    QString path;
    ModuleTest::TServicesRecorder services;
};

} // namespace

TEST_F(ReadingPlanTest, NewPlanKeepsSessionsCalendarAndProgress)
{
    auto plan = NewPlan();
    EXPECT_EQ(plan->GetKind(), mkReadingPlan);
    EXPECT_FALSE(plan->IsUserModule());
    // The setter has no effect on a reading plan, which is why the same answer is expected again.
    plan->SetUserModule(true);
    EXPECT_FALSE(plan->IsUserModule());
    EXPECT_EQ(plan->Abbrev, QStringLiteral("GSP"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(plan->Id).hasMatch());
    EXPECT_EQ(plan->GetCreateDate(), Day(2024, 1, 4));
    EXPECT_EQ(plan->Config->Value("user"), "0");

    // The sessions table has one row per passage. These two sessions fill rows 1, 2 and 3, so the
    // second session starts at row 2 and takes that as its sid.
    plan->SetSessions({{Chapter(1, 1)}, {Chapter(1, 2), Chapter(1, 3)}},
                      {Day(2024, 1, 8), Day(2024, 1, 9)});
    const int32_t second = plan->GetSessions(true).at(1).Sid;
    plan->SetSessionDone(second, true);
    plan->SetDaysOfWeek("246");
    plan->SetDefaultModuleId(QStringLiteral("kjv"));
    // Releases the plan so that everything below has to come from the file.
    plan.reset();

    auto reopened = OpenAs<TReadingPlan>(path);
    const TReadingPlanSessions& s = reopened->GetSessions(false);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].Sid, 1);
    EXPECT_EQ(s[1].Sid, 2) << "sid = row id of the session's first passage";
    EXPECT_EQ(s[0].Passages, std::vector<QString>{QString::fromLatin1(BcvrToStr(Chapter(1, 1)))});
    EXPECT_EQ(s[1].Passages.size(), 2u);
    // Row 3 is the second passage of the second session, and itemorder counts within the session.
    EXPECT_EQ(Count(reopened->Db, "select itemorder from sessions where id=3"), 2);
    EXPECT_EQ(s[0].Date, Day(2024, 1, 8));
    EXPECT_FALSE(s[0].Done);
    EXPECT_TRUE(s[1].Done);
    EXPECT_EQ(s[1].Plan, reopened.get());
    EXPECT_EQ(reopened->GetDaysOfWeek(), "246");
    EXPECT_EQ(reopened->GetDefaultModuleId(), QStringLiteral("kjv"));
    EXPECT_TRUE(reopened->HasCalendar());

    // An empty id removes the setting from both the table and the values in memory; no empty text
    // is stored.
    reopened->SetDefaultModuleId({});
    EXPECT_EQ(Count(reopened->Db, "select count(*) from config where name='def.module.id'"), 0);
    EXPECT_FALSE(reopened->Config->Has("def.module.id"));
}

TEST_F(ReadingPlanTest, WrongNumberOfDatesChangesNothing)
{
    auto plan = NewPlan();
    // An empty list of dates is allowed and gives a plan without a calendar. Only a list of
    // another length than the sessions is refused.
    plan->SetSessions({{Chapter(1, 1)}}, {});
    try {
        plan->SetSessions({{Chapter(1, 1)}, {Chapter(1, 2)}, {Chapter(1, 3)}}, {Day(2024, 1, 1), Day(2024, 1, 2)});
        FAIL() << "no error";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Length of ranges cannot be different from number of days"));
    }
    // The earlier single session is still there, so the refused call has not cost the plan its old
    // content.
    EXPECT_EQ(Count(plan->Db, "select count(*) from sessions"), 1);
    EXPECT_FALSE(plan->HasCalendar());
}

TEST_F(ReadingPlanTest, RestartOnThursdayMovesSessionsToTheChosenWeekdays)
{
    auto plan = NewPlan();
    plan->SetSessions({{Chapter(40, 1)}, {Chapter(40, 2)}, {Chapter(40, 3)}},
                      {Day(2024, 1, 1), Day(2024, 1, 2), Day(2024, 1, 3)});  // Mon, Tue, Wed
    plan->SetDaysOfWeek("246");                                                // Mon, Wed, Fri
    // Marks a session done so that the restart has progress to clear.
    plan->SetSessionDone(plan->GetSessions(true)[0].Sid, true);
    plan->RestartPlan();
    // Weekday digits count from Sunday as 1. From Thursday the 4th the next chosen days are Friday
    // the 5th, Monday the 8th and Wednesday the 10th.
    EXPECT_EQ(CalendarDates(*plan), (std::vector<QByteArray>{"2024-01-05", "2024-01-08", "2024-01-10"}));
    EXPECT_EQ(Count(plan->Db, "select count(*) from instance"), 0);
    EXPECT_FALSE(plan->GetSessions(false)[0].Done);
    EXPECT_EQ(plan->GetSessions(false)[0].Date, Day(2024, 1, 5)) << "sessions read again";
    EXPECT_EQ(plan->Config->Value("create.date"), "2024-01-04");
}

TEST_F(ReadingPlanTest, RescheduleWaitsForTheFirstOpenSessionsDay)
{
    auto plan = NewPlan();
    plan->SetSessions({{Chapter(40, 1)}, {Chapter(40, 2)}}, {Day(2024, 1, 5), Day(2024, 1, 6)});
    plan->SetDaysOfWeek("1234567");
    // Fills the cached sessions first, so the date checked after the second reschedule shows that
    // they are refreshed.
    plan->GetSessions(true);
    plan->RescheduleFromToday(true);
    EXPECT_EQ(CalendarDates(*plan), (std::vector<QByteArray>{"2024-01-05", "2024-01-06"})) << "tomorrow is not due";

    // The first open session was due on the 5th, so it is now late. It moves to today, and the
    // next one follows on the 10th.
    SetToday(QDate(2024, 1, 9));
    plan->RescheduleFromToday(true);
    EXPECT_EQ(CalendarDates(*plan), (std::vector<QByteArray>{"2024-01-09", "2024-01-10"}));
    EXPECT_EQ(plan->GetSessions(false)[1].Date, Day(2024, 1, 10));

    // None of these digits lies between 1 and 7, so no day can be chosen although the first
    // session is overdue by February.
    plan->SetDaysOfWeek("089");
    SetToday(QDate(2024, 2, 1));
    plan->RescheduleFromToday(true);
    EXPECT_EQ(CalendarDates(*plan)[0], "2024-01-09") << "no weekday digit: nothing moves";
}

TEST_F(ReadingPlanTest, SingleSessionQuestions)
{
    auto plan = NewPlan();
    plan->SetSessions({{Chapter(40, 1)}, {Chapter(40, 2), Chapter(40, 3)}}, {});
    // An unknown session is answered with an empty one whose Sid is 0, not with an error. The
    // questions about today and the first open session use the same sign for "none".
    EXPECT_EQ(plan->GetSession(99).Sid, 0);
    EXPECT_TRUE(plan->GetSession(99).Passages.empty());
    EXPECT_EQ(plan->GetSession(2).Passages.size(), 2u);
    EXPECT_EQ(plan->GetTodaySession().Sid, 0) << "a plan without dates";
    EXPECT_EQ(plan->GetFirstOpenSession().Sid, 1);
    plan->SetSessionDone(1, true);
    EXPECT_TRUE(plan->GetSession(1).Done) << "the cache follows";
    // This is a copy, so it can still be used below after the plan has changed.
    const TReadingPlanSession open = plan->GetFirstOpenSession();
    EXPECT_EQ(open.Sid, 2);
    EXPECT_EQ(open.Passages.size(), 2u);
    plan->SetSessionDone(2, true);
    EXPECT_EQ(plan->GetFirstOpenSession().Sid, 0);
    // Taking the mark back makes the session open again.
    plan->SetSessionDone(2, false);
    EXPECT_EQ(plan->GetFirstOpenSession().Sid, 2);
    EXPECT_EQ(ReadingPlanSessionToArray(open).size(), 1u);

    // The date is the clock's day, so this session is today's. Its id is only checked against 0,
    // as it replaces earlier rows.
    plan->SetSessions({{Chapter(40, 5)}}, {Day(2024, 1, 4)});
    const TReadingPlanSession today = plan->GetTodaySession();
    EXPECT_NE(today.Sid, 0);
    EXPECT_EQ(today.Date, Day(2024, 1, 4));
}

TEST_F(ReadingPlanTest, CalendarMonthsBecomeLinkTopics)
{
    auto plan = NewPlan();
    plan->SetSessions({{Chapter(1, 1)}, {Chapter(1, 2)}, {Chapter(1, 3)}, {Chapter(1, 4)}},
                      {Day(2011, 1, 30), Day(2011, 1, 31), Day(2011, 2, 1), Day(2011, 3, 1)});
    EXPECT_EQ(plan->GetTopicSubject(1), QStringLiteral("Calendar view")) << "translated key";
    // Three fixed topics, then two for each of the three months that occur, one under topic 1 and
    // one under topic 2. January has two dates but gets only one pair: 4 and 5, then 6 and 7 for
    // February, 8 and 9 for March.
    ASSERT_EQ(plan->Topics.Count(), 9);
    EXPECT_EQ(plan->TreeMode, 4);
    const struct {
        int32_t id, parent, order;
        const char* anchor;
    } expected[] = {{4, 1, 5, "bkm-2011-01"}, {5, 2, 6, "bkm-2011-01"}, {9, 2, 10, "bkm-2011-03"}};
    for (const auto& e : expected) {
        const TTopic* t = plan->Topics.FindByKey(e.id);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ParentId, e.parent);
        EXPECT_EQ(t->RelOrder, e.order);
        EXPECT_EQ(plan->GetTopicAnchor(e.id), e.anchor);
        EXPECT_EQ(plan->GetTopicContentType(e.id, false), "meta");
    }
    EXPECT_EQ(plan->Topics.FindByKey(4)->Subject, "Jan 2011");
    EXPECT_EQ(plan->GetChildTopicCount(1), 3);
    EXPECT_EQ(plan->GetTopicAnchor(2), "bkm-today");
    QByteArray content;
    EXPECT_TRUE(plan->GetTopicContent(1, content, true));
    EXPECT_EQ(content, "Reading Plan");
    EXPECT_EQ(plan->GetTopicContentType(3, false), "rtf");
    // A month topic holds no text of its own but a link, and for topic 5 the link leads to its
    // parent, topic 2.
    EXPECT_EQ(plan->ReadMetaLink(5).TopicId, 2);

    // Loading again must not append the virtual topics a second time.
    plan->LoadTopics(0);
    EXPECT_EQ(plan->Topics.Count(), 9) << "made once";
}

TEST_F(ReadingPlanTest, ChangesTheFileRefusesAreReportedAndChangeNothing)
{
    const struct {
        const char* name;
        std::function<bool(TReadingPlan&)> change;
    } cases[] = {
        {"a session marked done", [](TReadingPlan& p) { return p.SetSessionDone(2, true); }},
        {"rescheduled from today", [](TReadingPlan& p) { return p.RescheduleFromToday(true); }},
        {"restarted", [](TReadingPlan& p) { return p.RestartPlan(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the clock on the 9th, session 2 is overdue, so a reschedule really has something to
        // write.
        SetToday(QDate(2024, 1, 9));
        auto plan = NewPlan();
        plan->SetSessions({{Chapter(40, 1)}, {Chapter(40, 2)}}, {Day(2024, 1, 1), Day(2024, 1, 2)});
        plan->SetDaysOfWeek("1234567");
        ASSERT_TRUE(plan->SetSessionDone(1, true));
        // Fills the cached sessions before the file starts to refuse changes, so the checks at the
        // end show that a failed change leaves them alone.
        plan->GetSessions(true);
        const std::vector<QByteArray> dates = CalendarDates(*plan);
        // The triggers make every insert, update or delete of a row in the two tables fail. Being
        // temporary, they belong to this connection and are not stored in the file. They fire per
        // row, so the tables must already hold rows for updates and deletes to be refused.
        for (const char* table : {"instance", "calendar"})
            for (const char* change : {"insert", "update", "delete"})
                sql_exec(plan->Db, QByteArray("create temp trigger refuse_") + table + change + " before " + change
                                       + " on " + table + " begin select raise(abort, 'read-only'); end");
        // The refusal has to arrive as false and not as an exception.
        EXPECT_FALSE(c.change(*plan));
        EXPECT_EQ(CalendarDates(*plan), dates);
        // The mark of session 1 survives, even in the restart that tries to clear it.
        EXPECT_EQ(Count(plan->Db, "select count(*) from instance where status=1"), 1);
        EXPECT_TRUE(plan->GetSession(1).Done) << "what the plan holds is what the file holds";
        EXPECT_FALSE(plan->GetSession(2).Done);
    }
}
