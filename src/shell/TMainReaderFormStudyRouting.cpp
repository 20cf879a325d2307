// Routing between panes: verses a study pane asks for shown in the Bible panes, verse links
// sent to the verse targets or the next Bible pane, module topics and looked-up words taken
// to the study pane that fits (asking before a pane changes what it links or a new pane is
// made), and reading-plan progress passed to every pane.
#include <QDateTime>
#include "TMainReaderForm.h"
#include "ISystemInput.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "MessageBoxTypes.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvPaneFamilies.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

void TMainReaderForm::ShowVerses(const TVsRefArray& refs, bool toVerseTargets, const TReadingPlanSession& session,
                                 TVolume* bible, int lastVerse)
{
    TfmBibleView* active = EnsureActiveBiblePane();
    if (!active || refs.empty())
        return;
    const int first = refs.front().VerseIndex;
    // A passage of whole chapters is the chapter shown, not verses to mark.
    bool wholeChapters = true;
    if (first >= 1 && first <= MaxVerseIndex && lastVerse > first) {
        const int chapter = GlobalUtils::VerseIndexToChapterIndex(first);
        wholeChapters = GlobalUtils::VerseIndexToVerse(first) == 1
                        && lastVerse >= ChapterFirstVerse[size_t(chapter)] + VersesPerChapter[size_t(chapter)] - 1;
    }
    auto show = [&](TfmBibleView* pane) {
        if (refs.size() == 1 && lastVerse > first && !wholeChapters)
            pane->ShowRange(first, lastVerse, bible);
        else if (bible)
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
    // A hit chosen in a book search is read in the active study pane when it can take the
    // module in; a link from a study pane rather goes to another pane, so its text stays.
    const bool fromBookSearch = qobject_cast<TfmBookSearch*>(sender) != nullptr;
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
    if (fromBible || fromBookSearch) {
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

void TMainReaderForm::RouteVerseLink(TfmBibleView* sender, TBCV bcv, TVolume* volume, bool& handled)
{
    handled = false;
    const int verseIndex = BcvToVerseIndex(bcv);
    if (verseIndex < 1)
        return;
    const bool ctrl = SystemInput().KeyboardModifiers().testFlag(Qt::ControlModifier);
    auto show = [&](TfmBibleView* pane) {
        if (volume)
            pane->GoToVerseInVolume(verseIndex, volume);
        else
            pane->GoToVerse(verseIndex);
    };
    QList<TfmBibleView*> targets;
    for (TfmBibleView* pane : GetBiblePanes())
        if (pane->actVerseTarget->isChecked())
            targets << pane;
    if (!targets.isEmpty()) {
        // Ctrl overrides the targets: the clicked pane follows its own link.
        if (ctrl)
            return;
        handled = true;
        for (TfmBibleView* pane : targets)
            show(pane);
        return;
    }
    if (!ctrl)
        return;
    // Ctrl without targets sends the verse next door, making a second pane when needed.
    if (GetBiblePanes().size() == 1)
        actNewBibleView->trigger();
    const QList<TfmBibleView*> panes = GetBiblePanes();
    handled = panes.size() > 1;
    if (!handled)
        return;
    const qsizetype at = panes.indexOf(sender);
    show(panes[(at + 1) % panes.size()]);
}

void TMainReaderForm::OpenTopicInBookPane(TfmBookView* sender, const TModulePtr& dictionary, bool ctrlDown,
                                          const QString& word, int32_t topicId)
{
    if (!dictionary)
        return;
    QList<TfmBookView*> others = GetStudyPanes();
    others.removeAll(sender);
    auto tryShow = [&](TfmBookView* p) { return p && p->TryShowTopic(dictionary, topicId, false, true, nullptr, {}); };
    // With Ctrl the pane the word came from goes first; otherwise the word goes elsewhere
    // when another pane has the dictionary, so the text looked up from stays in view.
    if (ctrlDown && tryShow(sender)) {
        sender->SyncToWord(word, false);
        return;
    }
    for (TfmBookView* p : others)
        if (tryShow(p)) {
            p->SyncToWord(word, true);
            return;
        }
    if (!ctrlDown && tryShow(sender)) {
        sender->SyncToWord(word, false);
        return;
    }
    TfmBookView* active = GetActiveStudyPane();
    const bool activeFixed = active && active->UsesFixedLayout(dictionary.get());
    TfmBookView* chosen = nullptr;
    if (!ctrlDown || !activeFixed) {
        for (TfmBookView* p : others)
            if (!chosen && p->UsesFixedLayout(dictionary.get()))
                chosen = p;
    } else {
        chosen = active;
    }
    if (!chosen && activeFixed)
        chosen = active;
    const TFormatArgs title{TFormatArg(dictionary->Title)};
    if (chosen) {
        if (AskOverPane(chosen, TranslateFormat("rc_display_topic_no_view", title))) {
            chosen->EnsureModuleTab(dictionary);
            tryShow(chosen);
            chosen->SyncToWord(word, false);
        }
        return;
    }
    if (AppMessageBox(TranslateFormat("rc_display_topic_no_view_create", title), MB_YESNO | MB_ICONQUESTION, this)
        != IDYES)
        return;
    if (TfmBookView* pane = NewBookPane()) {
        pane->SetSingleModuleLayout(dictionary);
        tryShow(pane);
        pane->SyncToWord(word, false);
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
    RenderDailyReadingIfShown();
}
