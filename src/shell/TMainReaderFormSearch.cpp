// The Bible search panes of the main window: creating, restoring, placing, activating,
// cloning and closing them, their questions about the active Bible pane, and a hit shown
// in a Bible pane.
#include <QApplication>
#include <QGuiApplication>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvDockAreas.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"
#include "zvSystem.h"

namespace {
const TColor SearchCaptionColor = 12120019;

QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

TfmBibleSearch* PaneOf(TDockablePanel* panel)
{
    return panel ? qobject_cast<TfmBibleSearch*>(panel->Content()) : nullptr;
}

TTbxDockablePanelEx* SearchPanelOf(TfmBibleSearch* pane)
{
    return pane ? qobject_cast<TTbxDockablePanelEx*>(pane->parentWidget()) : nullptr;
}
}

TfmBibleSearch* TMainReaderForm::NewBibleSearchPane(const QString& panelName, bool useTemplate)
{
    const TPaneFamily& family = BibleSearchPaneFamily();
    // The side docks do not redraw while the panel finds its place; locks and cursor
    // come back also when the creation fails.
    struct Restore {
        QWidget* left;
        QWidget* right;
        ~Restore()
        {
            Utils::LockRedraw(right, false);
            Utils::LockRedraw(left, false);
            QApplication::restoreOverrideCursor();
        }
    } restore{mdckLeft, mdckRight};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Utils::LockRedraw(mdckLeft, true);
    Utils::LockRedraw(mdckRight, true);

    int n = panelName.isEmpty() ? -1 : PaneNumberFromName(panelName);
    if (n < 1)  // a hand-edited name without a clean number gets a fresh one
        n = DrawPaneNumber(BibleSearchPaneCounter, family,
                           [this](const QString& name) { return findChild<QObject*>(name) != nullptr; });
    auto* panel = new TTbxDockablePanelEx(this);
    panel->SetTitleColor(tcGreen);
    panel->SetGroupIndex(1);
    const QString caption = Translate("rc_searchview_title").replace(QStringLiteral("%d"), QString::number(n));
    panel->SetCaption(caption);
    panel->CaptionBar()->Label()->setToolTip(caption);  // not over the pane's lists
    panel->setObjectName(family.PanelName(n));
    if (ReadConfigBool("use.dock.colors.search", "general", ReadConfigBool("use.dock.colors", "general", true)))
        panel->SetCaptionColor(SearchCaptionColor);
    panel->SetSupportedDocks(dkMultiDock);
    panel->SetShowCaptionWhenDocked(actShowHideDockCaptions->isChecked());
    DockAreas()->WatchPanel(panel);

    auto* pane = new TfmBibleSearch(*m_volumes, panel);
    pane->setObjectName(family.FrameName(n));
    pane->setProperty("paneNumber", n);
    BibleSearchPanes.append(pane);
    HookBibleSearchPane(pane, panel);
    panel->SetContent(pane);

    TTntMemIniFileEx* ini = GetConfig();
    const bool templates =
        useTemplate && ini && ini->SectionExists(family.TemplateSection) && ini->SectionExists(family.DockTemplateSection);
    if (templates) {
        GlobalUtils::CopyIniSection(ini, family.TemplateSection, Section(pane->objectName()));
        PlaceSearchPanel(panel);
        ApplyPositionTemplate(panel, family);
        ini->EraseSection(family.TemplateSection);
        ini->EraseSection(family.DockTemplateSection);
    } else {
        PlaceSearchPanel(panel);
    }
    if (ini)
        pane->LoadSettings(*ini, Section(pane->objectName()));
    ActiveBibleSearchPane = pane;
    panel->SetActive(true);
    FloatIfShiftHeld(panel);
    return pane;
}

void TMainReaderForm::HookBibleSearchPane(TfmBibleSearch* pane, TTbxDockablePanelEx* panel)
{
    panel->OnActivatePanel = [this](TTbxDockablePanelEx* p) {
        ActivePanel = p;
        if (TfmBibleSearch* s = PaneOf(p))
            ActiveBibleSearchPane = s;
    };
    panel->OnClose = [this](TDockablePanel* p) { BibleSearchPanelClose(p); };
    pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*& helper) {
        vol = CurrentBible;
        book = CurrentRefIndex >= 1 && CurrentRefIndex <= 31102 ? GlobalUtils::VerseIndexToBook(CurrentRefIndex) : 0;
        if (ActiveBiblePane) {
            helper = &ActiveBiblePane->ParsingHelper();
            if (TVolume* v = ActiveBiblePane->ActiveVolume())
                vol = v;
            section = QString::fromLatin1(ActiveBiblePane->IniSection());
        }
    };
    pane->OnGetSearchVolumeInfo = [this](TVolumes& volumes, TVolumes& parallel, TVolume*& active,
                                         TVolume*& defaultVolume, QString& section) {
        if (!ActiveBiblePane) {
            active = nullptr;
            return;
        }
        volumes = ActiveBiblePane->Volumes();
        parallel = ActiveBiblePane->ParallelVolumes();
        active = ActiveBiblePane->ActiveVolume();
        defaultVolume = ActiveBiblePane->DefaultVolume();
        section = QString::fromLatin1(ActiveBiblePane->IniSection());
    };
    pane->OnSearchResultClick = [this](const TVsRefArray& vref, const TVolumes& vol, bool change, const QString& set) {
        ShowSearchHit(vref, vol, change, set);
    };
    pane->OnNewWindow = [this](QObject* sender) {
        if (auto* source = qobject_cast<TfmBibleSearch*>(sender))
            CloneBibleSearchPane(source);
    };
    pane->OnCloseView = [](QObject* sender) {
        if (TTbxDockablePanelEx* p = SearchPanelOf(qobject_cast<TfmBibleSearch*>(sender)))
            p->CloseDockable();
    };
}

void TMainReaderForm::PlaceSearchPanel(TDockablePanel* panel)
{
    TMultiDock* dock = mdckRight->Panels().size() < mdckLeft->Panels().size() ? mdckRight : mdckLeft;
    panel->DockInto(dock, 0, dock->PositionFor(0));
    const QList<TDockablePanel*> docked = dock->Panels();
    if (docked.size() == 1) {
        panel->SetDockedWidth(std::min(pnlBibleMain->width() / 2, 250));
        return;
    }
    // Several panels share the side evenly.
    const int count = int(docked.size());
    for (TDockablePanel* p : docked)
        p->SetDockedHeight(std::max(1, dock->height() / count));
}

void TMainReaderForm::BibleSearchPanelClose(TDockablePanel* panel)
{
    TfmBibleSearch* closing = PaneOf(panel);
    if (!closing)
        return;
    const qsizetype index = BibleSearchPanes.indexOf(closing);
    BibleSearchPanes.removeAll(closing);
    ActiveBibleSearchPane = nullptr;
    if (!BibleSearchPanes.isEmpty()) {
        // The pane now standing where the closed one stood takes over.
        TfmBibleSearch* next = BibleSearchPanes.at(std::min(index, BibleSearchPanes.size() - 1));
        ActiveBibleSearchPane = next;
        if (TTbxDockablePanelEx* p = SearchPanelOf(next))
            p->SetActive(true);
    }
    TTntMemIniFileEx* ini = GetConfig();
    const QString paneSection = Section(closing->objectName());
    if (ini && !ApplyingLayout) {
        // The next search pane starts with this pane's settings and in its place.
        closing->SaveSettings(*ini, paneSection);
        SaveFamilyTemplates(panel, BibleSearchPaneFamily());
    }
    if (ini) {
        ini->EraseSection(paneSection);
        ini->EraseSection(Section(panel->objectName()));
    }
    if (ActivePanel == panel)
        ActivePanel = nullptr;
    panel->deleteLater();
}

void TMainReaderForm::CloneBibleSearchPane(TfmBibleSearch* source)
{
    TTntMemIniFileEx* ini = GetConfig();
    TfmBibleSearch* pane = NewBibleSearchPane(QString(), true);
    if (!ini)
        return;
    source->SaveSettings(*ini, Section(source->objectName()));
    GlobalUtils::CopyIniSection(ini, Section(source->objectName()), Section(pane->objectName()));
    pane->LoadSettings(*ini, Section(pane->objectName()));
}

void TMainReaderForm::ShowSearchHit(const TVsRefArray& vref, const TVolumes& vol, bool changeVolume,
                                    const QString& setName)
{
    TfmBibleView* bible = EnsureActiveBiblePane();
    if (!bible || vref.empty())
        return;
    if (vol.size() != 1)
        bible->ShowParallel(vref, vol, setName, false);
    else if (changeVolume)
        bible->ShowVolume(vref, vol.front(), false);
    else
        bible->ShowPassage(vref);
}

void TMainReaderForm::BiblePaneSearch(const QString& text, TVolume* volume)
{
    if (!BibleSearchPanes.isEmpty())
        volume = nullptr;
    else if (m_volumes)
        NewBibleSearchPane(QString(), true);
    if (TfmBibleSearch* pane = ActiveBibleSearchPane)
        pane->SearchFor(text, volume);
}

void TMainReaderForm::SearchCommand()
{
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (!ctrl && ActiveBibleSearchPane)
        ActiveBibleSearchPane->ActivateInput();
    else
        actNewSearchView->trigger();
}

void TMainReaderForm::ActivateSearchPaneByName(const QString& name)
{
    TfmBibleSearch* chosen = BibleSearchPanes.value(0);
    for (TfmBibleSearch* p : std::as_const(BibleSearchPanes))
        if (p->objectName() == name)
            chosen = p;
    if (TTbxDockablePanelEx* panel = SearchPanelOf(chosen))
        panel->SetActive(true);
}
