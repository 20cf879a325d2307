// The ten Bible bookmarks: set and followed with Ctrl+Shift+digit and Ctrl+digit from
// the window, kept in config.ini across a restart, the questions before a second
// bookmark on a verse or an overwrite, and stored values that name no verse.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"

namespace {

// Bookmarks are held as absolute verse numbers, counted from 1 at Genesis 1:1 to 31102 at
// Revelation 22:21, which leaves 0 free to mean an empty slot. The tests follow a number along its
// path: from the verse shown in the pane to the BookmarkN value in the configuration, on to the
// slot's action, and back to the pane. Questions the program asks are collected in boxes and
// answered with answer, so answer must be set before the step that asks.
const int John316 = 26137;
const int Genesis11 = 1;
const int Revelation2221 = 31102;

class Bookmarks : public PortableProgram {
protected:
    // A key pressed while reading in the active Bible pane. QTest leaves the modifiers
    // of its last key press as the keyboard's state (a start-up would see Ctrl held): a
    // plain key that nothing uses lets go of them.
    static void Press(TMainReaderForm* main, int key, Qt::KeyboardModifiers mods)
    {
        QTest::keyClick(main->GetActiveBiblePane()->reader, Qt::Key(key), mods);
        QTest::keyClick(main->GetActiveBiblePane()->reader, Qt::Key_F35);
        QCoreApplication::processEvents();
    }
    static int Shown(TMainReaderForm* main) { return main->GetActiveBiblePane()->GetVerseAbsolute(); }
    static QString Stored(int slot)
    {
        // A missing key comes back as an empty string, which is how the tests recognise a slot
        // that was not set or was deleted.
        return GetConfig()->ReadString("bookmarks", "Bookmark" + QString::number(slot), QString());
    }
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
};

TEST_F(Bookmarks, SetWithCtrlShiftDigitAndFollowedWithCtrlDigitAfterARestart)
{
    TMainReaderForm* main = StartShown();
    main->GetActiveBiblePane()->GoToVerse(John316);
    Press(main, Qt::Key_3, ctrlShift);
    EXPECT_EQ(Stored(3), QString::number(John316));
    QAction* slot3 = main->GetBookmarkAction(3);
    EXPECT_TRUE(slot3->isEnabled());
    EXPECT_EQ(slot3->statusTip(), GlobalUtils::VerseRangeToDisplayText(John316, 1, 0) + " (Ctrl+3)");
    EXPECT_FALSE(main->GetBookmarkAction(5)->isEnabled());
    EXPECT_EQ(main->GetBookmarkAction(5)->statusTip(),
              "[no bookmark defined - press Ctrl+Shift+5 to set this bookmark]");
    // On a US layout Shift turns 7 into "&": the slot is still 7.
    main->GetActiveBiblePane()->GoToVerse(Revelation2221);
    Press(main, Qt::Key_Ampersand, ctrlShift);
    EXPECT_EQ(Stored(7), QString::number(Revelation2221));
    // Slots run from 0 to 9, so 10 is the first number past the end and is refused with an
    // exception.
    EXPECT_THROW(main->GetBookmarkAction(10), EZvError);
    CloseAndStop();

    // The pointer is taken anew because the first window belongs to the stopped run. What slots 3
    // and 7 hold now can come only from what was saved.
    main = StartShown();
    // Starting somewhere else makes the jump visible; from John 3:16 itself a dead key would pass
    // too.
    main->GetActiveBiblePane()->GoToVerse(Genesis11);
    Press(main, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Shown(main), John316);
    Press(main, Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(Shown(main), John316) << "an empty slot goes nowhere";
    // The slot's toolbar button does the same.
    main->GetActiveBiblePane()->GoToVerse(Genesis11);
    QTest::mouseClick(main->tlbxBkm->widgetForAction(main->GetBookmarkAction(7)), Qt::LeftButton);
    EXPECT_EQ(Shown(main), Revelation2221);
}

TEST_F(Bookmarks, StoredValuesThatNameNoVerseAreEmptySlots)
{
    TMainReaderForm* main = StartShown();
    struct Case {
        const char* name;
        const char* stored;
        int verse;
    };
    // Each row pairs a stored text with the verse it should yield, 0 standing for an empty slot.
    // The limits are tested on both sides: 31102 is kept and 31103 gives 0. 99999999999 exceeds
    // the largest 32-bit int, 2147483647, and must not wrap round to some valid verse.
    const Case cases[] = {
        {"the first verse", "1", 1},
        {"the last verse", "31102", 31102},
        {"zero is empty", "0", 0},
        {"negative", "-26137", 0},
        {"one past the last verse", "31103", 0},
        {"beyond an int", "99999999999", 0},
        {"not a number", "John 3:16", 0},
    };
    for (const Case& c : cases) {
        GetConfig()->WriteString("bookmarks", "Bookmark4", c.stored);
        // The value was written behind the window's back, so the slot actions have to be read
        // again from the configuration before they are checked.
        main->RefreshBookmarks();
        EXPECT_EQ(main->GetBookmarkAction(4)->data().toInt(), c.verse) << c.name;
        EXPECT_EQ(main->GetBookmarkAction(4)->isEnabled(), c.verse > 0) << c.name;
        // Every round starts from John 3:16, since a valid case moves the pane. For "31103" the
        // key must leave it at 26137, while for "1" it must arrive at 1.
        main->GetActiveBiblePane()->GoToVerse(John316);
        Press(main, Qt::Key_4, Qt::ControlModifier);
        EXPECT_EQ(Shown(main), c.verse > 0 ? c.verse : John316) << c.name;
    }
}

TEST_F(Bookmarks, AddingAsksBeforeASecondBookmarkOnAVerseAndBeforeAnOverwrite)
{
    TMainReaderForm* main = StartShown();
    main->GetActiveBiblePane()->GoToVerse(John316);
    main->actAddBkm->trigger();
    EXPECT_EQ(Stored(1), QString::number(John316)) << "the first free slot is 1";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

    answer = IDNO;
    main->actAddBkm->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.last().startsWith("You already have a bookmark on \"")) << boxes.last().toStdString();
    // The refusal leaves slot 2 without a value; after the Yes below, the same command fills it,
    // as slot 1 is taken.
    EXPECT_EQ(Stored(2), QString());
    answer = IDYES;
    main->actAddBkm->trigger();
    EXPECT_EQ(Stored(2), QString::number(John316));

    main->GetActiveBiblePane()->GoToVerse(Genesis11);
    answer = IDNO;
    // Genesis 1:1 has no bookmark yet but slot 2 is in use, so the question is about the overwrite
    // and not about a second bookmark on the verse.
    Press(main, Qt::Key_2, ctrlShift);
    EXPECT_EQ(boxes.last(), "You already have a bookmark in this position. Would you like to overwrite?");
    EXPECT_EQ(Stored(2), QString::number(John316));

    // Slots 1..9 set: the next goes into 0, then there is no room.
    for (int slot = 1; slot <= 9; ++slot)
        GetConfig()->WriteInteger("bookmarks", "Bookmark" + QString::number(slot), 100 + slot);
    main->actAddBkm->trigger();
    EXPECT_EQ(Stored(0), QString::number(Genesis11));
    main->GetActiveBiblePane()->GoToVerse(John316);
    // Emptied so that the comparison below covers the whole list: the message about no room must
    // be the only box.
    boxes.clear();
    main->actAddBkm->trigger();
    EXPECT_EQ(boxes, QStringList{"No more bookmarks allowed. Please, delete some bookmark first and try again."});
}

TEST_F(Bookmarks, DeletingOneFromItsButtonAndAllAfterAQuestion)
{
    TMainReaderForm* main = StartShown();
    answer = IDYES;
    main->DeleteAllBookmarks();
    EXPECT_TRUE(boxes.isEmpty()) << "nothing to delete, nothing asked";

    main->GetActiveBiblePane()->GoToVerse(John316);
    Press(main, Qt::Key_6, ctrlShift);
    main->GetActiveBiblePane()->GoToVerse(Genesis11);
    Press(main, Qt::Key_8, ctrlShift);
    // A right-click on an empty slot's button offers nothing, on a set one its deletion.
    QWidget* empty = main->tlbxBkm->widgetForAction(main->GetBookmarkAction(5));
    Q_EMIT empty->customContextMenuRequested(QPoint(2, 2));
    auto* popup = main->findChild<QMenu*>("pmBookmarks");
    // The menu may not exist yet or may exist hidden; both count as offering nothing.
    EXPECT_TRUE(!popup || !popup->isVisible());
    QWidget* six = main->tlbxBkm->widgetForAction(main->GetBookmarkAction(6));
    Q_EMIT six->customContextMenuRequested(QPoint(2, 2));
    // Looked up again because the first search may have returned null, the menu not having been
    // needed until now.
    popup = main->findChild<QMenu*>("pmBookmarks");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 1);
    EXPECT_EQ(popup->actions()[0]->text(),
              "Delete bookmark \"" + GlobalUtils::VerseRangeToDisplayText(John316, 1, 0) + "\"");
    popup->actions()[0]->trigger();
    // Triggering an action from code does not close its menu as a click would, so the popup is
    // closed by hand.
    popup->close();
    EXPECT_EQ(Stored(6), QString());
    EXPECT_FALSE(main->GetBookmarkAction(6)->isEnabled());
    EXPECT_TRUE(main->GetBookmarkAction(8)->isEnabled());

    boxes.clear();
    main->actDelAllBkm->trigger();
    EXPECT_EQ(boxes, QStringList{"Are you sure you want to delete all your bookmarks?"});
    EXPECT_FALSE(main->GetBookmarkAction(8)->isEnabled());
    // The whole section has to go, not merely the values in it. The answer is still the IDYES set
    // at the start.
    EXPECT_FALSE(GetConfig()->SectionExists("bookmarks"));
}

} // namespace
