// The editor widget, offscreen: typing into items, paragraphs and line breaks,
// protected text, undo, and the model read back from the edited text.
#include <gtest/gtest.h>
#include <QTest>
#include <QTextBlock>
#include "RvEditor.h"
#include "RvPlainText.h"

namespace {
// One document serves every test here, addressed by item number: 0 is "Hello", 1 "LOCKED", 2
// "end", 3 the table and 4 "fixed". The first three share one paragraph, because a paragraph
// number of -1 continues the current one while 0 or more opens a new one. Adding or moving an item
// here shifts the numbers the tests use.
struct Fixture {
    RvEditor editor;
    int locked = -1, roPara = -1;

    Fixture()
    {
        RvDocument& doc = editor.Document();
        RvTextStyle l;
        l.protection = RvProtect::ReadOnlySet;
        l.bold = true;
        locked = doc.Style().AddTextStyle(l);
        RvParaStyle ro;
        ro.readOnly = true;
        roPara = doc.Style().AddParaStyle(ro);
        RvPart& m = doc.Main();
        // The checkpoint takes no item number of its own: it attaches to the next item added, so
        // it has to come before "Hello".
        m.AddCheckpoint(QStringLiteral("top"), "subject=Grace");
        m.AddText(QStringLiteral("Hello"), 0, 0, "verse:1.1.1");
        m.AddText(QStringLiteral("LOCKED"), locked, -1, "title");
        m.AddText(QStringLiteral("end"), 0, -1);
        auto t = std::make_unique<RvTable>(1, 2);
        t->Cell(0, 0)->Part.AddText(QStringLiteral("cell"), 0, 0, "celltag");
        t->Cell(0, 1)->Part.AddPicture(RvPicture::FromImage(QImage(4, 4, QImage::Format_RGB32)), 0,
                                       QStringLiteral("img"), "pictag", 8, 8);
        // The table is handed over here, so its cells are filled beforehand and t is empty from
        // now on.
        m.AddTable(std::move(t), 0, QStringLiteral("tbl"), "tabletag");
        m.AddText(QStringLiteral("fixed"), 0, roPara);
        editor.resize(400, 300);
        editor.show();
        editor.Format();
    }

    void CaretAt(int item, int offset, RvPart* part = nullptr)
    {
        editor.SetCaret({part ? part : &editor.Document().Main(), item, offset});
    }
};
}

TEST(RvEditor, TypedTextExtendsItsItemAndKeepsTagAndCheckpoint)
{
    Fixture f;
    // Inside the item (at its end, typed text goes on plain: see test_rveditor_typing).
    f.CaretAt(0, 3);
    // Offset 3 lies between "Hel" and "lo", so the typed "p! Hel" gives "Hel" + "p! Hel" + "lo".
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("p! Hel"));
    RvPart& m = f.editor.Document().Main();
    EXPECT_EQ(m.Item(0).text, QStringLiteral("Help! Hello"));
    EXPECT_EQ(m.Item(0).tag, QByteArray("verse:1.1.1"));
    ASSERT_TRUE(m.Item(0).checkpoint.has_value());
    EXPECT_EQ(m.Item(0).checkpoint->name, QStringLiteral("top"));
    EXPECT_TRUE(f.editor.Modified());

    // Enter splits the item: the checkpoint stays with the first piece.
    f.CaretAt(0, 5);
    QTest::keyClick(f.editor.viewport(), Qt::Key_Return);
    // The caret now stands before " Hello" in the new paragraph, so the line break leaves an empty
    // item 1 to open the paragraph and moves the text on to item 2.
    QTest::keyClick(f.editor.viewport(), Qt::Key_Return, Qt::ShiftModifier);
    RvPart& m2 = f.editor.Document().Main();
    EXPECT_EQ(m2.Item(0).text, QStringLiteral("Help!"));
    EXPECT_FALSE(m2.Item(1).checkpoint.has_value());
    EXPECT_TRUE(m2.Item(1).startsPara);
    EXPECT_TRUE(m2.Item(2).startsLine);
    EXPECT_EQ(m2.Item(2).text, QStringLiteral(" Hello"));
    EXPECT_EQ(m2.Item(2).tag, QByteArray("verse:1.1.1"));
}

TEST(RvEditor, ProtectedTextAndReadOnlyParagraphsRefuseEdits)
{
    Fixture f;
    const QString before = RvPlainText::FromDocument(f.editor.Document());
    f.CaretAt(1, 3);
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("xx"));
    QTest::keyClick(f.editor.viewport(), Qt::Key_Backspace);
    QTest::keyClick(f.editor.viewport(), Qt::Key_Delete);
    f.CaretAt(5, 2);
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("yy"));
    EXPECT_EQ(RvPlainText::FromDocument(f.editor.Document()), before);
    // Both ends lie in editable text, after "He" and after "e", with the locked item between them.
    // The deletion is refused as a whole instead of taking the parts it could.
    f.editor.SetSelection({&f.editor.Document().Main(), 0, 2}, {&f.editor.Document().Main(), 2, 1});
    EXPECT_FALSE(f.editor.DeleteSelection()) << "a selection over protected text";
    EXPECT_FALSE(f.editor.Modified());

    f.CaretAt(2, 3);
    // The item has style 0 and no tag, so text typed at its end joins it instead of making a new
    // item.
    EXPECT_TRUE(f.editor.InsertText(QStringLiteral("!")));
    EXPECT_EQ(f.editor.Document().Main().Item(2).text, QStringLiteral("end!"));
}

TEST(RvEditor, UndoRestoresTheText)
{
    Fixture f;
    EXPECT_FALSE(f.editor.CanUndo()) << "formatting starts a fresh undo history";
    f.CaretAt(2, 0);
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("new "));
    EXPECT_EQ(f.editor.Document().Main().Item(2).text, QStringLiteral("new end"));
    ASSERT_TRUE(f.editor.CanUndo());
    // How many undo steps the four keys make is left open, so the loop runs until the history is
    // empty.
    while (f.editor.CanUndo())
        f.editor.Undo();
    EXPECT_EQ(f.editor.Document().Main().Item(2).text, QStringLiteral("end"));
}

TEST(RvEditor, EditedDocumentKeepsTablesPicturesAndStyles)
{
    Fixture f;
    RvPart* cell = &f.editor.Document().Main().Item(3).table->Cell(0, 0)->Part;
    f.CaretAt(0, 3, cell);
    QTest::keyClicks(f.editor.viewport(), QStringLiteral("e"));
    // The selection covers exactly the item "end", so the new style replaces the item's own and
    // splits nothing: the main part still has five items.
    f.editor.SetSelection({&f.editor.Document().Main(), 2, 0}, {&f.editor.Document().Main(), 2, 3});
    RvTextStyle italic;
    italic.italic = true;
    const int it = f.editor.Style().AddTextStyle(italic);
    f.editor.ApplyTextStyle(it);

    RvPart& m = f.editor.Document().Main();
    ASSERT_EQ(m.ItemCount(), 5);
    EXPECT_EQ(m.Item(2).styleNo, it);
    EXPECT_EQ(m.Item(2).tag, QByteArray());
    const RvItem& tableItem = m.Item(3);
    ASSERT_TRUE(tableItem.table);
    EXPECT_EQ(tableItem.text, QStringLiteral("tbl"));
    EXPECT_EQ(tableItem.tag, QByteArray("tabletag"));
    EXPECT_EQ(tableItem.table->ParentPart(), &m);
    const RvPart& c0 = tableItem.table->Cell(0, 0)->Part;
    ASSERT_EQ(c0.ItemCount(), 1);
    EXPECT_EQ(c0.Item(0).text, QStringLiteral("celel"));
    EXPECT_EQ(c0.Item(0).tag, QByteArray("celltag"));
    const RvPart& c1 = tableItem.table->Cell(0, 1)->Part;
    ASSERT_EQ(c1.ItemCount(), 1);
    EXPECT_EQ(c1.Item(0).styleNo, RvItemPicture);
    EXPECT_EQ(c1.Item(0).text, QStringLiteral("img"));
    // The width is the one passed to AddPicture, not the 4 pixels of the image itself.
    EXPECT_EQ(c1.Item(0).imageWidth, 8);
    EXPECT_EQ(m.Item(4).paraNo, f.roPara);
}
