// Reading plans rendered as calendars and lists (checked on the document: tables, cells,
// checkpoints, links, colours), the done check box's click (and a click the file refuses),
// and passages split into daily sessions.
#include <QPainter>
#include "../modules/TestPlanClock.h"
#include "IReadingPlanControls.h"
#include "ReadingPlanUtils.h"
#include "RenderFixtures.h"
#include "TdataMod.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSystem.h"

using namespace RenderTest;

namespace {

// A check box without widget: the state and click handling as the real one has them.
class TFakeCheck : public QObject, public TDoneCheckState {
public:
    explicit TFakeCheck(bool checked) : m_checked(checked) {}
    bool Checked() const override { return m_checked; }
    void SetChecked(bool checked) override
    {
        // Setting a different state goes through Click, so a change made by code runs the same
        // handling as one made by the user. Setting the state it already has does nothing.
        if (checked != m_checked)
            Click();
    }
    void SetBackColor(RvColor color) override { Back = color; }
    void SetHint(const QString& hint) override { Hint = hint; }
    void Click()
    {
        // The state flips first, so that DoneClicked reads the new value from Checked().
        m_checked = !m_checked;
        DoneClicked();
    }
    RvColor Back = RvColorNone;
    QString Hint;

private:
    bool m_checked;
};

// Stands in for the main window: keeps the sessions it hears of.
class TMainWindow : public QObject {
public:
    // The object registers itself as the main form for its lifetime, and the destructor withdraws
    // it so that no pointer to a finished test's window remains.
    TMainWindow() { ZvTest::ProvideMainForm(this); }
    ~TMainWindow() override { ZvTest::ProvideMainForm(nullptr); }
    bool event(QEvent* e) override
    {
        if (e->type() != ZvMessages::WM_READING_PLAN_PROGRESS)
            return QObject::event(e);
        const auto* m = static_cast<TZvMessageEvent*>(e);
        // The message carries a pointer to the session. Its number and state are copied at once,
        // so nothing here depends on how long the session lives.
        const auto* session = reinterpret_cast<const TReadingPlanSession*>(m->WParam);
        heard.push_back({session->Sid, session->Done});
        return true;
    }
    std::vector<std::pair<int, bool>> heard;
};

QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

class PlanRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartCore();
        ZvTest::Provide<IReadingPlanControls>(&controls);
    }
    void TearDown() override
    {
        // The fake boxes are created without a parent, so they are deleted here, while the
        // document still lists them. This covers doc only; a test with a second document has to
        // free that one's boxes itself.
        for (RvItem* item : Items(doc.Main(), [](const RvItem& i) { return i.styleNo == RvItemControl; }))
            delete item->control.data();
    }
    void SetToday(const QDate& day) { clock.At = QDateTime(day, QTime(9, 0)); }

    // Fake check boxes in plan documents; the plan's progress frame is not rendered here.
    struct TFakeControls final : IReadingPlanControls {
        QObject* MakeDoneCheckbox(bool checked, int32_t, TReadingPlan&) override { return new TFakeCheck(checked); }
        TEmbeddedControl MakeProgressFrame(TReadingPlan&, int, int) override { return {}; }
    } controls;
    // Today is 3 February 2011 unless a test calls SetToday, which must come before rendering
    // because the colours and the today checkpoint are set then.
    ZvTest::TTestPlanClock clock{QDateTime(Day(2011, 2, 3), QTime(9, 0))};

    // A plan of one-chapter sessions (John 1, 2, ...) on consecutive days from the first.
    std::shared_ptr<TReadingPlan> MakePlan(int sessions, const QDate& first, bool dated = true)
    {
        const QString path = ZvTest::MakeTempDir("plan") + "/plan.rpl.zvm";
        auto plan = TReadingPlan::CreateNew(path, {.Title = QStringLiteral("Plan")});
        TBCVRsArray ranges;
        std::vector<TDateTime> dates;
        for (int i = 0; i < sessions; ++i) {
            // Verse 0 stands for the whole chapter. Session i + 1 reads John i + 1, so session
            // number and chapter agree throughout these tests. Without dates the second list stays
            // empty.
            ranges.push_back({MakeBcvr(MakeBcv(43, i + 1, 0), MakeBcv(43, i + 1, 0))});
            if (dated)
                dates.push_back(ZvDate::FromQDate(first.addDays(i)));
        }
        plan->SetSessions(ranges, dates);
        return plan;
    }

    // The outer calendar table of the month whose checkpoint is given.
    RvTable* MonthTable(const QString& month)
    {
        // The search for the table starts at the checkpoint's own item, since the table may carry
        // the checkpoint itself. The result is null when the month is missing, so callers assert
        // it before use.
        auto& items = doc.Main().Items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].checkpoint && items[i].checkpoint->name == month)
                for (size_t j = i; j < items.size(); ++j)
                    if (items[j].table)
                        return items[j].table.get();
        return nullptr;
    }

    std::vector<TFakeCheck*> Checks()
    {
        // The boxes come in document order, which is session order here. A control of another type
        // would give a null entry instead of being left out.
        std::vector<TFakeCheck*> checks;
        for (RvItem* item : Items(doc.Main(), [](const RvItem& i) { return i.styleNo == RvItemControl; }))
            checks.push_back(dynamic_cast<TFakeCheck*>(item->control.data()));
        return checks;
    }

    RvDocument doc;
};

TEST_F(PlanRender, CalendarSpansTheMonthsOfThePlan)
{
    auto plan = MakePlan(10, Day(2011, 1, 30));
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    RvTable* january = MonthTable("bkm-2011-01");
    RvTable* february = MonthTable("bkm-2011-02");
    ASSERT_TRUE(january && february);
    EXPECT_TRUE(FindItem(doc.Main(), QLocale().standaloneMonthName(2) + " 2011"));

    // January 2011 starts on a Saturday: the 30th is a Sunday in the 6th row.
    EXPECT_EQ(january->RowCount(), 7);
    EXPECT_EQ(january->Cell(0, 0)->Part.Item(0).text, ReadingPlanUtils::WeekdayNames()[0]);
    // Columns count from Monday as 0, so 1 January is in column 5. The 30th lies 29 days later: 5
    // + 29 = 34, which is week 4, column 6, and the weekday row on top makes it row 5. In all 5 +
    // 31 = 36 places need six weeks, hence the seven rows.
    RvCell* jan30 = january->Cell(5, 6);
    ASSERT_TRUE(jan30->Part.Item(0).table);
    RvTable& day = *jan30->Part.Item(0).table;
    EXPECT_EQ(day.Cell(0, 0)->Part.Item(0).text, "30");
    EXPECT_EQ(JoinedText(day.Cell(1, 0)->Part), "John 1");
    EXPECT_EQ(Texts(january->Cell(1, 5)->Part).join('|'), "1|||") << "a day without session: empty paragraphs";
    EXPECT_FALSE(january->Cell(1, 0)->Background.isNull()) << "days before the 1st are hatched";

    const RvItem* link = FindItem(doc.Main(), QStringLiteral("John 5"));
    ASSERT_TRUE(link);
    // Verse 0 in the id opens the whole chapter, and rpsid is the number of the session the link
    // belongs to.
    EXPECT_EQ(link->tag, "zv://bible.*?id=43.5.0&popup=2&rpsid=5");
    EXPECT_EQ(Checks().size(), 10u) << "one check box per session";
}

TEST_F(PlanRender, February2010IsFourWeeksFromMonday)
{
    auto plan = MakePlan(1, Day(2010, 2, 1));
    SetToday(Day(2010, 2, 1));
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    RvTable* february = MonthTable("bkm-2010-02");
    ASSERT_TRUE(february);
    // 28 days starting on a Monday fill exactly four weeks, and the weekday row is the fifth. This
    // is the case where a spare empty week would show up.
    EXPECT_EQ(february->RowCount(), 5);
    RvCell* first = february->Cell(1, 0);
    ASSERT_TRUE(first->Part.ItemCount() > 0 && first->Part.Item(0).table);
    RvCell* number = first->Part.Item(0).table->Cell(0, 0);
    EXPECT_EQ(number->Part.Item(0).text, "1");
    EXPECT_EQ(number->Part.Item(0).tag, "1") << "today's number is tagged for the golden gradient";
    ASSERT_TRUE(first->Part.Item(0).checkpoint);
    EXPECT_EQ(first->Part.Item(0).checkpoint->name, "bkm-today");
    EXPECT_EQ(first->Color, RvRgb(0xFE, 0xFD, 0xE0));
    EXPECT_EQ(february->Cell(1, 1)->Part.Item(0).table->Cell(0, 0)->Part.Item(0).tag, "0");
}

TEST_F(PlanRender, ListMarksEveryDayAndHatchesDaysWithoutSession)
{
    auto plan = MakePlan(10, Day(2011, 1, 30));
    plan->SetSessionDone(3, true);  // 1 February
    ReadingPlanUtils::RenderPlan(doc, *plan, true);
    RvTable* january = MonthTable("bkm-2011-01");
    RvTable* february = MonthTable("bkm-2011-02");
    ASSERT_TRUE(january && february);
    // A heading row and one row for each day, so row d is day d of the month.
    EXPECT_EQ(january->RowCount(), 32);
    EXPECT_EQ(february->RowCount(), 29);
    // Only the 30th and 31st have sessions in January. The other rows have a background, the
    // hatching, and so are not null.
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ(january->Cell(d, 1)->Background.isNull(), d >= 30) << "January " << d;
    EXPECT_EQ(february->Cell(1, 0)->Color, RvRgb(0xE0, 0xED, 0xCB)) << "a done session colours its row";
    EXPECT_EQ(february->Cell(1, 1)->Color, RvRgb(0xE0, 0xED, 0xCB));
    RvCell* today = february->Cell(3, 0);
    EXPECT_EQ(today->Color, RvRgb(0xFF, 0xE7, 0x76));
    ASSERT_TRUE(today->Part.Item(0).checkpoint);
    EXPECT_EQ(today->Part.Item(0).checkpoint->name, "bkm-today");
    EXPECT_TRUE(today->Part.Item(0).text.endsWith(GlobalUtils::DateToLocalStr(ZvDate::FromQDate(Day(2011, 2, 3)), 1)));
}

TEST_F(PlanRender, PlanWithoutDates)
{
    auto plan = MakePlan(3, {}, false);
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    // A calendar cannot place sessions without dates, so the document holds just a message. The
    // list still works and names the sessions by number.
    EXPECT_EQ(JoinedText(doc.Main()), Translate("rc_rdpc_no_calendar"));

    RvDocument list;
    ReadingPlanUtils::RenderPlan(list, *plan, true);
    ASSERT_EQ(list.Main().ItemCount(), 1);
    RvTable& table = *list.Main().Item(0).table;
    ASSERT_EQ(table.RowCount(), 4);
    EXPECT_EQ(JoinedText(table.Cell(0, 0)->Part), Translate("rc_rdpc_list_sessions"));
    EXPECT_EQ(JoinedText(table.Cell(2, 0)->Part), "Session 2");
    EXPECT_EQ(JoinedText(table.Cell(2, 1)->Part), "  John 2");
    // This document is local to the test and TearDown does not reach it, so its boxes are freed
    // here.
    for (RvItem* item : Items(list.Main(), [](const RvItem& i) { return i.styleNo == RvItemControl; }))
        delete item->control.data();
}

TEST_F(PlanRender, RenderingAgainReusesTheStyles)
{
    auto plan = MakePlan(2, Day(2011, 2, 1));
    doc.Style().AssignStyles(dataMod().rvsBibleDef);
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    const int text = doc.Style().TextStyleCount(), para = doc.Style().ParaStyleCount();
    // The plan adds six text styles to the sheet it finds. Later renderings must find these again
    // instead of appending new ones, or the sheet would grow with each view.
    EXPECT_EQ(text, dataMod().rvsBibleDef.TextStyleCount() + 6);
    // The changed protection makes the existing styles differ from the ones the plan first added;
    // they must be recognised all the same.
    for (RvTextStyle& s : doc.Style().TextStyles)
        s.protection = RvProtect::ReadOnlySet;  // a read-only topic was shown meanwhile
    // The loop renders list, calendar, list, so both forms have to make do with the same styles.
    for (int i = 0; i < 3; ++i)
        ReadingPlanUtils::RenderPlan(doc, *plan, i % 2 == 0);
    EXPECT_EQ(doc.Style().TextStyleCount(), text);
    EXPECT_EQ(doc.Style().ParaStyleCount(), para);
    const RvItem* link = FindItem(doc.Main(), QStringLiteral("John 1"));
    ASSERT_TRUE(link);
    EXPECT_EQ(StyleOf(doc, *link).name, "Normal Text Link");
}

TEST_F(PlanRender, DayNumbersArePaintedByThePlansPainter)
{
    // Counts the calls that reach the painter set before the plan was rendered.
    int earlier = 0;
    doc.Style().Hooks.OnDrawParaBack = [&](QPainter&, const QRect&, const RvPart&, int, bool&) { ++earlier; };
    auto plan = MakePlan(1, Day(2011, 2, 3));
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    ReadingPlanUtils::RenderPlan(doc, *plan, false);  // the painter is installed once
    RvTable* february = MonthTable("bkm-2011-02");
    ASSERT_TRUE(february);
    // 3 February 2011 is a Thursday in the first week: row 1, column 3. The number is in the top
    // cell of the day's own table.
    RvPart& number = february->Cell(1, 3)->Part.Item(0).table->Cell(0, 0)->Part;
    QImage canvas(40, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    bool doDefault = true;
    doc.Style().Hooks.OnDrawParaBack(painter, QRect(10, 5, 20, 10), number, 0, doDefault);
    // False tells the caller that the background is already painted. For the day number the
    // earlier painter is not called at all.
    EXPECT_FALSE(doDefault);
    EXPECT_EQ(earlier, 0);
    doDefault = true;
    doc.Style().Hooks.OnDrawParaBack(painter, QRect(0, 0, 10, 10), doc.Main(), 0, doDefault);
    EXPECT_TRUE(doDefault) << "other paragraphs go to the painter the sheet had before";
    EXPECT_EQ(earlier, 1);
}

TEST_F(PlanRender, ClickingADoneCheckBox)
{
    TMainWindow main;
    auto plan = MakePlan(2, Day(2011, 2, 3));  // today and tomorrow
    ReadingPlanUtils::RenderPlan(doc, *plan, false);
    std::vector<TFakeCheck*> checks = Checks();
    ASSERT_EQ(checks.size(), 2u);
    TFakeCheck& today = *checks[0];
    TFakeCheck& tomorrow = *checks[1];
    EXPECT_TRUE(today.IsToday);
    EXPECT_EQ(today.Hint, Translate("rc_rdpc_check_tip"));
    ASSERT_TRUE(today.ContentCell && today.DateCell);

    // Done colours both the content and the date cell green. The second click has to bring back
    // the colour the cell had in this view, which is light yellow for today and none for another
    // day.
    today.Click();
    EXPECT_TRUE(plan->GetSession(1).Done);
    EXPECT_EQ(today.ContentCell->Color, RvRgb(0xE0, 0xED, 0xCB));
    EXPECT_EQ(today.DateCell->Color, RvRgb(0xE0, 0xED, 0xCB));
    today.Click();
    EXPECT_EQ(today.ContentCell->Color, RvRgb(0xFE, 0xFD, 0xE0)) << "today turns light yellow again";
    tomorrow.Click();
    tomorrow.Click();
    EXPECT_EQ(tomorrow.ContentCell->Color, RvColorNone) << "another day loses its colour";
    EXPECT_EQ(tomorrow.Back, tomorrow.ViewColor);
    EXPECT_EQ(main.heard, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {2, true}, {2, false}}));

    // Done elsewhere: the view's box follows.
    TReadingPlanSession done = plan->GetSession(2);
    // Only this copy is changed. SyncDoneCheckbox is not given the plan, so the plan's own session
    // becomes done through the click handling of the box.
    done.Done = true;
    ReadingPlanUtils::SyncDoneCheckbox(doc, done);
    EXPECT_TRUE(tomorrow.Checked());
    EXPECT_TRUE(plan->GetSession(2).Done);

    // A file that refuses the change: the box goes back, nobody hears of a change, and
    // the user is told why.
    QStringList& boxes = StartCore();
    boxes.clear();
    const size_t heard = main.heard.size();
    // Both kinds of write are blocked, so the test does not depend on which one stores the state.
    // Temporary triggers belong to the connection and are not written to the plan file.
    for (const char* change : {"insert", "update"})
        sql_exec(plan->Db, QByteArray("create temp trigger refuse_") + change + " before " + change
                               + " on instance begin select raise(abort, 'read-only'); end");
    // Today's session was left not done by the two clicks above, so this click tries to mark it
    // done and everything has to end up as it was.
    today.Click();
    EXPECT_FALSE(today.Checked());
    EXPECT_FALSE(plan->GetSession(1).Done);
    EXPECT_EQ(today.ContentCell->Color, RvRgb(0xFE, 0xFD, 0xE0));
    EXPECT_EQ(main.heard.size(), heard);
    EXPECT_EQ(boxes, QStringList{Translate("rc_rdp_updateerr")});
}

TBCVRs Ranges(std::initializer_list<const char*> texts)
{
    TBCVRs ranges;
    for (const char* t : texts)
        ranges.push_back(StrToBcvr(t));
    return ranges;
}

// One string for each session, with its ranges joined by semicolons. A session without passages
// gives an empty string, so empty days stay visible in a comparison.
QStringList Storage(const TBCVRsArray& sessions)
{
    QStringList out;
    for (const TBCVRs& s : sessions) {
        QStringList ranges;
        for (const TBCVR& r : s)
            ranges << QString::fromLatin1(BcvrToStr(r));
        out << ranges.join(';');
    }
    return out;
}

TEST(PlanSplit, ByDaysAndBySize)
{
    StartCore();
    TBCVRsArray result;
    // Genesis 1 to 3 has 31 + 25 + 24 = 80 verses, shared out as 27, 27 and 26. With 0 as the last
    // argument a session may end inside a chapter; with 1, as further down, the sessions end with
    // a chapter.
    ReadingPlanUtils::SplitByDays(Ranges({"1.1.0-1.3.0"}), 3, result, 0);
    EXPECT_EQ(Storage(result), QStringList({"1.1.1-1.1.27", "1.1.28-1.2.23", "1.2.24-1.3.24"}));

    // Jude has 25 verses for 50 days, so every second day is empty instead of the plan ending
    // early. Entry 48 holds the last verse.
    ReadingPlanUtils::SplitByDays(Ranges({"65.1.0"}), 50, result, 0);
    ASSERT_EQ(result.size(), 50u);
    for (size_t i = 0; i < result.size(); ++i)
        EXPECT_EQ(result[i].size(), i % 2 == 0 ? 1u : 0u) << i;
    EXPECT_EQ(Storage(result)[48], "65.1.25");

    // Ten psalms at three a session give 3, 3, 3 and 1; the rest gets a session of its own.
    ReadingPlanUtils::SplitBySize(Ranges({"19.1.0-19.10.0"}), 3, result, 1);
    EXPECT_EQ(Storage(result), QStringList({"19.1.1-19.3.8", "19.4.1-19.6.10", "19.7.1-19.9.20", "19.10.1-19.10.18"}));

    ReadingPlanUtils::SplitByDays(Ranges({"1.2.0", "1.1.0"}), 2, result, 1);
    EXPECT_EQ(Storage(result), QStringList({"1.2.1-1.2.25", "1.1.1-1.1.31"})) << "passage order is kept";
    ReadingPlanUtils::SplitByDays(Ranges({"1.2.0", "1.1.0"}), 1, result, 1);
    EXPECT_EQ(Storage(result), QStringList({"1.2.1-1.2.25;1.1.1-1.1.31"})) << "a session may hold two ranges";

    // The result still holds sessions from the call before, so an empty list also shows that old
    // content is cleared when the number is zero or negative.
    for (const int bad : {0, -1}) {
        ReadingPlanUtils::SplitByDays(Ranges({"1.1.0"}), bad, result, 0);
        EXPECT_TRUE(result.empty());
        ReadingPlanUtils::SplitBySize(Ranges({"1.1.0"}), bad, result, 0);
        EXPECT_TRUE(result.empty());
    }
    ReadingPlanUtils::SplitByDays(Ranges({"1.2.5-1.2.1"}), 3, result, 0);
    EXPECT_TRUE(result.empty()) << "a passage ending before its start adds nothing";
}

TEST(PlanSplit, SessionLinksAndTexts)
{
    StartCore();
    EXPECT_EQ(ReadingPlanUtils::PassageText("43.3.1-43.3.36"), "John 3") << "a whole chapter shows as a chapter";
    // John 3 has 36 verses, so verses 1 to 21 are only a part and are written out, while 1 to 36
    // above shortens to the chapter.
    EXPECT_EQ(ReadingPlanUtils::PassageText("43.3.1-43.3.21"), "John 3:1-21");
    EXPECT_EQ(ReadingPlanUtils::PassageText("garbage"), "");
}

} // namespace
