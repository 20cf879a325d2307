// Routing between panes for the study panes: verses a study pane asks for shown in the
// Bible panes, module topics taken to the study pane that fits (asking before a pane changes
// what it links or a new pane is made), and reading-plan progress passed to every pane.
#include <QDateTime>
#include "TMainReaderForm.h"
#include "TTntMemIniFile.h"
#include "TfmBookView.h"
#include "MessageBoxTypes.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvPaneFamilies.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

void TMainReaderForm::ShowVerses(const TVsRefArray& refs, bool toVerseTargets, const TReadingPlanSession& session,
                                 TVolume* bible)
{
    TfmBibleView* active = EnsureActiveBiblePane();
    if (!active || refs.empty())
        return;
    auto show = [&](TfmBibleView* pane) {
        if (bible)
            pane->ShowVolume(refs, bible, false);
        else
            pane->ShowPassage(refs);
    };
    bool anyTarget = false;
    if (toVerseTargets) {
        // The panes move together: none of them takes over the window's caption.
        struct TFreeze {
            TFreeze() { CaptionFreeze = true; }
            ~TFreeze() { CaptionFreeze = false; }
        } freeze;
        for (TfmBibleView* pane : GetBiblePanes()) {
            if (!pane->actVerseTarget->isChecked())
                continue;
            anyTarget = true;
            if (session.Sid != 0)
                pane->ReadingPlanSession = session;
            show(pane);
        }
    }
    if (session.Sid != 0)
        active->ReadingPlanSession = session;
    if (!anyTarget)
        show(active);
}

void TMainReaderForm::RouteBookTopic(QObject* sender, const TModulePtr& module, const TTopicSearchWords* search,
                                     const QByteArray& anchor, int32_t topicId)
{
    if (!module) {
        if (TfmBookView* active = GetActiveStudyPane())
            active->ClearSearchMarks();
        return;
    }
    if (!GetActiveStudyPane())
        NewBookPane();
    TfmBookView* active = GetActiveStudyPane();
    if (!active)
        return;
    QList<TfmBookView*> others = GetStudyPanes();
    others.removeAll(active);
    const bool fromBible = qobject_cast<TfmBibleView*>(sender) != nullptr;
    auto tryShow = [&](TfmBookView* p, bool ask, bool selectTab) {
        return p->TryShowTopic(module, topicId, ask, selectTab, search, anchor);
    };
    // Panes that already show the module and link its kind.
    if (tryShow(active, false, false))
        return;
    for (TfmBookView* p : others)
        if (tryShow(p, false, false))
            return;
    // Panes that link the module's kind switch to its tab.
    if (active->IsLinkedFor(module.get(), true) && tryShow(active, false, true))
        return;
    for (TfmBookView* p : others)
        if (p->IsLinkedFor(module.get(), false) && tryShow(p, false, true))
            return;
    // Any pane with a tab for it; a link from a Bible pane asks before it changes what a
    // pane follows.
    for (TfmBookView* p : others)
        if (tryShow(p, fromBible, true))
            return;
    if (tryShow(active, fromBible, true))
        return;
    // No pane has the module: one with a fixed set of tabs may take it in.
    TfmBookView* chosen = nullptr;
    if (fromBible) {
        if (active->UsesFixedLayout(module.get()))
            chosen = active;
        for (TfmBookView* p : GetStudyPanes())
            if (!chosen && p->UsesFixedLayout(module.get()))
                chosen = p;
    } else {
        for (TfmBookView* p : others)
            if (!chosen && p->UsesFixedLayout(module.get()))
                chosen = p;
        if (!chosen && active->UsesFixedLayout(module.get()))
            chosen = active;
    }
    const TFormatArgs title{TFormatArg(module->Title)};
    if (chosen) {
        if (AskOverPane(chosen, TranslateFormat("rc_display_topic_no_view", title))) {
            chosen->EnsureModuleTab(module);
            tryShow(chosen, false, true);
        }
        return;
    }
    if (AppMessageBox(TranslateFormat("rc_display_topic_no_view_create", title), MB_YESNO | MB_ICONQUESTION, this)
        != IDYES)
        return;
    if (TfmBookView* pane = NewBookPane()) {
        pane->SetSingleModuleLayout(module);
        tryShow(pane, false, true);
    }
}

void TMainReaderForm::ReadingPlanProgress(const TReadingPlanSession& session, QObject* sender)
{
    if (session.Done && session.Plan) {
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteString(QStringLiteral("DailyReading"), session.Plan->Id + QStringLiteral(".last.done"),
                             TReadingPlan::Now().date().toString(Qt::ISODate));
    }
    for (TfmBibleView* p : GetBiblePanes())
        if (p != sender)
            p->UpdateReadingSession(session);
    for (TfmBookView* p : GetStudyPanes())
        if (p != sender)
            p->RefreshPlanSession(session);
}
