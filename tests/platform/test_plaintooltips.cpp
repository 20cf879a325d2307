// Tips whose markup would load a file are shown as written, wherever the tip was set: a
// widget's own tip, a menu item's tip, an item view row's tip. The file is a named pipe,
// so an open shows (and without the watcher would hang the test).
#include <gtest/gtest.h>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include "FifoWatch.h"
#include "PlainToolTips.h"

namespace {

// Sends the tip request a resting pointer would, and gives back the tip then on show.
QString Hover(QWidget* w, const QPoint& at)
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(PlainToolTips, MarkupThatWouldLoadAFileIsShownAsWrittenEverywhere)
{
    ZvTest::TFifoWatch pipe;
    ASSERT_TRUE(pipe.Made());
    const QString hostile = "<img src=\"" + pipe.Path() + "\">Title";
    const QString escaped = Qt::convertFromPlainText("a <b> c");  // already safe: kept
    TPlainToolTips guard;

    struct Case {
        const char* name;
        QString tip;
        QString shown;  // the tip's text on show
    };
    const Case cases[] = {
        {"an image tag", hostile, PlainToolTip(hostile)},
        {"a style sheet link", "<link rel=stylesheet href=\"" + pipe.Path() + "\">x",
         PlainToolTip("<link rel=stylesheet href=\"" + pipe.Path() + "\">x")},
        {"a text the program escaped itself", escaped, escaped},
        {"plain text", "Nave's Topical Bible", "Nave's Topical Bible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QToolButton button;
        button.setToolTip(c.tip);
        button.resize(40, 20);
        button.show();
        EXPECT_EQ(Hover(&button, {5, 5}), c.shown) << "a widget's own tip";

        QMenu menu;
        menu.setToolTipsVisible(true);
        QAction* item = menu.addAction("item");
        item->setToolTip(c.tip);
        menu.show();
        EXPECT_EQ(Hover(&menu, menu.actionGeometry(item).center()), c.shown) << "a menu item's tip";

        QStandardItemModel model;
        auto* row = new QStandardItem("row");
        row->setToolTip(c.tip);
        model.appendRow(row);
        QListView view;
        view.setModel(&model);
        view.show();
        const QRect r = view.visualRect(model.index(0, 0));
        EXPECT_EQ(Hover(view.viewport(), r.center()), c.shown) << "a row's tip";
    }
    EXPECT_EQ(pipe.Opens(), 0);
}

// The check above would pass if it never reached the pipe: the same tip without the
// guard opens it.
TEST(PlainToolTips, WithoutTheGuardQtOpensTheFileATipNames)
{
    ZvTest::TFifoWatch pipe;
    ASSERT_TRUE(pipe.Made());
    QToolButton button;
    button.setToolTip("<img src=\"" + pipe.Path() + "\">Title");
    button.show();
    Hover(&button, {5, 5});
    EXPECT_GT(pipe.Opens(), 0);
}

}  // namespace
