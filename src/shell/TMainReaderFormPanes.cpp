// The pane manager of the main window for Bible panes: creating, restoring, placing,
// linking, activating and closing them, and the main window's answers to their events.
#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLabel>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"
#include "zvPanelPositions.h"
#include "TMainReaderForm.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TZvApplication.h"
#include "zvCrashReport.h"
#include "zvLanguage.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "WindowUtils.h"
#include "zvSystem.h"
#include "TfmBibleSearch.h"

int TMainReaderForm::SyncDepth = 0;
bool TMainReaderForm::CaptionFreeze = false;

namespace {
const QString General = QStringLiteral("general");
const TColor BibleCaptionColor = 15589562;

QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

// Runs a step for one pane; a failure is reported and the next pane goes on.
template <typename F>
void ForOnePane(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        ReportCrash(ExceptionText(e));
    }
}

// Keeps the panel's caption bar and hint in step with its pane.
void CaptionPanel(TDockablePanel* panel, const QString& text, const QString& hint)
{
    panel->SetCaption(QStringLiteral("%1 - %2").arg(text, hint));
}
}

TfmBibleView* TMainReaderForm::NewBiblePane(const QString& panelName, bool useTemplate)
{
    const TPaneFamily& family = BiblePaneFamily();
    // The side docks do not redraw while the new panel finds its place; the locks and
    // the cursor come back also when the creation fails.
    struct Restore {
        bool active;
        QWidget* right;
        QWidget* bottom;
        ~Restore()
        {
            if (!active)
                return;
            Utils::LockRedraw(bottom, false);
            Utils::LockRedraw(right, false);
            QApplication::restoreOverrideCursor();
        }
    } restore{!ApplyingLayout, mdckRight, mdckBottom};
    if (restore.active) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Utils::LockRedraw(mdckRight, true);
        Utils::LockRedraw(mdckBottom, true);
    }

    const int n = panelName.isEmpty()
                      ? DrawPaneNumber(BiblePaneCounter, family,
                                       [this](const QString& name) { return findChild<QObject*>(name) != nullptr; })
                      : PaneNumberFromName(panelName);
    auto* panel = new TTbxDockablePanelEx(this);
    panel->setObjectName(family.PanelName(n));
    panel->SetTitleColor(tcBlue);
    panel->SetGroupIndex(2);
    panel->SetCaption(Translate("rc_bibleview_title"));
    panel->SetSupportedDocks(dkMultiDock);
    panel->SetShowCaptionWhenDocked(actShowHideDockCaptions->isChecked());
    if (ReadConfigBool("use.dock.colors.bible", "general", ReadConfigBool("use.dock.colors", "general", true)))
        panel->SetCaptionColor(BibleCaptionColor);
    DockAreas()->WatchPanel(panel);

    TfmBibleView::VolumeManager = m_volumes;
    auto* pane = new TfmBibleView(panel);
    pane->setObjectName(family.FrameName(n));
    pane->setProperty("paneNumber", n);
    pane->BuildTabs(m_volumes ? m_volumes->VisibleVolumes : TVolumes{}, DefaultBible);
    // The name goes on the caption: a tip on the pane itself would cover the text
    // wherever the pointer rests.
    panel->CaptionBar()->Label()->setToolTip(Translate("rc_bibleview_title") + QStringLiteral(" [") +
                                             QString::number(n) + u']');
    BiblePanes.append(pane);
    pane->RefreshLocked = true;
    HookBiblePane(pane, panel);
    pane->RefreshLocked = false;
    panel->SetContent(pane);
    PlaceNewPanel(panel);
    if (useTemplate)
        ApplyBibleTemplate(pane, panel);
    LinkBiblePane(pane);
    UpdateSyncActions(false);
    FloatIfShiftHeld(panel);
    return pane;
}

void TMainReaderForm::FloatIfShiftHeld(TDockablePanel* panel)
{
    // Shift held while a pane is made: it floats at a third of the window's size.
    if (ApplyingLayout || !QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier))
        return;
    panel->SetFloatingPosition(geometry().topLeft() + QPoint(20, 20));
    panel->SetFloatingSize(QSize(width() / 3, height() / 3));
    panel->SetFloating(true);
}

void TMainReaderForm::HookBiblePane(TfmBibleView* pane, TTbxDockablePanelEx* panel)
{
    panel->OnActivatePanel = [this](TTbxDockablePanelEx* p) { BiblePanelActivated(p); };
    pane->OnSetDefaultVolume = [this](TfmBibleView* s, TVolume* v) { SetDefaultBible(s, v); };
    pane->OnViewChanged = [this](TfmBibleView* s, const TVsRef& r, TVolume* v, TViewType t) {
        BibleViewChanged(s, r, v, t);
    };
    pane->OnActivate = [this](TfmBibleView* s) { BiblePaneActivated(s); };
    pane->OnVolumeRenamed = [this](TfmBibleView* s, TVolume* v) { RenameBible(s, v); };
    pane->OnChapterContentChanged = [this](TfmBibleView* s) { BiblePaneContentChanged(s); };
    pane->OnNewWindow = [this](TfmBibleView* s, bool jump, TVolume* v, TViewType t) { CloneBiblePane(s, jump, v, t); };
    pane->OnGetAllBibleViews = [this](TfmBibleView*, TfmBibleViews& views) {
        views.assign(BiblePanes.begin(), BiblePanes.end());
    };
    pane->OnCloseView = [this](TfmBibleView* s) { CloseBiblePane(s); };
    pane->OnSearch = [this](TfmBibleView*, const QString& text, TVolume* v) { BiblePaneSearch(text, v); };
    pane->OnSearchInfo = [this](TfmBibleView*, QString& description, TVolume*& first) {
        first = nullptr;
        if (ActiveBibleSearchPane) {
            description = ActiveBibleSearchPane->GetSearchVolumesDescription();
            first = ActiveBibleSearchPane->GetSearchVolume(true);
        }
    };
    panel->OnCloseQuery = [this](TDockablePanel* p, bool& canClose) { canClose = BiblePanelCloseQuery(p); };
    panel->OnClose = [this](TDockablePanel* p) { BiblePanelClose(p); };
}

void TMainReaderForm::PlaceNewPanel(TDockablePanel* panel)
{
    if (ApplyingLayout || mdckMain->Panels().isEmpty()) {
        panel->DockInto(mdckMain, 0, mdckMain->PositionFor(mdckMain->VisiblePanels().size()));
        return;
    }
    const qsizetype r = mdckRight->Panels().size();
    const qsizetype b = mdckBottom->Panels().size();
    if (r < b - 1) {
        panel->DockInto(mdckRight, 0, mdckRight->PositionFor(mdckRight->VisiblePanels().size()));
        if (mdckRight->Panels().size() == 1)
            panel->SetDockedWidth(std::min(pnlBibleMain->width() / 2, 300));
    } else {
        panel->DockInto(mdckBottom, 0, mdckBottom->PositionFor(mdckBottom->VisiblePanels().size()));
    }
}

void TMainReaderForm::ApplyBibleTemplate(TfmBibleView* pane, TDockablePanel* panel)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    const TPaneFamily& family = BiblePaneFamily();
    QString source;
    if (ini->SectionExists(family.TemplateSection)) {
        source = family.TemplateSection;
    } else if (ActiveBiblePane && ActiveBiblePane != pane) {
        ActiveBiblePane->SaveState(*ini, ActiveBiblePane->IniSection());
        source = QString::fromLatin1(ActiveBiblePane->IniSection());
    }
    const QString own = Section(pane->objectName());
    ini->EraseSection(own);
    if (!source.isEmpty())
        GlobalUtils::CopyIniSection(ini, source, own);
    if (ini->SectionExists(family.DockTemplateSection))
        ApplyPositionTemplate(panel, family);
    ini->EraseSection(family.TemplateSection);
    ini->EraseSection(family.DockTemplateSection);
    pane->LoadState(*ini, own.toLatin1());
    pane->SetActive(true);
}

void TMainReaderForm::ApplyPositionTemplate(TDockablePanel* panel, const TPaneFamily& family)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    // The closed pane's place: its position values under this panel's name.
    TTntMemIniFile positions;
    GlobalUtils::CopyIniSection(&positions, family.DockTemplateSection, Section(panel->objectName()), ini);
    positions.WriteBool(Section(panel->objectName()), QStringLiteral("Visible"), true);
    LoadToolbarPositions(this, &positions, "tlbx.");
}

void TMainReaderForm::SaveFamilyTemplates(TDockablePanel* panel, const TPaneFamily& family)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    // The pane has just saved its settings into its own section.
    GlobalUtils::CopyIniSection(ini, Section(panel->Content()->objectName()), family.TemplateSection);
    TTntMemIniFile positions;
    try {
        SaveToolbarPositions(this, &positions, "tlbx.");
        GlobalUtils::CopyIniSection(ini, Section(panel->objectName()), family.DockTemplateSection, &positions);
    } catch (const std::exception&) {
        // Without a place the next pane goes where new panes go.
    }
}

void TMainReaderForm::LinkBiblePane(TfmBibleView* pane)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || pane->IniSection().isEmpty())
        return;
    const QStringList ids =
        ini->ReadString(QString::fromLatin1(pane->IniSection()), QStringLiteral("dbv.linked.views.ids"), QString())
            .split(u',', Qt::SkipEmptyParts);
    for (TfmBibleView* other : std::as_const(BiblePanes))
        if (other != pane && ids.contains(QString::fromLatin1(other->UniqueViewId()))
            && std::find(pane->LinkedViews.begin(), pane->LinkedViews.end(), other) == pane->LinkedViews.end())
            pane->LinkedViews.push_back(other);
}

void TMainReaderForm::UpdateSyncActions(bool afterClose)
{
    const bool several = BiblePanes.size() >= 2;
    for (TfmBibleView* p : std::as_const(BiblePanes)) {
        p->actSync->setEnabled(several);
        if (afterClose)
            p->actSync->setChecked(p->actSync->isChecked() && !p->LinkedViews.empty());
    }
}

void TMainReaderForm::RestoreBiblePanes(TTntMemIniFile* ini)
{
    BiblePaneCounter = 0;
    for (const QString& panel : PanelsToRestore(*ini, BiblePaneFamily()))
        ForOnePane([&] { NewBiblePane(panel, false); });
    DebugLog(QStringLiteral("Created Bible views"));
    for (TfmBibleView* pane : std::as_const(BiblePanes))
        ForOnePane([&] { pane->LoadState(*ini, Section(pane->objectName()).toLatin1()); });
    for (TfmBibleView* pane : std::as_const(BiblePanes))
        LinkBiblePane(pane);
    DebugLog(QStringLiteral("Re-linked Bible views"));
}

TTbxDockablePanelEx* TMainReaderForm::PanelOf(const TfmBibleView* pane) const
{
    return pane ? qobject_cast<TTbxDockablePanelEx*>(pane->parentWidget()) : nullptr;
}

QList<TTbxDockablePanelEx*> TMainReaderForm::FamilyPanels() const
{
    QList<TTbxDockablePanelEx*> panels;
    for (TfmBibleView* p : BiblePanes)
        if (TTbxDockablePanelEx* panel = PanelOf(p))
            panels.append(panel);
    for (TfmBibleSearch* p : BibleSearchPanes)
        if (auto* panel = qobject_cast<TTbxDockablePanelEx*>(p->parentWidget()))
            panels.append(panel);
    return panels;
}

void TMainReaderForm::BiblePanelActivated(TTbxDockablePanelEx* panel)
{
    if (ApplyingLayout)
        return;
    ActivePanel = panel;
    if (auto* pane = qobject_cast<TfmBibleView*>(panel->Content()); pane && !pane->Active())
        pane->SetActive(true);
}

TfmBibleView* TMainReaderForm::EnsureActiveBiblePane()
{
    if (BiblePanes.isEmpty())
        NewBiblePane(QString(), true);
    if (!ActiveBiblePane && !BiblePanes.isEmpty())
        ActiveBiblePane = BiblePanes.first();
    return ActiveBiblePane;
}

void TMainReaderForm::ActivatePaneByName(const QString& name)
{
    try {
        for (TfmBibleView* p : std::as_const(BiblePanes))
            if (p->objectName() == name) {
                p->SetActive(true);
                if (TTbxDockablePanelEx* panel = PanelOf(p))
                    panel->SetActive(true);
                return;
            }
        if (!BiblePanes.isEmpty())
            BiblePanes.first()->SetActive(true);
    } catch (const std::exception&) {
        // Activation is a convenience; the panes work without it.
    }
}

void TMainReaderForm::CloseBiblePane(TfmBibleView* pane)
{
    if (TDockablePanel* panel = PanelOf(pane))
        panel->CloseDockable();
}

bool TMainReaderForm::BiblePanelCloseQuery(TDockablePanel* panel)
{
    // The verse lists of the panes ask about unsaved changes once they exist.
    return panel != nullptr;
}

void TMainReaderForm::BiblePanelClose(TDockablePanel* panel)
{
    auto* closing = qobject_cast<TfmBibleView*>(panel->Content());
    if (!closing)
        return;
    ActiveBiblePane = ActiveAfterClose(BiblePanes, closing, ActiveBiblePane);
    BiblePanes.removeAll(closing);
    if (!BiblePanes.isEmpty())
        ForOnePane([&] { BiblePanes.first()->SetActive(true); });
    TTntMemIniFileEx* ini = GetConfig();
    const QString paneSection = Section(closing->objectName());
    const QString panelSection = Section(panel->objectName());
    if (ini && !ApplyingLayout) {
        // The next new pane starts with this pane's settings and in its place.
        closing->SaveState(*ini, paneSection.toLatin1());
        SaveFamilyTemplates(panel, BiblePaneFamily());
    }
    for (TfmBibleView* p : std::as_const(BiblePanes))
        std::erase(p->LinkedViews, closing);
    if (!ApplyingLayout)
        UpdateSyncActions(true);
    if (ini) {
        ini->EraseSection(paneSection);
        ini->EraseSection(panelSection);
    }
    if (ActivePanel == panel)
        ActivePanel = nullptr;
    panel->deleteLater();
    if (!ActiveBiblePane)
        setWindowTitle(QStringLiteral("Zelvora"));
}

void TMainReaderForm::BiblePaneActivated(TfmBibleView* pane)
{
    ActiveBiblePane = pane;
    for (TfmBibleView* p : std::as_const(BiblePanes))
        if (p != pane && p->Active())
            p->SetActive(false);
}

void TMainReaderForm::BibleViewChanged(TfmBibleView* sender, const TVsRef& ref, TVolume* volume, TViewType viewType)
{
    const int vi = ref.VerseIndex;
    if (!sender->actVerseTarget->isChecked()) {
        for (TfmBibleView* p : std::as_const(BiblePanes)) {
            if (p == sender || !p->actSync->isChecked() || vi <= 0)
                continue;
            if (std::find(p->LinkedViews.begin(), p->LinkedViews.end(), sender) == p->LinkedViews.end())
                continue;
            if (p->GetVerseAbsolute() == vi)
                continue;
            ++SyncDepth;
            struct Drop {
                ~Drop() { --SyncDepth; }
            } drop;
            p->SetVerseAbsolute(vi);
        }
    }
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
        if (ownCaption)
            stBarCurVerse->setText(u'[' + paneText + u']');
    } else {
        paneText = viewType == vtSingle ? full + QStringLiteral(" (") + title + QStringLiteral(") ") : full;
        if (ownCaption) {
            setWindowTitle(brief + QStringLiteral(" - Zelvora") + suffix);
            stBarCurVerse->setText(viewType == vtSingle ? brief + u'-' + title : brief);
        }
    }
    if (TDockablePanel* panel = PanelOf(sender))
        CaptionPanel(panel, paneText, sender->toolTip());
    else if (ownCaption)
        setWindowTitle(paneText);
    stBarActiveBV->setText(Translate("rc_statusbar_active") + QStringLiteral(": ") + sender->toolTip());
    if (CaptionFreeze || SyncDepth != 0)
        return;
    if (viewType == vtSingle && volume)
        CurrentBible = volume;
    CurrentViewType = viewType;
    if (vi > 0)
        CurrentRefIndex = vi;
    for (TfmBibleSearch* p : std::as_const(BibleSearchPanes))
        ForOnePane([&] { p->ActiveVolumeChanged(); });
}

void TMainReaderForm::SetDefaultBible(TfmBibleView* sender, TVolume* volume)
{
    if (m_volumes)
        m_volumes->SetDefaultVolume(volume);
    for (TfmBibleView* p : std::as_const(BiblePanes))
        if (p != sender)
            p->SetDefaultVolume(volume);
    DefaultBible = volume;
}

void TMainReaderForm::ApplyDefaultBible()
{
    const QString name = ReadConfigString(QStringLiteral("vol.default"), General, QString());
    if (TVolume* v = m_volumes && !name.isEmpty() ? m_volumes->FindByFileName(name) : nullptr)
        SetDefaultBible(nullptr, v);
}

void TMainReaderForm::RenameBible(TfmBibleView* sender, TVolume* volume)
{
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteString(QStringLiteral("bible:") + volume->Name, QStringLiteral("short.title"), volume->ShortTitle);
    for (TfmBibleView* p : std::as_const(BiblePanes))
        if (p != sender)
            p->UpdateTabCaption(volume);
}

void TMainReaderForm::RefreshBibleLists()
{
    if (m_volumes && !m_volumes->IsVisible(DefaultBible))
        DefaultBible = m_volumes->DefaultVolume;
    for (TfmBibleView* p : std::as_const(BiblePanes)) {
        p->BuildTabs(m_volumes ? m_volumes->VisibleVolumes : TVolumes{}, DefaultBible);
        p->PruneVolumes();
    }
}

void TMainReaderForm::BroadcastBibleChanged(TVolume* volume)
{
    for (TfmBibleView* p : std::as_const(BiblePanes))
        p->RefreshForVolume(volume);
}

void TMainReaderForm::BiblePaneContentChanged(TfmBibleView* sender)
{
    for (TfmBibleView* p : std::as_const(BiblePanes))
        p->RefreshIfSameChapter(sender);
}

void TMainReaderForm::CloneBiblePane(TfmBibleView* sender, bool jump, TVolume* volume, TViewType viewType)
{
    TTntMemIniFileEx* ini = GetConfig();
    TfmBibleView* pane = NewBiblePane(QString(), true);
    if (ini) {
        sender->SaveState(*ini, sender->IniSection());
        const QString own = Section(pane->objectName());
        GlobalUtils::CopyIniSection(ini, QString::fromLatin1(sender->IniSection()), own);
        // A copy of the sender's settings must not carry the sender's identity.
        ini->DeleteKey(own, QStringLiteral("dbv.unique.view.id"));
        pane->LoadState(*ini, own.toLatin1());
    }
    if (!jump)
        return;
    if (viewType == vtSingle && volume)
        pane->ShowVolume(sender->VsRef(), volume, false);
    else if (viewType == vtParallel && ActiveBiblePane)
        pane->ShowParallel(sender->VsRef(), ActiveBiblePane->ParallelVolumes(), QString(), false);
}

void TMainReaderForm::WireVerseReferenceBox()
{
    // A verse picked from the box's Bible menu, or a typed reference picked from its
    // suggestions, shows in the active Bible pane.
    txtVRef->OnVerseClick = [this](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        const int vi = GlobalUtils::EncodeVerseIndex(b, c, std::max<int>(v, 1));
        if (vi > 0)
            if (TfmBibleView* pane = EnsureActiveBiblePane())
                pane->GoToVerse(vi);
    };
    txtVRef->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        TTntStringListWin9x found;
        TVolume::ListReferenceSuggestions(text, CurrentBible, found);
        for (int i = 0; i < found.Count(); ++i)
            items.Add(found.Strings(i), found.Data(i));
    };
    txtVRef->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        TTntStringListWin9x list;
        for (int i = 0; i < items.Count(); ++i)
            list.AddData(items.Strings(i), items.Data(i));
        TBCVR range;
        TVolume::SuggestionToRange(list, index, CurrentBible, false, range);
        // A reference to a whole chapter (or book) starts at its first verse.
        const TBCV first = range.First;
        const int vi = BcvBook(first) > 0 ? GlobalUtils::EncodeVerseIndex(BcvBook(first), std::max(BcvChapter(first), 1),
                                                                         std::max(BcvVerse(first), 1))
                                          : -1;
        if (vi > 0)
            if (TfmBibleView* pane = EnsureActiveBiblePane())
                pane->GoToVerse(vi);
    };
}

void TMainReaderForm::SaveBiblePanes(TTntMemIniFile* ini)
{
    for (TfmBibleView* p : std::as_const(BiblePanes))
        ForOnePane([&] { p->SaveState(*ini, Section(p->objectName()).toLatin1()); });
}

void TMainReaderForm::RestoreBibleSearchPanes(TTntMemIniFile* ini)
{
    BibleSearchPaneCounter = 0;
    for (const QString& panel : PanelsToRestore(*ini, BibleSearchPaneFamily()))
        ForOnePane([&] { NewBibleSearchPane(panel, false); });
    // Settings of a version with a single search panel: a visible one becomes a pane.
    const QString single = QStringLiteral("tlbx.dckPnlSearch");
    if (ini->ReadBool(single, QStringLiteral("Visible"), false)) {
        if (BibleSearchPanes.isEmpty())
            ForOnePane([&] { NewBibleSearchPane(QString(), false); });
        ini->EraseSection(single);
    }
}

void TMainReaderForm::SaveBibleSearchPanes(TTntMemIniFile* ini)
{
    for (TfmBibleSearch* p : std::as_const(BibleSearchPanes))
        ForOnePane([&] { p->SaveSettings(*ini, Section(p->objectName())); });
}
