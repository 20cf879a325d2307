// The main window's keys, pressed in its widgets as a user presses them: the window sees
// them before the focused control, runs its commands and keeps the keys it used from the
// control; AltGr combinations pass untouched. Also the hints in the bold status cell.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "PlatformFakes.h"
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TTbxDockablePanelEx.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmBibleView.h"

namespace {

class Keys : public PortableProgram {
protected:
    // The keyboard in the active Bible pane's text, as after a click into it.
    static QWidget* FocusReader(TMainReaderForm* main)
    {
        TfmBibleView* pane = main->GetActiveBiblePane();
        pane->SetActive(false);
        pane->SetActive(true);
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    }
    static QList<TfmBibleSearch*> SearchPanes(const TMainReaderForm* main)
    {
        return main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily());
    }
    // The key as a user presses it. QTest leaves the modifiers of its last key press as
    // the keyboard's state (a new pane would see Shift held and float): a plain key that
    // nothing uses lets go of them.
    static void Press(QWidget* at, int key, Qt::KeyboardModifiers mods)
    {
        QTest::keyClick(at, Qt::Key(key), mods);
        QTest::keyClick(at, Qt::Key_F35);
        QCoreApplication::processEvents();
    }
};

// One walk through the window: each key is pressed where the keyboard is at that moment.
TEST_F(Keys, CommandKeysWorkFromWhereverTheKeyboardIs)
{
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        std::function<bool()> done;
    };
    const qsizetype searchPanes = SearchPanes(main).size();
    const bool captions = main->actShowHideDockCaptions->isChecked();
    const Case cases[] = {
        {"F4 puts the keyboard into the verse box", Qt::Key_F4, Qt::NoModifier,
         [&] { return main->txtVRef->hasFocus(); }},
        {"F10 opens a Bible search pane", Qt::Key_F10, Qt::NoModifier,
         [&] { return SearchPanes(main).size() == searchPanes + 1; }},
        {"F3 puts the keyboard into the active search pane's input", Qt::Key_F3, Qt::NoModifier,
         [&] {
             TfmBibleSearch* s = main->GetActiveBibleSearchPane();
             return s && s->rvInput->hasFocus() && SearchPanes(main).size() == searchPanes + 1;
         }},
        {"F11 opens a Bible pane", Qt::Key_F11, Qt::NoModifier, [&] { return main->GetBiblePanes().size() == 2; }},
        {"Ctrl+F6 hides the panel captions", Qt::Key_F6, Qt::ControlModifier,
         [&] { return main->actShowHideDockCaptions->isChecked() != captions; }},
        {"Shift+F3 puts the keyboard into the Bible picker", Qt::Key_F3, Qt::ShiftModifier,
         [&] { return main->GetActiveBiblePane()->edtVol->hasFocus(); }},
    };
    for (const Case& c : cases) {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : FocusReader(main);
        Press(at, c.key, c.mods);
        EXPECT_TRUE(c.done()) << c.name;
        FocusReader(main);
    }
}

TEST_F(Keys, AltWithADigitPOrLChoosesATabOfTheActivePaneAndAltGrTypes)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = main->GetActiveBiblePane();
    ASSERT_GE(pane->Volumes().size(), 2u);
    TVolume* first = pane->Volumes()[0];
    TVolume* second = pane->Volumes()[1];
    pane->GoToVerseInVolume(1, first);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        TViewType view;
        TVolume* volume;  // in a single view
    };
    const Case cases[] = {
        {"Alt+2 shows the second Bible", Qt::Key_2, Qt::AltModifier, vtSingle, second},
        {"AltGr+1 is a character, not a tab", Qt::Key_1, Qt::AltModifier | Qt::GroupSwitchModifier, vtSingle, second},
        {"Ctrl+Alt+1 is AltGr on many layouts", Qt::Key_1, Qt::AltModifier | Qt::ControlModifier, vtSingle, second},
        {"Alt+9 without a ninth Bible changes nothing", Qt::Key_9, Qt::AltModifier, vtSingle, second},
        {"Alt+P compares", Qt::Key_P, Qt::AltModifier, vtParallel, nullptr},
        {"Alt+1 shows the first Bible", Qt::Key_1, Qt::AltModifier, vtSingle, first},
        {"Alt+L shows the verse list", Qt::Key_L, Qt::AltModifier, vtList, nullptr},
    };
    // Pressed in the verse box: the Alt keys are the pane's, the box never sees them.
    main->txtVRef->setFocus();
    for (const Case& c : cases) {
        main->txtVRef->setText(QStringLiteral("Jn"));
        main->txtVRef->setModified(true);  // as if typed: the box keeps what the user types
        Press(main->txtVRef, c.key, c.mods);
        EXPECT_EQ(pane->ViewType(), c.view) << c.name;
        if (c.volume) {
            EXPECT_EQ(pane->CurrentVolume(), c.volume) << c.name;
        }
        if (c.mods == Qt::AltModifier) {
            EXPECT_EQ(main->txtVRef->text(), QStringLiteral("Jn")) << c.name;
        }
    }
}

TEST_F(Keys, CtrlF11GoesToTheNextBiblePaneAndCtrlShiftF11ClosesTheActiveOne)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* first = main->GetActiveBiblePane();
    // A single pane activates again: the keyboard goes back to its text.
    main->txtVRef->setFocus();
    Press(main->txtVRef, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(first->reader->hasFocus());
    EXPECT_TRUE(first->Active());

    main->actNewBibleView->trigger();
    TfmBibleView* second = main->GetBiblePanes().last();
    ASSERT_EQ(main->GetActiveBiblePane(), second);
    Press(second->reader, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(main->GetActiveBiblePane(), first) << "after the last pane comes the first";
    EXPECT_TRUE(first->Active());
    EXPECT_FALSE(second->Active());
    Press(first->reader, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(main->GetActiveBiblePane(), second);

    Press(second->reader, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_EQ(main->GetBiblePanes().first(), first);
}

// Regression: the keyboard was read again when the pane was made, so a Shift let go (or
// pressed) in between decided instead of the key.
TEST_F(Keys, ShiftF11FloatsTheNewBiblePaneByTheKeyPressed)
{
    TMainReaderForm* main = StartShown();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers pressed;
        Qt::KeyboardModifiers heldWhenMade;
        bool floats;
    } cases[] = {
        {"Shift+F11, Shift already let go", Qt::ShiftModifier, Qt::NoModifier, true},
        {"F11, Shift pressed meanwhile", Qt::NoModifier, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        ZvTest::THeldKeys held(c.heldWhenMade);
        const qsizetype before = main->GetBiblePanes().size();
        Press(FocusReader(main), Qt::Key_F11, c.pressed);
        ASSERT_EQ(main->GetBiblePanes().size(), before + 1) << c.name;
        EXPECT_EQ(main->PanelOf(main->GetBiblePanes().last())->Floating(), c.floats) << c.name;
    }
}

TEST_F(Keys, CtrlF10GoesToTheNextSearchPaneAndIntoItsInput)
{
    TMainReaderForm* main = StartShown();
    main->actNewSearchView->trigger();
    main->actNewSearchView->trigger();
    const QList<TfmBibleSearch*> panes = SearchPanes(main);
    ASSERT_GE(panes.size(), 2);
    ASSERT_EQ(main->GetActiveBibleSearchPane(), panes.last());
    QWidget* at = FocusReader(main);
    Press(at, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(main->GetActiveBibleSearchPane(), panes.first());
    EXPECT_TRUE(panes.first()->rvInput->hasFocus());
}

TEST_F(Keys, HintsShowInTheStatusCellOnOneLineAndCutAt150Characters)
{
    TMainReaderForm* main = StartShown();
    const QString line50 = QString(50, u'x');
    struct Case {
        const char* name;
        QString hint;
        QString shown;
    };
    const Case cases[] = {
        {"a short hint as it is", QStringLiteral("Add Bible bookmark"), QStringLiteral("Add Bible bookmark")},
        {"line breaks become blanks", QStringLiteral("one\r\ntwo\nthree"), QStringLiteral("one  two three")},
        {"200 characters on four lines are cut",
         line50 + u'\n' + line50 + u'\n' + line50 + u'\n' + line50.left(47),
         line50 + u' ' + line50 + u' ' + line50.left(48) + QStringLiteral("...")},
    };
    for (const Case& c : cases) {
        // The pointer comes over a control with that hint.
        main->txtVRef->setStatusTip(c.hint);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), main->txtVRef->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(main->txtVRef, &enter);
        EXPECT_EQ(main->stBarMain->text(), c.shown) << c.name;
    }
}

} // namespace
