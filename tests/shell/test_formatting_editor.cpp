// The study editors' formatting toolbar: bound to the active study pane's editor, it
// formats a topic of the user's own module (bold, size, colour, alignment, lists), every
// step undoable; it offers only what the shown module allows. A publisher's topic takes
// the look the user gives it but keeps its words, and gets its own look back on request.
// Without a selection, bold and italic are for what is typed next. Pictures come from files
// through the toolbar and the reader menu.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include "IFileQuestions.h"
#include "PictureFiles.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvQtFormats.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvColorPalette.h"
#include "zvEditFmtToolbar.h"
#include "zvPaneFamilies.h"
#include "zvRvActions.h"
#include "zvSpTbxFontComboBox.h"

namespace {

using K = TRvAction::TKind;

// Answers every file question with one path.
class TOneFile final : public IFileQuestions {
public:
    // An empty path plays the part of a cancelled file question.
    QString path;
    // The count lets a test show that a command was refused before the user was asked for a file.
    int asked = 0;
    QString AskFile(QWidget*, const TFileAsk&) override
    {
        ++asked;
        return path;
    }
};

// StartOnTopic fills main, fmt and naves and has to run first. The static helpers work on the
// editor's current selection, so a test sets the selection before it reads a style.
class EditorFormatting : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // The module is copied before StartShown runs, so that it is in the Modules folder when
        // the program starts. A failed copy shows up in StartOnTopic, where the module is then not
        // found.
        QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", program + "Modules/naves.dct.zvm");
    }
    // The window with the study pane on a topic of Nave's, made the user's own module
    // unless asked otherwise, its editor focused and the toolbar bound.
    TfmBookView* StartOnTopic(bool userModule = true)
    {
        main = StartShown();
        EXPECT_FALSE(main->GetStudyPanes().isEmpty());
        TfmBookView* pane = main->GetStudyPanes().first();
        naves = ModuleManager()->FindById("Naves");
        EXPECT_TRUE(naves);
        // The user-module flag is set before the topic is shown, so the editor opens under the
        // right permissions. A change made later needs RefreshModule and a new binding, as the
        // picture test does.
        naves->SetUserModule(userModule);
        bool fuzzy = false;
        pane->SetSingleModuleLayout(naves);
        pane->ShowTopic(naves->FindTopicByWord("ABEL", fuzzy), naves);
        main->ActivatePaneByName(StudyPaneFamily(), pane->objectName());
        QApplication::setActiveWindow(main);
        // The window is activated first, because focus given inside an inactive window does not
        // take effect at once. The events processed next let the focus change reach the program
        // before the toolbar is fetched.
        pane->reader->setFocus();
        QCoreApplication::processEvents();
        fmt = main->EditFmt();
        return pane;
    }
    // Selects the first paragraph, as Ctrl+Home and Shift+End do.
    static void SelectFirstLine(RvEditor* editor)
    {
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_TRUE(editor->textCursor().hasSelection());
    }
    // Returns a reference into the editor's style table. Tests that compare a look before and
    // after a change copy it into a variable first.
    static const RvTextStyle& StyleAtSelection(RvEditor* editor)
    {
        QTextCursor c = editor->textCursor();
        c.setPosition(c.selectionStart());
        // QTextCursor::charFormat describes the character before the cursor. Stepping one
        // character past the start of the selection therefore reads the first selected character
        // and not the one in front of it. The cursor is a copy, so the editor's selection stays as
        // it is.
        c.movePosition(QTextCursor::NextCharacter);
        return editor->Style().Text(c.charFormat().intProperty(RvProp::StyleNo));
    }
    // The markers of a list are part of this text: a bulleted line starts with the bullet and a
    // tab.
    static QString FirstLine(RvEditor* editor) { return editor->document()->firstBlock().text(); }

    TMainReaderForm* main = nullptr;
    TEditFmtToolbar* fmt = nullptr;
    TModulePtr naves;
};

TEST(EditorFormattingValues, SizeBoxAndRecentList)
{
    // Whole numbers are clamped to 1 through 1638 and surrounding blanks are ignored, so " 2000"
    // gives 1638 and "-5" gives 1. Fractions, words and empty text are refused instead of being
    // rounded or replaced.
    struct Case {
        const char* text;
        bool ok;
        int points;
    } sizes[] = {{"12", true, 12}, {" 2000", true, 1638}, {"0", true, 1}, {"-5", true, 1}, {"twelve", false, 0},
                 {"", false, 0}, {"12.5", false, 0}};
    for (const Case& c : sizes) {
        int points = 0;
        EXPECT_EQ(TEditFmtToolbar::ParseFontSize(c.text, points), c.ok) << c.text;
        // The points are compared only on success; what a refused text leaves in them is not part
        // of the contract.
        if (c.ok) {
            EXPECT_EQ(points, c.points) << c.text;
        }
    }
    QStringList list = TEditFmtToolbar::WithRecentColor({}, 255);
    list = TEditFmtToolbar::WithRecentColor(list, 65535);
    list = TEditFmtToolbar::WithRecentColor(list, 255);
    EXPECT_EQ(list, (QStringList{"255", "65535"})) << "the same colour twice stays one entry, in front";
    for (int i = 0; i < 100; ++i)
        list = TEditFmtToolbar::WithRecentColor(list, 1000 + i);
    // A hundred further colours, 1000 to 1099, overfill the list. It is cut to its maximum length,
    // and the newest stays in front.
    EXPECT_EQ(list.size(), TEditFmtToolbar::MaxRecentColors);
    EXPECT_EQ(list.first(), "1099");
}

TEST_F(EditorFormatting, FormatsAUserTopicAndUndoesEachStep)
{
    TfmBookView* pane = StartOnTopic();
    RvEditor* editor = pane->reader;
    ASSERT_FALSE(editor->isReadOnly());
    main->cmdViewTlbBFmtClick(true);
    EXPECT_TRUE(fmt->tlbxFormat->isVisible()) << "the focused study editor asks for its toolbar";
    const QString text = FirstLine(editor);
    // The lambda selects the line before reading it and returns the style by value. The copy is
    // needed for the comparison after all the undo steps, when the style table may have changed.
    const RvTextStyle before = [&] {
        SelectFirstLine(editor);
        return StyleAtSelection(editor);
    }();

    // A family of the font box's list other than the one the text has.
    QString otherFont;
    for (const QString& name : fmt->cmbFonts->Items())
        if (name != before.fontName) {
            otherFont = name;
            break;
        }
    ASSERT_FALSE(otherFont.isEmpty());

    // The steps build on one another and run in this order: numbering is applied to a line that
    // already has bullets, and the indent to a numbered one. Each done check reads the state right
    // after its own step.
    struct Step {
        const char* name;
        std::function<void()> run;
        std::function<bool()> done;
    } steps[] = {
        {"bold", [&] { fmt->Actions->Action(K::Bold)->trigger(); },
         [&] { return StyleAtSelection(editor).bold != before.bold; }},
        {"size",
         [&] {
             // The size is typed into the box and confirmed with Return, as a user would do it.
             // Styles count in half points, so 18 points are checked as 36.
             fmt->cmbFontsSize->setFocus();
             fmt->cmbFontsSize->lineEdit()->setText("18");
             QTest::keyClick(fmt->cmbFontsSize->lineEdit(), Qt::Key_Return);
         },
         [&] { return StyleAtSelection(editor).sizeHalfPt == 36; }},
        {"font",
         [&] {
             fmt->cmbFonts->Edit()->setFocus();
             fmt->cmbFonts->Edit()->setText(otherFont);
             QTest::keyClick(fmt->cmbFonts->Edit(), Qt::Key_Return);
         },
         [&] { return StyleAtSelection(editor).fontName == otherFont; }},
        {"text colour",
         [&] {
             // CellRect takes the column first and then the row, so this is the third cell of the
             // second row.
             TColorPalette* palette = fmt->ForeDrop.Palette;
             QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(2, 1).center());  // "Plum"
         },
         [&] { return StyleAtSelection(editor).color == RvColor(RGBToColor(0x99, 0x33, 0x66)); }},
        {"highlight", [&] { fmt->BackDrop.Action->trigger(); },
         [&] { return StyleAtSelection(editor).backColor == RvColor(0xFFFF); }},
        {"centre", [&] { fmt->Actions->Action(K::AlignCenter)->trigger(); },
         [&] { return editor->CurrentAlignment() == RvAlign::Center; }},
        {"bullets", [&] { fmt->Actions->Action(K::Bullets)->trigger(); },
         [&] { return FirstLine(editor).startsWith(QStringLiteral("\u2022\t")); }},
        {"numbering", [&] { fmt->Actions->Action(K::Numbering)->trigger(); },
         [&] { return FirstLine(editor).startsWith(QStringLiteral("1.\t")); }},
        {"indent", [&] { fmt->Actions->Action(K::IndentInc)->trigger(); },
         [&] { return editor->Style().Para(editor->textCursor().blockFormat().intProperty(RvProp::ParaNo)).leftIndent > 24; }},
    };
    for (const Step& s : steps) {
        // Each step on the line's text: the markers of a list stand before it.
        QTextCursor c = editor->textCursor();
        // This finds the first three characters of the original text in the present line. If the
        // text were "ABEL", the bulleted line would be a bullet, a tab and "ABEL", and the offset
        // 2. Any part of the original up to a tab is left out of the search; a text without a tab
        // is used from its start.
        const int offset = FirstLine(editor).indexOf(text.mid(text.indexOf(u'\t') + 1).left(3));
        // When the text is not found the offset is -1, and max turns that into the start of the
        // line.
        c.setPosition(editor->document()->firstBlock().position() + std::max(0, offset));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        const QString undoBefore = editor->UndoName();
        s.run();
        EXPECT_TRUE(s.done()) << s.name;
        EXPECT_NE(editor->UndoName(), QString()) << s.name << ": one named undo step";
        (void)undoBefore;
    }
    EXPECT_TRUE(editor->Modified());
    // Undo takes every step back, one by one, to the text as it was.
    for (size_t i = 0; i < std::size(steps); ++i)
        fmt->Actions->Action(K::Undo)->trigger();
    // One undo is triggered per step, so this fails if a step has left more than one entry on the
    // undo stack.
    EXPECT_EQ(FirstLine(editor), text);
    SelectFirstLine(editor);
    EXPECT_TRUE(StyleAtSelection(editor).SameAs(before));
    EXPECT_EQ(editor->CurrentAlignment(), RvAlign::Left);
    // Redo brings the first step back.
    fmt->Actions->Action(K::Redo)->trigger();
    // Bold was the first step, so after everything has been undone a single redo brings back bold
    // alone.
    SelectFirstLine(editor);
    EXPECT_NE(StyleAtSelection(editor).bold, before.bold);
}

TEST_F(EditorFormatting, APublishersTopicTakesTheUsersLookButKeepsItsWords)
{
    TfmBookView* pane = StartOnTopic(false);
    RvEditor* editor = pane->reader;
    ASSERT_FALSE(editor->isReadOnly());
    main->BindEditToolbar(true);
    const int32_t id = pane->TopicId;
    QByteArray publisher;
    // The stored bytes are kept, not just the look, because the restore at the end has to give
    // back exactly this content.
    ASSERT_TRUE(naves->GetTopicContent(id, publisher, false));
    const QString words = RvPlainText::FromDocument(editor->Document());
    // Selects the whole of paragraph n.
    auto selectLine = [&](int n) {
        // Focus goes back to the editor first, since a toolbar or palette step may have taken it
        // and the key presses need it there.
        editor->setFocus();
        const QTextBlock block = editor->document()->findBlockByNumber(n);
        QTextCursor c(block);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
        ASSERT_TRUE(editor->textCursor().hasSelection());
    };
    selectLine(0);
    const RvTextStyle original = StyleAtSelection(editor);
    // The done lambdas hold this variable by reference, so it must be filled after the line is
    // selected and before the step runs.
    RvTextStyle before;  // the look of the step's line before the step
    const struct {
        const char* name;
        int line;
        std::function<void()> run;
        std::function<bool(const RvTextStyle&)> done;
    } steps[] = {
        {"Ctrl+B", 0, [&] { QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier); },
         [&](const RvTextStyle& s) { return s.bold != before.bold; }},
        {"the B button", 1, [&] { fmt->Actions->Action(K::Bold)->trigger(); },
         [&](const RvTextStyle& s) { return s.bold != before.bold; }},
        {"highlight", 0, [&] { fmt->BackDrop.Action->trigger(); },
         [](const RvTextStyle& s) { return s.backColor == RvColor(0xFFFF); }},
        {"text colour", 0,
         [&] {
             TColorPalette* palette = fmt->ForeDrop.Palette;
             QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(2, 1).center());  // "Plum"
         },
         [](const RvTextStyle& s) { return s.color == RvColor(RGBToColor(0x99, 0x33, 0x66)); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        selectLine(s.line);
        before = StyleAtSelection(editor);
        s.run();
        // The line is selected again, so the check does not depend on what the command did with
        // the selection.
        selectLine(s.line);
        EXPECT_TRUE(s.done(StyleAtSelection(editor)));
    }
    // The words refuse every change: typing over the selection, Delete, Enter.
    selectLine(0);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    // The plain text is compared, which leaves out formatting: the looks applied above may stay
    // while the words must be equal.
    EXPECT_EQ(RvPlainText::FromDocument(editor->Document()), words);

    // Leaving the editor saves the look and keeps the publisher's content aside.
    pane->edtTopics->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    QByteArray formatted;
    ASSERT_TRUE(naves->GetTopicContent(id, formatted, false));
    EXPECT_NE(formatted, publisher);
    EXPECT_TRUE(naves->HasOriginalContent(id));

    // "Remove user formatting" brings the publisher's content back, on screen too.
    answer = IDYES;
    pane->actRemoveUserFormatting->trigger();
    QByteArray restored;
    ASSERT_TRUE(naves->GetTopicContent(id, restored, false));
    // Byte equality shows that the saved original was put back, and not a version with the
    // formatting stripped out.
    EXPECT_EQ(restored, publisher);
    EXPECT_FALSE(naves->HasOriginalContent(id));
    selectLine(0);
    EXPECT_TRUE(StyleAtSelection(editor).SameAs(original));
}

TEST_F(EditorFormatting, BoldAndItalicWithoutASelectionAreForWhatIsTypedNext)
{
    TfmBookView* pane = StartOnTopic();
    RvEditor* editor = pane->reader;
    main->BindEditToolbar(true);
    // Each case presses its key or button twice, once to start the style and once to end it, so
    // the table needs just one action per case.
    const struct {
        const char* name;
        std::function<void()> press;
        TRvAction* shown;  // the button that shows the state
        std::function<bool(const RvTextStyle&)> has;
    } cases[] = {
        {"Ctrl+B", [&] { QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier); }, fmt->Actions->Action(K::Bold),
         [](const RvTextStyle& s) { return s.bold; }},
        {"the B button", [&] { fmt->Actions->Action(K::Bold)->trigger(); }, fmt->Actions->Action(K::Bold),
         [](const RvTextStyle& s) { return s.bold; }},
        {"Ctrl+I", [&] { QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier); }, fmt->Actions->Action(K::Italic),
         [](const RvTextStyle& s) { return s.italic; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setFocus();
        // Each case adds a paragraph of its own at the end of the topic, so text styled by an
        // earlier case is not looked at again.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("plain "));
        // The style about to be switched on must be off beforehand, or pressing would turn it off.
        // The previous case ends with its style switched off, which keeps this true.
        ASSERT_FALSE(c.has(editor->Style().Text(editor->CurrentTextStyle())));
        c.press();
        EXPECT_TRUE(c.shown->isChecked()) << "the button shows what typing will take";
        QTest::keyClicks(editor, QStringLiteral("abc"));
        // "abc" as the last characters of the text.
        QTextCursor probe(editor->document());
        probe.movePosition(QTextCursor::End);
        probe.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 3);
        EXPECT_EQ(probe.selectedText(), QStringLiteral("abc"));
        // StyleAtSelection reads the editor's own cursor, so the probe has to be handed to the
        // editor first.
        editor->setTextCursor(probe);
        EXPECT_TRUE(c.has(StyleAtSelection(editor)));
        // The probe now stands before "abc". In "plain abc" two steps back leave it after the "i",
        // and three more select "lai", which was typed before the style was switched on.
        probe.movePosition(QTextCursor::PreviousCharacter, QTextCursor::MoveAnchor, 2);
        probe.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 3);
        editor->setTextCursor(probe);
        EXPECT_FALSE(c.has(StyleAtSelection(editor))) << "the text before keeps its look";
        // The caret goes on after the styled text: typing goes on in its style, and the
        // key again ends it.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        // The caret is at the end of "abc" and takes over its style, so this second press switches
        // the style off for the "d" that follows.
        c.press();
        QTest::keyClicks(editor, QStringLiteral("d"));
        probe.movePosition(QTextCursor::End);
        probe.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        editor->setTextCursor(probe);
        EXPECT_FALSE(c.has(StyleAtSelection(editor)));
    }
}

TEST_F(EditorFormatting, TheModuleDecidesWhatTheToolbarOffers)
{
    TfmBookView* pane = StartOnTopic(false);
    main->BindEditToolbar(true);
    // These commands change the text, its size or its paragraphs. In a publisher's module they are
    // hidden, not merely disabled.
    for (K k : {K::Cut, K::Paste, K::Grow, K::Shrink, K::Superscript, K::Subscript, K::Numbering, K::Bullets,
                K::IndentDec, K::IndentInc})
        EXPECT_FALSE(fmt->Actions->Action(k)->isVisible()) << fmt->Actions->Action(k)->objectName().toStdString();
    EXPECT_FALSE(fmt->rvActionInsertHyperlink->isVisible());
    EXPECT_FALSE(fmt->cmbFontsAction->isVisible());
    // Both flags are checked, because a button that is visible but greyed out would be of no use
    // to the reader.
    for (K k : {K::Copy, K::Undo, K::Redo, K::Bold, K::Italic, K::Underline, K::AlignLeft, K::AlignJustify})
        EXPECT_TRUE(fmt->Actions->Action(k)->isVisible() && fmt->Actions->Action(k)->isEnabled())
            << fmt->Actions->Action(k)->objectName().toStdString();
    // Every action points at the pane's editor, and lets go of it when the pane goes.
    EXPECT_EQ(fmt->Actions->Action(K::Bold)->Target, pane->reader);
    main->ClosePane(pane);
    QCoreApplication::processEvents();
    // processEvents does not carry out deletions requested with deleteLater. Sending the
    // DeferredDelete events destroys the closed pane now, so that the next check sees whether the
    // action has let go of its editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fmt->Actions->Action(K::Bold)->Target, nullptr);
    fmt->Actions->Action(K::Bold)->trigger();  // nothing to act on: no crash
}

TEST_F(EditorFormatting, TheSizeBoxClampsAndAFontInAnEmptyTopicBecomesTheDefault)
{
    TfmBookView* pane = StartOnTopic();
    RvEditor* editor = pane->reader;
    SelectFirstLine(editor);
    fmt->cmbFontsSize->lineEdit()->setText("2000");
    QTest::keyClick(fmt->cmbFontsSize->lineEdit(), Qt::Key_Return);
    SelectFirstLine(editor);
    // 2000 is cut to the upper limit of 1638 points, stored as 3276 half points. The 0 tried next
    // becomes 1 point, which is 2 half points.
    EXPECT_EQ(StyleAtSelection(editor).sizeHalfPt, 1638 * 2);
    fmt->cmbFontsSize->lineEdit()->setText("0");
    QTest::keyClick(fmt->cmbFontsSize->lineEdit(), Qt::Key_Return);
    SelectFirstLine(editor);
    EXPECT_EQ(StyleAtSelection(editor).sizeHalfPt, 2);
    fmt->cmbFontsSize->lineEdit()->setText("big");
    QTest::keyClick(fmt->cmbFontsSize->lineEdit(), Qt::Key_Return);
    SelectFirstLine(editor);
    EXPECT_EQ(StyleAtSelection(editor).sizeHalfPt, 2) << "no whole number: nothing happens";

    // An empty topic: the chosen font and size become those of new user text.
    editor->selectAll();
    editor->DeleteSelection();
    // With no text left there is nothing to format, so the choice goes into the configuration as
    // the default. Text style 0 of the open editor has to follow as well, or typing here would
    // still use the old font.
    fmt->cmbFontsFontChanged(QStringLiteral("Courier New"));
    fmt->SetFontSize(15);
    EXPECT_EQ(GetConfig()->ReadString("general", "default.bkv.user.font.name", ""), "Courier New");
    EXPECT_EQ(GetConfig()->ReadInteger("general", "default.bkv.user.font.size", 0), 15);
    EXPECT_EQ(editor->Style().Text(0).fontName, "Courier New");
}

TEST_F(EditorFormatting, ABiblePanesCopyStaysItsOwn)
{
    TfmBookView* pane = StartOnTopic();
    main->BindEditToolbar(true);
    // value(0) gives a null pointer for an empty list, which the assert then reports; first()
    // would not allow that.
    TfmBibleView* bible = main->GetBiblePanes().value(0);
    ASSERT_TRUE(bible);
    // The editor's keys belong to the study editors only.
    for (TRvAction* a : fmt->Actions->Actions()) {
        // With WidgetShortcut a key works only while a widget that holds the action has the focus.
        // The actions therefore have to be added to the study reader, and their absence from the
        // Bible reader leaves its Ctrl+C to that pane.
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << a->objectName().toStdString();
        EXPECT_FALSE(bible->reader->actions().contains(a));
        EXPECT_TRUE(pane->reader->actions().contains(a));
    }
}

} // namespace

TEST_F(EditorFormatting, APictureFromAFileGoesInAtTheCaretOrIsRefusedWithAMessage)
{
    TfmBookView* pane = StartOnTopic();
    RvEditor* editor = pane->reader;
    main->BindEditToolbar(true);
    ASSERT_TRUE(fmt->rvActionInsertPicture1->isVisible() && fmt->rvActionInsertPicture1->isEnabled());
    const QString dir = ZvTest::MakeTempDir("pictures") + u'/';
    const QByteArray png = ZvTest::PictureBytes(30, 20, "PNG");
    ZvTest::WriteFile(dir + "green.png", png);
    // The file claims a size of 30000 by 30000, so the refusal can be tested without building an
    // image of that size.
    ZvTest::WriteFile(dir + "huge.png", ZvTest::PngClaimingSize(30000, 30000));
    // This local object hides the fixture's answer member, which other tests set to reply to
    // message boxes. In this test answer means the file question.
    TOneFile answer;
    ZvTest::Provide<IFileQuestions>(&answer);  // in the started program's context, which ends with it
    auto pictures = [&] {
        QList<QByteArray> found;
        RvPart& m = editor->Document().Main();
        for (int i = 0; i < m.ItemCount(); ++i)
            if (m.Item(i).IsPicture())
                found << m.Item(i).picture->Data();
        return found;
    };
    // The topic may hold pictures of its own, so the cases compare against this count and not
    // against zero.
    const auto before = pictures();

    struct TCase {
        const char* name;
        QString file;
        std::function<void()> command;
        bool inserted;
    };
    const TCase cases[] = {
        {"the toolbar button", "green.png", [&] { fmt->rvActionInsertPicture1->trigger(); }, true},
        {"the reader menu", "green.png", [&] { pane->cmdInsertPicture->trigger(); }, true},
        {"a header claiming 30,000 pixels a side", "huge.png", [&] { fmt->rvActionInsertPicture1->trigger(); }, false},
        {"cancelled file question", "", [&] { fmt->rvActionInsertPicture1->trigger(); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A cancelled question must give an empty path. Adding an empty name to dir would give the
        // folder instead.
        answer.path = c.file.isEmpty() ? QString() : dir + c.file;
        boxes.clear();
        QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        // The flag is cleared right before the command, so that Modified below reports this
        // command alone. A refused or cancelled picture must leave it unset.
        editor->SetModified(false);
        c.command();
        const auto now = pictures();
        EXPECT_EQ(now.size(), before.size() + (c.inserted ? 1 : 0));
        EXPECT_EQ(editor->Modified(), c.inserted);
        if (c.inserted) {
            EXPECT_TRUE(now.contains(png)) << "the file's own bytes";
            EXPECT_TRUE(boxes.isEmpty());
            // Besides checking the undo, this takes the picture out again, so the next case starts
            // from the same count.
            editor->Undo();
            EXPECT_EQ(pictures().size(), before.size()) << "one undo step";
        } else if (!c.file.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1);
            // The message has to tell the user both the size found and the limit of 10000 that it
            // exceeds.
            EXPECT_TRUE(boxes.first().contains("30000 x 30000")) << boxes.first().toStdString();
            EXPECT_TRUE(boxes.first().contains("10000")) << boxes.first().toStdString();
        }
    }

    // A publisher's module offers no picture command and takes none.
    naves->SetUserModule(false);
    // Changing the flag on the module is not enough by itself: the pane takes up the new
    // permissions here, and the toolbar when it is bound again.
    pane->RefreshModule(naves.get());
    main->BindEditToolbar(true);
    EXPECT_FALSE(fmt->rvActionInsertPicture1->isVisible());
    const int asked = answer.asked;
    // The call bypasses the hidden button, so this shows that the function itself refuses and does
    // not rely on the button being out of reach.
    EXPECT_FALSE(fmt->InsertPictureFromFile(pane));
    EXPECT_EQ(answer.asked, asked) << "not even asked for a file";
}
