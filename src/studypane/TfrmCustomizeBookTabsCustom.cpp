// The custom set editor of the module set dialog: folders (new, renamed in place,
// deleted), clearing, templates, sorting and the filter of the module list. Drags and
// drops are the set tree model's.
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeView>
#include "TfrmCustomizeBookTabs.h"
#include "TfrmCustomizeBookTabsModels.h"
#include "TfrmNewFolder.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

// New folders get a random id, as folders always have.
constexpr quint32 FolderIdRange = 2000000000;

// The default covers the first child position and also values not listed here.
TModuleSetTreeModel::TAttachMode AttachOf(TfrmNewFolder::TPosition position)
{
    switch (position) {
    case TfrmNewFolder::posSiblingBefore: return TModuleSetTreeModel::amBefore;
    case TfrmNewFolder::posLastChild: return TModuleSetTreeModel::amLastChild;
    case TfrmNewFolder::posSiblingAfter: return TModuleSetTreeModel::amAfter;
    default: return TModuleSetTreeModel::amFirstChild;
    }
}

} // namespace

// Goes by the current node, not the selection. NodeOf gives null without a current index, which
// turns the button off.
void TfrmCustomizeBookTabs::UpdateRenameButton()
{
    const TLayoutTreeModel::TNode* node = m_set->NodeOf(vt->currentIndex());
    cmdRename->setEnabled(node && node->IsFolder());
}

void TfrmCustomizeBookTabs::cmdNewFolderClick()
{
    if (!m_customLayout)
        return;
    TfrmNewFolder* dialog = TfrmNewFolder::EnsureCreated();
    QItemSelectionModel* selection = vt->selectionModel();
    // With nothing selected the first top-level node serves as reference. Only an empty tree
    // leaves the reference invalid, and the folder then goes to the top level.
    if (!selection->hasSelection() && m_set->rowCount() > 0)
        selection->select(m_set->index(0, 0), QItemSelectionModel::Select);
    // The first selected node in tree order is the reference.
    const std::vector<TLayoutTreeModel::TNode*> chosen = m_set->Topmost(selection->selectedIndexes());
    // Persistent, because the modal dialog runs an event loop and a plain index might not outlive
    // changes to the tree. The node pointer below is used only before the dialog is shown.
    const QPersistentModelIndex reference = chosen.empty() ? QModelIndex() : m_set->IndexOf(chosen.front());
    const TLayoutTreeModel::TNode* node = m_set->NodeOf(reference);
    dialog->PrepareFor(node != nullptr, node && node->IsFolder());
    if (dialog->ShowModal() != QDialog::Accepted)
        return;
    if (reference.isValid()) {
        selection->clearSelection();
        selection->select(reference, QItemSelectionModel::Select);
    }
    QString id;
    // HasId also looks at records that no longer have a node in the tree, so an id of a removed
    // node is not drawn again.
    do
        id = QString::number(QRandomGenerator::global()->bounded(FolderIdRange));
    while (m_set->HasId(id));
    const QModelIndex added = m_set->InsertRecord(reference, reference.isValid() ? AttachOf(dialog->Position())
                                                                                : TModuleSetTreeModel::amFirstChild,
                                                  TTabsLayout::CreateNode(id, QString(), nullptr, dialog->FolderName(), true));
    if (added.parent().isValid())
        vt->expand(added.parent());
    if (reference.isValid())
        vt->expand(reference);
    vt->setCurrentIndex(added);
}

// Only folders are renamed; modules show their own name. The edited text reaches the folder's
// record through the model's setData.
void TfrmCustomizeBookTabs::cmdRenameClick()
{
    const QModelIndex current = vt->currentIndex();
    const TLayoutTreeModel::TNode* node = m_set->NodeOf(current);
    if (!node || !node->IsFolder())
        return;
    vt->setFocus();
    vt->edit(current);
}

void TfrmCustomizeBookTabs::cmdDeleteClick()
{
    m_set->RemoveNodes(vt->selectionModel()->selectedIndexes());
    UpdateRenameButton();
}

void TfrmCustomizeBookTabs::cmdClearClick()
{
    if (AppMessageBox(Translate("rc_custtabs_cleartree"), MB_YESNO | MB_ICONWARNING, this) == IDYES)
        m_set->Clear();
    UpdateRenameButton();
}

// The template replaces the tree without a question here. The new layout is handed over, so the
// dialog edits it directly instead of a copy.
void TfrmCustomizeBookTabs::TemplateClick(bool byType)
{
    ClearLayouts();
    auto layout = std::make_unique<TTabsLayout>();
    if (byType)
        layout->BuildKindGroups(0);
    else
        layout->BuildAlphaGroups(0);
    EditLayout(std::move(layout));
}

void TfrmCustomizeBookTabs::cmdSortClick(bool siblings)
{
    const QModelIndex current = vt->currentIndex();
    if (!current.isValid())
        return;
    // A top-level node has an invalid parent, which SortChildren takes as the top level. The check
    // above is therefore needed: without a current node, "siblings" would sort the top level
    // unasked.
    m_set->SortChildren(siblings ? current.parent() : current);
}

void TfrmCustomizeBookTabs::txtFilterChange()
{
    m_proxy->SetFilterText(txtFilter->text());
    // Matches inside closed folders would stay out of sight, so the list is opened after each
    // change of the filter.
    vtA->expandAll();
}
