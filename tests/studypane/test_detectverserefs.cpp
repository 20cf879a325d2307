// Verse references typed or present in an editor becoming Bible links: typing key by key
// with the caret detection queued after each trigger (as the study pane does), Backspace
// right after a detected link, the undo command, and the whole-text pass.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include "../render/RenderFixtures.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "zvBookPatterns.h"
#include "zvDetectVerseRefs.h"

namespace {

// One run of text put into the editor before a test starts. Styles 2 and 3 get the same text
// style, so only the tag tells a Bible link from a module link.
struct TItem {
    QString text;
    int style = 0;  // 0 plain, 1 bold, 2 a user's Bible link, 3 a module link
    QByteArray tag;
};

// A shown editor whose key filter does what the pane does around typing: Backspace is offered to
// the detected-link handler first, and a trigger key queues a detection. The filter captures this
// and reads book, chapter and alt when the queued call runs, so a test can set them after
// construction. All zero means there is no context book.
class DetectFixture {
public:
    explicit DetectFixture(const std::vector<TItem>& items = {})
    {
        RenderTest::StartCore();
        RvDocument& doc = editor.Document();
        RvTextStyle b;
        b.bold = true;
        bold = doc.Style().AddTextStyle(b);
        // The jump flag is what makes a text style a link; Links() looks for it.
        RvTextStyle link;
        link.jump = true;
        link.underline = RvUnderline::Single;
        userLink = doc.Style().AddTextStyle(link);
        RvPart& m = doc.Main();
        bool first = true;
        for (const TItem& it : items) {
            const int style = it.style == 1 ? bold : it.style >= 2 ? userLink : 0;
            // Paragraph 0 starts a new paragraph and -1 continues the current one, so "see " and
            // "John 3:16" stand on one line as two items with their own styles and tags.
            m.AddText(it.text, style, first ? 0 : -1, it.tag);
            first = false;
        }
        // Without items, an empty text item still gives the document a paragraph to type into.
        if (items.empty())
            m.AddText(QString(), 0, 0);
        editor.resize(500, 300);
        editor.show();
        editor.Format();
        editor.setFocus();
        // Returning true swallows the key. HandleDetectedRefBackspace takes the key by reference
        // and sets it to 0 when it has turned a detected link back into text; the editor must then
        // not delete a character as well. If the key is left as it was, Backspace works as usual.
        editor.OnKeyFilter = [this](QKeyEvent& e) {
            if (e.key() == Qt::Key_Backspace) {
                int key = e.key();
                HandleDetectedRefBackspace(editor, key);
                return key == 0;
            }
            // The filter runs before the editor has inserted the character, so the detection is
            // queued and finds the trigger already in the text. Called directly, it would look at
            // a text that still lacks the blank or bracket it expects before the caret. With the
            // editor as context object, a pending call is dropped if the editor is destroyed
            // first.
            if (VerseRefs::EndsTypedReference(e.key(), e.text()))
                QMetaObject::invokeMethod(
                    &editor, [this] { VerseRefs::DetectVerseRefBeforeTyped(editor, book, chapter, alt); },
                    Qt::QueuedConnection);
            // The trigger itself must still reach the editor, or the blank or bracket would be
            // lost.
            return false;
        };
    }

    void CaretAtEnd()
    {
        // Setting a position through a cursor without an anchor also clears any selection.
        QTextCursor c = editor.textCursor();
        c.movePosition(QTextCursor::End);
        editor.setTextCursor(c);
    }
    // Types the text one key at a time, letting queued work run between keys as the event
    // loop does; "\n" is Enter.
    void Type(const QString& text)
    {
        for (QChar ch : text) {
            if (ch == u'\n') {
                QTest::keyClick(editor.viewport(), Qt::Key_Return);
            } else {
                // For Latin-1 characters Qt's key code is the upper-case code: 'j' becomes 0x4A,
                // Qt::Key_J. Characters beyond that, such as the en dash 0x2013, have no such key
                // and are sent as Key_unknown; the text passed with the event is what gets
                // inserted.
                const char16_t u = ch.toUpper().unicode();
                const Qt::Key key = u < 0x100 ? Qt::Key(u) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, editor.viewport(), key, QString(ch), Qt::NoModifier);
            }
            // Runs the detection queued by this key before the next one is sent. Without it, all
            // detections would run after the last key, with the caret no longer next to the
            // trigger.
            QApplication::processEvents();
        }
    }
    // The link items as "text=tag", in order.
    QStringList Links()
    {
        // Takes every item in a link style, whether detected or made by the user, but only from
        // the main part: links inside table cells are not seen here.
        QStringList out;
        RvPart& m = editor.Document().Main();
        for (const RvItem& it : m.Items)
            if (it.IsText() && editor.Style().Text(it.styleNo).jump)
                out << it.text + u'=' + QString::fromUtf8(it.tag);
        return out;
    }
    QString Text() { return RvPlainText::FromDocument(editor.Document()); }
    // Style of the item holding the character at a position of the text.
    int StyleAtChar(int index)
    {
        // QTextCursor::charFormat() describes the character before the cursor, so the character at
        // index is read from position index + 1. The style number is kept in a custom property of
        // that format.
        QTextCursor c(editor.document());
        c.setPosition(index + 1);
        return c.charFormat().intProperty(QTextFormat::UserProperty + 1);
    }

    RvEditor editor;
    // Style numbers handed out by the document's style table in the constructor, for tests to
    // compare with StyleAtChar().
    int bold = -1, userLink = -1;
    int book = 0, chapter = 0;
    bool alt = false;
};

// Adds the Greek name of 1 John with its letter numeral to the book names for a test.
struct TGreekBookName {
    // BookSearchPatterns is shared by every test in the program, so the destructor puts the saved
    // copy back. The member's initial value is taken before StartCore() has run; the constructor
    // copies the list again afterwards, and that second copy is the one restored.
    TTntStringListWin9x saved = BookSearchPatterns;
    TGreekBookName()
    {
        RenderTest::StartCore();
        saved = BookSearchPatterns;
        // 62 is the book number the Greek row below expects in its range 62.2.1.
        BookSearchPatterns.AddData(QString::fromUtf8("\xCE\xB1\xCE\xB9\xCF\x89\xCE\xB1\xCE\xBD\xCE\xBD\xCE\xBF\xCF\x85"), 62);
    }
    ~TGreekBookName() { BookSearchPatterns = saved; }
};

// Builds an expected entry in the "text=tag" form of Links(). The range is written
// book.chapter.verse, so "43.3.16" is John 3:16. The tag comes from DetectedRefTag, so the tests
// do not depend on how it is spelled.
QString Detected(const char* text, const char* range)
{
    return QString::fromUtf8(text) + u'=' + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr(range)));
}

} // namespace

TEST(DetectVerseRefs, TypedReferencesBecomeLinksAtTheirTrigger)
{
    // Builds strings from character codes so that the source stays plain ASCII. QChar and char16_t
    // have the same 16-bit layout, and QString copies the data, so the list may go away after the
    // call.
    const auto U = [](std::initializer_list<char16_t> cs) { return QString(reinterpret_cast<const QChar*>(cs.begin()), qsizetype(cs.size())); };
    // A book of 0 means no context: "3:16 " then stays plain text, while the same characters with
    // book 43 become John 3:16. The rows with a dash, a full-width colon or a no-break space
    // expect the link text to keep the character as typed, though the tag is that of the ordinary
    // spelling.
    struct Case {
        const char* name;
        QString typed;
        int book;
        QStringList links;
    } cases[] = {
        {"a blank after the reference", "see John 3:16 ", 0, {Detected("John 3:16", "43.3.16")}},
        {"a closing bracket", "(see Jn 3:16)", 0, {Detected("Jn 3:16", "43.3.16")}},
        {"Enter", "Rom 8:28\n", 0, {Detected("Rom 8:28", "45.8.28")}},
        {"no trigger yet: nothing", "see John 3:16", 0, {}},
        {"typing goes on after the link", "John 3:16 says", 0, {Detected("John 3:16", "43.3.16")}},
        {"a bare chapter and verse without a context book", "see 3:16 ", 0, {}},
        {"a bare chapter and verse in the context book", "3:16 ", 43, {Detected("3:16", "43.3.16")}},
        {"a bare chapter and verse in brackets in the context book", "(3:16)", 43, {Detected("3:16", "43.3.16")}},
        {"a verse range with an en dash", "John 3:16" + U({0x2013}) + "18 ", 0,
         {U({'J', 'o', 'h', 'n', ' ', '3', ':', '1', '6', 0x2013, '1', '8'}) + u'='
          + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr("43.3.16-43.3.18")))}},
        {"a full-width colon", "John 3" + U({0xFF1A}) + "16 ", 0,
         {U({'J', 'o', 'h', 'n', ' ', '3', 0xFF1A, '1', '6'}) + u'=' + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr("43.3.16")))}},
        {"a no-break space", "John" + U({0xA0}) + "3:16 ", 0,
         {U({'J', 'o', 'h', 'n', 0xA0, '3', ':', '1', '6'}) + u'=' + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr("43.3.16")))}},
        {"a Greek book number", QString::fromUtf8("\xCE\xB1' \xCE\x99\xCF\x89\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xBF\xCF\x85 2:1 "), 0,
         {QString::fromUtf8("\xCE\xB1' \xCE\x99\xCF\x89\xCE\xAC\xCE\xBD\xCE\xBD\xCE\xBF\xCF\x85 2:1=")
          + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr("62.2.1")))}},
    };
    // The Greek name of 1 John, as a Greek language file would give it ("α" + name).
    TGreekBookName greekName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectFixture f;
        f.book = c.book;
        f.chapter = c.book ? 3 : 0;
        f.Type(c.typed);
        EXPECT_EQ(f.Links(), c.links);
        // Enter adds a line break whose form in the exported text may differ from the typed one,
        // so breaks are removed on both sides before comparing.
        QString text = f.Text(), typed = c.typed;
        EXPECT_EQ(text.remove(u'\r').remove(u'\n'), typed.remove(u'\n')) << "no character lost";
    }
}

TEST(DetectVerseRefs, DetectionAtTheCaretIsOneUndoStepAndKeepsTheCaret)
{
    DetectFixture f;
    // The text has nine characters, so the caret belongs at position 9. Turning "Jn 3:16" into a
    // link rewrites text before the caret, which could easily move it.
    f.Type(QStringLiteral("(Jn 3:16)"));
    ASSERT_EQ(f.Links().size(), 1);
    EXPECT_EQ(f.editor.textCursor().position(), 9) << "the caret stays after the bracket";
    EXPECT_EQ(f.editor.UndoName(), QStringLiteral("Auto-detect verse reference"));
    f.editor.Undo();
    // Undo takes back the link but not the typed bracket: the detection is a step separate from
    // the typing that set it off.
    EXPECT_TRUE(f.Links().isEmpty());
    EXPECT_EQ(f.Text(), QStringLiteral("(Jn 3:16)"));
}

TEST(DetectVerseRefs, BackspaceRightAfterALinkRestoresThePlainTextInItsFormerStyle)
{
    // The reference was bold before it became a link; Backspace gives back bold text.
    DetectFixture f({{QStringLiteral("see "), 0, {}}, {QStringLiteral("John 3:16"), 1, {}}});
    f.CaretAtEnd();
    // The blank is the trigger that makes the bold reference a link.
    f.Type(QStringLiteral(" "));
    ASSERT_EQ(f.Links(), QStringList{Detected("John 3:16", "43.3.16")});
    // After the trigger the caret stands behind the blank. One step left puts it directly behind
    // the link, the only place where Backspace is meant to turn it back.
    QTest::keyClick(f.editor.viewport(), Qt::Key_Left);
    QTest::keyClick(f.editor.viewport(), Qt::Key_Backspace);
    EXPECT_TRUE(f.Links().isEmpty());
    EXPECT_EQ(f.Text(), QStringLiteral("see John 3:16 ")) << "no character deleted";
    // Character 6 is the "h" of "John" in "see John 3:16 ", well inside the former link.
    EXPECT_EQ(f.StyleAtChar(6), f.bold);
    // The next Backspace is an ordinary one again.
    QTest::keyClick(f.editor.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(f.Text(), QStringLiteral("see John 3:1 "));

    // Backspace after a link the user made deletes as always.
    DetectFixture user({{QStringLiteral("John 3:16"), 2, "zv://bible.*?id=43.3.16"}});
    // This tag lacks the mark of a detected link, so the handler leaves the key alone and the "6"
    // is deleted.
    user.CaretAtEnd();
    QTest::keyClick(user.editor.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(user.Text(), QStringLiteral("John 3:1"));
}

TEST(DetectVerseRefs, ExistingLinksAtTheCaret)
{
    // In most rows the text says 3:16 but the tag says 3:17, so a new detection shows as a changed
    // verse and a link left alone keeps 17. The alt field stands for the Alt key, which lets a
    // user's Bible link be replaced but not a module link.
    struct Case {
        const char* name;
        int style;
        QByteArray tag;
        bool alt;
        QByteArray tagAfter;
    } cases[] = {
        {"a user's Bible link stays", 2, "zv://bible.*?id=43.3.17", false, "zv://bible.*?id=43.3.17"},
        {"with Alt a user's Bible link is detected again", 2, "zv://bible.*?id=43.3.17", true,
         VerseRefs::DetectedRefTag(StrToBcvr("43.3.16"))},
        {"a module link never changes", 3, "zv://dct.naves?subject=Love", true, "zv://dct.naves?subject=Love"},
        {"a detected link is detected again", 2, VerseRefs::DetectedRefTag(StrToBcvr("43.3.17")), false,
         VerseRefs::DetectedRefTag(StrToBcvr("43.3.16"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectFixture f({{QStringLiteral("see "), 0, {}}, {QStringLiteral("John 3:16"), c.style, c.tag}});
        f.CaretAtEnd();
        // Called directly, without a trigger key, so the caret stands right behind the reference.
        VerseRefs::DetectVerseRefsAtCaret(f.editor, 0, 0, c.alt);
        EXPECT_EQ(f.editor.Document().Main().Item(1).tag, c.tagAfter);
        EXPECT_EQ(f.Text(), QStringLiteral("see John 3:16"));
    }
    // Skipping existing links leaves even detected ones alone.
    DetectFixture f({{QStringLiteral("John 3:16"), 2, VerseRefs::DetectedRefTag(StrToBcvr("43.3.17"))}});
    f.CaretAtEnd();
    // The setting is shared, so it has to be reset for later tests. The check in between is an
    // EXPECT because a failing ASSERT would leave the function before the reset. Alt is passed as
    // true to show that skipping wins over it.
    VerseRefs::SkipExistingLinks = true;
    EXPECT_TRUE(VerseRefs::DetectVerseRefsAtCaret(f.editor, 0, 0, true).empty());
    VerseRefs::SkipExistingLinks = false;
    EXPECT_EQ(f.editor.Document().Main().Item(0).tag, VerseRefs::DetectedRefTag(StrToBcvr("43.3.17")));
}

TEST(DetectVerseRefs, WholeTextPassIsOneUndoStepAndASelectionRestrictsIt)
{
    // Chosen for its harder spots: in "Heb 11:1, 6" the lone 6 takes over book and chapter and
    // becomes 58.11.6, and in "Page 3 of 2 Tim 3:16" the 3 stays plain while the 2 belongs to the
    // book name.
    const QString text = QStringLiteral("Love: John 3:16; Rom 5:8. Faith: Heb 11:1, 6. Page 3 of 2 Tim 3:16");
    {
        DetectFixture f({{text, 0, {}}});
        DetectVerseRefsInText(f.editor, true, 0, 0);
        EXPECT_EQ(f.Links(), (QStringList{Detected("John 3:16", "43.3.16"), Detected("Rom 5:8", "45.5.8"),
                                          Detected("Heb 11:1", "58.11.1"), Detected("6", "58.11.6"),
                                          Detected("2 Tim 3:16", "55.3.16")}));
        EXPECT_EQ(f.Text(), text);
        EXPECT_EQ(f.editor.UndoName(), QStringLiteral("Detect verse references"));
        f.editor.Undo();
        EXPECT_TRUE(f.Links().isEmpty()) << "one undo takes every link back";
    }
    {
        DetectFixture f({{text, 0, {}}});
        QTextCursor sel(f.editor.document());
        // The text is one paragraph, so string indexes are also document positions. The selection
        // runs from the "R" at 17 up to "Faith"; the references to John before it and Hebrews
        // after it must stay plain.
        sel.setPosition(text.indexOf(u'R'));
        sel.setPosition(text.indexOf(QStringLiteral("Faith")), QTextCursor::KeepAnchor);
        f.editor.setTextCursor(sel);
        DetectVerseRefsInText(f.editor, true, 0, 0);
        EXPECT_EQ(f.Links(), QStringList{Detected("Rom 5:8", "45.5.8")});
        // Links add no characters, so the selection can be restored at the same positions.
        EXPECT_EQ(f.editor.textCursor().selectionStart(), text.indexOf(u'R')) << "the selection comes back";
        EXPECT_TRUE(f.editor.textCursor().hasSelection());
    }
}

TEST(DetectVerseRefs, UndoDetectedRefTurnsOnlyDetectedLinksBack)
{
    DetectFixture f({{QStringLiteral("John 3:16"), 0, {}}, {QStringLiteral(" and "), 0, {}},
                     {QStringLiteral("Rom 5:8"), 2, "zv://bible.*?id=45.5.8"}});
    // The pass links John and leaves the user's link to Romans as it is, so the items keep their
    // places: 0 detected, 1 plain, 2 the user's.
    DetectVerseRefsInText(f.editor, true, 0, 0);
    ASSERT_EQ(f.Links().size(), 2);
    RvPart& m = f.editor.Document().Main();
    // A refused call returns false and changes nothing, so the item numbers still hold for the
    // call that succeeds.
    EXPECT_FALSE(UndoDetectedRef(f.editor, &m, 2)) << "the user's link";
    EXPECT_FALSE(UndoDetectedRef(f.editor, &m, 1)) << "plain text";
    EXPECT_TRUE(UndoDetectedRef(f.editor, &f.editor.Document().Main(), 0));
    EXPECT_EQ(f.Links(), QStringList{QStringLiteral("Rom 5:8=zv://bible.*?id=45.5.8")});
    EXPECT_EQ(f.StyleAtChar(0), 0) << "the former style";
    EXPECT_EQ(f.Text(), QStringLiteral("John 3:16 and Rom 5:8"));
}

TEST(DetectVerseRefs, CellSelectionIsDetectedCellByCell)
{
    // The references before and after the table lie outside the selection and must not be linked.
    DetectFixture f({{QStringLiteral("Before John 1:1"), 0, {}}});
    RvPart& m = f.editor.Document().Main();
    // The cells are filled first, as the table then moves into the document and t is empty.
    auto t = std::make_unique<RvTable>(2, 2);
    const char* cells[2][2] = {{"Rom 5:8", "none"}, {"Heb 11:1", "Jude 3"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            t->Cell(r, c)->Part.AddText(QString::fromUtf8(cells[r][c]), 0, 0);
    m.AddTable(std::move(t), 0);
    m.AddText(QStringLiteral("After Rev 1:1"), 0, 0);
    // The model was changed directly, so the editor has to be formatted again before its text
    // document is searched for the cell texts.
    f.editor.Format();
    // Select from the first cell to the last: a selection of whole cells.
    QTextDocument* doc = f.editor.document();
    const QString all = doc->toPlainText();
    QTextCursor sel(doc);
    // One position into the word puts each end of the selection inside its cell.
    sel.setPosition(all.indexOf(QStringLiteral("Rom")) + 1);
    sel.setPosition(all.indexOf(QStringLiteral("Jude")) + 1, QTextCursor::KeepAnchor);
    // An ASSERT, because with an ordinary selection the rest would pass through a different case
    // from the one meant here.
    ASSERT_TRUE(sel.hasComplexSelection());
    f.editor.setTextCursor(sel);
    DetectVerseRefs(f.editor, true, 0, 0);
    QStringList linked;
    // Walks into the table cells, which Links() does not. The "_AUTODETECT_" mark in the tag picks
    // out detected links; returning true continues the walk.
    RvForEachItem(f.editor.Document().Main(), false, [&](RvPart& part, int i) {
        if (part.Item(i).tag.contains("_AUTODETECT_"))
            linked << part.Item(i).text;
        return true;
    });
    // Row by row, with the cell reading "none" passed over. "Jude 3" counts although it has a
    // single number.
    EXPECT_EQ(linked, (QStringList{QStringLiteral("Rom 5:8"), QStringLiteral("Heb 11:1"), QStringLiteral("Jude 3")}));
    EXPECT_TRUE(f.editor.textCursor().hasComplexSelection()) << "the cell selection comes back";
    EXPECT_EQ(f.editor.UndoName(), QStringLiteral("Detect verse references"));
}
