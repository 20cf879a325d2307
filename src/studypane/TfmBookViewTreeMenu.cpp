// The context menu of the study pane's topics tree: the right-clicked topic is shown
// first, then the menu offers the lookups of its subject (for topics of the dictionary
// family), the module's edit commands and the jump to a commentary entry's verse.
// Reading plans have no menu. A double click on a commentary entry shows its verse.
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TfmBookViewLookup.h"

void TfmBookView::CreateTreeMenu()
{
    popupCtxTopicsTree = new QMenu(this);
    popupCtxTopicsTree->setObjectName(QStringLiteral("popupCtxTopicsTree"));
    lblHitTopic = AddAction("lblHitTopic", QString());
    lblHitTopic->setEnabled(false);
    cmdFindTree = AddAction("cmdFindTree", QString(), &TfmBookView::cmdFindClick);
    cmdLookupTree = new QMenu(popupCtxTopicsTree);
    cmdLookupTree->setObjectName(QStringLiteral("cmdLookupTree"));
    cmdLookupTree->menuAction()->setObjectName(QStringLiteral("cmdLookupTreeAction"));
    cmdLookupTree->addAction(lblLookupCurr);
    connect(cmdLookupTree, &QMenu::aboutToShow, this, [this] { cmdLookupPopup(cmdLookupTree); });
    cmdFindInBibleTree = AddAction("cmdFindInBibleTree", QString(), &TfmBookView::cmdFindInBibleClick);

    popupCtxTopicsTree->addAction(lblHitTopic);
    popupCtxTopicsTree->addSeparator();
    popupCtxTopicsTree->addAction(cmdFindTree);
    popupCtxTopicsTree->addMenu(cmdLookupTree);
    popupCtxTopicsTree->addAction(cmdFindInBibleTree);
    popupCtxTopicsTree->addSeparator();
    popupCtxTopicsTree->addActions(
        {actNewTopic, actNewTopicCmt, actUpdateTopicSubject, actUpdateTopicVREF, actDeleteSelTopics});
    popupCtxTopicsTree->addSeparator();
    popupCtxTopicsTree->addAction(actJumpToVerse);

    connect(fmTopics->vt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { fmTopicsvtMouseDown(pos); });
    // The tree's own double-click answer runs after this one.
    fmTopics->OnDblClick = [this](QMouseEvent& e) {
        if (e.button() == Qt::LeftButton && Module && Module->GetKind() == mkCommentary)
            actJumpToVerseExecute();
    };
}

void TfmBookView::fmTopicsvtMouseDown(const QPoint& pos)
{
    if (!Module || NoContextMenu)
        return;
    QTreeView* tree = fmTopics->vt;
    const QModelIndex index = tree->indexAt(pos);
    if (index.isValid()) {
        QItemSelectionModel* selection = tree->selectionModel();
        if (!selection->isSelected(index))
            selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        const int32_t topicId = fmTopics->Model()->TopicId(index);
        if (topicId != 0 && topicId != TopicId) {
            try {
                ShowTopic(topicId);
            } catch (const std::exception&) {
                return;  // a topic that cannot be shown offers no commands on it
            }
        }
    }
    if (!Module)
        return;
    cmdEditModulePopup();
    actJumpToVerseUpdate();

    const bool editable =
        TopicId != 0 && !Module->IsGroupTopic(TopicId) && dynamic_cast<TDictionary*>(Module.get()) != nullptr;
    const QString subject = editable ? Module->GetTopicSubject(TopicId) : QString();
    LookupWord = BookViewLookup::CleanLookupWord(subject);
    SetLookupCaptions(cmdFindTree, cmdLookupTree, cmdFindInBibleTree);
    cmdFindTree->setVisible(editable && Module->GetKind() != mkReadingPlan && OnSearchBooks);
    cmdLookupTree->menuAction()->setVisible(editable);
    cmdFindInBibleTree->setVisible(editable);
    lblHitTopic->setVisible(editable);
    lblHitTopic->setText(
        BookViewLookup::CutCaption(u'[' + subject + u']', QStringLiteral("...")).replace(u'&', QStringLiteral("&&")));

    if (Module->GetKind() == mkReadingPlan)
        return;
    popupCtxTopicsTree->popup(tree->viewport()->mapToGlobal(pos + QPoint(3, 3)));
}
