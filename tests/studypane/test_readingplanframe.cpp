// The reading plan's progress frame (figures, table, pie, catch up and restart) and the
// done check box widget, also as the topic renderer embeds them.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include "../modules/TestPlanClock.h"
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "RvBookUtil.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "TDoneCheckbox.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TfmReadingPlanProperties.h"
#include "TReadingPlanControls.h"

using namespace RenderTest;

namespace {

// Fixture for the progress frame: a test builds a plan from passages with MakePlan, marks sessions
// done, and gives the plan either to a TfmReadingPlanProperties of its own or to the topic
// renderer, alone or inside a TfmBookView. Results are read back as plain text through Table, from
// the chart's counts and from the buttons. Tests that render topics call ProvidePlanControls
// first, because the renderer takes its embedded widgets from there.
class PlanFrame : public ::testing::Test {
protected:
    void SetUp() override { StartCore().clear(); }
    // The study pane's widgets in plan documents, as the program provides them.
    void ProvidePlanControls() { ZvTest::Provide<IReadingPlanControls>(&controls); }

    // Today is 3 February 2011 for the plan code. MakePlan dates session 1 on 1 February, so in a
    // dated plan of three the second session is a day old and the third is due today.
    ZvTest::TTestPlanClock clock{QDateTime(QDate(2011, 2, 3), QTime(9, 0))};
    // A fixture member, so it outlives the panes and readers that the tests keep as locals.
    TReadingPlanControls controls;

    std::shared_ptr<TReadingPlan> MakePlan(const std::vector<const char*>& passages, bool dated)
    {
        auto plan = TReadingPlan::CreateNew(ZvTest::MakeTempDir("plan") + "/p.rpl.zvm", {.Title = QStringLiteral("P")});
        TBCVRsArray sessions;
        std::vector<TDateTime> dates;
        for (size_t i = 0; i < passages.size(); ++i) {
            sessions.push_back({StrToBcvr(passages[i])});
            if (dated)
                dates.push_back(ZvDate::FromQDate(QDate(2011, 2, 1).addDays(qint64(i))));
        }
        plan->SetSessions(sessions, dates);
        return plan;
    }

    // Tests look for phrases in the text alone, so the layout of the table and the order of its
    // rows stay free to change.
    static QString Table(TfmReadingPlanProperties& frame)
    {
        return RvPlainText::FromDocument(frame.Reader()->Document());
    }
};

TEST_F(PlanFrame, FiguresCountVersesAndChapters)
{
    // One verse; a passage over a chapter boundary (John 1:51-2:2); a whole chapter.
    auto plan = MakePlan({"43.3.16", "43.1.51-43.2.2", "43.4.0"}, true);
    plan->SetSessionDone(1, true);
    const TPlanProgress p = ComputePlanProgress(*plan);
    EXPECT_EQ(p.Sessions, 3);
    EXPECT_EQ(p.Done, 1);
    // John 1 ends at verse 51, so 1:51 to 2:2 holds 1:51, 2:1 and 2:2; John 4 has 54 verses. The
    // total is 58.
    EXPECT_EQ(p.Verses, 1 + 3 + 54);
    EXPECT_EQ(p.DoneVerses, 1);
    // A passage counts each chapter it touches, even for a single verse. The four chapters here
    // are all different, so the test says nothing about a chapter read twice.
    EXPECT_EQ(p.Chapters, 1 + 2 + 1);
    EXPECT_EQ(p.DoneChapters, 1);
    EXPECT_EQ(p.First, QDate(2011, 2, 1));
    EXPECT_EQ(p.Last, QDate(2011, 2, 3));

    TfmReadingPlanProperties frame;
    frame.LoadPlan(plan.get());
    const QString table = Table(frame);
    EXPECT_TRUE(table.contains("1 of 3 sessions read")) << table.toStdString();
    // 58 verses over 3 sessions give 19.33, shown as 19.
    EXPECT_TRUE(table.contains("1 of 58 verses read (about 19 verses a session)"));
    EXPECT_TRUE(table.contains(Translate("rc_rdp_finishon")));
    // The shares are of sessions, 1 / 3 and 2 / 3; by verses the first would be 1 / 58, below 2%.
    EXPECT_TRUE(table.contains("33.3%"));
    EXPECT_TRUE(table.contains("66.7%"));
    EXPECT_EQ(frame.Chart()->Done(), 1);
    EXPECT_EQ(frame.Chart()->Remaining(), 2);
    EXPECT_TRUE(frame.CatchUpButton()->isEnabled());
}

TEST_F(PlanFrame, TheStudyPaneShowsTheFrameWithTheChartsLabels)
{
    ProvidePlanControls();
    auto plan = MakePlan({"1.1.0", "1.2.0", "1.3.0"}, true);
    plan->SetSessionDone(2, true);
    plan->LoadTopics(0);
    {
        TfmBookView pane;
        pane.resize(800, 600);
        pane.show();
        pane.SetModules({plan});
        pane.ShowTopic(3, plan);
        // Handling an event can post further ones, such as layout after showing, so several passes
        // run before anything is measured.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        auto* frame = pane.reader->viewport()->findChild<TfmReadingPlanProperties*>();
        ASSERT_TRUE(frame) << "the frame lives in the pane's reader";
        EXPECT_TRUE(frame->isVisible());
        EXPECT_GE(frame->width(), 440);
        EXPECT_EQ(frame->Chart()->Labels(), (QStringList{QStringLiteral("Completed (1)"), QStringLiteral("Remaining (2)")}));
        EXPECT_TRUE(Table(*frame).contains("1 of 3 sessions read"));

        // A plan's topics have no context menu.
        QTreeView* tree = pane.fmTopics->vt;
        const QModelIndex row = pane.fmTopics->Model()->FindTopic(1);
        ASSERT_TRUE(row.isValid());
        // The click goes to the native window rather than to the tree, so Qt itself picks the
        // widget under the point, as for a real mouse. That needs the row's centre in window
        // coordinates.
        QTest::mouseClick(pane.window()->windowHandle(), Qt::RightButton, {},
                          tree->viewport()->mapTo(pane.window(), tree->visualRect(row).center()));
        QApplication::processEvents();
        EXPECT_EQ(pane.TopicId, 1) << "the clicked topic is shown";
        EXPECT_FALSE(pane.popupCtxTopicsTree->isVisible());
    }
}

// Regression: marking a session rendered the plan again at its top.
TEST_F(PlanFrame, AMarkedSessionLeavesThePlanWhereItWasScrolled)
{
    ProvidePlanControls();
    auto plan = MakePlan(std::vector<const char*>(200, "43.3.16"), true);
    plan->LoadTopics(0);
    TfmBookView pane;
    pane.resize(800, 600);
    pane.show();
    pane.SetModules({plan});
    pane.ShowTopic(2, plan);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    QScrollBar* bar = pane.reader->verticalScrollBar();
    // Without a real scroll range the halfway value would be near 0 and a jump to the top would go
    // unnoticed.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    plan->SetSessionDone(100, true);
    TReadingPlanSession session;
    session.Plan = plan.get();
    session.Sid = 100;
    session.Done = true;
    pane.RefreshPlanSession(session);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(bar->value(), scrolled);
}

// Regression: the calendar took only the left part of the pane under a month title that
// spans it.
TEST_F(PlanFrame, TheCalendarSpansThePaneInSevenEvenColumns)
{
    ProvidePlanControls();
    auto plan = MakePlan({"43.1.0", "43.2.0", "43.3.0"}, true);
    plan->LoadTopics(0);
    TfmBookView pane;
    pane.resize(900, 600);
    pane.show();
    pane.SetModules({plan});
    pane.ShowTopic(1, plan);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    RvTable* month = nullptr;
    for (RvItem& item : pane.reader->Document().Main().Items)
        if (!month && item.table)
            month = item.table.get();
    ASSERT_NE(month, nullptr) << "the plan shows as a calendar";
    ASSERT_EQ(month->ColCount(), 7);
    // Where each weekday's name starts: the names are centred in their columns.
    std::vector<int> centres;
    for (int c = 0; c < 7; ++c) {
        const QRect r = pane.reader->ItemRect(&month->Cell(0, c)->Part, 0);
        ASSERT_FALSE(r.isNull()) << "weekday " << c;
        centres.push_back(r.left());
    }
    const int width = pane.reader->viewport()->width();
    // In a viewport 880 pixels wide seven even columns are about 125 wide, so the last begins near
    // 754, past the limit of 660.
    EXPECT_GT(centres.back(), width * 3 / 4) << "the last weekday sits at the right, view " << width;
    const int step = (centres.back() - centres.front()) / 6;
    // The names differ in length, so their left edges stray a little from an even grid. With a
    // step of 126 the allowance is 126 / 4 + 8, or 39 pixels.
    for (int c = 1; c < 7; ++c)
        EXPECT_NEAR(centres[size_t(c)] - centres[size_t(c - 1)], step, step / 4 + 8) << "weekday " << c;
}

TEST_F(PlanFrame, UndatedPlanShowsItsCreationDateAndCannotCatchUp)
{
    auto plan = MakePlan({"1.1.0", "1.2.0"}, false);
    plan->SetSessionDone(1, true);
    plan->SetSessionDone(2, true);
    TfmReadingPlanProperties frame;
    frame.LoadPlan(plan.get());
    const QString table = Table(frame);
    EXPECT_TRUE(table.contains(Translate("rc_rdp_prev_starton"))) << table.toStdString();
    EXPECT_FALSE(table.contains(Translate("rc_rdp_finishon")));
    EXPECT_TRUE(table.contains("100.0%"));
    EXPECT_TRUE(table.contains("0.0%"));
    EXPECT_EQ(frame.Chart()->Remaining(), 0) << "one visible slice";
    EXPECT_EQ(frame.Chart()->Labels(), (QStringList{QStringLiteral("Completed (2)"), QStringLiteral("Remaining (0)")}));
    EXPECT_FALSE(frame.CatchUpButton()->isEnabled());
}

TEST_F(PlanFrame, RestartAsksFirst)
{
    auto plan = MakePlan({"1.1.0", "1.2.0"}, true);
    plan->SetSessionDone(1, true);
    TfmReadingPlanProperties frame;
    frame.LoadPlan(plan.get());
    int answer = IDNO;
    // The handler captures answer by reference, so assigning to the variable changes the reply to
    // the next box.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest&) { return answer; });
    frame.RestartButton()->click();
    EXPECT_TRUE(plan->GetSession(1).Done) << "No changes nothing";
    EXPECT_EQ(frame.Chart()->Done(), 1);
    answer = IDYES;
    frame.RestartButton()->click();
    EXPECT_FALSE(plan->GetSession(1).Done);
    EXPECT_EQ(frame.Chart()->Done(), 0) << "the frame shows the restarted plan";
    // Replaces the handler before answer goes out of scope, as it would otherwise keep a reference
    // to a dead local.
    ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return IDOK; });
}

TEST_F(PlanFrame, TopicRendererEmbedsTheFrameAndRealCheckBoxes)
{
    ProvidePlanControls();
    auto plan = MakePlan({"1.1.0", "1.2.0"}, true);
    plan->LoadTopics(0);
    RvReader reader;
    ASSERT_TRUE(RvBookUtil::RenderTopic(reader.Document(), nullptr, plan.get(), 3, {}, RvBookUtil::StudyPaneFlags));
    const RvItem& item = reader.Document().Main().Item(0);
    auto* frame = qobject_cast<TfmReadingPlanProperties*>(item.control.data());
    ASSERT_TRUE(frame);
    EXPECT_GE(item.controlWidth, 440);
    EXPECT_EQ(frame->Chart()->Remaining(), 2);

    RvReader calendar;
    RvBookUtil::RenderTopic(calendar.Document(), nullptr, plan.get(), 1, {}, RvBookUtil::StudyPaneFlags);
    auto boxes = Items(calendar.Document().Main(), [](const RvItem& i) { return i.styleNo == RvItemControl; });
    ASSERT_EQ(boxes.size(), 2u);
    auto* box = qobject_cast<TDoneCheckbox*>(boxes[1]->control.data());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Sid, 2);
    // One click writes through to the plan and recolours the session's cell at once, without
    // rendering the topic again from here.
    box->Click();
    EXPECT_TRUE(plan->GetSession(2).Done);
    EXPECT_EQ(box->ContentCell->Color, RvRgb(0xE0, 0xED, 0xCB));
    // The readers are not shown here; the test deletes the embedded widgets itself, while the plan
    // and both documents still exist.
    for (RvItem* b : boxes)
        delete b->control.data();
    delete frame;
}

} // namespace
