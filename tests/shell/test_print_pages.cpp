// The page maker on its own: documents printed to PDF and read back with poppler's tools,
// copies of documents for printing, margins that leave no room.
#include <gtest/gtest.h>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QTextDocument>
#include "RvPrint.h"
#include "RvReader.h"
#include "TestEnv.h"
#include "zvLabelCheckBox.h"

namespace {

// Runs a poppler tool and hands back its standard output as text. A tool that does not start or
// finish within 30 seconds records a failure, but the test goes on with whatever output there is.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
int PdfPages(const QString& pdf)
{
    // Without a "Pages:" line the answer is -1, which cannot be mistaken for a page count.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
// One page's text (1-based), or the whole document's with page 0.
QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The closing "-" makes pdftotext write to standard output, where RunTool reads it, instead of
    // to a file beside the PDF.
    return RunTool("pdftotext", args << pdf << "-");
}
// The left edge (points) of the first word on a page that matches.
double WordX(const QString& pdf, int page, const QString& word)
{
    const QString html = RunTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // With -bbox each word stands in an element that carries its box. The pattern captures xMin,
    // skips the rest of the tag and asks for "<" straight after the word, so "Line1" does not
    // match "Line12".
    const auto m = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>") +
                                      QRegularExpression::escape(word) + "<")
                       .match(html);
    // A word that is not found gives -1, which fails the callers' lower bounds.
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& file, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(o);
    return printer;
}

// A reader with numbered paragraphs "Line1 ..." of 12-point text.
void Fill(RvReader& reader, int paragraphs)
{
    RvStyleSheet& s = reader.Style();
    // Sizes count half points, so 24 is 12 points. Set before Format so that the layout is made
    // with it.
    s.TextStyles[0].sizeHalfPt = 24;
    for (int i = 1; i <= paragraphs; ++i)
        reader.Document().Main().AddText(QStringLiteral("Line%1 of the printed text").arg(i), 0, 0);
    reader.Format();
}

} // namespace

TEST(PrintPages, LongDocumentBreaksBetweenLinesAndKeepsEveryLineOnce)
{
    RvReader reader;
    Fill(reader, 150);
    RvPrint maker;
    maker.SetSource(&reader);
    const QString pdf = ZvTest::MakeTempDir("print") + "/long.pdf";
    auto printer = PdfPrinter(pdf);
    // The range 0, 0 prints the whole document, as the comparison with PagesCount below shows.
    ASSERT_TRUE(maker.Print(*printer, 0, 0, QStringLiteral("Zelvora")));
    // The printer is let go before poppler opens the file, so that the PDF is complete.
    printer.reset();
    const int pages = PdfPages(pdf);
    EXPECT_GT(pages, 2);
    EXPECT_EQ(pages, maker.PagesCount());
    const QString all = PdfText(pdf);
    // The white space asked for after the number keeps "Line1" from being counted in "Line10" or
    // "Line149". A count of exactly one finds a line lost at a page break as well as one printed
    // on both pages.
    for (int i : {1, 2, 75, 149, 150})
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bLine%1\\s+of\\s+the\\s+printed\\s+text").arg(i))), 1) << i;
    // Nothing reaches into the margins (A4 is 841.89 points high, the margins 20 mm).
    const QString boxes = RunTool("pdftotext", {"-bbox", pdf, "-"});
    // The coordinates grow downwards from the top of the page, so the highest word has the
    // smallest yMin. Both start values are replaced by the first word found.
    double lowest = 0, highest = 1e9;
    for (const auto& m : QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\"")).globalMatch(boxes)) {
        highest = std::min(highest, m.captured(1).toDouble());
        lowest = std::max(lowest, m.captured(2).toDouble());
    }
    // 20 mm are 56.69 points, so with a point of tolerance the words must lie between 55.69 and
    // 786.20.
    EXPECT_GE(highest, 20 * 72 / 25.4 - 1);
    EXPECT_LE(lowest, 841.89 - 20 * 72 / 25.4 + 1);
    // The last line of page 1 and the first of page 2 follow each other.
    const QString p2 = PdfText(pdf, 2);
    // If page 2 begins with Line48, page 1 has to contain "Line47 ". The space after the number
    // keeps a longer number from matching.
    const int firstOn2 = QRegularExpression(QStringLiteral("Line(\\d+)")).match(p2).captured(1).toInt();
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("Line%1 ").arg(firstOn2 - 1)));
}

TEST(PrintPages, MarginsAndOrientationReachThePaper)
{
    struct Case {
        const char* name;
        QPageLayout::Orientation orientation;
        double left;
        bool mirror;
    };
    for (const Case& c : {Case{"portrait, 20 mm", QPageLayout::Portrait, 20, false},
                          Case{"landscape, 50 mm", QPageLayout::Landscape, 50, false},
                          Case{"mirrored, 10 mm left 40 right", QPageLayout::Portrait, 10, true}}) {
        SCOPED_TRACE(c.name);
        RvReader reader;
        Fill(reader, 120);
        RvPrint maker;
        maker.SetSource(&reader);
        maker.LeftMarginMM = c.left;
        // The unequal margins of the mirrored case make the swap on page 2 visible.
        maker.RightMarginMM = c.mirror ? 40 : 20;
        maker.MirrorMargins = c.mirror;
        const QString pdf = ZvTest::MakeTempDir("print") + "/margins.pdf";
        auto printer = PdfPrinter(pdf, c.orientation);
        ASSERT_TRUE(maker.Print(*printer, 0, 0, QStringLiteral("Zelvora")));
        printer.reset();
        const QString info = RunTool("pdfinfo", {pdf});
        // pdfinfo gives the width first, so a first number larger than the second means landscape.
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        const bool wide = size.captured(1).toDouble() > size.captured(2).toDouble();
        EXPECT_EQ(wide, c.orientation == QPageLayout::Landscape);
        const double mmToPt = 72 / 25.4;
        const QString word1 = QRegularExpression(QStringLiteral("Line\\d+")).match(PdfText(pdf, 1)).captured(0);
        // The text starts at the margin, past the document's own small inner margin.
        const double x1 = WordX(pdf, 1, word1);
        // The inner margin may add up to 6 points: for 20 mm the word starts from 56.69 to below
        // 62.69, for 50 mm from 141.73 to below 147.73.
        EXPECT_GE(x1, c.left * mmToPt);
        EXPECT_LT(x1, c.left * mmToPt + 6);
        // With mirrored margins page 2 has the right margin on its left: 40 mm, or 113.39 points,
        // instead of the 10 mm of page 1.
        if (c.mirror) {
            const QString word2 = QRegularExpression(QStringLiteral("Line\\d+")).match(PdfText(pdf, 2)).captured(0);
            const double x2 = WordX(pdf, 2, word2);
            EXPECT_GE(x2, 40 * mmToPt);
            EXPECT_LT(x2, 40 * mmToPt + 6);
        }
    }
}

TEST(PrintPages, MarginsThatLeaveNoRoomAreClamped)
{
    struct Case {
        const char* name;
        double top, bottom, left, right;
    };
    // A4 measures 210 x 297 mm, so 150 + 150 uses more than the height and 110 + 110 more than the
    // width.
    for (const Case& c : {Case{"no height left", 150, 150, 20, 20}, Case{"no width left", 20, 20, 110, 110},
                          Case{"negative", -10, -10, -5, -5}, Case{"past the paper", 1e6, 1e6, 1e6, 1e6}}) {
        SCOPED_TRACE(c.name);
        RvReader reader;
        Fill(reader, 30);
        RvPrint maker;
        maker.SetSource(&reader);
        maker.TopMarginMM = c.top;
        maker.BottomMarginMM = c.bottom;
        maker.LeftMarginMM = c.left;
        maker.RightMarginMM = c.right;
        const QString pdf = ZvTest::MakeTempDir("print") + "/clamped.pdf";
        auto printer = PdfPrinter(pdf);
        // Formatting alone is enough to ask for the page and print rectangles. The upper limit
        // catches a sliver of an area that would spread 30 paragraphs over a huge number of pages.
        const int pages = maker.FormatPages(*printer);
        EXPECT_GE(pages, 1);
        EXPECT_LT(pages, 200);
        const QRect area = maker.PrintArea(1);
        // However large the margins are, at least an eleventh of the page must be left in each
        // direction: 100 units of a page 1100 high.
        EXPECT_GE(area.height(), maker.PageRect().height() / 11);
        EXPECT_GE(area.width(), maker.PageRect().width() / 11);
        EXPECT_TRUE(maker.PageRect().contains(area));
        ASSERT_TRUE(maker.Print(*printer, 0, 0, QStringLiteral("Zelvora")));
        printer.reset();
        // The last paragraph being there shows that the text was printed to its end.
        EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Line30")));
    }
}

TEST(PrintPages, CopiesTakeTheSelectionOrDropMarkedSections)
{
    RvReader reader;
    RvPart& main = reader.Document().Main();
    // Checkpoints take no item of their own: the four texts are items 0 to 3, which is why "Alpha
    // beta" is item 1 in the selections below.
    main.AddCheckpoint(QStringLiteral("_HEADER_SECTION_"));
    main.AddText(QStringLiteral("Header text"), 0, 0);
    main.AddCheckpoint(QStringLiteral("_BODY_"));
    main.AddText(QStringLiteral("Alpha beta"), 0, 0);
    main.AddText(QStringLiteral("Gamma delta"), 0, 0);
    main.AddCheckpoint(QStringLiteral("_FOOTER_SECTION_"));
    main.AddText(QStringLiteral("Footer text"), 0, 0);
    reader.Style().TextStyles[0].protection = RvProtect::ReadOnlySet;
    reader.Format();
    auto texts = [](const RvDocument& doc) {
        QStringList out;
        for (const RvItem& it : doc.Main().Items)
            out << it.text;
        return out;
    };

    QObject owner;
    RvDocument copy;
    RvCopyForPrint(reader, false, copy, &owner);
    // A section runs from its checkpoint to the next one, or to the end of the document. Deleting
    // it again finds nothing and returns false.
    EXPECT_TRUE(RvDeleteSection(copy, QStringLiteral("_HEADER_SECTION_")));
    EXPECT_TRUE(RvDeleteSection(copy, QStringLiteral("_FOOTER_SECTION_")));
    EXPECT_FALSE(RvDeleteSection(copy, QStringLiteral("_FOOTER_SECTION_")));
    EXPECT_EQ(texts(copy), (QStringList{"Alpha beta", "Gamma delta"}));
    // The copy's styles are its own: sizing them leaves the reader's alone.
    copy.Style().TextStyles[0].sizeHalfPt = 60;
    EXPECT_EQ(reader.Style().TextStyles[0].sizeHalfPt, 20);

    // Offset 6 in "Alpha beta" is just before "beta", and offset 5 in "Gamma delta" just after
    // "Gamma", so the end is exclusive.
    reader.SetSelection(RvHit{&main, 1, 6}, RvHit{&main, 2, 5});
    // The copy is used a second time here; its earlier contents have to be replaced, not added to.
    RvCopyForPrint(reader, true, copy, &owner);
    EXPECT_EQ(texts(copy), (QStringList{"beta", "Gamma"}));
    // "beta" was cut out of the middle of a line, yet it must open a paragraph in the copy, and
    // the source's read-only protection must not come along.
    EXPECT_TRUE(copy.Main().Items[0].startsPara);
    EXPECT_EQ(copy.Style().TextStyles[0].protection, 0);
    // Selected backwards, the same text.
    reader.SetSelection(RvHit{&main, 2, 5}, RvHit{&main, 1, 6});
    RvCopyForPrint(reader, true, copy, &owner);
    EXPECT_EQ(texts(copy), (QStringList{"beta", "Gamma"}));
}

TEST(PrintPages, EmbeddedCheckBoxPrintsAsItsPictureAndStaysInItsReader)
{
    RvReader reader;
    auto* box = new TLabelCheckBox(reader.viewport());
    box->setText(QStringLiteral("Finished"));
    box->SetChecked(true);
    reader.Document().Main().AddText(QStringLiteral("Reading for today"), 0, 0);
    reader.Document().Main().AddControl(box, 120, 18, 0);
    reader.Format();

    // The copy goes into a second reader, which is the one printed, while the live check box stays
    // a child of the first reader's viewport.
    RvReader copyReader;
    QObject owner;
    RvCopyForPrint(reader, false, copyReader.Document(), &owner);
    copyReader.Format();
    RvPrint maker;
    maker.SetSource(&copyReader);
    const QString pdf = ZvTest::MakeTempDir("print") + "/control.pdf";
    auto printer = PdfPrinter(pdf);
    ASSERT_TRUE(maker.Print(*printer, 0, 0, QStringLiteral("Zelvora")));
    printer.reset();
    // Events posted while printing are handled first, so that the check of the box's parent sees
    // the final state.
    QCoreApplication::processEvents();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Reading for today")));
    // pdftotext finds the label only if it was drawn as text.
    EXPECT_TRUE(text.contains(QStringLiteral("Finished")));
    EXPECT_EQ(box->parentWidget(), reader.viewport());
}

TEST(PrintPages, CopiesComeCollatedOrPageByPage)
{
    for (bool collate : {true, false}) {
        SCOPED_TRACE(collate ? "collated" : "page by page");
        RvReader reader;
        Fill(reader, 150);
        RvPrint maker;
        maker.SetSource(&reader);
        const QString pdf = ZvTest::MakeTempDir("print") + "/copies.pdf";
        auto printer = PdfPrinter(pdf);
        printer->setCopyCount(2);
        printer->setCollateCopies(collate);
        // Pages 1 to 2 in two copies give four pages: 1 2 1 2 when collated, 1 1 2 2 when not.
        // Line1 stands on page 1 only, so it tells on the second and third sheets which order was
        // used.
        ASSERT_TRUE(maker.Print(*printer, 1, 2, QStringLiteral("Zelvora")));
        printer.reset();
        ASSERT_EQ(PdfPages(pdf), 4);
        const bool secondIsFirstAgain = PdfText(pdf, 2).contains(QRegularExpression(QStringLiteral("\\bLine1\\s")));
        EXPECT_EQ(secondIsFirstAgain, !collate);
        EXPECT_TRUE(PdfText(pdf, 3).contains(QRegularExpression(QStringLiteral("\\bLine1\\s"))) == collate);
    }
}
