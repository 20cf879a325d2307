// The Bible tree: its roots per testament, the numbering text (the user's own, filled
// only at its first number and name places), keeping the selection when the testaments
// change, the number grid of a right click, the hover text of a verse and the verses a
// dragged chapter carries.
#include <gtest/gtest.h>
#include <QCursor>
#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "RvPlainText.h"
#include "TBibleTreeModel.h"
#include "TDraggedVerses.h"
#include "TMyToolPalette.h"
#include "TfmBibleTree.h"
#include "Ttips2.h"

using namespace BibleViewTest;

namespace {

// The tree is a live, visible window, and the model behind it is asked directly. IndexOf turns a
// book, chapter and verse into a node, LabelPoint turns the node into a point to click or hover,
// and the codes the tree reports through OnShowBCV are appended to shown. In such a code a zero
// verse means the whole chapter, and a zero chapter as well means the whole book. TearDown hides
// menus left open, so that one failed test does not disturb the next.
class BibleTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        tree.resize(300, 500);
        tree.SetTestaments(TBibleTreeModel::WholeBible, true);
        tree.OnShowBCV = [this](TfmBibleTree*, TBCV bcv) { shown.push_back(bcv); };
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
    }
    QTreeView* View() { return tree.vt; }
    TBibleTreeModel* Model() { return tree.Model(); }
    // A point on the node's label inside the viewport (the node scrolled into view).
    QPoint LabelPoint(const QModelIndex& node)
    {
        // Scrolling comes first because the rectangle is measured against the viewport. It starts
        // after the indentation, so 6 pixels in lies on the label and not on the expand arrow.
        View()->scrollTo(node);
        const QRect r = View()->visualRect(node);
        return QPoint(r.left() + 6, r.center().y());
    }
    TSamples* s = nullptr;
    TfmBibleTree tree;
    std::vector<TBCV> shown;
};

TEST_F(BibleTree, RootsFollowTheTestaments)
{
    struct Case {
        const char* name;
        int testaments;
        int roots;
        int firstBook;
    } const cases[] = {
        {"whole Bible", TBibleTreeModel::WholeBible, 66, 1},
        {"Old Testament", TBibleTreeModel::OldTestament, 39, 1},
        {"New Testament", TBibleTreeModel::NewTestament, 27, 40},
    };
    for (const Case& c : cases) {
        tree.SetTestaments(c.testaments);
        EXPECT_EQ(Model()->rowCount(), c.roots) << c.name;
        EXPECT_EQ(BcvBook(TBibleTreeModel::NodeBcv(Model()->index(0, 0))), c.firstBook) << c.name;
    }
    tree.SetTestaments(TBibleTreeModel::WholeBible);
    const QModelIndex psalms = Model()->IndexOf(19);
    EXPECT_EQ(Model()->rowCount(psalms), 150);
    EXPECT_EQ(Model()->rowCount(Model()->IndexOf(19, 119)), 176);
    EXPECT_EQ(Model()->NodeText(Model()->IndexOf(19, 119, 3)), QStringLiteral("3"));
    EXPECT_FALSE(Model()->hasChildren(Model()->IndexOf(19, 119, 3)));
}

TEST_F(BibleTree, NumberingUsesTheUsersTextLiterally)
{
    const QString genesis = BookInfos[1].Names[1].Name.isEmpty() ? BookInfos[1].Name : BookInfos[1].Names[1].Name;
    // The text is typed by the user, so only the first %d and the first %s are filled, and %%
    // gives one percent sign. Without both places the whole text is dropped for the plain name;
    // surplus places such as %n are copied as they stand.
    struct Case {
        const char* name;
        bool active;
        const char* format;
        QString text;
    } const cases[] = {
        {"number, full stop, name", true, "%d. %s", "1. " + genesis},
        {"name before number", true, "%s (%d)", genesis + " (1)"},
        {"percent sign", true, "%d%% %s", "1% " + genesis},
        {"hostile text shows the plain name", true, "%s%s%n", genesis},
        {"only a number place", true, "%d", genesis},
        {"later places stay as typed", true, "%d %s %s %n %x", "1 " + genesis + " %s %n %x"},
        {"numbering off", false, "%d. %s", genesis},
    };
    for (const Case& c : cases) {
        tree.SetNumberingActive(c.active);
        tree.SetNumberingFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(Model()->NodeText(Model()->IndexOf(1)), c.text) << c.name;
    }
    // Numbering is still off from the last case, yet chapter 12 gets its Greek numeral: the two
    // settings are independent and concern different levels.
    tree.SetGreekNumerals(true);
    EXPECT_EQ(Model()->NodeText(Model()->IndexOf(1, 12)), QStringLiteral("12/") + GlobalUtils::GreekNumeral(12));
}

TEST_F(BibleTree, ChangingTestamentsKeepsAVerseThatIsStillThere)
{
    tree.SelectVerse(MakeBcv(43, 3, 16));
    EXPECT_EQ(tree.GetSelectedBcv(), MakeBcv(43, 3, 16));
    tree.SetTestaments(TBibleTreeModel::NewTestament);
    // John moves from row 42 to row 3 when the Old Testament roots go, so the selection has to be
    // carried over by verse code and not by row.
    EXPECT_EQ(tree.GetSelectedBcv(), MakeBcv(43, 3, 16));
    EXPECT_TRUE(View()->isExpanded(Model()->IndexOf(43, 3)));

    tree.SetTestaments(TBibleTreeModel::WholeBible);
    tree.SelectVerse(MakeBcv(1, 1, 1));
    tree.SetTestaments(TBibleTreeModel::NewTestament);
    EXPECT_EQ(tree.GetSelectedBcv(), 0u) << "Genesis is no node of the New Testament";
}

TEST_F(BibleTree, ClickAndEnterShowTheNode)
{
    const QModelIndex john = Model()->IndexOf(43);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, LabelPoint(john));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), MakeBcv(43, 0, 0));
    tree.SelectVerse(MakeBcv(43, 3, 16));
    QTest::keyClick(View(), Qt::Key_Return);
    // One entry comes from the click and one from Enter: SelectVerse moves the selection without
    // reporting it.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), MakeBcv(43, 3, 16));
}

TEST_F(BibleTree, RightClickOffersChapterOrVerseNumbers)
{
    // The two long lists get ten rows and the short one five, so 36 verses fill eight columns. The
    // label ends with the chapter number, if there is one, and two spaces.
    struct Case {
        const char* name;
        int book, chapter;
        int cells, rows;
        const char* label;
    } const cases[] = {
        {"Psalms: ten rows per column", 19, 0, 150, 10, ""},
        {"Psalm 119: ten rows", 19, 119, 176, 10, " 119"},
        {"John 3: five rows", 43, 3, 36, 5, " 3"},
    };
    for (const Case& c : cases) {
        const QModelIndex node = Model()->IndexOf(c.book, c.chapter);
        if (c.chapter)
            View()->expand(Model()->IndexOf(c.book));
        QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, LabelPoint(node));
        ASSERT_TRUE(tree.popup->isVisible()) << c.name;
        ASSERT_TRUE(tree.Grid()) << c.name;
        EXPECT_EQ(tree.Grid()->GetItemCount(), c.cells) << c.name;
        EXPECT_EQ(tree.Grid()->RowCount(), c.rows) << c.name;
        EXPECT_TRUE(tree.lblBookChapter->text().endsWith(QString::fromUtf8(c.label) + "  ")) << c.name;
        // An open popup would catch the next case's right click.
        tree.popup->hide();
    }
    // A cell shows its chapter.
    tree.PrepareNumberMenu(Model()->IndexOf(19));
    // The cell's handler is called directly, with the verse code handed over as a uint. Cells
    // count from 0, so cell 22 carries Psalm 23.
    tree.Grid()->OnItemClick(tree.Grid(), "23", 22, QVariant::fromValue<uint>(MakeBcv(19, 23, 0)));
    EXPECT_EQ(shown.back(), MakeBcv(19, 23, 0));

    const QModelIndex verse = Model()->IndexOf(43, 3, 16);
    View()->expand(Model()->IndexOf(43, 3));
    QTest::mouseClick(View()->viewport(), Qt::RightButton, {}, LabelPoint(verse));
    EXPECT_FALSE(tree.popup->isVisible()) << "no menu on a verse";
}

TEST_F(BibleTree, RestingOnAVerseShowsItsText)
{
    TProvidedTips tips;
    tree.Bible = s->Kjv();
    tree.SelectVerse(MakeBcv(43, 3, 16));
    const QPoint at = LabelPoint(Model()->IndexOf(43, 3, 16));
    QTest::mouseMove(View()->viewport(), at);
    ASSERT_TRUE(tips.ShowPending());
    EXPECT_EQ(tips.ContentBible, s->Kjv());
    EXPECT_EQ(tips.ContentRange.First, MakeBcv(43, 3, 16));
    QString text = RvPlainText::FromDocument(tips.reader->Document());
    // The text carries codes of H or G and digits between the words; without them the phrase is
    // found as one piece.
    text.remove(QRegularExpression(QStringLiteral(" [HG]\\d+")));
    EXPECT_TRUE(text.contains("so loved the world")) << text;
    EXPECT_TRUE(text.contains(s->Kjv()->ShortTitle)) << "the heading names the Bible";

    tree.Bible = nullptr;
    tips.HideTip();
    // The range of the first tip is cleared and another verse is used, so a zero afterwards shows
    // that no new tip was prepared.
    tips.ContentRange = {};
    QTest::mouseMove(View()->viewport(), LabelPoint(Model()->IndexOf(43, 3, 17)));
    EXPECT_EQ(tips.ContentRange.First, 0u) << "no Bible, no hover text";
}

TEST_F(BibleTree, DraggingAChapterCarriesItsVerses)
{
    tree.Bible = s->Kjv();
    std::vector<TDraggedVerse> dragged;
    int drags = 0;
    ZvTest::TFakeSystemInput input;
    // The handler takes the place of the real drag. It copies the verses, because the drag's data
    // need not outlive the call; the null check covers a drag that carries no verses.
    input.Drag = [&](QDrag* drag) {
        ++drags;
        if (const TDraggedVerses* d = TDraggedVerses::From(drag->mimeData()))
            dragged = d->Verses;
        return Qt::CopyAction;
    };
    View()->expand(Model()->IndexOf(43));
    const QPoint from = LabelPoint(Model()->IndexOf(43, 3));
    QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, from);
    // The distance counts from the press: 5 pixels down is too little, 12 down starts the drag.
    QTest::mouseMove(View()->viewport(), from + QPoint(5, 5));
    EXPECT_EQ(drags, 0) << "a short move is no drag";
    QTest::mouseMove(View()->viewport(), from + QPoint(5, 12));
    QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, from + QPoint(5, 12));
    ASSERT_EQ(drags, 1);
    ASSERT_EQ(dragged.size(), 36u);
    EXPECT_EQ(dragged.front().First, Vi(43, 3, 1));
    EXPECT_EQ(dragged.back().First, Vi(43, 3, 36));
    EXPECT_EQ(dragged.front().Volume, s->Kjv());

    EXPECT_EQ(tree.MakeDragData(Model()->IndexOf(43)), nullptr) << "a book is not dragged";
    // The caller owns what MakeDragData returns, hence the unique_ptr. A single verse travels as a
    // list of one.
    std::unique_ptr<TDraggedVerses> one(tree.MakeDragData(Model()->IndexOf(43, 3, 16)));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->Verses.size(), 1u);
    EXPECT_EQ(one->Verses[0].First, Vi(43, 3, 16));
}

} // namespace
