// The maximised pane: one pane fills the middle area of the main window while the side
// areas and the other middle panes hide, and the former arrangement comes back on the
// next maximise command, before a new pane, a search or a layout, and at close.
#include <QAction>
#include <QDockWidget>
#include <QStyle>
#include <QToolButton>
#include "DockMultiDock.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {
const QString General = QStringLiteral("general");
const QString MaximizedKey = QStringLiteral("maximized.dp");

// Keeps the window from painting half-done arrangements.
struct TRedrawLock {
    explicit TRedrawLock(QWidget* w) : window(w) { Utils::LockRedraw(window, true); }
    ~TRedrawLock() { Utils::LockRedraw(window, false); }
    QWidget* window;
};
}

void TMainReaderForm::SyncMaximizeAction()
{
    const bool maximized = m_maximized.Active;
    actMaximizeView->setChecked(maximized);
    actMaximizeView->setIcon(
        style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
    if (!maximized)
        m_maximizeTag = nullptr;
}

void TMainReaderForm::actMaximizeViewExecute(QObject* sender)
{
    if (m_maximized.Active) {
        RestoreMaximizedPane();
        return;
    }
    auto* panel = qobject_cast<TTbxDockablePanelEx*>(sender);
    if (!panel)
        panel = ActivePanel;
    if (!panel) {
        SyncMaximizeAction();
        AppMessageBox(Translate("rc_maximuze_view_warn"), MB_OK, this);
        return;
    }
    m_maximizeTag = panel;
    MaximizePanel(panel);
    SyncMaximizeAction();
}

void TMainReaderForm::MaximizePanel(TTbxDockablePanelEx* panel)
{
    if (m_maximized.Active) {
        TRedrawLock lock(this);
        TMaximizedState was = std::exchange(m_maximized, TMaximizedState{});
        if (TTbxDockablePanelEx* p = was.Panel) {
            p->Maximized = false;
            if (was.FromDock && was.FromDock != mdckMain) {
                p->DockInto(was.FromDock, was.SavedRow, was.SavedPos);
                p->SetDockedWidth(was.SavedDockedWidth);
                p->SetDockedHeight(was.SavedDockedHeight);
            }
            p->update();
            p->MaxRestoreButton()->update();
        }
        // Panels closed meanwhile are gone from the list (guarded pointers).
        for (const QPointer<TDockablePanel>& hidden : std::as_const(was.HiddenMainPanels))
            if (hidden)
                hidden->setVisible(true);
        // A side area shows again when it still has a shown panel; re-showing a panel
        // lets the area come back at its panels' size.
        for (const QPointer<TMultiDock>& dock : std::as_const(was.HiddenDocks))
            if (dock)
                if (TDockablePanel* first = dock->VisiblePanels().value(0))
                    first->setVisible(true);
        SyncMaximizeAction();
        return;
    }
    if (!panel)
        return;
    if (panel->Floating()) {
        AppMessageBox(Translate("rc_maximize_floating_warn"), MB_OK, this);
        return;
    }
    if (!panel->CurrentDock())
        return;
    TRedrawLock lock(this);
    TMaximizedState& m = m_maximized;
    m.Active = true;
    m.Panel = panel;
    m.FromDock = panel->CurrentDock();
    m.SavedDockedWidth = panel->DockedWidth();
    m.SavedDockedHeight = panel->DockedHeight();
    m.SavedRow = panel->DockRow();
    m.SavedPos = panel->DockPos();
    for (TDockablePanel* p : mdckMain->Panels())
        if (p != panel && p->PanelVisible()) {
            m.HiddenMainPanels.append(p);
            p->setVisible(false);
        }
    if (m.FromDock != mdckMain)
        panel->DockInto(mdckMain, 0, -1);
    panel->setVisible(true);
    panel->Maximized = true;
    panel->MaxRestoreButton()->update();
    // The side areas go after the panel has left its own: leaving it re-arranges that area.
    for (TMultiDock* dock : {mdckLeft, mdckRight, mdckTop, mdckBottom})
        if (QDockWidget* host = dock->Host(); host && !host->isHidden()) {
            host->hide();
            m.HiddenDocks.append(dock);
        }
    SyncMaximizeAction();
}

void TMainReaderForm::RestoreMaximizedPane()
{
    if (m_maximized.Active)
        MaximizePanel(m_maximized.Panel);
}

void TMainReaderForm::ForgetMaximizedPanel(TDockablePanel* panel)
{
    if (!m_maximized.Active)
        return;
    if (panel == m_maximized.Panel)
        RestoreMaximizedPane();
    else
        m_maximized.HiddenMainPanels.removeAll(panel);
}

void TMainReaderForm::MaximizeByName(const QString& panelName)
{
    if (panelName.isEmpty())
        return;
    for (const TPaneFamily* family : m_panes.Families())
        for (QWidget* pane : m_panes.Panes(*family))
            if (TTbxDockablePanelEx* panel = m_panes.PanelOf(pane); panel && panel->objectName() == panelName)
                actMaximizeViewExecute(panel);
}

QString TMainReaderForm::MaximizedPanelName() const
{
    return m_maximized.Active && m_maximized.Panel ? m_maximized.Panel->objectName() : QString();
}

void TMainReaderForm::StoreMaximizedPane(TTntMemIniFile* ini)
{
    const QString name = MaximizedPanelName();
    RestoreMaximizedPane();
    if (!ini)
        return;
    ini->DeleteKey(General, MaximizedKey);
    if (!name.isEmpty())
        ini->WriteString(General, MaximizedKey, name);
}

TTbxDockablePanelEx* TMainReaderForm::MaximizedPanel() const
{
    return m_maximized.Active ? m_maximized.Panel.data() : nullptr;
}
