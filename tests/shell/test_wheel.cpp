/*
 * Checks which control a wheel turn reaches when the pointer is over one control and another has
 * the focus. Each test sets what OnPointer answers, sends one made-up wheel event, then reads the
 * counters or the focus.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QWheelEvent>
#include "TVerseSelectEdit.h"
#include "TwoPaneFixture.h"

namespace {

struct Counter : QWidget {
    int wheels = 0;
    Counter() { setFocusPolicy(Qt::StrongFocus); }
    void wheelEvent(QWheelEvent* e) override
    {
        ++wheels;
        e->accept();
    }
};

class WheelRedirect : public TwoPaneWindow<Counter> {
protected:
    void Turn(QWidget* over)
    {
        // The point is given both in the widget's own coordinates and on the screen; 120 is one
        // notch in Qt's eighths of a degree.
        QWheelEvent e(QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(over, &e);
    }
};

TEST_F(WheelRedirect, TheControlUnderThePointerScrollsAndTakesTheFocus)
{
    ASSERT_TRUE(a.hasFocus());
    redirect.OnPointer = [] { return true; };
    Turn(&b);
    EXPECT_EQ(b.wheels, 1);
    EXPECT_EQ(a.wheels, 0);
    EXPECT_TRUE(b.hasFocus());
}

TEST_F(WheelRedirect, WithTheSettingOffTheFocusedControlTakesTheWheel)
{
    redirect.OnPointer = [] { return false; };
    Turn(&b);
    EXPECT_EQ(a.wheels, 1);
    EXPECT_EQ(b.wheels, 0);
    EXPECT_TRUE(a.hasFocus());
}

TEST_F(WheelRedirect, TheSuggestionListNeverTakesTheFocus)
{
    redirect.OnPointer = [] { return true; };
    TVSEListBox list(&window);
    // Makes the list able to take focus, so the test cannot pass merely because the list refuses
    // it.
    list.setFocusPolicy(Qt::StrongFocus);
    list.show();
    Turn(list.viewport());
    EXPECT_TRUE(a.hasFocus());
}

}
