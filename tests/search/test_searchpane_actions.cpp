// Result actions of the Bible search pane (menu, copy, verse list, keys) and its two
// dialogs: choosing Bibles with saved sets, and typing search ranges.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include "../modules/RefFixtures.h"
#include "CoreFakes.h"
#include "ISearchVerseTips.h"
#include "IVerseMenuTargets.h"
#include "TdataModPopupVerses.h"
#include "TDraggedVerses.h"
#include "TVolumeManager.h"
#include "SearchPaneFixture.h"
#include "TestEnv.h"
#include "TfmBibleSearch.h"
#include "TfrmDefineRanges.h"
#include "TfrmSelectBibles.h"
#include "zvFolders.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSearchScope.h"
#include "zvSettings.h"


using namespace SearchPaneTest;

namespace {

// Returns the first match in menu order, so a short prefix such as "Paste " picks the earlier of
// two items that share it. The result is null when no text starts that way, and submenu() below
// hands that null on to its caller.
QAction* FindAction(QMenu* menu, const QString& start)
{
    for (QAction* a : menu->actions())
        if (a->text().startsWith(start))
            return a;
    return nullptr;
}

// Holds one pane whose list and copy callbacks store their arguments in the members below, so a
// test can run a menu item or a key and then compare what reached the outside. Each call
// overwrites the values of the one before.
class SearchActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        // Erased before LoadSettings reads the section, so the pane does not pick up values stored
        // under this name earlier.
        GetConfig()->EraseSection("act.pane");
        pane = std::make_unique<TfmBibleSearch>(Volumes());
        // Answers the pane's question about where to search: the volume kjv and book 40, Matthew.
        // The two unnamed out-parameters keep whatever the caller put in them.
        pane->OnGetSearchVolume = [](TVolume*& vol, int& book, QString&, TParsingHelper*&) {
            vol = Volumes().FindByFileName("kjv");
            book = 40;
        };
        pane->LoadSettings(*GetConfig(), "act.pane");
        pane->OnPasteVersesToList = [this](const TVolumes& v, const std::vector<uint32_t>& verses) {
            listed = verses;
            listedVolumes = v;
        };
        // The direct flag is kept too, because it is what tells a Ctrl+C copy from a menu copy.
        pane->OnCopyRanges = [this](const TBCVRs& r, const TVolumes& v, bool direct) {
            copied = r;
            copiedVolumes = v;
            copiedDirect = direct;
        };
    }
    // A verse-proximity query whose hit spans Matthew 5:3-5.
    QModelIndex RunNearHit()
    {
        // Runs the search, then walks the tree downwards until it meets a row that carries a hit
        // and has two levels above it, the Bible and the book. Without such a row it returns an
        // invalid index, so callers assert isValid() first.
        pane->SetInputText("\"poor in spirit\" NEARv2 \"inherit the earth\"");
        pane->cmdDetailedSearchClick(false);
        for (QModelIndex it = ResultRow(*pane, 0); it.isValid(); it = pane->vt->indexBelow(it)) {
            // indexBelow steps through visible rows only, so each row is opened before the loop
            // moves on. Otherwise the walk would go past the children of a closed row.
            pane->vt->expand(it);
            if (RoleOf(it, TfmBibleSearch::RoleHit) >= 0 && it.parent().isValid() && it.parent().parent().isValid())
                return it;
        }
        return {};
    }
    void SelectOnly(const QModelIndex& row)
    {
        // Select adds to what is already selected, so the old selection has to go first. The Rows
        // flag widens the selection to the whole row.
        pane->vt->clearSelection();
        pane->vt->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<TfmBibleSearch> pane;
    std::vector<uint32_t> listed;
    TVolumes listedVolumes, copiedVolumes;
    TBCVRs copied;
    bool copiedDirect = false;
};

TEST_F(SearchActions, NearHitCopiedAndListed)
{
    const QModelIndex row = RunNearHit();
    ASSERT_TRUE(row.isValid());
    const int first = Index(40, 5, 3);
    ASSERT_EQ(pane->Results[0]->Hits[0]->FirstVerse, first);
    // Extent counts the verses after the first one, so 2 stands for the three verses 5:3, 5:4 and
    // 5:5.
    ASSERT_EQ(pane->Results[0]->Hits[0]->Extent, 2);

    QMenu* menu = pane->BuildContextMenu(row);
    FindAction(menu, "Add ")->trigger();
    // The verse index sits in the low bits and the extent is added from bit 16 up: here the index
    // of 5:3 plus 131072, which is 2 shifted left by 16. A single number therefore stands for all
    // three verses.
    EXPECT_EQ(listed, std::vector<uint32_t>{uint32_t(first) | (2u << 16)});  // one packed range
    EXPECT_EQ(listedVolumes, TVolumes{Volumes().FindByFileName("kjv")});

    FindAction(menu, "Copy ")->trigger();
    EXPECT_EQ(copied, TBCVRs{VerseIndexToBcvr(first)});  // the first verse only
    // With the box ticked the same hit is copied as three separate verses instead of its first
    // one. The menu is built again before the item is triggered.
    pane->chkCopyAllVersesFromRanges->setChecked(true);
    FindAction(pane->BuildContextMenu(row), "Copy ")->trigger();
    EXPECT_EQ(copied, (TBCVRs{VerseIndexToBcvr(first), VerseIndexToBcvr(first + 1), VerseIndexToBcvr(first + 2)}));
    EXPECT_FALSE(copiedDirect);

    // Ctrl+C copies the selection at once, without the copy dialog.
    SelectOnly(row);
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so the result can be checked on the next line.
    // The event stays owned by the test and may live on the stack.
    QCoreApplication::sendEvent(pane->vt, &ctrlC);
    EXPECT_TRUE(copiedDirect);
    // The box ticked above still applies, so the key also copies all three verses of the hit.
    EXPECT_EQ(copied.size(), 3u);
}

TEST_F(SearchActions, MenuViewAndCloseRaiseTheirEvents)
{
    const QModelIndex row = RunNearHit();
    ASSERT_TRUE(row.isValid());
    int viewed = 0, closed = 0;
    TVsRefArray refs;
    pane->OnSearchResultClick = [&](const TVsRefArray& r, const TVolumes&, bool, const QString&) {
        refs = r;
        ++viewed;
    };
    pane->OnCloseView = [&](QObject*) { ++closed; };
    QMenu* menu = pane->BuildContextMenu(row);
    menu->actions().front()->trigger();  // View, in bold
    EXPECT_TRUE(menu->actions().front()->font().bold());
    // An assertion that stops the test, as refs is only filled by the callback. The size check
    // after it likewise guards the access to refs[0].
    ASSERT_EQ(viewed, 1);
    ASSERT_EQ(refs.size(), 1u);
    // The hit covers three verses but is reported as one reference, placed at its first verse.
    EXPECT_EQ(refs[0].VerseIndex, Index(40, 5, 3));
    EXPECT_FALSE(refs[0].HitStarts.empty());
    // Without a row only the close item is there.
    QMenu* bare = pane->BuildContextMenu(QModelIndex());
    ASSERT_EQ(bare->actions().size(), 1);
    bare->actions().front()->trigger();
    EXPECT_EQ(closed, 1);
}

// The open editors as the shared verse menu sees them: none until the test adds one.
class TEditorTargets final : public IVerseMenuTargets {
public:
    // Reads Editors at the time of the call, so a test can add an editor between two menus and see
    // the second one change.
    std::vector<TTarget> EditableStudyPanes() const override { return Editors; }
    std::vector<TTarget> BiblePanes() const override { return {}; }
    void PasteToEditor(QWidget*) override {}
    void AddVersesToActivePane(const std::vector<uint32_t>&, const TVolumes&) override {}
    void AddRangeToPane(QWidget*, const TBCVR&, TVolume*) override {}
    TVolume* CurrentVolume() const override { return nullptr; }
    std::vector<TTarget> Editors;
};

TEST_F(SearchActions, PasteToEditorSendsTheRowOrTheSelectionToAnOpenEditor)
{
    TEditorTargets targets;
    // Declared after targets and therefore destroyed before it, so the object outlives the holder
    // that was given its address.
    TProvided<IVerseMenuTargets> provided(&targets);
    const QModelIndex verse = RunNearHit();
    ASSERT_TRUE(verse.isValid());
    const QModelIndex book = verse.parent();
    // The two shapes the same hit can take when pasted: the full range 5:3-5, or 5:3 alone.
    const TBCVR whole = VerseIndexesToBcvr(Index(40, 5, 3), Index(40, 5, 5));
    const TBCVR first = VerseIndexToBcvr(Index(40, 5, 3));
    // Builds a new menu on each call, so the result reflects the editors present at that moment.
    // It is null both when the item is not found and when the item has no submenu.
    auto submenu = [&](const QModelIndex& row, const QString& caption) -> QMenu* {
        QAction* item = FindAction(pane->BuildContextMenu(row), caption);
        return item ? item->menu() : nullptr;
    };
    // Without an open editor the items are there but cannot be chosen.
    SelectOnly(verse);
    // (The row's item comes first, the selection's after it.)
    for (const QString caption : {"Paste ", "Paste selected to editor (1 verses in 1 rows)"}) {
        // "Paste " matches the row's own item because that comes first; the selection's item needs
        // its full caption. The caption counts the hit as 1 verse although it spans three.
        QMenu* sub = submenu(verse, caption);
        ASSERT_NE(sub, nullptr) << caption.toStdString();
        // menuAction() is the entry in the parent menu that opens the submenu, so its state
        // decides whether the user can get in.
        EXPECT_FALSE(sub->menuAction()->isEnabled());
    }

    QWidget editor;
    targets.Editors = {{&editor, "My notes"}};
    // All three cases start from the same hit. Only the row clicked and the item chosen differ,
    // which decides between 5:3 alone and the whole of 5:3-5.
    struct Case {
        const char* name;
        QModelIndex row;
        QString caption;
        TBCVRs ranges;
    } cases[] = {
        {"a verse row: its first verse", verse, "Paste ", {first}},
        {"a book row: every hit over its extent", book, "Paste 1 verses of ", {whole}},
        {"the selection: every hit over its extent", verse, "Paste selected to editor (1 verses in 1 rows)", {whole}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu* sub = submenu(c.row, c.caption);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->menuAction()->isEnabled());
        // Emitted by hand so that the submenu gets filled without a real popup on screen. The
        // texts, ranges and Bibles below are read only after this.
        Q_EMIT sub->aboutToShow();  // filled as it opens
        QStringList editors;
        for (QAction* a : sub->actions())
            editors.append(a->text());
        EXPECT_TRUE(editors.contains("My notes")) << editors.join(", ").toStdString();
        // Instance() is shared by all the cases, so each opening has to replace the ranges left by
        // the one before: the first case leaves 5:3, the second must turn that into 5:3-5.
        EXPECT_EQ(TdataModPopupVerses::Instance().Ranges(), c.ranges);
        EXPECT_EQ(TdataModPopupVerses::Instance().Bibles(), TVolumes{Volumes().FindByFileName("kjv")});
    }
}

// The verse tips of the run: whether one is up, and whether the right button was held when
// the pane asked to hide it (the tips window stays open while it is).
class TRecordedTips final : public ISearchVerseTips {
public:
    bool ShowVerseTip(const TSearchTipRequest&) override
    {
        Shown = true;
        return true;
    }
    void HideTip() override
    {
        // A hide request that arrives while the right button is down changes nothing. For Shown to
        // become false, the pane has to ask at a moment when the button is not held.
        if (!(QGuiApplication::mouseButtons() & Qt::RightButton))
            Shown = false;
    }
    bool Shown = false;
};

TEST_F(SearchActions, TheVerseTipGoesWhenTheMenuOpens)
{
    TRecordedTips tips;
    TProvided<ISearchVerseTips> provided(&tips);
    const QModelIndex verse = RunNearHit();
    ASSERT_TRUE(verse.isValid());
    // The pane needs a size and must be shown, and the row scrolled into view, before visualRect
    // gives a usable place for the mouse.
    pane->resize(500, 600);
    pane->show();
    pane->vt->scrollTo(verse);
    const QRect rect = pane->vt->visualRect(verse);
    // A point 4 pixels in from the row's left edge at half its height, in viewport coordinates,
    // which is what the mouse events below expect.
    const QPoint label(rect.left() + 4, rect.center().y());
    QWidget* viewport = pane->vt->viewport();
    QTest::mouseMove(viewport, label);
    // The tip has to be up at this point, or the check at the end would pass without anything
    // having been hidden.
    ASSERT_TRUE(tips.Shown);
    // The right button opens the menu as it goes down (the desktop asks for the menu
    // then), and comes up over the menu.
    QTest::mousePress(viewport, Qt::RightButton, {}, label);
    // The request for a menu is sent separately from the button press. It carries the place twice,
    // relative to the viewport and on the screen.
    QContextMenuEvent ask(QContextMenuEvent::Mouse, label, viewport->mapToGlobal(label));
    QCoreApplication::sendEvent(viewport, &ask);
    ASSERT_NE(pane->ContextMenu, nullptr);
    EXPECT_TRUE(pane->ContextMenu->isVisible());
    // The release goes to the menu, at a point outside its upper left corner, so that no item is
    // chosen by it.
    QTest::mouseRelease(pane->ContextMenu, Qt::RightButton, {}, QPoint(-5, -5));
    EXPECT_FALSE(tips.Shown);
    pane->ContextMenu->hide();
}

TEST_F(SearchActions, DragCarriesHitsAndHeaderClicksSort)
{
    const QModelIndex row = RunNearHit();
    ASSERT_TRUE(row.isValid());
    SelectOnly(ResultRow(*pane, 0));
    EXPECT_EQ(pane->MakeDraggedVerses(), nullptr);  // a Bible row is not dragged
    SelectOnly(row);
    // The caller owns the object returned, so it goes straight into a unique_ptr.
    std::unique_ptr<TDraggedVerses> drag(pane->MakeDraggedVerses());
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->Verses.size(), 1u);
    EXPECT_EQ(drag->Verses[0].First, Index(40, 5, 3));
    // Last is inclusive: the range runs from 5:3 to 5:5.
    EXPECT_EQ(drag->Verses[0].Last, Index(40, 5, 5));
    EXPECT_EQ(drag->Verses[0].Volume, Volumes().FindByFileName("kjv"));

    pane->SetInputText("Abraham");
    pane->cmdDetailedSearchClick(false);
    const QModelIndex bible = ResultRow(*pane, 0);
    // Lists the number of hit rows under each book in the order now shown. It fetches the book
    // rows anew each time because sorting moves them.
    auto books = [&] {
        std::vector<int> out;
        for (int i = 0; i < RowCount(*pane, bible); ++i)
            out.push_back(RowCount(*pane, ResultRow(*pane, 0, i)));
        return out;
    };
    pane->vtHeaderClick(2);  // by hits, most first
    std::vector<int> counts = books();
    // Read from the back, the counts must not fall, which means they go from most to fewest. Equal
    // neighbours are fine: 7, 3, 3, 1 would pass.
    EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
    // A second click on the same column turns its order round, while the first click on another
    // column, as below, starts that column descending.
    pane->vtHeaderClick(2);  // reversed
    counts = books();
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    pane->vtHeaderClick(1);  // canonical order, descending first
    EXPECT_GT(RoleOf(ResultRow(*pane, 0, 0), TfmBibleSearch::RoleBook), RoleOf(ResultRow(*pane, 0, 1), TfmBibleSearch::RoleBook));
}

TEST_F(SearchActions, SortingKeepsOpenRowsAndTheCurrentRow)
{
    pane->SetInputText("Abraham");
    pane->cmdDetailedSearchClick(false);
    const QModelIndex genesis = ResultRow(*pane, 0, 0);
    ASSERT_EQ(RoleOf(genesis, TfmBibleSearch::RoleBook), 1);
    pane->vt->expand(genesis);
    const QModelIndex verse = ResultRow(*pane, 0, 0, 2);
    // The hit number is remembered rather than the row, since the row's position changes with the
    // sort while the number still identifies the verse.
    const int hit = RoleOf(verse, TfmBibleSearch::RoleHit);
    pane->vt->setCurrentIndex(verse);
    pane->vtHeaderClick(1);  // books by number, last first: Genesis moves to the end
    const int books = RowCount(*pane, ResultRow(*pane, 0));
    const QModelIndex moved = ResultRow(*pane, 0, books - 1);
    ASSERT_EQ(RoleOf(moved, TfmBibleSearch::RoleBook), 1);
    // The open state must follow the book and not the position: Genesis stays open at the end, and
    // the book that took over row 0 stays closed.
    EXPECT_TRUE(pane->vt->isExpanded(moved));
    EXPECT_FALSE(pane->vt->isExpanded(ResultRow(*pane, 0, 0)));
    const QModelIndex current = pane->vt->currentIndex();
    EXPECT_EQ(RoleOf(current, TfmBibleSearch::RoleHit), hit);
    EXPECT_EQ(current.parent(), moved);
    // Genesis must still have one row for each of its hits after the move, with none lost or
    // doubled.
    EXPECT_EQ(RowCount(*pane, moved), pane->Results[0]->GetBookHits(1));
}

// Starts each dialog test without saved sets or ranges, and answers message boxes from code. The
// text of each box is collected in asked, so tests can count how often the user was spoken to.
class SearchDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Volumes();
        Fixture::LoadEnglishBooks();
        GetConfig()->EraseSection("Bibles.Sets");
        GetConfig()->EraseSection(SearchScope::SavedRangesSection);
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            asked.append(r.text);
            return answer;
        });
    }
    // The handler captures this fixture, so it is taken out before the fixture is destroyed.
    void TearDown() override { ZvTest::AnswerBoxes({}); }
    QStringList asked;
    int answer = IDNO;
};

TEST_F(SearchDialogs, SelectBiblesSetsAndOrder)
{
    TfrmSelectBibles form(Volumes());
    TVolume* kjv = Volumes().FindByFileName("kjv");
    TVolume* web = Volumes().FindByFileName("web");
    form.SetCheckedVolumes({web});
    EXPECT_EQ(form.GetCheckedVolumes(), TVolumes{web});
    EXPECT_FALSE(form.SaveSet("   "));  // a blank name is refused
    EXPECT_TRUE(form.SaveSet("mine"));
    form.SetOrderMode(true);
    // Order and check marks are independent: the text puts web first although only kjv is checked.
    form.LoadVolumes({kjv}, "web,kjv");
    EXPECT_EQ(form.lst->item(0)->text(), web->ShortTitle);
    EXPECT_EQ(form.GetCheckedVolumes(), TVolumes{kjv});
    EXPECT_TRUE(form.SaveSet("ordered"));
    // A set saved in order mode has a second key, its name followed by "._order_", which holds the
    // order beside the set itself.
    EXPECT_TRUE(GetConfig()->ValueExists("Bibles.Sets", "ordered._order_"));
    form.RebuildSetsMenu();
    QStringList names;
    for (QAction* a : form.mnuLoad->actions())
        names.append(a->text());
    EXPECT_EQ(names, (QStringList{"mine", "ordered"}));  // order keys never appear as sets
    // A set saved without order shows the usual order with its Bibles checked.
    form.LoadSet("mine");
    EXPECT_EQ(form.GetCheckedVolumes(), TVolumes{web});
    EXPECT_EQ(form.lst->item(0)->text(), Volumes().VisibleVolumes.front()->ShortTitle);
    form.LoadSet("ordered");
    EXPECT_EQ(form.lst->item(0)->text(), web->ShortTitle);
    form.lst->setCurrentRow(0);
    // Moves the current row down by one, so web goes from row 0 to row 1.
    form.MoveSelected(1);
    EXPECT_EQ(form.lst->item(1)->text(), web->ShortTitle);
    form.DeleteSet("ordered");
    EXPECT_FALSE(GetConfig()->ValueExists("Bibles.Sets", "ordered"));
    // Deleting a set has to take both of its keys, or the order would remain without its set.
    EXPECT_FALSE(GetConfig()->ValueExists("Bibles.Sets", "ordered._order_"));
}

TEST_F(SearchDialogs, RangeLinesParseLiveAndSaveUnderAName)
{
    TfrmDefineRanges dialog;
    // Changing the text is enough to have it parsed; no button is pressed before Ranges is read.
    // Each line gives one row in the list.
    dialog.memoRanges->setPlainText("Matthew 1\nGen - Rev");
    ASSERT_EQ(dialog.Ranges.size(), 2u);
    EXPECT_EQ(BcvBook(dialog.Ranges[0].First), 40);
    EXPECT_EQ(BcvBook(dialog.Ranges[1].Last), 66);
    EXPECT_EQ(dialog.lstRanges->count(), 2);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.memoRanges->setPlainText("John; 1John");
    // Ranges counts passages and the list counts lines: "John; 1John" is two ranges in a single
    // row.
    EXPECT_EQ(dialog.Ranges.size(), 2u);
    EXPECT_EQ(dialog.lstRanges->count(), 1);
    EXPECT_TRUE(dialog.lstRanges->item(0)->text().contains("; "));
    dialog.memoRanges->setPlainText("John; nowhere at all");
    // One part that cannot be read is enough to disable OK, even though "John" beside it is valid.
    // Correcting the text enables it again.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.memoRanges->setPlainText("John");
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    // Ticking the box by a click also puts a proposed name into the empty field.
    dialog.chkSave->click();
    EXPECT_FALSE(dialog.txtName->text().isEmpty());
    dialog.txtName->setText("gospel");
    EXPECT_TRUE(dialog.TryAccept());
    EXPECT_FALSE(GetConfig()->ReadString(SearchScope::SavedRangesSection, "gospel", "").isEmpty());
    // The same name again, answered No: the old value stays and the dialog stays open.
    const QString old = GetConfig()->ReadString(SearchScope::SavedRangesSection, "gospel", "");
    dialog.memoRanges->setPlainText("Genesis");
    EXPECT_FALSE(dialog.TryAccept());
    // One box so far, so the first save under the unused name asked nothing and only the second
    // one did.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(GetConfig()->ReadString(SearchScope::SavedRangesSection, "gospel", ""), old);
    dialog.txtName->setText("  ");
    EXPECT_FALSE(dialog.TryAccept());  // a blank name is refused with a message
    EXPECT_EQ(asked.size(), 2);

    // Set up with ranges and no name: the list shows in the text box.
    TfrmDefineRanges fresh;
    // The range is the single verse John 3:16. As no name came with it, the save box stays
    // unticked and GetSaveName returns an empty string.
    fresh.SetupRange(QString(), {BcvToBcvr(MakeBcv(43, 3, 16))});
    EXPECT_FALSE(fresh.chkSave->isChecked());
    EXPECT_EQ(fresh.Ranges.size(), 1u);
    EXPECT_TRUE(fresh.GetSaveName().isEmpty());
}

}  // namespace
