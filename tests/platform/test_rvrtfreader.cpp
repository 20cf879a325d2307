// Reading RTF into documents: what the markup converter writes and what module
// topics from publishers hold, plus input that is broken on purpose.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include "TestEnv.h"
#include "RvPlainText.h"
#include "RvRtfReader.h"

namespace {
// Runs the reader on the given bytes and hands back the filled document, on which the tests then
// check items, styles and tables. It uses EXPECT because the ASSERT macros of gtest work only in
// functions returning void; after a failure the tests go on with whatever was read. The
// broken-input and refusal tests call the reader directly, since they check its result themselves.
RvDocument Read(const QByteArray& rtf, const RvRtfReadOptions& opt = {})
{
    RvDocument doc;
    EXPECT_TRUE(RvRtfReader::Read(rtf, doc, nullptr, opt).ok) << rtf.constData();
    return doc;
}

// Shows the item structure as one line: texts as they are, other items as their negative style
// number. In the expectations below <-3> stands for a picture, <-12> for a tab and <-60> for a
// table. An empty paragraph appears as nothing between two bars.
QString Texts(const RvPart& part)
{
    QStringList out;
    for (const RvItem& it : part.Items)
        out << (it.IsText() ? it.text : QStringLiteral("<%1>").arg(it.styleNo));
    return out.join(QLatin1Char('|'));
}

// Leaves the outer RTF group open, so a test that appends a body has to close it. The colour table
// has no empty first entry: black is 0, grey 1, red 2 and the green 3.
const char* kConverterHead =
    "{\\rtf1\\ansi\\ansicpg0\\deff0\\deflang0{\\fonttbl{\\f0\\fcharset0 Tahoma;}{\\f1\\fcharset0 Arial;}"
    "{\\f2\\fcharset161 Gentium;}{\\f3\\fcharset177 Cardo;}{\\f4\\fcharset0 Tahoma;}{\\f5\\fcharset0 Tahoma;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red128\\green128\\blue128;\\red255\\green0\\blue0;"
    "\\red51\\green153\\blue51;}";
}

TEST(RvRtfReader, ConverterLinksBecomeTaggedLinkItems)
{
    const QByteArray rtf = QByteArray(kConverterHead)
        + "{\\fs20\\cf0 In the beginning{\\field{\\*\\fldinst HYPERLINK "
          "\"zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_\"}{\\fldrslt \\cf3\\fs20\\f4\\super  H7225}}"
          " God}}";
    RvDocument doc = Read(rtf);
    const RvPart& m = doc.Main();
    // The field splits the text into three items. Its instruction does not appear as text, only
    // its result does, with the leading space kept.
    ASSERT_EQ(Texts(m), QStringLiteral("In the beginning| H7225| God"));
    const RvTextStyle& plain = doc.Style().Text(m.Item(0).styleNo);
    const RvTextStyle& link = doc.Style().Text(m.Item(1).styleNo);
    EXPECT_FALSE(plain.jump);
    EXPECT_EQ(plain.sizeHalfPt, 20);
    EXPECT_EQ(plain.color, RvRgb(0, 0, 0)) << "\\cf0 is the first colour of the table";
    EXPECT_TRUE(link.jump);
    EXPECT_EQ(link.color, RvRgb(51, 153, 51)) << "\\cf3 counts table entries from 0";
    EXPECT_EQ(link.vAlign, RvVAlign::Super);
    EXPECT_EQ(m.Item(1).tag, QByteArray("zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_"));
    EXPECT_TRUE(m.Item(0).tag.isEmpty());
    EXPECT_TRUE(m.Item(2).tag.isEmpty()) << "the link ends with its field";
    // Colour, size, font and raised position were set inside the field's group, so closing it
    // brings back the style of the first item.
    EXPECT_EQ(m.Item(2).styleNo, m.Item(0).styleNo);
}

TEST(RvRtfReader, ColourTableWithLeadingEmptyEntryMeansDefault)
{
    // The semicolon right at the start makes entry 0 empty, which stands for the default text
    // colour. Red therefore is number 1 here, unlike in the converter's table, where entry 0 is a
    // real colour.
    RvDocument doc = Read("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf0 a\\cf1 b}");
    EXPECT_EQ(doc.Style().Text(doc.Main().Item(0).styleNo).color, RvSysWindowText);
    EXPECT_EQ(doc.Style().Text(doc.Main().Item(1).styleNo).color, RvRgb(255, 0, 0));
}

TEST(RvRtfReader, LinkTargetsDecodePercentAndHexToBytesAndNest)
{
    const QByteArray rtf =
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"_NOLINK_|_IGNORE_\"}{\\fldrslt \\b Title "
        "{\\field{\\*\\fldinst HYPERLINK \"zv://d?t=%C3%A9%20a\\'e9\"}{\\fldrslt inner}} tail}}}";
    RvDocument doc = Read(rtf);
    const RvPart& m = doc.Main();
    ASSERT_EQ(Texts(m), QStringLiteral("Title |inner| tail"));
    // The inner field interrupts the outer one: the text before and after it carries the outer
    // target, so the reader has to return to that target when the inner field closes.
    EXPECT_EQ(m.Item(0).tag, QByteArray("_NOLINK_|_IGNORE_"));
    // Percent and hex escapes end up as single bytes, without any character set being applied:
    // %C3%A9 gives C3 A9, %20 a space and \'e9 the byte E9. The result need not be valid UTF-8.
    EXPECT_EQ(m.Item(1).tag, QByteArray("zv://d?t=\xC3\xA9 a\xE9"));
    EXPECT_EQ(m.Item(2).tag, QByteArray("_NOLINK_|_IGNORE_"));
}

TEST(RvRtfReader, HyperlinkHookDecidesTagAndStyle)
{
    RvRtfReadOptions opt;
    opt.onReadHyperlink = [](const QByteArray& target, const QByteArray& extras, RvLoadFormat fmt, int& style,
                             QByteArray& tag, QString&) {
        EXPECT_EQ(fmt, RvLoadFormat::Rtf);
        // Whatever follows the quoted target arrives here. The doubled backslash of the RTF source
        // has already become a single one.
        EXPECT_EQ(extras, QByteArray("\\o \"tip\""));
        tag = "hooked:" + target;
        // The hook has the last word on the style: number 0 is kept although the text is a link.
        style = 0;
    };
    RvDocument doc = Read("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x y\" \\\\o \"tip\"}{\\fldrslt go}}}", opt);
    ASSERT_EQ(doc.Main().ItemCount(), 1);
    EXPECT_EQ(doc.Main().Item(0).tag, QByteArray("hooked:x y")) << "spaces in the target are kept";
    EXPECT_EQ(doc.Main().Item(0).styleNo, 0);
}

TEST(RvRtfReader, UnicodeEscapesAndCodePages)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"negative \\u and surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?!}", QString::fromUtf8("\xF0\x9F\x98\x80!")},
        {"\\uc2 skips two fallback bytes", "{\\rtf1\\uc2 \\u1488xyz}", QString::fromUtf8("\xD7\x90z")},
        {"\\uc skip counts an escaped byte as one", "{\\rtf1 \\u1488\\'3fz}", QString::fromUtf8("\xD7\x90z")},
        {"Greek font charset", "{\\rtf1{\\fonttbl{\\f1\\fcharset161 G;}}\\f1 \\'e1\\'e2}", QString::fromUtf8("\xCE\xB1\xCE\xB2")},
        {"document code page", "{\\rtf1\\ansi\\ansicpg1251 \\'e0}", QString::fromUtf8("\xD0\xB0")},
        {"code page 0 is Windows-1252", "{\\rtf1\\ansi\\ansicpg0 \\'93q\\'94}", QString::fromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D")},
        {"double-byte Japanese", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS;}}\\f0 \\'82\\'a0}", QString::fromUtf8("\xE3\x81\x82")},
        {"escaped specials and named characters", "{\\rtf1 a\\{b\\}c\\\\\\emdash\\~d\\-e}", QString::fromUtf8("a{b}c\\\xE2\x80\x94\xC2\xA0" "de")},
        {"hidden text is dropped", "{\\rtf1 a{\\v hidden}b}", QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        RvDocument doc = Read(c.rtf);
        EXPECT_EQ(RvPlainText::FromDocument(doc), c.text) << c.name;
    }
}

TEST(RvRtfReader, ParagraphsLineBreaksAndParagraphStyles)
{
    RvDocument doc = Read("{\\rtf1\\pard\\qc\\li300\\sb120\\brdrb\\brdrs\\brdrw15 a\\par\\par\\pard b\\line c\\tab d}");
    const RvPart& m = doc.Main();
    // The second \par closes a paragraph without text, which still needs an item of its own. The
    // soft break starts a new item but no new paragraph, and the tab is an item too.
    ASSERT_EQ(Texts(m), QStringLiteral("a||b|c|<-12>|d"));
    EXPECT_TRUE(m.Item(1).startsPara) << "an empty paragraph keeps its line";
    EXPECT_TRUE(m.Item(2).startsPara);
    EXPECT_TRUE(m.Item(3).startsLine);
    EXPECT_FALSE(m.Item(4).StartsNewLine());
    const RvParaStyle& p = doc.Style().Para(m.Item(0).paraNo);
    EXPECT_EQ(p.alignment, RvAlign::Center);
    // Lengths turn from twips into pixels at 96 per inch, that is 15 twips each: 300 become 20,
    // and the 120 of the space before become 8.
    EXPECT_EQ(p.leftIndent, 20);
    EXPECT_EQ(p.spaceBefore, 8);
    EXPECT_TRUE(p.border.Visible());
    EXPECT_TRUE(p.border.bottom);
    EXPECT_FALSE(p.border.top);
    EXPECT_EQ(m.Item(1).paraNo, m.Item(0).paraNo) << "\\par keeps the paragraph's formatting";
    EXPECT_EQ(doc.Style().Para(m.Item(2).paraNo).alignment, RvAlign::Left);
    // Neither the soft break nor the tab changes the paragraph style; only \pard did, before "b".
    EXPECT_EQ(m.Item(5).paraNo, m.Item(2).paraNo);
}

TEST(RvRtfReader, StyleModes)
{
    // Equal styles already in the sheet are reused; a bordered fixed style is not.
    RvDocument doc;
    // Has to match what the RTF below produces, field by field, for the number to be reused. That
    // text gives no size, so the 24 half points are the default of RTF.
    RvTextStyle bold;
    bold.bold = true;
    bold.sizeHalfPt = 24;
    bold.fontName = QStringLiteral("Arial");
    bold.color = RvSysWindowText;
    const int boldNo = doc.Style().AddTextStyle(bold);
    // The border makes paragraph style 0 differ from the plain paragraph that is read. The reader
    // must not use it, so the sheet grows by exactly one style.
    doc.Style().ParaStyles[0].border.style = RvBorderStyle::Single;
    const int sheetParas = doc.Style().ParaStyleCount();
    RvRtfReader::Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b x\\par}", doc);
    EXPECT_EQ(doc.Main().Item(0).styleNo, boldNo);
    EXPECT_EQ(doc.Style().ParaStyleCount(), sheetParas + 1);
    EXPECT_NE(doc.Main().Item(0).paraNo, 0);

    RvRtfReadOptions fixed;
    // Formatting in the RTF no longer counts in this mode: the \i below is ignored and the text
    // gets the given number.
    fixed.textStyleMode = RvStyleMode::UseSpecified;
    fixed.textStyleNo = boldNo;
    RvDocument doc2;
    // The options name the style by its number. Both sheets start out alike, so adding the same
    // style gives it the same number here as in the first document.
    doc2.Style().AddTextStyle(bold);
    RvRtfReader::Read("{\\rtf1\\i a{\\field{\\*\\fldinst HYPERLINK \"t\"}{\\fldrslt b}}}", doc2, nullptr, fixed);
    ASSERT_EQ(doc2.Main().ItemCount(), 2);
    EXPECT_EQ(doc2.Main().Item(0).styleNo, boldNo);
    // A link needs the jump flag, which the specified style lacks, so a second style is made from
    // it instead of changing the original.
    const RvTextStyle& l = doc2.Style().Text(doc2.Main().Item(1).styleNo);
    EXPECT_TRUE(l.jump);
    EXPECT_TRUE(l.bold) << "the link is the specified style made a link";
}

TEST(RvRtfReader, ConverterTableRowAndWordTableWithMerges)
{
    // The converter writes \cellx without positions and wraps the cells in groups of their own.
    // The columns must be counted and the row closed all the same.
    RvDocument doc = Read(
        "{\\rtf1 before\\par{\\trowd\\cellx\\cellx{{\\intbl A\\cell}{\\intbl B\\par B2\\cell}}\\intbl\\row}after}");
    const RvPart& m = doc.Main();
    ASSERT_EQ(Texts(m), QStringLiteral("before|<-60>|after"));
    const RvTable& t = *m.Item(1).table;
    ASSERT_EQ(t.RowCount(), 1);
    ASSERT_EQ(t.ColCount(), 2);
    EXPECT_EQ(Texts(t.Cell(0, 0)->Part), QStringLiteral("A"));
    EXPECT_EQ(Texts(t.Cell(0, 1)->Part), QStringLiteral("B|B2"));
    EXPECT_EQ(t.ParentPart(), &m);
    EXPECT_TRUE(m.Item(2).startsPara) << "text after a table starts a paragraph";

    // The \cellx values are right edges in twips: 1500 / 15 makes the first column 100 pixels
    // wide, and \trgaph75 a padding of 5. The first cell of a merge is marked \clmgf across or
    // \clvmgf down, the cells it swallows \clmrg or \clvmrg.
    RvDocument word = Read(
        "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\trowd\\trgaph75\\cellx1500\\clmgf\\clcbpat1\\cellx3000"
        "\\clmrg\\cellx4500\\pard\\intbl a\\cell b\\cell \\cell\\row"
        "\\trowd\\clvmgf\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl c\\cell d\\cell e\\cell\\row"
        "\\trowd\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl \\cell f\\cell g\\cell\\row\\pard z\\par}");
    const RvTable& w = *word.Main().Item(0).table;
    ASSERT_EQ(w.RowCount(), 3);
    ASSERT_EQ(w.ColCount(), 3);
    EXPECT_EQ(w.Cell(0, 0)->BestWidth, 100);
    EXPECT_EQ(w.CellPadding, 5);
    EXPECT_EQ(w.Cell(0, 1)->ColSpan, 2);
    EXPECT_EQ(w.Cell(0, 1)->Color, RvRgb(255, 255, 0));
    // A cell covered by a merge has no object at all, so code walking over a table must check for
    // null before using one.
    EXPECT_EQ(w.Cell(0, 2), nullptr);
    EXPECT_EQ(w.Cell(1, 0)->RowSpan, 2);
    EXPECT_EQ(w.Cell(2, 0), nullptr);
    EXPECT_EQ(Texts(w.Cell(2, 2)->Part), QStringLiteral("g"));
    EXPECT_EQ(Texts(word.Main()), QStringLiteral("<-60>|z"));
}

TEST(RvRtfReader, NestedTables)
{
    // The inner row's definition follows its cells, so their content has to be held until \nestrow
    // arrives. The \cell after \itap1 then ends the outer cell that contains the inner table.
    RvDocument doc = Read(
        "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer\\par"
        "\\pard\\intbl\\itap2 inner1\\nestcell inner2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}"
        "\\pard\\intbl\\itap1 \\cell right\\cell\\row}");
    const RvTable& t = *doc.Main().Item(0).table;
    ASSERT_EQ(t.ColCount(), 2);
    const RvPart& c0 = t.Cell(0, 0)->Part;
    // The inner table is the last item of the outer cell; no empty paragraph is left behind it.
    ASSERT_EQ(Texts(c0), QStringLiteral("outer|<-60>"));
    const RvTable& inner = *c0.Item(1).table;
    EXPECT_EQ(inner.ParentPart(), &c0);
    ASSERT_EQ(inner.ColCount(), 2);
    EXPECT_EQ(Texts(inner.Cell(0, 1)->Part), QStringLiteral("inner2"));
    EXPECT_EQ(Texts(t.Cell(0, 1)->Part), QStringLiteral("right"));
}

TEST(RvRtfReader, PicturesBookmarksAndSkippedGroups)
{
    const QByteArray png = ZvTest::PngBytes(2, 2);
    // The same image is written twice, once as hex digits and once as raw bytes. The raw bytes may
    // contain braces or backslashes, so the reader must take exactly the number given after \bin
    // and parse none of them.
    const QByteArray rtf = "{\\rtf1{\\info{\\title secret}}{\\*\\unknowndest junk}{\\*\\bkmkstart intro}"
                           "{\\*\\bkmkend intro}Text {\\pict\\pngblip\\picw2\\pich2\\picwgoal60\\pichgoal60 "
        + png.toHex() + "}{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}}";
    RvDocument doc = Read(rtf);
    const RvPart& m = doc.Main();
    ASSERT_EQ(Texts(m), QStringLiteral("Text |<-3>|<-3>"));
    // The bookmark has no text of its own and is attached to the next item. The document
    // information and the unknown \* group before it leave nothing behind.
    ASSERT_TRUE(m.Item(0).checkpoint.has_value());
    EXPECT_EQ(m.Item(0).checkpoint->name, QStringLiteral("intro"));
    const RvItem& pic = m.Item(1);
    ASSERT_TRUE(pic.picture);
    EXPECT_EQ(pic.picture->Image().size(), QSize(2, 2));
    // The goal size decides, not the pixels of the image: 60 / 15 is 4, although the picture is 2
    // wide.
    EXPECT_EQ(pic.imageWidth, 4) << "60 twips";
    EXPECT_EQ(m.Item(2).imageWidth, 0) << "no goal size: natural size";
    EXPECT_EQ(m.Item(2).picture->Image().pixelColor(0, 0), QColor(Qt::red));
}

TEST(RvRtfReader, SurvivesBrokenInput)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    } cases[] = {
        {"truncated", "{\\rtf1 abc{\\b def", QStringLiteral("abcdef")},
        {"extra closing braces end the document", "{\\rtf1 a}}}} b", QStringLiteral("a")},
        {"huge numbers saturate", "{\\rtf1\\fs99999999999999999 x\\cf2147483648 y\\u99999999999?z}", QStringLiteral("xy\uffffz")},
        {"bad \\bin length takes what is left", "{\\rtf1 a\\bin99999 bc}", QStringLiteral("a")},
        {"negative \\bin", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab")},
        {"broken hex escape", "{\\rtf1 a\\'g1b\\'", QStringLiteral("ag1b")},
        {"backslash at the end", "{\\rtf1 a\\", QStringLiteral("a")},
        {"stray cell and row marks", "{\\rtf1 \\cell\\row\\nestrow\\nestcell x}", QStringLiteral("x")},
        {"unclosed field", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"t", QString()},
        {"picture without data", "{\\rtf1{\\pict\\pngblip}x}", QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        RvDocument doc;
        ASSERT_TRUE(RvRtfReader::Read(c.rtf, doc).ok) << c.name;
        EXPECT_EQ(RvPlainText::FromDocument(doc), c.text) << c.name;
    }
    // Runaway nesting and a very wide row.
    QByteArray deep = "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + "}";
    RvDocument d;
    // With 200000 open groups, the text in the innermost one must still arrive, and the closing
    // braces must bring the reader back out.
    RvRtfReader::Read(deep, d);
    EXPECT_EQ(RvPlainText::FromDocument(d), QStringLiteral("deep"));
    QByteArray wide = "{\\rtf1\\trowd";
    for (int i = 0; i < 2000; ++i)
        wide += "\\cellx" + QByteArray::number(i * 10);
    wide += "\\pard\\intbl";
    for (int i = 0; i < 2000; ++i)
        wide += " c\\cell";
    wide += "\\row}";
    RvDocument w;
    RvRtfReader::Read(wide, w);
    ASSERT_EQ(w.Main().ItemCount(), 1);
    // A row is cut off at 256 columns. The item count above shows that the text of the remaining
    // 1744 cells does not turn up as paragraphs beside the table.
    EXPECT_EQ(w.Main().Item(0).table->ColCount(), 256);
}

TEST(RvRtfReader, NotRtfIsRefused)
{
    RvDocument doc;
    EXPECT_FALSE(RvRtfReader::Read("plain text", doc).ok);
    EXPECT_FALSE(RvRtfReader::Read(QByteArray(), doc).ok);
    // A byte order mark and white space before the opening brace are skipped. The refused calls
    // before it leave the document usable for this read.
    EXPECT_TRUE(RvRtfReader::Read("\xEF\xBB\xBF \r\n{\\rtf1 x}", doc).ok);
}
