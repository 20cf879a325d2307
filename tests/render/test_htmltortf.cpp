// HTML notes to RTF: the RTF is read back to check what survived (links with their
// targets, bold, tables, inline pictures, Unicode text), and no picture is ever taken
// from a file or the network.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include "TestEnv.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "zvHtml2RtfByRV.h"

namespace {
struct ReadBack {
    RvDocument doc;
    std::vector<const RvItem*> items;  // every item, table cells included

    explicit ReadBack(const QByteArray& rtf)
    {
        EXPECT_TRUE(RvRtfReader::Read(rtf, doc).ok);
        Collect(doc.Main());
    }
    void Collect(const RvPart& part)
    {
        for (const RvItem& it : part.Items) {
            items.push_back(&it);
            if (it.table)
                for (int r = 0; r < it.table->RowCount(); ++r)
                    for (int c = 0; c < it.table->ColCount(); ++c)
                        if (const RvCell* cell = it.table->Cell(r, c))
                            Collect(cell->Part);
        }
    }
    const RvItem* Text(const QString& text) const
    {
        for (const RvItem* it : items)
            if (it->IsText() && it->text == text)
                return it;
        return nullptr;
    }
    const RvTextStyle& StyleOf(const RvItem* it) const { return doc.Style().Text(it->styleNo); }
    int Count(int styleNo) const
    {
        return int(std::count_if(items.begin(), items.end(), [&](const RvItem* it) { return it->styleNo == styleNo; }));
    }
};

QByteArray PngDataUrl()
{
    return "data:image/png;base64," + ZvTest::PngBytes(5, 3, 0x00FF00).toBase64();
}
}

TEST(HtmlToRtf, EmptyHtmlGivesAnEmptyDocumentNotAnEmptyString)
{
    THtml2RtfConverter conv;
    const QByteArray rtf = conv.Convert(QByteArray());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    ReadBack back(rtf);
    EXPECT_EQ(RvPlainText::FromDocument(back.doc).trimmed(), QString());
}

TEST(HtmlToRtf, BoldLinksAndUnicodeSurvive)
{
    THtml2RtfConverter conv;
    const QByteArray rtf = conv.Convert(
        "<p>In <b>the beginning</b> see <a href=\"zv://bible.*?id=1.1.1\">Genesis 1:1</a> and "
        "<a href=\"https://example.org/a?b=1&amp;c=2\">the site</a>.</p><p>\xce\x9b\xcf\x8c\xce\xb3\xce\xbf\xcf\x82</p>");
    EXPECT_NE(rtf.indexOf("HYPERLINK \"zv://bible.*?id=1.1.1\""), -1) << rtf.constData();
    ReadBack back(rtf);
    const RvItem* bold = back.Text(QStringLiteral("the beginning"));
    ASSERT_TRUE(bold);
    EXPECT_TRUE(back.StyleOf(bold).bold);
    EXPECT_EQ(back.StyleOf(bold).fontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(back.StyleOf(bold).sizeHalfPt, 20);
    const RvItem* link = back.Text(QStringLiteral("Genesis 1:1"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(back.StyleOf(link).jump);
    EXPECT_EQ(link->tag, QByteArray("zv://bible.*?id=1.1.1"));
    const RvItem* web = back.Text(QStringLiteral("the site"));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->tag, QByteArray("https://example.org/a?b=1&c=2"));
    EXPECT_TRUE(back.Text(QStringLiteral("\u039B\u03CC\u03B3\u03BF\u03C2"))) << "UTF-8 input stays Unicode";
}

TEST(HtmlToRtf, TablesAndOnlyInlinePictures)
{
    THtml2RtfConverter conv;
    const QByteArray html = "<table border=\"1\"><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>"
                            "<img src=\"" + PngDataUrl() + "\"/></td></tr></table>"
                            "<p><img src=\"/etc/hostname\"/><img src=\"file:///etc/passwd\"/>"
                            "<img src=\"http://127.0.0.1:9/x.png\"/>end</p>";
    ReadBack back(conv.Convert(html));
    const RvTable* table = nullptr;
    int pictures = 0;
    for (const RvItem* it : back.items) {
        if (it->table)
            table = it->table.get();
        if (it->IsPicture()) {
            ++pictures;
            ASSERT_TRUE(it->picture);
            EXPECT_EQ(it->picture->NaturalSize(), QSize(5, 3));
        }
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->ColCount(), 2);
    EXPECT_EQ(table->Cell(1, 0)->Part.Item(0).text, QStringLiteral("a2"));
    EXPECT_EQ(pictures, 1) << "files and network addresses give no picture";
    EXPECT_TRUE(back.Text(QStringLiteral("end")));
}

TEST(HtmlToRtf, WebAddressesInTextBecomeLinks)
{
    struct Case {
        const char* html;
        const char* linkText;  // nullptr: no link expected
        const char* target;
    } const cases[] = {
        {"<p>see www.example.org. Thanks</p>", "www.example.org", "http://www.example.org"},
        {"<p>(http://example.org/x?y=1)</p>", "http://example.org/x?y=1", "http://example.org/x?y=1"},
        {"<p>write to mailto:me@example.org</p>", "mailto:me@example.org", "mailto:me@example.org"},
        {"<p>FTP://files.example.org/a</p>", "FTP://files.example.org/a", "FTP://files.example.org/a"},
        {"<p>no address: http:// alone, www. alone, awww.example</p>", nullptr, nullptr},
        {"<p><a href=\"zv://x\">www.example.org</a></p>", "www.example.org", "zv://x"},
    };
    for (const Case& c : cases) {
        THtml2RtfConverter conv;
        ReadBack back(conv.Convert(c.html));
        const RvItem* link = nullptr;
        for (const RvItem* it : back.items)
            if (it->IsText() && back.StyleOf(it).jump)
                link = it;
        if (!c.linkText) {
            EXPECT_FALSE(link) << c.html;
            continue;
        }
        ASSERT_TRUE(link) << c.html;
        EXPECT_EQ(link->text, QString::fromUtf8(c.linkText)) << c.html;
        EXPECT_EQ(link->tag, QByteArray(c.target)) << c.html;
    }

    RvDocument doc;
    doc.Main().AddText(QStringLiteral("a www.x.org b www.y.org"), 0, 0);
    auto t = std::make_unique<RvTable>(1, 1);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("https://z.org"), 0, 0);
    doc.Main().AddTable(std::move(t));
    MakeAutoHyperlinks(doc);
    const RvPart& m = doc.Main();
    ASSERT_EQ(m.ItemCount(), 5);
    EXPECT_EQ(m.Item(0).text, QStringLiteral("a "));
    EXPECT_TRUE(m.Item(0).startsPara);
    EXPECT_EQ(m.Item(1).tag, QByteArray("http://www.x.org"));
    EXPECT_FALSE(m.Item(1).startsPara) << "the pieces stay on one line";
    EXPECT_EQ(m.Item(2).text, QStringLiteral(" b "));
    EXPECT_EQ(m.Item(3).text, QStringLiteral("www.y.org"));
    EXPECT_EQ(m.Item(4).table->Cell(0, 0)->Part.Item(0).tag, QByteArray("https://z.org")) << "cells too";
    EXPECT_EQ(m.Item(4).table->ParentPart(), &m);
}

TEST(HtmlToRtf, OneConverterForManyNotes)
{
    THtml2RtfConverter conv;
    conv.Convert("<p>first note</p>");
    ReadBack back(conv.Convert("<p>second note</p>"));
    EXPECT_FALSE(back.Text(QStringLiteral("first note"))) << "each conversion starts from a cleared document";
    EXPECT_TRUE(back.Text(QStringLiteral("second note")));
}
