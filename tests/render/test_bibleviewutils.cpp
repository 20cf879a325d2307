// The small document and view operations the panes share: emptiness, tagged checkpoints
// in table cells, column widths, private style copies, picture fitting and trimming.
#include <gtest/gtest.h>
#include <QScrollBar>
#include "../modules/KindFixtures.h"
#include "BibleRenderFixtures.h"
#include "RvReader.h"
#include "TCommentary.h"

using namespace BibleRender;

namespace {

// A view of a fixed size over a document of its own.
class FakeView : public TRvView {
public:
    // The styles are copied from the data module, so a view can be filled with Bible style numbers
    // without touching the shared sheet.
    RvDocument Doc{dataMod().CopyBibleStyle()};
    // Format only counts its calls here and lays nothing out, so a test can check that filling the
    // view asked for a new layout.
    int Formats = 0;
    QImage Background;
    RvReadHyperlinkHook Links;
    RvDocument& Document() override { return Doc; }
    void Format() override { ++Formats; }
    // The picture cases depend on these three sizes: fitting leaves 420 - 15 - 5 = 400 for the
    // width and 320 - 15 - 5 = 300 for the height.
    int ClientWidth() const override { return 420; }
    int ClientHeight() const override { return 320; }
    int VScrollBarWidth() const override { return 15; }
    // Reports success for whatever item it is given, so real scrolling has to be tested on an
    // RvReader instead.
    bool ScrollToItem(const RvPart*, int) override { return true; }
    QImage BackgroundPicture() const override { return Background; }
    void SetBackgroundPicture(const QImage& image) override { Background = image; }
    RvReadHyperlinkHook& HyperlinkReader() override { return Links; }
};

// Only the pixel size matters to the callers; the gray fill just gives the image defined contents.
std::shared_ptr<const RvPicture> Picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return RvPicture::FromImage(image);
}

} // namespace

// A document counts as empty with no items or with a single empty text item. A second empty item
// makes two lines, which is already content.
TEST(BibleViewUtils, EmptyEditors)
{
    RvDocument doc;
    EXPECT_TRUE(RvBibleUtil::IsEditorEmpty(doc));
    doc.Main().AddText(QString(), 0, 0);
    EXPECT_TRUE(RvBibleUtil::IsEditorEmpty(doc));
    doc.Main().AddText(QString(), 0, 0);
    EXPECT_FALSE(RvBibleUtil::IsEditorEmpty(doc));
    RvDocument picture;
    picture.Main().AddPicture(Picture(4, 4), 0);
    EXPECT_FALSE(RvBibleUtil::IsEditorEmpty(picture)) << "a lone picture is content";
}

// The part argument goes in as the place to start searching and comes back as the part that holds
// the match, which may be a table cell.
TEST(BibleViewUtils, CheckpointsInsideTableCells)
{
    RvDocument doc;
    doc.Main().AddText(QStringLiteral("a"), 0, 0);
    auto t = std::make_unique<RvTable>(2, 2);
    t->Cell(1, 1)->Part.AddText(QStringLiteral("b"), 0, 0);
    // Added after the cell's only item, so it belongs to no item and is found at index 1, the
    // cell's item count.
    t->Cell(1, 1)->Part.AddCheckpoint(QString(), "_ZV_VLIDX:7");
    // Taken before the table is handed over. Moving the unique_ptr changes the owner but not the
    // table's address, so the pointer can still be compared afterwards.
    RvPart* cell = &t->Cell(1, 1)->Part;
    doc.Main().AddTable(std::move(t));

    RvPart* part = &doc.Main();
    const TCheckpointRef found = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:7", part);
    ASSERT_TRUE(found);
    EXPECT_EQ(part, cell);
    EXPECT_EQ(found.ItemNo, 1) << "the end checkpoint of the cell";

    // On a miss the result is false and the caller's part pointer stays as it was.
    RvPart* unchanged = &doc.Main();
    EXPECT_FALSE(RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:8", unchanged));
    EXPECT_EQ(unchanged, &doc.Main());
}

TEST(BibleViewUtils, ColumnWidthsSkipMergedRows)
{
    RvDocument doc;
    auto t = std::make_unique<RvTable>(2, 3);
    t->MergeCells(0, 0, 2, 1);  // the first row merges two cells
    // Only row 1 has a cell for each of the three columns, so it is the row the widths must come
    // from: 10, 20 and 30.
    for (int c = 0; c < 3; ++c)
        t->Cell(1, c)->BestWidth = 10 * (c + 1);
    // The document owns the table after AddTable; this plain pointer is for looking at the cells
    // later.
    RvTable* table = t.get();
    doc.Main().AddText(QStringLiteral("x"), 0, 0);
    doc.Main().AddTable(std::move(t));

    QString widths = QStringLiteral("unchanged");
    RvBibleUtil::GetTableColumnWidths(doc, 0, widths);
    EXPECT_EQ(widths, "unchanged") << "item 0 is no table";
    RvBibleUtil::GetTableColumnWidths(doc, 1, widths);
    EXPECT_EQ(widths, "10|20|30");

    // The number of values is checked before any cell is written, so a short list leaves even the
    // first two columns alone.
    RvBibleUtil::SetTableColumnWidths(doc, 1, QStringLiteral("5|6"));
    EXPECT_EQ(table->Cell(1, 0)->BestWidth, 10) << "fewer values than columns change nothing";
    // Each value is applied to its own column, so the 0 in the middle skips column 1 without
    // stopping the 7 from reaching column 2.
    RvBibleUtil::SetTableColumnWidths(doc, 1, QStringLiteral("5|0|7"));
    EXPECT_EQ(table->Cell(1, 0)->BestWidth, 5);
    EXPECT_EQ(table->Cell(1, 1)->BestWidth, 20) << "0 keeps the width";
    EXPECT_EQ(table->Cell(1, 2)->BestWidth, 7);
    EXPECT_THROW(RvBibleUtil::SetTableColumnWidths(doc, 1, QStringLiteral("5|x|7")), EConvertError);
}

TEST(BibleViewUtils, PrivateStyleCopies)
{
    RvDocument doc(dataMod().CopyBibleStyle());
    RvPart& main = doc.Main();
    main.AddText(QStringLiteral("a"), 3, 6);
    main.AddText(QStringLiteral("b"), 3, -1);
    main.AddText(QStringLiteral("c"), 8, -1);
    // Copies are appended to the style sheet, so the counts before the call are the numbers that
    // the first copies will get.
    const int texts = doc.Style().TextStyleCount();
    const int paras = doc.Style().ParaStyleCount();
    // Starts at item 1 with a text-style limit of 5: style 3 is below it and is copied, style 8 is
    // not. Exactly one text style is added.
    RvBibleUtil::CloneItemStyles(doc, main, 1, paras, 5);
    EXPECT_EQ(main.Item(0).styleNo, 3) << "before the range";
    EXPECT_EQ(main.Item(1).styleNo, texts) << "one copy of style 3";
    EXPECT_EQ(main.Item(2).styleNo, 8) << "at or above the text-style limit";
    EXPECT_EQ(main.Item(1).paraNo, paras);
    EXPECT_EQ(doc.Style().TextStyleCount(), texts + 1);
    EXPECT_TRUE(doc.Style().Text(texts).SameAs(doc.Style().Text(3)));
}

TEST(BibleViewUtils, PicturesFitTheWindow)
{
    // Both sides have to fit and the smaller scale wins: 800 x 400 becomes 400 x 200, while 800 x
    // 800 is held to 300 by the height. A width of 0 means that no size was stored and the picture
    // keeps its own.
    struct Case {
        QByteArray tag;
        int w, h;
        int mode;
        bool allowed;
        int width;  // after fitting
    } cases[] = {
        {"", 16, 16, 1, true, 0},                 // icons stay at their size
        {"autosize=1", 16, 16, 2, true, 16},      // unless asked
        {"", 800, 400, 2, true, 400},             // 420 - 15 - 5
        {"", 800, 800, 1, true, 300},             // the height (320 - 15 - 5) decides
        {"", 800, 400, 2, false, 0},              // the module forbids it
        {"autosize=1", 800, 400, 2, false, 400},  // except where the picture asks
        {"autosize=0", 800, 400, 2, true, 0},
    };
    // This commentary switches resizing off in its own settings. Passing a null module instead
    // means there is no such ban.
    const QString path = KindTest::MakeCommentaryFile({}, {{"type", "2"}, {"images.allow.autoresize", "0"}});
    auto forbidding = KindTest::OpenAs<TCommentary>(path);
    for (const Case& c : cases) {
        FakeView view;
        view.Doc.Main().AddPicture(Picture(c.w, c.h), 0, QString(), c.tag);
        RvBibleUtil::AutoSizeImages(view, c.allowed ? nullptr : forbidding.get(), c.mode);
        EXPECT_EQ(view.Doc.Main().Item(0).imageWidth, c.width) << c.tag.constData() << " " << c.w << " " << c.mode;
    }
    // Starts with an explicit size of 100 x 50, so that clearing it can be told from never having
    // set one.
    FakeView sized;
    sized.Doc.Main().AddPicture(Picture(800, 400), 0);
    sized.Doc.Main().Item(0).imageWidth = 100;
    sized.Doc.Main().Item(0).imageHeight = 50;
    EXPECT_TRUE(RvBibleUtil::AutoSizeImages(sized, nullptr, 0));
    EXPECT_EQ(sized.Doc.Main().Item(0).imageWidth, 0) << "mode 0 gives the natural size back";

    // The autosize tag counts only on pictures: this text item asks for 1 and still gets 2.
    RvPart part;
    part.AddText(QStringLiteral("x"), 0, 0, "autosize=1");
    EXPECT_EQ(RvBibleUtil::PictureAutosizeMode(part, 0), 2) << "not a picture";
}

// Lines are removed from the end until one has visible text, and spaces alone do not count as
// text. The first item is kept even when it is empty, so the part never ends up without a line.
TEST(BibleViewUtils, TrailingEmptyLines)
{
    RvPart part;
    part.AddText(QStringLiteral("text"), 0, 0);
    part.AddText(QStringLiteral("  "), 0, 0);
    part.AddText(QString(), 0, 0);
    RvBibleUtil::DeleteTrailingEmptyLines(part);
    EXPECT_EQ(part.ItemCount(), 1);
    RvPart lone;
    lone.AddText(QString(), 0, 0);
    RvBibleUtil::DeleteTrailingEmptyLines(lone);
    EXPECT_EQ(lone.ItemCount(), 1) << "one empty line stays";
}

TEST(BibleViewUtils, FillingViews)
{
    FakeView view;
    view.Doc.Main().AddText(QStringLiteral("old"), 0, 0);
    // The old item must be gone afterwards, as the plain text has to equal the new text exactly.
    RvBibleUtil::ShowText(view, QStringLiteral("hello"));
    EXPECT_EQ(RvPlainText::FromDocument(view.Doc), "hello");
    EXPECT_EQ(view.Formats, 1);
    // Input that is not RTF is reported by the return value, not by an exception.
    EXPECT_FALSE(RvBibleUtil::ShowRtf(view, "not rtf"));
    EXPECT_TRUE(RvBibleUtil::ShowRtf(view, "{\\rtf1 one {\\field{\\*\\fldinst HYPERLINK \"zv://x\"}{\\fldrslt two}}}"));
    EXPECT_EQ(RvPlainText::FromDocument(view.Doc), "one two");

    // Set before the HTML is added, to show that HTML without a background of its own leaves the
    // view's picture in place.
    view.Background = QImage(8, 8, QImage::Format_RGB32);
    RvBibleUtil::AddHtml(view, "<p>three <a href=\"zv://bible.*?id=43.3.16\">four</a></p>");
    ASSERT_TRUE(view.Links) << "a view without a link reader gets the data module's";
    // The link address must arrive unchanged in an item's tag. The loop looks at all items, so the
    // check does not depend on where the link lands.
    bool tagged = false;
    for (const RvItem& item : view.Doc.Main().Items)
        tagged |= item.tag == "zv://bible.*?id=43.3.16";
    EXPECT_TRUE(tagged);
    EXPECT_FALSE(view.Background.isNull());
}

TEST(BibleViewUtils, ScrollingAReaderToACheckpoint)
{
    RvReader reader;
    RvPart& main = reader.Document().Main();
    for (int i = 0; i < 200; ++i)
        main.AddText(QStringLiteral("line %1").arg(i), 0, 0);
    main.Item(150).checkpoint = RvCheckpoint{QString(), "_ZV_VLIDX:150"};
    reader.resize(300, 200);
    reader.show();
    // Scrolling needs the positions of the laid-out lines, so this comes after the text and the
    // size are set and before ScrollToCheckpoint.
    reader.Format();
    TRvViewOf<RvReader> view(reader);
    RvPart* part = &reader.Document().Main();
    const TCheckpointRef found = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:150", part);
    ASSERT_TRUE(found);
    EXPECT_TRUE(RvBibleUtil::ScrollToCheckpoint(view, found.Checkpoint));
    EXPECT_GT(reader.ScrollY(), 0);
    // Belongs to no item of the document, so there is no place to scroll to and the call returns
    // false.
    RvCheckpoint elsewhere;
    EXPECT_FALSE(RvBibleUtil::ScrollToCheckpoint(view, &elsewhere));
    EXPECT_EQ(view.ClientWidth(), reader.viewport()->width());
}
