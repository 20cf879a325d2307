// The paragraph dialogs on the editor: OK changes only what the user changed (paragraphs
// that differ keep the rest), the whole change is one undo step, a dialog left as it
// opened changes nothing, lists number from the chosen start, and every text of the
// dialogs follows the language file's editor texts.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include "RvActionTexts.h"
#include "RvEditorParaDialogs.h"
#include "RvQtFormats.h"
#include "TLangManager.h"
#include "zvColorButton.h"

namespace {

// Three paragraphs; the second is indented and spaced unlike the others.
struct Fixture {
    RvEditor editor;
    Fixture()
    {
        RvDocument& doc = editor.Document();
        RvParaStyle indented;
        indented.leftIndent = 48;
        indented.spaceAfter = 6;
        const int second = doc.Style().AddParaStyle(indented);
        RvPart& m = doc.Main();
        m.AddText(QStringLiteral("first"), 0, 0);
        m.AddText(QStringLiteral("second"), 0, second);
        m.AddText(QStringLiteral("third"), 0, 0);
        editor.resize(400, 300);
        editor.show();
        editor.Format();
        // Two of the three paragraphs are selected from the start: the plain one, which the
        // dialogs open on, and the indented one, which shows whether its own values survive. The
        // third stays outside as a control.
        SelectParas(0, 1);
    }
    QTextBlock Block(int n) { return editor.document()->findBlockByNumber(n); }
    void SelectParas(int first, int last)
    {
        QTextCursor c(editor.document());
        c.setPosition(Block(first).position());
        c.setPosition(Block(last).position() + Block(last).length() - 1, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }
    // A paragraph's look is found through the number in its block format, so each check reads the
    // style the paragraph uses at that moment.
    const RvParaStyle& ParaOf(int block)
    {
        return editor.Style().Para(Block(block).blockFormat().intProperty(RvProp::ParaNo));
    }
};

} // namespace

TEST(RvEditorParaDialogs, ParagraphChangesOnlyWhatTheUserChangedInOneUndoStep)
{
    Fixture f;
    // The dialog takes one style, the first paragraph's, so it shows left indent 0 although the
    // second paragraph has 48.
    RvParagraphDialog dialog(f.editor.CurrentParaStyle());
    EXPECT_TRUE(dialog.rbLeft->isChecked()) << "opens on the first selected paragraph";
    EXPECT_EQ(dialog.spnLeftIndent->value(), 0);
    EXPECT_FALSE(RvParaDialogs::Apply(f.editor, dialog)) << "left as it opened: nothing changes";
    EXPECT_FALSE(f.editor.CanUndo());

    dialog.rbCenter->setChecked(true);
    dialog.spnBefore->setValue(12);
    dialog.spnRightIndent->setValue(30);
    // The index of the entry is the enum value, so the entries have to stand in the order of
    // RvLineSpacing.
    dialog.cmbLineSpacing->setCurrentIndex(int(RvLineSpacing::Exactly));
    dialog.spnLineSpacing->setValue(20);
    ASSERT_TRUE(RvParaDialogs::Apply(f.editor, dialog));
    for (int block : {0, 1}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(f.ParaOf(block).alignment, RvAlign::Center);
        EXPECT_EQ(f.ParaOf(block).spaceBefore, 12);
        EXPECT_EQ(f.ParaOf(block).rightIndent, 30);
        EXPECT_EQ(f.ParaOf(block).lineSpacingType, RvLineSpacing::Exactly);
        EXPECT_EQ(f.ParaOf(block).lineSpacing, 20);
    }
    // The left indent field still shows 0. Writing every field to every paragraph would wipe out
    // the 48 here.
    EXPECT_EQ(f.ParaOf(1).leftIndent, 48) << "a value the user left alone stays each paragraph's own";
    EXPECT_EQ(f.ParaOf(1).spaceAfter, 6);
    EXPECT_EQ(f.ParaOf(2).alignment, RvAlign::Left) << "outside the selection";
    EXPECT_EQ(f.editor.UndoName(), RvActionTexts::Text(RvActionTexts::rvam_par_Caption));

    f.editor.Undo();
    EXPECT_EQ(f.ParaOf(0).alignment, RvAlign::Left);
    EXPECT_EQ(f.ParaOf(1).alignment, RvAlign::Left);
    EXPECT_EQ(f.ParaOf(1).spaceBefore, 0);
    EXPECT_EQ(f.ParaOf(0).lineSpacingType, RvLineSpacing::Percent);
    // The history was empty before Apply, so an empty history after one Undo proves that the five
    // changed values formed one step.
    EXPECT_FALSE(f.editor.CanUndo()) << "one step took everything back";
}

TEST(RvEditorParaDialogs, BordersAndBackgroundSetTheBoxOfEveryParagraph)
{
    Fixture f;
    RvParaBorderDialog dialog(f.editor.CurrentParaStyle());
    EXPECT_EQ(dialog.cmbStyle->currentIndex(), int(RvBorderStyle::None));
    dialog.cmbStyle->setCurrentIndex(int(RvBorderStyle::Double));
    dialog.spnWidth->setValue(3);
    dialog.spnPadding->setValue(4);
    // Only the top is switched off; the other three sides are not touched and count as on once a
    // style is chosen.
    dialog.chkTop->setChecked(false);
    dialog.btnColor->SetColor(0x0000FF);
    dialog.btnBackground->SetColor(0xCCFFFF);
    ASSERT_TRUE(RvParaDialogs::Apply(f.editor, dialog));
    for (int block : {0, 1}) {
        SCOPED_TRACE(block);
        const RvParaStyle& p = f.ParaOf(block);
        EXPECT_EQ(p.border.style, RvBorderStyle::Double);
        EXPECT_EQ(p.border.width, 3);
        EXPECT_EQ(p.border.padding, 4);
        EXPECT_EQ(p.border.color, 0x0000FFu);
        EXPECT_FALSE(p.border.top);
        EXPECT_TRUE(p.border.left && p.border.right && p.border.bottom);
        EXPECT_EQ(p.backColor, 0xCCFFFFu);
        EXPECT_TRUE(p.border.Visible());
    }
    EXPECT_EQ(f.ParaOf(1).leftIndent, 48) << "the paragraph's other properties stay";
    EXPECT_EQ(f.editor.UndoName(), RvActionTexts::Text(RvActionTexts::rvam_brd_Caption));
    f.editor.Undo();
    EXPECT_FALSE(f.ParaOf(0).border.Visible());
    EXPECT_EQ(f.ParaOf(1).backColor, RvColorNone);

    // Opening on a framed paragraph and taking the frame away.
    f.editor.Redo();
    // Redo has put the frame back on both paragraphs. With only the first selected now, removing
    // it there must leave the second framed.
    f.SelectParas(0, 0);
    RvParaBorderDialog again(f.editor.CurrentParaStyle());
    EXPECT_EQ(again.cmbStyle->currentIndex(), int(RvBorderStyle::Double));
    EXPECT_FALSE(again.chkTop->isChecked());
    again.cmbStyle->setCurrentIndex(int(RvBorderStyle::None));
    // RvColorNone stands for no background; frame and background are removed by separate settings.
    again.btnBackground->SetColor(RvColorNone);
    ASSERT_TRUE(RvParaDialogs::Apply(f.editor, again));
    EXPECT_FALSE(f.ParaOf(0).border.Visible());
    EXPECT_EQ(f.ParaOf(0).backColor, RvColorNone);
    EXPECT_TRUE(f.ParaOf(1).border.Visible()) << "only the selected paragraph";
}

TEST(RvEditorParaDialogs, BulletsAndNumberingFromTheChosenStart)
{
    using K = RvEditor::ListKind;
    // The list in before is set up with the toggle command, chosen and start go into the dialog,
    // first and second are the two paragraphs' texts afterwards, and changes is what Apply has to
    // return.
    struct TCase {
        const char* name;
        K before;  // the list the paragraphs carry when the dialog opens
        K chosen;
        int start;
        QString first, second;
        bool changes;
    };
    const TCase cases[] = {
        {"numbers from 5", K::None, K::Numbers, 5, "5.\tfirst", "6.\tsecond", true},
        {"bullets", K::None, K::Bullets, 1, "\u2022\tfirst", "\u2022\tsecond", true},
        {"bullets become numbers", K::Bullets, K::Numbers, 1, "1.\tfirst", "2.\tsecond", true},
        {"numbers renumbered", K::Numbers, K::Numbers, 9, "9.\tfirst", "10.\tsecond", true},
        {"none takes the markers away", K::Numbers, K::None, 1, "first", "second", true},
        {"the same list again changes nothing", K::Bullets, K::Bullets, 1, "\u2022\tfirst", "\u2022\tsecond",
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.before != K::None) {
            // True makes numbers and false bullets. The toggle is an undo step of its own, made
            // before the dialog's.
            ASSERT_TRUE(f.editor.ToggleParagraphList(c.before == K::Numbers));
        }
        // Markers put in by the toggle have changed the paragraphs' text, so the selection is
        // taken afresh.
        f.SelectParas(0, 1);
        RvParaListDialog dialog(f.editor.CurrentListKind(), f.editor.CurrentListStart());
        EXPECT_EQ(dialog.Kind(), c.before) << "opens on the list the paragraph carries";
        // When the dialog opens, the start number can be edited only for a list that is already
        // numbered.
        EXPECT_EQ(dialog.spnStart->isEnabled(), c.before == K::Numbers);
        (c.chosen == K::Bullets ? dialog.rbBullets : c.chosen == K::Numbers ? dialog.rbNumbers : dialog.rbNone)
            ->setChecked(true);
        dialog.spnStart->setValue(c.start);
        EXPECT_EQ(RvParaDialogs::Apply(f.editor, dialog), c.changes);
        EXPECT_EQ(f.Block(0).text(), c.first);
        EXPECT_EQ(f.Block(1).text(), c.second);
        EXPECT_EQ(f.Block(2).text(), "third");
        EXPECT_EQ(f.ParaOf(0).firstIndent, c.chosen == K::None ? 0 : -24) << "the marker hangs in the margin";
        // The second paragraph starts at 48. A list adds 24, giving 72, and taking the markers
        // away subtracts the same 24, so its own indent is kept rather than reset to 0.
        EXPECT_EQ(f.ParaOf(1).leftIndent, c.chosen == K::None ? 48 : 72)
            << "the list indents by its marker's width and gives back just that";
        if (c.changes) {
            f.editor.Undo();
            // Undo takes back only the dialog's change: a list made by the toggle is there again,
            // so the kind found is the one in before.
            f.SelectParas(0, 0);
            EXPECT_EQ(f.editor.CurrentListKind(), c.before) << "one undo step";
        }
    }
}

TEST(RvEditorParaDialogs, TextsFollowTheLanguageFile)
{
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/test.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF[Messages]\r\nrc_rva_use_language=''\r\n"
               "rc_rvam_par_Caption='Absatz'\r\nrc_rvam_par_AlCenter='&Zentriert'\r\n"
               "rc_rvam_brd_Double='Doppelt'\r\nrc_rvam_lst_Numbered='&Nummeriert'\r\nrc_rvam_btn_Cancel='Abbrechen'\r\n");
    // Closing writes the buffered text to disk before the language manager reads the file.
    file.close();
    TLangManager lang;
    lang.SetLangsDir(dir.path());
    // The language goes by the file name without its ending.
    lang.SetCurrentLang(QStringLiteral("test"));
    // The texts are loaded before the dialogs are built and released only after the labels have
    // been copied into strings.
    RvActionTexts::LoadEditorActionTexts(&lang);

    // The braces matter: with round brackets this line would declare a function instead of
    // creating a dialog.
    RvParagraphDialog paragraph{RvParaStyle()};
    RvParaBorderDialog border{RvParaStyle()};
    RvParaListDialog list(RvEditor::ListKind::None, 1);
    const QString title = paragraph.windowTitle(), center = paragraph.rbCenter->text();
    const QString borderStyle = border.cmbStyle->itemText(int(RvBorderStyle::Double));
    const QString numbered = list.rbNumbers->text();
    const QString cancel = paragraph.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    // The loaded texts belong to no single dialog but serve each one built afterwards. Without
    // this call, later tests in the same run would still find the German ones.
    RvActionTexts::FreeEditorActionTexts();

    EXPECT_EQ(title, "Absatz");
    EXPECT_EQ(center, "&Zentriert");
    EXPECT_EQ(borderStyle, "Doppelt");
    EXPECT_EQ(numbered, "&Nummeriert");
    EXPECT_EQ(cancel, "Abbrechen");
    EXPECT_EQ(RvParagraphDialog{RvParaStyle()}.windowTitle(), "Paragraph") << "back in English";
}
