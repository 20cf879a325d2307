// Plain text of documents and of module contents, as the search data stores it.
#include <gtest/gtest.h>
#include <mutex>
#include <QThread>
#include "RvPlainText.h"
#include "RvRtfReader.h"

// Checks how RTF bytes and finished documents turn into plain text. Content without an RTF start
// is read behind a built-in header, native content only counts when it is RTF, and a document
// built in memory goes straight to the text writer. Paragraphs, soft breaks and table cells come
// out on lines parted by CRLF, tabs stay and pictures leave nothing. The last test runs the
// conversion on a second thread.
TEST(RvPlainText, HeaderRuleForBareBodies)
{
    EXPECT_EQ(RvPlainText::BareRtfHeader().size(), 198);
    struct Case {
        const char* name;
        QByteArray content;
        bool ok;
        QString text;
    } cases[] = {
        {"body without header", "Hello \\b world\\b0\\par second", true, QStringLiteral("Hello world\r\nsecond")},
        {"body uses the header's Greek font", "\\f1 \\'e1", true, QString::fromUtf8("\xCE\xB1")},
        {"whole document", "{\\rtf1\\ansi one\\par two\\par}", true, QStringLiteral("one\r\ntwo")},
        {"document after a few junk bytes", "\r\n  {\\rtf1 x}", true, QStringLiteral("x")},
        {"empty content", "", false, QString()},
        {"empty document", "{\\rtf1 }", false, QString()},
    };
    for (const Case& c : cases) {
        // The preset value shows that a refused conversion empties its output too: for empty
        // content the call returns false and "stale" must be gone.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(RvPlainText::FromRtfContent(c.content, text), c.ok) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(RvPlainText, NativeContentOnlyWhenItIsRtf)
{
    QString text;
    EXPECT_TRUE(RvPlainText::FromNativeContent("{\\rtf1 {\\*\\zvi\\zvts0 tag}native}", text));
    EXPECT_EQ(text, QStringLiteral("native"));
    // The variable still holds "native" from the call above, so the emptiness check below proves
    // that a refusal clears it.
    EXPECT_FALSE(RvPlainText::FromNativeContent(QByteArray("-8\x01\x02 binary stream"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(RvPlainText, ParagraphsTablesPicturesAndTabs)
{
    RvDocument doc;
    RvPart& m = doc.Main();
    m.AddText(QStringLiteral("p1"), 0);
    m.AddPicture(std::make_shared<RvPicture>(QByteArray("x"), "png"), -1);
    m.AddText(QStringLiteral(" after picture"), 0, -1);
    m.AddTab();
    m.AddText(QStringLiteral("tabbed"), 0, -1);
    m.AddPicture(std::make_shared<RvPicture>(QByteArray("x"), "png"), 0);  // a paragraph of its own
    m.AddBreak();
    m.AddLineBreakText(QStringLiteral("soft"), 0);
    auto t = std::make_unique<RvTable>(2, 2);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("a"), 0);
    t->Cell(0, 1)->Part.AddText(QStringLiteral("b"), 0);
    t->Cell(1, 0)->Part.AddText(QStringLiteral("c"), 0);
    // Row 1 becomes one cell two columns wide, so it adds the single line "c" and no line for the
    // covered cell.
    t->MergeCells(1, 0, 2, 1);
    m.AddTable(std::move(t));
    m.AddText(QString(), 0, 0);
    m.AddText(QStringLiteral("end"), 0, 0);
    EXPECT_EQ(RvPlainText::FromDocument(doc),
              QStringLiteral("p1 after picture\ttabbed\r\nsoft\r\na\r\nb\r\nc\r\n\r\nend"));
}

TEST(RvPlainText, WorksOnAWorkerThread)
{
    // The result crosses under a mutex of ours: QThread::wait orders it too, but through a
    // lock of Qt's that the thread checker cannot see.
    std::mutex lock;
    QString text;
    bool ok = false;
    QThread* worker = QThread::create([&] {
        QString converted;
        const bool convertedOk =
            RvPlainText::FromRtfContent("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 worker\\par}", converted);
        // Only the handover is locked; the conversion itself works on locals of the worker.
        std::lock_guard lk(lock);
        ok = convertedOk;
        text = converted;
    });
    worker->start();
    worker->wait();
    delete worker;
    std::lock_guard lk(lock);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, QStringLiteral("worker"));
}
