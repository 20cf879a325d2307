// Document helpers: words under the mouse across items, anchors and trimming to them,
// links tagged as no links, the item walk and the background picture.
#include <gtest/gtest.h>
#include "RvDocHelpers.h"
#include "RvReader.h"
#include "RvReaderAccess.h"
#include "TestEnv.h"
#include "zvErrors.h"

namespace {
// Registers the three styles in the given sheet and keeps the indices it hands out. Tests must use
// these members, since the indices depend on what the sheet already holds and are valid for that
// sheet only.
struct Styles {
    int sup = -1, link = -1, bold = -1;
    explicit Styles(RvStyleSheet& s)
    {
        RvTextStyle t;
        t.vAlign = RvVAlign::Super;
        sup = s.AddTextStyle(t);
        RvTextStyle l;
        l.jump = true;
        link = s.AddTextStyle(l);
        RvTextStyle b;
        b.bold = true;
        bold = s.AddTextStyle(b);
    }
};

struct TextRun {
    const char* text;
    int style;     // 0 normal, -2 superscript, -3 bold
    bool newLine;  // starts a new line
};

// Turns the codes of the runs into real style indices. Paragraph number 0 starts a new line and -1
// continues the current one, so the first run of a case has `newLine` set.
void Fill(RvDocument& doc, const Styles& st, const std::vector<TextRun>& runs)
{
    for (const TextRun& r : runs) {
        const int style = r.style == -2 ? st.sup : r.style == -3 ? st.bold : 0;
        if (r.newLine)
            doc.Main().AddText(QString::fromUtf8(r.text), style, 0);
        else
            doc.Main().AddText(QString::fromUtf8(r.text), style, -1);
    }
}
}

TEST(DocHelpers, WordIsJoinedAcrossItemsButNotLinesOrScripts)
{
    struct Case {
        const char* name;
        std::vector<TextRun> runs;
        int item, offset;
        const char* word;
    };
    // The offset counts characters within the given item. In the first case offset 3 of "to Be" is
    // the "B": the word reaches left to the blank, and right past the end of the item into
    // "thlehem", up to the blank before "of". A change of bold does not end a word, but a change
    // to or from superscript does, as does a new line.
    const Case cases[] = {
        {"word split by a highlight", {{"to Be", 0, true}, {"thlehem of", -3, false}}, 0, 3, "Bethlehem"},
        {"from the second half", {{"to Be", 0, true}, {"thlehem of", -3, false}}, 1, 2, "Bethlehem"},
        {"superscript number stays out", {{"God", 0, true}, {"2316", -2, false}, {" so", 0, false}}, 0, 1, "God"},
        {"number alone", {{"God", 0, true}, {"2316", -2, false}}, 1, 0, "2316"},
        {"line break ends the word", {{"ab", 0, true}, {"cd", 0, true}}, 1, 0, "cd"},
        {"on a blank: the word before", {{"one two", 0, true}}, 0, 3, "one"},
        {"hyphen and digits inside", {{"(well-known 3rd)", 0, true}}, 0, 4, "well-known"},
        {"combining mark does not split", {{"cafe\xcc\x81s bar", 0, true}}, 0, 1, "cafe\xcc\x81s"},
        {"three items", {{"x a", 0, true}, {"b", -3, false}, {"c y", 0, false}}, 1, 0, "abc"},
        {"punctuation ends it", {{"faith, hope", 0, true}}, 0, 8, "hope"},
    };
    for (const Case& c : cases) {
        // Styles and text are appended, so each case needs an empty document for its item numbers
        // to start at 0.
        RvDocument doc;
        Styles st(doc.Style());
        Fill(doc, st, c.runs);
        EXPECT_EQ(WordAtItem(doc.Style(), doc.Main(), c.item, c.offset), QString::fromUtf8(c.word)) << c.name;
    }
    RvDocument doc;
    doc.Main().AddBreak();
    EXPECT_EQ(WordAtItem(doc.Style(), doc.Main(), 0, 0), QString()) << "a non-text item has no word";
}

TEST(DocHelpers, SeparatorsFollowFolding)
{
    // Positions are UTF-16 units: U+1D400 takes two of them, 9 and 10, which makes twelve in all.
    // Only the blank at 1 and the full stop at 3 separate words. The superscript two, the
    // fraction, the zero-width space, both surrogate halves and the hyphen do not.
    const QString text = QStringLiteral("a b.c\u00B2\u00BD\u200Bz\U0001D400-");
    const bool expected[] = {false, true, false, true, false, false, false, false, false, false, false, false};
    ASSERT_EQ(int(text.size()), 12);
    for (int i = 0; i < text.size(); ++i)
        EXPECT_EQ(IsWordSeparator(text, i), expected[i]) << i;
}

namespace {
// `access` is bound to `reader`, so `reader` must be declared first: members are constructed in
// the order of their declaration.
struct View {
    RvReader reader;
    RvReaderAccess access{reader};
    View()
    {
        reader.resize(500, 300);
        reader.show();
    }
    // Gives a point in document coordinates, `dx` pixels right of the item's left edge and at half
    // its height. It reads the item's rectangle from the layout, so tests call `Format()` first.
    QPoint DocPointIn(const RvPart* part, int item, int dx = 2)
    {
        const QRect r = reader.ItemRect(part, item);
        return QPoint(r.left() + dx, r.center().y());
    }
};

std::shared_ptr<const RvPicture> RedSquare(int side = 16)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::red);
    return RvPicture::FromImage(img);
}
}

TEST(DocHelpers, WordAtPointAndSelectionInAView)
{
    View v;
    RvPart& m = v.reader.Document().Main();
    m.AddText(QStringLiteral("In the beginning"), 0, 0);
    // The picture is 24 pixels wide, so the point 8 pixels from its left edge below falls inside
    // it.
    m.AddPicture(RedSquare(24));
    m.AddText(QStringLiteral("was"), 0, -1);
    v.reader.Format();

    EXPECT_EQ(WordAtPoint(v.access, v.DocPointIn(&m, 0)), QStringLiteral("In"));
    EXPECT_EQ(WordAtPoint(v.access, v.DocPointIn(&m, 1, 8)), QString()) << "a picture holds no word";
    EXPECT_EQ(WordAtPoint(v.access, QPoint(490, 290)), QString()) << "outside the text";
    // `WordAtPoint` takes document coordinates but `GetWordOrSelectionAt` takes client
    // coordinates, hence the conversion.
    const QPoint client = v.reader.DocToClient(v.DocPointIn(&m, 2));
    EXPECT_EQ(GetWordOrSelectionAt(v.access, client.x(), client.y()), QStringLiteral("was"));

    // Offsets 3 to 6 of "In the beginning" cover "the", the end being exclusive. The point used
    // below still lies on "was", so the answer can only come from the selection.
    v.reader.SetSelection(RvHit{&m, 0, 3}, RvHit{&m, 0, 6});
    EXPECT_EQ(GetWordOrSelectionAt(v.access, client.x(), client.y()), QStringLiteral("the"))
        << "a selection wins whatever the point";
}

TEST(DocHelpers, AnchorSubjects)
{
    EXPECT_EQ(GetAnchorSubject("subject=Faith,level=2"), QStringLiteral("Faith"));
    // The literal is cut in two because a hex escape takes in all hex digits that follow: written
    // in one piece, "ce" would become part of the escape.
    EXPECT_EQ(GetAnchorSubject("level=2,subject=Gr\xc3\xa2" "ce"), QStringLiteral("Gr\u00e2ce"));
    EXPECT_EQ(GetAnchorSubject("title=x"), QString());
    EXPECT_EQ(GetAnchorSubject(""), QString());

    RvDocument doc;
    RvPart& m = doc.Main();
    m.AddCheckpoint(QStringLiteral("a1"), "subject=Faith\r\nlevel=2");
    m.AddText(QStringLiteral("x"), 0, 0);
    auto t = std::make_unique<RvTable>(1, 2);
    t->Cell(0, 1)->Part.AddCheckpoint(QStringLiteral("inCell"), "level=1");
    t->Cell(0, 1)->Part.AddText(QStringLiteral("y"), 0, 0);
    m.AddTable(std::move(t));
    m.AddText(QStringLiteral("z"), 0, 0);
    // The key is matched without regard to case. This checkpoint has no item after it, so its
    // index is 3, one past the last of the three items, and must not be used on `Items` unchecked.
    m.AddCheckpoint(QStringLiteral("end"), "SUBJECT=Hope");
    std::vector<std::pair<QString, int>> names;
    std::vector<std::pair<QString, RvPart*>> subjects;
    // Both lists are filled in document order, a cell's anchors coming at the place of its table.
    // An anchor's index counts within its own part, which is why "inCell" has 0 although its table
    // is item 1.
    CollectAnchors(m, names, subjects);
    ASSERT_EQ(names.size(), 3u);
    RvPart* cell = &m.Items[1].table->Cell(0, 1)->Part;
    EXPECT_EQ(names[0], std::make_pair(QStringLiteral("a1"), 0));
    EXPECT_EQ(names[1], std::make_pair(QStringLiteral("inCell"), 0));
    EXPECT_EQ(names[2], std::make_pair(QStringLiteral("end"), 3)) << "a closing checkpoint stands after the items";
    EXPECT_EQ(subjects[0], std::make_pair(QStringLiteral("Faith"), &m));
    // An anchor without a subject still gets an entry with an empty string, so entry i of both
    // lists speaks of the same anchor.
    EXPECT_EQ(subjects[1], std::make_pair(QString(), cell));
    EXPECT_EQ(subjects[2], std::make_pair(QStringLiteral("Hope"), &m));
}

TEST(DocHelpers, JumpToAnchorByNameSubjectAndInCells)
{
    View v;
    RvPart& m = v.reader.Document().Main();
    // These lines take items 0 to 59, so "middle" is item 60. The 30 lines after it take 61 to 90,
    // and the table is item 91.
    for (int i = 0; i < 60; ++i)
        m.AddText(QStringLiteral("line %1").arg(i), 0, 0);
    m.AddCheckpoint(QStringLiteral("mid"), "subject=Grace");
    m.AddText(QStringLiteral("middle"), 0, 0);
    for (int i = 0; i < 30; ++i)
        m.AddText(QStringLiteral("more %1").arg(i), 0, 0);
    auto t = std::make_unique<RvTable>(2, 1);
    for (int i = 0; i < 20; ++i)
        t->Cell(1, 0)->Part.AddText(QStringLiteral("cell %1").arg(i), 0, 0);
    t->Cell(1, 0)->Part.AddCheckpoint(QStringLiteral("deep"));
    t->Cell(1, 0)->Part.AddText(QStringLiteral("deep text"), 0, 0);
    m.AddTable(std::move(t));
    // Enough text must follow the anchors, or the scroll position would be limited by the end of
    // the document and not match the item's top.
    for (int i = 0; i < 60; ++i)
        m.AddText(QStringLiteral("tail %1").arg(i), 0, 0);
    v.reader.Format();
    const int midTop = v.reader.ItemTop(&m, 60);

    ASSERT_TRUE(JumpToAnchor(v.access, QStringLiteral("mid"), false));
    EXPECT_EQ(v.reader.ScrollY(), midTop);
    // Back to the top, so that the next check cannot pass on the position left by the previous
    // jump.
    v.reader.ScrollTo(0);
    ASSERT_TRUE(JumpToAnchor(v.access, QStringLiteral("Grace"), true)) << "found by subject in the second pass";
    // With the last argument true the anchor is placed half a window height below the top edge
    // instead of at it.
    EXPECT_EQ(v.reader.ScrollY(), midTop - v.reader.viewport()->height() / 2);

    RvPart& cell = m.Items[91].table->Cell(1, 0)->Part;
    ASSERT_TRUE(JumpToAnchor(v.access, QStringLiteral("deep"), false));
    // The anchor in the cell stands before the cell's item 20, after the 20 lines numbered 0 to
    // 19.
    EXPECT_EQ(v.reader.ScrollY(), v.reader.ItemTop(&cell, 20));
    EXPECT_GT(v.reader.ScrollY(), midTop) << "the cell's place in the document counts";

    EXPECT_FALSE(JumpToAnchor(v.access, QStringLiteral("nowhere"), false));
}

namespace {
// p0 [a] p1 p2 [b] p3 [c] p4 with a table holding [t] in a cell.
void FillAnchors(RvDocument& doc)
{
    // A checkpoint belongs to the item added after it, so the order of calls gives: [a] p0 p1 [b]
    // p2, a table with [t] c0 c1 in its cell, then [c] p3 p4.
    RvPart& m = doc.Main();
    m.AddCheckpoint(QStringLiteral("a"), "subject=Alpha");
    m.AddText(QStringLiteral("p0"), 0, 0);
    m.AddText(QStringLiteral("p1"), 0, 0);
    m.AddCheckpoint(QStringLiteral("b"));
    m.AddText(QStringLiteral("p2"), 0, 0);
    auto t = std::make_unique<RvTable>(1, 1);
    t->Cell(0, 0)->Part.AddCheckpoint(QStringLiteral("t"));
    t->Cell(0, 0)->Part.AddText(QStringLiteral("c0"), 0, 0);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("c1"), 0, 0);
    m.AddTable(std::move(t));
    m.AddCheckpoint(QStringLiteral("c"));
    m.AddText(QStringLiteral("p3"), 0, 0);
    m.AddText(QStringLiteral("p4"), 0, 0);
}

QString Texts(const RvPart& part)
{
    QStringList out;
    for (const RvItem& it : part.Items)
        out << (it.IsText() ? it.text : QStringLiteral("[table]"));
    return out.join(QLatin1Char(' '));
}
}

TEST(DocHelpers, TrimToAnchorRangeCases)
{
    struct Case {
        const char* start;
        const char* end;
        bool ok;
        const char* kept;
    };
    // The start is kept and the end is not: "a" to "b" leaves p0 and p1. "_NEXT_" stops at the
    // next anchor of the same part, so from "b" it passes over [t] in the cell and ends at [c];
    // from "c" it runs to the end. A start inside a cell leaves that cell's content as the whole
    // document. Unknown names, an end in another part and an end before the start return false and
    // change nothing.
    const Case cases[] = {
        {"a", "b", true, "p0 p1"},
        {"Alpha", "c", true, "p0 p1 p2 [table]"},
        {"b", "_NEXT_", true, "p2 [table]"},
        {"c", "_NEXT_", true, "p3 p4"},
        {"t", "_NEXT_", true, "c0 c1"},
        {"a", "t", false, "p0 p1 p2 [table] p3 p4"},
        {"zz", "b", false, "p0 p1 p2 [table] p3 p4"},
        {"a", "zz", false, "p0 p1 p2 [table] p3 p4"},
        {"c", "a", false, "p0 p1 p2 [table] p3 p4"},
    };
    for (const Case& c : cases) {
        // Trimming changes the document, so each case builds and formats its own.
        View v;
        FillAnchors(v.reader.Document());
        v.reader.Format();
        EXPECT_EQ(TrimToAnchorRange(v.access, QString::fromUtf8(c.start), QString::fromUtf8(c.end)), c.ok)
            << c.start << ".." << c.end;
        EXPECT_EQ(Texts(v.reader.Document().Main()), QString::fromUtf8(c.kept)) << c.start << ".." << c.end;
    }
    View v;
    FillAnchors(v.reader.Document());
    v.reader.Format();
    ASSERT_TRUE(TrimToAnchorRange(v.access, QStringLiteral("b"), QStringLiteral("c")));
    RvPart& m = v.reader.Document().Main();
    // What is left is p2 and the table, so the table moved from item 3 to item 1. Its parent must
    // be the part that holds it now.
    EXPECT_EQ(m.Items[1].table->ParentPart(), &m) << "a kept table belongs to the new document";
    EXPECT_EQ(v.reader.ItemTop(&m.Items[1].table->Cell(0, 0)->Part, 0) >= 0, true) << "laid out again";
}

TEST(DocHelpers, UnlinkNoLinkItemsKeepsRealLinksOfTheSameStyle)
{
    RvDocument doc;
    Styles st(doc.Style());
    // The count before the call is also the index that the first appended style will get.
    const int n = doc.Style().TextStyleCount();
    RvPart& m = doc.Main();
    m.AddText(QStringLiteral("real"), st.link, 0, "zv://bible.*?id=43.3.16");
    // The mark counts wherever it stands among the "|" separated parts of a tag: first here, last
    // in the cell below.
    m.AddText(QStringLiteral("no link"), st.link, -1, "_NOLINK_|_IGNORE_");
    auto t = std::make_unique<RvTable>(1, 1);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("cell no link"), st.link, 0, "x|_NOLINK_");
    m.AddTable(std::move(t));
    m.AddText(QStringLiteral("again"), st.link, 0, "_NOLINK_");
    m.AddText(QStringLiteral("plain tagged"), 0, -1, "_NOLINK_");

    UnlinkNoLinkItems(doc);
    // The regression: every item of the style, real links too, lost its link.
    EXPECT_EQ(m.Items[0].styleNo, st.link);
    EXPECT_TRUE(doc.Style().Text(m.Items[0].styleNo).jump);
    const int plain = m.Items[1].styleNo;
    EXPECT_EQ(plain, n) << "one copy of the link style, appended";
    EXPECT_FALSE(doc.Style().Text(plain).jump);
    // The new style must differ from the link style in `jump` alone, so the text keeps its look.
    // All tagged items share this one copy, whatever their number.
    EXPECT_TRUE(doc.Style().Text(plain).SameAs([&] {
        RvTextStyle s = doc.Style().Text(st.link);
        s.jump = false;
        return s;
    }()));
    EXPECT_EQ(m.Items[2].table->Cell(0, 0)->Part.Items[0].styleNo, plain) << "cells are walked";
    EXPECT_EQ(m.Items[3].styleNo, plain);
    EXPECT_EQ(m.Items[4].styleNo, 0) << "no link style: nothing to do";
    EXPECT_EQ(doc.Style().TextStyleCount(), n + 1);

    RvDocument clean;
    Styles st2(clean.Style());
    clean.Main().AddText(QStringLiteral("real"), st2.link, 0, "zv://x");
    const int before = clean.Style().TextStyleCount();
    UnlinkNoLinkItems(clean);
    EXPECT_EQ(clean.Style().TextStyleCount(), before) << "no tagged item, no new style";
}

TEST(DocHelpers, ForEachItemWalksRangesAndCells)
{
    RvDocument doc;
    RvPart& m = doc.Main();
    m.AddText(QStringLiteral("a"), 0, 0);
    m.AddPicture(RedSquare());
    auto t = std::make_unique<RvTable>(1, 2);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("b"), 0, 0);
    t->Cell(0, 1)->Part.AddText(QStringLiteral("c"), 0, 0);
    t->MergeCells(0, 0, 1, 1);
    m.AddTable(std::move(t));
    m.AddText(QStringLiteral("d"), 0, 0);
    // Records the visits as a string: the text of a text item, "*" for another item, and "!" at
    // the end if the walk reported that it was stopped. The callback returns false once
    // `stopAfter` characters are seen; the default of -1 never matches a length, so nothing stops.
    auto walk = [&](bool all, int last, int first, int stopAfter = -1) {
        QString seen;
        const bool done = ForEachItem(m, all, [&](RvPart& p, int i) {
            const RvItem& it = p.Items[size_t(i)];
            seen += it.IsText() ? it.text : QStringLiteral("*");
            return int(seen.size()) != stopAfter;
        }, last, first);
        return seen + (done ? "" : "!");
    };
    EXPECT_EQ(walk(false, -1, 0), QStringLiteral("abcd"));
    // A last index of -1 means up to the end. The single "*" is the picture: a table is not
    // reported as an item itself, only the items in its cells are. With `all` false just text
    // items are visited.
    EXPECT_EQ(walk(true, -1, 0), QStringLiteral("a*bcd"));
    // The bounds are inclusive, so 1 to 1 visits exactly the picture.
    EXPECT_EQ(walk(true, 1, 1), QStringLiteral("*"));
    EXPECT_EQ(walk(false, 0, 3), QStringLiteral("")) << "first after last: nothing, and true";
    EXPECT_EQ(walk(false, -1, 0, 2), QStringLiteral("ab!")) << "a callback stops the walk";

    struct Counter {
        int n = 0;
        bool Visit(RvPart&, int) { return ++n < 100; }
    } counter;
    EXPECT_TRUE(ForEachItemOfObject(m, counter, &Counter::Visit, true));
    // The five visits are a, the picture, b, c and d. The limit of 100 is not reached, so the walk
    // ends by itself and returns true.
    EXPECT_EQ(counter.n, 5);
}

TEST(DocHelpers, BackgroundPictureFromFile)
{
    View v;
    v.reader.SetColor(RvRgb(0, 0, 255));
    const QString dir = ZvTest::MakeTempDir(QStringLiteral("bg"));
    SetBackgroundPicture(v.access, QString());
    SetBackgroundPicture(v.access, dir);
    SetBackgroundPicture(v.access, dir + QStringLiteral("/missing.png"));
    EXPECT_TRUE(v.reader.BackgroundPicture().isNull()) << "empty name, folder, missing file: unchanged";

    // Only the left column is painted red. The other three stay transparent and must come out in
    // the blue set as the view's colour above.
    QImage half(4, 2, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        half.setPixelColor(0, y, Qt::red);
    const QString file = dir + QStringLiteral("/bg.png");
    ASSERT_TRUE(half.save(file));
    // The blanks around the name must be removed before the file is looked up.
    SetBackgroundPicture(v.access, QStringLiteral("  ") + file + QStringLiteral(" "));
    const QImage& bg = v.reader.BackgroundPicture();
    ASSERT_EQ(bg.size(), QSize(4, 2));
    EXPECT_EQ(bg.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(bg.pixelColor(3, 1), QColor(Qt::blue)) << "transparency shows the view's colour";
    EXPECT_EQ(v.reader.BackgroundStyle(), RvBackgroundStyle::Tiled);

    v.reader.SetBackgroundStyle(RvBackgroundStyle::Centered);
    SetBackgroundPicture(v.access, file);
    EXPECT_EQ(v.reader.BackgroundStyle(), RvBackgroundStyle::Centered) << "a chosen style stays";

    // Unlike a missing file, which is ignored, a file that exists but cannot be read as a picture
    // raises an error.
    const QString bad = dir + QStringLiteral("/bad.png");
    ZvTest::WriteFile(bad, "not a picture");
    EXPECT_THROW(SetBackgroundPicture(v.access, bad), EZvError);
}
