// The font box and the font list of plain combo boxes: completion while typing, committing
// with Enter or a pick, what Esc and leaving the box bring back, the recent fonts, and the
// drop-down driven with keys and the mouse.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include "TPopupForm.h"
#include "zvFontList.h"
#include "zvFontUtils.h"
#include "zvSpTbxFontCombo.h"
#include "zvSpTbxFontComboBox.h"

namespace {

// A fixed set of font names stands in for the installed ones, so completion and row order do not
// depend on the machine. The FontPicker fixture puts the font box next to a plain edit and moves
// the focus between them, because entering and leaving decide which name is brought back. Its
// tests type, press keys or use the mouse, then compare the edit's text, the list's row, the
// recent fonts and the commits recorded through OnFontChanged. The tests after the fixture cover
// filling the list late, the row model and its colours, and the delegate for a plain QComboBox.
TTntStringListWin9x TestFonts(QStringList extra = {})
{
    QStringList names{"Arial",       "Arial Black",  "Arial Narrow",    "Courier New", "DejaVu Sans",
                      "DejaVu Serif", "Gamma One", "Gamma Two", "Times New Roman", "Tahoma"};
    names += extra;
    // The callback gives no English name for any family, so the names are listed as they stand.
    // The list also gains a "Default" entry that is not among the names passed in.
    return FontUtils::BuildFontList(names, [](const QString&) { return QString(); });
}

// Each test gets a fresh window, focused in the font box with "Arial" as its text and no commits
// recorded yet.
class FontPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        box = new TSpTbxFontComboBox(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        box->SetFontList(TestFonts());
        box->SetText(QStringLiteral("Arial"));
        // Hooked up after the first SetText. The list holds only names the box reports as applied,
        // which is how the tests tell a commit from a mere change of the edit's text.
        box->OnFontChanged = [this](QObject* sender, const QString& font) {
            EXPECT_EQ(sender, box);
            changes.append(font);
        };
        box->OnKeyUp = [this](QObject*, int key, Qt::KeyboardModifiers) { keysUp.append(key); };
        window.setGeometry(100, 100, 300, 120);
        window.show();
        // The focus checks need a window that is really on screen and active, so this wait comes
        // before Enter().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        Enter();
    }
    // The popup is closed and its pending events run while the window still exists.
    void TearDown() override { box->ClosePopup(); Settle(); }

    void Settle()
    {
        // Closing or opening the popup may queue further work; the second pass gives what the
        // first one queued a chance to run.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Moves the focus into the box as Tab would.
    void Enter()
    {
        // The focus goes to the other edit first, so the box gets a real focus-in even if it had
        // the focus already; setting the focus where it is would do nothing. The box takes the
        // name to bring back at that moment.
        other->setFocus(Qt::TabFocusReason);
        box->Edit()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->Edit()->hasFocus());
    }
    void Leave() { other->setFocus(Qt::TabFocusReason); }
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            // Key code 0 with only the text set: the edit takes the character from the event's
            // text, so no mapping from letters to key codes is needed. For keys that act by their
            // code, use Key().
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box->Edit(), &press);
            QApplication::sendEvent(box->Edit(), &release);
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(box->Edit(), Qt::Key(key), modifiers);
    }
    QString SelectedRow() const
    {
        const QModelIndex i = box->ListView()->currentIndex();
        // A word no font carries, so that "no row selected" can be told from a row with empty
        // text.
        return i.isValid() ? i.data().toString() : QStringLiteral("<none>");
    }
    QStringList Top(int n) { return box->Items().mid(0, n); }

    QWidget window;
    QLineEdit* other = nullptr;
    TSpTbxFontComboBox* box = nullptr;
    QStringList changes;
    QList<int> keysUp;
};

TEST_F(FontPicker, TypingCompletesWithTheShortestMatchingName)
{
    struct Case {
        const char* name;
        QStringList recent;
        QString typed;
        QString text;      // the edit's text after typing
        QString selected;  // the completed rest, selected
        QString row;       // the list's selected row
    };
    // For "a" the candidates are Arial, Arial Black and Arial Narrow, and the shortest wins. Gamma
    // One and Gamma Two have nine letters each, so list order decides, and a recent Gamma Two
    // moves ahead of Gamma One. The list's spelling replaces what was typed: "ARIAL B" becomes
    // "Arial B" plus the selected "lack".
    const Case cases[] = {
        {"shortest of several", {}, "a", "Arial", "rial", "Arial"},
        {"case of the list wins", {}, "ARIAL B", "Arial Black", "lack", "Arial Black"},
        {"Default is a name too", {}, "de", "Default", "fault", "Default"},
        {"longer text narrows", {}, "dejavu se", "DejaVu Serif", "rif", "DejaVu Serif"},
        {"whole name typed", {}, "tahoma", "Tahoma", "", "Tahoma"},
        {"no match leaves the text", {}, "xy", "xy", "", "<none>"},
        {"equal lengths: first in list order", {}, "gamma", "Gamma One", " One", "Gamma One"},
        {"recent names come first", {"Gamma Two"}, "gamma", "Gamma Two", " Two", "Gamma Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetRecentFonts(c.recent);
        // Emptying the edit after setting the recent names makes each case start typing from
        // nothing.
        box->SetText(QString());
        Type(c.typed);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(box->Edit()->selectedText(), c.selected);
        // The caret stays behind the typed letters with the completed rest selected, so the next
        // letter replaces that rest. After "de" the text is "Default" with the caret at 2.
        EXPECT_EQ(box->Edit()->cursorPosition(), c.typed.size());
        EXPECT_EQ(SelectedRow(), c.row);
    }
    EXPECT_TRUE(changes.isEmpty()) << "typing alone commits nothing";
}

TEST_F(FontPicker, OnlyTypingCompletes)
{
    box->SetText(QString());
    Type(QStringLiteral("ari"));
    ASSERT_EQ(box->Text(), QStringLiteral("Arial"));
    // After "ari" the selection is "al", so one Backspace leaves "Ari", with the capital taken
    // from the list. Completing again here would make it impossible to delete the suggestion.
    Key(Qt::Key_Backspace);  // deletes the completed rest; must not complete it again
    EXPECT_EQ(box->Text(), QStringLiteral("Ari"));
    box->SetText(QStringLiteral("Cour"));
    EXPECT_EQ(box->Text(), QStringLiteral("Cour")) << "a host's text is not completed";
}

TEST_F(FontPicker, EnterCommitsAChangedKnownName)
{
    struct Case {
        const char* name;
        QString typed;
        QString text;  // after Enter
        QStringList changes;
    };
    // A commit needs a name that is in the list and differs from the one before. "tim" counts as
    // the full name because typing has already completed it.
    const Case cases[] = {
        {"changed and known", "Courier New", "Courier New", {"Courier New"}},
        {"completed name", "tim", "Times New Roman", {"Times New Roman"}},
        {"unknown name brings back the old one", "Nope", "Arial", {}},
        {"blanks only bring back the old one", "  ", "Arial", {}},
        {"unchanged name commits nothing", "Arial", "Arial", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        box->SetText(QStringLiteral("Arial"));
        // Entering by Tab selects the whole text, so the typed name replaces "Arial" instead of
        // being added to it.
        Enter();
        Type(c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(changes, c.changes);
        EXPECT_FALSE(box->Edit()->hasSelectedText());
        // Checked only for commits: the recent fonts are not reset between cases, so after a
        // refused name the top entry is still that of an earlier case.
        if (!c.changes.isEmpty()) {
            EXPECT_EQ(box->RecentFonts().value(0), c.changes.first());
        }
        // Leaving lets the next case set its text from outside and enter again, with "Arial" as
        // the name to bring back.
        Leave();
    }
}

TEST_F(FontPicker, ACommittedNameIsWhatEscAndASecondEnterKeep)
{
    Type(QStringLiteral("Courier New"));
    Key(Qt::Key_Return);
    // After the first Enter the committed name is the one to compare with, so the second finds no
    // change, and Esc below goes back to Courier New instead of Arial.
    Key(Qt::Key_Return);
    EXPECT_EQ(changes, QStringList{"Courier New"}) << "a second Enter changes nothing";
    Key(Qt::Key_Escape);
    EXPECT_EQ(box->Text(), QStringLiteral("Courier New")) << "Esc must not undo an applied font";
}

TEST_F(FontPicker, EscAndLeavingBringBackTheNameOnEntering)
{
    Type(QStringLiteral("Cour"));
    ASSERT_EQ(box->Text(), QStringLiteral("Courier New"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(box->Text(), QStringLiteral("Arial"));

    Type(QStringLiteral("zzz"));
    Leave();
    EXPECT_EQ(box->Text(), QStringLiteral("Arial")) << "an unknown name is not kept";

    // Entering again takes the current text, "Arial", as the name to bring back for the last part
    // of the test.
    Enter();
    Type(QStringLiteral("taho"));
    // The completed "Tahoma" is in the list, so it stays in the edit; still the host is not told,
    // because only Enter or a pick commits.
    Leave();
    EXPECT_EQ(box->Text(), QStringLiteral("Tahoma")) << "a known name stays";
    EXPECT_TRUE(changes.isEmpty()) << "leaving the box commits nothing";
}

TEST_F(FontPicker, RecentFontsStandOnTopAtMostTen)
{
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(QStringLiteral("Font %1").arg(i));
    box->SetRecentFonts(twelve);
    EXPECT_EQ(box->RecentFonts(), twelve.mid(0, 10));
    // The ten recent names stand above the full list, whose first name is Arial; "Font 10" and
    // "Font 11" were dropped.
    EXPECT_EQ(Top(11), twelve.mid(0, 10) + QStringList{"Arial"});

    box->SetRecentFonts({"Tahoma", "Arial", "Courier New"});
    EXPECT_EQ(box->RecentFonts(), (QStringList{"Tahoma", "Arial", "Courier New"}))
        << "the name the edit shows stays in the stored list";
    // Names are matched without regard to case. The entry moves to the front and takes the new
    // spelling, and the list stays at three.
    box->AddRecentFont(QStringLiteral("courier new"));
    EXPECT_EQ(box->RecentFonts(), (QStringList{"courier new", "Tahoma", "Arial"})) << "moved, not doubled";
    box->SetRecentFonts(twelve);
    // The list is full with Font 0 to Font 9, so putting Tahoma in front pushes out Font 9 and
    // leaves Font 8 last.
    box->AddRecentFont(QStringLiteral("Tahoma"));
    EXPECT_EQ(box->RecentFonts().size(), 10);
    EXPECT_EQ(box->RecentFonts().first(), QStringLiteral("Tahoma"));
    EXPECT_EQ(box->RecentFonts().last(), QStringLiteral("Font 8"));

    // Switching the feature off blocks additions but keeps the stored list readable.
    box->RecentFontsEnabled = false;
    box->AddRecentFont(QStringLiteral("Arial"));
    EXPECT_EQ(box->RecentFonts().first(), QStringLiteral("Tahoma")) << "switched off: no change";
}

TEST_F(FontPicker, TheListOpensAndPicksWithKeys)
{
    box->SetRecentFonts({"Tahoma"});
    // The first Down only opens the list with the edit's font selected; the second one moves the
    // selection. Tahoma as a recent font is on top, yet the selected row is Arial, as the edit
    // shows it.
    Key(Qt::Key_Down);
    Settle();
    ASSERT_TRUE(box->IsDroppedDown());
    EXPECT_EQ(window.focusWidget(), box->Edit()) << "typing goes on in the edit";
    EXPECT_EQ(SelectedRow(), QStringLiteral("Arial"));
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), QStringLiteral("Arial Black"));
    // Cleared so that the Return found below can only come from the pick.
    keysUp.clear();
    Key(Qt::Key_Return);
    Settle();
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->Text(), QStringLiteral("Arial Black"));
    EXPECT_EQ(changes, QStringList{"Arial Black"});
    EXPECT_EQ(box->RecentFonts(), (QStringList{"Arial Black", "Tahoma"}));
    EXPECT_TRUE(keysUp.contains(Qt::Key_Return)) << "the host sees the pick as an Enter";

    Key(Qt::Key_Down);
    Settle();
    ASSERT_TRUE(box->IsDroppedDown());
    // Esc with the list open closes it without touching the text or adding a commit, so the count
    // stays at the one from the pick above.
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->Text(), QStringLiteral("Arial Black"));
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(FontPicker, TheListOpensAndPicksWithTheMouse)
{
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(box->IsDroppedDown());
    QListView* list = box->ListView();
    // The position in Items() is used as the model row, so both must keep the same order, recent
    // names included.
    const QModelIndex courier = list->model()->index(box->Items().indexOf(QStringLiteral("Courier New")), 0);
    // Must come before visualRect, or the row could lie outside the visible part and the click
    // would miss it.
    list->scrollTo(courier);
    const QPoint at = list->visualRect(courier).center();
    QTest::mouseMove(list->viewport(), at);
    Settle();
    EXPECT_EQ(SelectedRow(), QStringLiteral("Courier New")) << "hovering selects";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    Settle();
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->Text(), QStringLiteral("Courier New"));
    EXPECT_EQ(changes, QStringList{"Courier New"});

    QTest::mouseClick(box->Button(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(box->IsDroppedDown());
    // The press on the button must not close the popup and then open it again, so the state is
    // read after the events have run.
    QTest::mouseClick(box->Button(), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(box->IsDroppedDown()) << "the button toggles";
}

TEST_F(FontPicker, TheWheelOverTheEditScrollsTheOpenList)
{
    // A hundred extra names make the list longer than the popup; without that the scroll bar would
    // have no range to move in.
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << QStringLiteral("Zeta %1").arg(i, 3, 10, QLatin1Char('0'));
    box->SetFontList(TestFonts(many));
    box->SetText(QStringLiteral("Arial"));
    box->DropDown();
    Settle();
    QScrollBar* bar = box->ListView()->verticalScrollBar();
    // Opening may already have scrolled to the selected font, so the bar is set to the top to make
    // any movement visible.
    bar->setValue(0);
    const QPoint at(5, 5);
    // One wheel notch towards the user, given as an angle of -120, sent to the edit and not to the
    // list.
    QWheelEvent wheel(at, box->Edit()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->Edit(), &wheel);
    EXPECT_GT(bar->value(), 0);
}

TEST_F(FontPicker, TheDropDownKeepsItsSizeWithinHalfTheScreen)
{
    const QRect work = box->screen()->availableGeometry();
    // The popup may take half the free screen less a small margin, and in height also less the
    // edit. On 800 by 600 with an edit 24 high the limits are 395 and 271, so the default 300 by
    // 450 opens as 300 by 271.
    const int widthLimit = work.width() / 2 - 5;
    const int heightLimit = work.height() / 2 - box->Edit()->height() - 5;
    box->DropDown();
    Settle();
    EXPECT_EQ(box->PopupForm()->size(), QSize(std::min(300, widthLimit), std::min(450, heightLimit)));
    // The size is read from the popup as it closes, so a resize counts only after ClosePopup.
    box->PopupForm()->resize(220, 180);
    box->ClosePopup();
    Settle();
    EXPECT_EQ(box->DropDownSize(), QSize(220, 180)) << "the user's size is kept";
    // An oversized value is cut to the limits when the list opens.
    box->SetDropDownSize(QSize(5000, 5000));
    box->DropDown();
    Settle();
    EXPECT_EQ(box->PopupForm()->size(), QSize(widthLimit, heightLimit));
}

TEST_F(FontPicker, TheFirstClickSelectsTheWholeName)
{
    // SetUp leaves the focus in the box, and only a click that brings the focus in selects the
    // whole name.
    Leave();
    QTest::mouseClick(box->Edit(), Qt::LeftButton, {}, QPoint(3, box->Edit()->height() / 2));
    EXPECT_EQ(box->Edit()->selectedText(), QStringLiteral("Arial"));
    QTest::mouseClick(box->Edit(), Qt::LeftButton, {}, QPoint(3, box->Edit()->height() / 2));
    EXPECT_FALSE(box->Edit()->hasSelectedText()) << "a second click places the caret";
}

TEST(FontPickerList, BuiltAtTheFirstDropDownNotBefore)
{
    TSpTbxFontComboBox box;
    box.SetText(QStringLiteral("DejaVu Sans"));
    // No list was given to this box, so it has no rows until DropDown fills it from the shared
    // font list; setting a text alone must not trigger that.
    EXPECT_EQ(box.ListView()->model()->rowCount(), 0);
    box.DropDown();
    EXPECT_EQ(box.ListView()->model()->rowCount(), FontUtils::GetFontList().Count());
    EXPECT_EQ(box.ListView()->currentIndex().data().toString(), QStringLiteral("DejaVu Sans"));
    box.ClosePopup();
    // Lets the closing finish while the local box still exists.
    QApplication::processEvents();
}

TEST(FontPickerList, AFamilyListedUnderItsEnglishNameIsDrawnInItsOwnFace)
{
    const TTntStringListWin9x fonts = FontUtils::BuildFontList(
        {QStringLiteral("Tahoma"), QStringLiteral("ＭＳ 明朝")},
        [](const QString& local) { return local == QStringLiteral("ＭＳ 明朝") ? QStringLiteral("MS Mincho") : QString(); });
    TFontListModel model;
    model.SetFonts(fonts);
    model.SetRecentRows({QStringLiteral("Tahoma")});
    // RowOf ignores case, and the English name is the key even though the family was passed in
    // under its local one.
    const int mincho = model.RowOf(QStringLiteral("ms mincho"));
    ASSERT_GE(mincho, 0);
    EXPECT_EQ(model.index(mincho).data(TFontListModel::LocalNameRole).toString(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(model.index(mincho).data(TFontListModel::FaceRole).toString(), QStringLiteral("ＭＳ 明朝"));
    const int tahoma = model.RowOf(QStringLiteral("Tahoma"));
    EXPECT_EQ(tahoma, 0) << "the recent row comes first";
    // With a single recent name, row 0 is both the first and the last of the recent rows, and row
    // 1 already belongs to the full list.
    EXPECT_TRUE(model.index(0).data(TFontListModel::LastRecentRole).toBool());
    EXPECT_FALSE(model.index(1).data(TFontListModel::RecentRole).toBool());
    EXPECT_TRUE(model.index(model.RowOf(QStringLiteral("Default"))).data(TFontListModel::LocalNameRole).toString().isEmpty());
    // 30 is added to each channel and capped at 255: 200 gives 230, 10 gives 40, and 250 would be
    // 280 but stays at 255.
    EXPECT_EQ(TFontRowDelegate::Lighten(QColor(200, 10, 250), 30), QColor(230, 40, 255));
}

TEST(FontDelegate, FillsAPlainComboAtItsFirstDropDown)
{
    QComboBox combo;
    // The only entry before the fonts are loaded is the shown font; it must survive when the first
    // drop-down replaces the items with the full list.
    combo.addItem(QStringLiteral("DejaVu Sans"));
    combo.setCurrentIndex(0);
    TDelegate* delegate = TDelegate::Attach(&combo);
    // A second Attach returns the delegate already on the combo, so callers may attach repeatedly
    // without stacking delegates.
    EXPECT_EQ(TDelegate::Attach(&combo), delegate) << "attached once";
    EXPECT_FALSE(delegate->FontsLoaded());
    EXPECT_EQ(combo.count(), 1);
    combo.setGeometry(100, 100, 150, 24);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    // A real click is used because loading hangs on the drop-down being opened by the user's
    // action.
    QTest::mouseClick(&combo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(delegate->FontsLoaded());
    EXPECT_EQ(combo.count(), FontUtils::GetFontList().Count());
    EXPECT_EQ(combo.currentText(), QStringLiteral("DejaVu Sans")) << "the shown font stays";
    EXPECT_GE(combo.view()->width(), TDelegate::DropDownWidth);
    combo.hidePopup();
}

}
