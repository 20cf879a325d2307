// The reader widget, offscreen: layout, hit testing, links, paint hooks, zoom and
// embedded controls, checked on the document rather than on pixels where possible.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QScrollBar>
#include <QTest>
#include "RvReader.h"

namespace {
// Gives most tests below a shown, laid-out reader with one known document. The main part holds
// item 0 "Hello ", 1 "linked", 2 " tail", 3 "Second paragraph", 4 the table and 5 "after"; the
// checkpoints take no index of their own. Tests turn an item into a mouse position with CenterOf,
// or set hooks and let the reader paint. Whoever adds or changes items afterwards has to call
// Format again before asking for positions.
struct Fixture {
    RvReader reader;
    int link = -1, bold = -1, backPara = -1;
    RvTable* table = nullptr;

    Fixture()
    {
        RvDocument& doc = reader.Document();
        RvStyleSheet& s = doc.Style();
        // Red for hovering against the blue of the link style lets a test tell the two looks apart
        // by colour.
        s.HoverColor = RvRgb(255, 0, 0);
        RvTextStyle l;
        l.jump = true;
        l.color = RvRgb(0, 0, 255);
        l.sizeHalfPt = 24;
        link = s.AddTextStyle(l);
        RvTextStyle b;
        b.bold = true;
        b.sizeHalfPt = 24;
        b.underline = RvUnderline::Double;
        bold = s.AddTextStyle(b);
        RvParaStyle p;
        p.backColor = RvRgb(0, 255, 0);
        p.border.style = RvBorderStyle::Single;
        backPara = s.AddParaStyle(p);
        RvPart& m = doc.Main();
        // The last number is the paragraph style: 0 or higher starts a paragraph, -1 goes on in
        // the current line. So items 0 to 2 share the first line.
        m.AddText(QStringLiteral("Hello "), bold, 0);
        m.AddText(QStringLiteral("linked"), link, -1, "zv://bible.*?id=43.3.16");
        m.AddText(QStringLiteral(" tail"), 0, -1);
        // A checkpoint belongs to the item added next, here item 3, and does not shift the
        // indices.
        m.AddCheckpoint(QStringLiteral("second"), "subject=Faith");
        m.AddText(QStringLiteral("Second paragraph"), 0, backPara);
        auto t = std::make_unique<RvTable>(1, 2);
        t->Cell(0, 0)->Part.AddText(QStringLiteral("left cell"), 0, 0);
        t->Cell(0, 1)->Part.AddText(QStringLiteral("right cell"), 0, 0);
        m.AddTable(std::move(t));
        // The table was moved into its item, so its address has to come from there. The item owns
        // it, and the pointer lasts only as long as the item keeps its table.
        table = m.Items.back().table.get();
        m.AddText(QStringLiteral("after"), 0, 0);
        m.AddCheckpoint(QString(), "_ZV_VLIDX:-1");
        reader.resize(500, 400);
        reader.show();
        // Comes after the resize and show, so the layout is made for the final size.
        reader.Format();
    }

    // Takes the vertical middle of the item and dx pixels from its left edge, in viewport
    // coordinates as the mouse functions of QTest want them. The default of 3 stays within the
    // first letter, so hit tests there give offset 0; a larger dx reaches later letters.
    QPoint CenterOf(const RvPart* part, int item, int dx = 3)
    {
        const QRect r = reader.ItemRect(part, item);
        return reader.DocToClient(QPoint(r.left() + dx, r.center().y()));
    }
};
}

TEST(RvReader, GrabModeKeepsLinksButSelectsNothing)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    QByteArray jumped;
    f.reader.OnJump = [&](RvPart&, int, const QByteArray& tag) { jumped = tag; };
    f.reader.SetGrabMode(true);
    QWidget* vp = f.reader.viewport();
    // Item 2 is plain text. Over it the open hand shows that dragging would move the page.
    QTest::mouseMove(vp, f.CenterOf(&m, 2));
    EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.CenterOf(&m, 1));
    EXPECT_EQ(jumped, QByteArray("zv://bible.*?id=43.3.16")) << "a click on a link still jumps";
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, f.CenterOf(&m, 4));
    EXPECT_FALSE(f.reader.HasSelection()) << "a double click selects no word";
    f.reader.selectAll();
    EXPECT_FALSE(f.reader.HasSelection()) << "a selection by keys collapses";
    // The same selectAll as before must select again once the mode is off, which shows that the
    // mode and not the document held it back. The arrow must return without a mouse move.
    f.reader.SetGrabMode(false);
    f.reader.selectAll();
    EXPECT_TRUE(f.reader.HasSelection());
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
}

TEST(RvReader, OnlyTextThatCanBeEditedShowsACaret)
{
    RvReader reader;
    EXPECT_EQ(reader.cursorWidth(), 0) << "a reader is read-only";
    // The caret width follows each change of the read-only state, so both directions are tried on
    // the same reader.
    reader.setReadOnly(false);
    EXPECT_GT(reader.cursorWidth(), 0);
    reader.setReadOnly(true);
    EXPECT_EQ(reader.cursorWidth(), 0);
}

TEST(RvReader, HitTestingFindsItemsAndOffsetsAlsoInCells)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    RvHit h = f.reader.HitTest(f.CenterOf(&m, 1));
    EXPECT_EQ(h.part, &m);
    EXPECT_EQ(h.item, 1);
    EXPECT_EQ(h.offset, 0);

    RvPart& right = f.table->Cell(0, 1)->Part;
    // Ten pixels in lies beyond the first letter, so the offset must be above 0. The hit has to
    // name the cell's own part, with the item counted inside that cell.
    h = f.reader.HitTest(f.CenterOf(&right, 0, 10));
    EXPECT_EQ(h.part, &right);
    EXPECT_EQ(h.item, 0);
    EXPECT_GT(h.offset, 0);

    // Far right of a short line: nothing strictly, the nearest item otherwise.
    const QRect line = f.reader.ItemRect(&m, 3);
    // x = 480 is still inside the 500 pixel wide reader but right of the short text. The strict
    // test (true) gives an invalid hit there, the lenient one falls back to item 3 on that line.
    const QPoint beyond = f.reader.DocToClient(QPoint(480, line.center().y()));
    EXPECT_FALSE(f.reader.HitTest(beyond, true).Valid());
    EXPECT_EQ(f.reader.HitTest(beyond, false).item, 3);
}

TEST(RvReader, ItemPositionsFollowTheLayoutAndZoom)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    const int first = f.reader.ItemTop(&m, 0);
    const int second = f.reader.ItemTop(&m, 3);
    const int afterTable = f.reader.ItemTop(&m, 5);
    // An index equal to the item count is accepted and means the end of the part, where the
    // closing checkpoint stands. Index 99 lies beyond that and yields -1.
    const int end = f.reader.ItemTop(&m, m.ItemCount());
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(afterTable, f.reader.ItemTop(&f.table->Cell(0, 0)->Part, 0));
    EXPECT_EQ(end, afterTable) << "the end checkpoint stands on the last line";
    EXPECT_EQ(f.reader.ItemTop(&m, 99), -1);

    const int height = f.reader.ItemRect(&m, 3).height();
    const int docHeight = f.reader.DocumentHeight();
    f.reader.SetPixelsPerInch(192);
    EXPECT_NEAR(f.reader.ItemRect(&m, 3).height(), 2 * height, 3);
    EXPECT_GT(f.reader.DocumentHeight(), docHeight * 3 / 2);
    EXPECT_GT(f.reader.ContentWidth(), 100);
}

TEST(RvReader, LinksShowHoverLookHandCursorAndJumpWithTheirTag)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    QByteArray jumped;
    // Starts at a value that is neither an item index nor the usual -1 for none, so a callback
    // that did not come would be noticed.
    int hovered = -2;
    f.reader.OnJump = [&](RvPart& part, int item, const QByteArray& tag) {
        EXPECT_EQ(&part, &m);
        EXPECT_EQ(item, 1);
        jumped = tag;
    };
    f.reader.OnHoverItem = [&](RvPart*, int item) { hovered = item; };
    QWidget* vp = f.reader.viewport();
    QTest::mouseMove(vp, f.CenterOf(&m, 1));
    EXPECT_EQ(vp->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(hovered, 1);
    // The hover look lies over the text as an extra selection in the style sheet's hover colour,
    // so the formats in the document stay as they are.
    ASSERT_EQ(f.reader.extraSelections().size(), 1);
    EXPECT_EQ(f.reader.extraSelections()[0].format.foreground().color(), QColor(255, 0, 0));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.CenterOf(&m, 1));
    EXPECT_EQ(jumped, QByteArray("zv://bible.*?id=43.3.16"));

    // Leaving the link has to undo both the cursor and the extra selection.
    QTest::mouseMove(vp, f.CenterOf(&m, 0));
    EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(f.reader.extraSelections().isEmpty());
    // The tag of the first click would otherwise still be there and make the check for plain text
    // fail.
    jumped.clear();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.CenterOf(&m, 0));
    EXPECT_TRUE(jumped.isEmpty()) << "plain text does not jump";

    // The tag is still empty from the clear above. The click without Ctrl therefore has to come
    // first: after a jump its check would mean nothing.
    f.reader.CtrlToJump = true;
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.CenterOf(&m, 1));
    EXPECT_TRUE(jumped.isEmpty());
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, f.CenterOf(&m, 1));
    EXPECT_FALSE(jumped.isEmpty());
}

TEST(RvReader, PaintHooksGetParagraphsAndTextItems)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    std::vector<std::pair<const RvPart*, int>> paras, texts;
    QRect secondPara;
    RvPaintHooks& hooks = f.reader.Style().Hooks;
    // Called with the part and the item's index in it. Indices start again at 0 in each cell, so
    // both are stored and compared as a pair.
    hooks.OnDrawParaBack = [&](QPainter&, const QRect& r, const RvPart& part, int item, bool&) {
        paras.push_back({&part, item});
        if (&part == &m && item == 3)
            secondPara = r;
    };
    hooks.OnDrawTextBack = [&](QPainter& p, const QRect& r, const RvPart& part, int item, bool& doDefault) {
        texts.push_back({&part, item});
        if (item == 2 && &part == &m) {
            p.fillRect(r, Qt::yellow);  // a search mark
            // Suppresses the reader's own background for this item, which would otherwise be free
            // to paint over the yellow.
            doDefault = false;
        }
    };
    const QImage img = f.reader.RenderImage(400);
    ASSERT_FALSE(img.isNull());
    auto has = [](const auto& v, const RvPart* p, int i) {
        return std::find(v.begin(), v.end(), std::make_pair(p, i)) != v.end();
    };
    EXPECT_TRUE(has(paras, &m, 0));
    EXPECT_TRUE(has(paras, &m, 3));
    EXPECT_TRUE(has(paras, &f.table->Cell(0, 1)->Part, 0)) << "paragraphs in cells too";
    EXPECT_TRUE(has(texts, &m, 1));
    EXPECT_TRUE(has(texts, &f.table->Cell(0, 0)->Part, 0));
    // The rectangle came from the hook during the painting, so it fits the image's width of 400
    // and can be used to pick a pixel. If it were empty, the hook was not called for item 3 and
    // the pixel check below would say nothing.
    ASSERT_FALSE(secondPara.isEmpty());
    // The paragraph style's background is the default painting of that paragraph.
    EXPECT_EQ(img.pixelColor(secondPara.right() - 2, secondPara.center().y()), QColor(0, 255, 0));
    const QRect tail = f.reader.ItemRect(&m, 2);
    EXPECT_EQ(img.pixelColor(tail.left() + 1, tail.top() + 1), QColor(Qt::yellow));
}

TEST(RvReader, ControlItemsHostTheirWidgets)
{
    Fixture f;
    auto* box = new QCheckBox(QStringLiteral("done"));
    RvPart& m = f.reader.Document().Main();
    m.AddControl(box, 60, 20, 0, QStringLiteral("chk"), QByteArray(), true);
    // The control was added after the fixture's layout and has no place until the document is
    // formatted again.
    f.reader.Format();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->parentWidget(), f.reader.viewport());
    const QRect r = f.reader.ItemRect(&m, m.ItemCount() - 1);
    // Item rectangles are in document coordinates, child widgets in those of the viewport, hence
    // the conversion before comparing.
    EXPECT_EQ(box->geometry().left(), f.reader.DocToClient(r.topLeft()).x());
    EXPECT_EQ(box->size(), QSize(60, 20));
    box->setChecked(true);
    // The item refers to the very widget that was passed in, so the state set through box is
    // visible through the model.
    EXPECT_TRUE(qobject_cast<QCheckBox*>(m.Items.back().control.data())->isChecked());
}

TEST(RvReader, SelectionMapsToItems)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    // Ends are given as part, item and offset. From offset 2 in "Hello " to offset 3 in "linked"
    // gives "llo " and "lin", a selection across two styles.
    f.reader.SetSelection({&m, 0, 2}, {&m, 1, 3});
    EXPECT_EQ(f.reader.SelectedText(), QStringLiteral("llo lin"));
    RvHit a, b;
    // The selection lives in the text widget and is mapped back to items, so this is a round trip
    // of the values set above.
    EXPECT_TRUE(f.reader.GetSelection(a, b));
    EXPECT_EQ(a.item, 0);
    EXPECT_EQ(a.offset, 2);
    EXPECT_EQ(b.item, 1);
    EXPECT_EQ(b.offset, 3);
}

TEST(RvReader, StyleChangesReachEveryItemAndScrollingFindsCheckpoints)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    int target = -1;
    for (int i = 0; i < 40; ++i) {
        if (i == 10) {
            m.AddCheckpoint(QStringLiteral("middle"), QByteArray());
            // The checkpoint waits for the next item, so the count at this moment is the index
            // that item will get: 6 items of the fixture and 10 fillers make 16.
            target = m.ItemCount();
        }
        m.AddText(QStringLiteral("filler line %1").arg(i), 0, 0);
    }
    f.reader.Format();
    const int tail = f.reader.ItemRect(&m, 2).height();
    const int cell = f.reader.ItemRect(&f.table->Cell(0, 0)->Part, 0).height();
    // Items hold only the number of their style, so this one change reaches item 2 and the cell
    // alike. It shows in the rectangles only after Format; 40 half points are 20 pt.
    f.reader.Style().TextStyles[0].sizeHalfPt = 40;
    f.reader.Format();
    EXPECT_GT(f.reader.ItemRect(&m, 2).height(), tail);
    EXPECT_GT(f.reader.ItemRect(&f.table->Cell(0, 0)->Part, 0).height(), cell) << "items in cells share the style";

    ASSERT_TRUE(m.Item(target).checkpoint.has_value());
    ASSERT_TRUE(f.reader.ScrollToItem(&m, target));
    EXPECT_GT(f.reader.ScrollY(), 0);
    // Without the third argument the item ends up at the top edge, which needs enough filler lines
    // below it to scroll that far.
    EXPECT_EQ(f.reader.DocToClient(f.reader.ItemRect(&m, target).topLeft()).y(), 0);
    ASSERT_TRUE(f.reader.ScrollToItem(&m, target, true));
    // With true the item goes to the middle instead; one pixel of play covers an odd height that
    // is halved.
    EXPECT_NEAR(f.reader.DocToClient(f.reader.ItemRect(&m, target).topLeft()).y(), f.reader.viewport()->height() / 2, 1);
    EXPECT_FALSE(f.reader.ScrollToItem(&m, 999));
}

namespace {
// Counts the resize events of a widget.
struct ResizeCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            ++count;
        // Passes the event on. Returning true would swallow it, and the viewport would not handle
        // its own resize.
        return false;
    }
};
} // namespace

TEST(RvReader, FormattingAgainKeepsTheScrollBarAndThePosition)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    for (int i = 0; i < 200; ++i)
        m.AddText(QStringLiteral("filler line %1").arg(i), 0, 0);
    f.reader.Format();
    QCoreApplication::processEvents();
    QScrollBar* bar = f.reader.verticalScrollBar();
    // Makes sure that position 1500 can be reached with room to spare, so that a later change of
    // position cannot come from clamping at the end.
    ASSERT_GT(bar->maximum(), 2000);
    ASSERT_TRUE(bar->isVisible());
    f.reader.ScrollTo(1500);
    const int width = f.reader.viewport()->width();
    // A rebuilt document of the same size: the bar must not go away in between (its
    // going and coming back narrows and widens the text, a layout each time).
    ResizeCounter resized;
    // Installed only after the first layout has settled, so the count covers nothing but the
    // second Format.
    f.reader.viewport()->installEventFilter(&resized);
    // Replaces the texts of the last 200 items in place, going backwards from the end. The number
    // of lines stays the same, and so should the height.
    for (int i = 0; i < 200; ++i)
        m.Items[size_t(m.ItemCount() - 1 - i)].text = QStringLiteral("other line %1").arg(i);
    f.reader.Format();
    QCoreApplication::processEvents();
    EXPECT_EQ(resized.count, 0);
    EXPECT_EQ(f.reader.ScrollY(), 1500);
    EXPECT_EQ(f.reader.viewport()->width(), width);
    EXPECT_TRUE(bar->isVisible());
    // The bar may not be kept by leaving it permanently switched on; otherwise the short document
    // below could not get rid of it.
    EXPECT_EQ(f.reader.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // A short document afterwards: no bar, the text takes the whole width.
    f.reader.Document().Clear();
    f.reader.Document().Main().AddText(QStringLiteral("short"), 0, 0);
    f.reader.Format();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_GT(f.reader.viewport()->width(), width);
    // The text must be laid out for the width gained by the missing bar, not for the narrower one
    // from before.
    EXPECT_EQ(f.reader.document()->textWidth(), f.reader.viewport()->width());
}

TEST(RvReader, TextItemsAHookDeclinesAreNotHandedToIt)
{
    Fixture f;
    RvPart& m = f.reader.Document().Main();
    RvPaintHooks& hooks = f.reader.Style().Hooks;
    std::vector<int> asked, painted;
    // Asked before the paint hook: only an item for which it returns true is handed on. Here that
    // is item 2 of the main part, so items in cells are declined as well.
    hooks.WantsTextBack = [&](const RvPart& part, int item) {
        if (&part == &m)
            asked.push_back(item);
        return &part == &m && item == 2;
    };
    hooks.OnDrawTextBack = [&](QPainter& p, const QRect& r, const RvPart& part, int item, bool&) {
        // Items of other parts are noted as -1, so a call for a cell could not pass for item 2.
        painted.push_back(&part == &m ? item : -1);
        p.fillRect(r, Qt::yellow);
    };
    const QImage img = f.reader.RenderImage(400);
    // Exactly one call is expected. A second entry would mean a declined item got through or the
    // item was painted in two pieces.
    EXPECT_EQ(painted, std::vector<int>{2});
    EXPECT_NE(std::find(asked.begin(), asked.end(), 0), asked.end());
    const QRect tail = f.reader.ItemRect(&m, 2);
    EXPECT_EQ(img.pixelColor(tail.left() + 1, tail.top() + 1), QColor(Qt::yellow));
    const QRect hello = f.reader.ItemRect(&m, 0);
    EXPECT_NE(img.pixelColor(hello.left() + 1, hello.top() + 1), QColor(Qt::yellow));
}

TEST(RvReader, BoxesOfOneLineParagraphsStandWhereTheTextIs)
{
    // The painters' boxes against Qt's own caret places: a one-line paragraph whose line
    // does not start at the left edge (indented first line, centred, right-aligned).
    struct Case {
        const char* name;
        int firstIndent;
        RvAlign align;
    };
    const Case cases[] = {
        {"first-line indent", 20, RvAlign::Left},
        {"centred", 0, RvAlign::Center},
        {"right-aligned", 0, RvAlign::Right},
        {"plain", 0, RvAlign::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RvReader reader;
        RvDocument& doc = reader.Document();
        RvParaStyle para;
        para.firstIndent = c.firstIndent;
        para.alignment = c.align;
        const int p = doc.Style().AddParaStyle(para);
        doc.Main().AddText(QStringLiteral("Jesus "), 0, p);
        // Continues the line, so the box under test starts in the middle: its left edge depends on
        // where the line starts and on the width of "Jesus ".
        doc.Main().AddText(QStringLiteral("wept."), 0, -1);
        reader.resize(400, 200);
        reader.show();
        // Qt ignores a repaint of a widget that is not visible, and the box would then stay null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader));
        reader.Format();
        QRect box;
        reader.Style().Hooks.OnDrawTextBack = [&](QPainter&, const QRect& r, const RvPart&, int item, bool&) {
            if (item == 1)
                box = r;
        };
        // repaint paints before it returns, so the hook has filled the box by the next line;
        // update would only queue the painting.
        reader.viewport()->repaint();
        ASSERT_FALSE(box.isNull());
        QTextCursor at(reader.document());
        // Turns part, item and offset into a position of the Qt document, for which Qt itself can
        // tell the caret's place.
        at.setPosition(reader.PositionOf({&doc.Main(), 1, 0}));
        EXPECT_NEAR(box.left(), reader.cursorRect(at).left(), 1);
        at.setPosition(reader.PositionOf({&doc.Main(), 1, 5}));
        // Offset 5 is the end of "wept.". QRect::right() is the last pixel inside the box, so one
        // is added to get the edge where the caret stands.
        EXPECT_NEAR(box.right() + 1, reader.cursorRect(at).left(), 1);
        // Hit testing goes by the same boxes.
        const RvHit hit = reader.HitTest(QPoint(box.left() + 2, box.center().y()));
        EXPECT_EQ(hit.item, 1);
        // Two pixels into the box is still the front half of the "w", so the nearest letter
        // boundary is the one before it.
        EXPECT_EQ(hit.offset, 0);
    }
}
