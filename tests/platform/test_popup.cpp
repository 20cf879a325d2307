/*
 * Drives the popup window, the verse edit with its drop-down and the startup window through real
 * Qt events, and checks what they show and report. The popup and most edit tests put a visible
 * owner window on screen, hook the callbacks, send input and look at the state twice: right after
 * the input and again after Settle. The two looks differ on purpose, since closing a popup and
 * reporting a picked suggestion are left to the event loop. Callbacks write into local counters
 * and lists, so a report that comes twice or out of order shows up.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include "TPopupForm.h"
#include "TVerseSelectEdit.h"
#include "TfrmStartup.h"
#include "zvMessages.h"

namespace {

// A descendant that records the order of its closing steps.
class TRecordingPopup : public TPopupForm {
public:
    QStringList steps;

protected:
    // The base step runs first and its own entry is added after it, so the list shows whether
    // OnClose had been called by the time the base step returned.
    void DoPopupClosed() override
    {
        TPopupForm::DoPopupClosed();
        steps << "own closing";
    }
};

// The window must really be on screen before a test places a popup over it or moves it. The wait
// uses EXPECT because gtest's ASSERT cannot be used in a constructor.
struct TOwner {
    QWidget window;
    TOwner()
    {
        window.setGeometry(100, 100, 400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Runs what is already queued and does not wait for timers that are not yet due. The second pass
// gives a turn to work that handlers in the first pass may have queued.
void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Types one key into the edit, press and release, as a user would.
void Type(TVerseSelectEdit& edit, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns, so a caller can check the edit at once, ahead of
    // anything the edit has put off to the event loop.
    QApplication::sendEvent(&edit, &press);
    QApplication::sendEvent(&edit, &release);
}

// The given timestamp stands in for the clock, so a test can set the gap between two presses
// exactly without sleeping.
void Press(TVerseSelectEdit& edit, quint64 timestamp)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(timestamp);
    QApplication::sendEvent(&edit, &e);
    // On release the button that changed is still the left one, but the set of buttons held down
    // is empty.
    QMouseEvent r(QEvent::MouseButtonRelease, QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    r.setTimestamp(timestamp + 10);
    QApplication::sendEvent(&edit, &r);
}

}

// The monitor's right edge counts as 1000, so a width of 300 is flush right at 700. A window 1200
// wide can be flush left at 0 or flush right at -200, and takes the nearer: -10 goes to 0, -300
// goes to -200.
TEST(PopupForm, LeftEdgeStaysOnTheMonitor)
{
    const QRect work(0, 0, 1000, 700);
    struct Case {
        const char* name;
        int x, width, left;
    } cases[] = {
        {"fits", 100, 300, 100},
        {"too far right: flush right", 800, 300, 700},
        {"starts left of the monitor: flush left", -50, 300, 0},
        {"wider than the monitor, nearer the left", -10, 1200, 0},
        {"wider than the monitor, nearer the right", -300, 1200, -200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPopupForm::PopupLeft(c.x, c.width, work), c.left) << c.name;
}

// Two requests before the event loop runs must merge into one closing, and a request on a hidden
// popup must not be kept for the next showing.
TEST(PopupForm, ClosingRunsLaterAndReportsOncePerShowing)
{
    TOwner owner;
    TRecordingPopup popup;
    int closes = 0;
    popup.OnClose = [&](TPopupForm* sender) {
        EXPECT_EQ(sender, &popup);
        popup.steps << "OnClose";
        ++closes;
    };
    popup.Popup(&owner.window, 120, 150, 200, 80);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.geometry(), QRect(120, 150, 200, 80));
    popup.ClosePopup();
    popup.ClosePopup();
    EXPECT_TRUE(popup.isVisible());  // nothing closes inside the asking event
    Settle();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closes, 1);
    // The popup's callback comes before a descendant's own closing work, so a descendant may tidy
    // up afterwards without taking anything away from the callback.
    EXPECT_EQ(popup.steps, QStringList({"OnClose", "own closing"}));
    popup.ClosePopup();  // hidden: nothing
    Settle();
    EXPECT_EQ(closes, 1);

    popup.Popup(&owner.window, 120, 150, 200, 80);  // showing again re-arms OnClose
    popup.ClosePopup();
    Settle();
    EXPECT_EQ(closes, 2);
}

// The popup is declared after the owner and so is destroyed first, while the window it follows
// still exists.
TEST(PopupForm, ClosesWhenTheOwnerMovesOrEscapeIsPressed)
{
    TOwner owner;
    TPopupForm popup;
    int closes = 0;
    popup.OnClose = [&](TPopupForm*) { ++closes; };
    popup.Popup(&owner.window, 120, 150, 200, 80);
    owner.window.move(130, 110);
    Settle();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closes, 1);

    popup.Popup(&owner.window, 120, 150, 200, 80);
    // The key goes to the popup itself; the owner has not moved since this second showing, so
    // Escape is the cause of the closing.
    QTest::keyClick(&popup, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(closes, 2);

    owner.window.move(150, 120);  // no longer hooked: nothing more
    Settle();
    EXPECT_EQ(closes, 2);
}

// Follows one suggestion from OnPopulate, which fills the list for the typed text, to
// OnSelectedItem, which gets the list and an index. The number stored with the item has to travel
// along: picking "John 3:16" reports index 0 with 43.
TEST(VerseSelectEdit, SuggestionsShowUnderTheEditAndEnterPicksTheFirst)
{
    TOwner owner;
    auto* edit = new TVerseSelectEdit(&owner.window);
    edit->setGeometry(10, 10, 150, 24);
    // The owner window is already visible, and Qt does not show a child added after that by
    // itself.
    edit->show();
    QStringList populated;
    edit->OnPopulate = [&](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        populated << text;
        if (text.startsWith("j", Qt::CaseInsensitive)) {
            items.Add("John 3:16", 43);
            items.Add("Jude 1:3", 65);
        }
    };
    std::vector<std::pair<int, qintptr>> picked;
    edit->OnSelectedItem = [&](TVerseSelectEdit*, const TSuggestionList& items, int i) {
        picked.push_back({i, items.Data(i)});
    };
    int keyUps = 0;
    edit->OnKeyUp = [&](TVerseSelectEdit*, int, Qt::KeyboardModifiers) { ++keyUps; };

    edit->setFocus();
    Type(*edit, Qt::Key_X, "x");
    EXPECT_FALSE(edit->PopupVisible());  // the host had nothing to suggest

    edit->clear();
    Type(*edit, Qt::Key_J, "j");
    ASSERT_TRUE(edit->PopupVisible());
    // One request per typed letter; clear() between them adds none.
    EXPECT_EQ(populated, QStringList({"x", "j"}));
    // Two suggestions take two rows, plus 2 pixels of height beyond the rows.
    EXPECT_EQ(edit->PopupForm()->height(), 2 * edit->ItemHeight() + 2);
    EXPECT_EQ(edit->PopupForm()->geometry().topLeft(), edit->mapToGlobal(QPoint(0, edit->height())));
    EXPECT_GE(edit->PopupForm()->width(), edit->width());
    EXPECT_EQ(keyUps, 2);

    // No row was chosen with the arrows, so Return takes the first. The text changes at once, the
    // report follows later.
    Type(*edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "John 3:16");
    EXPECT_TRUE(picked.empty());  // reported from the event loop
    Settle();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], std::make_pair(0, qintptr(43)));
    EXPECT_FALSE(edit->PopupVisible());
}

// The drop-down stops growing at RowLimit rows, so 40 suggestions do not make it 40 rows high.
// Escape must close it and leave the typed "p" alone.
TEST(VerseSelectEdit, ArrowKeysChooseEscapeClosesEmptyTextStaysEmpty)
{
    TOwner owner;
    auto* edit = new TVerseSelectEdit(&owner.window);
    edit->setGeometry(10, 10, 150, 24);
    edit->show();
    edit->OnPopulate = [](TVerseSelectEdit*, const QString&, TSuggestionList& items) {
        for (int i = 0; i < 40; ++i)
            items.Add(QString("Psalm %1").arg(i + 1), i);
    };
    std::vector<int> picked;
    edit->OnSelectedItem = [&](TVerseSelectEdit*, const TSuggestionList&, int i) { picked.push_back(i); };
    edit->setFocus();

    Type(*edit, Qt::Key_P, "p");
    ASSERT_TRUE(edit->PopupVisible());
    // 40 suggestions, at most RowLimit rows.
    EXPECT_EQ(edit->PopupForm()->height(), edit->RowLimit() * edit->ItemHeight() + 2);
    Type(*edit, Qt::Key_Down);
    Type(*edit, Qt::Key_Down);
    // Kept for the last check, as which row two Down keys reach is not fixed here, just that one
    // is chosen.
    const int row = edit->ListBox()->currentRow();
    EXPECT_GE(row, 0);
    Type(*edit, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(edit->PopupVisible());
    EXPECT_EQ(edit->text(), "p");

    edit->selectAll();
    Type(*edit, Qt::Key_Backspace);  // empty text: the drop-down stays closed
    Settle();
    EXPECT_FALSE(edit->PopupVisible());
    Type(*edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(edit->text(), "");  // still reported, text left empty
    // One report for the whole test, naming the row the arrows chose; a further one from Escape or
    // Backspace would lengthen the list.
    EXPECT_EQ(picked, std::vector<int>({row}));
}

// Presses 250 apart select the whole text and presses 350 apart do not, so the limit lies between.
// The second pair starts far later than the first, so its first press cannot pair with an earlier
// one.
TEST(VerseSelectEdit, TwoQuickPressesSelectAllSlowOnesDoNot)
{
    TOwner owner;
    auto* edit = new TVerseSelectEdit(&owner.window);
    edit->setGeometry(10, 10, 150, 24);
    edit->show();
    edit->setText("Romans 8:28");

    Press(*edit, 1000000);
    Press(*edit, 1000250);
    Settle();
    EXPECT_EQ(edit->selectedText(), "Romans 8:28");

    // Drops the first pair's selection, so that the empty result below speaks for the slow
    // presses.
    edit->deselect();
    Press(*edit, 2000000);
    Press(*edit, 2000350);
    Settle();
    EXPECT_EQ(edit->selectedText(), "");
}

TEST(VerseSelectEdit, TextSetByCodeLeavesNoSuggestionsAndPickerReportsVerses)
{
    TVerseSelectEdit edit;
    edit.OnPopulate = [](TVerseSelectEdit*, const QString&, TSuggestionList& items) { items.Add("Acts 2:38"); };
    // OnPopulate would offer an item for this text, so an empty list shows that setting text this
    // way leaves no suggestions behind.
    edit.SetTextEx("Acts");
    EXPECT_TRUE(edit.Items().IsEmpty());
    EXPECT_FALSE(edit.PopupVisible());
    std::tuple<int, int, int> verse;
    edit.OnVerseClick = [&](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) { verse = {b, c, v}; };
    edit.VerseClicked(44, 2, 38);
    EXPECT_EQ(verse, std::make_tuple(44, 2, 38));
}

// The inner block ends the window's life before the last check: the constructor registers it with
// StartupWindow and the destructor must take it out, or callers would get a dangling pointer.
TEST(StartupWindow, ProgressAddsUpToAHundredAndRegistersItself)
{
    EXPECT_EQ(StartupWindow(), nullptr);
    {
        TfrmStartup startup;
        EXPECT_EQ(StartupWindow(), &startup);
        EXPECT_EQ(startup.lblStatus->text(), "Initializing. Please wait...");
        EXPECT_FALSE(startup.IsShowing());
        startup.ShowSplash();
        EXPECT_TRUE(startup.IsShowing());
        startup.StepProgress(3);
        startup.StepProgress(10);
        EXPECT_EQ(startup.prBar->value(), 13);
        // 13 + 95 = 108 has to be held at 100 before it reaches the bar, since QProgressBar
        // ignores a value above its maximum and would stay at 13.
        startup.StepProgress(95);
        EXPECT_EQ(startup.prBar->value(), 100);
        StartupWindow()->SetStatusText("Loading Bibles");
        EXPECT_EQ(startup.lblStatus->text(), "Loading Bibles");
    }
    EXPECT_EQ(StartupWindow(), nullptr);
}
