// The Bible-text formatting toolbar: marks made on the active Bible pane's selection are
// stored for the Bible the selection was measured on, show in every pane on the chapter,
// survive a restart and go again; a store that fails is reported and leaves the window
// usable.
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "PlatformFakes.h"
#include "RvEditor.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TBibleHL.h"
#include "TTntMemIniFile.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvBibleFmtToolbar.h"
#include "zvColorButton.h"
#include "zvColorPalette.h"
#include "zvPaneFamilies.h"
#include "zvRtfColor.h"

namespace {

using K = TBibleFmtToolbar::TKind;
// The arguments are book, chapter and verse. The tests mark the words "Jesus" and "wept" of this
// verse, so that a mark on one can be told from the marks on the other.
const TBCV John1135 = MakeBcv(43, 11, 35);

// A test calls StartOnVerse first, because it fills main and fmt, and Bible() works through main.
// The pointers belong to the running program: after CloseAndStop they are stale until StartOnVerse
// is called again.
class BibleFormatting : public PortableProgram {
protected:
    void TearDown() override
    {
        // A colour-dialog handler set by a test captures that test's local variables by reference.
        // They are gone once the test body has ended, so an empty handler takes its place before
        // the program is taken down.
        ZvTest::AnswerColorDialogs({});
        PortableProgram::TearDown();
    }
    // The window with its first Bible pane on John 11:35 in the named Bible.
    TfmBibleView* StartOnVerse(const char* bible = "kjv.ont")
    {
        main = StartShown();
        // EXPECT and not ASSERT, because this function returns a value and the ASSERT macros can
        // only leave a void function.
        EXPECT_FALSE(main->GetBiblePanes().isEmpty());
        TfmBibleView* pane = main->GetBiblePanes().first();
        // main has to be set by now, since Bible() looks the file name up through it. Passing
        // verse and volume together makes the start independent of what the pane showed before.
        pane->GoToVerseInVolume(VerseIndexOf(John1135), Bible(bible));
        main->ActivatePaneByName(BiblePaneFamily(), pane->objectName());
        // Events posted by the navigation and the activation run here, before the test looks at
        // the pane.
        QCoreApplication::processEvents();
        fmt = main->BibleFmt();
        return pane;
    }
    static int VerseIndexOf(TBCV bcv) { return BcvToVerseIndex(bcv); }
    TVolume* Bible(const char* file) const { return main->Volumes()->FindByFileName(QString::fromLatin1(file)); }
    // Selects the word in the pane's verse, as a drag over it does.
    static bool SelectWord(TfmBibleView* pane, TBCV verse, const QString& word)
    {
        RvPart* part = &pane->reader->Document().Main();
        for (int i = 0; i < part->ItemCount(); ++i) {
            const RvItem& item = part->Item(i);
            // indexOf is case-sensitive and yields -1 when the word is not in this item. A word
            // that is split over two items is therefore not found.
            const qsizetype at = item.text.indexOf(word);
            if (TfmBibleView::VerseOfItem(*part, i) == verse && at >= 0 && !item.tag.contains("_IGNORE_")) {
                // Both ends are offsets into the same item and the end is exclusive: "wept" found
                // at offset 6 is selected from 6 to 10. The first match ends the search.
                pane->reader->SetSelection({part, i, int(at)}, {part, i, int(at + word.size())});
                return true;
            }
        }
        // Nothing was selected and the former selection still stands. Callers assert the result,
        // or the next command would act on that old selection.
        return false;
    }
    // The stored marks of the verse as "kind:start-end:value".
    static QStringList Marks(TfmBibleView* pane, TVolume* bible, TBCV verse)
    {
        TTagDataList rows;
        // Rows are looked up by the volume's Name, not by the file name that Bible() takes. The
        // pane only gives access to the stored marks; the bible argument decides whose marks are
        // read, so one pane can be asked about another Bible.
        pane->BibleHL()->GetVerseRows(bible->Name, verse, rows);
        QStringList out;
        for (const auto& r : rows)
            out << QStringLiteral("%1:%2-%3:%4").arg(r->Kind).arg(r->StartPos).arg(r->EndPos).arg(
                       QString::fromUtf8(r->Tag));
        // Sorting makes the list independent of the order the rows arrive in, so lists taken
        // before and after a restart can be compared directly.
        out.sort();
        return out;
    }
    // The look of the shown word, as the rendered text carries it.
    static const RvTextStyle* ShownStyle(TfmBibleView* pane, TBCV verse, const QString& word)
    {
        RvPart& part = pane->reader->Document().Main();
        // Marks become visible as a text style of the item, so the first item of the verse that
        // contains the word is looked up in the pane's style table. The result points into that
        // table; tests fetch it again after a change instead of keeping it.
        for (int i = 0; i < part.ItemCount(); ++i)
            if (TfmBibleView::VerseOfItem(part, i) == verse && part.Item(i).text.contains(word))
                return &pane->reader->Style().Text(part.Item(i).styleNo);
        return nullptr;
    }
    // A click on a palette's cell holding the colour.
    static void ClickColor(TColorPalette* palette, TColor colour)
    {
        // Searching the palette for the colour keeps the tests independent of the cell's position.
        // The click then goes through the palette's own mouse handling, as a user's choice would.
        for (int row = 0; row < palette->ColorSet().RowCount(); ++row)
            for (int col = 0; col < TMyColorSet::ColCount; ++col)
                if (palette->ColorSet().Color(col, row) == colour) {
                    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(col, row).center());
                    return;
                }
        ADD_FAILURE() << "no cell of the colour";
    }

    TMainReaderForm* main = nullptr;
    TBibleFmtToolbar* fmt = nullptr;
};

TEST(BibleFormattingValues, StoredValuesOfEachKind)
{
    // A TColor holds red in its lowest byte, while the stored text is in HTML order: 0x123456 has
    // red 56, green 34 and blue 12, which gives #563412. The three underline kinds share stored
    // kind 1 and differ only in the line style and width within the value.
    struct Case {
        const char* name;
        K kind;
        TColor colour;
        uint8_t storedKind;
        const char* value;
    } cases[] = {
        {"background", K::BackColor, 0x00FFFF, 2, "#FFFF00"},
        {"text colour", K::ForeColor, 0x0000FF, 3, "#FF0000"},
        {"no colour", K::ForeColor, clNone, 3, "_tag_no_value_"},
        {"underline", K::Underline, 0x123456, 1, "2px solid #563412"},
        {"dashed", K::UnderlineDashed, 0, 1, "2px dashed #000000"},
        {"dotted", K::UnderlineDotted, 0xFF0000, 1, "3px dotted #0000FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TBibleFmtToolbar::MarkKind(c.kind), c.storedKind) << c.name;
        EXPECT_EQ(TBibleFmtToolbar::MarkValue(c.kind, c.colour), QByteArray(c.value)) << c.name;
    }
}

TEST_F(BibleFormatting, TheFocusedPaneChoosesTheFormattingToolbar)
{
    // Both panes stay the active ones of their kinds: only the focus tells them apart.
    TfmBibleView* pane = StartOnVerse();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_TRUE(study);
    // Qt gives keyboard focus to a widget only within the active window, and the toolbar choice
    // under test follows the focus.
    QApplication::setActiveWindow(main);
    main->cmdViewTlbBFmt->trigger();
    QToolBar* editor = main->findChild<QToolBar*>(QStringLiteral("tlbxFormat"));
    ASSERT_TRUE(editor);
    // The study pane comes twice, so that the switch is also seen to work after the Bible toolbar
    // has been shown, not just from the starting state.
    const struct {
        const char* name;
        QWidget* focus;
        QToolBar* shown;
        QToolBar* hidden;
    } steps[] = {{"into the study pane", study->reader, editor, fmt->tlbxFmt},
                 {"back into the Bible pane", pane->reader, fmt->tlbxFmt, editor},
                 {"the study pane again", study->reader, editor, fmt->tlbxFmt}};
    for (const auto& s : steps) {
        s.focus->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.shown->isVisible()) << s.name;
        EXPECT_FALSE(s.hidden->isVisible()) << s.name;
    }
}

TEST_F(BibleFormatting, MarksShowAfterARestartAndGoAgain)
{
    TfmBibleView* pane = StartOnVerse();
    TVolume* kjv = Bible("kjv.ont");
    ASSERT_TRUE(kjv);
    main->cmdViewTlbBFmt->trigger();
    EXPECT_TRUE(fmt->tlbxFmt->isVisible());
    ASSERT_TRUE(fmt->actFmtBold->isEnabled()) << "a single-Bible view takes marks";

    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    fmt->DropDown(K::BackColor).Action->trigger();  // the button: its yellow
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    fmt->DropDown(K::Underline).Action->trigger();
    // The word is selected anew before each command, so no step relies on what the previous
    // command left selected.
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    ClickColor(fmt->DropDown(K::ForeColor).Palette, RGBToColor(0x99, 0x33, 0x66));  // "Plum"
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    fmt->actFmtBold->trigger();
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    fmt->actFmtItalic->trigger();

    const QStringList marks = Marks(pane, kjv, John1135);
    // One mark lies on "wept" (background) and four on "Jesus" (underline, text colour, bold,
    // italic). Marks of different kinds on the same word are kept side by side.
    ASSERT_EQ(marks.size(), 5) << marks.join(" | ").toStdString();
    // The pattern pins the kind at the start and the value at the end, and leaves the positions
    // open. Yellow is 0x00FFFF as a TColor and #FFFF00 as stored.
    EXPECT_TRUE(marks.filter(QRegularExpression("^2:.*:#FFFF00$")).size() == 1);
    EXPECT_TRUE(marks.filter(QRegularExpression("^1:.*:2px solid #000000$")).size() == 1);
    EXPECT_TRUE(marks.filter(QRegularExpression("^3:.*:#993366$")).size() == 1);
    EXPECT_TRUE(marks.filter(QRegularExpression("^4:")).size() == 1);
    EXPECT_TRUE(marks.filter(QRegularExpression("^5:")).size() == 1);
    // The text colour chosen from the palette is remembered as the kind's last colour.
    EXPECT_EQ(GetConfig()->ReadInteger("general", "fmt.foreclr", 0), RGBToColor(0x99, 0x33, 0x66));
    const RvTextStyle* wept = ShownStyle(pane, John1135, "wept");
    ASSERT_TRUE(wept);
    EXPECT_EQ(wept->backColor, RvColor(0x00FFFF)) << "the pane shows the mark at once";

    CloseAndStop();
    // The restart has replaced the window and its panes, so pane, main and fmt are fetched afresh,
    // and the volume after them.
    pane = StartOnVerse();
    kjv = Bible("kjv.ont");
    // The whole strings are compared, so kind, positions and value must all have survived.
    EXPECT_EQ(Marks(pane, kjv, John1135), marks);
    wept = ShownStyle(pane, John1135, "wept");
    ASSERT_TRUE(wept);
    EXPECT_EQ(wept->backColor, RvColor(0x00FFFF)) << "shown after the restart";
    const RvTextStyle* jesus = ShownStyle(pane, John1135, "Jesus");
    ASSERT_TRUE(jesus);
    EXPECT_TRUE(jesus->bold && jesus->italic && jesus->underline != RvUnderline::None);
    EXPECT_EQ(jesus->color, RvColor(RGBToColor(0x99, 0x33, 0x66)));

    // "None" takes each mark away again.
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    fmt->DropDown(K::BackColor).NoneItem->trigger();
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    fmt->DropDown(K::ForeColor).NoneItem->trigger();
    ASSERT_TRUE(SelectWord(pane, John1135, "Jesus"));
    fmt->actFmtUnderlineNone->trigger();
    // The rows themselves have to be gone; a row left behind with the "_tag_no_value_" text would
    // still match here. Kinds 4 and 5, bold and italic, are left out because nothing has removed
    // them.
    EXPECT_EQ(Marks(pane, kjv, John1135).filter(QRegularExpression("^[123]:")), QStringList());
    EXPECT_EQ(fmt->DropDown(K::BackColor).Color, clNone) << "the button shows no colour";
    EXPECT_EQ(fmt->DropDown(K::Underline).Color, 0) << "the underline keeps its colour";
    wept = ShownStyle(pane, John1135, "wept");
    ASSERT_TRUE(wept);
    EXPECT_EQ(wept->backColor, RvColorNone);
}

// Regression: the mark went into the Bible some pane reported last, not the one shown
// where the user selected.
TEST_F(BibleFormatting, AMarkGoesIntoTheBibleOfTheSelection)
{
    TfmBibleView* kjvPane = StartOnVerse();
    main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* other = main->GetBiblePanes().last();
    // The order matters: the first pane is made active, and then the other one navigates. That
    // makes CurrentBible differ from the active pane's Bible, which the two asserts below confirm
    // before a mark is made.
    main->ActivatePaneByName(BiblePaneFamily(), kjvPane->objectName());
    other->GoToVerseInVolume(VerseIndexOf(John1135), Bible("web.ont"));
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetActiveBiblePane(), kjvPane);
    ASSERT_EQ(main->CurrentBible, Bible("web.ont")) << "the other pane reported last";

    ASSERT_TRUE(SelectWord(kjvPane, John1135, "wept"));
    fmt->actFmtBold->trigger();
    EXPECT_EQ(Marks(kjvPane, Bible("kjv.ont"), John1135).size(), 1);
    // This reads the second Bible's rows through the first pane, which works because the lookup
    // goes by the Bible passed in.
    EXPECT_TRUE(Marks(kjvPane, Bible("web.ont"), John1135).isEmpty());
    const RvTextStyle* shown = ShownStyle(other, John1135, "wept");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->bold) << "the pane on another Bible shows no mark";
}

TEST_F(BibleFormatting, NothingHappensWithoutAUsableSelection)
{
    TfmBibleView* pane = StartOnVerse();
    TVolume* kjv = Bible("kjv.ont");
    struct Case {
        const char* name;
        std::function<void()> select;
    } cases[] = {
        {"no selection", [&] { pane->reader->SetCaret({&pane->reader->Document().Main(), 0, 0}); }},
        {"across two verses",
         [&] {
             RvPart* part = &pane->reader->Document().Main();
             int a = -1, b = -1;
             for (int i = 0; i < part->ItemCount(); ++i) {
                 const TBCV v = TfmBibleView::VerseOfItem(*part, i);
                 if (v == John1135 && part->Item(i).text.contains("wept"))
                     a = i;
                 // The first item of the next verse with more than three visible characters is
                 // taken, so that offset 2 in the selection below lies inside real text and not in
                 // a separator.
                 if (v == MakeBcv(43, 11, 36) && b < 0 && part->Item(i).text.trimmed().size() > 3
                     && !part->Item(i).tag.contains("_IGNORE_"))
                     b = i;
             }
             // The selection has to run forward through the document, so the item of the next
             // verse must come after the one with "wept".
             ASSERT_TRUE(a >= 0 && b > a);
             pane->reader->SetSelection({part, a, 1}, {part, b, 2});
         }},
    };
    for (const Case& c : cases) {
        c.select();
        fmt->DropDown(K::BackColor).Action->trigger();
        EXPECT_TRUE(Marks(pane, kjv, John1135).isEmpty()) << c.name;
        // A selection over two verses could leave a mark in either, so both are checked.
        EXPECT_TRUE(Marks(pane, kjv, MakeBcv(43, 11, 36)).isEmpty()) << c.name;
    }
    // The commands are ignored silently; no message box may appear.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(BibleFormatting, ApplyingWithTheDisplayOffSwitchesItOn)
{
    TfmBibleView* pane = StartOnVerse();
    // The display is on at the start, so one trigger turns it off. The button and the pane hold
    // this state separately, and both are checked before and after the mark.
    fmt->actFmtToggle->trigger();
    ASSERT_FALSE(fmt->actFmtToggle->isChecked());
    EXPECT_FALSE(pane->GetShowUserFormatting());
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    fmt->actFmtItalic->trigger();
    EXPECT_TRUE(fmt->actFmtToggle->isChecked());
    EXPECT_TRUE(pane->GetShowUserFormatting());
    const RvTextStyle* shown = ShownStyle(pane, John1135, "wept");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->italic);
}

TEST_F(BibleFormatting, RecentColoursAndOtherColour)
{
    TfmBibleView* pane = StartOnVerse();
    // A reference, so the reads of back.Color further down see the drop-down's present state and
    // not a copy from the start.
    const TBibleFmtToolbar::TDropDown& back = fmt->DropDown(K::BackColor);
    // An empty list hides the recent palette and its Clear command.
    Q_EMIT back.Menu->aboutToShow();
    // Emitting aboutToShow runs the menu's preparation without opening a popup, which would wait
    // for input.
    EXPECT_FALSE(back.UsedItem->isVisible());
    EXPECT_FALSE(back.ClearItem->isVisible());

    const TColor rose = RGBToColor(0xFF, 0x99, 0xCC), gold = RGBToColor(0xFF, 0xCC, 0x00);
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    ClickColor(back.Palette, rose);
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    ClickColor(back.Palette, gold);
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    ClickColor(back.Palette, rose);  // once in the list, at the front
    // Three choices leave two entries, newest first, as decimal TColor numbers. Rose is 0xCC99FF
    // and gold 0x00CCFF, so the text is "13408767,52479".
    EXPECT_EQ(pane->BibleHL()->GetRecentValues("fmt.backclr"),
              QByteArray::number(rose) + "," + QByteArray::number(gold));

    // "Other color...": the chosen colour is applied, remembered and listed first.
    const TColor other = RGBToColor(0x12, 0x34, 0x56);
    // The handler stands in for the user: it sets the colour in the dialog, and returning true
    // accepts it.
    ZvTest::AnswerColorDialogs([&](QColorDialog& d) {
        d.setCurrentColor(ToQColor(other));
        return true;
    });
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    back.OtherItem->trigger();
    EXPECT_EQ(back.Palette->Color(), other);
    EXPECT_EQ(back.Color, other);
    EXPECT_EQ(GetConfig()->ReadInteger("general", "fmt.backclr", 0), other);
    EXPECT_TRUE(GetConfig()->ReadString("general", "custom.colors", "").startsWith("ColorA="));

    // A recent background colour is applied while fmt.backclr keeps the predefined one.
    Q_EMIT back.Menu->aboutToShow();
    ASSERT_TRUE(back.UsedItem->isVisible());
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    ClickColor(back.Used, gold);
    EXPECT_EQ(back.Color, gold);
    EXPECT_EQ(GetConfig()->ReadInteger("general", "fmt.backclr", 0), other);
    // Several background colours were put on the same word in turn, yet a single row with the last
    // one, #FFCC00, is expected to match.
    EXPECT_EQ(Marks(pane, Bible("kjv.ont"), John1135)
                  .filter(QRegularExpression(QStringLiteral("^2:.*:") + QString::fromLatin1(ColorToHtml(gold)) + "$"))
                  .size(),
              1);

    // Clear asks first; No keeps the list, Yes empties it.
    answer = IDNO;
    back.ClearItem->trigger();
    EXPECT_FALSE(pane->BibleHL()->GetRecentValues("fmt.backclr").isEmpty());
    answer = IDYES;
    back.ClearItem->trigger();
    EXPECT_TRUE(pane->BibleHL()->GetRecentValues("fmt.backclr").isEmpty());
    // Both answers came from a question box, so the No was really asked and not skipped.
    EXPECT_EQ(boxes.count(Translate("rc_msg_clear_used_colors")), 2);
}

// Regression: a highlights file that refused the row left the program's windows disabled
// and said nothing.
TEST_F(BibleFormatting, AFailedStoreIsReportedAndTheWindowStaysUsable)
{
    TfmBibleView* pane = StartOnVerse();
    // The trigger makes SQLite abort any insert into the highlight table, which gives a failing
    // store without touching file permissions. It is set on the connection the program itself
    // uses.
    ASSERT_EQ(sqlite3_exec(pane->BibleHL()->Db(),
                           "create trigger refuse before insert on highlight begin select raise(abort, 'read-only'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    fmt->actFmtBold->trigger();
    ASSERT_EQ(boxes.size(), 1);
    // Only the first 20 characters of the message's first line are compared, so details that
    // follow them do not matter.
    EXPECT_TRUE(boxes.first().startsWith(Translate("rc_msg_highlight_failed").section('\n', 0, 0).left(20)))
        << boxes.first().toStdString();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(pane->isEnabled());
    // The refused mark must leave no row behind.
    EXPECT_TRUE(Marks(pane, Bible("kjv.ont"), John1135).isEmpty());
    // The program goes on: the next mark after the store recovers is kept.
    sqlite3_exec(pane->BibleHL()->Db(), "drop trigger refuse;", nullptr, nullptr, nullptr);
    ASSERT_TRUE(SelectWord(pane, John1135, "wept"));
    fmt->actFmtBold->trigger();
    EXPECT_EQ(Marks(pane, Bible("kjv.ont"), John1135).size(), 1);
}

} // namespace
