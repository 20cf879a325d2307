// The Bible pane on the bundled Bibles, driven through its real widgets: opening at
// Genesis 1, switching Bibles by their tabs, the parallel view of three Bibles,
// navigation, typed references, history and the pane's settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "BibleViewFixture.h"
#include "RvBibleUtil.h"
#include "TBibleHistory.h"
#include "TFlashHeader.h"
#include "TVerseSelectEdit.h"

using namespace BibleViewTest;

namespace {

// Each pane test starts from one new pane whose stored sections were erased first, so no setting
// carries over from an earlier test. A test acts through tab clicks, triggered actions, key
// strokes or direct calls, then reads back the passage, the Bible, the checked tab, the rendered
// items or the history. The shared configuration links one pane to the next: SaveState writes a
// section, and a pane made afterwards on that section reads it, which is how a restart is played.
// The history test at the end needs no pane and feeds TBibleHistoryList by hand.
class BiblePane : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        GetConfig()->EraseSection("tlbx.bible1");
        GetConfig()->EraseSection("tlbx.bible2");
        pane = MakePane();
    }
    // Sends a real mouse click to the tab's button, with the given keys held, instead of
    // triggering the action, since the keys matter to what the tab does. A failed ASSERT returns
    // from this helper alone, so the calling test still runs on.
    void ClickTab(QAction* tab, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_TRUE(tab);
        QWidget* button = pane->TabButton(tab);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, mods, QPoint(3, 3));
    }
    // Counts the items that start a verse: those whose checkpoint tag has the verse prefix,
    // leaving out the number -1. Genesis 1 therefore gives 31, one for each verse.
    int VerseCheckpoints()
    {
        int n = 0;
        RvForEachItem(pane->reader->Document().Main(), true, [&](RvPart& part, int i) {
            const auto& cp = part.Items[size_t(i)].checkpoint;
            if (cp && cp->tag.startsWith("_ZV_VLIDX:") && cp->tag != "_ZV_VLIDX:-1")
                ++n;
            return true;
        });
        return n;
    }

    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
};

} // namespace

TEST_F(BiblePane, OpensTheDefaultBibleAtGenesisOne)
{
    EXPECT_EQ(pane->ViewType(), vtSingle);
    EXPECT_EQ(pane->CurrentVolume(), s->Kjv());
    EXPECT_EQ(pane->GetVerseAbsolute(), 1);
    EXPECT_EQ(pane->ChapterIndex(), 1);
    EXPECT_EQ(pane->Book(), 1);
    EXPECT_EQ(pane->reader->PixelsPerInch(), 96);
    // isHidden tells whether the toolbar itself was hidden; isVisible would also depend on the
    // pane being on screen.
    EXPECT_FALSE(pane->tlbxBible->isHidden());
    const QString text = Text(*pane);
    EXPECT_TRUE(text.contains("In the beginning God created the heaven and the earth.")) << text.left(400);
    EXPECT_TRUE(text.contains("And the evening and the morning were the sixth day.")) << "Genesis 1:31";
    EXPECT_EQ(VerseCheckpoints(), 31);
    // Tabs: the three Bibles, then Compare and List; the default is underlined.
    const auto tabs = pane->Tabs();
    ASSERT_EQ(tabs.size(), 5u);
    EXPECT_EQ(pane->CheckedTab(), pane->FindTabByVolume(s->Kjv()));
    EXPECT_TRUE(pane->FindTabByVolume(s->Kjv())->font().underline());
    EXPECT_FALSE(pane->FindTabByVolume(s->Web())->font().underline());
    EXPECT_TRUE(pane->FindTabByVolume(s->Kjv())->toolTip().contains(" -[ Default ]-"));
    EXPECT_TRUE(pane->FindTabByKind(vtParallel)->toolTip().startsWith("Compare (Alt+P)"));
    EXPECT_TRUE(pane->FindTabByVolume(s->Kjv())->toolTip().contains("(Alt+1)\r(Old and New Testament)"));

    // A picture of the pane for people to look at (not compared).
    pane->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane->grab().save(QCoreApplication::applicationDirPath() + "/bibleview_genesis1.png"));
}

TEST_F(BiblePane, TabsSwitchTheBible)
{
    ClickTab(pane->FindTabByVolume(s->Rv()));
    EXPECT_EQ(pane->CurrentVolume(), s->Rv());
    EXPECT_EQ(pane->CheckedTab(), pane->FindTabByVolume(s->Rv()));
    EXPECT_TRUE(Text(*pane).contains(QString::fromUtf8("EN el principio crió Dios los cielos y la tierra."))) << Text(*pane).left(300);
    ClickTab(pane->FindTabByVolume(s->Web()));
    EXPECT_EQ(pane->CurrentVolume(), s->Web());
    EXPECT_TRUE(Text(*pane).contains("In the beginning, God")) << Text(*pane).left(300);
    EXPECT_EQ(pane->GetVerseAbsolute(), 1) << "the passage stays";

    // The checked tab does nothing; no history entry either.
    const int entries = pane->HistoryCount();
    ClickTab(pane->FindTabByVolume(s->Web()));
    EXPECT_EQ(pane->HistoryCount(), entries);

    // Ctrl+click leaves the pane as it was and asks for a new pane.
    TVolume* asked = nullptr;
    TViewType askedType = 0;
    pane->OnNewWindow = [&](TfmBibleView*, bool jump, TVolume* v, TViewType t) {
        EXPECT_TRUE(jump);
        asked = v;
        askedType = t;
    };
    ClickTab(pane->FindTabByVolume(s->Kjv()), Qt::ControlModifier);
    EXPECT_EQ(asked, s->Kjv());
    EXPECT_EQ(askedType, vtSingle);
    EXPECT_EQ(pane->CurrentVolume(), s->Web());
    // The mark must still be on the WEB tab: a click that moved it would leave the tabs at odds
    // with the text shown.
    EXPECT_EQ(pane->CheckedTab(), pane->FindTabByVolume(s->Web()));
}

// Psalm 119:1 is shown in three Bibles at once; the passage is taken over from the pane through
// VsRef. No single Bible is current in this view, so code that uses CurrentVolume has to cope with
// null.
TEST_F(BiblePane, ParallelViewOfThreeBibles)
{
    pane->GoToVerse(Vi(19, 119, 1));
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Rv(), s->Web()}, {}, false);
    EXPECT_EQ(pane->ViewType(), vtParallel);
    EXPECT_EQ(pane->CurrentVolume(), nullptr);
    EXPECT_EQ(pane->CheckedTab(), pane->FindTabByKind(vtParallel));
    const QString text = Text(*pane);
    EXPECT_TRUE(text.contains("Blessed are the undefiled in the way")) << text.left(300);
    EXPECT_TRUE(text.contains("Bienaventurados")) << "RV 1909";
    EXPECT_TRUE(text.contains("Blessed are those whose ways are blameless")) << "WEB";
    const int table = pane->ParsingHelper().VerseTableItemNo;
    const RvPart& main = pane->reader->Document().Main();
    ASSERT_TRUE(main.ValidIndex(table));
    ASSERT_TRUE(main.Item(table).table);
    EXPECT_EQ(main.Item(table).table->ColCount(), 3);
    EXPECT_TRUE(pane->actParVertical->isVisible());
    // The two arrangements in plain English (once "one besides the other").
    EXPECT_EQ(pane->actParHorizontal->text(), "Arrange modules side by side");
    EXPECT_EQ(pane->actParVertical->text(), "Arrange modules one below the other");

    // The strip over the columns names the Bibles.
    pane->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(pane->FlashHeader()->isVisible());
    QStringList captions;
    for (const auto& c : pane->FlashHeader()->Columns())
        captions << c.Caption.trimmed();
    EXPECT_EQ(captions, (QStringList{"KJV", "RV1909", "WEB"}));

    // Back to one Bible by its tab.
    ClickTab(pane->FindTabByVolume(s->Kjv()));
    EXPECT_EQ(pane->ViewType(), vtSingle);
    EXPECT_FALSE(pane->FlashHeader()->isVisible());
}

// An empty list of Bibles is valid input: the pane shows a page for choosing texts. The count
// stays at 1, the entry made when the pane opened.
TEST_F(BiblePane, ParallelWithoutBiblesOffersTheChoice)
{
    pane->ShowParallel(pane->VsRef(), {}, {}, false);
    EXPECT_TRUE(Text(*pane).contains("Select Bible texts"));
    EXPECT_EQ(pane->HistoryCount(), 1) << "no entry for the empty page";
}

TEST_F(BiblePane, NavigationThroughChaptersAndBooks)
{
    pane->GoToVerse(Vi(1, 50, 1));
    pane->actBibleNextChapter->trigger();
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(2, 1, 1));
    EXPECT_EQ(pane->Book(), 2);
    pane->actBiblePrevChapter->trigger();
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(1, 50, 1));
    EXPECT_FALSE(pane->actBiblePrevBook->isEnabled());
    pane->actBiblePrevBook->trigger();
    EXPECT_EQ(pane->Book(), 1);

    pane->GoToVerse(Vi(2, 1, 1));
    // SetVerse counts within the current chapter, so 0 means one verse before its first. From
    // Exodus 1:1 that is Genesis 50:26, which changes both chapter and book.
    pane->SetVerse(0);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(1, 50, 26)) << "the verse before the chapter";

    // Moving inside the chapter only moves the mark.
    pane->GoToVerse(Vi(2, 1, 1));
    const int entries = pane->HistoryCount();
    // The tag is planted in the first item of the rendered document. Rendering builds new items,
    // so finding it again after SetVerse shows that the old document was kept.
    pane->reader->Document().Main().Item(0).tag = "marker";
    pane->SetVerse(5);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(2, 1, 5));
    EXPECT_EQ(pane->reader->Document().Main().Item(0).tag, "marker") << "not rendered again";
    EXPECT_EQ(pane->HistoryCount(), entries);

    pane->GoToVerse(MaxVerseIndex);
    EXPECT_EQ(pane->Verse(), 21);
    EXPECT_EQ(pane->ChapterIndex(), MaxChapterIndex);
    EXPECT_FALSE(pane->actBibleNextVerse->isEnabled());
    EXPECT_FALSE(pane->actBibleNextChapter->isEnabled());
    EXPECT_FALSE(pane->actBibleNextBook->isEnabled());
    EXPECT_TRUE(pane->actBiblePrevVerse->isEnabled());

    pane->GoToVerse(0);
    EXPECT_EQ(pane->GetVerseAbsolute(), 1) << "verse 0 is Genesis 1:1";
}

TEST_F(BiblePane, TypedReferenceAndChapterLinks)
{
    pane->edtVol->setText("John 3:16");
    QTest::keyClick(pane->edtVol, Qt::Key_Return);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16));
    EXPECT_TRUE(Text(*pane).contains("For God so loved the world"));
    // The header's link to chapter 5 of the book.
    pane->readerJump(RvBibleUtil::MakeTag("cmd:viewCh:" + QByteArray::number(GlobalUtils::ChapterToChapterIndex(43, 5))));
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 5, 1));
    // A Bible link, taken over by the main window when it says so.
    bool take = true;
    TBCV seen = 0;
    // The pane asks this handler before it follows a link. With handled true it stays at John 5:1;
    // with false it goes to Genesis 2:3 itself. The lambda reads take by reference, so changing
    // the variable changes the next answer.
    pane->OnVerseLink = [&](TfmBibleView*, TBCV bcv, TVolume*, bool& handled) {
        seen = bcv;
        handled = take;
    };
    pane->readerJump("zv://bible.*?id=1.2.3");
    EXPECT_EQ(seen, MakeBcv(1, 2, 3));
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 5, 1));
    take = false;
    pane->readerJump("zv://bible.web?id=1.2.3");
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(1, 2, 3));
    EXPECT_EQ(pane->CurrentVolume(), s->Web());
}

TEST_F(BiblePane, HistoryBackAndForwardKeepTheScrollPosition)
{
    pane->show();
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    pane->reader->ScrollTo(120);
    // The position is read back and not taken as 120, since the reader may limit a scroll to the
    // document's height.
    const int left = pane->reader->ScrollY();
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Web());
    ASSERT_TRUE(pane->CanGoBack());
    EXPECT_FALSE(pane->CanGoNext());
    EXPECT_EQ(pane->HistoryBackList().front(), "John 3:16 (KJV)");
    pane->actBibleHistoryBack->trigger();
    EXPECT_EQ(pane->CurrentVolume(), s->Kjv());
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16));
    EXPECT_EQ(pane->reader->ScrollY(), left);
    EXPECT_TRUE(pane->actBibleHistoryNext->isEnabled());
    pane->actBibleHistoryNext->trigger();
    EXPECT_EQ(pane->CurrentVolume(), s->Web());
    EXPECT_FALSE(pane->actBibleHistoryNext->isEnabled());

    // The same verse in the same Bible twice makes one entry.
    const int entries = pane->HistoryCount();
    pane->GoToVerseInVolume(Vi(1, 1, 1), s->Web());
    pane->GoToVerseInVolume(Vi(1, 1, 1), s->Web());
    EXPECT_EQ(pane->HistoryCount(), entries + 1);

    // Pruning a Bible drops its entries and the parallel ones.
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);
    // BuildTabs comes first because it settles which Bibles remain; PruneVolumes then clears the
    // history against that set. WEB is absent from the new tabs, so it must vanish from the
    // entries and from the parallel view.
    pane->BuildTabs({s->Kjv(), s->Rv()}, s->Kjv());
    pane->PruneVolumes();
    for (int i = 0; i < pane->HistoryCount(); ++i) {
        EXPECT_NE(pane->HistoryEntry(i).Volume, s->Web()) << i;
        EXPECT_TRUE(pane->HistoryEntry(i).Kind == 2 || pane->HistoryEntry(i).Volume == s->Kjv()) << i;
    }
    EXPECT_EQ(pane->HistoryEntry(pane->HistoryCount() - 1).Kind, 2) << "the passage shown again";
    EXPECT_EQ(pane->ParallelVolumes(), (TVolumes{s->Kjv()}));
}

TEST_F(BiblePane, SettingsSurviveSaveAndLoad)
{
    pane->GoToVerse(Vi(19, 23, 1));
    pane->actParVertical->setChecked(true);
    pane->actParHorizontal->setChecked(false);
    pane->ShowParallel(pane->VsRef(), {s->Web(), s->Kjv()}, {}, false);
    pane->ZoomIn();
    pane->ZoomIn();
    pane->SaveState(*GetConfig());
    // Written after SaveState so that the saved values cannot replace it. The colour keeps red in
    // the lowest byte: 0x204060 is red 60, green 40, blue 20 in hex. Taking 20 (hex 14) from each
    // gives 4c, 2c and 0c, the #4c2c0c looked for below.
    GetConfig()->WriteInteger("tlbx.bible1", "dbv.bibles.tlb.backcolor", 0x204060);
    auto* ini = GetConfig();
    EXPECT_EQ(ini->ReadString("tlbx.bible1", "dbv.current.volume", "x"), "") << "parallel view";
    // The fallback given to each read differs from the value expected, so a key that was never
    // written fails the check too.
    EXPECT_EQ(ini->ReadInteger("tlbx.bible1", "dbv.view.type", 0), 2);
    EXPECT_EQ(ini->ReadInteger("tlbx.bible1", "dbv.ppi", 0), 104);
    EXPECT_FALSE(ini->ValueExists("tlbx.bible1", "dbv.active.verse.color"));
    const QString id = ini->ReadString("tlbx.bible1", "dbv.unique.view.id", {});
    EXPECT_FALSE(id.isEmpty());

    auto again = MakePane();
    EXPECT_EQ(again->ViewType(), vtParallel);
    EXPECT_EQ(again->ParallelVolumes(), (TVolumes{s->Web(), s->Kjv()}));
    EXPECT_EQ(again->GetVerseAbsolute(), Vi(19, 23, 1));
    EXPECT_EQ(again->reader->PixelsPerInch(), 104);
    EXPECT_TRUE(again->actParVertical->isChecked());
    EXPECT_TRUE(again->tlbxBibles->styleSheet().contains("stop:0 #4c2c0c")) << "bar colour lowered by 20 at the top";
    EXPECT_EQ(QString::fromLatin1(again->UniqueViewId()), id);

    // A saved Bible that no longer exists gives the default Bible.
    ini->WriteInteger("tlbx.bible2", "dbv.view.type", 1);
    ini->WriteString("tlbx.bible2", "dbv.current.volume", "gone");
    ini->WriteInteger("tlbx.bible2", "dbv.current.verse", Vi(40, 1, 1));
    auto other = MakePane("tlbx.bible2");
    EXPECT_EQ(other->CurrentVolume(), s->Kjv());
    EXPECT_EQ(other->GetVerseAbsolute(), Vi(40, 1, 1));
}

TEST_F(BiblePane, StickyTabsComeFromTheSectionAndIdsAreUnique)
{
    // The tabs are built before the pane knows its section; loading brings the flags.
    GetConfig()->WriteBool("tlbx.bible2", "dbv.tab.parallel.sticky", false);
    GetConfig()->WriteBool("tlbx.bible2", "dbv.tab.list.sticky", false);
    auto a = MakePane("tlbx.bible2");
    EXPECT_FALSE(TfmBibleView::TabData(a->FindTabByKind(vtParallel))->Sticky);
    EXPECT_FALSE(TfmBibleView::TabData(a->FindTabByKind(vtList))->Sticky);
    a->SaveState(*GetConfig());
    EXPECT_FALSE(GetConfig()->ReadBool("tlbx.bible2", "dbv.tab.parallel.sticky", true));

    // Panes made in the same millisecond still get their own ids.
    GetConfig()->EraseSection("tlbx.bible3");
    GetConfig()->EraseSection("tlbx.bible4");
    auto b = MakePane("tlbx.bible3");
    auto c = MakePane("tlbx.bible4");
    EXPECT_NE(b->UniqueViewId(), c->UniqueViewId());
    EXPECT_NE(b->UniqueViewId(), a->UniqueViewId());
}

// Regression: showing a passage brought back a navigation toolbar that the settings
// had hidden, so a hidden toolbar came back at every start.
TEST_F(BiblePane, AHiddenNavigationToolbarStaysHiddenThroughViewsAndRestarts)
{
    GetConfig()->WriteBool("tlbx.bible2", "dbv.tlb", false);
    auto hidden = MakePane("tlbx.bible2");
    EXPECT_TRUE(hidden->tlbxBible->isHidden()) << "after loading";
    hidden->GoToVerse(Vi(43, 3, 16));
    hidden->ShowParallel(hidden->VsRef(), {s->Web(), s->Kjv()}, {}, false);
    hidden->ShowVolume(hidden->VsRef(), s->Web(), false);
    EXPECT_TRUE(hidden->tlbxBible->isHidden()) << "after other views";
    hidden->SaveState(*GetConfig());
    EXPECT_FALSE(GetConfig()->ReadBool("tlbx.bible2", "dbv.tlb", true));
    EXPECT_TRUE(MakePane("tlbx.bible2")->tlbxBible->isHidden()) << "after a restart";

    // A pane saved before it was ever on screen keeps its toolbar.
    GetConfig()->EraseSection("tlbx.bible2");
    // This pane is neither loaded nor shown, so it has no section of its own and SaveState is
    // given one. isVisible is false for a toolbar in a window never shown, so the saved flag
    // cannot rest on it; the expected value is true.
    auto fresh = std::make_unique<TfmBibleView>();
    fresh->SaveState(*GetConfig(), "tlbx.bible2");
    EXPECT_TRUE(GetConfig()->ReadBool("tlbx.bible2", "dbv.tlb", false));
}

TEST_F(BiblePane, CurrentVerseColourFollowsTheBackground)
{
    pane->GoToVerse(Vi(1, 1, 3));
    pane->ParsingHelper().BackColor = clWhite;
    // Without a chosen colour the brush is derived from the background: a light one is darkened by
    // 35 per channel, so 255 gives 220, and the dark one below is lightened by 40, so 10, 20, 30
    // gives 50, 60, 70.
    EXPECT_EQ(pane->ActiveVerseBrush(), RGBToColor(255 - 35, 255 - 35, 255 - 35));
    pane->ParsingHelper().BackColor = RGBToColor(10, 20, 30);
    EXPECT_EQ(pane->ActiveVerseBrush(), RGBToColor(50, 60, 70));
    // A colour in the section wins over the derived one, once ApplyColors has read it. The section
    // holds no bar colour, so the gradient stays away.
    GetConfig()->WriteInteger("tlbx.bible1", "dbv.active.verse.color", 0x123456);
    pane->ApplyColors();
    EXPECT_FALSE(pane->tlbxBibles->styleSheet().contains("gradient")) << "no bar colour";
    EXPECT_EQ(pane->ActiveVerseBrush(), 0x123456);
    // Items map back to their verse.
    const RvPart& main = pane->reader->Document().Main();
    int found = 0;
    for (int i = 0; i < main.ItemCount(); ++i)
        if (TfmBibleView::VerseOfItem(main, i) == MakeBcv(1, 1, 3)) {
            EXPECT_EQ(TfmBibleView::VerseNumberOfItem(main, i), 3);
            ++found;
        }
    EXPECT_GT(found, 0);
}

TEST_F(BiblePane, ScrollingModesBringTheVerseIntoView)
{
    pane->show();
    pane->GoToVerseInVolume(Vi(19, 119, 1), s->Kjv());
    QCoreApplication::processEvents();
    RvPart* part = &pane->reader->Document().Main();
    const TCheckpointRef v100 = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:100", part);
    ASSERT_TRUE(v100);
    const int y100 = pane->reader->ItemTop(v100.Part, v100.ItemNo);
    // Verse 100 must lie beyond the first screen; otherwise the modes could end at the same
    // position and the checks would tell nothing.
    ASSERT_GT(y100, pane->reader->viewport()->height());

    pane->ScrollToVerse(100, true, 2);
    EXPECT_EQ(pane->reader->ScrollY(), y100) << "mode 2: the verse at the top";
    // Verse 1 goes to position 0 and not to its own top, so that whatever stands above it is seen
    // too. This also resets the view for the next call.
    pane->ScrollToVerse(1, true, 1);
    EXPECT_EQ(pane->reader->ScrollY(), 0) << "verse 1: the top of the document";
    pane->ScrollToVerse(100, true, 1);
    // The exact middle is not computed: the verse's top has to lie below the upper edge and above
    // the lower edge of the view. The value is kept for the next check, where verse 101 is already
    // in sight.
    const int centred = pane->reader->ScrollY();
    EXPECT_LT(centred, y100) << "mode 1: the verse in the middle";
    EXPECT_GT(centred + pane->reader->viewport()->height(), y100);
    pane->ScrollToVerse(101, true, 3);
    EXPECT_EQ(pane->reader->ScrollY(), centred) << "mode 3: a visible verse does not scroll";
    pane->ScrollToVerse(176, true, 3);
    EXPECT_EQ(pane->reader->ScrollY() + pane->reader->viewport()->height(), pane->reader->DocumentHeight())
        << "the chapter's last verse scrolls to the end";
}

// ---- the history list on its own ----

namespace {
TVsRefArray At(int verseIndex) { return VerseIndexToVsRefArray(verseIndex); }
}

// Record takes the new passage, then the passage and scroll position being left, the Bible, the
// kind (1 single, 2 parallel) and whether the display comes from the history. Three separate lists
// keep the cases independent.
TEST(BibleHistory, LimitCutAndParallelEntries)
{
    // The address holds no object. It serves only as a value that is not null, so the list must
    // store it without reading through it.
    TVolume* a = reinterpret_cast<TVolume*>(0x10);
    TBibleHistoryList h;
    for (int i = 1; i <= 20; ++i)
        h.Record(At(i), At(i - 1), 0, a, 1, false);
    EXPECT_EQ(h.Count(), 20);
    // The list holds 20 entries at most. The 21st pushes out passage 1, so passage 2 becomes the
    // first and the current index stays 19.
    h.Record(At(21), At(20), 0, a, 1, false);
    EXPECT_EQ(h.Count(), 20) << "the oldest goes";
    EXPECT_EQ(h.At(0).Passage.front().VerseIndex, 2);
    EXPECT_EQ(h.Index(), 19);

    TBibleHistoryList five;
    for (int i = 1; i <= 5; ++i)
        five.Record(At(i), At(i - 1), 0, a, 1, false);
    // Index 2 is the third of five entries. Recording a single view there keeps entries 0 to 2,
    // drops 3 and 4 and adds the new one: four in all.
    five.SetIndex(2);
    five.Record(At(50), At(5), 0, a, 1, false);
    EXPECT_EQ(five.Count(), 4) << "single entry cuts what lay ahead";
    EXPECT_FALSE(five.CanGoNext());

    TBibleHistoryList par;
    for (int i = 1; i <= 5; ++i)
        par.Record(At(i), At(i - 1), 0, a, 1, false);
    par.SetIndex(2);
    // With kind 2 nothing is cut: the five entries stay and the new one goes to the end at index
    // 5, behind passage 5 at index 4.
    par.Record(At(60), At(5), 0, nullptr, 2, false);
    EXPECT_EQ(par.Count(), 6) << "parallel entry keeps them";
    EXPECT_EQ(par.At(4).Passage.front().VerseIndex, 5);
    EXPECT_EQ(par.At(5).ScrollPos, 0);
    EXPECT_EQ(par.At(5).Volume, nullptr);

    // Leaving an entry updates it; a display from the history makes none.
    par.Record(At(70), At(61), 33, a, 1, true);
    EXPECT_EQ(par.At(5).Passage.front().VerseIndex, 61);
    EXPECT_EQ(par.At(5).ScrollPos, 33);
    EXPECT_EQ(par.Count(), 6);
    EXPECT_EQ(par.Current(), nullptr);
}
