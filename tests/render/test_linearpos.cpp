// Linear character positions over documents with paragraphs, line breaks, pictures,
// tabs and tables (empty and nested cells), and the caret and selection in a view.
#include <gtest/gtest.h>
#include <functional>
#include "RvEditor.h"
#include "RvReaderAccess.h"
#include "zvRVLinearW.h"

namespace {
std::shared_ptr<const RvPicture> Dot()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    return RvPicture::FromImage(img);
}

std::unique_ptr<RvTable> Table(int rows, int cols, std::initializer_list<const char*> cells)
{
    auto t = std::make_unique<RvTable>(rows, cols);
    int i = 0;
    for (const char* text : cells) {
        if (*text)
            t->Cell(i / cols, i % cols)->Part.AddText(QString::fromUtf8(text), 0, 0);
        ++i;
    }
    return t;
}

struct DocCase {
    const char* name;
    std::function<void(RvPart&)> build;
    const char* linear;  // "\r" for line breaks
    // A place inside an empty cell: no item stands there, it maps to the next cell.
    int insideEmptyCell = -1;
};

const DocCase kDocs[] = {
    {"two paragraphs", [](RvPart& m) {
         m.AddText(QStringLiteral("ab"), 0, 0);
         m.AddText(QStringLiteral("cd"), 0, 0);
     }, "ab\rcd"},
    {"picture inside a line", [](RvPart& m) {
         m.AddText(QStringLiteral("a"), 0, 0);
         m.AddPicture(Dot());
         m.AddText(QStringLiteral("b"), 0, -1);
     }, "a b"},
    {"table after a paragraph", [](RvPart& m) {
         m.AddText(QStringLiteral("p"), 0, 0);
         m.AddTable(Table(1, 2, {"x", "y"}));
     }, "p\r\rx\ry\r"},
    {"table first, then text", [](RvPart& m) {
         m.AddTable(Table(2, 1, {"x", "yz"}));
         m.AddText(QStringLiteral("after"), 0, 0);
     }, "\rx\ryz\r\rafter"},
    {"empty and merged cells", [](RvPart& m) {
         auto t = Table(2, 2, {"a", "", "c", "d"});
         t->MergeCells(1, 0, 2, 1);
         m.AddTable(std::move(t));
     }, "\ra\r\rc\rd\r", 3},
    {"nested table and tab", [](RvPart& m) {
         m.AddText(QStringLiteral("t"), 0, 0);
         m.AddTab();
         m.AddText(QStringLiteral("u"), 0, -1);
         auto outer = Table(1, 2, {"o", ""});
         outer->Cell(0, 1)->Part.AddTable(Table(1, 1, {"in"}));
         m.AddTable(std::move(outer));
     }, "t\tu\r\ro\r\rin\r\r"},
    {"line break and empty item", [](RvPart& m) {
         m.AddText(QStringLiteral("ab"), 0, 0);
         m.AddLineBreakText(QStringLiteral("c"), 0);
         m.AddText(QString(), 0, -1);
         m.AddBreak();
         m.AddText(QStringLiteral("d"), 0, 0);
     }, "ab\rc\r \rd"},
};

QString Linear(const char* s)
{
    return QString::fromUtf8(s);
}
}

TEST(LinearPos, TextAndLengthOfDocuments)
{
    for (const DocCase& c : kDocs) {
        RvDocument doc;
        c.build(doc.Main());
        EXPECT_EQ(GetLinearText(doc.Main(), 0, -1), Linear(c.linear)) << c.name;
        EXPECT_EQ(GetLinearTextLength(doc.Main()), int(Linear(c.linear).size())) << c.name;
    }
    RvDocument empty;
    EXPECT_EQ(GetLinearTextLength(empty.Main()), 0);
    EXPECT_EQ(GetLinearText(empty.Main(), 0, -1), QString());
}

TEST(LinearPos, TextRanges)
{
    RvDocument doc;
    kDocs[2].build(doc.Main());  // "p\r\rx\ry\r"
    struct Range {
        int start, length;
        const char* text;
    } const ranges[] = {
        {0, 0, ""}, {3, 0, ""}, {0, -1, "p\r\rx\ry\r"}, {3, -1, "x\ry\r"}, {2, 3, "\rx\r"},
        {5, 10, "y\r"}, {7, 1, ""}, {40, -1, ""}, {-3, 1, "p"},
    };
    for (const Range& r : ranges)
        EXPECT_EQ(GetLinearText(doc.Main(), r.start, r.length), Linear(r.text)) << r.start << "," << r.length;
}

TEST(LinearPos, EveryPositionMapsToAnItemAndBack)
{
    for (const DocCase& c : kDocs) {
        RvDocument doc;
        c.build(doc.Main());
        const QString linear = Linear(c.linear);
        for (int p = 0; p <= linear.size(); ++p) {
            if (p == c.insideEmptyCell)
                continue;
            int left = p, offset = -1, item = -1;
            RvPart* part = nullptr;
            ASSERT_TRUE(LinearPosToItem(doc.Main(), left, offset, item, part)) << c.name << " @" << p;
            const RvItem& it = part->Item(item);
            if (it.IsText() && offset < it.text.size()) {
                EXPECT_EQ(it.text.at(offset), linear.at(p)) << c.name << " @" << p;
            }
            int back = 0;
            ASSERT_TRUE(ItemToLinearPos(doc.Main(), part, back, offset, item)) << c.name << " @" << p;
            EXPECT_EQ(back - 1, p) << c.name << " @" << p;
        }
        int beyond = int(linear.size()) + 1, offset = 0, item = 0;
        RvPart* part = nullptr;
        EXPECT_FALSE(LinearPosToItem(doc.Main(), beyond, offset, item, part)) << c.name;
    }
}

TEST(LinearPos, KnownPlaces)
{
    RvDocument doc;
    kDocs[0].build(doc.Main());
    int p = 3, offset = -1, item = -1;
    RvPart* part = nullptr;
    ASSERT_TRUE(LinearPosToItem(doc.Main(), p, offset, item, part));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(offset, 0) << "position 3 is the c, the start of the second item";

    RvDocument pic;
    kDocs[1].build(pic.Main());
    int pos = 0;
    ASSERT_TRUE(ItemToLinearPos(pic.Main(), &pic.Main(), pos, 0, 1));
    EXPECT_EQ(pos - 1, 1) << "the picture stands at position 1";
    EXPECT_EQ(ItemLength(pic.Main(), 1), 1);
    EXPECT_EQ(ItemLength(pic.Main(), 0), 2) << "the first item's own line break counts";

    RvDocument table;
    kDocs[2].build(table.Main());
    EXPECT_EQ(ItemLength(table.Main(), 1), 6);
    EXPECT_EQ(PartLength(table.Main()), 8);
    RvPart& y = table.Main().Items[1].table->Cell(0, 1)->Part;
    pos = 0;
    ASSERT_TRUE(ItemToLinearPos(table.Main(), &y, pos, 0, 0));
    EXPECT_EQ(pos - 1, 5) << "y in the second cell";
    RvPart other;
    pos = 0;
    EXPECT_FALSE(ItemToLinearPos(table.Main(), &other, pos, 0, 0)) << "a part that is not in the document";
}

namespace {
struct View {
    RvReader reader;
    RvReaderAccess access{reader};
    explicit View(const DocCase& c)
    {
        c.build(reader.Document().Main());
        reader.resize(400, 300);
        reader.show();
        reader.Format();
    }
};
}

TEST(LinearPos, CaretAndSelectionInAView)
{
    View v(kDocs[2]);  // "p\r\rx\ry\r"
    RvPart& m = v.reader.Document().Main();
    RvPart& y = m.Items[1].table->Cell(0, 1)->Part;

    SetLinearCaret(v.access, 5);
    EXPECT_EQ(v.reader.Caret().part, &y);
    EXPECT_EQ(GetLinearCaret(v.access), 5);
    SetLinearCaret(v.access, 99);
    EXPECT_EQ(GetLinearCaret(v.access), 5) << "a position outside the document changes nothing";

    int start = -1, length = -1;
    GetLinearSelection(v.access, start, length);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0) << "no selection";

    RvDocument& doc = v.reader.Document();
    doc.Main().Items[0].text = QStringLiteral("pqrs");
    v.reader.Format();
    SetLinearSelection(v.access, 3, -2);
    EXPECT_EQ(v.reader.SelectedText(), QStringLiteral("qr"));
    GetLinearSelection(v.access, start, length);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, -2) << "made backwards";

    SetLinearSelection(v.access, 1, 6);
    EXPECT_EQ(v.reader.SelectedText(), QStringLiteral("qr")) << "ends in two parts: nothing changes";
    EXPECT_EQ(GetLinearText(v.access, 6, 1), QStringLiteral("x"));
    EXPECT_EQ(GetLinearTextLength(v.access), 10);
}

TEST(LinearPos, SelectionSurvivesAReload)
{
    View v(kDocs[3]);  // "\rx\ryz\r\rafter"
    SetLinearSelection(v.access, 8, 3);
    TLinearSelection saved;
    SaveLinearSelection(v.access, saved);
    EXPECT_FALSE(saved.IsCellSelection);
    EXPECT_EQ(saved.Start, 8);
    EXPECT_EQ(saved.Length, 3);
    v.reader.Format();
    v.reader.SetCaret(RvHit{&v.reader.Document().Main(), 1, 0});
    RestoreLinearSelection(v.access, saved);
    EXPECT_EQ(v.reader.SelectedText(), QStringLiteral("fte"));
}

TEST(LinearPos, CellSelectionSurvivesAReload)
{
    const DocCase grid{"grid", [](RvPart& m) {
                           m.AddText(QStringLiteral("head"), 0, 0);
                           m.AddTable(Table(2, 3, {"a", "b", "c", "d", "e", "f"}));
                       }, ""};
    View v(grid);
    RvTable* t = v.reader.Document().Main().Items[1].table.get();
    // Select b..f: a cell range of two rows and two columns.
    v.reader.SetSelection(RvHit{&t->Cell(0, 1)->Part, 0, 0}, RvHit{&t->Cell(1, 2)->Part, 0, 1});
    TLinearSelection saved;
    SaveLinearSelection(v.access, saved);
    ASSERT_TRUE(saved.IsCellSelection);
    EXPECT_EQ(saved.Start, 5) << "the table's place: after \"head\" and the table's own line break";
    EXPECT_EQ(saved.FirstRow, 0);
    EXPECT_EQ(saved.RowCount, 2);
    EXPECT_EQ(saved.FirstCol, 1);
    EXPECT_EQ(saved.ColCount, 2);

    v.reader.Format();
    v.reader.SetCaret(RvHit{&v.reader.Document().Main(), 0, 0});
    RestoreLinearSelection(v.access, saved);
    TLinearSelection again;
    SaveLinearSelection(v.access, again);
    EXPECT_TRUE(again.IsCellSelection);
    EXPECT_EQ(again.Start, saved.Start);
    EXPECT_EQ(again.FirstCol, 1);
    EXPECT_EQ(again.ColCount, 2);
    EXPECT_EQ(again.RowCount, 2);
}

TEST(LinearPos, TypedTextInAnEditorCounts)
{
    RvEditor editor;
    RvReaderAccess access(editor);
    editor.Document().Main().AddText(QStringLiteral("John 3"), 0, 0);
    editor.Document().Main().AddText(QStringLiteral("next"), 0, 0);
    editor.resize(400, 300);
    editor.show();
    editor.Format();
    SetLinearCaret(access, 6);
    ASSERT_TRUE(editor.InsertText(QStringLiteral(":16")));
    EXPECT_EQ(GetLinearText(access, 0, -1), QStringLiteral("John 3:16\rnext"));
    EXPECT_EQ(GetLinearCaret(access), 9) << "the caret after what was typed";
    EXPECT_EQ(GetLinearTextLength(access), 14);
}
