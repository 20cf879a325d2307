// Choosing the Compare Bibles: the select-Bibles popup filling Compare from a fresh
// start, saved Bible sets chosen from the Compare drop-down, the separate choices of the
// side-by-side and one-below-the-other arrangements, and where the popup opens.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextTable>
#include "RvBibleUtilView.h"
#include "RvReaderColumns.h"
#include <QToolButton>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "TfrmSelectBibles.h"

using namespace BibleViewTest;

namespace {

const char* const Section = "tlbx.parallel1";

class ParallelChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        GetConfig()->EraseSection(Section);
        GetConfig()->EraseSection("Bibles.Sets");
        pane = MakePane(Section);
        pane->show();
        pane->ShowVolume({}, s->Kjv(), false);
        input.Cursor = [this] { return pane->mapToGlobal(QPoint(40, 40)); };
    }
    // Checks the Bible's row in the popup's list by keyboard (Space toggles the check).
    void Check(TfrmSelectBibles* form, TVolume* volume)
    {
        for (int i = 0; i < form->lst->count(); ++i)
            if (form->lst->item(i)->text().contains(volume->ShortTitle)) {
                form->lst->setCurrentRow(i);
                form->lst->setFocus();
                QTest::keyClick(form->lst, Qt::Key_Space);
                return;
            }
        ADD_FAILURE() << "no row for " << volume->ShortTitle;
    }
    QString SetText(std::initializer_list<TVolume*> volumes)
    {
        return TVolumeManager::JoinVolumeList(TVolumes(volumes));
    }
    QMenu* CompareMenu() { return pane->FindTabByKind(vtParallel)->menu(); }
    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
    ZvTest::TFakeSystemInput input;
};

TEST_F(ParallelChoice, SelectBibleTextsFillsCompareFromAFreshStart)
{
    ASSERT_EQ(pane->ViewType(), vtSingle);
    pane->actParallelSelect->trigger();
    TfrmSelectBibles* form = pane->SelectBiblesForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isVisible());
    EXPECT_TRUE(form->pnlHor->isVisibleTo(form)) << "side by side is the arrangement in force";
    EXPECT_FALSE(form->pnlVer->isVisibleTo(form));
    Check(form, s->Kjv());
    Check(form, s->Web());
    Check(form, s->Rv());
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 1000));
    EXPECT_EQ(pane->ViewType(), vtParallel);
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 3u);
    EXPECT_TRUE(pane->FindTabByKind(vtParallel)->isChecked());
    EXPECT_TRUE(Text(*pane).contains("In the beginning")) << Text(*pane).left(200);

    // Opening and closing again without a change renders nothing new.
    pane->reader->Document().Clear();
    pane->actParallelSelect->trigger();
    QTest::mouseClick(form->cmdClose, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 1000));
    EXPECT_TRUE(Text(*pane).isEmpty()) << "an unchanged choice is not shown again";
}

TEST_F(ParallelChoice, ASavedSetIsChosenFromTheCompareDropDown)
{
    GetConfig()->WriteString("Bibles.Sets", "English", SetText({s->Web(), s->Kjv()}));
    GetConfig()->WriteString("Bibles.Sets", "English._order_", SetText({s->Web(), s->Kjv(), s->Rv()}));
    GetConfig()->WriteString("Bibles.Sets", "Nameless", "");
    QMenu* menu = CompareMenu();
    Q_EMIT menu->aboutToShow();
    Q_EMIT menu->aboutToShow();  // a second opening replaces the entries, it does not add to them
    QStringList captions;
    QAction* english = nullptr;
    for (QAction* a : menu->actions()) {
        captions << a->text();
        if (a->text() == "English")
            english = a;
    }
    EXPECT_EQ(captions.count("English"), 1) << captions.join('|').toStdString();
    EXPECT_FALSE(captions.contains("English._order_"));
    EXPECT_TRUE(captions.contains(Translate("rc_bv_biblesets")));
    ASSERT_TRUE(english);
    english->trigger();
    EXPECT_EQ(pane->ViewType(), vtParallel);
    EXPECT_EQ(pane->ShownParallelVolumes(), TVolumes({s->Web(), s->Kjv()})) << "in the set's order";
    EXPECT_EQ(GetConfig()->ReadString(Section, "dbv.parallel.last.set.hor", ""), "English");
    Q_EMIT menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (a->text() == "English") {
            EXPECT_TRUE(a->isChecked()) << "the last set is marked";
        }

    // A set known only by its name is remembered but shows nothing new.
    pane->ChooseBibleSet("Nameless");
    EXPECT_EQ(GetConfig()->ReadString(Section, "dbv.parallel.last.set.hor", ""), "Nameless");
    EXPECT_EQ(pane->ShownParallelVolumes(), TVolumes({s->Web(), s->Kjv()}));
}

TEST_F(ParallelChoice, EachArrangementKeepsItsOwnBibles)
{
    GetConfig()->WriteString("Bibles.Sets", "Pair", SetText({s->Kjv(), s->Rv()}));
    GetConfig()->WriteString("Bibles.Sets", "Trio", SetText({s->Kjv(), s->Rv(), s->Web()}));
    GetConfig()->WriteBool(Section, "dbv.parallel.use.same.set", false);
    pane->ChooseBibleSet("Trio");  // horizontal only
    pane->actParVertical->trigger();
    pane->ChooseBibleSet("Pair");  // vertical only
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 2u);
    pane->actParHorizontal->trigger();
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 3u) << "side by side keeps its three";
    pane->actParVertical->trigger();
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 2u) << "one below the other keeps its two";

    // With the shared choice on, a set serves both arrangements.
    GetConfig()->WriteBool(Section, "dbv.parallel.use.same.set", true);
    pane->ChooseBibleSet("Trio");
    pane->actParHorizontal->trigger();
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 3u);
    pane->actParVertical->trigger();
    EXPECT_EQ(pane->ShownParallelVolumes().size(), 3u);

    // The popup in the vertical arrangement offers the vertical panel.
    pane->actParallelSelect->trigger();
    EXPECT_TRUE(pane->SelectBiblesForm()->pnlVer->isVisibleTo(pane->SelectBiblesForm()));
    EXPECT_FALSE(pane->SelectBiblesForm()->pnlHor->isVisibleTo(pane->SelectBiblesForm()));
    pane->SelectBiblesForm()->close();
}

TEST(ParallelPopup, OpensInsideTheWorkArea)
{
    const QRect area(0, 0, 1920, 1040);
    struct Case {
        const char* name;
        QPoint at;
        QPoint expected;
    } const cases[] = {
        {"room everywhere", {100, 100}, {100, 100}},
        {"right edge: 2 pixels inside", {1800, 100}, {1920 - 400 - 2, 100}},
        {"bottom edge: 15 pixels above", {100, 1000}, {100, 1040 - 15 - 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfmBibleView::FitPopup(c.at, QSize(400, 300), area), c.expected) << c.name;
}

} // namespace

// The border between two Bibles of the Compare view is dragged as in the verse list: the
// columns change, the drag selects nothing and picks no verse, and the widths are kept
// for the arrangement they were dragged in, at once and for the next rendering.
TEST_F(ParallelChoice, DraggingAColumnBorderKeepsTheWidths)
{
    const struct {
        const char* name;
        bool vertical;
        const char* key;
    } cases[] = {{"side by side", false, "dbv.col.widths.parallel.hor"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->actParHorizontal->trigger();
        pane->ShowParallel(VerseIndexToVsRefArray(Vi(43, 3, 16)), {s->Kjv(), s->Web()}, {}, false);
        QApplication::processEvents();
        const int verse = pane->GetVerseAbsolute();
        auto* columns = pane->reader->findChild<RvReaderColumns*>();
        ASSERT_NE(columns, nullptr);
        QWidget* vp = pane->reader->viewport();
        QPoint at(-1, -1);
        QTextTable* table = nullptr;
        int col = -1;
        for (int y = vp->height() / 2; y < vp->height() && at.x() < 0; y += 4)
            for (int x = vp->width() / 4; x < vp->width(); ++x)
                if (columns->BorderAt({x, y}, table, col)) {
                    at = {x, y};
                    break;
                }
        ASSERT_GE(at.x(), 0) << "no column border between the Bibles";
        const QString before = GetConfig()->ReadString(Section, c.key, {});
        QTest::mousePress(vp, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(-60, 0)), vp->mapToGlobal(QPointF(at + QPoint(-60, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at + QPoint(-60, 0));
        QApplication::processEvents();
        const QString after = GetConfig()->ReadString(Section, c.key, {});
        EXPECT_FALSE(after.isEmpty());
        EXPECT_NE(after, before);
        EXPECT_FALSE(pane->reader->HasSelection()) << "the drag selects no text";
        EXPECT_EQ(pane->GetVerseAbsolute(), verse) << "nor picks a verse";
        // Rendered again (a new passage), the table keeps the dragged widths.
        pane->ShowParallel(VerseIndexToVsRefArray(Vi(43, 3, 17)), {s->Kjv(), s->Web()}, {}, false);
        QString shown;
        RvBibleUtil::GetTableColumnWidths(pane->reader->Document(), pane->ParsingHelper().VerseTableItemNo, shown);
        EXPECT_EQ(shown, after);
    }
}
