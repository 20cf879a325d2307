// The information viewer: HTML, RTF and plain information texts shown as the text asks,
// clicked addresses opened only as web or mail addresses, Ctrl+A, and a window that keeps
// its text when handed a reference.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include "TUrlRecorder.h"
#include "../render/RenderFixtures.h"
#include "RvReader.h"
#include "uHtmlViewer.h"

namespace {

// The document's text, paragraphs on lines of their own.
QString DocText(RvReader& view)
{
    QString out;
    for (const RvItem& item : view.Document().Main().Items) {
        // The break is written before a paragraph and not after it, so the text neither starts nor
        // ends with one. "kept" and "added" as two paragraphs give "kept\nadded".
        if (item.startsPara && !out.isEmpty())
            out += u'\n';
        if (item.IsText())
            out += item.text;
    }
    return out;
}

// The index of the first text item holding the words, -1 when none does.
int ItemWith(RvReader& view, const QString& words)
{
    // The index counts all items, also those without text, so it can be passed to Item() and
    // ItemRect() as it is.
    const auto& items = view.Document().Main().Items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].IsText() && items[i].text.contains(words))
            return int(i);
    return -1;
}

// The viewer is a single instance owned by TfrmHtmlViewer: SetUp creates and shows it, TearDown
// frees it, so no text or layout passes from one test to the next. The pointer is valid only
// between these two.
class HtmlViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The core is started before the viewer is created, so it is ready when the viewer is
        // built.
        RenderTest::StartCore();
        viewer = TfrmHtmlViewer::EnsureCreated();
        viewer->resize(600, 400);
        viewer->show();
        // Clicks and visibility checks need the window on screen, so a viewer that never shows up
        // stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    }
    void TearDown() override { TfrmHtmlViewer::FreeInstance(); }

    // Clicks a little inside the item's start, as the user points at a word.
    void ClickItem(int item)
    {
        RvReader& view = *viewer->reader;
        // The rectangle is in document coordinates; DocToClient below turns the point into
        // viewport coordinates, where the mouse event is delivered.
        const QRect r = view.ItemRect(&view.Document().Main(), item);
        ASSERT_TRUE(r.isValid()) << "item " << item << " laid out";
        const QPoint at = view.DocToClient(QPoint(r.left() + 3, r.center().y()));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    TfrmHtmlViewer* viewer = nullptr;
};

TEST_F(HtmlViewer, EachKindOfTextIsShownAsItSays)
{
    struct Case {
        const char* name;
        QByteArray text;
        QString shown;
    };
    // The text itself decides how it is read. "\par" without the "{\rtf1" frame is still taken as
    // RTF, while plain text loses its line structure: line ends and runs of blanks shrink to one
    // blank, so even the empty line before "third" leaves a single paragraph.
    const Case cases[] = {
        // Greek alpha, beta, gamma in code page 1253 would be mojibake read as UTF-8.
        {"HTML in code page 1253",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=win1253\"></head>"
         "<body><p>\xE1\xE2\xE3 text</p></body></html>",
         QStringLiteral("\u03B1\u03B2\u03B3 text")},
        {"HTML in UTF-8", "<p>Plain <b>bold</b></p>", QStringLiteral("Plain bold")},
        {"RTF body without a frame", "Line one\\par Line two", QStringLiteral("Line one\nLine two")},
        {"whole RTF", "{\\rtf1\\ansi Whole \\b document\\b0\\par}", QStringLiteral("Whole document")},
        {"plain text with CR LF and blank runs", "First   line\r\nsecond  line,\r\n\r\nthird",
         QStringLiteral("First line second line, third")},
    };
    for (const Case& c : cases) {
        viewer->LoadText(c.text);
        // Trimmed because the closing \par of the whole RTF document, or markup around the text,
        // may leave blank space at the ends.
        EXPECT_EQ(DocText(*viewer->reader).trimmed(), c.shown) << c.name;
    }
}

TEST_F(HtmlViewer, BareRtfBodyIsArialTenPoints)
{
    viewer->LoadText("Line one\\par Line two");
    RvReader& view = *viewer->reader;
    const int second = ItemWith(view, QStringLiteral("Line two"));
    // Greater than 0 and not just found: "Line one" must be an item before it, as both lines in
    // one item would give 0.
    ASSERT_GT(second, 0);
    EXPECT_TRUE(view.Document().Main().Item(second).startsPara) << "two paragraphs";
    const RvTextStyle& style = view.Style().Text(view.Document().Main().Item(second).styleNo);
    EXPECT_EQ(style.fontName, QStringLiteral("Arial"));
    // Sizes are stored in half points, so ten points are 20.
    EXPECT_EQ(style.sizeHalfPt, 20);
}

TEST_F(HtmlViewer, OwnReaderIsClearedAnotherViewIsAddedTo)
{
    // Two loads in a row show that the viewer's own reader is emptied first; without that the old
    // text would stand above the new one.
    viewer->LoadText("old text");
    viewer->LoadText("new text");
    EXPECT_EQ(DocText(*viewer->reader), QStringLiteral("new text"));

    RvReader other;
    other.Document().Main().AddText(QStringLiteral("kept"), 0, 0);
    // With a view passed in, the text goes to its end as a new paragraph and nothing is cleared,
    // so emptying that view is up to the caller.
    viewer->LoadText("added", &other);
    EXPECT_EQ(DocText(other), QStringLiteral("kept\nadded"));
    EXPECT_EQ(DocText(*viewer->reader), QStringLiteral("new text")) << "the window's own text stays";
}

TEST_F(HtmlViewer, ReferenceKeepsWhatTheWindowShows)
{
    viewer->LoadText("About this Bible");
    // A reference is not text to show: it must neither appear in the reader nor empty it.
    viewer->LoadReference("kjv:about");
    EXPECT_EQ(DocText(*viewer->reader), QStringLiteral("About this Bible"));
}

TEST_F(HtmlViewer, ClickedAddressesOpenOnlyAsWebOrMail)
{
    viewer->LoadText("<p><a href=\"www.example.org\">Our site</a> and <a href=\"file:///etc/passwd\">secrets</a>"
                     " and <a href=\"x\">mailto:someone@example.org</a> and <a href=\"mailto:a@example.org\">write</a>"
                     " and see https://example.org/page</p>");
    // Lets the layout settle, since the clicks below depend on the items' rectangles.
    QCoreApplication::processEvents();
    RvReader& view = *viewer->reader;
    struct Case {
        const char* name;
        QString words;
        QString opened;  // empty: nothing may open
    };
    // When a target gives no address the link's words are tried. That opens the mail address
    // behind the target "x", but nothing for "secrets", and "write" fails too because neither its
    // mailto target nor its word is accepted here.
    const Case cases[] = {
        {"www without scheme goes out as a web page", QStringLiteral("Our site"),
         QStringLiteral("http://www.example.org")},
        {"a local file is never opened, not even by its words", QStringLiteral("secrets"), QString()},
        {"a link's own text is its address when its target is none",
         QStringLiteral("mailto:someone@example.org"), QStringLiteral("mailto:someone@example.org")},
        {"a mail target with other words is no web address", QStringLiteral("write"), QString()},
        {"an address in plain words", QStringLiteral("https://example.org/page"),
         QStringLiteral("https://example.org/page")},
    };
    for (const Case& c : cases) {
        TUrlRecorder desktop;
        // The plain address shares its item with the words before it. The click lands near the
        // item's start, on those words, and the address is still found in the item's text.
        const int item = ItemWith(view, c.words);
        ASSERT_GE(item, 0) << c.name;
        ClickItem(item);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(desktop.opened.isEmpty()) << c.name << ": " << desktop.opened.value(0).toString().toStdString();
        } else {
            // Stops before the first entry is read from an empty list.
            ASSERT_EQ(desktop.opened.size(), 1) << c.name;
            EXPECT_EQ(desktop.opened[0], QUrl(c.opened)) << c.name;
        }
    }
}

TEST_F(HtmlViewer, CtrlASelectsEverything)
{
    viewer->LoadText("First paragraph\\par Second paragraph");
    RvReader& view = *viewer->reader;
    view.setFocus();
    // The combination with Shift is tried first, while nothing is selected; after the real Ctrl+A
    // a selection would be there anyway and the check would prove nothing.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(view.HasSelection()) << "Ctrl alone, not with Shift";
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(view.HasSelection());
    EXPECT_TRUE(view.SelectedText().contains(QStringLiteral("First paragraph")));
    EXPECT_TRUE(view.SelectedText().contains(QStringLiteral("Second paragraph")));
}

TEST_F(HtmlViewer, ModuleDetailsShowUnderTheText)
{
    // The details take the place of the general version label, so one is hidden as the others
    // appear. isVisible is meaningful here because SetUp has shown the window.
    viewer->ShowModuleDetails(QStringLiteral("1.2"), QStringLiteral("kjv-id"), QStringLiteral("/m/kjv.ont"));
    EXPECT_FALSE(viewer->lblVerInfo->isVisible());
    EXPECT_TRUE(viewer->lblModuleVersion->isVisible());
    EXPECT_TRUE(viewer->txtPath->isVisible());
    EXPECT_EQ(viewer->lblVer->text(), QStringLiteral("1.2"));
    EXPECT_EQ(viewer->lblID->text(), QStringLiteral("kjv-id"));
    EXPECT_EQ(viewer->txtPath->text(), QStringLiteral("/m/kjv.ont"));
    // Read-only still lets the user select and copy the path.
    EXPECT_TRUE(viewer->txtPath->isReadOnly());
}

} // namespace

