#pragma once
// The topics tree of one study module (book, dictionary, commentary, media collection or
// reading plan): the study pane embeds one beside its reader and shows another in the
// drop-down of its topic box. The tree is filled lazily from the module's own topic
// arrangement (TTopicTreeModel), previews a topic in the popup tips window while the
// pointer rests on it, and shows a topic's ids and size on request. The frame keeps no
// settings: the pane tells it what to show and listens to its events.
#include <cstdint>
#include <functional>
#include <QPointer>
#include <QWidget>
#include "TModule.h"

class QKeyEvent;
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

private:
    friend class TTopicTreeView;
    void CurrentRowChanged(int32_t topicId);

    TTopicTreeModel* m_model = nullptr;
    bool m_suppressChange = false;
};
