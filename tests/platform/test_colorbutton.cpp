// The colour button: its drop-down entries chosen with the mouse, and the colour dialog
// all buttons share, answered through the button's dialog hook.
#include <gtest/gtest.h>
#include <functional>
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include "PlatformFakes.h"
#include "zvColorButton.h"

namespace {

// Opens the button's drop-down with a click and lets `pick` act on the open menu.
void WithDropDown(TZvColorButton& button, const std::function<void(QMenu*)>& pick)
{
    // Shows that the timer really found a menu. An ASSERT inside the lambda leaves only the
    // lambda, so without this flag the caller would carry on as if an entry had been chosen.
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        pick(menu);
        picked = true;
        // Choosing an entry may have closed the menu already. One that is still open is closed
        // here, so that no popup is left to catch the next click.
        if (menu->isVisible())
            menu->close();
    });
    // The timer is queued before the click because opening the menu may block until it closes. If
    // it does not block, the processEvents call below runs the timer.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(picked);
}

void ClickItem(TZvColorButton& button, const char* name)
{
    // Finds the entry by object name and clicks the middle of its rectangle, so the menu's mouse
    // handling is tested too, which triggering the action directly would skip.
    WithDropDown(button, [&](QMenu* menu) {
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_TRUE(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
}

// Counts the events a button raises.
struct TEvents {
    int change = 0, customChanged = 0, populate = 0;
    void Watch(TZvColorButton& b)
    {
        // The handlers keep this object's address, so it must stay in place while the button can
        // raise events. Assigning `events = {}` only zeroes the counters and leaves the handlers
        // valid.
        b.OnChange = [this](TZvColorButton*) { ++change; };
        b.OnCustomColorsChanged = [this](TZvColorButton*) { ++customChanged; };
        b.OnPopuplateCustomColors = [this](TZvColorButton*) { ++populate; };
    }
};

// How the dialog is answered: OK with a colour (and maybe a new custom colour), or Cancel.
struct TAnswer {
    // The defaults mean OK with nothing touched: an invalid colour is not set, and slot -1 adds no
    // custom colour. `{false}` is therefore a plain Cancel.
    bool ok = true;
    QColor color{};
    int customSlot = -1;
    QColor custom{};
};

void Answer(const TAnswer& a)
{
    // The answer is captured by value because the hook is used later, when a dialog opens, and the
    // caller's object may be gone by then.
    ZvTest::AnswerColorDialogs([a](QColorDialog& dialog) {
        if (a.color.isValid())
            dialog.setCurrentColor(a.color);
        // Written even when the answer is Cancel, which lets a test check that the change is taken
        // back. The custom colours are static in QColorDialog, so they are shared by the whole
        // program.
        if (a.customSlot >= 0)
            QColorDialog::setCustomColor(a.customSlot, a.custom);
        return a.ok;
    });
}

class ColorButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        button.resize(60, 24);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        events.Watch(button);
    }
    // The hook is shared by the whole run, so it is emptied for the next test.
    void TearDown() override { ZvTest::AnswerColorDialogs({}); }
    TZvColorButton button;
    TEvents events;
};

} // namespace

// Keep first: the shared dialog does not exist before any button used "Other...".
TEST_F(ColorButton, SharedDialogIsMadeByTheFirstOther)
{
    // The dialog is static and outlives a single test, so in another test order this one can no
    // longer see the state before it exists.
    if (TZvColorButton::ColorDialog())
        GTEST_SKIP() << "another test of this run opened the dialog first";
    EXPECT_EQ(TZvColorButton::CustomColorsAccess(), nullptr);
    // A cancelled dialog is enough, since opening it is what creates the dialog and the list.
    Answer({false});
    ClickItem(button, "cmdOther");
    ASSERT_NE(TZvColorButton::ColorDialog(), nullptr);
    ASSERT_NE(TZvColorButton::CustomColorsAccess(), nullptr);
    EXPECT_EQ(TZvColorButton::CustomColorsAccess()->size(), 16);
    EXPECT_TRUE(TZvColorButton::CustomColorsAccess()->first().startsWith("ColorA="));
}

TEST_F(ColorButton, DropDownEntriesSetTheColourAndReport)
{
    // Each row starts from a colour other than the wanted one, so the single change event stands
    // for a real change.
    struct Case {
        const char* name;
        RvColor start;
        RvColor colorDefault;
        std::function<void(TZvColorButton&)> choose;
        RvColor want;
    } cases[] = {
        {"Default with no default colour gives none", RvRgb(1, 2, 3), RvColorNone,
         [](TZvColorButton& b) { ClickItem(b, "cmdDefault"); }, RvColorNone},
        {"Default applies the default colour", RvColorNone, RvRgb(0, 0, 128),
         [](TZvColorButton& b) { ClickItem(b, "cmdDefault"); }, RvRgb(0, 0, 128)},
        {"a palette colour", RvColorNone, RvColorNone,
         [](TZvColorButton& b) {
             // The palette cells are tool buttons inside the menu and not menu actions, so
             // ClickItem cannot reach them.
             WithDropDown(b, [](QMenu* menu) {
                 auto* red = menu->findChild<QToolButton*>("color16");
                 ASSERT_TRUE(red);
                 QTest::mouseClick(red, Qt::LeftButton);
             });
         },
         RvRgb(255, 0, 0)},
        {"Other... with OK takes the dialog's colour", RvColorNone, RvColorNone,
         [](TZvColorButton& b) {
             Answer({true, QColor(10, 20, 30)});
             ClickItem(b, "cmdOther");
         },
         RvRgb(10, 20, 30)},
    };
    for (const Case& c : cases) {
        button.SetColor(c.start);
        button.SetColorDefault(c.colorDefault);
        // Reset after the setup calls, so that only events from the choice itself are counted.
        events = {};
        events.Watch(button);
        c.choose(button);
        EXPECT_EQ(button.Color(), c.want) << c.name;
        EXPECT_EQ(events.change, 1) << c.name;
        EXPECT_EQ(events.customChanged, 0) << c.name;
    }
    // Setting the colour by code is silent.
    events = {};
    button.SetColor(RvRgb(9, 9, 9));
    EXPECT_EQ(events.change, 0);
}

TEST_F(ColorButton, NoColourShowsAHatchedSwatch)
{
    // With the fixture's 60 by 24 button this is (22, 12). The loop below reads 8 by 7 pixels from
    // there, x 22 to 29 and y 9 to 15, and more than one colour among them counts as hatched.
    const QPoint middle(button.width() / 2 - 8, button.height() / 2);
    struct Case {
        const char* name;
        RvColor color;
        bool hatched;
    } cases[] = {{"a colour fills the swatch", RvRgb(0, 160, 0), false}, {"no colour is hatched", RvColorNone, true}};
    for (const Case& c : cases) {
        button.SetColor(c.color);
        // Without a caption no text pixels can add colours to the sample.
        button.SetCaption(QString());
        const QImage shot = button.grab().toImage();
        QSet<QRgb> colours;
        for (int dx = 0; dx < 8; ++dx)
            for (int dy = -3; dy < 4; ++dy)
                colours.insert(shot.pixel(middle + QPoint(dx, dy)));
        EXPECT_EQ(colours.size() > 1, c.hatched) << c.name;
        if (!c.hatched) {
            EXPECT_EQ(QColor(shot.pixel(middle)), QColor(0, 160, 0)) << c.name;
        }
    }
}

TEST_F(ColorButton, DialogAnswersAndCustomColours)
{
    const RvColor start = RvRgb(1, 1, 1);
    struct Case {
        const char* name;
        TAnswer answer;
        RvColor color;
        int change, customChanged;
    } cases[] = {
        {"Cancel changes nothing", {false, QColor(200, 0, 0), 3, QColor(1, 2, 3)}, start, 0, 0},
        {"OK without touching the custom colours", {true, QColor(0, 0, 200)}, RvRgb(0, 0, 200), 1, 0},
        {"OK after adding a custom colour", {true, QColor(0, 200, 0), 5, QColor(0x12, 0x34, 0x56)}, RvRgb(0, 200, 0),
         1, 1},
    };
    for (const Case& c : cases) {
        button.SetColor(start);
        events = {};
        events.Watch(button);
        Answer(c.answer);
        ClickItem(button, "cmdOther");
        EXPECT_EQ(button.Color(), c.color) << c.name;
        // The host is asked to fill the custom colours once per opening, whether the dialog ends
        // with OK or Cancel.
        EXPECT_EQ(events.populate, 1) << c.name;
        EXPECT_EQ(events.change, c.change) << c.name;
        EXPECT_EQ(events.customChanged, c.customChanged) << c.name;
    }
    ASSERT_NE(TZvColorButton::CustomColorsAccess(), nullptr);
    // The letter follows the slot, 0 for A and so 5 for F, and the bytes of 12 34 56 are written
    // in reverse.
    EXPECT_EQ(TZvColorButton::CustomColorsAccess()->at(5), "ColorF=563412") << "stored as BBGGRR";
    // Checked after the two OK rows, so it would also catch a cancelled colour that stayed in the
    // dialog and was saved by a later OK.
    EXPECT_NE(TZvColorButton::CustomColorsAccess()->at(3), "ColorD=030201") << "the cancelled change is not kept";
}

TEST_F(ColorButton, TwoButtonsShareTheCustomColours)
{
    TZvColorButton second;
    second.show();
    Answer({true, QColor(5, 5, 5), 7, QColor(0xAB, 0xCD, 0xEF)});
    ClickItem(button, "cmdOther");
    QColorDialog* shared = TZvColorButton::ColorDialog();

    // The second button's dialog opens with the colour the first one added, and the host
    // fills the list before the dialog opens.
    QColor seen;
    // Slot 2 is entry C. Its value reads the same in either byte order, so this checks only that
    // the host's list reaches the dialog.
    second.OnPopuplateCustomColors = [](TZvColorButton*) {
        (*TZvColorButton::CustomColorsAccess())[2] = QStringLiteral("ColorC=00FF00");
    };
    // Replaces the earlier answer with one that looks at the dialog as it opens and then accepts
    // it unchanged.
    ZvTest::AnswerColorDialogs([&](QColorDialog& dialog) {
        EXPECT_EQ(&dialog, shared) << "one dialog for every button";
        seen = QColorDialog::customColor(7);
        EXPECT_EQ(QColorDialog::customColor(2), QColor(0, 0xFF, 0)) << "filled by the host";
        return true;
    });
    ClickItem(second, "cmdOther");
    EXPECT_EQ(seen, QColor(0xAB, 0xCD, 0xEF));
}
