// The Bible pane as a new user meets it: toolbar tips in words, the one-beside /
// one-below arrangement changing at once, the column header beside (not over) the
// text, and saved choices that name a Bible missing in this run.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "BibleViewFixture.h"
#include "RvBibleUtil.h"
#include "TFlashHeader.h"

using namespace BibleViewTest;

namespace {

// Builds one Bible pane on freshly erased settings, drives it through toolbar clicks, direct calls
// and stored values, and reads the outcome from the widgets, the rendered document or the settings
// written back. The fixture owns the pane through a unique_ptr, so a test can write settings first
// and then replace the pane with one that loads them. Button leads from an action to the button to
// click, VerseTable to the table rendered last, and Saved from the live pane to its stored text.
class PaneView : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        // Both sections are emptied before the pane is made, because it takes its state from them
        // as it is built; values left by an earlier test would otherwise decide the view.
        GetConfig()->EraseSection("tlbx.bible1");
        GetConfig()->EraseSection("Bibles.Sets");
        pane = MakePane();
        pane->show();
        QCoreApplication::processEvents();
    }
    // The button of a toolbar action (the history buttons are buttons of their own).
    QToolButton* Button(QAction* action)
    {
        for (QToolButton* b : pane->findChildren<QToolButton*>())
            if (b->defaultAction() == action)
                return b;
        return nullptr;
    }
    // The pointer belongs to the document item and may not outlive the next rendering, so the
    // tests call this again after each change. Null means that no verse table is shown.
    const RvTable* VerseTable()
    {
        const RvPart& main = pane->reader->Document().Main();
        const int no = pane->ParsingHelper().VerseTableItemNo;
        return main.ValidIndex(no) ? main.Item(no).table.get() : nullptr;
    }
    QString Saved(const char* key)
    {
        // Writes the live state out first, so the text read is what a save produces and not what
        // the test stored; the default tells a missing key from an empty value.
        pane->SaveState(*GetConfig());
        return GetConfig()->ReadString("tlbx.bible1", key, "<none>");
    }

    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
};

// Header and reader viewport have different parents, so their rectangles can be compared only in
// screen coordinates.
QRect GlobalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

TEST_F(PaneView, ToolbarButtonsSayInWordsWhatTheyDo)
{
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);  // all buttons shown
    const struct {
        QAction* action;
        const char* tip;
    } cases[] = {
        {pane->actBibleHistoryBack, "Go back to the previous passage"},
        {pane->actBibleHistoryNext, "Go forward to the next passage"},
        {pane->actBiblePrevBook, "Previous book"},
        {pane->actBibleNextBook, "Next book"},
        {pane->actBiblePrevChapter, "Previous chapter"},
        {pane->actBibleNextChapter, "Next chapter"},
        {pane->actBiblePrevVerse, "Previous verse"},
        {pane->actBibleNextVerse, "Next verse"},
        {pane->actZoomIn, "Larger text (zoom in)"},
        {pane->actZoomOut, "Smaller text (zoom out)"},
        {pane->actVerseTarget, "Make this view a target for displaying verse links"},
        {pane->actParHorizontal, "Arrange modules one besides the other"},
        {pane->actParVertical, "Arrange modules one below the other"},
        {pane->actParallelSelect, "Select Bible texts..."},
        {pane->actGrabMode, "Hand tool: drag the text to scroll it"},
        {pane->actSync, "Synchronize with other Bible views"},
    };
    for (const auto& c : cases) {
        QToolButton* b = Button(c.action);
        ASSERT_TRUE(b) << c.tip;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tip)) << "glyph " << b->text();
        // In Qt an action without a tip of its own offers its text instead, so a button captioned
        // with a glyph would show that glyph as its tip.
        EXPECT_NE(b->toolTip(), b->text()) << c.tip;
    }
    auto* context = pane->tlbxBibles->findChild<QToolButton*>("tbitemTabContext");
    ASSERT_TRUE(context);
    EXPECT_EQ(context->toolTip(), "Bibles and tab options");
    // A language change keeps the tips in words.
    pane->RetranslateTabs();
    EXPECT_EQ(Button(pane->actZoomIn)->toolTip(), "Larger text (zoom in)");
}

TEST_F(PaneView, TheArrangementButtonsChangeTheViewAtOnce)
{
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);
    ASSERT_TRUE(VerseTable());
    // The number of rows depends on the passage, so it is noted here as the measure: stacking must
    // give more rows, and going back must give exactly this many again.
    const int besideRows = VerseTable()->RowCount();
    EXPECT_EQ(VerseTable()->ColCount(), 2);
    EXPECT_TRUE(pane->FlashHeader()->isVisible());

    QTest::mouseClick(Button(pane->actParVertical), Qt::LeftButton);
    ASSERT_TRUE(pane->actParVertical->isChecked());
    ASSERT_TRUE(VerseTable());
    EXPECT_GT(VerseTable()->RowCount(), besideRows) << "one Bible below the other";
    EXPECT_FALSE(pane->FlashHeader()->isVisible()) << "no column names over stacked rows";
    EXPECT_EQ(pane->ParallelVolumes(), (TVolumes{s->Kjv(), s->Web()}));

    QTest::mouseClick(Button(pane->actParHorizontal), Qt::LeftButton);
    ASSERT_TRUE(VerseTable());
    EXPECT_EQ(VerseTable()->RowCount(), besideRows);
    EXPECT_EQ(VerseTable()->ColCount(), 2);
    EXPECT_TRUE(pane->FlashHeader()->isVisible());
}

TEST_F(PaneView, TheColumnHeaderStandsAboveTheTextNotOverIt)
{
    pane->GoToVerse(Vi(43, 3, 16));
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);
    QCoreApplication::processEvents();
    TFlashHeader* header = pane->FlashHeader();
    ASSERT_TRUE(header->isVisible());
    const QRect strip = GlobalRect(header);
    const QRect text = GlobalRect(pane->reader->viewport());
    EXPECT_FALSE(strip.intersects(text)) << "the chapter links at the top stay free";
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a strip at y 50 with a
    // height of 20 ends at 69, and the reader has to start at 70.
    EXPECT_EQ(strip.bottom() + 1, GlobalRect(pane->reader).top()) << "right above the reader";
    EXPECT_EQ(strip.left(), GlobalRect(pane->reader).left());
    EXPECT_EQ(strip.width(), pane->reader->width());
    QStringList captions;
    for (const auto& c : header->Columns())
        captions << c.Caption.trimmed();
    EXPECT_EQ(captions, (QStringList{"KJV", "WEB"}));
    // The strip goes with the columns: a single Bible frees the row for the text.
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    QCoreApplication::processEvents();
    EXPECT_FALSE(header->isVisible());
    EXPECT_EQ(GlobalRect(pane->reader).top(), strip.top());
}

TEST_F(PaneView, ChoicesNamingAMissingBibleAreKeptForItsReturn)
{
    auto* ini = GetConfig();
    struct Case {
        const char* name;
        int viewType;
        const char* key;
        const char* stored;
    } cases[] = {
        {"the Bible of a single view", vtSingle, "dbv.current.volume", "gone"},
        {"the parallel set beside", vtParallel, "dbv.par.vols.vis.hor", "kjv,gone,web"},
    };
    for (const Case& c : cases) {
        ini->EraseSection("tlbx.bible1");
        ini->WriteInteger("tlbx.bible1", "dbv.view.type", c.viewType);
        ini->WriteString("tlbx.bible1", c.key, c.stored);
        ini->WriteInteger("tlbx.bible1", "dbv.current.verse", Vi(40, 1, 1));
        // The new pane is built from the section just written before the assignment destroys the
        // old one, so for a moment both exist.
        pane = MakePane();
        if (c.viewType == vtSingle)
            EXPECT_EQ(pane->CurrentVolume(), s->Kjv()) << c.name << ": the default stands in";
        else
            EXPECT_EQ(pane->ParallelVolumes(), (TVolumes{s->Kjv(), s->Web()})) << c.name;
        // What is shown and what is saved differ on purpose: "kjv,gone,web" shows two Bibles, yet
        // a save must write all three names back, or the missing one would be forgotten for good.
        EXPECT_EQ(Saved(c.key), c.stored) << c.name;
        pane->actBibleNextChapter->trigger();
        EXPECT_EQ(Saved(c.key), c.stored) << c.name << ", after reading on";
    }

    // A named set that names the missing Bible stays the pane's last set.
    ini->EraseSection("tlbx.bible1");
    ini->WriteString("Bibles.Sets", "Mine", "kjv,gone,web");
    ini->WriteInteger("tlbx.bible1", "dbv.view.type", vtParallel);
    ini->WriteString("tlbx.bible1", "dbv.par.vols.vis.hor", "kjv,gone,web");
    ini->WriteString("tlbx.bible1", "dbv.parallel.last.set.hor", "Mine");
    pane = MakePane();
    // The pane shows only two of the set's three Bibles, so a match of the set against the shown
    // Bibles alone would lose its name here.
    EXPECT_EQ(Saved("dbv.parallel.last.set.hor"), "Mine");

    // Choosing other Bibles replaces the kept choices.
    pane->ShowParallel(pane->VsRef(), {s->Web()}, {}, false);
    EXPECT_NE(Saved("dbv.par.vols.vis.hor"), "kjv,gone,web");
    EXPECT_EQ(Saved("dbv.parallel.last.set.hor"), "<none>");
    ini->EraseSection("tlbx.bible1");
    ini->WriteString("tlbx.bible1", "dbv.current.volume", "gone");
    pane = MakePane();
    // Web comes first so that the later step to KJV is a real choice. KJV is also the default that
    // stood in for the missing Bible, and only a choice may replace the stored "gone".
    pane->GoToVerseInVolume(Vi(40, 1, 1), s->Web());
    EXPECT_EQ(Saved("dbv.current.volume"), "web");
    pane->GoToVerseInVolume(Vi(40, 1, 1), s->Kjv());
    EXPECT_EQ(Saved("dbv.current.volume"), "kjv") << "chosen now, not standing in";
}

TEST_F(PaneView, AComparePageWithoutBiblesIsDrawnInThePaneColours)
{
    // A new pane that takes over the settings of a pane closed in an empty Compare view.
    GetConfig()->EraseSection("tlbx.bible1");
    // Only the view type is stored and no Bibles, so the pane comes up in Compare with nothing to
    // compare.
    GetConfig()->WriteInteger("tlbx.bible1", "dbv.view.type", vtParallel);
    pane = MakePane();
    ASSERT_EQ(pane->ViewType(), vtParallel);
    ASSERT_TRUE(Text(*pane).contains("Select Bible texts"));
    const QColor back = ToQColor(ColorToRGB(pane->reader->Color()));
    // Checked apart from the equality below, which would also hold if both colours were dark;
    // lightness runs from 0 to 255.
    EXPECT_GT(back.lightness(), 180) << back.name();
    EXPECT_EQ(back, ToQColor(ColorToRGB(clWindow))) << "the default background";
}
