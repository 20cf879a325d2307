// The main window's two formatting toolbars: the Bible-text toolbar (user highlighting of
// the active Bible pane's text) and the editor toolbar of the study panes, and the
// View > Toolbars > "Formatting" item that shows the one the focused editor needs.
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TfmBookView.h"
#include "zvBibleFmtToolbar.h"
#include "DockToolbars.h"
#include "zvDockAreas.h"
#include "zvEditFmtToolbar.h"
#include "zvMessages.h"

void TMainReaderForm::CreateFormattingToolbars()
{
    m_bibleFmt = new TBibleFmtToolbar(this);
    addToolBar(Qt::TopToolBarArea, m_bibleFmt->tlbxFmt);
    m_editFmt = new TEditFmtToolbar(this);
    addToolBar(Qt::TopToolBarArea, m_editFmt->tlbxFormat);
    // A row of their own until the user or a layout places them: beside the verse box and
    // the application toolbar they would start out folded into the overflow button.
    DockAreas()->dckTop->Place(m_bibleFmt->tlbxFmt, 1, 0);
    DockAreas()->dckTop->Place(m_editFmt->tlbxFormat, 1, 0);
    cmdViewTlbBFmt->setVisible(true);
    // Both a Bible pane and a study pane stay the active one of their kind, so clicking
    // from one into the other activates nothing: the focus says which toolbar is wanted.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* p = now; p; p = p->parentWidget())
            if (qobject_cast<TfmBookView*>(p) || qobject_cast<TfmBibleView*>(p)) {
                FormattingPanelActivated(p);
                return;
            }
    });
    connect(cmdViewTlbBFmt, &QAction::triggered, this, [this](bool checked) { cmdViewTlbBFmtClick(checked); });
    // Runs after the menu's own refresh: the item is checked while either toolbar shows.
    connect(mnuToolbars, &QMenu::aboutToShow, this, [this] {
        cmdViewTlbBFmt->setChecked(m_bibleFmt->tlbxFmt->isVisibleTo(this)
                                   || m_editFmt->tlbxFormat->isVisibleTo(this));
    });
}

void TMainReaderForm::BibleFmtViewChanged(TfmBibleView* sender)
{
    if (m_bibleFmt)
        m_bibleFmt->ViewChanged(sender);
}

void TMainReaderForm::cmdViewTlbBFmtClick(bool checked)
{
    QToolBar* bible = m_bibleFmt->tlbxFmt;
    QToolBar* editor = m_editFmt->tlbxFormat;
    if (!checked) {
        bible->hide();
        editor->hide();
        return;
    }
    // The focused editor's pane decides which toolbar it needs.
    if (auto* focused = qobject_cast<RvReader*>(QApplication::focusWidget())) {
        for (QWidget* p = focused->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<TfmBookView*>(p)) {
                editor->show();
                break;
            }
            if (qobject_cast<TfmBibleView*>(p)) {
                bible->show();
                break;
            }
        }
    }
    if (!bible->isVisibleTo(this) && !editor->isVisibleTo(this))
        bible->show();
}

bool TMainReaderForm::FormattingEvent(QEvent* e)
{
    if (e->type() != ZvMessages::WM_UPDATE_EDIT_TOOLBAR)
        return false;
    BindEditToolbar(static_cast<TZvMessageEvent*>(e)->WParam != 0);
    return true;
}

void TMainReaderForm::BindEditToolbar(bool keep)
{
    if (m_editFmt)
        m_editFmt->BindEditToolbar(keep);
}

void TMainReaderForm::ShowEditorTextStyle(TfmBookView* pane)
{
    if (m_editFmt && pane && pane == GetActiveStudyPane())
        m_editFmt->ShowEditorTextStyle(pane->reader);
}

void TMainReaderForm::FormattingPanelActivated(QWidget* pane)
{
    if (!m_bibleFmt || !m_editFmt)
        return;
    const bool study = qobject_cast<TfmBookView*>(pane) != nullptr;
    const bool bible = qobject_cast<TfmBibleView*>(pane) != nullptr;
    if (!study && !bible)
        return;
    QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_UPDATE_EDIT_TOOLBAR, study ? 1 : 0, 0));
    QToolBar* wanted = study ? m_editFmt->tlbxFormat : m_bibleFmt->tlbxFmt;
    QToolBar* other = study ? m_bibleFmt->tlbxFmt : m_editFmt->tlbxFormat;
    // One place for both: the wanted toolbar takes the other's place when that one shows.
    if (!wanted->isVisibleTo(this) && other->isVisibleTo(this)) {
        if (!other->isFloating() && toolBarArea(other) != Qt::NoToolBarArea)
            insertToolBar(other, wanted);
        wanted->show();
    }
    if (wanted->isVisibleTo(this))
        other->hide();
}
