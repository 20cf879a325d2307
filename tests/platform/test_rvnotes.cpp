// Footnotes and endnotes: read from RTF as note items holding their own text, written
// back as RTF and in the native stream, kept through the editor, and never lost on a
// load-save-load round trip.
#include <gtest/gtest.h>
#include <QTest>
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "RvRtfWriter.h"

namespace {
RvDocument Read(const QByteArray& rtf)
{
    RvDocument doc;
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns a document.
    EXPECT_TRUE(RvRtfReader::Read(rtf, doc).ok);
    return doc;
}

// Holds copies and no pointers into the document, so it can be used after the document is gone, as
// with the temporary one read in the last test.
struct NoteSeen {
    int styleNo;
    QString text;     // plain text of the note
    bool boldInside;  // the note's text keeps its own formatting
};

// Collects the notes in document order, those in table cells included, so the tests can refer to
// them as 0, 1 and 2.
std::vector<NoteSeen> Notes(const RvDocument& doc)
{
    std::vector<NoteSeen> out;
    // The walk takes a part that is not const, but the callback only reads, so casting the const
    // away changes nothing. True also visits nested parts, which is how the note in the cell is
    // found.
    RvForEachItem(const_cast<RvPart&>(doc.Main()), true, [&](RvPart& p, int i) {
        const RvItem& it = p.Items[size_t(i)];
        if (!it.IsNote())
            return true;
        EXPECT_TRUE(it.note) << "a note item without its text";
        if (!it.note)
            return true;
        bool bold = false;
        // Bold in any text item of the note is enough. Only text items are looked up, because the
        // style number of other items is a kind, such as RvItemFootnote, and not an entry in the
        // style sheet.
        for (const RvItem& n : it.note->Items)
            bold = bold || (n.IsText() && doc.Style().Text(n.styleNo).bold);
        out.push_back({it.styleNo, RvPlainText::FromPart(*it.note), bold});
        return true;
    });
    return out;
}

// What a word processor writes: the mark, then the note's group with its own number.
const QByteArray kWordRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
    "\\pard Grace{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn}See {\\b John} 1:17.}"
    " and truth{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn}An endnote.}.\\par"
    "\\trowd\\cellx1000\\pard\\intbl cell{\\footnote\\pard In a cell.}\\cell\\row"
    "\\pard after\\par}";
}

TEST(RvNotes, ReadAsItemsWithTheirOwnText)
{
    const RvDocument doc = Read(kWordRtf);
    const std::vector<NoteSeen> notes = Notes(doc);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].styleNo, RvItemFootnote);
    // Put together from "See ", the bold "John" and " 1:17."; the note's own number at its start
    // is not part of the text.
    EXPECT_EQ(notes[0].text, QStringLiteral("See John 1:17."));
    EXPECT_TRUE(notes[0].boldInside);
    EXPECT_EQ(notes[1].styleNo, RvItemEndnote);
    EXPECT_EQ(notes[1].text, QStringLiteral("An endnote."));
    EXPECT_EQ(notes[2].text, QStringLiteral("In a cell."));
    // The notes' text is not part of the text around them, and the paragraph goes on
    // after a note as before it.
    const QString plain = RvPlainText::FromDocument(doc);
    // "Grace", " and truth" and "." come out as one line, with nothing left where the two marks
    // stand.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Grace and truth.\r\n"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("See")));
    EXPECT_TRUE(plain.contains(QStringLiteral("after")));
    // Item 0 is "Grace", item 1 the footnote and item 2 " and truth", all in one paragraph.
    EXPECT_FALSE(doc.Main().Item(1).startsPara) << "the mark stands inside its paragraph";
    EXPECT_FALSE(doc.Main().Item(2).startsPara) << "the text after a mark goes on in the paragraph";
}

// Each way of saving runs twice, since something written slightly wrong the first time may be lost
// only when that result is saved again.
TEST(RvNotes, SurviveLoadSaveLoad)
{
    struct Case {
        const char* name;
        std::function<QByteArray(const RvDocument&)> save;
    };
    const Case cases[] = {
        {"RTF", [](const RvDocument& d) { return RvRtfWriter::Write(d); }},
        {"native stream", [](const RvDocument& d) { return RvRtfWriter::WriteNative(d); }},
        {"editor's save copy", [](const RvDocument& d) {
             RvEditor editor;
             // The editor gets a copy, so the document passed in stays as it was for the cases
             // after it.
             editor.Document() = RvDocument(d);
             editor.Format();
             return editor.ContentBytes(true);
         }},
    };
    const RvDocument first = Read(kWordRtf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RvDocument second = Read(c.save(first));
        const RvDocument third = Read(c.save(second));
        for (const RvDocument* d : {&second, &third}) {
            const std::vector<NoteSeen> notes = Notes(*d);
            ASSERT_EQ(notes.size(), 3u);
            EXPECT_EQ(notes[0].styleNo, RvItemFootnote);
            EXPECT_EQ(notes[0].text, QStringLiteral("See John 1:17."));
            EXPECT_TRUE(notes[0].boldInside);
            EXPECT_EQ(notes[1].styleNo, RvItemEndnote);
            EXPECT_EQ(notes[1].text, QStringLiteral("An endnote."));
            EXPECT_EQ(notes[2].text, QStringLiteral("In a cell."));
            // The whole text is compared with the first reading, so text lost or doubled around
            // the notes shows up too.
            EXPECT_EQ(RvPlainText::FromDocument(*d), RvPlainText::FromDocument(first));
        }
    }
}

TEST(RvNotes, NativeStreamKeepsANotesTagAndName)
{
    RvDocument doc;
    doc.Main().AddText(QStringLiteral("Word"), 0);
    // Built by hand, because the RTF used above gives its notes neither a tag nor a name.
    RvItem note;
    note.styleNo = RvItemFootnote;
    // Keeps the note in the paragraph of "Word" instead of opening a new one.
    note.startsPara = false;
    note.tag = "note:7";
    note.text = QStringLiteral("n7");
    note.note = std::make_unique<RvPart>();
    note.note->AddText(QStringLiteral("Seven."), 0);
    // The item owns its note's text through a unique pointer, so it is moved in. The local note
    // must not be used after this.
    doc.Main().AddItem(std::move(note));
    const RvDocument back = Read(RvRtfWriter::WriteNative(doc));
    ASSERT_EQ(back.Main().ItemCount(), 2);
    const RvItem& n = back.Main().Item(1);
    EXPECT_EQ(n.styleNo, RvItemFootnote);
    EXPECT_EQ(n.tag, QByteArray("note:7"));
    EXPECT_EQ(n.text, QStringLiteral("n7"));
    // The note's text is dereferenced next, so a missing one has to stop the test here.
    ASSERT_TRUE(n.note);
    EXPECT_EQ(RvPlainText::FromPart(*n.note), QStringLiteral("Seven."));
}

TEST(RvNotes, EditingAroundANoteKeepsIt)
{
    RvEditor editor;
    editor.Document() = Read(kWordRtf);
    editor.resize(400, 300);
    editor.show();
    editor.Format();
    // Offset 5 is the end of "Grace", directly before the footnote's mark. What is typed there
    // must extend item 0 and neither go into the note nor replace it.
    editor.SetCaret({&editor.Document().Main(), 0, 5});
    QTest::keyClicks(editor.viewport(), QStringLiteral(" abounding"));
    const std::vector<NoteSeen> notes = Notes(editor.Document());
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].text, QStringLiteral("See John 1:17."));
    EXPECT_EQ(editor.Document().Main().Item(0).text, QStringLiteral("Grace abounding"));
    // The live document was checked above; this also checks that the notes get into the RTF saved
    // after the edit.
    const std::vector<NoteSeen> saved = Notes(Read(editor.ContentBytes(false)));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].text, QStringLiteral("An endnote."));
}
