// Synchronised panes: the drop-down of the pane's "Synchronize with" button lists the
// other Bible panes, each checked when this pane follows it. The button itself switches
// following on and off; it stays on only while the pane follows at least one pane.
#include <QMenu>
#include <algorithm>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include "TfmBibleView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

void TfmBibleView::CreateSyncMenu()
{
    cmdSync = new QMenu(this);
    cmdSync->setObjectName(QStringLiteral("cmdSync"));
    connect(cmdSync, &QMenu::aboutToShow, this, &TfmBibleView::FillSyncMenu);
    connect(cmdSync, &QMenu::aboutToHide, this, [] { HideDockGuide(); });
    if (auto* button = qobject_cast<QToolButton*>(tlbxBible->widgetForAction(actSync))) {
        button->setMenu(cmdSync);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(actSync, &QAction::triggered, this, &TfmBibleView::actSyncExecute);
}

void TfmBibleView::FillSyncMenu()
{
    cmdSync->clear();
    TfmBibleViews panes;
    if (OnGetAllBibleViews)
        OnGetAllBibleViews(this, panes);
    for (TfmBibleView* pane : panes) {
        if (pane == this)
            continue;
        QAction* item = cmdSync->addAction(MenuCaption(pane));
        item->setCheckable(true);
        item->setChecked(std::find(LinkedViews.begin(), LinkedViews.end(), pane) != LinkedViews.end());
        // The pane may close while the menu is open.
        QPointer<TfmBibleView> target(pane);
        connect(item, &QAction::hovered, this, [target] { ShowDockGuideOver(target); });
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                ToggleLinkedView(target);
        });
    }
}

void TfmBibleView::ToggleLinkedView(TfmBibleView* pane)
{
    const auto it = std::find(LinkedViews.begin(), LinkedViews.end(), pane);
    if (it != LinkedViews.end()) {
        LinkedViews.erase(it);
        if (LinkedViews.empty())
            actSync->setChecked(false);
    } else {
        LinkedViews.push_back(pane);
        actSync->setChecked(true);
    }
}

void TfmBibleView::actSyncExecute()
{
    // Following nothing cannot be switched on: the user is told where the panes to
    // follow are chosen.
    if (actSync->isChecked() && LinkedViews.empty()) {
        actSync->setChecked(false);
        AppMessageBox(Translate("rc_bv_sync_choose"), MB_OK | MB_ICONINFORMATION, this);
    }
}
