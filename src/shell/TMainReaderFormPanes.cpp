// The Bible panes of the main window: what the pane manager does with a Bible pane (its
// making, settings, linking, activation and close), and the main window's answers to
// the panes' events.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"
#include "TMainReaderForm.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TZvApplication.h"
#include "zvCrashReport.h"
#include "zvLanguage.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvSystem.h"
#include "zvSafeFormat.h"
#include "zvTypedRefs.h"
#include "TfmBibleSearch.h"
#include "TfmVerseList.h"

// Above 0 while one pane is moving another to its verse. The moved pane reports through
// BibleViewChanged as well, and this count tells that nested call to leave the window's title and
// current passage alone.
int TMainReaderForm::SyncDepth = 0;
// While true, BibleViewChanged still names the pane's own panel but changes neither the window
// title nor the shared current Bible, verse and view type.
bool TMainReaderForm::CaptionFreeze = false;

namespace {
const QString General = QStringLiteral("general");

QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

// Gives null for a pane of another kind. The settings callbacks of the recipe use the result
// without a test, so they must be given Bible panes only.
TfmBibleView* AsBible(QWidget* pane)
{
    return qobject_cast<TfmBibleView*>(pane);
}

// Keeps the panel's caption bar and hint in step with its pane.
void CaptionPanel(TDockablePanel* panel, const QString& text, const QString& hint)
{
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a "%2"
    // inside the passage text is not taken for a marker.
    panel->SetCaption(QStringLiteral("%1 - %2").arg(text, hint));
}
}

// The callbacks through which the pane manager handles Bible panes without knowing their class.
// Several capture this window, so they must not be called after it is gone.
TPaneRecipe TMainReaderForm::BibleRecipe()
{
    TPaneRecipe r;
    r.Create = [this](TTbxDockablePanelEx* panel, int n) -> QWidget* { return CreateBiblePane(panel, n); };
    r.LoadSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsBible(pane)->LoadState(ini, section.toLatin1());
    };
    r.SaveSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsBible(pane)->SaveState(ini, section.toLatin1());
    };
    r.Created = [this](QWidget* pane) {
        LinkBiblePane(AsBible(pane));
        UpdateSyncActions(false);
    };
    // Links again once the stored panes exist: a pane made early could not find a partner made
    // after it. LinkBiblePane skips links already present, so the second pass adds no duplicates.
    r.Restored = [this] {
        DebugLog(QStringLiteral("Created Bible views"));
        for (TfmBibleView* pane : GetBiblePanes())
            LinkBiblePane(pane);
        UpdateSyncActions(false);
        DebugLog(QStringLiteral("Re-linked Bible views"));
    };
    r.Activate = [](QWidget* pane) {
        // An active pane is not activated again, because OnActivate leads through
        // BiblePaneActivated back to the pane manager.
        if (TfmBibleView* p = AsBible(pane); p && !p->Active())
            p->SetActive(true);
    };
    // A pane's verse list asks about unsaved changes; Cancel keeps the pane.
    r.CloseQuery = [](QWidget* pane) {
        TfmBibleView* bible = AsBible(pane);
        return !bible || !bible->VerseList() || bible->VerseList()->QuerySaveChanges();
    };
    r.Closed = [this](QWidget* pane) { BiblePaneClosed(AsBible(pane)); };
    r.Notify = [this](QWidget* pane, const TPaneNotice& notice) { NotifyBiblePane(AsBible(pane), notice); };
    return r;
}

// Builds a pane in a fixed order: number, tabs, locked hooks, study wiring, unlock. The tabs come
// before the hooks, so building them calls none of the handlers set here. Without a volume manager
// the pane starts with no Bibles.
TfmBibleView* TMainReaderForm::CreateBiblePane(TTbxDockablePanelEx* panel, int n)
{
    auto* pane = new TfmBibleView(panel);
    // Known from the start: the pane's first view change already names the pane.
    pane->setProperty("paneNumber", n);
    pane->BuildTabs(m_volumes ? m_volumes->VisibleVolumes : TVolumes{}, DefaultBible);
    // No event of the pane renders while it is being hooked.
    pane->RefreshLocked = true;
    pane->OnSetDefaultVolume = [this](TfmBibleView* s, TVolume* v) { SetDefaultBible(s, v); };
    pane->OnVolumeInfo = [this](TfmBibleView* s, TVolume* v) { ShowBibleInfo(s, v); };
    pane->OnViewChanged = [this](TfmBibleView* s, const TVsRef& r, TVolume* v, TViewType t) {
        BibleViewChanged(s, r, v, t);
    };
    pane->OnActivate = [this](TfmBibleView* s) { BiblePaneActivated(s); };
    pane->OnVolumeRenamed = [this](TfmBibleView* s, TVolume* v) { RenameBible(s, v); };
    pane->OnReorderVolumes = [this](TfmBibleView*) { ReorderBibles(); };
    // The notice carries the changed pane as its sender, and NotifyBiblePane hands it to the panes
    // so that each can compare chapters with it.
    pane->OnChapterContentChanged = [this](TfmBibleView* s) {
        m_panes.Notify(TPaneNotice{TPaneNotice::ChapterChanged, nullptr, s});
    };
    pane->OnNewWindow = [this](TfmBibleView* s, bool jump, TVolume* v, TViewType t) { CloneBiblePane(s, jump, v, t); };
    pane->OnGetAllBibleViews = [this](TfmBibleView*, TfmBibleViews& views) {
        const QList<TfmBibleView*> panes = GetBiblePanes();
        views.assign(panes.begin(), panes.end());
    };
    pane->OnCloseView = [this](TfmBibleView* s) { ClosePane(s); };
    pane->OnCopyVerse = [this](TfmBibleView*) { actCopyVerses->trigger(); };
    pane->OnListChanged = [this](TfmBibleView* s, TVerseListAction action, int vlid, const QString& title) {
        VerseListChanged(s, action, vlid, title);
    };
    pane->OnSearch = [this](TfmBibleView*, const QString& text, TVolume* v) { BiblePaneSearch(text, v); };
    // Without an active search pane the description is left as the caller passed it, and first is
    // null.
    pane->OnSearchInfo = [this](TfmBibleView*, QString& description, TVolume*& first) {
        first = nullptr;
        if (TfmBibleSearch* search = GetActiveBibleSearchPane()) {
            description = search->GetSearchVolumesDescription();
            first = search->GetSearchVolume(true);
        }
    };
    WireBiblePaneToStudy(pane);
    // Must stay after the last hook; from here on the pane renders.
    pane->RefreshLocked = false;
    return pane;
}

// Turns a notice of the pane manager into calls on one pane. Which fields of the notice are filled
// depends on What: Replaced, for example, is read only for BibleReplaced.
void TMainReaderForm::NotifyBiblePane(TfmBibleView* pane, const TPaneNotice& notice)
{
    switch (notice.What) {
    case TPaneNotice::LanguageChanged:
        pane->RetranslateTabs();
        break;
    case TPaneNotice::ColorsChanged:
        // Texts in the system's colours take the new ones, as at a start in this skin.
        pane->ApplyColors();
        pane->RefreshText();
        break;
    case TPaneNotice::WindowShown:
        pane->ScrollToCurrentVerse();
        break;
    case TPaneNotice::DefaultBibleChanged:
        // The sender is skipped because the change started there. ApplyDefaultBible passes no
        // sender, so then no pane is skipped.
        if (pane != notice.Sender)
            pane->SetDefaultVolume(notice.Volume);
        break;
    case TPaneNotice::BibleRenamed:
        if (pane != notice.Sender)
            pane->UpdateTabCaption(notice.Volume);
        break;
    case TPaneNotice::BibleListChanged:
        pane->BuildTabs(m_volumes ? m_volumes->VisibleVolumes : TVolumes{}, DefaultBible);
        pane->PruneVolumes();
        break;
    case TPaneNotice::BibleChanged:
        pane->RefreshForVolume(notice.Volume);
        break;
    case TPaneNotice::ChapterChanged:
        // A notice that does not come from a Bible pane has no chapter to compare and is ignored.
        if (auto* sender = qobject_cast<TfmBibleView*>(notice.Sender))
            pane->RefreshIfSameChapter(sender);
        break;
    case TPaneNotice::BibleReplaced:
        pane->ReplaceVolume(notice.Replaced, notice.Volume);
        break;
    case TPaneNotice::OptionsChanged:
        // The text first, so that colours and the background apply to the new text; the
        // view-option checks follow what the dialog changed.
        pane->RefreshText();
        pane->ApplyColors();
        pane->UpdateViewOptionChecks();
        break;
    case TPaneNotice::ActiveBibleChanged:
    case TPaneNotice::EditorSettingsChanged:  // the Bible text has no editor
        break;
    }
}

QList<TfmBibleView*> TMainReaderForm::GetBiblePanes() const
{
    return m_panes.PanesOf<TfmBibleView>(BiblePaneFamily());
}

TfmBibleView* TMainReaderForm::GetActiveBiblePane() const
{
    return m_panes.ActiveOf<TfmBibleView>(BiblePaneFamily());
}

// Restores the pane's links from the comma-separated view ids in its own settings section. A link
// has one direction: the listed views go into this pane's LinkedViews, and theirs stay as they
// are. An id with no open pane is passed over.
void TMainReaderForm::LinkBiblePane(TfmBibleView* pane)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || pane->IniSection().isEmpty())
        return;
    const QStringList ids =
        ini->ReadString(QString::fromLatin1(pane->IniSection()), QStringLiteral("dbv.linked.views.ids"), QString())
            .split(u',', Qt::SkipEmptyParts);
    for (TfmBibleView* other : GetBiblePanes())
        if (other != pane && ids.contains(QString::fromLatin1(other->UniqueViewId()))
            && std::find(pane->LinkedViews.begin(), pane->LinkedViews.end(), other) == pane->LinkedViews.end())
            pane->LinkedViews.push_back(other);
}

// Following needs at least two panes. After a close, the check also goes from a pane that lost its
// last link: if A followed only B and B closes, A's command ends up unchecked and, with one pane
// left, disabled.
void TMainReaderForm::UpdateSyncActions(bool afterClose)
{
    const QList<TfmBibleView*> panes = GetBiblePanes();
    const bool several = panes.size() >= 2;
    for (TfmBibleView* p : panes) {
        p->actSync->setEnabled(several);
        if (afterClose)
            p->actSync->setChecked(p->actSync->isChecked() && !p->LinkedViews.empty());
    }
}

TfmBibleView* TMainReaderForm::EnsureActiveBiblePane()
{
    if (m_panes.IsEmpty(BiblePaneFamily()))
        NewPane(BiblePaneFamily(), QString(), true);
    // Panes can exist with none active; the first one is taken then. value(0) gives null for an
    // empty list, so callers must still test the result.
    if (!GetActiveBiblePane())
        m_panes.SetActive(BiblePaneFamily(), m_panes.Panes(BiblePaneFamily()).value(0));
    return GetActiveBiblePane();
}

void TMainReaderForm::BiblePaneClosed(TfmBibleView* closing)
{
    // LinkedViews holds plain pointers, so the closing pane must leave each list here, or
    // BibleViewChanged would go on comparing senders with a dead pane. It must also happen before
    // UpdateSyncActions, which looks at whether the lists are empty.
    for (TfmBibleView* p : GetBiblePanes())
        std::erase(p->LinkedViews, closing);
    if (!ApplyingLayout)
        UpdateSyncActions(true);
    if (!GetActiveBiblePane())
        setWindowTitle(QStringLiteral("Zelvora"));
}

void TMainReaderForm::BiblePaneActivated(TfmBibleView* pane)
{
    m_panes.SetActive(BiblePaneFamily(), pane);
    // Keeps at most one Bible pane active: the others that still count themselves active are
    // switched off after the manager knows the new one.
    for (TfmBibleView* p : GetBiblePanes())
        if (p != pane && p->Active())
            p->SetActive(false);
    BibleFmtViewChanged(pane);
}

// Runs after a pane shows another passage or view. It first moves the panes that follow the
// sender, then sets the captions, and last stores the current Bible, verse and view type and tells
// the other parts. Moving a follower re-enters this method, and that nested call stops after the
// captions.
void TMainReaderForm::BibleViewChanged(TfmBibleView* sender, const TVsRef& ref, TVolume* volume, TViewType viewType)
{
    const int vi = ref.VerseIndex;
    // With its verse target command checked, the sender moves no other pane.
    if (!sender->actVerseTarget->isChecked()) {
        for (TfmBibleView* p : GetBiblePanes()) {
            if (p == sender || !p->actSync->isChecked() || vi <= 0)
                continue;
            // The follower's list decides, not the sender's: a pane moves only if its own
            // LinkedViews contains the sender and its sync command is checked.
            if (std::find(p->LinkedViews.begin(), p->LinkedViews.end(), sender) == p->LinkedViews.end())
                continue;
            // A pane already at the verse is left alone, which also ends the round between two
            // panes that follow each other.
            if (p->GetVerseAbsolute() == vi)
                continue;
            ++SyncDepth;
            // The destructor lowers the count at the end of each turn of the loop, even when
            // SetVerseAbsolute throws. A count left above 0 would freeze the title and the current
            // verse for good.
            struct Drop {
                ~Drop() { --SyncDepth; }
            } drop;
            p->SetVerseAbsolute(vi);
        }
    }
    // Used for captions only: without a volume of its own, the view borrows the current Bible's
    // title.
    TVolume* bible = volume ? volume : CurrentBible;
    const QString full = vi > 0 ? GlobalUtils::VerseRangeToDisplayText(vi, 1, 0) : QString();
    const QString brief = vi > 0 ? GlobalUtils::VerseRangeToDisplayText(vi, 3, 0) : QString();
    const QString title = bible ? bible->ShortTitle : QString();
    const bool ownCaption = SyncDepth == 0 && !CaptionFreeze;
    const QString suffix = CaptionSuffix(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                         ReadConfigString(QStringLiteral("custom.caption"), General, QString()));
    QString paneText;
    if (viewType == vtList) {
        paneText = Translate("rc_vl_list");
        // The caption names the list: a verse there would be another pane's or a passage
        // the list hides.
        if (ownCaption) {
            stBarCurVerse->setText(u'[' + paneText + u']');
            setWindowTitle(paneText + QStringLiteral(" - Zelvora") + suffix);
        }
    } else {
        paneText = viewType == vtSingle ? full + QStringLiteral(" (") + title + QStringLiteral(") ") : full;
        if (ownCaption) {
            setWindowTitle(brief + QStringLiteral(" - Zelvora") + suffix);
            // VerseCellCopyText cuts at this dash for a click with CTRL, so the two must change
            // together.
            stBarCurVerse->setText(viewType == vtSingle ? brief + u'-' + title : brief);
        }
    }
    // The pane's hint ("Bible view [2]") tells panes with the same passage apart.
    const QString hint = BiblePaneFamily().PaneHint(sender->property("paneNumber").toInt());
    if (TDockablePanel* panel = PanelOf(sender))
        CaptionPanel(panel, paneText, hint);
    else if (ownCaption)
        setWindowTitle(paneText);
    // A follower writes its own hint here during the sync, but the sender reaches this line after
    // its loop, so the sender's hint is the one that stays.
    stBarActiveBV->setText(Translate("rc_statusbar_active") + QStringLiteral(": ") + hint);
    if (CaptionFreeze || SyncDepth != 0)
        return;
    // A parallel or list view leaves the current Bible as it was, so suggestions and titles go on
    // using the last Bible shown alone.
    if (viewType == vtSingle && volume)
        CurrentBible = volume;
    BibleTreeFollowBible(viewType == vtSingle ? volume : nullptr);
    CurrentViewType = viewType;
    // Without a verse the previous position is kept, not reset to 0.
    if (vi > 0) {
        CurrentRefIndex = vi;
        m_currentRef = ref;
        // The box names the passage shown, however it was reached, except while the user
        // is typing into it.
        const bool typing = txtVRef && txtVRef->isModified() && (txtVRef->hasFocus() || focusWidget() == txtVRef);
        if (viewType != vtList && txtVRef && !typing)
            txtVRef->SetTextEx(GlobalUtils::VerseRangeToDisplayText(vi, 3, sender->MarkedLastVerse()));
    }
    // The current Bible, view type and verse are stored before anyone is told, so a handler that
    // reads them gets the new values.
    m_panes.Notify(TPaneNotice{TPaneNotice::ActiveBibleChanged, volume, sender});
    FollowBibleVerse(sender, vi);
    BibleFmtViewChanged(sender);
}

void TMainReaderForm::SetDefaultBible(TfmBibleView* sender, TVolume* volume)
{
    if (m_volumes)
        m_volumes->SetDefaultVolume(volume);
    // Sent before DefaultBible changes: a handler must take the new Bible from the notice, as the
    // member still holds the old one at this point.
    m_panes.Notify(TPaneNotice{TPaneNotice::DefaultBibleChanged, volume, sender});
    DefaultBible = volume;
}

// Takes the default Bible from the settings by file name. A missing setting or a name that matches
// no Bible changes nothing, so it can be called again when new modules have been found.
void TMainReaderForm::ApplyDefaultBible()
{
    const QString name = ReadConfigString(QStringLiteral("vol.default"), General, QString());
    if (TVolume* v = m_volumes && !name.isEmpty() ? m_volumes->FindByFileName(name) : nullptr)
        SetDefaultBible(nullptr, v);
}

void TMainReaderForm::RenameBible(TfmBibleView* sender, TVolume* volume)
{
    // Stored under the Bible's Name, which the rename does not touch, so the section stays the
    // same whatever the short title becomes. Without a configuration the panes still learn the new
    // title.
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteString(QStringLiteral("bible:") + volume->Name, QStringLiteral("short.title"), volume->ShortTitle);
    m_panes.Notify(TPaneNotice{TPaneNotice::BibleRenamed, volume, sender});
}

void TMainReaderForm::RefreshBibleLists()
{
    // A default Bible that is no longer visible is replaced before the notice goes out, because
    // the panes rebuild their tabs with DefaultBible while handling it.
    if (m_volumes && !m_volumes->IsVisible(DefaultBible))
        DefaultBible = m_volumes->DefaultVolume;
    m_panes.Notify(TPaneNotice{TPaneNotice::BibleListChanged});
}

void TMainReaderForm::BroadcastBibleChanged(TVolume* volume)
{
    m_panes.Notify(TPaneNotice{TPaneNotice::BibleChanged, volume});
}

// Copies the sender's settings to a new pane by way of the configuration; without one the pane
// keeps its starting state. With jump set it then shows the sender's passage in the requested
// single or parallel view.
void TMainReaderForm::CloneBiblePane(TfmBibleView* sender, bool jump, TVolume* volume, TViewType viewType)
{
    TTntMemIniFileEx* ini = GetConfig();
    auto* pane = qobject_cast<TfmBibleView*>(NewPane(BiblePaneFamily(), QString(), true));
    if (ini) {
        // Saved first, so that the section copied below holds the sender's present state and not
        // that of an earlier save.
        sender->SaveState(*ini, sender->IniSection());
        const QString own = Section(pane->objectName());
        GlobalUtils::CopyIniSection(ini, QString::fromLatin1(sender->IniSection()), own);
        // A copy of the sender's settings must not carry the sender's identity.
        for (const QString& key : BiblePaneFamily().IdentityKeys)
            ini->DeleteKey(own, key);
        pane->LoadState(*ini, own.toLatin1());
    }
    if (!jump)
        return;
    if (viewType == vtSingle && volume)
        pane->ShowVolume(sender->VsRef(), volume, false);
    else if (viewType == vtParallel && GetActiveBiblePane())
        pane->ShowParallel(sender->VsRef(), GetActiveBiblePane()->ParallelVolumes(), QString(), false);
}

// Gives the last verse of a typed range, or firstVerse when there is none to use. Typed "John
// 3:16-18" with John 3:16 picked gives John 3:18. An end without a verse, an end in another book,
// or an end before the start as in "3:16-14" gives John 3:16 alone.
int TMainReaderForm::TypedRangeEnd(const QString& typed, int firstVerse)
{
    // The typed text read as a range; its end counts when its start is the suggested
    // verse's chapter and verse (the suggestion may read the book name otherwise).
    TBCVR range;
    TVolume::ParseReferenceRange(typed, range);
    const TBCV first = VerseIndexToBcv(firstVerse);
    if (!range.First || !range.Last || BcvChapter(range.First) != BcvChapter(first)
        || BcvVerse(range.First) != BcvVerse(first) || BcvBook(range.Last) != BcvBook(range.First)
        || BcvVerse(range.Last) == 0)
        return firstVerse;
    // The book comes from the picked suggestion, not from the typed text, as the two may read an
    // abbreviation differently.
    const int last = BcvToVerseIndex(MakeBcv(BcvBook(first), BcvChapter(range.Last), BcvVerse(range.Last)));
    return last > firstVerse ? last : firstVerse;
}

void TMainReaderForm::WireVerseReferenceBox()
{
    // F4 from anywhere in the window puts the keyboard into the box.
    auto* focusBox = new QAction(this);
    focusBox->setObjectName(QStringLiteral("actFocusVerseRef"));
    focusBox->setShortcut(QKeySequence(Qt::Key_F4));
    connect(focusBox, &QAction::triggered, this, [this] {
        txtVRef->setFocus(Qt::ShortcutFocusReason);
        txtVRef->selectAll();
    });
    addAction(focusBox);
    // A verse picked from the box's Bible menu, or a typed reference picked from its
    // suggestions, shows in the active Bible pane.
    txtVRef->OnVerseClick = [this](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        // A pick without a verse number arrives as 0 and is taken as verse 1 of the chapter.
        const int vi = GlobalUtils::EncodeVerseIndex(b, c, std::max<int>(v, 1));
        // The pane is asked for only with a usable index, so a bad pick does not open a new Bible
        // pane.
        TfmBibleView* pane = vi > 0 ? EnsureActiveBiblePane() : nullptr;
        if (!pane)
            return;
        pane->GoToVerse(vi);
        // The box names the verse picked from its menu, and reading goes on in the pane.
        txtVRef->SetTextEx(GlobalUtils::VerseRangeToDisplayText(vi, 3, 0));
        if (!ReadConfigBool("keep.focus.on.inputbox", "general", false)) {
            pane->SetActive(false);
            pane->SetActive(true);
        }
    };
    txtVRef->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        // A pick replaces the text with the suggestion, which names the first verse only:
        // the typed text keeps the end of a range.
        m_verseBoxTyped = text;
        TTntStringListWin9x found;
        ListVerseBoxSuggestions(text, CurrentBible, CurrentRefIndex, found);
        for (int i = 0; i < found.Count(); ++i)
            items.Add(found.Strings(i), found.Data(i));
    };
    // Each suggestion carries its verse index.
    txtVRef->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        // Entries with no usable verse, and an index outside the list, end in the range test below
        // and leave box and pane unchanged.
        const int vi = index >= 0 && index < items.Count() ? int(items.Data(index)) : -1;
        if (vi < 1 || vi > MaxVerseIndex)
            return;
        TfmBibleView* pane = EnsureActiveBiblePane();
        if (!pane)
            return;
        const int last = TypedRangeEnd(m_verseBoxTyped, vi);
        pane->ShowRange(vi, last);
        // The end is read back after ShowRange, so the box names the range the pane has marked and
        // not merely the one typed.
        txtVRef->SetTextEx(GlobalUtils::VerseRangeToDisplayText(vi, 3, pane->MarkedLastVerse()));
        if (!ReadConfigBool("keep.focus.on.inputbox", "general", false)) {
            // Activated afresh, the pane takes the keyboard, so reading goes on at once.
            pane->SetActive(false);
            pane->SetActive(true);
        }
    };
    // Enter with nothing to pick: the text names no verse, and the user is told so.
    txtVRef->OnKeyUp = [this](TVerseSelectEdit* sender, int key, Qt::KeyboardModifiers) {
        // An empty suggestion list is what tells a failed search from a pick; blank text is passed
        // over without a message.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && sender->Items().IsEmpty()
            && !sender->text().trimmed().isEmpty())
            stBarMain->setText(QString::fromUtf8(SafeFormatOr(TranslateUtf8("rc_verse_ref_not_found"),
                                                              "No verse found for \"%s\"",
                                                              sender->text().trimmed().toUtf8())));
    };
}
