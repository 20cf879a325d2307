// Writing documents as RTF and as the native stream, and reading them back.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "RvRtfWriter.h"

namespace {
// Encodes a one-colour picture in memory, so the tests need no image files on disk. QBuffer writes
// straight into bytes. The default size is not square, so a swap of width and height on the way
// through a stream makes the images compare unequal.
QByteArray ImageBytes(const char* format, QColor colour, QSize size = QSize(3, 2))
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// A document with one of everything the renderers put into views.
RvDocument Sample()
{
    RvDocument doc;
    RvStyleSheet& s = doc.Style();
    s.HoverColor = RvRgb(0x80, 0x00, 0x80);
    RvTextStyle verse;
    verse.name = QStringLiteral("Verse numbers");
    verse.sizeHalfPt = 18;
    verse.bold = true;
    verse.vShiftPercent = 25;
    verse.color = RvRgb(0x80, 0, 0);
    verse.bidi = RvBiDi::LeftToRight;
    // The Add...Style calls return the number that items refer to. A new sheet already holds style
    // 0, which the items below use as the default look.
    const int tVerse = s.AddTextStyle(verse);
    RvTextStyle link;
    link.name = QStringLiteral("Chapter links");
    link.jump = true;
    link.underline = RvUnderline::Double;
    link.underlineColor = RvRgb(255, 0, 0);
    link.hoverColor = RvRgb(0, 0, 0x80);
    link.hoverUnderline = true;
    link.vAlign = RvVAlign::Super;
    // A system colour rather than a fixed RGB value. Plain RTF can store just red, green and blue,
    // which is why the plain round trip compares colours after RvToQColor.
    link.color = RvSysBtnFace;
    const int tLink = s.AddTextStyle(link);
    RvTextStyle greek;
    greek.fontName = QStringLiteral("Gentium");
    greek.charset = 161;
    greek.backColor = RvRgb(255, 255, 0);
    greek.charSpacing = 1;
    greek.protection = RvProtect::ReadOnlySet;
    const int tGreek = s.AddTextStyle(greek);
    RvParaStyle bible;
    bible.name = QStringLiteral("Bible Text_12_345");
    bible.rightIndent = 3;
    bible.spaceBefore = 2;
    bible.lineSpacingType = RvLineSpacing::SpaceBetween;
    bible.lineSpacing = 2;
    bible.border.style = RvBorderStyle::Dotted;
    bible.border.top = false;
    bible.backColor = RvRgb(0xE3, 0xEE, 0xFB);
    bible.tabs = {{500, RvAlign::Right}};
    bible.noWrap = true;
    const int pBible = s.AddParaStyle(bible);
    RvParaStyle rtl;
    rtl.alignment = RvAlign::Right;
    rtl.bidi = RvBiDi::RightToLeft;
    rtl.readOnly = true;
    const int pRtl = s.AddParaStyle(rtl);

    RvPart& m = doc.Main();
    m.AddCheckpoint(QStringLiteral("_HEADER_SECTION_"), "subject=Faith,level=2");
    // An empty item that opens a paragraph and still carries a tag. The native stream must keep
    // it; the plain RTF test leaves empty texts out on both sides. The items after it pass -1 as
    // the paragraph number, which continues this paragraph instead of starting another.
    m.AddText(QString(), 0, pBible, "empty start");
    m.AddCheckpoint(QString(), "_ZV_VLIDX:16");
    m.AddText(QStringLiteral("16 "), tVerse, -1);
    // Braces and backslashes are RTF syntax. Unless the writer escapes them, the reader would see
    // groups and control words in place of text.
    m.AddText(QStringLiteral("For God so loved {the} \\world\\"), 0, -1, "verse:43.3.16|modid:kjv");
    // The tag mixes quotes, braces, a percent sign, bars and a non-ASCII character in two UTF-8
    // bytes. As the style is a link, this tag has to survive plain RTF as well as the native
    // stream.
    m.AddText(QStringLiteral(" G25"), tLink, -1, "zv://[strong]?t=G25&|_STRONG_G25|_IGNORE_ 100% \"q\" {b} \xC3\xA9");
    // The last character lies outside the 16-bit range, so QString holds it as a surrogate pair,
    // and RTF, whose Unicode escapes are 16 bits wide, needs two of them for it.
    m.AddLineBreakText(QString::fromUtf8("\xCE\xB1\xCE\xB3\xCE\xAC\xCF\x80\xCE\xB7 \xF0\x9F\x98\x80"), tGreek, "greek");
    m.AddTab(-1, "tab tag");
    m.AddText(QStringLiteral("after tab"), 0, -1);
    m.AddPicture(std::make_shared<RvPicture>(ImageBytes("PNG", Qt::green), "png"), pRtl,
                 QStringLiteral("start_reading_img"), "pic tag", 30, 20);
    // Turns the picture just added into a hot one, so this must stay directly behind its
    // AddPicture call. ExpectSamePart compares styleNo and thereby notices if the kind is lost.
    m.Items.back().styleNo = RvItemHotPicture;
    m.AddPicture(std::make_shared<RvPicture>(ImageBytes("BMP", Qt::blue), "bmp"), -1);
    m.AddBreak(3, RvRgb(0xA5, 0xBF, 0xE1), "break tag");
    // No widget stands behind this control. The comparison looks at its size and its centring flag
    // and never at a widget.
    m.AddControl(nullptr, 16, 18, 0, QStringLiteral("frm"), "ctl", true);

    auto t = std::make_unique<RvTable>(3, 3);
    t->Options = RvTableOpt::HiddenGridLines | RvTableOpt::NoEditing;
    t->BestWidth = -100;
    t->CellPadding = 3;
    t->CellHSpacing = 1;
    t->VRuleWidth = 1;
    t->VRuleColor = RvRgb(200, 200, 200);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("a"), tVerse, 0, "cell tag");
    t->Cell(0, 0)->BestWidth = 35;
    t->Cell(0, 1)->Part.AddText(QStringLiteral("b"), 0, pRtl);
    t->Cell(0, 1)->Color = RvRgb(0xDA, 0xFC, 0xFA);
    t->Cell(0, 1)->VAlign = RvCellVAlign::Center;
    // The arguments are row, column, column span, row span. Cell (0,1) spans two columns and
    // covers (0,2); the merge at (1,0) spans two rows and covers (2,0). The covered cells are not
    // filled below.
    t->MergeCells(0, 1, 2, 1);
    t->Cell(1, 0)->Part.AddText(QStringLiteral("c"), 0, 0);
    t->MergeCells(1, 0, 1, 2);
    t->Cell(1, 1)->Part.AddText(QStringLiteral("d"), 0, 0);
    t->Cell(1, 1)->Part.AddCheckpoint(QStringLiteral("bkm-today"), "cp in cell");
    auto inner = std::make_unique<RvTable>(1, 2);
    inner->Cell(0, 0)->Part.AddText(QStringLiteral("day 1"), tVerse, 0, "1");
    inner->Cell(0, 1)->Part.AddText(QStringLiteral("content"), 0, 0);
    inner->Cell(0, 1)->Color = RvRgb(0xFE, 0xFD, 0xE0);
    // A table inside a cell, with text after it in the same cell, makes writer and reader return
    // from the inner table to the right place in the outer one.
    t->Cell(1, 2)->Part.AddTable(std::move(inner), 0, QStringLiteral("day"));
    t->Cell(1, 2)->Part.AddText(QStringLiteral("below inner"), 0, 0);
    t->Cell(2, 1)->Part.AddText(QStringLiteral("e"), 0, 0);
    t->Cell(2, 2)->Part.AddText(QStringLiteral("f"), 0, 0);
    m.AddTable(std::move(t), 0, QStringLiteral("bible_view_table"), "table tag");
    auto second = std::make_unique<RvTable>(1, 1);
    second->Cell(0, 0)->Part.AddText(QStringLiteral("second table"), 0, 0);
    // Follows the first table with nothing in between. The native stream must keep the two apart,
    // while plain RTF joins them.
    m.AddTable(std::move(second), 0, QStringLiteral("reading_plan_tbl_stop"));
    m.AddText(QStringLiteral("footer"), tLink, 0, "cmd:scrollToTop");
    // No item follows this checkpoint, so there is none to carry it; ExpectSamePart checks it
    // through EndCheckpoint.
    m.AddCheckpoint(QString(), "_ZV_VLIDX:-1");
    return doc;
}

// Declared ahead because parts and tables contain one another: the two comparisons call each other
// until the innermost table is done.
void ExpectSamePart(const RvPart& a, const RvPart& b, const QString& where);

// Compares the table's own settings, then its cells in pairs. The row and column counts are
// asserted first because the loops index both tables by the size of a. A failed ASSERT leaves just
// this function; the caller goes on with its next item.
void ExpectSameTable(const RvTable& a, const RvTable& b, const QString& where)
{
    ASSERT_EQ(a.RowCount(), b.RowCount()) << where.toStdString();
    ASSERT_EQ(a.ColCount(), b.ColCount()) << where.toStdString();
    EXPECT_EQ(a.Options, b.Options);
    EXPECT_EQ(a.BestWidth, b.BestWidth);
    EXPECT_EQ(a.CellPadding, b.CellPadding);
    EXPECT_EQ(a.CellHSpacing, b.CellHSpacing);
    EXPECT_EQ(a.VRuleWidth, b.VRuleWidth);
    EXPECT_EQ(a.VRuleColor, b.VRuleColor);
    for (int r = 0; r < a.RowCount(); ++r)
        for (int c = 0; c < a.ColCount(); ++c) {
            const QString at = where + QStringLiteral(" cell %1,%2").arg(r).arg(c);
            const RvCell* x = a.Cell(r, c);
            const RvCell* y = b.Cell(r, c);
            // A position may have no cell, as under a merge. Both tables must agree on that before
            // either pointer is used.
            ASSERT_EQ(x == nullptr, y == nullptr) << at.toStdString();
            if (!x)
                continue;
            EXPECT_EQ(x->ColSpan, y->ColSpan) << at.toStdString();
            EXPECT_EQ(x->RowSpan, y->RowSpan) << at.toStdString();
            EXPECT_EQ(x->Color, y->Color) << at.toStdString();
            EXPECT_EQ(x->VAlign, y->VAlign) << at.toStdString();
            // A width of zero or less in a is not compared, so b may hold another value there.
            // Sample sets this field on cell (0,0) alone, to 35.
            if (x->BestWidth > 0) {
                EXPECT_EQ(x->BestWidth, y->BestWidth) << at.toStdString();
            }
            ExpectSamePart(x->Part, y->Part, at);
        }
}

// Walks two parts item by item and goes down into tables through ExpectSameTable. The where text
// grows on the way, so a failure in the inner table of Sample is reported with a path such as
// "main table 11 cell 1,2 table 0 cell 0,1 item 0".
void ExpectSamePart(const RvPart& a, const RvPart& b, const QString& where)
{
    ASSERT_EQ(a.ItemCount(), b.ItemCount()) << where.toStdString();
    EXPECT_EQ(a.EndCheckpoint, b.EndCheckpoint) << where.toStdString();
    for (int i = 0; i < a.ItemCount(); ++i) {
        const RvItem& x = a.Item(i);
        const RvItem& y = b.Item(i);
        const std::string at = (where + QStringLiteral(" item %1").arg(i)).toStdString();
        EXPECT_EQ(x.styleNo, y.styleNo) << at;
        EXPECT_EQ(x.paraNo, y.paraNo) << at;
        EXPECT_EQ(x.text, y.text) << at;
        EXPECT_EQ(x.tag, y.tag) << at;
        EXPECT_EQ(x.startsPara, y.startsPara) << at;
        EXPECT_EQ(x.startsLine, y.startsLine) << at;
        EXPECT_EQ(x.checkpoint, y.checkpoint) << at;
        // Compares decoded pixels in one common format, so neither the encoded bytes nor the pixel
        // depth a decoder picks can cause a difference. The assert comes first because y.picture
        // is dereferenced below.
        if (x.IsPicture()) {
            ASSERT_TRUE(y.picture) << at;
            EXPECT_EQ(x.imageWidth, y.imageWidth) << at;
            EXPECT_EQ(x.imageHeight, y.imageHeight) << at;
            EXPECT_EQ(x.picture->Image().convertToFormat(QImage::Format_ARGB32),
                      y.picture->Image().convertToFormat(QImage::Format_ARGB32))
                << at;
        }
        if (x.styleNo == RvItemBreak) {
            EXPECT_EQ(x.breakWidth, y.breakWidth) << at;
            EXPECT_EQ(x.breakColor, y.breakColor) << at;
        }
        if (x.styleNo == RvItemControl) {
            EXPECT_EQ(x.controlWidth, y.controlWidth) << at;
            EXPECT_EQ(x.controlHeight, y.controlHeight) << at;
            EXPECT_EQ(x.controlCentered, y.controlCentered) << at;
        }
        if (x.table) {
            ASSERT_TRUE(y.table) << at;
            ExpectSameTable(*x.table, *y.table, where + QStringLiteral(" table %1").arg(i));
        }
    }
}

// Compares styles by position, so it suits a sheet that was taken over whole, not one merged into
// another. Names get their own check, whose failure message shows both values.
void ExpectSameSheet(const RvStyleSheet& a, const RvStyleSheet& b)
{
    ASSERT_EQ(a.TextStyleCount(), b.TextStyleCount());
    ASSERT_EQ(a.ParaStyleCount(), b.ParaStyleCount());
    for (int i = 0; i < a.TextStyleCount(); ++i) {
        EXPECT_TRUE(a.Text(i).SameAs(b.Text(i))) << "text style " << i;
        EXPECT_EQ(a.Text(i).name, b.Text(i).name);
    }
    for (int i = 0; i < a.ParaStyleCount(); ++i) {
        EXPECT_TRUE(a.Para(i).SameAs(b.Para(i))) << "paragraph style " << i;
        EXPECT_EQ(a.Para(i).name, b.Para(i).name);
    }
    EXPECT_EQ(a.HoverColor, b.HoverColor);
}
}

TEST(RvRtfWriter, NativeStreamRoundTripKeepsEverything)
{
    const RvDocument doc = Sample();
    const QByteArray native = RvRtfWriter::WriteNative(doc);
    RvDocument back;
    RvRtfReadOptions opt;
    // With Replace the document takes over the sheet of the stream, so style numbers stay the same
    // and ExpectSamePart can compare them directly.
    opt.nativeStyles = RvNativeStyles::Replace;
    const RvRtfReadResult r = RvRtfReader::Read(native, back, nullptr, opt);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.native);
    ExpectSameSheet(doc.Style(), back.Style());
    ExpectSamePart(doc.Main(), back.Main(), QStringLiteral("main"));
    // Comparing bytes also reaches what the helpers leave out, such as item names, as far as the
    // stream carries it.
    EXPECT_EQ(RvRtfWriter::WriteNative(back), native) << "native -> document -> native is stable";
}

TEST(RvRtfWriter, NativeStreamMergesIntoAnotherSheetByEqualStyles)
{
    const RvDocument doc = Sample();
    RvDocument target;
    // Occupies text style 1, a number the incoming document uses for its verse style. The merge
    // therefore has to renumber the incoming items; taking their numbers over unchanged would make
    // verse numbers italic.
    RvTextStyle unrelated;
    unrelated.italic = true;
    target.Style().AddTextStyle(unrelated);
    target.Main().AddText(QStringLiteral("kept"), 1, 0);
    RvRtfReader::Read(RvRtfWriter::WriteNative(doc), target, nullptr, {});
    // Asserted because the loop reads item i + 1: the item "kept" stays in front and shifts the
    // incoming ones by one.
    ASSERT_EQ(target.Main().ItemCount(), doc.Main().ItemCount() + 1);
    for (int i = 0; i < doc.Main().ItemCount(); ++i) {
        const RvItem& x = doc.Main().Item(i);
        const RvItem& y = target.Main().Item(i + 1);
        // Other kinds of item keep a marker such as RvItemBreak in styleNo, which is no index into
        // the text styles.
        if (!x.IsText())
            continue;
        EXPECT_TRUE(doc.Style().Text(x.styleNo).SameAs(target.Style().Text(y.styleNo))) << i;
        EXPECT_EQ(doc.Style().Text(x.styleNo).name, target.Style().Text(y.styleNo).name) << i;
        EXPECT_EQ(doc.Style().Para(x.paraNo).name, target.Style().Para(y.paraNo).name) << i;
        EXPECT_EQ(x.tag, y.tag) << i;
    }
    EXPECT_TRUE(target.Style().Text(1).italic) << "the sheet's own styles keep their numbers";
}

TEST(RvRtfWriter, PlainRtfRoundTripKeepsTextLooksLinksCheckpointsTablesPictures)
{
    const RvDocument doc = Sample();
    const QByteArray rtf = RvRtfWriter::Write(doc);
    EXPECT_FALSE(rtf.contains("\\zv")) << "plain RTF has no native groups";
    RvDocument back;
    ASSERT_TRUE(RvRtfReader::Read(rtf, back).ok);

    // Every text item keeps its look and, for links, its tag.
    std::vector<std::pair<const RvPart*, int>> a, b;
    // RvForEachItem hands out a non-const part. The lambda merely reads, so the document stays
    // unchanged.
    RvDocument& d = const_cast<RvDocument&>(doc);
    // Flattens both documents into lists of part and index, because a text inside a cell belongs
    // to another part than the main one. This lets texts be paired in reading order even though
    // the table structure differs after plain RTF. The stored pointers need both documents to stay
    // unmodified.
    RvForEachItem(d.Main(), false, [&](RvPart& p, int i) { if (!p.Item(i).text.isEmpty()) a.push_back({&p, i}); return true; });
    RvForEachItem(back.Main(), false, [&](RvPart& p, int i) { if (!p.Item(i).text.isEmpty()) b.push_back({&p, i}); return true; });
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        const RvItem& x = a[k].first->Item(a[k].second);
        const RvItem& y = b[k].first->Item(b[k].second);
        EXPECT_EQ(x.text, y.text);
        const RvTextStyle& sx = doc.Style().Text(x.styleNo);
        const RvTextStyle& sy = back.Style().Text(y.styleNo);
        EXPECT_EQ(sx.bold, sy.bold) << k;
        EXPECT_EQ(sx.underline, sy.underline) << k;
        EXPECT_EQ(sx.vAlign, sy.vAlign) << k;
        EXPECT_EQ(sx.sizeHalfPt, sy.sizeHalfPt) << k;
        EXPECT_EQ(sx.fontName, sy.fontName) << k;
        EXPECT_EQ(sx.charset, sy.charset) << k;
        EXPECT_EQ(sx.jump, sy.jump) << k;
        EXPECT_EQ(RvToQColor(sx.color), RvToQColor(sy.color)) << k;
        if (sx.jump) {
            EXPECT_EQ(x.tag, y.tag) << k;
        }
    }
    ASSERT_TRUE(back.Main().Item(0).checkpoint.has_value());
    EXPECT_EQ(back.Main().Item(0).checkpoint->name, QStringLiteral("_HEADER_SECTION_"));
    int tables = 0, pictures = 0;
    RvForEachItem(back.Main(), true, [&](RvPart& p, int i) { pictures += p.Item(i).IsPicture(); return true; });
    // Looks at the top level alone, so the table nested in a cell does not add to the count.
    for (const RvItem& it : back.Main().Items)
        tables += it.table != nullptr;
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(tables, 1) << "two adjacent tables read as one in plain RTF";
    const RvTable& t = *std::find_if(back.Main().Items.begin(), back.Main().Items.end(),
                                     [](const RvItem& it) { return it.table != nullptr; })->table;
    // RTF describes tables as a run of rows, so the rows of the second table land below those of
    // the first, and the cells checked here keep their row and column.
    EXPECT_EQ(t.Cell(0, 1)->ColSpan, 2);
    EXPECT_EQ(t.Cell(1, 0)->RowSpan, 2);
    EXPECT_EQ(t.Cell(0, 1)->Color, RvRgb(0xDA, 0xFC, 0xFA));
}

TEST(RvRtfWriter, SelectionOfAPart)
{
    RvDocument doc;
    doc.Main().AddText(QStringLiteral("first"), 0, 0);
    doc.Main().AddText(QStringLiteral("second"), 0, 0);
    doc.Main().AddText(QStringLiteral("third"), 0, -1);
    RvDocument back;
    // The range runs from item 0, offset 2, to item 2, offset 3. It cuts "first" to "rst" and
    // "third" to "thi" and takes "second" whole. "third" was added with paragraph -1, so it
    // continues the line of "second", and the one line break falls after "rst".
    RvRtfReader::Read(RvRtfWriter::WriteRange(doc, doc.Main(), 0, 2, 2, 3), back);
    EXPECT_EQ(RvPlainText::FromDocument(back), QStringLiteral("rst\r\nsecondthi"));
}
