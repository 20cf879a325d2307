// The editor's item operations as named undo steps: each one changes the document, Undo
// takes exactly it back (typing before it stays), Redo brings it back; and the save
// copy, which must leave the live editor as it was.
#include <gtest/gtest.h>
#include <QTest>
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"

namespace {
// Everything an item is, one line per item, cells and notes included.
QString Dump(const RvPart& part)
{
    QString out;
    for (const RvItem& it : part.Items) {
        // One line per item, so two dumps are equal exactly when the fields written here match. P
        // marks an item that starts a paragraph and L one that starts a line.
        out += QStringLiteral("%1/%2 %3%4 [%5] tag=%6").arg(it.styleNo).arg(it.paraNo)
                   .arg(it.startsPara ? "P" : "").arg(it.startsLine ? "L" : "").arg(it.text)
                   .arg(QString::fromLatin1(it.tag));
        // Written only where a checkpoint is set, so inserting, renaming and removing one each
        // change the dump.
        if (it.checkpoint)
            out += QStringLiteral(" cp=%1:%2").arg(it.checkpoint->name, QString::fromLatin1(it.checkpoint->tag));
        // Setting a picture's size leaves its text, tag and style alone. Without the size here,
        // the resize case would dump the same before and after, and the tests could not see it.
        if (it.IsPicture())
            out += QStringLiteral(" size=%1x%2").arg(it.imageWidth).arg(it.imageHeight);
        out += '\n';
    }
    return out;
}

// A small shown document for each test. The cases address items by number, so a change to the
// order or count of the items below means changing the numbers in the tests too.
struct Fixture {
    RvEditor editor;
    int boldStyle = -1;

    Fixture()
    {
        RvDocument& doc = editor.Document();
        RvTextStyle b;
        b.bold = true;
        boldStyle = doc.Style().AddTextStyle(b);
        RvPart& m = doc.Main();
        // The offsets in the tests rest on this text: 0 to 5 is "Hello", 6 to 11 is "world". The
        // tag shows whether the pieces keep it when the run is split.
        m.AddText(QStringLiteral("Hello world"), 0, 0, "note:1");                          // 0
        // Paragraph -1 puts the picture in the paragraph of the text before it. Its image is 4x4
        // pixels but it is shown at 8x8, well below the 40x20 of the resize case.
        m.AddPicture(RvPicture::FromImage(QImage(4, 4, QImage::Format_RGB32)), -1,      // 1
                     QStringLiteral("img"), "pic", 8, 8);
        // A checkpoint takes no item number of its own. It goes onto the next item added, which is
        // why "Marked" is item 2 and carries it.
        m.AddCheckpoint(QStringLiteral("start"), "cp-tag");
        m.AddText(QStringLiteral("Marked"), 0, 0);                                         // 2
        m.AddText(QStringLiteral("typed"), 0, 0);                                          // 3
        editor.resize(400, 300);
        editor.show();
        // The items were added straight to the document, so the view is built from them only now,
        // before a test sets a caret or sends keys.
        editor.Format();
    }

    RvPart& Main() { return editor.Document().Main(); }
    // Both offsets count within one item and the end is not included: Select(4, 1, 3) on "typed"
    // takes "yp".
    void Select(int item, int from, int to) { editor.SetSelection({&Main(), item, from}, {&Main(), item, to}); }
};
}

// Each case runs on a fresh fixture through the same round: type, change, undo by key, redo, then
// undo twice. A new operation needs only a row with a run that returns true and a check of its
// effect.
TEST(RvEditorUndo, EachOperationIsOneNamedStep)
{
    struct Case {
        const char* name;
        // Returns what the operation reports, and true means it changed something. A false ends
        // the test at once.
        std::function<bool(Fixture&)> run;
        std::function<void(Fixture&)> check;  // the change is there
    };
    const Case cases[] = {
        {"tag a selection",
         [](Fixture& f) {
             // "world" is the end of item 0, so tagging it splits the run: item 0 becomes "Hello
             // ", the link is item 1, and each later item moves up by one.
             f.Select(0, 6, 11);
             return f.editor.TagSelection("zv://bible.*?id=1.1.1", {}, QStringLiteral("Link"));
         },
         [](Fixture& f) {
             const RvItem& it = f.Main().Item(1);
             EXPECT_EQ(it.text, QStringLiteral("world"));
             EXPECT_EQ(it.tag, QByteArray("zv://bible.*?id=1.1.1"));
             const RvTextStyle& s = f.editor.Style().Text(it.styleNo);
             EXPECT_TRUE(s.jump);
             EXPECT_EQ(s.nextStyleNo, 0) << "the link remembers the style it came from";
             EXPECT_EQ(f.Main().Item(0).tag, QByteArray("note:1")) << "the rest of the run keeps its tag";
         }},
        {"convert the styles of a selection",
         [](Fixture& f) {
             // The callback is given a style number and returns the one to use instead. Here it is
             // bold for whatever comes in, so "Hello" becomes item 0 in bold and " world" item 1
             // in style 0.
             f.Select(0, 0, 5);
             return f.editor.ConvertSelectionStyles([&](int) { return f.boldStyle; }, QStringLiteral("Bold"));
         },
         [](Fixture& f) {
             EXPECT_EQ(f.Main().Item(0).text, QStringLiteral("Hello"));
             EXPECT_EQ(f.Main().Item(0).styleNo, f.boldStyle);
             EXPECT_EQ(f.Main().Item(0).tag, QByteArray("note:1"));
             EXPECT_EQ(f.Main().Item(1).styleNo, 0);
         }},
        {"insert a checkpoint",
         [](Fixture& f) { return f.editor.SetCheckpoint(&f.Main(), 3, {QStringLiteral("here"), "t1"}, QStringLiteral("Mark")); },
         [](Fixture& f) {
             // The checkpoint must exist before its fields are read. A failed ASSERT leaves only
             // this lambda, not the test, so the undo steps after it still run.
             ASSERT_TRUE(f.Main().Item(3).checkpoint);
             EXPECT_EQ(f.Main().Item(3).checkpoint->name, QStringLiteral("here"));
             EXPECT_EQ(f.Main().Item(3).checkpoint->tag, QByteArray("t1"));
         }},
        {"change a checkpoint",
         [](Fixture& f) { return f.editor.SetCheckpoint(&f.Main(), 2, {QStringLiteral("moved"), "t2"}, QStringLiteral("Mark")); },
         [](Fixture& f) {
             ASSERT_TRUE(f.Main().Item(2).checkpoint);
             EXPECT_EQ(f.Main().Item(2).checkpoint->name, QStringLiteral("moved"));
         }},
        {"remove a checkpoint",
         [](Fixture& f) { return f.editor.RemoveCheckpoint(&f.Main(), 2, QStringLiteral("Unmark")); },
         [](Fixture& f) { EXPECT_FALSE(f.Main().Item(2).checkpoint); }},
        {"resize a picture",
         [](Fixture& f) { return f.editor.SetPictureSize(&f.Main(), 1, 40, 20, QStringLiteral("Size")); },
         [](Fixture& f) {
             EXPECT_EQ(f.Main().Item(1).imageWidth, 40);
             EXPECT_EQ(f.Main().Item(1).imageHeight, 20);
             // The picture was 8 high, so a height of 20 or more shows that the layout followed
             // the change and not just the item's fields.
             EXPECT_GE(f.editor.ItemRect(&f.Main(), 1).height(), 20) << "the view shows the new size";
         }},
        {"tag a picture",
         [](Fixture& f) { return f.editor.SetItemTag(&f.Main(), 1, "img:2", QStringLiteral("Tag")); },
         [](Fixture& f) { EXPECT_EQ(f.Main().Item(1).tag, QByteArray("img:2")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Typing first: undoing the operation must not take it back.
        f.editor.SetCaret({&f.Main(), 3, 5});
        QTest::keyClicks(f.editor.viewport(), QStringLiteral("!"));
        // Taken after the typing, so undoing the operation must lead back to "typed!" and not to
        // the fixture's first state.
        const QString before = Dump(f.Main());
        ASSERT_TRUE(c.run(f));
        c.check(f);
        const QString after = Dump(f.Main());
        EXPECT_NE(after, before);
        EXPECT_FALSE(f.editor.UndoName().isEmpty());

        // Kept before the undo, since UndoName then speaks of the step below.
        const QString name = f.editor.UndoName();
        // Undone by key here and by calling Undo further down, so both ways are covered.
        QTest::keyClick(f.editor.viewport(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Dump(f.Main()), before);
        EXPECT_EQ(f.editor.RedoName(), name);
        // Typing steps have no name, so an empty name here means the operation was one step and
        // the typing is next.
        EXPECT_TRUE(f.editor.UndoName().isEmpty()) << "the step before is the typing";
        f.editor.Redo();
        EXPECT_EQ(Dump(f.Main()), after);
        EXPECT_EQ(f.editor.UndoName(), name);
        // The first undo takes back the operation, the second the "!". Any split is joined again
        // by then, so the typed text is item 3 once more.
        f.editor.Undo();
        f.editor.Undo();
        EXPECT_EQ(f.Main().Item(3).text, QStringLiteral("typed"));
    }
}

// A refused call returns false and must leave no undo step behind, or the user would undo
// something that changed nothing. CanUndo at the end covers all four calls together.
TEST(RvEditorUndo, OperationsRefuseWhatTheyCannotChange)
{
    Fixture f;
    EXPECT_FALSE(f.editor.TagSelection("x")) << "no selection";
    EXPECT_FALSE(f.editor.SetPictureSize(&f.Main(), 0, 10, 10)) << "not a picture";
    EXPECT_FALSE(f.editor.RemoveCheckpoint(&f.Main(), 3)) << "no checkpoint there";
    EXPECT_FALSE(f.editor.SetCheckpoint(&f.Main(), 2, {QStringLiteral("start"), "cp-tag"})) << "already so";
    EXPECT_FALSE(f.editor.CanUndo());
}

TEST(RvEditorUndo, SaveCopyLeavesTheLiveEditorAsItWas)
{
    Fixture f;
    RvStyleSheet& sheet = f.editor.Style();
    RvTextStyle unused;
    unused.italic = true;
    unused.name = QStringLiteral("Unused");
    // No item uses this style, so the saved copy has to drop it while the live sheet keeps it.
    sheet.AddTextStyle(unused);
    // A search hit as the marking leaves it: a word of its own with the mark on its tag.
    f.Select(0, 6, 11);
    // Item 0 already has this tag, and the call is still expected to report success, unlike
    // SetCheckpoint with unchanged values.
    ASSERT_TRUE(f.editor.SetItemTag(&f.Main(), 0, "note:1"));
    // The callback returns the style it gets, so the word differs from its run only by the mark in
    // its tag. That is what lets the two join again once the mark is taken off.
    ASSERT_TRUE(f.editor.TagSelection("note:1|_MARKSEARCH_", [](int s) { return s; }));
    // The split above moved "typed" from item 3 to item 4. This selection is the one that must
    // outlive the saving.
    f.Select(4, 1, 3);
    // All that saving could disturb is noted first: items, style count, undo state and the
    // modified flag.
    const QString doc = Dump(f.Main());
    const int styles = sheet.TextStyleCount();
    const bool canUndo = f.editor.CanUndo();
    const QString undoName = f.editor.UndoName();
    const bool modified = f.editor.Modified();

    // True gives the native stream and false RTF. The second argument is the mark to leave out of
    // the copy.
    const QByteArray native = f.editor.ContentBytes(true, "_MARKSEARCH_");
    const QByteArray rtf = f.editor.ContentBytes(false, "_MARKSEARCH_");
    const QString text = f.editor.ContentText("_MARKSEARCH_");

    EXPECT_EQ(Dump(f.Main()), doc);
    EXPECT_EQ(sheet.TextStyleCount(), styles);
    EXPECT_EQ(f.editor.CanUndo(), canUndo);
    EXPECT_EQ(f.editor.UndoName(), undoName);
    EXPECT_EQ(f.editor.Modified(), modified);
    EXPECT_EQ(f.editor.SelectedText(), QStringLiteral("yp"));

    EXPECT_FALSE(native.contains("_MARKSEARCH_"));
    EXPECT_FALSE(native.contains("Unused")) << "unused styles are dropped";
    EXPECT_FALSE(rtf.contains("_MARKSEARCH_"));
    RvDocument back;
    ASSERT_TRUE(RvRtfReader::Read(native, back).ok);
    EXPECT_EQ(back.Main().Item(0).text, QStringLiteral("Hello world")) << "the marked word joins its run again";
    EXPECT_EQ(back.Main().Item(0).tag, QByteArray("note:1"));
    // The text made directly from the editor must equal the text of the saved stream read back, so
    // both leave out the same things.
    EXPECT_EQ(text, RvPlainText::FromDocument(back));
}

// The flag is toggled on and off again by key, then both toggles are undone. Nothing is typed, so
// these are the only two steps on the stack.
TEST(RvEditorFontFlags, CtrlKeysToggleTheSelectionAndUndoAsOneStep)
{
    const struct {
        const char* name;
        int key;
        std::function<bool(const RvTextStyle&)> has;
    } cases[] = {
        {"Ctrl+B bold", Qt::Key_B, [](const RvTextStyle& s) { return s.bold; }},
        {"Ctrl+I italic", Qt::Key_I, [](const RvTextStyle& s) { return s.italic; }},
        {"Ctrl+U underline", Qt::Key_U, [](const RvTextStyle& s) { return s.underline != RvUnderline::None; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Select(0, 6, 11);  // "world" of the tagged run
        QTest::keyClick(&f.editor, Qt::Key(c.key), Qt::ControlModifier);
        const RvStyleSheet& sheet = f.editor.Document().Style();
        const RvPart& m = f.Main();
        // The toggle splits item 0 into "Hello " and "world", so the word is now item 1. The
        // ASSERT guards the index used below.
        ASSERT_EQ(m.Items[1].text, QStringLiteral("world"));
        EXPECT_TRUE(c.has(sheet.TextStyles[size_t(m.Items[1].styleNo)]));
        EXPECT_FALSE(c.has(sheet.TextStyles[size_t(m.Items[0].styleNo)])) << "only the selection changes";
        EXPECT_EQ(m.Items[1].tag, QByteArray("note:1")) << "the run keeps its tag";
        // Again: the selection starts on formatted text, so the flag goes off and the run
        // is one with its neighbour again.
        f.Select(1, 0, 5);
        QTest::keyClick(&f.editor, Qt::Key(c.key), Qt::ControlModifier);
        ASSERT_EQ(f.Main().Items[0].text, QStringLiteral("Hello world"));
        EXPECT_FALSE(c.has(f.editor.Document().Style().TextStyles[size_t(f.Main().Items[0].styleNo)]));
        f.editor.Undo();
        ASSERT_EQ(f.Main().Items[1].text, QStringLiteral("world")) << "one undo takes one toggle back";
        EXPECT_TRUE(c.has(f.editor.Document().Style().TextStyles[size_t(f.Main().Items[1].styleNo)]));
        f.editor.Undo();
        // Two toggles and two undos leave nothing to undo, so neither toggle made an extra step.
        EXPECT_FALSE(f.editor.CanUndo());
        EXPECT_EQ(f.Main().Items[0].text, QStringLiteral("Hello world"));
    }
}

TEST(RvEditorFontFlags, ReadOnlyOrNoSelectionChangesNothing)
{
    Fixture f;
    const QString before = Dump(f.Main());
    // Without a selection the key only sets the style for text typed next, so the items must stay
    // as they are. That also keeps the first dump good for the read-only check.
    QTest::keyClick(&f.editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Dump(f.Main()), before) << "no selection";
    f.Select(0, 0, 5);
    f.editor.setReadOnly(true);
    QTest::keyClick(&f.editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Dump(f.Main()), before) << "read-only";
}

TEST(RvEditorFontFlags, TextTypedIntoAnEmptyEditorCanBeMadeBold)
{
    // Typed into an empty paragraph, text has no item to extend; it must still be a styled
    // text item, or formatting and tagging pass it by.
    RvEditor editor;
    editor.resize(400, 200);
    editor.show();
    editor.Format();
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("abc def"));
    QTextCursor c = editor.textCursor();
    // These are positions in Qt's document, which equal text offsets here because there is just
    // one paragraph: 4 to 7 of "abc def" is "def".
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
    const RvPart& m = editor.Document().Main();
    // One typed run split in two: "abc " stays plain and "def" turns bold.
    ASSERT_EQ(m.ItemCount(), 2);
    EXPECT_EQ(m.Items[1].text, QStringLiteral("def"));
    EXPECT_TRUE(editor.Document().Style().TextStyles[size_t(m.Items[1].styleNo)].bold);
    EXPECT_FALSE(editor.Document().Style().TextStyles[size_t(m.Items[0].styleNo)].bold);
}
