// The pane manager of the main window, the same for every family of panes: making a
// pane from its family's description (number, panel, place, templates), restoring and
// saving the panes, activating them, closing one and letting go of all at the end.
#include <algorithm>
#include <utility>
#include <QApplication>
#include <QGuiApplication>
#include <QShortcutEvent>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "ISystemInput.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TZvApplication.h"
#include "WindowUtils.h"
#include "zvCrashReport.h"
#include "zvDockAreas.h"
#include "zvPanelPositions.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvSystem.h"

namespace {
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

// The two docks that do not redraw while a new panel of the family finds its place.
std::pair<QWidget*, QWidget*> LockedDocks(const TPaneFamily& family, const TMainReaderForm& main)
{
    if (family.Placement == TPanePlacement::Sides)
        return {main.mdckLeft, main.mdckRight};
    return {main.mdckRight, main.mdckBottom};
}
}

QWidget* TMainReaderForm::NewPane(const TPaneFamily& family, const QString& panelName, bool useTemplate)
{
    const TPaneRecipe& recipe = m_panes.Recipe(family);
    if (!ApplyingLayout)
        RestoreMaximizedPane();
    // The docks do not redraw while the new panel finds its place; the locks and the
    // cursor come back also when the creation fails.
    struct Restore {
        bool active;
        std::pair<QWidget*, QWidget*> docks;
        ~Restore()
        {
            if (!active)
                return;
            Utils::LockRedraw(docks.second, false);
            Utils::LockRedraw(docks.first, false);
            QApplication::restoreOverrideCursor();
        }
    } restore{!ApplyingLayout, LockedDocks(family, *this)};
    if (restore.active) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Utils::LockRedraw(restore.docks.first, true);
        Utils::LockRedraw(restore.docks.second, true);
    }

    int n = panelName.isEmpty() ? -1 : PaneNumberFromName(panelName);
    if (n < 1)  // a hand-edited name without a clean number gets a fresh one
        n = DrawPaneNumber(m_panes.Counter(family), family,
                           [this](const QString& name) { return findChild<QObject*>(name) != nullptr; });
    auto* panel = new TTbxDockablePanelEx(this);
    panel->setObjectName(family.PanelName(n));
    panel->SetTitleColor(family.TitleColor);
    panel->SetGroupIndex(family.GroupIndex);
    panel->SetCaption(family.PanelCaption(n));
    // The name goes on the caption: a tip on the panel or the pane would cover the text
    // wherever the pointer rests.
    panel->CaptionBar()->Label()->setToolTip(family.PaneHint(n));
    panel->SetSupportedDocks(dkMultiDock);
    panel->SetShowCaptionWhenDocked(actShowHideDockCaptions->isChecked());
    if (ReadConfigBool(family.DockColorKey.toLatin1(), "general",
                       ReadConfigBool("use.dock.colors", "general", true)))
        panel->SetCaptionColor(family.CaptionColor);
    panel->OnActivatePanel = [this](TTbxDockablePanelEx* p) { PanelActivated(p); };
    panel->OnCloseQuery = [this](TDockablePanel* p, bool& canClose) { canClose = PanelCloseQuery(p); };
    panel->OnClose = [this](TDockablePanel* p) { PanelClose(p); };
    panel->SetOnMaximize([this](TTbxDockablePanelEx* p) { actMaximizeViewExecute(p); });
    DockAreas()->WatchPanel(panel);

    QWidget* pane = recipe.Create(panel, n);
    pane->setObjectName(family.FrameName(n));
    pane->setProperty("paneNumber", n);
    m_panes.Add(family, pane, panel);
    panel->SetContent(pane);
    PlacePanel(panel, family);
    TTntMemIniFileEx* ini = GetConfig();
    if (useTemplate)
        ApplyTemplates(pane, panel, family);
    if (ini && (useTemplate || family.LoadsOnCreate))
        recipe.LoadSettings(pane, *ini, Section(pane->objectName()));
    if (useTemplate || family.ActiveWhenRestored)
        MakeActive(pane);
    if (recipe.Created)
        recipe.Created(pane);
    FloatIfShiftHeld(panel);
    return pane;
}

void TMainReaderForm::PlacePanel(TDockablePanel* panel, const TPaneFamily& family)
{
    if (family.Placement == TPanePlacement::Sides)
        PlaceAtTheSides(panel);
    else
        PlaceInMiddleFirst(panel);
}

void TMainReaderForm::PlaceInMiddleFirst(TDockablePanel* panel)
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

void TMainReaderForm::PlaceAtTheSides(TDockablePanel* panel)
{
    // Hidden panels (the Bible tree until it is asked for) take no room at a side.
    TMultiDock* dock =
        mdckRight->VisiblePanels().size() < mdckLeft->VisiblePanels().size() ? mdckRight : mdckLeft;
    panel->DockInto(dock, 0, dock->PositionFor(0));
    const QList<TDockablePanel*> docked = dock->VisiblePanels();
    if (docked.size() == 1) {
        // Wide enough for the search input, its buttons and a wrapped error line, also when
        // the window has not reached its final size yet.
        panel->SetDockedWidth(std::clamp(std::max(pnlBibleMain->width(), width()) / 3, 280, 320));
        return;
    }
    // Several panels share the side evenly.
    const int count = int(docked.size());
    for (TDockablePanel* p : docked)
        p->SetDockedHeight(std::max(1, dock->height() / count));
}

bool TMainReaderForm::eventFilter(QObject* watched, QEvent* e)
{
    // A new-pane shortcut: Shift+F11 floats the pane because of its key, whatever is held
    // by the time the pane is made; F11 docks it even when Shift is pressed meanwhile.
    if (e->type() != QEvent::Shortcut || watched != actNewBibleView)
        return QMainWindow::eventFilter(watched, e);
    auto* shortcut = static_cast<QShortcutEvent*>(e);
    if (shortcut->isAmbiguous() || shortcut->key().isEmpty())
        return false;
    m_paneKeyShift = shortcut->key()[0].keyboardModifiers().testFlag(Qt::ShiftModifier);
    actNewBibleView->activate(QAction::Trigger);
    m_paneKeyShift.reset();
    return true;
}

void TMainReaderForm::FloatIfShiftHeld(TDockablePanel* panel)
{
    // Shift held while a pane is made: it floats at a third of the window's size.
    const bool shift = m_paneKeyShift.value_or(SystemInput().KeyboardModifiers().testFlag(Qt::ShiftModifier));
    if (ApplyingLayout || !shift)
        return;
    panel->SetFloatingPosition(geometry().topLeft() + QPoint(20, 20));
    panel->SetFloatingSize(QSize(width() / 3, height() / 3));
    panel->SetFloating(true);
}

void TMainReaderForm::ApplyTemplates(QWidget* pane, TDockablePanel* panel, const TPaneFamily& family)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    const bool settings = ini->SectionExists(family.TemplateSection);
    const bool place = ini->SectionExists(family.DockTemplateSection);
    // Families that need both templates use neither when one is missing.
    if (!family.TemplateFromActivePane && !(settings && place))
        return;
    QString source;
    if (settings) {
        source = family.TemplateSection;
    } else if (QWidget* active = m_panes.Active(family); active && active != pane) {
        source = Section(active->objectName());
        m_panes.Recipe(family).SaveSettings(active, *ini, source);
    }
    const QString own = Section(pane->objectName());
    ini->EraseSection(own);
    if (!source.isEmpty())
        GlobalUtils::CopyIniSection(ini, source, own);
    // The copy is another pane's: the new pane makes its own identity.
    for (const QString& key : family.IdentityKeys)
        ini->DeleteKey(own, key);
    if (place)
        ApplyPositionTemplate(panel, family);
    // A template serves one pane.
    ini->EraseSection(family.TemplateSection);
    ini->EraseSection(family.DockTemplateSection);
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

void TMainReaderForm::SaveFamilyTemplates(QWidget* pane, TDockablePanel* panel, const TPaneFamily& family)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    // The pane has just saved its settings into its own section.
    GlobalUtils::CopyIniSection(ini, Section(pane->objectName()), family.TemplateSection);
    TTntMemIniFile positions;
    try {
        SaveToolbarPositions(this, &positions, "tlbx.");
        GlobalUtils::CopyIniSection(ini, Section(panel->objectName()), family.DockTemplateSection, &positions);
    } catch (const std::exception&) {
        // Without a place the next pane goes where new panes go.
    }
}

void TMainReaderForm::RestorePanes(TTntMemIniFile* ini, const TPaneFamily& family)
{
    m_panes.Counter(family) = 0;
    for (const QString& panel : PanelsToRestore(*ini, family))
        ForOnePane([&] { NewPane(family, panel, false); });
    const TPaneRecipe& recipe = m_panes.Recipe(family);
    // Panes that read their settings only once all of the family exist (they refer to
    // each other) do so now.
    if (!family.LoadsOnCreate)
        for (QWidget* pane : m_panes.Panes(family))
            ForOnePane([&] { recipe.LoadSettings(pane, *ini, Section(pane->objectName())); });
    if (recipe.Restored)
        recipe.Restored();
}

void TMainReaderForm::SavePanes(TTntMemIniFile* ini)
{
    for (QWidget* pane : m_panes.AllPanes())
        if (const TPaneFamily* family = m_panes.FamilyOf(pane))
            ForOnePane([&] { m_panes.Recipe(*family).SaveSettings(pane, *ini, Section(pane->objectName())); });
    for (const TPaneFamily* family : m_panes.Families())
        if (QWidget* active = m_panes.Active(*family))
            ini->WriteString(QStringLiteral("general"), family->ActiveKey(), active->objectName());
}

TTbxDockablePanelEx* TMainReaderForm::PanelOf(const QObject* pane) const
{
    return m_panes.PanelOf(pane);
}

void TMainReaderForm::MakeActive(QWidget* pane)
{
    const TPaneFamily* family = m_panes.FamilyOf(pane);
    if (!family)
        return;
    m_panes.SetActive(*family, pane);
    if (TTbxDockablePanelEx* panel = m_panes.PanelOf(pane))
        panel->SetActive(true);
    if (const TPaneRecipe& recipe = m_panes.Recipe(*family); recipe.Activate)
        recipe.Activate(pane);
    FormattingPanelActivated(pane);
}

void TMainReaderForm::PanelActivated(TTbxDockablePanelEx* panel)
{
    if (ApplyingLayout)
        return;
    // A panel whose pane has left the registry (closing, or the window going) is never
    // remembered as the active one.
    QWidget* pane = m_panes.PaneOf(panel);
    const TPaneFamily* family = m_panes.FamilyOf(pane);
    if (!family)
        return;
    ActivePanel = panel;
    m_panes.SetActive(*family, pane);
    if (const TPaneRecipe& recipe = m_panes.Recipe(*family); recipe.Activate)
        recipe.Activate(pane);
}

void TMainReaderForm::ActivatePaneByName(const TPaneFamily& family, const QString& name)
{
    try {
        const QList<QWidget*> panes = m_panes.Panes(family);
        QWidget* chosen = panes.value(0);
        for (QWidget* p : panes)
            if (p->objectName() == name)
                chosen = p;
        if (chosen)
            MakeActive(chosen);
    } catch (const std::exception&) {
        // Activation is a convenience; the panes work without it.
    }
}

void TMainReaderForm::ClosePane(QWidget* pane)
{
    if (TDockablePanel* panel = m_panes.PanelOf(pane))
        panel->CloseDockable();
}

bool TMainReaderForm::PanelCloseQuery(TDockablePanel* panel)
{
    QWidget* pane = m_panes.PaneOf(panel);
    const TPaneFamily* family = m_panes.FamilyOf(pane);
    if (!family)
        return true;
    const TPaneRecipe& recipe = m_panes.Recipe(*family);
    return !recipe.CloseQuery || recipe.CloseQuery(pane);
}

void TMainReaderForm::PanelClose(TDockablePanel* panel)
{
    ForgetMaximizedPanel(panel);
    QWidget* closing = m_panes.PaneOf(panel);
    const TPaneFamily* family = m_panes.FamilyOf(closing);
    if (!family)
        return;
    const TPaneRecipe& recipe = m_panes.Recipe(*family);
    const QList<QWidget*> before = m_panes.Panes(*family);
    QWidget* active = m_panes.Active(*family);
    const int index = m_panes.Remove(closing);
    const QList<QWidget*> rest = m_panes.Panes(*family);
    if (family->AfterClose == TActiveAfterClose::First) {
        m_panes.SetActive(*family, ActiveAfterClose(before, closing, active));
        // The first remaining pane takes the activation.
        if (!rest.isEmpty())
            ForOnePane([&] {
                if (recipe.Activate)
                    recipe.Activate(rest.first());
            });
    } else if (!rest.isEmpty()) {
        // The pane now standing where the closed one stood takes over.
        MakeActive(rest.at(std::clamp<int>(index, 0, int(rest.size()) - 1)));
    }
    TTntMemIniFileEx* ini = GetConfig();
    const QString paneSection = Section(closing->objectName());
    const QString panelSection = Section(panel->objectName());
    if (ini && !ApplyingLayout) {
        // The next new pane of the family starts with this pane's settings and in its place.
        recipe.SaveSettings(closing, *ini, paneSection);
        SaveFamilyTemplates(closing, panel, *family);
    }
    if (recipe.Closed)
        recipe.Closed(closing);
    if (ini) {
        ini->EraseSection(paneSection);
        ini->EraseSection(panelSection);
    }
    if (ActivePanel == panel)
        ActivePanel = nullptr;
    panel->Detach();
    panel->deleteLater();
}

void TMainReaderForm::DestroyPanes()
{
    // The registry forgets the panes first, so nothing that runs while they go (focus
    // moving, docks re-arranging) reaches a pane through it. The panels go while the
    // dock areas they report to still exist; a panel must not outlive its window (a
    // later window at the same address would find it among its own).
    m_panes.Clear();
    ActivePanel = nullptr;
    for (TDockablePanel* panel : TDockablePanel::AllPanels())
        if (panel->Owner() == this) {
            panel->OnDockChanged = nullptr;
            delete panel;
        }
}
