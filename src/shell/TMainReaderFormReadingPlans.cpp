// Reading plans in the main window: "New Bible Reading Plan..." (the wizard, then the new
// plan placed and shown in a study pane), the Daily Readings window (made once, shown from
// the command, from its own request for a new plan and at start-up when due), and the
// readings following every change of a session's done state.
#include <QAction>
#include <QPointer>
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "TfrmDailyReading.h"
#include "TfrmNewReadingPlan.h"
#include "zvMessages.h"

void TMainReaderForm::CreateReadingPlanCommands()
{
    connect(actNewReadingPlan, &QAction::triggered, this, [this] { actNewReadingPlanExecute(); });
    connect(actDailyReading, &QAction::triggered, this, [this] { ShowDailyReading(); });
    OnDailyReadings = [this] {
        if (TfrmDailyReading::ShouldShowDailyReading())
            ShowDailyReading();
    };
}

TfrmDailyReading* TMainReaderForm::DailyReading(bool create)
{
    if (!m_dailyReading && create) {
        auto* window = new TfrmDailyReading(this);
        // A window of its own (no owner) that still ends with the main window.
        connect(this, &QObject::destroyed, window, [window] { delete window; });
        window->OnBookVerseClick = [this](QObject*, int first, int last, TVolume* volume,
                                          const TReadingPlanSession& session) {
            // The plan's own bars mark the passage.
            (void)last;
            ShowVerses(VerseIndexToVsRefArray(first), true, session, volume);
            raise();
            activateWindow();
        };
        window->OnBookTopicClick = [this](QObject* sender, TModule* module, int topicId, const QString& anchor) {
            if (TModulePtr shared = SharedModule(module))
                RouteBookTopic(sender, shared, nullptr, anchor.toUtf8(), topicId);
        };
        m_dailyReading = window;
    }
    return m_dailyReading;
}

void TMainReaderForm::ShowDailyReading()
{
    TfrmDailyReading* window = DailyReading(true);
    if (window->isVisible())
        window->RenderReadings();
    window->show();
    window->raise();
    window->activateWindow();
}

void TMainReaderForm::RenderDailyReadingIfShown()
{
    if (m_dailyReading && m_dailyReading->isVisible())
        m_dailyReading->RenderReadings();
}

void TMainReaderForm::actNewReadingPlanExecute()
{
    TfrmNewReadingPlan* wizard = TfrmNewReadingPlan::Instance(this);
    if (wizard->exec() != QDialog::Accepted || !wizard->NewPlan)
        return;
    const TModulePtr plan = wizard->NewPlan;
    wizard->NewPlan.reset();
    if (OnResetPlaceAnswers)
        OnResetPlaceAnswers();
    if (ModuleManager() && !ModuleManager()->ContainsModule(plan.get()))
        ModuleManager()->AddModule(plan);
    if (OnPlaceNewModule) {
        OnPlaceNewModule(plan, false);
    } else {
        // Without the general placement the plan goes to the active study pane (made when
        // there is none), as a tab of its own.
        TfmBookView* pane = GetActiveStudyPane();
        if (!pane)
            pane = NewBookPane();
        if (pane)
            pane->EnsureModuleTab(plan);
    }
    for (TfmBookView* pane : GetStudyPanes()) {
        if (pane->Module == plan) {
            pane->TryShowTopic(plan, 1, false, false);
            break;
        }
    }
    RenderDailyReadingIfShown();
}

bool TMainReaderForm::ReadingPlanEvent(QEvent* e)
{
    if (e->type() != ZvMessages::WM_NEW_READING_PLAN)
        return false;
    if (actNewReadingPlan->isVisible())
        actNewReadingPlan->trigger();
    return true;
}
