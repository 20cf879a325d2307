// Reading plans on the bundled Bibles, offscreen: creating a one-year plan of the whole
// Bible from the wizard (schedule, file, sessions stored and checked), the wizard's quick
// information after a change on the schedule page, the preview of a plan of one verse a
// day (31,102 sessions) shown, and the Daily Readings window rendered with five plans.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>

#include "BenchPaneApp.h"
#include "RvBibleUtilOptions.h"
#include "RvReader.h"
#include "IReadingPlanClock.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "TfrmDailyReading.h"
#include "TfrmNewReadingPlan.h"
#include "TfrmRPPreview.h"
#include "zvAppContext.h"

namespace {

// Plans start on a fixed day, so every run makes the same plan.
class TFixedDay final : public IReadingPlanClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2025, 1, 1), QTime(8, 0)); }
};

// Shares one wizard among the benchmarks that use it. The clock, volumes and modules are provided
// before the wizard is made. The constructor leaves it on the schedule page, and each benchmark
// that changes the page or the schedule must put it back, as later ones start from there.
struct TBenchPlans : TBenchPaneApp {
    TAppContext context;
    TFixedDay day;
    std::unique_ptr<TModuleManager> modules;
    TfrmNewReadingPlan* wizard = nullptr;
    TBenchPlans() : TBenchPaneApp("zv_bench_readingplan")
    {
        context.Provide<IReadingPlanClock>(&day);
        context.Provide(volumes.get());
        modules = std::make_unique<TModuleManager>();
        context.Provide(modules.get());
        wizard = TfrmNewReadingPlan::Instance(nullptr);
        wizard->PrepareOpening();
        wizard->show();
        // A custom plan of the whole Bible, finishing in one year, on the schedule page.
        wizard->optCreateCustomReadingPlan->setChecked(true);
        wizard->cmdNextClick();
        // Has to be entered between the two Next clicks: the first leads to the passages page, the
        // second on to the schedule page.
        wizard->memoPassages->setPlainText(QStringLiteral("Gen-Rev"));
        wizard->cmdNextClick();
        QCoreApplication::processEvents();
    }
    // Gives the path without creating the folder; callers run mkpath before they write to it.
    QString Folder() const { return GetUserDataFolder() + "/plans"; }
};

TBenchPlans& Bench()
{
    static TBenchPlans& bench = Bench::Keep<TBenchPlans>();
    return bench;
}

void CreateOneYearWholeBiblePlan(benchmark::State& state)
{
    TBenchPlans& b = Bench();
    TfrmNewReadingPlan* w = b.wizard;
    w->cmdNextClick();  // to the name page
    QDir().mkpath(b.Folder());
    // Starts again at 1 whenever the function is called, and the library may call it several times
    // to settle the iteration count. Names such as year1 can be reused because each round deletes
    // its file.
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = b.Folder() + QStringLiteral("/year%1.rdp.zvm").arg(++n);
        w->PathChosenByUser = true;
        w->txtPath->setText(path);
        w->show();
        state.ResumeTiming();
        w->cmdCreatePlanClick();
        state.PauseTiming();
        // A year from 1 January 2025 has no 29 February, so one session a day gives 365. The null
        // test comes first because the size is read through NewPlan.
        if (!w->NewPlan || w->NewPlan->GetSessions(false).size() != 365)
            state.SkipWithError("the plan was not created with 365 sessions");
        // The wizard's hold on the plan is dropped before its file is deleted.
        w->NewPlan.reset();
        QFile::remove(path);
        state.ResumeTiming();
    }
    // Goes back from the name page to the schedule page, where the next call's cmdNextClick and
    // the quick information benchmark expect the wizard to be.
    w->cmdPrevClick();
    w->show();
}

void QuickInfoOnEachChange(benchmark::State& state)
{
    TBenchPlans& b = Bench();
    TfrmNewReadingPlan* w = b.wizard;
    w->optFinishIn->setChecked(true);
    // A spin box signals only a real change, so the value alternates: from 1 it goes to 2, then
    // back to 1.
    for (auto _ : state)
        w->spinFinishIn->setValue(w->spinFinishIn->value() == 1 ? 2 : 1);  // runs the quick information
    if (!w->lblQuickInfo->text().contains(u'3'))
        state.SkipWithError("no quick information");
    // Restores one year whatever the number of rounds; the plan creation benchmark shares this
    // wizard and checks for 365 sessions.
    w->spinFinishIn->setValue(1);
}

void PreviewEveryVerseADay(benchmark::State& state)
{
    TScheduleSettings s;
    // One line holding one passage, from Genesis 1:1 to Revelation 22:21.
    s.PassageLines = {{MakeBcvr(MakeBcv(1, 1, 1), MakeBcv(66, 22, 21))}};
    s.Start = QDate(2025, 1, 1);
    s.Mode = TScheduleMode::ReadEachTime;
    // The mode, the amount of 1 and the verse unit work together: each session takes a single
    // verse, which gives one session for each of the 31,102 verses.
    s.ReadEachTime = 1;
    s.ReadInVerses = true;
    // Built once ahead of the loop, so the rounds time loading and painting the list and not the
    // scheduling.
    const TPlanSchedule schedule = ReadingPlanSchedule::BuildSchedule(s);
    if (schedule.Sessions.size() != 31102)
        state.SkipWithError("not one session per verse");
    TfrmRPPreview preview;
    for (auto _ : state) {
        preview.LoadSchedule(schedule.Dates, schedule.Sessions);
        preview.show();
        preview.lst->viewport()->repaint();
        state.PauseTiming();
        preview.hide();
        // Emptied with the clock stopped, so each LoadSchedule fills an empty model and the cost
        // of clearing the old rows is left out.
        preview.Model()->Clear();
        state.ResumeTiming();
    }
}

void DailyReadingsWithFivePlans(benchmark::State& state)
{
    TBenchPlans& b = Bench();
    QDir().mkpath(b.Folder());
    TScheduleSettings s;
    s.PassageLines = {{MakeBcvr(MakeBcv(1, 1, 1), MakeBcv(66, 22, 21))}};
    s.Start = QDate(2025, 1, 1);
    std::vector<TModulePtr> plans;
    for (int i = 0; i < 5; ++i) {
        const TPlanSchedule sch = ReadingPlanSchedule::StoredSchedule(ReadingPlanSchedule::BuildSchedule(s));
        const QString path = b.Folder() + QStringLiteral("/daily%1.rdp.zvm").arg(i);
        // The files are not deleted at the end, so a repeated call would find daily0 to daily4
        // still there; CreateNew gets a free path.
        QFile::remove(path);
        auto plan = TReadingPlan::CreateNew(path, {.Title = QStringLiteral("Plan %1").arg(i), .Abbrev = "P", .ContentType = "rvf"});
        std::vector<TDateTime> dates;
        for (const QDate& d : sch.Dates)
            dates.push_back(ZvDate::FromQDate(d));
        // The first four plans get one date per session; the fifth, i == 4, is stored with its
        // sessions and an empty date list.
        plan->SetSessions(sch.Sessions, i == 4 ? std::vector<TDateTime>{} : dates);
        ModuleManager()->AddModule(plan);
        plans.push_back(plan);
    }
    TfrmDailyReading window;
    window.show();
    for (auto _ : state) {
        window.RenderReadings();
        window.reader->viewport()->repaint();
    }
    // Takes the five plans out again, so a repeated call renders five and not ten. The plans
    // vector still holds them, which keeps each pointer valid during the removal.
    for (const TModulePtr& p : plans)
        ModuleManager()->RemoveModule(p.get());
}

} // namespace

BENCHMARK(CreateOneYearWholeBiblePlan)->Unit(benchmark::kMillisecond);
BENCHMARK(QuickInfoOnEachChange)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewEveryVerseADay)->Unit(benchmark::kMillisecond);
BENCHMARK(DailyReadingsWithFivePlans)->Unit(benchmark::kMillisecond);
