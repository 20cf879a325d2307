// Formatting the editor's selection: runs keep their tags (link targets) while their look changes,
// paragraphs take alignment, indents and list markers, every command is one undo step;
// protected text and read-only paragraphs change their look but refuse new words.
#include <gtest/gtest.h>
#include <QTextBlock>
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvQtFormats.h"

namespace {

// Five paragraphs with one item each, so block numbers 0 to 4 serve as paragraph numbers: two
// plain ones, a link, one in the protected text style and one in the read-only paragraph style.
// Protection belongs to the text style and read-only to the paragraph style, so blocks 3 and 4
// test different rules.
struct Fixture {
    RvEditor editor;
    int locked = -1, roPara = -1;
    Fixture()
    {
        RvDocument& doc = editor.Document();
        RvTextStyle l;
        l.protection = RvProtect::ReadOnlySet;
        locked = doc.Style().AddTextStyle(l);
        RvParaStyle ro;
        ro.readOnly = true;
        roPara = doc.Style().AddParaStyle(ro);
        RvPart& m = doc.Main();
        m.AddText(QStringLiteral("first line"), 0, 0);
        m.AddText(QStringLiteral("second line"), 0, 0);
        m.AddText(QStringLiteral("a link"), 0, 0, "http://example.org/");
        m.AddText(QStringLiteral("LOCKED"), locked, 0);
        m.AddText(QStringLiteral("fixed"), 0, roPara);
        editor.resize(400, 300);
        editor.show();
        editor.Format();
    }
    QTextBlock Block(int n) { return editor.document()->findBlockByNumber(n); }
    // Selects paragraphs first..last (their whole text).
    void SelectParas(int first, int last)
    {
        QTextCursor c(editor.document());
        c.setPosition(Block(first).position());
        // length() counts the block's closing separator, so one is taken off to stop behind the
        // last character: "first line" has 10 characters and length 11, and the selection ends at
        // offset 10.
        c.setPosition(Block(last).position() + Block(last).length() - 1, QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
    }
    // Qt reports the format of the character before the cursor, so offset 1 reads the first
    // character of the block. The number stored in that format leads to the style in the style
    // sheet.
    const RvTextStyle& StyleAt(int block, int offset = 1)
    {
        QTextCursor c(editor.document());
        c.setPosition(Block(block).position() + offset);
        return editor.Style().Text(c.charFormat().intProperty(RvProp::StyleNo));
    }
    const RvParaStyle& ParaOf(int block)
    {
        return editor.Style().Para(Block(block).blockFormat().intProperty(RvProp::ParaNo));
    }
    QString TagAt(int block)
    {
        QTextCursor c(editor.document());
        c.setPosition(Block(block).position() + 1);
        return QString::fromUtf8(c.charFormat().property(RvProp::Tag).toByteArray());
    }
};

TEST(RvEditorFormat, RunsChangeTheirLookAndKeepTheirTags)
{
    Fixture f;
    // The cases share one document and build on each other in this order: "grow" expects 30
    // because "size" left 28 and one point is two half-points, and the second superscript call
    // turns off what the first turned on.
    struct Case {
        const char* name;
        std::function<bool(RvEditor&)> run;
        std::function<bool(const RvTextStyle&)> shows;
    } cases[] = {
        {"font", [](RvEditor& e) { return e.SetSelectionFontName("Courier New"); },
         [](const RvTextStyle& s) { return s.fontName == "Courier New"; }},
        {"size", [](RvEditor& e) { return e.SetSelectionFontSize(28); },
         [](const RvTextStyle& s) { return s.sizeHalfPt == 28; }},
        {"grow", [](RvEditor& e) { return e.GrowSelectionFont(1); },
         [](const RvTextStyle& s) { return s.sizeHalfPt == 30; }},
        {"colour", [](RvEditor& e) { return e.SetSelectionColor(0x0000FF); },
         [](const RvTextStyle& s) { return s.color == 0x0000FF; }},
        {"background", [](RvEditor& e) { return e.SetSelectionBackColor(0x00FFFF); },
         [](const RvTextStyle& s) { return s.backColor == 0x00FFFF; }},
        {"superscript", [](RvEditor& e) { return e.ToggleSelectionVAlign(RvVAlign::Super); },
         [](const RvTextStyle& s) { return s.vAlign == RvVAlign::Super; }},
        {"superscript again: normal", [](RvEditor& e) { return e.ToggleSelectionVAlign(RvVAlign::Super); },
         [](const RvTextStyle& s) { return s.vAlign == RvVAlign::Normal; }},
    };
    for (const Case& c : cases) {
        f.SelectParas(2, 2);
        EXPECT_TRUE(c.run(f.editor)) << c.name;
        EXPECT_TRUE(c.shows(f.StyleAt(2))) << c.name;
        EXPECT_EQ(f.TagAt(2), "http://example.org/") << c.name;
        EXPECT_FALSE(f.editor.UndoName().isEmpty()) << c.name;
    }
    // Shrinking never goes below one point.
    f.SelectParas(0, 0);
    f.editor.SetSelectionFontSize(2);
    // A size of 2 half-points is one point, the least there is. The call may report a change or
    // none, as long as the size stays 2.
    EXPECT_TRUE(f.editor.GrowSelectionFont(-1) == false || f.StyleAt(0).sizeHalfPt == 2);
    EXPECT_EQ(f.StyleAt(0).sizeHalfPt, 2);
    // Protected text takes another look and keeps its protection: its words still refuse.
    f.SelectParas(3, 3);
    EXPECT_TRUE(f.editor.SetSelectionColor(0x0000FF));
    EXPECT_EQ(f.StyleAt(3).color, RvColor(0x0000FF));
    EXPECT_NE(f.StyleAt(3).protection, 0);
    EXPECT_FALSE(f.editor.InsertText(QStringLiteral("x")));
    EXPECT_EQ(f.Block(3).text(), "LOCKED");
    // Without a selection nothing happens (the editor is not empty).
    QTextCursor caret(f.editor.document());
    // A new cursor on the document stands at position 0 with nothing selected.
    f.editor.setTextCursor(caret);
    EXPECT_FALSE(f.editor.SetSelectionFontSize(40));
}

TEST(RvEditorFormat, ParagraphsAlignIndentAndListAsOneUndoStepEach)
{
    Fixture f;
    f.SelectParas(0, 1);
    EXPECT_TRUE(f.editor.SetParagraphAlignment(RvAlign::Center));
    EXPECT_EQ(f.ParaOf(0).alignment, RvAlign::Center);
    EXPECT_EQ(f.ParaOf(1).alignment, RvAlign::Center);
    EXPECT_FALSE(f.editor.SetParagraphAlignment(RvAlign::Center)) << "nothing changes";

    // Twenty steps of 24 would make 480. Eight reach 192, the ninth would reach 216 and is cut to
    // 200, so the limit itself is reached although it is no multiple of 24.
    for (int i = 0; i < 20; ++i)
        f.editor.ChangeParagraphIndent(24, 200);
    EXPECT_EQ(f.ParaOf(0).leftIndent, 200) << "at most the maximum indent";
    // On the way back 200 falls to 8 after eight steps, and the ninth stops at 0 instead of going
    // to -16.
    for (int i = 0; i < 20; ++i)
        f.editor.ChangeParagraphIndent(-24, 200);
    EXPECT_EQ(f.ParaOf(0).leftIndent, 0) << "never below the margin";

    f.SelectParas(0, 1);
    // True asks for numbers, false for bullets. Asking for bullets on a numbered list replaces the
    // markers, and asking for them once more removes them.
    EXPECT_TRUE(f.editor.ToggleParagraphList(true));
    EXPECT_EQ(f.Block(0).text(), "1.\tfirst line");
    EXPECT_EQ(f.Block(1).text(), "2.\tsecond line");
    // The negative first indent pulls the marker out to the left of the text; taking the list away
    // brings it back to 0.
    EXPECT_EQ(f.ParaOf(0).firstIndent, -24);
    EXPECT_EQ(f.editor.UndoName(), "Numbering");
    f.SelectParas(0, 1);
    EXPECT_TRUE(f.editor.ToggleParagraphList(false));
    EXPECT_EQ(f.Block(0).text(), "\u2022\tfirst line") << "bullets take the numbers' place";
    f.SelectParas(0, 1);
    EXPECT_TRUE(f.editor.ToggleParagraphList(false));
    EXPECT_EQ(f.Block(1).text(), "second line") << "bullets again take the markers away";
    EXPECT_EQ(f.ParaOf(1).firstIndent, 0);
    // One undo per command, back to the start.
    f.editor.Undo();
    // The undos run backwards through the three list commands: first the bullets return, then the
    // numbers, then the plain text. The alignment and indent steps made earlier stay in place.
    EXPECT_EQ(f.Block(0).text(), "\u2022\tfirst line");
    f.editor.Undo();
    EXPECT_EQ(f.Block(0).text(), "1.\tfirst line");
    f.editor.Undo();
    EXPECT_EQ(f.Block(0).text(), "first line");
    // The model read back keeps the markers as text, so a list survives saving.
    f.editor.Redo();
    EXPECT_TRUE(RvPlainText::FromDocument(f.editor.Document()).startsWith("1.\tfirst line"));

    // A read-only paragraph takes another alignment and stays read-only; list markers,
    // being text, are refused.
    f.SelectParas(4, 4);
    EXPECT_TRUE(f.editor.SetParagraphAlignment(RvAlign::Right));
    EXPECT_EQ(f.ParaOf(4).alignment, RvAlign::Right);
    EXPECT_TRUE(f.ParaOf(4).readOnly);
    EXPECT_FALSE(f.editor.ToggleParagraphList(false));
    EXPECT_EQ(f.Block(4).text(), "fixed");
}

} // namespace
