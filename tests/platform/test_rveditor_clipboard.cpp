// Copy, paste and drop in the editor: the richest form offered wins (native stream, RTF,
// HTML, plain text), links and bold survive, the pane's hooks see the paste, and dropped
// file addresses are never read.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include "RvEditor.h"
#include "RvPlainText.h"

namespace {
// The caret sits between the two brackets, so pasted text shows up inside them and a refused paste
// leaves "[]".
struct Target {
    RvEditor editor;
    Target()
    {
        editor.Document().Main().AddText(QStringLiteral("[]"), 0, 0);
        editor.resize(400, 300);
        editor.show();
        editor.Format();
        editor.SetCaret({&editor.Document().Main(), 0, 1});
    }
    // Only an item whose whole text matches is found, so a hit also proves that the run kept an
    // item of its own and was not merged with its neighbours. The pointer leads into the
    // document's own item list, so use it before the next edit or undo.
    const RvItem* Find(const QString& text)
    {
        for (const RvItem& it : editor.Document().Main().Items)
            if (it.text == text)
                return &it;
        return nullptr;
    }
};

// The object is allocated without an owner because the clipboard takes ownership in setMimeData.
// Plain text is added only when it is given, so a caller can offer the one format alone.
QMimeData* Mime(const char* format, const QByteArray& data, const QString& text = {})
{
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(format), data);
    if (!text.isEmpty())
        m->setText(text);
    return m;
}

// The clipboard after Ctrl+C in an editor holding a bold run with a tag of its own (which
// only the native stream carries) and a link.
void CopyFromAnEditor()
{
    // This editor is gone when the function returns, so what is pasted later must come from the
    // clipboard alone.
    RvEditor source;
    RvStyleSheet& s = source.Document().Style();
    RvTextStyle b;
    b.bold = true;
    const int bold = s.AddTextStyle(b);
    RvTextStyle l;
    l.jump = true;
    const int link = s.AddTextStyle(l);
    RvPart& m = source.Document().Main();
    m.AddText(QStringLiteral("Start "), 0, 0);
    m.AddText(QStringLiteral("bold"), bold, -1, "b:1");
    m.AddText(QStringLiteral(" and "), 0, -1);
    // A link is a run whose style has jump set and whose tag holds the target.
    m.AddText(QStringLiteral("link"), link, -1, "http://example.org/");
    m.AddText(QStringLiteral(" end"), 0, -1);
    source.resize(400, 300);
    source.show();
    source.Format();
    // The selection runs from the start of item 0 to offset 4 of item 3, the end of "link"; the
    // last item, " end", stays out of the copy.
    source.SetSelection({&m, 0, 0}, {&m, 3, 4});
    QTest::keyClick(source.viewport(), Qt::Key_C, Qt::ControlModifier);
}
}

TEST(RvEditorClipboard, PasteKeepsLinksAndBold)
{
    struct Case {
        const char* name;
        std::function<void()> fill;
        QByteArray boldTag;  // only the native stream carries a tag on plain (non-link) text
    };
    const Case cases[] = {
        {"RTF",
         [] {
             QGuiApplication::clipboard()->setMimeData(Mime(
                 "text/rtf",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Start {\\b bold} and "
                 "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt link}} end\\par}",
                 QStringLiteral("Start bold and link end")));
         },
         ""},
        {"HTML",
         [] {
             auto* m = new QMimeData;
             m->setHtml(QStringLiteral("<p>Start <b>bold</b> and <a href=\"http://example.org/\">link</a> end</p>"));
             m->setText(QStringLiteral("Start bold and link end"));
             QGuiApplication::clipboard()->setMimeData(m);
         },
         ""},
        {"copied from an editor", [] { CopyFromAnEditor(); }, "b:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        Target t;
        int before = 0, after = 0;
        QString afterText;
        // The flag is left as it comes in, so the default paste goes ahead.
        t.editor.OnBeforePaste = [&](const QMimeData&, bool&) { ++before; };
        // first and last are item numbers in part, both included; the loop joins the texts of that
        // range.
        t.editor.OnAfterPaste = [&](RvPart& part, int first, int last, bool dropped) {
            ++after;
            EXPECT_FALSE(dropped);
            for (int i = first; i <= last; ++i)
                afterText += part.Item(i).text;
        };
        QTest::keyClick(t.editor.viewport(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(before, 1);
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(afterText.contains(QStringLiteral("bold"))) << afterText.toStdString();
        EXPECT_TRUE(afterText.contains(QStringLiteral("link")));
        // Compared only up to "link": the copy from an editor has no " end", while the RTF and
        // HTML have one.
        EXPECT_TRUE(RvPlainText::FromDocument(t.editor.Document()).startsWith(QStringLiteral("[Start bold and link")));
        const RvItem* bold = t.Find(QStringLiteral("bold"));
        ASSERT_TRUE(bold);
        EXPECT_TRUE(t.editor.Style().Text(bold->styleNo).bold);
        EXPECT_EQ(bold->tag, c.boldTag);
        const RvItem* link = t.Find(QStringLiteral("link"));
        ASSERT_TRUE(link);
        EXPECT_TRUE(t.editor.Style().Text(link->styleNo).jump);
        EXPECT_EQ(link->tag, QByteArray("http://example.org/"));
        EXPECT_EQ(t.editor.UndoName(), QStringLiteral("Paste"));
        // One undo takes the whole paste back, however many items it brought.
        t.editor.Undo();
        EXPECT_EQ(RvPlainText::FromDocument(t.editor.Document()), QStringLiteral("[]"));
    }
}

TEST(RvEditorClipboard, CopyWritesNativeRtfAndPlainText)
{
    CopyFromAnEditor();
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->data(RvEditor::NativeMimeType).contains("b:1"));
    EXPECT_TRUE(m->data(QStringLiteral("text/rtf")).contains("HYPERLINK \"http://example.org/\""));
    EXPECT_EQ(m->text(), QStringLiteral("Start bold and link"));
}

TEST(RvEditorClipboard, BeforePasteMayCancel)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    Target t;
    // The clipboard holds text, so hasText() is true, doDefault becomes false and the editor's own
    // paste is skipped.
    t.editor.OnBeforePaste = [](const QMimeData& data, bool& doDefault) { doDefault = !data.hasText(); };
    QTest::keyClick(t.editor.viewport(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(RvPlainText::FromDocument(t.editor.Document()), QStringLiteral("[]"));
}

TEST(RvEditorClipboard, DroppedFileAddressesAreNeverRead)
{
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString text;
        QString expected;  // the document afterwards
    };
    // One local file in the list is enough to refuse all of it: in the second case the web address
    // is not inserted either.
    const Case cases[] = {
        {"a file", {QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))}, QStringLiteral("file:///etc/passwd"),
         QStringLiteral("[]")},
        {"files among web addresses",
         {QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(QStringLiteral("/etc/hosts"))},
         QStringLiteral("https://example.org/\nfile:///etc/hosts"), QStringLiteral("[]")},
        {"a web address", {QUrl(QStringLiteral("https://example.org/"))}, QStringLiteral("https://example.org/"),
         QStringLiteral("[https://example.org/]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t;
        // The hook sets this for a drop that went in; a refused one must leave it false.
        bool dropped = false;
        t.editor.OnAfterPaste = [&](RvPart&, int, int, bool drop) { dropped = drop; };
        // Both events only borrow this object, so it can live on the stack; the clipboard below
        // takes ownership and gets an object of its own from Mime.
        QMimeData data;
        data.setUrls(c.urls);
        data.setText(c.text);
        // Between the brackets.
        QTextCursor between = t.editor.textCursor();
        between.setPosition(t.editor.PositionOf({&t.editor.Document().Main(), 0, 1}));
        // A drop is aimed by a point, so the text position between the brackets is turned into the
        // middle of the caret's rectangle there.
        const QPoint at = t.editor.cursorRect(between).center();
        // As a drag does it: the drag enters (and is refused or taken), then drops.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.editor.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.expected != QStringLiteral("[]"));
        // The drop is sent even after a refused drag, so the drop handler has to turn the data
        // away on its own account.
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.editor.viewport(), &drop);
        EXPECT_EQ(RvPlainText::FromDocument(t.editor.Document()).toStdString(), c.expected.toStdString());
        EXPECT_EQ(dropped, c.expected != QStringLiteral("[]"));
        // A refused drop leaves no undo step, so the name is empty.
        EXPECT_EQ(t.editor.UndoName(), dropped ? QStringLiteral("Drop") : QString());
        // Pasted, the same data is refused as well.
        QGuiApplication::clipboard()->setMimeData(Mime("text/uri-list", data.data(QStringLiteral("text/uri-list")), c.text));
        t.editor.SetCaret({&t.editor.Document().Main(), 0, 1});
        // Only the refused cases go on: the web address has already changed the document, so "[]"
        // could not be expected there.
        if (c.expected == QStringLiteral("[]")) {
            QTest::keyClick(t.editor.viewport(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(RvPlainText::FromDocument(t.editor.Document()), QStringLiteral("[]"));
        }
    }
}
