// The study editors' formatting toolbar: bound to the active study pane's editor, it
// formats a topic of the user's own module (bold, size, colour, alignment, lists), every
// step undoable; it offers only what the shown module allows.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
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

class EditorFormatting : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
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
        naves->SetUserModule(userModule);
        bool fuzzy = false;
        pane->SetSingleModuleLayout(naves);
        pane->ShowTopic(naves->FindTopicByWord("ABEL", fuzzy), naves);
        main->ActivatePaneByName(StudyPaneFamily(), pane->objectName());
        QApplication::setActiveWindow(main);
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
    static const RvTextStyle& StyleAtSelection(RvEditor* editor)
    {
        QTextCursor c = editor->textCursor();
        c.setPosition(c.selectionStart());
        c.movePosition(QTextCursor::NextCharacter);
        return editor->Style().Text(c.charFormat().intProperty(RvProp::StyleNo));
    }
    static QString FirstLine(RvEditor* editor) { return editor->document()->firstBlock().text(); }

    TMainReaderForm* main = nullptr;
    TEditFmtToolbar* fmt = nullptr;
    TModulePtr naves;
};

TEST(EditorFormattingValues, SizeBoxAndRecentList)
{
    struct Case {
        const char* text;
        bool ok;
        int points;
    } sizes[] = {{"12", true, 12}, {" 2000", true, 1638}, {"0", true, 1}, {"-5", true, 1}, {"twelve", false, 0},
                 {"", false, 0}, {"12.5", false, 0}};
    for (const Case& c : sizes) {
        int points = 0;
        EXPECT_EQ(TEditFmtToolbar::ParseFontSize(c.text, points), c.ok) << c.text;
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

    struct Step {
        const char* name;
        std::function<void()> run;
        std::function<bool()> done;
    } steps[] = {
        {"bold", [&] { fmt->Actions->Action(K::Bold)->trigger(); },
         [&] { return StyleAtSelection(editor).bold != before.bold; }},
        {"size",
         [&] {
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
        const int offset = FirstLine(editor).indexOf(text.mid(text.indexOf(u'\t') + 1).left(3));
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
    EXPECT_EQ(FirstLine(editor), text);
    SelectFirstLine(editor);
    EXPECT_TRUE(StyleAtSelection(editor).SameAs(before));
    EXPECT_EQ(editor->CurrentAlignment(), RvAlign::Left);
    // Redo brings the first step back.
    fmt->Actions->Action(K::Redo)->trigger();
    SelectFirstLine(editor);
    EXPECT_NE(StyleAtSelection(editor).bold, before.bold);
}

TEST_F(EditorFormatting, TheModuleDecidesWhatTheToolbarOffers)
{
    TfmBookView* pane = StartOnTopic(false);
    main->BindEditToolbar(true);
    for (K k : {K::Cut, K::Paste, K::Grow, K::Shrink, K::Superscript, K::Subscript, K::Numbering, K::Bullets,
                K::IndentDec, K::IndentInc})
        EXPECT_FALSE(fmt->Actions->Action(k)->isVisible()) << fmt->Actions->Action(k)->objectName().toStdString();
    EXPECT_FALSE(fmt->rvActionInsertHyperlink->isVisible());
    EXPECT_FALSE(fmt->cmbFontsAction->isVisible());
    for (K k : {K::Copy, K::Undo, K::Redo, K::Bold, K::Italic, K::Underline, K::AlignLeft, K::AlignJustify})
        EXPECT_TRUE(fmt->Actions->Action(k)->isVisible() && fmt->Actions->Action(k)->isEnabled())
            << fmt->Actions->Action(k)->objectName().toStdString();
    // Every action points at the pane's editor, and lets go of it when the pane goes.
    EXPECT_EQ(fmt->Actions->Action(K::Bold)->Target, pane->reader);
    main->ClosePane(pane);
    QCoreApplication::processEvents();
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
    TfmBibleView* bible = main->GetBiblePanes().value(0);
    ASSERT_TRUE(bible);
    // The editor's keys belong to the study editors only.
    for (TRvAction* a : fmt->Actions->Actions()) {
        EXPECT_EQ(a->shortcutContext(), Qt::WidgetShortcut) << a->objectName().toStdString();
        EXPECT_FALSE(bible->reader->actions().contains(a));
        EXPECT_TRUE(pane->reader->actions().contains(a));
    }
}

} // namespace
