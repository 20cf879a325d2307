/*
 * Checks the redraw lock kept per widget and the widening of a combo box's drop-down list. A
 * widget that counts its paint events shows whether locking really stops painting and whether
 * unlocking brings exactly one repaint. Each lock test first lets the widget settle, because
 * paints left over from showing it would spoil the count.
 */
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWidget>
#include "WindowUtils.h"

namespace {
class TPaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Shows the widget and waits until its first paint has happened.
bool ShowAndSettle(TPaintCounter& w)
{
    w.resize(120, 80);
    w.show();
    // An exposed window may not have been painted yet, so the first paint is awaited as well.
    if (!QTest::qWaitForWindowExposed(&w) || !QTest::qWaitFor([&] { return w.paints > 0; }))
        return false;
    // Remaining events are delivered before the counter is cleared, so later paints come from the
    // test itself.
    QApplication::processEvents();
    w.paints = 0;
    return true;
}
}

TEST(WindowUtils, LockTwiceUnlockOnceRedrawsOnce)
{
    TPaintCounter w;
    ASSERT_TRUE(ShowAndSettle(w));
    Utils::LockRedraw(&w, true);
    Utils::LockRedraw(&w, true);
    // Locks don't nest: the second one leaves the count at 1, and a single unlock is enough.
    EXPECT_EQ(Utils::RedrawLockCount(&w), 1);
    w.update();
    QApplication::processEvents();
    EXPECT_EQ(w.paints, 0);  // painting is off while locked

    Utils::LockRedraw(&w, false);
    EXPECT_EQ(Utils::RedrawLockCount(&w), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.paints > 0; }));
    QTest::qWait(50);  // and no second paint follows
    EXPECT_EQ(w.paints, 1);
}

TEST(WindowUtils, StrayUnlockDoesNotDisableLaterLocks)
{
    TPaintCounter w;
    ASSERT_TRUE(ShowAndSettle(w));
    Utils::LockRedraw(&w, false);  // regression: this once drove the count to -1
    EXPECT_EQ(Utils::RedrawLockCount(&w), 0);
    EXPECT_TRUE(w.updatesEnabled());
    Utils::LockRedraw(&w, true);
    EXPECT_EQ(Utils::RedrawLockCount(&w), 1);
    EXPECT_FALSE(w.updatesEnabled());
    Utils::LockRedraw(&w, false);
    EXPECT_TRUE(w.updatesEnabled());
    Utils::LockRedraw(nullptr, true);  // nothing happens
}

TEST(WindowUtils, DestroyedWidgetLeavesNoLock)
{
    // The table is keyed by address: a new widget at the same address must start unlocked.
    volatile quintptr address = 0;
    {
        QWidget w;
        address = reinterpret_cast<quintptr>(&w);
        Utils::LockRedraw(&w, true);
        EXPECT_EQ(Utils::RedrawLockCount(&w), 1);
    }
    // The address serves only as a key here; the widget is gone and must not be dereferenced.
    EXPECT_EQ(Utils::RedrawLockCount(reinterpret_cast<const QWidget*>(address)), 0);
}

TEST(WindowUtils, FitDropDownWidthWidensOnlyNarrowBoxes)
{
    QComboBox narrow;
    narrow.addItems({"a", "a much longer entry than the box is wide"});
    narrow.resize(60, narrow.sizeHint().height());
    Utils::FitDropDownWidth(&narrow);
    const int widest = narrow.fontMetrics().horizontalAdvance(narrow.itemText(1));
    // Strictly wider than the text, as the list needs room around it.
    EXPECT_GT(narrow.view()->minimumWidth(), widest);
    EXPECT_GT(narrow.view()->minimumWidth(), narrow.width());

    QComboBox wide;
    wide.addItems({"a", "b"});
    wide.resize(400, wide.sizeHint().height());
    // Taken beforehand, so the test holds whatever minimum the style gives the view.
    const int before = wide.view()->minimumWidth();
    Utils::FitDropDownWidth(&wide);
    EXPECT_EQ(wide.view()->minimumWidth(), before);
    Utils::FitDropDownWidth(nullptr);
}
