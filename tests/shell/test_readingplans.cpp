// Reading plans in the running program: the commands are offered, the wizard makes a plan
// that a study pane then shows, the Daily Readings window asks for a new plan, opens at
// start-up when set, and follows a session ticked in the Bible pane; a person who reads
// today's chapters finds the next ones the next day.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include "RvDocument.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "../modules/TestPlanClock.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "TfrmDailyReading.h"
#include "TfrmNewReadingPlan.h"
#include "ReadingPlanUtils.h"
#include "zvLinkLabel.h"
#include "zvMessages.h"

namespace {

class ReadingPlansInWindow : public PortableProgram {
protected:
    ZvTest::TTestPlanClock clock{QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC)};
    static void Click(QWidget* w)
    {
        // Near the left edge: an option reacts on its box and caption only.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
        QCoreApplication::processEvents();
    }
    // Answers the wizard once it shows: a custom plan of the whole Bible in a year.
    static void MakeWholeBiblePlanWhenAsked()
    {
        // The wizard runs its own event loop: wait for it to show.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            TfrmNewReadingPlan* w = TfrmNewReadingPlan::Existing();
            if (!w || !w->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            Click(w->optCreateCustomReadingPlan);
            Click(w->cmdNext);  // the first preset: Genesis to Revelation
            Click(w->cmdNext);
            Click(w->cmdNext);
            Click(w->cmdCreatePlan);
            if (w->isVisible())
                w->reject();
        });
        poll->start();
    }
    static TReadingPlan* FindPlan()
    {
        for (const TModulePtr& m : ModuleManager()->Modules())
            if (auto* plan = dynamic_cast<TReadingPlan*>(m.get()))
                return plan;
        return nullptr;
    }
    // The done boxes of the session in the study panes that show the plan.
    static std::vector<TDoneCheckState*> DoneBoxes(TMainReaderForm* main, TReadingPlan* plan, int32_t sid)
    {
        // Boxes of an earlier rendering wait for their deferred deletion: only the shown ones count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<TDoneCheckState*> found;
        for (TfmBookView* pane : main->GetStudyPanes())
            if (pane->Module.get() == plan)
                for (QObject* o : pane->findChildren<QObject*>())
                    if (auto* box = dynamic_cast<TDoneCheckState*>(o); box && box->Sid == sid)
                        found.push_back(box);
        return found;
    }
};

TEST_F(ReadingPlansInWindow, TheWizardsPlanOpensInAStudyPane)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(main->actNewReadingPlan->isVisible());
    EXPECT_TRUE(main->actDailyReading->isVisible());
    MakeWholeBiblePlanWhenAsked();
    main->actNewReadingPlan->trigger();
    TReadingPlan* plan = FindPlan();
    ASSERT_NE(plan, nullptr) << boxes.join('\n').toStdString();
    EXPECT_EQ(plan->GetSessions(true).size(), 365u);
    bool shown = false;
    for (TfmBookView* pane : main->GetStudyPanes())
        shown = shown || pane->Module.get() == plan;
    EXPECT_TRUE(shown);
    CloseAndStop();
}

TEST_F(ReadingPlansInWindow, AReaderTicksTodaysChaptersAndFindsTomorrowsNextDay)
{
    TMainReaderForm* main = StartShown();
    MakeWholeBiblePlanWhenAsked();
    // The Daily Readings window asks the main window for the new plan.
    main->ShowDailyReading();
    TfrmDailyReading* daily = main->DailyReading(false);
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->isVisible());
    Click(daily->lblNewPlan);
    QCoreApplication::processEvents();
    TReadingPlan* plan = FindPlan();
    ASSERT_NE(plan, nullptr) << boxes.join('\n').toStdString();
    const TReadingPlanSession today = plan->GetTodaySession();
    ASSERT_NE(today.Sid, 0);
    const QByteArray link = DailyReadingLinks::PassageLink(QString(), today.Passages.front(), today.Sid, plan->Id);
    ASSERT_TRUE(RvPlainText::FromDocument(daily->reader->Document()).contains(plan->GetDisplayName()));

    // Today's passage opens in the Bible pane with the plan's bars.
    daily->readerJump(link);
    TfmBibleView* bible = main->GetActiveBiblePane();
    ASSERT_NE(bible, nullptr);
    EXPECT_EQ(bible->ReadingPlanSession.Sid, today.Sid);
    EXPECT_EQ(bible->ReadingPlanSession.Plan, plan);
    EXPECT_EQ(bible->GetVerseAbsolute(), 1);

    // Ticked in the Bible pane: the plan, the day's record, the study pane and the readings follow.
    // The study pane ticks the box it shows; it does not render the plan again.
    const std::vector<TDoneCheckState*> boxesBefore = DoneBoxes(main, plan, today.Sid);
    ASSERT_FALSE(boxesBefore.empty()) << "the new plan shows in a study pane";
    bible->readerJump("cmd:rpDone");
    QCoreApplication::processEvents();
    EXPECT_TRUE(plan->GetSession(today.Sid).Done);
    EXPECT_EQ(GetConfig()->ReadString("DailyReading", plan->Id + ".last.done", QString()), QStringLiteral("2025-01-01"));
    const std::vector<TDoneCheckState*> todaysBoxes = DoneBoxes(main, plan, today.Sid);
    EXPECT_EQ(todaysBoxes, boxesBefore) << "the same boxes, not a new rendering";
    for (TDoneCheckState* box : todaysBoxes)
        EXPECT_TRUE(box->Checked());
    EXPECT_FALSE(RvPlainText::FromDocument(daily->reader->Document()).contains(plan->GetDisplayName()))
        << "read today: left out of the unread list";

    // The next day the next chapters are due.
    clock.At = QDateTime(QDate(2025, 1, 2), QTime(7, 0), Qt::UTC);
    main->ShowDailyReading();
    const TReadingPlanSession tomorrow = plan->GetTodaySession();
    EXPECT_EQ(tomorrow.Sid, plan->GetSessions(false)[1].Sid);
    EXPECT_FALSE(tomorrow.Done);
    const QString text = RvPlainText::FromDocument(daily->reader->Document());
    EXPECT_TRUE(text.contains(plan->GetDisplayName()));
    EXPECT_TRUE(text.contains(ReadingPlanUtils::PassageText(tomorrow.Passages.front()))) << text.toStdString();

    // Tomorrow's reading ticked in the study pane: the Bible pane's bars follow.
    daily->readerJump(DailyReadingLinks::PassageLink(QString(), tomorrow.Passages.front(), tomorrow.Sid, plan->Id));
    ASSERT_EQ(bible->ReadingPlanSession.Sid, tomorrow.Sid);
    EXPECT_FALSE(bible->ReadingPlanSession.Done);
    const std::vector<TDoneCheckState*> tomorrowsBoxes = DoneBoxes(main, plan, tomorrow.Sid);
    ASSERT_FALSE(tomorrowsBoxes.empty());
    tomorrowsBoxes.front()->SetChecked(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(plan->GetSession(tomorrow.Sid).Done);
    EXPECT_TRUE(bible->ReadingPlanSession.Done);
    CloseAndStop();
}

TEST_F(ReadingPlansInWindow, TheReadingsOpenAtStartUpWhenSet)
{
    struct Case {
        const char* name;
        int mode;
        bool shown;
    };
    const Case cases[] = {{"every start", 3, true}, {"never", 4, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Start());
        GetConfig()->WriteInteger("DailyReading", "startup.mode", c.mode);
        TMainReaderForm* main = Show();
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        TfrmDailyReading* daily = main->DailyReading(false);
        EXPECT_EQ(daily && daily->isVisible(), c.shown) << c.name;
        CloseAndStop();
    }
}

} // namespace
