// Layouts: capturing the whole arrangement of panes as a text and rebuilding every pane
// from such a text. Both walk the pane registry, so every family of panes takes part
// without being named here.
//
// A layout text is outside input (a predefined layouts file may come from any module
// folder): it is capped in size, only names panes of the families the registry knows,
// and nothing in it is used as a path, a command or a format. Whatever a section holds,
// the window ends with usable panes.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "TUserDataManager.h"
#include "WindowPositions.h"
#include "WindowUtils.h"
#include "TZvApplication.h"
#include "zvCrashReport.h"
#include "zvDockAreas.h"
#include "zvErrors.h"
#include "zvLanguage.h"
#include "zvLayoutText.h"
#include "zvPanelPositions.h"
#include "zvSearchHistory.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvSystem.h"

namespace {
const QString General = QStringLiteral("general");
const QString SearchHistorySection = QStringLiteral("Global.Search.History");

QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

// Runs one step of the rebuilding; a failure is reported and the rebuilding goes on.
template <typename F>
void Guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        ReportCrash(ExceptionText(e));
    }
}
}

QString TMainReaderForm::CaptureLayout()
{
    TTntMemIniFile layout;
    SaveFormPos(this, &layout, "general");
    layout.WriteBool(General, QStringLiteral("dbv.dock.captions"), actShowHideDockCaptions->isChecked());
    SaveBibleTreeSettings(layout);
    for (const TPaneFamily* family : m_panes.Families())
        if (QWidget* active = m_panes.Active(*family))
            layout.WriteString(General, family->ActiveKey(), active->objectName());
    // A maximised pane is captured at its own place, then maximised again.
    const QString maximized = MaximizedPanelName();
    if (!maximized.isEmpty()) {
        RestoreMaximizedPane();
        layout.WriteString(General, QStringLiteral("maximized.dp"), maximized);
    }
    // Panels in creation order, each right before its pane, as the rebuilding expects.
    TTntMemIniFile* config = GetConfig();
    for (TTbxDockablePanelEx* panel : TTbxDockablePanelEx::Panels()) {
        if (panel->Owner() != this)
            continue;
        panel->SaveFloating(&layout, Section(panel->objectName()));
        QWidget* pane = m_panes.PaneOf(panel);
        const TPaneFamily* family = m_panes.FamilyOf(pane);
        if (!family)
            continue;
        const QString section = Section(pane->objectName());
        if (config) {
            // The pane's settings go into the settings first, as at every save.
            m_panes.Recipe(*family).SaveSettings(pane, *config, section);
            GlobalUtils::CopyIniSection(&layout, section, section, config);
        } else {
            m_panes.Recipe(*family).SaveSettings(pane, layout, section);
        }
    }
    if (config)
        GlobalUtils::CopyIniSection(&layout, SearchHistorySection, SearchHistorySection, config);
    try {
        SaveToolbarPositions(this, &layout, "tlbx.");
    } catch (const std::exception&) {
        // A window in an unnamed dock goes where new panes go when the layout is applied.
    }
    if (!maximized.isEmpty())
        MaximizeByName(maximized);
    return layout.Text();
}

bool TMainReaderForm::QueryClosePanes()
{
    // Every pane is asked once, as closing it would ask (unsaved verse lists and the
    // like); one refusal keeps every pane as it is.
    for (QWidget* pane : m_panes.AllPanes()) {
        const TPaneFamily* family = m_panes.FamilyOf(pane);
        const TPaneRecipe& recipe = m_panes.Recipe(*family);
        if (recipe.CloseQuery && !recipe.CloseQuery(pane))
            return false;
    }
    return true;
}

void TMainReaderForm::CloseAllPanes()
{
    for (const TPaneFamily* family : m_panes.Families()) {
        // The last pane first, so the family's active pane moves up front to back.
        QList<QWidget*> panes = m_panes.Panes(*family);
        while (!panes.isEmpty()) {
            QPointer<TTbxDockablePanelEx> panel = m_panes.PanelOf(panes.takeLast());
            if (!panel)
                continue;
            // The panes have been asked already: they close through their panel's own
            // path without a second question.
            panel->OnCloseQuery = nullptr;
            Guarded([&] { panel->CloseDockable(); });
            // A closed panel goes now: a later panel of the same name must not find its
            // namesake among the window's panels when places are read.
            if (panel && !m_panes.PaneOf(panel))
                delete panel.data();
        }
        if (!m_panes.IsEmpty(*family))
            throw EZvError(QStringLiteral("The panes could not be closed to apply the layout"));
    }
}

void TMainReaderForm::RebuildPanes(TTntMemIniFile& layout)
{
    TTntMemIniFile* config = GetConfig();
    // The shared search history of the layout, read again by the search panes.
    if (config && layout.SectionExists(SearchHistorySection)) {
        GlobalUtils::CopyIniSection(config, SearchHistorySection, SearchHistorySection, &layout);
        SearchHistory::ClearGlobalSearchHistory();
    }
    for (const TPaneFamily* family : m_panes.Families()) {
        const TPaneRecipe& recipe = m_panes.Recipe(*family);
        m_panes.Counter(*family) = 0;
        // The same sections bring panes back as at start-up: clean pane numbers, and
        // for the families that ask for it only visible panels.
        for (const QString& panel : PanelsToRestore(layout, *family)) {
            const QString own = Section(family->FrameName(PaneNumberFromName(panel)));
            if (config) {
                // A layout without the pane's section gives a pane with default settings.
                config->EraseSection(own);
                GlobalUtils::CopyIniSection(config, own, own, &layout);
            }
            Guarded([&] { NewPane(*family, panel, false); });
        }
        if (config && !family->LoadsOnCreate)
            for (QWidget* pane : m_panes.Panes(*family))
                Guarded([&] { recipe.LoadSettings(pane, *config, Section(pane->objectName())); });
        if (recipe.Restored)
            Guarded([&] { recipe.Restored(); });
    }
    // Without a Bible pane there would be nothing to read in: a layout never leaves the
    // window without one.
    const TPaneFamily& bibles = BiblePaneFamily();
    if (!m_volumes || !DefaultBible || !m_panes.IsEmpty(bibles))
        return;
    Guarded([&] {
        QWidget* pane = NewPane(bibles, QString(), false);
        const QString own = Section(pane->objectName());
        if (config && !bibles.LoadsOnCreate) {
            // Default settings: nothing of an earlier pane of that name.
            config->EraseSection(own);
            m_panes.Recipe(bibles).LoadSettings(pane, *config, own);
        }
    });
}

bool TMainReaderForm::ApplyLayout(const QString& text, bool fromOutside)
{
    TTntMemIniFile layout;
    if (text.size() > MaxLayoutTextChars)
        throw EZvError(Translate("rc_lyt_invalid"));
    layout.SetText(text);
    if (fromOutside)
        DropLocalFileSettings(layout);
    if (!LayoutNamesAnything(layout, m_panes.Families()))
        throw EZvError(Translate("rc_lyt_invalid"));
    if (!QueryClosePanes())
        return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The window's state comes back however the rebuilding ends.
    struct TRestore {
        TMainReaderForm* main;
        ~TRestore()
        {
            main->ApplyingLayout = false;
            Utils::LockRedraw(main, false);
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Utils::LockRedraw(this, true);
    ApplyingLayout = true;
    RestoreMaximizedPane();
    CloseAllPanes();
    if (layout.ReadBool(General, QStringLiteral("dbv.dock.captions"), true) != actShowHideDockCaptions->isChecked())
        actShowHideDockCaptions->trigger();
    RebuildPanes(layout);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (TTbxDockablePanelEx* panel : TTbxDockablePanelEx::Panels())
        if (panel->Owner() == this)
            panel->LoadFloating(&layout, Section(panel->objectName()));
    // Places that cannot be read leave the panels where the rebuilding put them.
    Guarded([&] { LoadToolbarPositions(this, &layout, "tlbx."); });
    ApplyBibleTreeSettings(layout);
    if (m_docks->BibleTreePanel)
        actViewBibleTree->setChecked(m_docks->BibleTreePanel->PanelVisible());
    const QString maximized = layout.ReadString(General, QStringLiteral("maximized.dp"), QString());
    if (!maximized.isEmpty())
        Guarded([&] { MaximizeByName(maximized); });
    // The panels' activation is heard again before the layout's active panes are made
    // active, so the window knows its active panel as after a start.
    ApplyingLayout = false;
    for (const TPaneFamily* family : m_panes.Families())
        ActivatePaneByName(*family, layout.ReadString(General, family->ActiveKey(), QString()));
    // Floating panels stand above the window they belong to.
    for (TTbxDockablePanelEx* panel : m_panes.Panels())
        if (panel->Floating() && panel->FloatingWindow())
            panel->FloatingWindow()->raise();
    return true;
}

bool TMainReaderForm::ApplyPredefinedLayout(const QString& text)
{
    TVsRefArray passage;
    TVolume* bible = nullptr;
    if (TfmBibleView* reading = GetActiveBiblePane()) {
        passage = reading->VsRef();
        bible = reading->CurrentVolume();
    }
    if (!ApplyLayout(text, true))
        return false;
    TfmBibleView* pane = GetActiveBiblePane();
    if (pane && !passage.empty())
        Guarded([&] {
            if (bible)
                pane->ShowVolume(passage, bible, false);
            else
                pane->ShowPassage(passage);
        });
    return true;
}

void TMainReaderForm::ApplyLayoutById(int id, bool preview)
{
    if (!preview) {
        for (QAction* item : cmdPredefinedLayouts->actions())
            if (item->data().toInt() == id && id > 0) {
                item->trigger();
                return;
            }
        return;
    }
    TLayouts* store = UserDataManager() ? UserDataManager()->DefaultLayouts() : nullptr;
    if (!store)
        return;
    const QString text = store->GetLayoutData(id);
    if (!text.isEmpty())
        ApplyPredefinedLayout(text);
}
