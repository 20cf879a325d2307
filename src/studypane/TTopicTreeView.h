#pragma once
// The tree widget of a topics tree and the painter of its rows. Rows have one fixed
// height; every second row among its siblings is a shade darker, the row under the
// pointer is lit (when hot tracking is on), a selected row is darker again, and the
// subject is followed by the number of children in green. Topics that link to other
// topics carry a small link mark. The widget hands its pointer, key and double-click
// events to the frame that owns it, which decides what they mean; dragged topics too.
// Like every topic tree it never scrolls to the right by itself (TVirtualStringTreeEx).
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyledItemDelegate>
#include "TfmBookTopics.h"
#include "zvColor.h"
#include "zvVirtualStringTreeEx.h"

class TTopicTreeModel;

class TTopicTreeDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TTopicTreeDelegate(TTopicTreeModel* model, QObject* parent);

    int RowHeight = 18;
    static constexpr int TextMargin = 2;

    // The 12 by 12 picture of a topic that links to another topic.
    static const QPixmap& LinkMark();
    // Where the subject stands in the row's rectangle (the part a pointer rests on).
    QRect LabelRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The row's font: the tree's font in the row's bold and italic.
    QFont RowFont(const QFont& base, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int TextLeft(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    TTopicTreeModel* m_model;
};

class TTopicTreeView final : public TVirtualStringTreeEx {
    Q_OBJECT
public:
    TTopicTreeView(TfmBookTopics* frame, TTopicTreeModel* model);

    TTopicTreeDelegate* Delegate() const { return m_delegate; }
    // Light the row under the pointer (the drop-down tree does, the pane's tree not).
    void SetHotTrack(bool on);
    // The rows' background: a chosen colour, or (invalid) the skin's, followed as it changes.
    void SetBaseColor(const QColor& base);
    bool HotTrack() const { return m_hotTrack; }
    QModelIndex HotIndex() const { return m_hot; }
    // Where the row's subject stands, in viewport coordinates; empty for no row.
    QRect LabelRect(const QModelIndex& index) const;
    // The colour a row's background is filled with.
    TColor RowColor(const QModelIndex& index) const;
    // Where a drop at the point lands: on the row under it, above or below that row (near
    // its top or bottom edge), or on no row.
    TfmBookTopics::TDropMode DropModeAt(const QPoint& pos) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool viewportEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void SetHot(const QModelIndex& index);

    TfmBookTopics* m_frame;
    TTopicTreeModel* m_model;
    TTopicTreeDelegate* m_delegate;
    TColor m_highlight;  // the palette's selection colour, which the rows shade themselves
    bool m_hotTrack = true;
    QPersistentModelIndex m_hot;
};
