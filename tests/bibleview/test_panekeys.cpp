// The Bible pane driven by keyboard and mouse on the bundled Bibles: stepping through
// verses, chapters and books, history keys, typed verse and chapter numbers, zoom by
// Ctrl+wheel and Ctrl with the keypad, the book lists, the view-option letters, the
// toolbar's visibility, copying and the context-menu key.
#include <gtest/gtest.h>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTextCursor>
#include <QToolButton>
#include <QWheelEvent>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "KeyDigits.h"
#include "IBiblePrintPreview.h"
#include "RvBibleUtil.h"
#include "zvThemeIcons.h"
#include "../render/StudyToolsSpy.h"

using namespace BibleViewTest;

namespace {

// Shows a new pane on an emptied settings section and drives it with synthetic keys and wheel
// events. The fake input supplies the clock for typed digits, so no test has to wait in real time.
class PaneKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        GetConfig()->EraseSection("tlbx.keys");
        pane = MakePane("tlbx.keys");
        pane->show();
        // An assertion that fails in SetUp keeps the test body from running, so tests can rely on
        // a pane that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(pane->reader, Qt::Key(key), mods); }
    // Sends one wheel event to the middle of the text. Only the angle is given, with 120 for one
    // notch away from the user and -120 for one towards them; the pixel delta stays empty.
    void Wheel(int delta, Qt::KeyboardModifiers mods)
    {
        QWidget* vp = pane->reader->viewport();
        const QPointF at(vp->width() / 2, vp->height() / 2);
        QWheelEvent e(at, vp->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
    // Whether the verse's mark lies inside the visible part of the reader.
    bool VerseInView(int verse)
    {
        RvPart* part = &pane->reader->Document().Main();
        // The start of a verse is found by a checkpoint whose tag ends in the verse number. A
        // verse without one counts as not in view.
        const TCheckpointRef ref = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(verse), part);
        if (!ref)
            return false;
        const int y = pane->reader->ItemTop(ref.Part, ref.ItemNo);
        // Only the top edge of the item is compared with the visible range. With a scroll position
        // of 500 and a height of 400, tops from 500 to 899 are in view, and a verse whose start
        // was scrolled off is not.
        return y >= pane->reader->ScrollY() && y < pane->reader->ScrollY() + pane->reader->viewport()->height();
    }
    // Reads the setting as text with a default of its own, so a value that was never written can
    // be told from a stored "0".
    QString Setting(const char* key) { return GetConfig()->ReadString("tlbx.keys", key, "(none)"); }

    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
    ZvTest::TFakeSystemInput input;
};

} // namespace

TEST_F(PaneKeys, ArrowsStepThroughVersesChaptersAndBooksWithinTheBible)
{
    struct Case {
        const char* name;
        int from;
        int key;
        Qt::KeyboardModifiers mods;
        // Where a step has nowhere to go, this is the same verse as from: the pane stays and does
        // not fall back to the start of the chapter or book.
        int to;
    } cases[] = {
        {"Down: next verse", Vi(43, 3, 16), Qt::Key_Down, {}, Vi(43, 3, 17)},
        {"Down with Shift as well", Vi(43, 3, 16), Qt::Key_Down, Qt::ShiftModifier, Vi(43, 3, 17)},
        {"Up at a chapter's start: the verse before", Vi(2, 1, 1), Qt::Key_Up, {}, Vi(1, 50, 26)},
        {"Right: next chapter", Vi(43, 3, 16), Qt::Key_Right, {}, Vi(43, 4, 1)},
        {"Shift+Right: next chapter too", Vi(43, 3, 16), Qt::Key_Right, Qt::ShiftModifier, Vi(43, 4, 1)},
        {"Right in Genesis 50: Exodus 1", Vi(1, 50, 3), Qt::Key_Right, {}, Vi(2, 1, 1)},
        {"Left in Exodus 1: Genesis 50", Vi(2, 1, 1), Qt::Key_Left, {}, Vi(1, 50, 1)},
        {"Ctrl+Right: next book", Vi(43, 3, 16), Qt::Key_Right, Qt::ControlModifier, Vi(44, 1, 1)},
        {"Ctrl+Left: previous book", Vi(43, 3, 16), Qt::Key_Left, Qt::ControlModifier, Vi(42, 1, 1)},
        {"Ctrl+Left in Genesis: nothing before it", Vi(1, 2, 4), Qt::Key_Left, Qt::ControlModifier, Vi(1, 2, 4)},
        {"Ctrl+Right in Revelation: no next book", Vi(66, 3, 2), Qt::Key_Right, Qt::ControlModifier, Vi(66, 3, 2)},
        {"Right in Revelation 22: no next chapter", Vi(66, 22, 2), Qt::Key_Right, {}, Vi(66, 22, 2)},
        {"Down at the Bible's last verse", MaxVerseIndex, Qt::Key_Down, {}, MaxVerseIndex},
        {"Up at Genesis 1:1", 1, Qt::Key_Up, {}, 1},
        {"AltGr (Ctrl+Alt) is no pane key", Vi(43, 3, 16), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier,
         Vi(43, 3, 16)},
    };
    for (const Case& c : cases) {
        // Every case sets its own starting verse, so the cases do not depend on each other's
        // result.
        pane->GoToVerse(c.from);
        Key(c.key, c.mods);
        EXPECT_EQ(pane->GetVerseAbsolute(), c.to) << c.name;
    }
}

TEST_F(PaneKeys, HistoryKeysAndTheMouseExtraButtons)
{
    pane->GoToVerse(Vi(43, 3, 16));
    // Moving to the next chapter is what gives the history its second place. All steps below then
    // go back and forth between John 3:16 and John 4:1, so their order matters.
    Key(Qt::Key_Right);
    ASSERT_EQ(pane->GetVerseAbsolute(), Vi(43, 4, 1));
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << "Alt+Left: back";
    Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 4, 1)) << "Alt+Right: forward";
    Key(Qt::Key_Backspace);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << "Backspace: back";
    QTest::mouseClick(pane->reader->viewport(), Qt::ForwardButton);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 4, 1)) << "the mouse's forward button";
    QTest::mouseClick(pane->reader->viewport(), Qt::BackButton);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << "the mouse's back button";
}

TEST_F(PaneKeys, TypedNumbersChooseVersesAndChaptersWithinTheTimeWindow)
{
    // Gives the fake clock a fixed start; from here on it moves just by the amounts in the table.
    input.Now = 1000;
    struct Press {
        int digit;
        Qt::KeyboardModifiers mods;
        // Time since the previous press. A gap of 100 joins 1 and 2 to 12, while after 800 the 2
        // begins a new number.
        int afterMs;
    };
    struct Case {
        const char* name;
        int from;
        std::vector<Press> presses;
        int to;
    } cases[] = {
        {"1 then 2 at once: verse 12", Vi(43, 3, 1), {{1, {}, 1000}, {2, {}, 100}}, Vi(43, 3, 12)},
        {"1, a pause, then 2: verse 2", Vi(43, 3, 1), {{1, {}, 1000}, {2, {}, 800}}, Vi(43, 3, 2)},
        {"99 in a six-verse chapter: its last verse", Vi(19, 23, 1), {{9, {}, 1000}, {9, {}, 50}}, Vi(19, 23, 6)},
        {"0 alone names nothing", Vi(43, 3, 16), {{0, {}, 1000}}, Vi(43, 3, 16)},
        {"1 then 0: verse 10", Vi(43, 3, 16), {{1, {}, 1000}, {0, {}, 50}}, Vi(43, 3, 10)},
        {"keypad digits", Vi(43, 3, 16), {{5, Qt::KeypadModifier, 1000}}, Vi(43, 3, 5)},
        {"Shift with digits: chapters", Vi(43, 3, 16), {{1, Qt::ShiftModifier, 1000}, {2, Qt::ShiftModifier, 100}},
         Vi(43, 12, 1)},
        {"chapter past the book's end: its last chapter", Vi(43, 3, 16),
         {{9, Qt::ShiftModifier, 1000}, {9, Qt::ShiftModifier, 100}}, Vi(43, 21, 1)},
        {"a verse digit does not continue a chapter number", Vi(43, 3, 16),
         {{2, Qt::ShiftModifier, 1000}, {3, {}, 100}}, Vi(43, 2, 3)},
    };
    for (const Case& c : cases) {
        pane->GoToVerse(c.from);
        // The clock moves before the key is sent. The first press of each case comes 1000 after
        // the last one, longer than the pause that already starts a new number, so no digit is
        // carried over from the case before.
        for (const Press& p : c.presses) {
            *input.Now += p.afterMs;
            // Qt numbers its digit keys without gaps, so adding the digit to Key_0 gives the right
            // key.
            Key(Qt::Key_0 + p.digit, p.mods);
        }
        EXPECT_EQ(pane->GetVerseAbsolute(), c.to) << c.name;
    }
}

TEST(KeyDigits, DigitKeysAreReadByTheirPlace)
{
    // The position of the key comes first: scan code 10 gives 1 whether the layout reports an
    // ampersand or an exclamation mark. Just when the scan code is 0, as in synthetic events, the
    // Qt key code decides.
    struct Case {
        const char* name;
        unsigned scan;
        int key;
        // The expected digit, with -1 for a key that is none. The keypad's 8 without Num Lock
        // gives -1, so that it can still move the pane as an arrow.
        int digit;
    } cases[] = {
        {"the 1 key of a French layout types &", 10, Qt::Key_Ampersand, 1},
        {"Shift+1 on a US layout reports !", 10, Qt::Key_Exclam, 1},
        {"the 0 key", 19, Qt::Key_ParenRight, 0},
        {"a synthetic event has only the key code", 0, Qt::Key_7, 7},
        {"a symbol without a native key is no digit", 0, Qt::Key_Ampersand, -1},
        {"a letter key", 38, Qt::Key_A, -1},
        {"the keypad's 8 while Num Lock is off moves up", 80, Qt::Key_Up, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicalDigit(c.scan, c.key), c.digit) << c.name;
}

TEST_F(PaneKeys, ZoomIsPixelsPerInchByCtrlWheelAndCtrlWithTheKeypad)
{
    pane->GoToVerseInVolume(Vi(19, 119, 1), s->Kjv());
    // Kept for comparison, since zooming must change the resolution of the layout and leave the
    // font alone.
    const QFont font = pane->reader->font();
    // A burst of notches is laid out once, when control returns to the event loop.
    Wheel(120, Qt::ControlModifier);
    Wheel(120, Qt::ControlModifier);
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(pane->reader->PixelsPerInch(), 96) << "nothing laid out inside the burst";
    // The three notches are collected and not applied yet, which spares a long chapter two extra
    // layouts.
    EXPECT_EQ(pane->reader->PendingZoomNotches(), 3);
    QCoreApplication::processEvents();
    // Each notch is worth 4 pixels per inch: 96 and three notches make 108, and the single notch
    // back below makes 104.
    EXPECT_EQ(pane->reader->PixelsPerInch(), 108);
    EXPECT_EQ(pane->reader->font(), font) << "never a font change";
    Wheel(-120, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->reader->PixelsPerInch(), 104);

    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // The keys act at once, unlike the wheel: the value is already 108 although no events were
    // processed in between.
    EXPECT_EQ(pane->reader->PixelsPerInch(), 108);
    Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 108. The second press comes without the keypad modifier, so the ordinary
    // minus key works too.
    EXPECT_EQ(pane->reader->PixelsPerInch(), 100);

    // The upper bound: 996 steps to 1000 and no further.
    pane->reader->SetPixelsPerInch(996);
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(pane->reader->PixelsPerInch(), 1000);

    // A secondary click on a zoom button goes back to 100 %.
    QWidget* zoomIn = pane->tlbxBible->widgetForAction(pane->actZoomIn);
    ASSERT_TRUE(zoomIn);
    // The zoom stands at its upper bound of 1000 here, so the click has to set 96 directly and not
    // take a step.
    QTest::mouseClick(zoomIn, Qt::RightButton);
    EXPECT_EQ(pane->reader->PixelsPerInch(), 96);

    // Without Ctrl the wheel scrolls, unless it is set to move through the verses.
    pane->GoToVerse(Vi(19, 119, 10));
    // Written while the pane is open and without loading it again, so the wheel has to obey the
    // setting as it is now.
    GetConfig()->WriteBool("tlbx.keys", "dbv.mwheel.moves.verse", true);
    Wheel(-120, {});
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(19, 119, 11));
    Wheel(120, {});
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(19, 119, 10));
}

// The drop-downs of the history and book buttons mark each entry with its testament.
TEST_F(PaneKeys, DropDownEntriesShowTheirTestament)
{
    // Book 39 is Malachi, the last of the Old Testament, and book 40 is Matthew, the first of the
    // New.
    const QIcon oldTestament = ThemeIcons::TestamentIcon(39), newTestament = ThemeIcons::TestamentIcon(40);
    ASSERT_FALSE(oldTestament.pixmap(16).isNull());
    ASSERT_FALSE(newTestament.pixmap(16).isNull());
    // If the two pictures were alike, the comparisons below would pass with the testaments mixed
    // up.
    ASSERT_NE(oldTestament.pixmap(16).toImage(), newTestament.pixmap(16).toImage());
    pane->show();
    pane->GoToVerse(Vi(1, 1, 1));
    pane->GoToVerse(Vi(40, 1, 1));
    // Ends on Malachi, the last book before the change of testament. The menu before it then holds
    // just Old Testament books and the one after it just New Testament books, and the history has
    // one entry of each.
    pane->GoToVerse(Vi(39, 1, 1));
    // What the drop-down of a button lists when the user opens it: caption, picture.
    auto opened = [&](QMenu* menu) {
        // The menu is opened before it is read, so entries that are made on opening are counted as
        // well.
        menu->popup(pane->mapToGlobal(QPoint(0, 0)));
        // Icons are compared by cache key, which copies of one icon share. The menus must
        // therefore use the very icons that ThemeIcons hands out.
        std::vector<std::pair<QString, qint64>> entries;
        for (QAction* a : menu->actions())
            entries.emplace_back(a->text(), a->icon().cacheKey());
        menu->close();
        return entries;
    };
    struct Case {
        const char* name;
        QMenu* menu;
        std::vector<std::pair<QString, qint64>> expected;
    } cases[] = {
        {"history back", pane->findChild<QToolButton*>("cmdBibleHistoryBack")->menu(),
         {{"Matthew 1:1 (KJV)", newTestament.cacheKey()}, {"Genesis 1:1 (KJV)", oldTestament.cacheKey()}}},
        {"books before Malachi", pane->mnuPrevBooks, {}},
        {"books after Malachi", pane->mnuNextBooks, {}},
    };
    // The expected order is nearest first, so the list before Malachi runs down from book 38 to
    // Genesis.
    for (int book = 38; book >= 1; --book)
        cases[1].expected.emplace_back(BookInfos[size_t(book)].Name, oldTestament.cacheKey());
    for (int book = 40; book <= 66; ++book)
        cases[2].expected.emplace_back(BookInfos[size_t(book)].Name, newTestament.cacheKey());
    for (const Case& c : cases) {
        ASSERT_TRUE(c.menu) << c.name;
        EXPECT_EQ(opened(c.menu), c.expected) << c.name;
    }
}

// Ctrl+P prints the chapter with the header's title cell as wide as it is on screen, and
// leaves the cell its own width afterwards.
TEST_F(PaneKeys, PrintingKeepsTheHeadersTitleWidth)
{
    // Receives the print request and notes how wide the title cell is at that very moment, because
    // the width is back to its old value once the key has been handled. Without a cell it notes
    // -1.
    struct TPrinted final : IBiblePrintPreview {
        void PrintBibleText(TfmBibleView*) override { widths.push_back(cell ? cell->BestWidth : -1); }
        void PrintVerseList(TfmVerseList*) override {}
        RvCell* cell = nullptr;
        std::vector<int> widths;
    } printed;
    // The program provides its preview before the panes load their state.
    ZvTest::Provide<IBiblePrintPreview>(&printed);
    pane->LoadState(*GetConfig(), "tlbx.keys");
    pane->GoToVerse(Vi(5, 2, 1));
    RvPart& main = pane->reader->Document().Main();
    const int header = pane->ParsingHelper().HeaderItemNo;
    ASSERT_TRUE(main.ValidIndex(header) && main.Items[size_t(header)].table) << "the chapter has its header";
    // The title is the first cell of the header table. The text check below makes sure of that
    // before its width is used.
    RvCell* title = main.Items[size_t(header)].table->Cell(0, 0);
    ASSERT_TRUE(title->Part.ItemCount() > 0 && title->Part.Items[0].text.startsWith("Deuteronomy"));
    const int own = title->BestWidth;
    // How wide the book name is on screen.
    auto x = [&](int offset) {
        QTextCursor c(pane->reader->document());
        c.setPosition(pane->reader->PositionOf(RvHit{&title->Part, 0, offset}));
        return pane->reader->cursorRect(c).left();
    };
    const int shown = x(int(QStringLiteral("Deuteronomy").size())) - x(0);
    // A condition for the test to mean anything: if the name already fitted the cell's own width,
    // printing would pass without widening it.
    ASSERT_GT(shown, own) << "the book name is wider than the cell's own preferred width";
    // Set only now, since the cell exists only after the chapter has been rendered.
    printed.cell = title;
    Key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(printed.widths.size(), 1u);
    EXPECT_GE(printed.widths.front(), shown) << "the page lays the title out as wide as the screen does";
    EXPECT_EQ(title->BestWidth, own);
    // Withdraws the pointer to a local object before that object goes out of scope.
    ZvTest::Provide<IBiblePrintPreview>(nullptr);
}

TEST_F(PaneKeys, BookListsAndVerseIndexesOutsideTheBible)
{
    QMenu menu;
    pane->GoToVerse(Vi(2, 3, 1));
    pane->FillBookMenu(&menu, true);
    ASSERT_EQ(menu.actions().size(), 1) << "before Exodus: Genesis only";
    // An entry carries its book number as data, with 1 for Genesis.
    EXPECT_EQ(menu.actions().front()->data().toInt(), 1);
    pane->FillBookMenu(&menu, false);
    // The 66 books without Genesis and Exodus. The same menu is filled again, so the count also
    // shows that the old entry was removed first.
    EXPECT_EQ(menu.actions().size(), 64);
    EXPECT_EQ(menu.actions().front()->text(), BookInfos[3].Name) << "nearest first";
    pane->GoToVerse(Vi(66, 1, 1));
    pane->FillBookMenu(&menu, false);
    EXPECT_TRUE(menu.actions().isEmpty()) << "no book after Revelation";
    pane->FillBookMenu(&menu, true);
    ASSERT_EQ(menu.actions().size(), 65);
    EXPECT_EQ(menu.actions().front()->data().toInt(), 65) << "Jude first";
    // The nearest book comes first, so the last entry is Genesis, and choosing it goes to its
    // first verse, index 1.
    menu.actions().back()->trigger();
    EXPECT_EQ(pane->GetVerseAbsolute(), 1) << "Genesis chosen";

    // Outside the Bible's verses nothing moves and nothing is reported.
    pane->GoToVerse(Vi(43, 3, 16));
    int reports = 0;
    pane->OnViewChanged = [&](TfmBibleView*, const TVsRef&, TVolume*, TViewType) { ++reports; };
    // Covers both neighbours of the valid range as well as a negative number. The two large values
    // lie beyond a signed and an unsigned 16-bit number, where a narrowed index could turn into a
    // valid verse.
    for (int outside : {0, -3, MaxVerseIndex + 1, 40000, 70000}) {
        EXPECT_NO_THROW(pane->SetVerseAbsolute(outside)) << outside;
        EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << outside;
    }
    EXPECT_EQ(reports, 0);
    pane->SetVerseAbsolute(Vi(43, 3, 20));
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 20));
    EXPECT_EQ(reports, 2) << "inside the chapter the move is reported twice";
}

TEST_F(PaneKeys, ViewOptionLettersSwitchTheirSettings)
{
    // The rows build on each other and must keep their order. C stores 1 for the commentaries
    // after the verse, which T expects to find and turns to 0, and N expects the inline
    // commentaries to have been switched on by the rows before it.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        const char* setting;
        // The value found before the key. A row from "(none)" to "0" shows that an absent setting
        // counted as on; a row from "(none)" to "1" shows that it counted as off.
        const char* before;
        const char* after;
    } cases[] = {
        {"H: chapter headings", Qt::Key_H, {}, "dbv.chapter.headings", "(none)", "0"},
        {"F: footnotes", Qt::Key_F, {}, "dbv.footnotes", "(none)", "0"},
        {"X: cross-references", Qt::Key_X, {}, "dbv.xrefs", "(none)", "0"},
        {"J: words of Jesus", Qt::Key_J, {}, "dbv.woj", "(none)", "0"},
        {"M: morphology", Qt::Key_M, {}, "dbv.morph", "(none)", "0"},
        {"D: dictionary lookups", Qt::Key_D, {}, "dbv.lookup", "(none)", "1"},
        {"C: commentaries below each verse", Qt::Key_C, {}, "dbv.inline.cmts.after", "(none)", "1"},
        {"T: commentaries beside each verse", Qt::Key_T, {}, "dbv.inline.cmts.after", "1", "0"},
        {"N: no inline commentaries", Qt::Key_N, {}, "dbv.inline.cmts", "1", "0"},
        {"U: user formatting", Qt::Key_U, {}, "dbv.show.fmt", "(none)", "0"},
        {"Shift+S: Strong's numbers in the text", Qt::Key_S, Qt::ShiftModifier, "dbv.strongs.instead.popup", "(none)",
         "1"},
        {"Shift+M: morphology in the text", Qt::Key_M, Qt::ShiftModifier, "dbv.morph.instead.popup", "(none)", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Setting(c.setting), c.before) << c.name;
        Key(c.key, c.mods);
        EXPECT_EQ(Setting(c.setting), c.after) << c.name;
    }
    EXPECT_EQ(Setting("dbv.inline.cmts"), "0");
    EXPECT_FALSE(pane->actInlineCmtsBeside->isChecked());
    EXPECT_TRUE(pane->actInlineCmtsOff->isChecked());
}

TEST_F(PaneKeys, SRemovesStrongsNumbersAndKeepsTheVerseInView)
{
    // Matches H or G with at least two digits as a word of its own, so single letters and
    // one-digit codes are not taken for Strong's numbers.
    static const QRegularExpression strongs(QStringLiteral("\\b[HG]\\d{2,}\\b"));
    // Verse 100 stands far down in a long chapter. Much text above it gets shorter when the
    // numbers go, so a kept scroll position would no longer show the verse.
    pane->GoToVerseInVolume(Vi(19, 119, 100), s->Kjv());
    QCoreApplication::processEvents();
    ASSERT_TRUE(VerseInView(100));
    // Makes sure that there are numbers to remove; otherwise their absence after the key would
    // prove nothing.
    ASSERT_TRUE(RvPlainText::FromDocument(pane->reader->Document()).contains(strongs));
    Key(Qt::Key_S);
    EXPECT_EQ(Setting("dbv.strongs"), "0");
    EXPECT_FALSE(RvPlainText::FromDocument(pane->reader->Document()).contains(strongs));
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(19, 119, 100));
    EXPECT_TRUE(VerseInView(100)) << "the shorter text still shows the verse";
    EXPECT_FALSE(pane->actStrongs->isChecked());
    Key(Qt::Key_S);
    EXPECT_TRUE(RvPlainText::FromDocument(pane->reader->Document()).contains(strongs));
    EXPECT_TRUE(VerseInView(100));
}

TEST_F(PaneKeys, OnlyLetterKeysToggleTheModuleSwitches)
{
    for (int key : {Qt::Key_F5, Qt::Key_F1})
        Key(key);
    Key(Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(Setting("dbv.switchable.keys"), "(none)") << "function keys and the keypad switch nothing";
    Key(Qt::Key_K);
    // The setting holds the letters that are switched on, in the order they were pressed. A second
    // press takes its letter out, so "ks" becomes "s" after another K.
    EXPECT_EQ(Setting("dbv.switchable.keys"), "k");
    Key(Qt::Key_S);
    EXPECT_EQ(Setting("dbv.switchable.keys"), "ks") << "a view-option letter toggles its switch as well";
    Key(Qt::Key_K);
    EXPECT_EQ(Setting("dbv.switchable.keys"), "s");
    // S has also switched the display of Strong's numbers, and pressing it again puts that back.
    Key(Qt::Key_S);
}

// Regression: the toolbar's visibility was read back from the widget, so a pane loaded
// again while its verse list showed (a layout, a copy of its settings) lost the user's
// choice and switching the view brought a hidden toolbar back.
TEST_F(PaneKeys, TheToolbarChoiceSticksThroughTheVerseListAndReloads)
{
    // Both values are written before the pane is made. View type 3 is the verse list, as the
    // assertion below confirms.
    GetConfig()->WriteBool("tlbx.keys", "dbv.tlb", false);
    GetConfig()->WriteInteger("tlbx.keys", "dbv.view.type", 3);
    auto listed = MakePane("tlbx.keys");
    listed->show();
    ASSERT_EQ(listed->ViewType(), vtList);
    // The list keeps the toolbar hidden whatever the user chose, so during this load the widget's
    // visibility says nothing about the choice. It has to come from the setting.
    listed->LoadState(*GetConfig(), "tlbx.keys");
    listed->ShowVolume(listed->VsRef(), s->Kjv(), false);
    EXPECT_TRUE(listed->tlbxBible->isHidden()) << "a hidden toolbar stays hidden";

    // The opposite case: the stored choice is now to show the toolbar, but the list is on screen
    // while the pane loads it.
    GetConfig()->WriteBool("tlbx.keys", "dbv.tlb", true);
    listed->ShowVerseList(false);
    listed->LoadState(*GetConfig(), "tlbx.keys");
    EXPECT_TRUE(listed->tlbxBible->isHidden()) << "the list hides it while it shows";
    listed->ShowVolume(listed->VsRef(), s->Kjv(), false);
    EXPECT_FALSE(listed->tlbxBible->isHidden());

    // Ctrl+T hides and shows it; the choice is saved.
    QTest::keyClick(listed->reader, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(listed->tlbxBible->isHidden());
    listed->ShowVerseList(false);
    listed->ShowVolume(listed->VsRef(), s->Kjv(), false);
    EXPECT_TRUE(listed->tlbxBible->isHidden());
    // Called without a section name. Reading the value back below shows that it went to the
    // section the pane was loaded from.
    listed->SaveState(*GetConfig());
    EXPECT_FALSE(GetConfig()->ReadBool("tlbx.keys", "dbv.tlb", true));
    QTest::keyClick(listed->reader, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(listed->tlbxBible->isHidden());
}

TEST_F(PaneKeys, CtrlCCopiesTheVerseOrTheSelectionAndTheMenuKeyOpensAtTheVerse)
{
    // Held in an optional so that the spy can be removed in the middle of the test.
    std::optional<ZvTest::TStudyToolsSpy> tools(std::in_place);
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    Key(Qt::Key_C, Qt::ControlModifier);
    // A copy of the list, since the spy that owns it is destroyed on the next line.
    const auto copied = tools->RangeCopies;
    tools.reset();  // the reader's own copy below goes to the clipboard
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].Volumes, TVolumes{s->Kjv()});
    EXPECT_EQ(copied[0].Range.First, MakeBcv(43, 3, 16));
    EXPECT_EQ(copied[0].Range.Last, 0u) << "one verse";
    EXPECT_TRUE(copied[0].ByShortcut && copied[0].NoHeader) << "at once, without the saved header";
    // The mark for a copy by shortcut must be down again after the copy, or a later copy from the
    // menu would be treated as one too.
    EXPECT_FALSE(StudyTools::CopyingByShortcut);

    // With a selection the reader copies it.
    pane->reader->selectAll();
    // Emptied first, so the text found below can come only from this key press.
    QApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    static const QRegularExpression strongs(QStringLiteral(" [HG]\\d+"));
    // The copied verse has Strong's numbers between its words. With them taken out, the phrase can
    // be looked for as one piece.
    const QString clip = QApplication::clipboard()->text().remove(strongs);
    EXPECT_TRUE(clip.contains("For God so loved the world")) << clip.left(300);

    // The menu key asks for the context menu at the current verse.
    struct TMenuSpy : QObject {
        QPoint at;
        int seen = 0;
        // Records the position and swallows the context menu event, so no menu opens and takes the
        // keyboard. Other events pass through.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::ContextMenu)
                return false;
            at = static_cast<QContextMenuEvent*>(e)->pos();
            ++seen;
            return true;
        }
    } spy;
    pane->reader->viewport()->installEventFilter(&spy);
    QTextCursor none = pane->reader->textCursor();
    none.clearSelection();
    pane->reader->setTextCursor(none);
    pane->GoToVerse(Vi(43, 3, 20));
    Key(Qt::Key_Menu);
    pane->reader->viewport()->removeEventFilter(&spy);
    ASSERT_EQ(spy.seen, 1);
    // Translates the recorded point back into a verse number. Two pixels further in, the point
    // lies inside the text and not on its edge.
    EXPECT_EQ(pane->VerseNumberAtPoint(spy.at.x() + 2, spy.at.y() + 2), 20);
}

TEST_F(PaneKeys, SelectionSpansAndTheBiblesAPaneUses)
{
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    RvPart* main = &pane->reader->Document().Main();
    // Returns the index of the item of John 3:16 with exactly this text, including the leading
    // space that words have here, or -1.
    auto itemOf = [&](const QString& text) {
        for (int i = 0; i < main->ItemCount(); ++i)
            if (TfmBibleView::VerseOfItem(*main, i) == MakeBcv(43, 3, 16) && main->Item(i).text == text)
                return i;
        return -1;
    };
    const int god = itemOf(" God"), loved = itemOf(" loved");
    int nextVerse = -1;  // the first word of John 3:17
    // Runs backwards and overwrites the result, so the value left at the end is the match nearest
    // to "loved". The length check drops the verse number, as "17" has only two characters.
    for (int i = main->ItemCount() - 1; i > loved; --i)
        if (TfmBibleView::VerseOfItem(*main, i) == MakeBcv(43, 3, 17) && !main->Item(i).tag.contains("_IGNORE_")
            && main->Item(i).text.trimmed().size() > 2)
            nextVerse = i;
    ASSERT_GT(nextVerse, loved);
    int number = god;
    // Walks back from "God" to the item that holds the verse number, which is text on screen but
    // not part of the verse.
    while (number > 0 && main->Item(number).text != " 16 ")
        --number;
    ASSERT_GT(number, 0);
    ASSERT_GT(loved, god);
    struct Case {
        const char* name;
        // Offsets count the leading space of an item: in " loved", 1 is before the first letter
        // and 6 behind the last.
        RvHit from, to;
        bool ok;
        // In that text "God" begins at 6 and "loved" at 13, and "God so loved" is 12 characters
        // long. The items between them that hold Strong's numbers add nothing to the length.
        int start, length;  // in "\u00b6 For God so loved ..." without the Strong's numbers
    } cases[] = {
        {"one word", {main, loved, 1}, {main, loved, 6}, true, 13, 5},
        {"across Strong's numbers", {main, god, 1}, {main, loved, 6}, true, 6, 12},
        {"backwards", {main, loved, 6}, {main, god, 1}, true, 6, 12},
        {"only the verse number", {main, number, 0}, {main, number, 3}, false, 0, 0},
        {"into the next verse", {main, loved, 1}, {main, nextVerse, 2}, false, 0, 0},
    };
    for (const Case& c : cases) {
        pane->reader->SetSelection(c.from, c.to);
        int verse = -1, start = -1, length = -1;
        EXPECT_EQ(pane->GetSelectionSpan(verse, start, length), c.ok) << c.name;
        // For a selection that is refused, the result is all that is checked; the three output
        // values have no meaning then.
        if (!c.ok)
            continue;
        EXPECT_EQ(verse, Vi(43, 3, 16)) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }

    // The list for the parallel view is filled beforehand to show whether the call changes it.
    TVolumes tabs, parallel{s->Rv()};
    TVolume *def = nullptr, *current = nullptr;
    pane->GetBibleViewVolumes(tabs, parallel, def, current);
    EXPECT_EQ(tabs, (TVolumes{s->Kjv(), s->Rv(), s->Web()}));
    EXPECT_EQ(parallel, TVolumes{s->Rv()}) << "left as passed outside the parallel view";
    EXPECT_EQ(def, s->Kjv());
    EXPECT_EQ(current, s->Kjv());
    // In the parallel view the passed list is replaced by the columns on screen, in their order
    // from left to right.
    pane->ShowParallel(pane->VsRef(), {s->Web(), s->Kjv()}, {}, false);
    pane->GetBibleViewVolumes(tabs, parallel, def, current);
    EXPECT_EQ(parallel, (TVolumes{s->Web(), s->Kjv()}));
}
