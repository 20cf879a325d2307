#pragma once
// The topics tree of one study module (book, dictionary, commentary, media collection or
// reading plan): the study pane embeds one beside its reader and shows another in the
// drop-down of its topic box. The tree is filled lazily from the module's own topic
// arrangement (TTopicTreeModel), previews a topic in the popup tips window while the
// pointer rests on it, and shows a topic's ids and size on request. Where dragging is on,
// topics are copied or moved by drag and drop inside the tree or between the trees of two
// panes (TfmBookTopicsDnD.cpp). The frame keeps no settings: the pane tells it what to
// show and listens to its events.
#include <cstdint>
#include <functional>
#include <vector>
#include <QAbstractItemView>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include "TModule.h"

class QKeyEvent;
class QMimeData;
class QMouseEvent;
class RvReader;
class TTopicTreeModel;
class TTopicTreeView;

class TfmBookTopics : public QWidget {
    Q_OBJECT
public:
    // Marks a tree as a topics tree (for the drop test of dragged topics).
    static constexpr int TopicsTreeTag = 387234;

    explicit TfmBookTopics(QWidget* owner = nullptr);
    ~TfmBookTopics() override;

    TTopicTreeView* vt = nullptr;

    // 1: resting on a row always previews its topic; 2: only while Ctrl is held.
    int TipsMode = 1;
    // The owning pane's reader: links clicked in a preview go to its link answer.
    QPointer<RvReader> Reader;

    // The user moved to another row (keys or mouse); not raised while the frame itself
    // loads the tree or selects a topic.
    std::function<void(int32_t topicId)> OnChange;
    // The user chose a row: Enter released on it, or the primary button released on it.
    std::function<void(int32_t topicId)> OnTopicChosen;
    // The owner's answers run before the tree's own.
    std::function<void(QKeyEvent& e)> OnKeyUp;
    std::function<void(QMouseEvent& e)> OnMouseUp;
    std::function<void(QMouseEvent& e)> OnDblClick;
    // A drop wrote topics into this frame's tree (the sender): the source tree, this tree,
    // and the modules on both ends (the same module for a drop inside one module).
    std::function<void(TfmBookTopics* sender, QAbstractItemView* srcVt, QAbstractItemView* dstVt, TModule* srcMd,
                       TModule* dstMd)>
        OnDnDOccured;

    // Shows the topics of the module as it now arranges them (clears for none): font and
    // row height from the module's subject font, tree lines for trees.
    void LoadTree(const TModulePtr& module);
    const TModulePtr& Module() const;
    TTopicTreeModel* Model() const { return m_model; }
    int RowHeight() const;

    // On: rows may be dragged and several selected; off: one row at a time, no drag.
    void SetDragEnabled(bool flag);
    bool DragEnabled() const;

    // Selects the first row of the topic (expanding its branch) and centres it; nothing
    // for 0 or when the first selected row already holds it.
    void SelectTopic(int32_t topicId);
    // The topic of the focused row, else of the first selected one; 0 for none.
    int32_t FocusedTopicId() const;

    // The tree's own answers; the owner may forward its events to them.
    void vtKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void vtDblClick(Qt::KeyboardModifiers modifiers);
    void vtMouseMove(const QPoint& pos, Qt::KeyboardModifiers modifiers);

    // ---- dragging topics -------------------------------------------------------------
    // Where a drop lands relative to the row under the pointer.
    enum class TDropMode { Nowhere, Above, Below, OnNode };
    // The data of a drag of the selected rows, which becomes the drag in progress; null
    // without a module or a selection.
    QMimeData* MakeDragData();
    // Whether dragged data may be dropped at the place (row and position relative to it);
    // the drop's effect (copy or move) comes back in effect.
    bool vtDragOver(const QMimeData* data, const QModelIndex& target, TDropMode mode,
                    Qt::KeyboardModifiers modifiers, Qt::DropAction& effect);
    // Copies or moves the dragged topics to the place and writes them into the module.
    void vtDragDrop(const QMimeData* data, const QModelIndex& target, TDropMode mode,
                    Qt::KeyboardModifiers modifiers);
    void vtEndDrag();

    // The topic ids of the selected rows, in tree order.
    std::vector<int32_t> SelectedTopicIds() const;
    // Notes the selected topics (and, when asked, the scroll offsets) for RestoreSelection.
    void SaveSelection(bool withScroll);
    // Selects the rows of the noted topics and of the extra ids, and scrolls back to the
    // noted offsets.
    void RestoreSelection(const std::vector<int32_t>& extraIds);

private:
    friend class TTopicTreeView;
    friend class TTopicsDrop;
    void CurrentRowChanged(int32_t topicId);

    TTopicTreeModel* m_model = nullptr;
    bool m_suppressChange = false;
    std::vector<int32_t> m_savedIds;
    QPoint m_savedScroll{-1, -1};
};
