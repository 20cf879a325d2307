// The study panes of the main window: what the pane manager does with a study pane, the
// panes' events answered by the window (verses to the Bible panes, status cells, captions,
// cloning, module changes told to the other panes), and the Bible panes' verse and
// clicked words followed by the study panes.
#include <QAction>
#include <QPointer>
#include <QStatusBar>
#include <QLabel>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TMainReaderForm.h"
#include "zvEditFmtToolbar.h"
#include "TModuleManager.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "zvDockGuide.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvPaneFamilies.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {
TfmBookView* AsStudy(QWidget* pane)
{
    return qobject_cast<TfmBookView*>(pane);
}

// The dictionary cell shows one short line of the word.
QString ShortWord(QString text)
{
    if (const qsizetype lf = text.indexOf(u'\n'); lf >= 0) {
        text.truncate(lf);
        if (text.endsWith(u'\r'))
            text.chop(1);
        text += QStringLiteral("...");
    }
    if (text.size() > 30)
        text = text.left(30) + QStringLiteral("...");
    return text;
}
}

TPaneRecipe TMainReaderForm::StudyRecipe()
{
    TPaneRecipe r;
    r.Create = [this](TTbxDockablePanelEx* panel, int n) -> QWidget* { return CreateStudyPane(panel, n); };
    r.LoadSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsStudy(pane)->LoadSettings(ini, section);
    };
    r.SaveSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsStudy(pane)->SaveSettings(ini, section);
    };
    r.Restored = [this] {
        DebugLog(QStringLiteral("Created book views"));
        StudyPanesFollowActiveBible();
    };
    r.Created = [this](QWidget* pane) {
        TfmBookView* study = AsStudy(pane);
        if (!study)
            return;
        // A pane with tabs never starts blank: without a module of its own its first tab
        // opens, and it starts on the passage the user reads.
        if (!study->Module)
            if (const TModules tabs = study->GetTabModuleList(); !tabs.empty())
                study->SelectTab(tabs.front().get());
        if (CurrentRefIndex > 0)
            study->SyncToVerse(CurrentRefIndex);
    };
    r.Notify = [this](QWidget* pane, const TPaneNotice& notice) { NotifyStudyPane(AsStudy(pane), notice); };
    // A pane closes only once its text is saved, or the user let it go.
    r.CloseQuery = [](QWidget* pane) { return !AsStudy(pane) || AsStudy(pane)->CommitOrAsk(); };
    r.Closed = [this](QWidget* pane) { StudyCellsFollow(AsStudy(pane), nullptr); };
    return r;
}

TfmBookView* TMainReaderForm::CreateStudyPane(TTbxDockablePanelEx* panel, int n)
{
    auto* pane = new TfmBookView(panel);
    pane->setProperty("paneNumber", n);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->OnShowVerse = [this](TfmBookView*, int first, int last, TVolume* volume,
                               const TReadingPlanSession& session) {
        if (first > 0)
            ShowVerses(VerseIndexToVsRefArray(first), true, session, volume, last);
    };
    pane->OnCommentaryRefChanged = [this](TfmBookView* sender, const TBCVR& range) {
        m_cmtCell = TStudyCell{sender, sender->Module.get()};
        stBarCmt->setText(
            TranslateFormat("rc_stbar_cmt", TFormatArgs{TFormatArg(range.First ? GlobalUtils::BcvrToDisplayText(range, 3) : QString())}));
    };
    pane->OnDictionaryWordChanged = [this](TfmBookView* sender, const QString& word) {
        m_dctCell = TStudyCell{sender, sender->Module.get()};
        stBarDct->setText(TranslateFormat("rc_stbar_dct", TFormatArgs{TFormatArg(ShortWord(word))}));
    };
    pane->OnNewWindow = [this](TfmBookView* sender) { CloneStudyPane(sender); };
    pane->OnLookupWord = [this](TfmBookView* sender, const TModulePtr& dictionary, bool ctrlDown,
                                const QString& word, int32_t topicId) {
        OpenTopicInBookPane(sender, dictionary, ctrlDown, word, topicId);
    };
    pane->OnTreeModeChanged = [this](TfmBookView* sender, TModule* module) {
        for (TfmBookView* p : GetStudyPanes())
            if (p != sender && p->Module.get() == module)
                p->SyncTreeMode();
    };
    pane->OnModuleLeft = [this](TfmBookView* sender, TModule* old, TModule* now) {
        // Another module shown; a pane that goes is told by the pane manager (a pane being
        // destroyed with the window must not reach the window's parts any more).
        if (now)
            StudyCellsFollow(sender, now);
        // The editor toolbar shows what the new module allows.
        QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_UPDATE_EDIT_TOOLBAR, 1, 0));
        if (!old)
            return;
        for (TfmBookView* p : GetStudyPanes())
            if (p != sender && p->Module.get() == old)
                return;
        old->UnloadTopics();
    };
    pane->OnGetBibleContext = [this](TfmBookView*, TVolume*& volume, QByteArray& section) {
        volume = CurrentBible;
        section = GetActiveBibleSection().toLatin1();
    };
    pane->OnCloseView = [this](TfmBookView* sender) { ClosePane(sender); };
    pane->OnInsertPicture = [this](TfmBookView* sender) { m_editFmt->InsertPictureFromFile(sender); };
    pane->OnCurTextStyleChanged = [this](TfmBookView* sender) { ShowEditorTextStyle(sender); };
    pane->OnSearchBible = [this](TfmBookView*, const QString& text) { BiblePaneSearch(text, nullptr); };
    pane->OnSearchBooks = [this](TfmBookView*, const QString& text, const TModulePtr&) { BookPaneSearch(text); };
    pane->OnTopicShown = [this](TfmBookView* sender, TModule* module, int32_t topicId) {
        StudyPaneCaption(sender, module, topicId);
        RefreshStudyPanesAfterSave(sender);
    };
    pane->OnModuleLink = [this](TfmBookView* sender, TModule* module, int32_t topicId, const QByteArray& anchor) {
        RouteBookTopic(sender, SharedModule(module), nullptr, anchor, topicId);
    };
    pane->OnCommentaryChanged = [this](TfmBookView* sender, TModule* commentary, const TBCVR& range) {
        RefreshStudyPanesAfterSave(sender);
        // The Bible panes that show commentary marks or inline entries of this commentary
        // on that chapter render again; the others keep their place and selection.
        for (TfmBibleView* p : GetBiblePanes())
            p->RefreshForCommentary(commentary, range);
    };
    pane->OnTopicsChanged = [this](TfmBookView* sender, TfmBookView* target, TModule* source, TModule* targetModule) {
        // Topics moved or went: the other panes on either module drop a topic that is gone
        // and build their trees anew, since the rows made before may stand for moved topics.
        for (TfmBookView* p : GetStudyPanes()) {
            if (p == sender || p == target)
                continue;
            if (source)
                p->RefreshTopicsTree(source, false);
            if (targetModule && targetModule != source)
                p->RefreshTopicsTree(targetModule, false);
        }
    };
    // A module changed in one pane (properties, abbreviation, user flag, deletion): every
    // study pane, the sender too, brings itself up to date.
    pane->OnModuleChanged = [this](TfmBookView*, TModule* module) {
        for (TfmBookView* p : GetStudyPanes()) {
            p->RefreshModule(module);
            if (p->Module.get() == module)
                StudyPaneCaption(p, module, p->TopicId);
        }
    };
    pane->OnModuleTopicsChanged = [this](TfmBookView*, TModule* module) {
        for (TfmBookView* p : GetStudyPanes())
            p->ReloadModuleTopics(module);
    };
    pane->OnModuleDeleted = [this](TfmBookView*, TModule* module) {
        // The module is freed once every pane let go of it: the Bible panes first (they
        // may show it inline or as commentary links), then the search hits that point into
        // its file, then the study panes.
        for (TfmBibleView* p : GetBiblePanes())
            p->ReleaseModule(module);
        for (TfmBookSearch* s : m_panes.PanesOf<TfmBookSearch>(BookSearchPaneFamily()))
            s->ClearResultsOfModule(module);
        for (TfmBookView* p : GetStudyPanes()) {
            p->RemoveModule(module);
            StudyPaneCaption(p, p->Module.get(), p->Module ? p->TopicId : 0);
        }
    };
    pane->OnModuleHasUnsavedText = [this](const TModule* module) {
        for (TfmBookView* p : GetStudyPanes())
            if (p->HoldsUnsavedTextOf(module))
                return true;
        return false;
    };
    pane->OnTabLayoutChanged = [this](TfmBookView* sender, const QString& name) {
        for (TfmBookView* p : GetStudyPanes())
            if (p != sender)
                p->ApplyTabLayout(name);
    };
    return pane;
}

void TMainReaderForm::NotifyStudyPane(TfmBookView* pane, const TPaneNotice& notice)
{
    if (!pane)
        return;
    if (notice.What == TPaneNotice::LanguageChanged) {
        StudyPaneCaption(pane, pane->Module.get(), pane->Module ? pane->TopicId : 0);
        pane->ApplyEditorActionTexts();
    }
}

void TMainReaderForm::StudyCellsFollow(const TfmBookView* pane, const TModule* nowShown)
{
    const std::pair<TStudyCell*, QLabel*> cells[] = {{&m_cmtCell, stBarCmt}, {&m_dctCell, stBarDct}};
    for (const auto& [cell, label] : cells) {
        if (cell->Pane && (cell->Pane != pane || cell->Module == nowShown))
            continue;
        *cell = TStudyCell{};
        if (label)
            label->clear();
    }
}

void TMainReaderForm::RefreshStudyPanesAfterSave(TfmBookView* sender)
{
    // Another pane on a topic just saved shows the saved text (unless it holds edits).
    for (TfmBookView* p : GetStudyPanes())
        if (p != sender)
            p->RefreshIfSavedElsewhere();
}

bool TMainReaderForm::CommitStudyPanes()
{
    for (TfmBookView* p : GetStudyPanes())
        if (!p->CommitOrAsk())
            return false;
    return true;
}

QList<TfmBookView*> TMainReaderForm::GetStudyPanes() const
{
    return m_panes.PanesOf<TfmBookView>(StudyPaneFamily());
}

TfmBookView* TMainReaderForm::GetActiveStudyPane() const
{
    return m_panes.ActiveOf<TfmBookView>(StudyPaneFamily());
}

TfmBookView* TMainReaderForm::NewBookPane()
{
    TfmBookView* pane = AsStudy(NewPane(StudyPaneFamily(), QString(), true));
    // A new pane alone under the Bible gets a third of the window, not just its few minimum
    // lines (a restored pane keeps the height it was saved with).
    if (TDockablePanel* panel = PanelOf(pane); panel && panel->CurrentDock() == mdckBottom
                                                 && mdckBottom->Panels().size() == 1)
        panel->SetDockedHeight(std::max(height() / 3, 160));
    return pane;
}

void TMainReaderForm::StudyPaneCaption(TfmBookView* pane, TModule* module, int32_t topicId)
{
    TTbxDockablePanelEx* panel = PanelOf(pane);
    if (!panel)
        return;
    QString title = StudyPaneFamily().PaneHint(pane->property("paneNumber").toInt());
    if (const QString layout = pane->GetTabLayoutName(); !layout.isEmpty())
        title += QStringLiteral(": ") + layout;
    QString caption = title;
    if (module) {
        QString abbrev = module->Abbrev;
        abbrev.replace(u'&', QStringLiteral("&&"));
        QString subject;
        if (topicId != 0) {
            try {
                subject = module->GetTopicSubject(topicId);
            } catch (const std::exception&) {
                // A topic that cannot be read is captioned by its module alone.
            }
        }
        caption = subject.isEmpty() ? abbrev + QStringLiteral(" - ") + title
                                    : subject + QStringLiteral(" (") + abbrev + QStringLiteral(") - ") + title;
    }
    panel->SetCaption(caption);
    panel->CaptionBar()->Label()->setToolTip(caption);
}

void TMainReaderForm::CloneStudyPane(TfmBookView* source)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || !source)
        return;
    const QString section = QStringLiteral("tlbx.") + source->objectName();
    source->SaveSettings(*ini, section);
    if (TfmBookView* pane = NewBookPane())
        pane->LoadSettings(*ini, section);
}

TModulePtr TMainReaderForm::SharedModule(const TModule* module) const
{
    if (!module)
        return {};
    for (TfmBookView* p : GetStudyPanes())
        if (TModulePtr m = p->FindModule(module))
            return m;
    if (ModuleManager())
        for (const TModulePtr& m : ModuleManager()->Modules())
            if (m.get() == module)
                return m;
    return {};
}

void TMainReaderForm::FollowBibleVerse(TfmBibleView* sender, int verseIndex)
{
    if (verseIndex <= 0 || (sender && sender->actVerseTarget->isChecked()))
        return;
    TfmBookView* active = GetActiveStudyPane();
    for (TfmBookView* p : GetStudyPanes())
        if (p == active || p->GetLinkEvenIfInactive())
            p->SyncToVerse(verseIndex);
}

void TMainReaderForm::BiblePaneWordClick(TfmBibleView*, const QString& word)
{
    TfmBookView* active = GetActiveStudyPane();
    for (TfmBookView* p : GetStudyPanes())
        if (p == active || p->GetLinkEvenIfInactive())
            p->SyncToWord(word, false);
}

void TMainReaderForm::WireBiblePaneToStudy(TfmBibleView* pane)
{
    pane->OnWordClick = [this](TfmBibleView* s, const QString& word) { BiblePaneWordClick(s, word); };
    pane->OnBookTopic = [this](TfmBibleView* s, TModule* module, int id, const QString& anchor) {
        RouteBookTopic(s, SharedModule(module), nullptr, anchor.toUtf8(), id);
    };
    pane->OnVerseLink = [this](TfmBibleView* s, TBCV bcv, TVolume* volume, bool& handled) {
        RouteVerseLink(s, bcv, volume, handled);
    };
}

void TMainReaderForm::StudyPanesFollowActiveBible()
{
    TfmBibleView* bible = GetActiveBiblePane();
    TfmBookView* study = GetActiveStudyPane();
    if (bible && study && bible->GetVerseAbsolute() > 0)
        study->SyncToVerse(bible->GetVerseAbsolute());
}

bool TMainReaderForm::AskOverPane(QWidget* pane, const QString& text)
{
    QWidget* over = PanelOf(pane);
    if (!over)
        over = pane;
    if (over && over->isVisible())
        TfrmDockGuide::EnsureCreated()->ShowAt(QRect(over->mapToGlobal(QPoint(0, 0)), over->size()));
    const bool yes = AppMessageBox(text, MB_YESNO | MB_ICONQUESTION, this) == IDYES;
    TfrmDockGuide::HideGuide();
    return yes;
}
