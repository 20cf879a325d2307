// The document model: style sheets, items, checkpoints, tables and walking.
#include <gtest/gtest.h>
#include "RvDocument.h"

namespace {
// A style that differs from the default in one point, enough to count as a new one.
RvTextStyle Bold()
{
    RvTextStyle s;
    s.bold = true;
    return s;
}
}

// A new sheet already holds style 0, so the first one added gets number 1. What makes two styles
// equal is their look: name and the standard flag are left out of the comparison, and a style
// found equal gives back its existing number instead of growing the sheet.
TEST(RvStyleSheet, FindOrAddReusesEqualStylesWhateverTheirNames)
{
    RvStyleSheet sheet;
    RvTextStyle b = Bold();
    const int first = sheet.FindOrAddTextStyle(b);
    EXPECT_EQ(first, 1);
    b.name = QStringLiteral("another name");
    b.standard = false;
    EXPECT_EQ(sheet.FindOrAddTextStyle(b), first) << "names only label a style";
    b.fontName = QStringLiteral("TAHOMA");
    EXPECT_EQ(sheet.FindTextStyle(b), first) << "font names compare without case";
    b.underline = RvUnderline::Double;
    EXPECT_EQ(sheet.FindOrAddTextStyle(b), 2);
    b.underline = RvUnderline::Single;
    b.underlineColor = RvRgb(255, 0, 0);
    EXPECT_EQ(sheet.FindOrAddTextStyle(b), 3) << "underline colour is part of the look";

    RvParaStyle p;
    p.border.style = RvBorderStyle::Single;
    // Find just looks and returns -1 for no match; the style enters the sheet with FindOrAdd on
    // the next line.
    EXPECT_EQ(sheet.FindParaStyle(p), -1) << "a border makes a paragraph style differ";
    EXPECT_EQ(sheet.FindOrAddParaStyle(p), 1);
    p.tabs.push_back({500, RvAlign::Right});
    EXPECT_EQ(sheet.FindOrAddParaStyle(p), 2);
}

// The styles of b are replaced, not added to: a has style 0 and the bold one, so b ends with 2.
// Its drawing hooks belong to the view that set them and must stay, or that view would stop
// painting its backgrounds.
TEST(RvStyleSheet, AssignCopiesStylesButNotPainters)
{
    RvStyleSheet a, b;
    a.AddTextStyle(Bold());
    a.HoverColor = RvRgb(1, 2, 3);
    bool called = false;
    b.Hooks.OnDrawParaBack = [&](QPainter&, const QRect&, const RvPart&, int, bool&) { called = true; };
    b.AssignStyles(a);
    EXPECT_EQ(b.TextStyleCount(), 2);
    EXPECT_EQ(b.HoverColor, RvRgb(1, 2, 3));
    EXPECT_TRUE(bool(b.Hooks.OnDrawParaBack)) << "the view's own painter survives a copy of styles";
    EXPECT_FALSE(called);
    // Compares addresses, so the fallback is style 0 itself and not an equal copy.
    EXPECT_EQ(&b.Text(99), &b.Text(0)) << "a bad style number falls back to style 0";
}

// A paragraph number of -1 continues the current paragraph, while 0 or more starts a new one. A
// checkpoint is not an item of its own: it waits for the next item added and is attached to that,
// so four texts and two checkpoints make four items.
TEST(RvPart, ParagraphsLinesAndCheckpoints)
{
    RvPart part;
    part.AddCheckpoint(QStringLiteral("top"), "subject=Faith");
    part.AddText(QStringLiteral("a"), 0, -1);  // first item always starts a paragraph
    part.AddText(QStringLiteral("b"), 0, -1, "t");
    part.AddLineBreakText(QStringLiteral("c"), 0);
    part.AddText(QStringLiteral("d"), 0, 3);
    part.AddCheckpoint(QString(), "_ZV_VLIDX:-1");

    ASSERT_EQ(part.ItemCount(), 4);
    EXPECT_TRUE(part.Item(0).startsPara);
    ASSERT_TRUE(part.Item(0).checkpoint.has_value());
    EXPECT_EQ(part.Item(0).checkpoint->name, QStringLiteral("top"));
    EXPECT_FALSE(part.Item(1).startsPara);
    EXPECT_TRUE(part.Item(2).startsLine);
    // The line break begins a new line inside the same paragraph: for item 2 the line starts at 2
    // but the paragraph still at 0.
    EXPECT_EQ(part.ParagraphStart(2), 0);
    EXPECT_EQ(part.LineStart(2), 2);
    EXPECT_EQ(part.LineStart(1), 0);
    EXPECT_EQ(part.Item(3).paraNo, 3);
    ASSERT_TRUE(part.EndCheckpoint.has_value()) << "a checkpoint with nothing after it stays at the end";
    EXPECT_EQ(part.EndCheckpoint->tag, QByteArray("_ZV_VLIDX:-1"));
    EXPECT_THROW(part.Item(4), std::out_of_range);

    // Deleting a paragraph's first item hands the paragraph start and checkpoint on.
    part.DeleteItems(0, 0);
    EXPECT_TRUE(part.Item(0).startsPara);
    ASSERT_TRUE(part.Item(0).checkpoint.has_value());
    EXPECT_EQ(part.Item(0).text, QStringLiteral("b"));
}

// The third argument is the number of columns and the fourth the number of rows: from (0, 0), two
// columns by one row would take in (0, 1) and split its span, so it is refused. Covered places
// give a null cell, which callers must check for; CoveringCell finds the cell that fills them.
TEST(RvTable, MergedCellsAreAbsentAndKeepTheirContent)
{
    RvTable t(2, 3);
    t.Cell(0, 1)->Part.AddText(QStringLiteral("x"), 0);
    t.Cell(0, 2)->Part.AddText(QStringLiteral("y"), 0);
    ASSERT_TRUE(t.MergeCells(0, 1, 2, 2));
    EXPECT_EQ(t.Cell(0, 2), nullptr);
    EXPECT_EQ(t.Cell(1, 1), nullptr);
    EXPECT_EQ(t.CoveringCell(1, 2), t.Cell(0, 1));
    ASSERT_EQ(t.Cell(0, 1)->Part.ItemCount(), 2);
    // Content taken over from a covered cell starts its own paragraph, so "y" does not run on
    // after "x".
    EXPECT_TRUE(t.Cell(0, 1)->Part.Item(1).startsPara);
    EXPECT_FALSE(t.MergeCells(0, 0, 2, 1)) << "a span may not cut through another span";
    t.InsertRows(1, 1);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Cell(0, 1)->RowSpan, 2);
    EXPECT_NE(t.Cell(1, 0), nullptr);
    // Cells store their own row number, which has to follow when rows are inserted above them.
    EXPECT_EQ(t.Cell(2, 0)->Row(), 2);
}

// The walk goes row by row and enters a nested table where it stands, giving p, a, b, c, q. The
// tables are filled before they are moved in, since the local pointer is empty afterwards.
TEST(RvDocument, WalkDescendsIntoCellsAndCopiesAreDeep)
{
    RvDocument doc;
    RvPart& m = doc.Main();
    m.AddText(QStringLiteral("p"), 0);
    auto t = std::make_unique<RvTable>(2, 2);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("a"), 0);
    t->Cell(0, 1)->Part.AddText(QStringLiteral("b"), 0);
    auto inner = std::make_unique<RvTable>(1, 1);
    inner->Cell(0, 0)->Part.AddText(QStringLiteral("c"), 0);
    t->Cell(1, 0)->Part.AddTable(std::move(inner));
    t->Cell(1, 1)->Part.AddBreak();
    m.AddTable(std::move(t), 0, QStringLiteral("bible_view_table"));
    m.AddText(QStringLiteral("q"), 0);

    QString seen;
    RvForEachItem(m, false, [&](RvPart& part, int i) { seen += part.Item(i).text; return true; });
    EXPECT_EQ(seen, QStringLiteral("pabcq"));
    int all = 0;
    RvForEachItem(m, true, [&](RvPart&, int) { ++all; return true; });
    EXPECT_EQ(all, 6) << "the break counts with allItems, the tables never";
    int visited = 0;
    // Returning false from the callback ends the walk at once, from any depth, and the walk itself
    // then returns false: the second call stops it.
    EXPECT_FALSE(RvForEachItem(m, false, [&](RvPart&, int) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);

    RvDocument copy(doc);
    RvTable* ct = copy.Main().Item(1).table.get();
    ASSERT_NE(ct, nullptr);
    EXPECT_NE(ct, doc.Main().Item(1).table.get());
    // A deep copy must also turn the links back up to its own part and cells; a link still aimed
    // at the original would dangle once that document is gone.
    EXPECT_EQ(ct->ParentPart(), &copy.Main());
    EXPECT_EQ(ct->Cell(0, 1)->Part.OwnerCell(), ct->Cell(0, 1));
    ct->Cell(0, 0)->Part.Item(0).text = QStringLiteral("changed");
    EXPECT_EQ(doc.Main().Item(1).table->Cell(0, 0)->Part.Item(0).text, QStringLiteral("a"));
    EXPECT_EQ(copy.StylePtr(), doc.StylePtr()) << "copies share the style sheet";
}

// A style counts as used when an item has it or when a used style names it as its next. Text style
// 1 therefore stays because of style 3, and just 4 goes. Paragraph style 1 goes as well, so number
// 2 becomes 1 and the item has to be changed to match.
TEST(RvDocument, DeleteUnusedStylesRenumbersItemsEverywhere)
{
    RvDocument doc;
    RvStyleSheet& s = doc.Style();
    RvTextStyle t1 = Bold();
    RvTextStyle t2;
    t2.italic = true;
    RvTextStyle t3;
    t3.strike = true;
    s.AddTextStyle(t1);                     // 1: unused
    const int it2 = s.AddTextStyle(t2);     // 2: used in a cell
    const int it3 = s.AddTextStyle(t3);     // 3: used; its next style is 1
    s.TextStyles[size_t(it3)].nextStyleNo = 1;
    RvTextStyle t4;
    t4.charSpacing = 2;
    s.AddTextStyle(t4);                     // 4: unused
    RvParaStyle p1;
    p1.leftIndent = 5;
    s.AddParaStyle(p1);                     // 1: unused
    RvParaStyle p2;
    p2.rightIndent = 5;
    const int ip2 = s.AddParaStyle(p2);     // 2: used

    doc.Main().AddText(QStringLiteral("x"), it3, ip2);
    auto t = std::make_unique<RvTable>(1, 1);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("y"), it2, 0);
    doc.Main().AddTable(std::move(t));

    RvDeleteUnusedStyles(doc, true, true);
    ASSERT_EQ(s.TextStyleCount(), 4) << "0, the cell's style, the used one and its next style stay";
    ASSERT_EQ(s.ParaStyleCount(), 2);
    // The items are checked by the look their number leads to, not by the number, so the checks
    // hold however the styles are renumbered.
    const RvItem& x = doc.Main().Item(0);
    EXPECT_TRUE(s.Text(x.styleNo).strike);
    EXPECT_TRUE(s.Text(s.Text(x.styleNo).nextStyleNo).bold);
    EXPECT_EQ(s.Para(x.paraNo).rightIndent, 5);
    const RvItem& y = doc.Main().Item(1).table->Cell(0, 0)->Part.Item(0);
    EXPECT_TRUE(s.Text(y.styleNo).italic);
}

// Neighbours join when style and tag agree and the second starts no line and carries no
// checkpoint. "Be", "thle" and "hem" take two joins and "a" with "b" in the cell one, so 3 in all,
// while the main part goes from 7 items to 5.
TEST(RvPart, MergingJoinsOnlyEqualNeighboursOnOneLine)
{
    RvPart m;
    m.AddText(QStringLiteral("Be"), 0, 0, "t");
    m.AddText(QStringLiteral("thle"), 0, -1, "t");
    m.AddText(QStringLiteral("hem"), 0, -1, "t");
    m.AddText(QStringLiteral(" other tag"), 0, -1, "u");
    m.AddLineBreakText(QStringLiteral(" new line"), 0, "u");
    m.AddCheckpoint(QStringLiteral("cp"));
    m.AddText(QStringLiteral(" checkpoint"), 0, -1, "u");
    auto t = std::make_unique<RvTable>(1, 1);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("a"), 1, 0);
    t->Cell(0, 0)->Part.AddText(QStringLiteral("b"), 1, -1);
    m.AddTable(std::move(t));
    EXPECT_EQ(RvMergeTextItems(m), 3);
    ASSERT_EQ(m.ItemCount(), 5);
    EXPECT_EQ(m.Item(0).text, QStringLiteral("Bethlehem"));
    EXPECT_EQ(m.Item(1).text, QStringLiteral(" other tag"));
    EXPECT_TRUE(m.Item(2).startsLine);
    EXPECT_TRUE(m.Item(3).checkpoint.has_value());
    EXPECT_EQ(m.Item(4).table->Cell(0, 0)->Part.Item(0).text, QStringLiteral("ab"));
    // Items move up when others are joined, and the table's link to its part must still be right
    // after that.
    EXPECT_EQ(m.Item(4).table->ParentPart(), &m);
}
