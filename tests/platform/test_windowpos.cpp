/*
 * Checks how a window's place is stored in an ini section, read back and held inside the monitors.
 * The pure geometry is tested first with made-up monitor rectangles, so those results don't depend
 * on the machine. The later tests build real widgets, write or save the "pos." keys of section
 * "frm" in an in-memory ini, load them into a form and compare its rectangle. The last tests cover
 * the scaling, anchor and text measuring helpers. A running QApplication with a primary screen is
 * needed throughout.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <limits>
#include "TTntMemIniFile.h"
#include "WindowPositions.h"

namespace {

// The full monitor, including what a task bar covers; tests that need the free area ask for
// availableGeometry() themselves.
QRect Screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// A form whose stored place is given as keys of its section.
void Store(TTntMemIniFile& ini, int ws, int left, int top, int width, int height)
{
    // The state is 0 for a normal window and 2 for a maximised one, as the tests below store and
    // expect it.
    ini.WriteInteger("frm", "pos.ws", ws);
    ini.WriteInteger("frm", "pos.Left", left);
    ini.WriteInteger("frm", "pos.Top", top);
    ini.WriteInteger("frm", "pos.Width", width);
    ini.WriteInteger("frm", "pos.Height", height);
}

}

// A place that doesn't fit is moved and never resized: the far edge is pulled in first, and the
// left and top edges win when the window is larger than the monitors.
TEST(WindowPositions, FormsAreKeptOnTheMonitors)
{
    // Side by side, left and right span 3200 pixels, so the 4000 wide window can't fit and starts
    // at 0. With tall as neighbour the lowest bottom edge is 1920, which gives y = 1920 - 600 =
    // 1320.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024), tall(1920, 0, 1080, 1920);
    // Adding a width of 800 to this value exceeds the range of int, so the sum has to be formed in
    // a wider type or avoided.
    const int far = std::numeric_limits<int>::max() - 10;
    struct Case {
        const char* name;
        QPoint corner;
        QSize size;
        QList<QRect> monitors;
        QRect expected;
    } cases[] = {
        {"fits", {100, 100}, {800, 600}, {left}, {100, 100, 800, 600}},
        {"second monitor gone", {2200, 100}, {800, 600}, {left}, {1120, 100, 800, 600}},
        {"negative left", {-300, 100}, {800, 600}, {left}, {0, 100, 800, 600}},
        {"below every monitor", {100, 2000}, {800, 600}, {left}, {100, 480, 800, 600}},
        {"taller neighbour is the limit", {100, 2000}, {800, 600}, {left, tall}, {100, 1320, 800, 600}},
        {"wider than everything", {50, 50}, {4000, 600}, {left, right}, {0, 50, 4000, 600}},
        {"on the second monitor", {2000, 100}, {800, 600}, {left, right}, {2000, 100, 800, 600}},
        // The right and bottom edges of such a place once wrapped round to negative numbers
        // and the window stayed far off every monitor.
        {"left near the integer limit", {far, 100}, {800, 600}, {left}, {1120, 100, 800, 600}},
        {"top near the integer limit", {100, far}, {800, 600}, {left}, {100, 480, 800, 600}},
        {"both at the lowest integer", {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
         {800, 600}, {left}, {0, 0, 800, 600}},
    };
    // A single monitor of 1920 by 1080 puts an 800 by 600 window at most at x = 1920 - 800 = 1120
    // and y = 1080 - 600 = 480.
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.corner, c.size, c.monitors), c.expected) << c.name;
    // A margin of 50 is taken off at each side: the corner moves from (0, 30) to (50, 80), and the
    // size shrinks by 100 both ways to 1820 by 950.
    EXPECT_EQ(FitToWorkArea(QRect(0, 30, 1920, 1050)), QRect(50, 80, 1820, 950));
}

// Size must be settled before position. A form stored as 5 by 5 grows to its minimum of 300 by
// 200, and if the corner were fitted to the stored size first, the grown window would hang over
// the screen's edge.
TEST(WindowPositions, StoredNonsenseStillPutsTheWholeWindowOnScreen)
{
    const QRect screen = Screen();
    const int far = std::numeric_limits<int>::max() - 10;
    struct Case {
        const char* name;
        int left, top, width, height;
        // The two sources differ for the loader: here no minimum is set on the form itself, so it
        // has to be found through the layout.
        bool byLayout;  // the minimum comes from the form's layout, not a set minimum
        QSize size;     // the size the form comes back at
    } cases[] = {
        {"negative size, far corner", 99999, 99999, -100, -100, false, {300, 200}},
        {"size below the minimum", screen.right() + 10, 0, 5, 5, false, {300, 200}},
        {"size below the layout's minimum", screen.right() + 10, 0, 5, 5, true, {300, 200}},
        {"corner near the integer limit", far, far, 320, 240, false, {320, 240}},
    };
    for (const Case& c : cases) {
        TTntMemIniFile ini;
        Store(ini, 0, c.left, c.top, c.width, c.height);
        QWidget form;
        if (c.byLayout) {
            auto* layout = new QVBoxLayout(&form);
            // Without margins the layout's minimum is exactly the child's 300 by 200, the same
            // size the other branch sets directly.
            layout->setContentsMargins(0, 0, 0, 0);
            auto* child = new QWidget(&form);
            child->setMinimumSize(300, 200);
            layout->addWidget(child);
        } else {
            form.setMinimumSize(300, 200);
        }
        LoadFormPos(&form, &ini, "frm", false);
        const QRect placed = form.geometry();
        EXPECT_EQ(placed.size(), c.size) << c.name;
        // contains() needs the whole rectangle inside, so a window with just its title bar visible
        // would fail here.
        EXPECT_TRUE(screen.contains(placed)) << c.name << ": " << placed.x() << "," << placed.y() << " "
                                             << placed.width() << "x" << placed.height();
    }
}

TEST(WindowPositions, SavedPlaceComesBackOnScreen)
{
    TTntMemIniFile ini;
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    SaveFormPos(&form, &ini, "frm");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(ini.ReadInteger("frm", "pos.ws", -1), 0);
    EXPECT_EQ(ini.ReadInteger("frm", "pos.Width", -1), 300);

    QWidget other;
    LoadFormPos(&other, &ini, "frm", false);
    // The form was never shown and has no frame yet, so pos() and the corner given to
    // setGeometry() agree.
    EXPECT_EQ(QRect(other.pos(), other.size()), QRect(form.pos(), QSize(300, 200)));

    Store(ini, 0, Screen().right() + 500, Screen().bottom() + 500, 300, 200);  // a monitor that went away
    LoadFormPos(&other, &ini, "frm", false);
    // Built from x and width because QRect::right() is x + width - 1 and would be one pixel off.
    // On a screen of 1920 by 1080 at the origin the window lands at (1620, 880), flush with both
    // edges.
    EXPECT_EQ(other.x(), Screen().x() + Screen().width() - 300);
    EXPECT_EQ(other.y(), Screen().y() + Screen().height() - 200);
}

TEST(WindowPositions, AShownWindowComesBackExactlyAfterEveryRestart)
{
    // The window manager draws a frame around the client area; stored and restored
    // places must agree on what they mean, or the window walks at every start.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The offset from the work area's corner leaves room for a frame, so the window manager has no
    // cause to move the window.
    const QRect placed(area.left() + 30, area.top() + 40, 300, 200);
    TTntMemIniFile ini;
    QRect frame;
    {
        QWidget form;
        form.setGeometry(placed);
        form.show();
        // The frame's size is known only once the window manager has shown the window, so the
        // frame is read after this wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        frame = form.frameGeometry();
        form.hide();  // the main window saves its place after hiding
        SaveFormPos(&form, &ini, "frm");
    }
    // The client rectangle is what is stored: window managers place a window by it
    // (a frame corner read back as a client corner moves the window by the frame).
    EXPECT_EQ(QRect(ini.ReadInteger("frm", "pos.Left", -1), ini.ReadInteger("frm", "pos.Top", -1),
                    ini.ReadInteger("frm", "pos.Width", -1), ini.ReadInteger("frm", "pos.Height", -1)),
              placed);
    // Each round saves what the round before restored, so an error of a few pixels would add up
    // instead of cancelling out.
    for (int restart = 1; restart <= 3; ++restart) {
        QWidget form;
        // The last argument makes a form without a stored place fill the work area; here a place
        // is stored and has to win over it.
        LoadFormPos(&form, &ini, "frm", true);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.geometry(), placed) << "restart " << restart;
        EXPECT_EQ(form.frameGeometry(), frame) << "restart " << restart;
        form.hide();
        SaveFormPos(&form, &ini, "frm");
    }
}

// Both facts must survive together: the maximised state, and the normal rectangle the window
// returns to when the user restores it.
TEST(WindowPositions, MaximisedFormComesBackMaximisedAtItsPlace)
{
    TTntMemIniFile ini;
    Store(ini, 2, 40, 30, 10, 10);
    QWidget form;
    form.resize(300, 200);
    LoadFormPos(&form, &ini, "frm", false);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // The form is never shown, so geometry() still gives the normal rectangle. The stored 10 by 10
    // replaces the 300 by 200 set before, as no minimum is set here.
    EXPECT_EQ(form.geometry(), QRect(40, 30, 10, 10)) << "the normal place to come back to";
}

// With nothing stored the last argument decides: false leaves the form as designed, true fits it
// to the work area.
TEST(WindowPositions, NeverSavedFormKeepsItsBoundsOrFillsTheWorkArea)
{
    TTntMemIniFile ini;
    QWidget designed;
    designed.setGeometry(70, 80, 320, 240);
    LoadFormPos(&designed, &ini, "frm", false);
    EXPECT_EQ(designed.size(), QSize(320, 240));
    EXPECT_EQ(designed.pos(), QPoint(70, 80));

    // A dialog never placed before is centred on its window, not put at the screen's corner.
    QWidget owner;
    owner.setGeometry(300, 200, 800, 600);
    owner.show();
    QDialog dialog(&owner);
    // Only a size is given; a move() would count as a position and keep Qt from centring the
    // dialog.
    dialog.resize(200, 100);
    LoadFormPos(&dialog, &ini, "frm", false);
    dialog.show();
    // The tolerance allows for window frames, since the distance is measured between client
    // rectangles.
    EXPECT_LE((dialog.geometry().center() - owner.geometry().center()).manhattanLength(), 40)
        << dialog.geometry().x() << "," << dialog.geometry().y();

    QWidget fitted;
    LoadFormPos(&fitted, &ini, "frm", true);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(QRect(fitted.pos(), fitted.size()), FitToWorkArea(work));
}

// A minimised window has no useful place, so saving must leave the keys as they were. The form's
// 500 and 50 differ from the stored 300 and 1, so a write would show.
TEST(WindowPositions, MinimisedFormLeavesTheStoredPlace)
{
    TTntMemIniFile ini;
    Store(ini, 0, 1, 2, 300, 200);
    QWidget form;
    form.setGeometry(50, 60, 500, 400);
    form.setWindowState(Qt::WindowMinimized);
    SaveFormPos(&form, &ini, "frm");
    // A null form or a null ini makes the call do nothing.
    SaveFormPos(nullptr, &ini, "frm");
    SaveFormPos(&form, nullptr, "frm");
    EXPECT_EQ(ini.ReadInteger("frm", "pos.Width", -1), 300);
    EXPECT_EQ(ini.ReadInteger("frm", "pos.Left", -1), 1);
}

TEST(WindowPositions, MulDivRoundsHalvesAwayFromZero)
{
    // 10 * 120 / 96 is 12.5, which plain integer division would cut to 12.
    EXPECT_EQ(GlobalUtils::MulDiv(10, 120, 96), 13);  // 12.5
    EXPECT_EQ(GlobalUtils::MulDiv(-10, 120, 96), -13);
    EXPECT_EQ(GlobalUtils::MulDiv(10, 96, 96), 10);
    // Failure is reported as -1, both for a zero divisor and for a result that doesn't fit.
    EXPECT_EQ(GlobalUtils::MulDiv(10, 1, 0), -1);
    // The product 8000000000 needs 64 bits, and the quotient 4000000000 is still above the int
    // limit of 2147483647.
    EXPECT_EQ(GlobalUtils::MulDiv(2000000000, 4, 2), -1);  // beyond 32 bits
}

TEST(WindowPositions, ScalingKeepsEveryAnchorAndScalesBounds)
{
    QWidget form;
    form.resize(200, 100);
    auto* panel = new QWidget(&form);
    panel->setGeometry(10, 10, 100, 50);
    auto* stretched = new QWidget(panel);
    stretched->setGeometry(5, 5, 40, 20);
    SetAnchors(stretched, akLeft | akTop | akRight | akBottom);
    SetAnchors(panel, akLeft | akRight);

    TAnchorsArray recorded;
    SaveAnchors(&form, recorded);
    // The order is parent before child, and the form itself has no entry. Restoring has to walk
    // the same tree in the same order.
    EXPECT_EQ(recorded, TAnchorsArray({akLeft | akRight, akLeft | akTop | akRight | akBottom}));
    EXPECT_EQ(GetAnchors(stretched), akLeft | akTop);  // stretched once, not twice, while scaling
    // The anchors are put back first, so ScaleControl() starts from the real ones and has to
    // preserve them itself.
    RestoreAnchors(&form, recorded);

    GlobalUtils::ScaleControl(&form, 3, 2);
    EXPECT_EQ(form.size(), QSize(300, 150));
    EXPECT_EQ(panel->geometry(), QRect(15, 15, 150, 75));
    // 5 * 3 / 2 is 7.5 and rounds up to 8, while 40 by 20 becomes 60 by 30. The panel's own growth
    // from 100 to 150 must not be added to that.
    EXPECT_EQ(stretched->geometry(), QRect(8, 8, 60, 30));
    EXPECT_EQ(GetAnchors(panel), akLeft | akRight);
    EXPECT_EQ(GetAnchors(stretched), akLeft | akTop | akRight | akBottom);
}

TEST(WindowPositions, MeasuresTextsAndFitsCheckListColumns)
{
    QWidget w;
    const QFont font = w.font();
    const int width = GlobalUtils::GetTextWidth(&w, font, "Genesis");
    // The result includes 20 pixels of padding beyond the bare text.
    EXPECT_EQ(width, QFontMetrics(font, &w).horizontalAdvance("Genesis") + 20);
    EXPECT_GT(GlobalUtils::GetTextHeight(&w, font, "a\nb"), GlobalUtils::GetTextHeight(&w, font, "a"));
    // An empty text measures the font's representative height, not nothing.
    EXPECT_EQ(GlobalUtils::GetControlTextHeight(nullptr, font.family(), 10, ""),
              GlobalUtils::GetControlTextHeight(nullptr, font.family(), 10, "A"));

    QListWidget list;
    list.addItems({"Genesis", "Exodus", "Deuteronomy"});
    list.resize(600, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int widest = QFontMetrics(list.font(), &list).horizontalAdvance("Deuteronomy");
    // Each column takes the widest text plus 20. With a text of 80 pixels and a viewport of 598,
    // 598 / 100 gives 5 columns.
    EXPECT_EQ(GlobalUtils::FitCheckListColumns(&list), std::max(1, list.viewport()->width() / (widest + 20)));
    // Narrower than one column, so the division gives 0 and the lower bound of 1 applies.
    list.resize(20, 200);
    QApplication::processEvents();
    EXPECT_EQ(GlobalUtils::FitCheckListColumns(&list), 1);
}
