// The topic tree's automatic scrolling while something is dragged over it: near the
// bottom right corner a plain tree view scrolls down and to the right; the topic tree
// scrolls down only, and near the left edge it still scrolls back to the left.
#include <gtest/gtest.h>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <memory>
#include "zvVirtualStringTreeEx.h"

namespace {

// A tree wider and taller than its view, taking drops of its own rows.
void Fill(QTreeView& view, QStandardItemModel& model)
{
    for (int i = 0; i < 200; ++i)
        model.appendRow(new QStandardItem(QString("Topic %1 ").arg(i) + QString(120, u'x')));
    view.setModel(&model);
    view.setHeaderHidden(true);
    view.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view.header()->setStretchLastSection(false);
    view.setDragDropMode(QAbstractItemView::DragDrop);
    view.setAutoScroll(true);
    view.resize(200, 200);
    view.show();
    QCoreApplication::processEvents();
}

struct TScrolled {
    int right;
    int down;
};

// Holds a drag at the viewport point for a while; how far the view scrolled.
TScrolled DragAndRest(QTreeView& view, QStandardItemModel& model, const QPoint& at)
{
    const int h0 = view.horizontalScrollBar()->value();
    const int v0 = view.verticalScrollBar()->value();
    std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
    QCursor::setPos(view.viewport()->mapToGlobal(at));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.viewport(), &move);
    QTest::qWait(400);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(view.viewport(), &leave);
    return {view.horizontalScrollBar()->value() - h0, view.verticalScrollBar()->value() - v0};
}

TEST(TopicTreeAutoScroll, NeverScrollsRightButStillDownAndLeft)
{
    struct Case {
        const char* name;
        bool topicTree;
    } const cases[] = {{"plain tree view", false}, {"topic tree", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStandardItemModel model;
        std::unique_ptr<QTreeView> view(c.topicTree ? new TVirtualStringTreeEx : new QTreeView);
        Fill(*view, model);
        ASSERT_GT(view->horizontalScrollBar()->maximum(), 0);
        const QPoint corner(view->viewport()->width() - 3, view->viewport()->height() - 3);
        const TScrolled s = DragAndRest(*view, model, corner);
        EXPECT_GT(s.down, 0);
        if (c.topicTree)
            EXPECT_EQ(s.right, 0);
        else
            EXPECT_GT(s.right, 0) << "the plain view shows what the topic tree keeps from happening";
        // Back towards the left from the middle of the text.
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
        const TScrolled back = DragAndRest(*view, model, QPoint(3, view->viewport()->height() / 2));
        EXPECT_LT(back.right, 0);
    }
}

}  // namespace
