// HTML brought in through Qt's reader.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include "TestEnv.h"
#include "RvHtmlImport.h"
#include "RvPlainText.h"

TEST(RvHtmlImport, LinksTablesRulesAndInlinePictures)
{
    const QByteArray png = ZvTest::PngBytes(3, 2);
    const QByteArray html =
        "<p>Read <b>this</b> <a href=\"zv://bible.*?id=43.3.16\">John 3:16</a> or "
        "<a href=\"cmd:parallelSelectBible\">Select Bible texts</a></p>"
        "<table><tr><td>a</td><td>b</td></tr><tr><td colspan=\"2\">c</td></tr></table>"
        "<hr/><p><img src=\"data:image/png;base64," + png.toBase64() + "\"/>"
        "<img src=\"/etc/hostname\"/></p>";
    RvDocument doc;
    // Text already in the document must stay item 0, since the import appends.
    doc.Main().AddText(QStringLiteral("before"), 0, 0);
    QByteArrayList hooked;
    RvHtmlOptions opt;
    opt.defaultFont = QStringLiteral("Arial");
    // The hook is called for each link in document order and its tag replaces the link's own. The
    // prefix shows later that the hook's tag is the one stored.
    opt.onReadHyperlink = [&](const QByteArray& target, const QByteArray&, RvLoadFormat fmt, int&, QByteArray& tag,
                              QString&) {
        EXPECT_EQ(fmt, RvLoadFormat::Html);
        hooked << target;
        tag = "hooked:" + target;
    };
    RvHtmlImport::Append(html, doc, nullptr, opt);
    const RvPart& m = doc.Main();
    EXPECT_EQ(m.Item(0).text, QStringLiteral("before"));
    EXPECT_EQ(hooked, (QByteArrayList{"zv://bible.*?id=43.3.16", "cmd:parallelSelectBible"}));

    const RvItem* link = nullptr;
    const RvItem* bold = nullptr;
    const RvTable* table = nullptr;
    int breaks = 0;
    std::vector<const RvItem*> pictures;
    // Items are found by content, not by number, so the test does not depend on how many the
    // import makes. The pointers hold only while the item list stays unchanged.
    for (const RvItem& it : m.Items) {
        if (it.text == QStringLiteral("John 3:16"))
            link = &it;
        if (it.text == QStringLiteral("this"))
            bold = &it;
        if (it.table)
            table = it.table.get();
        // Adds one for each break item; the single rule in the HTML must give exactly one.
        breaks += it.styleNo == RvItemBreak;
        if (it.IsPicture())
            pictures.push_back(&it);
    }
    ASSERT_TRUE(link && bold && table);
    EXPECT_TRUE(doc.Style().Text(link->styleNo).jump);
    EXPECT_EQ(link->tag, QByteArray("hooked:zv://bible.*?id=43.3.16"));
    EXPECT_TRUE(doc.Style().Text(bold->styleNo).bold);
    // The HTML names neither font nor size: the font comes from the options set above, the size
    // from a default.
    EXPECT_EQ(doc.Style().Text(bold->styleNo).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(doc.Style().Text(bold->styleNo).sizeHalfPt, 18);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(table->Cell(1, 0)->ColSpan, 2);
    // The cell in the second row spans both columns, so the place it covers holds no cell.
    EXPECT_EQ(table->Cell(1, 1), nullptr);
    EXPECT_EQ(RvPlainText::FromPart(table->Cell(0, 1)->Part), QStringLiteral("b"));
    EXPECT_EQ(breaks, 1);
    // The picture that may not be read still becomes an item, only with a null image.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->picture->Image().size(), QSize(3, 2));
    EXPECT_TRUE(pictures[1]->picture->Image().isNull()) << "no local file is read for a picture";
}
