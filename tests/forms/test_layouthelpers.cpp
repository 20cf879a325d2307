// The geometry steps dialogs run after translation: fixed gaps, growing and shrinking
// rules, and checked sums.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QWidget>
#include <climits>
#include "zvErrors.h"
#include "zvLayoutHelpers.h"

namespace {

// Runs each layout helper on widgets that are never shown and compares the geometry it leaves with
// exact pixels. Each table step gets a new 400 by 300 parent with an anchor and a control, so no
// result depends on an earlier step. Caption widths come from the button's own font metrics
// instead of fixed numbers.
struct Geometry {
    // Declared first because members are built in this order and both children need it; it also
    // deletes them when the fixture ends.
    QWidget parent;
    QWidget* anchor = new QWidget(&parent);
    QWidget* control = new QWidget(&parent);
    Geometry()
    {
        parent.resize(400, 300);
        anchor->setGeometry(20, 30, 100, 25);
        control->setGeometry(0, 0, 80, 20);
    }
};

} // namespace

TEST(LayoutHelpers, MovesByTheFixedGaps)
{
    struct Case {
        const char* name;
        void (*step)(Geometry&);
        // The anchor spans x 20 to 120 and y 30 to 55, so a gap of 10 gives x 130, and a right
        // edge 6 before it gives 20 - 6 - 80 = -66.
        QRect expected;
    } cases[] = {
        {"right of an anchor: 10 past its right edge",
         [](Geometry& g) { PlaceRightOf(g.anchor, g.control); }, QRect(130, 0, 80, 20)},
        {"right of a position", [](Geometry& g) { PlaceRightOfPos(57, g.control); }, QRect(67, 0, 80, 20)},
        {"left of an anchor: right edge 6 before it",
         [](Geometry& g) { PlaceLeftOf(g.control, g.anchor); }, QRect(-66, 0, 80, 20)},
        {"right edges lined up", [](Geometry& g) { AlignRightEdge(g.anchor, g.control); }, QRect(40, 0, 80, 20)},
        {"below an anchor: 6 under its bottom", [](Geometry& g) { PlaceBelow(g.anchor, g.control); },
         QRect(0, 61, 80, 20)},
        {"a narrower control widens", [](Geometry& g) { EnsureMinWidth(g.control, 150); }, QRect(0, 0, 150, 20)},
        {"a wider control keeps its width", [](Geometry& g) { EnsureMinWidth(g.control, 50); },
         QRect(0, 0, 80, 20)},
        {"past the parent's edge: ends 10 inside it",
         [](Geometry& g) {
             // The right limit is 400 - 10 = 390, so from x 350 only 40 of the 80 pixels remain.
             g.control->move(350, 0);
             FitWidthToParent(g.control);
         },
         QRect(350, 0, 40, 20)},
        {"a control that fits keeps its width, however narrow",
         [](Geometry& g) {
             g.control->move(10, 0);
             FitWidthToParent(g.control);
         },
         QRect(10, 0, 80, 20)},
    };
    for (const Case& c : cases) {
        Geometry g;
        c.step(g);
        EXPECT_EQ(g.control->geometry(), c.expected) << c.name;
    }
}

TEST(LayoutHelpers, ButtonFitsItsCaption)
{
    QWidget parent;
    auto* button = new QPushButton(QStringLiteral("&Short"), &parent);
    // Text width plus 20 pixels; it holds for all the fits below because the caption changes only
    // after them.
    const int fitted = CaptionWidth(button) + 20;
    EXPECT_EQ(CaptionWidth(button), button->fontMetrics().horizontalAdvance(QStringLiteral("Short")))
        << "the mnemonic marker is not drawn";

    button->resize(500, 30);
    FitButtonToCaption(button, true);
    EXPECT_EQ(button->width(), 500) << "only growing never shrinks a wide button";
    FitButtonToCaption(button, false);
    EXPECT_EQ(button->width(), fitted) << "a wide button with a short caption narrows";

    button->resize(5, 30);
    FitButtonToCaption(button, true);
    EXPECT_EQ(button->width(), fitted) << "a narrow button grows to its caption";

    // A doubled ampersand draws one literal ampersand, which counts towards the width, unlike the
    // single marker above.
    button->setText(QStringLiteral("Save && close"));
    EXPECT_EQ(CaptionWidth(button), button->fontMetrics().horizontalAdvance(QStringLiteral("Save & close")));
}

TEST(LayoutHelpers, OverflowingSumsRaise)
{
    Geometry g;
    EXPECT_THROW(PlaceRightOfPos(INT_MAX, g.control), EZvError);
    EXPECT_EQ(g.control->x(), 0) << "nothing moves when the sum overflows";
}
