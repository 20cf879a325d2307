// Rearranging and re-targeting the entries of a verse list through the entry menu, the
// keys and the wheel, including lists that are empty or became shorter.
#include "VerseListFixture.h"

#include <QMenu>
#include <QWheelEvent>
#include "IBiblePrintPreview.h"

using namespace VerseListTest;

namespace {

// A, B, C, D: the first verses of Genesis, Exodus, Leviticus and Numbers.
const TVLRecs Abcd = {Rec(1, 1, 1), Rec(2, 1, 1), Rec(3, 1, 1), Rec(4, 1, 1)};

// Turns the book number of each entry into a letter, 1 to A and 4 to D, so an order of entries can
// be compared as a short word. "DABC" means that Numbers has moved in front of Genesis.
QString Letters(const TfmVerseList& list)
{
    QString out;
    for (const TVLRec& e : list.Entries())
        out += QChar(u'A' + GlobalUtils::VerseIndexToBook(BcvToVerseIndex(TBCV(uint32_t(e.Fvi)))) - 1);
    return out;
}

// Searches depth first and compares an action's own text before going into its submenu. The text
// has to match exactly, and nullptr means that no level of the menu has it.
QAction* FindAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* found = FindAction(a->menu(), text))
                return found;
    }
    return nullptr;
}

// The members are public because a lambda in one test calls Wheel through a VerseListEntries
// reference, which protected access would not allow from the test's derived class.
class VerseListEntries : public VerseListCase {
public:
    // The entries are saved first and then loaded by id, so the list starts out as a stored one.
    // The pane made here is the last in `panes`, which is how a test gets hold of it.
    TfmVerseList* Open(const TVLRecs& recs, const QString& order = "kjv")
    {
        TfmVerseList* list = List(Pane());
        list->ShowList(Saved("entries", recs, order));
        return list;
    }
    void Wheel(TfmVerseList* list, int delta, Qt::KeyboardModifiers mods)
    {
        QWidget* vp = list->reader->viewport();
        const QPointF at = vp->rect().center();
        // Only the angle delta is filled; 120 is one notch of a common wheel, and a negative value
        // turns it towards the user. The modifiers travel in the event itself.
        QWheelEvent e(at, vp->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
};

} // namespace

TEST_F(VerseListEntries, EntryCommandsMoveDeleteAndSort)
{
    const struct {
        const char* name;
        TVLRecs start;
        int current;
        int command;
        const char* order;
        int currentAfter;
    } cases[] = {
        {"D to the top, the others keep their order", Abcd, 3, TfmVerseList::ecTop, "DABC", 0},
        {"C to the top", Abcd, 2, TfmVerseList::ecTop, "CABD", 0},
        {"A to the bottom, the others keep their order", Abcd, 0, TfmVerseList::ecBottom, "BCDA", 3},
        {"up", Abcd, 2, TfmVerseList::ecUp, "ACBD", 1},
        {"down", Abcd, 1, TfmVerseList::ecDown, "ACBD", 2},
        {"first up does nothing", Abcd, 0, TfmVerseList::ecUp, "ABCD", 0},
        {"last down does nothing", Abcd, 3, TfmVerseList::ecDown, "ABCD", 3},
        {"delete in the middle keeps the index", Abcd, 1, TfmVerseList::ecDelete, "ACD", 1},
        {"delete the last marks the new last", Abcd, 3, TfmVerseList::ecDelete, "ABC", 2},
        {"delete the only entry", {Rec(2, 1, 1)}, 0, TfmVerseList::ecDelete, "", 0},
        {"sort ascending", {Rec(4, 1, 1), Rec(2, 1, 1), Rec(1, 1, 1), Rec(3, 1, 1)}, 1, TfmVerseList::ecSortAsc, "ABCD", 1},
        {"sort descending", Abcd, 0, TfmVerseList::ecSortDesc, "DCBA", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfmVerseList* list = Open(c.start);
        list->SelectEntry(c.current, false);
        // The mark follows an entry that is moved: D taken to the top gives index 0. Sorting keeps
        // the index and not the entry, so after sorting ABCD in descending order index 0 is D.
        // Deleting at index 3 of four falls back to 2, and an emptied list reports 0.
        list->DoEntryCommand(c.command);
        EXPECT_EQ(Letters(*list), QString::fromLatin1(c.order));
        EXPECT_EQ(list->CurrentEntry(), c.currentAfter);
        // This holds also for a command that leaves the order as it was, such as moving the first
        // entry up.
        EXPECT_TRUE(list->Modified()) << "every command marks the list changed";
        panes.clear();
    }
}

// Regression: activating a pane in the list view reported the Bible passage behind the list.
TEST_F(VerseListEntries, ActivatingThePaneReportsTheListsCurrentEntry)
{
    TfmVerseList* list = Open({Rec(19, 23, 1), Rec(43, 3, 16)});
    TfmBibleView* pane = panes.back().get();
    list->SelectEntry(1, false);
    std::vector<std::pair<int, TViewType>> reports;
    pane->OnViewChanged = [&](TfmBibleView*, const TVsRef& ref, TVolume*, TViewType type) {
        reports.emplace_back(ref.VerseIndex, type);
    };
    // Switched off first so that the next call is a real activation. The two calls together must
    // give exactly one report.
    pane->SetActive(false);
    pane->SetActive(true);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, BcvToVerseIndex(Bcv(43, 3, 16)));
    EXPECT_EQ(reports[0].second, vtList);

    // A list with no entry has nothing to report.
    list->SelectEntry(0, false);
    // Two deletions empty the list: the mark stays at 0 after the first one, so the second removes
    // the entry that moved up.
    list->DoEntryCommand(TfmVerseList::ecDelete);
    list->DoEntryCommand(TfmVerseList::ecDelete);
    ASSERT_TRUE(list->Entries().empty());
    // Anything reported while entries were selected or deleted must not count for the activation
    // that follows.
    reports.clear();
    pane->SetActive(false);
    pane->SetActive(true);
    EXPECT_TRUE(reports.empty());
    // The callback writes to the local `reports`, and the pane outlives this function, so it is
    // taken off before the vector goes.
    pane->OnViewChanged = nullptr;
}

TEST_F(VerseListEntries, TheMenuAndTheKeysRunTheCommands)
{
    TfmVerseList* list = Open(Abcd);
    list->reader->setFocus();
    Key(list->reader, Qt::Key_End);
    EXPECT_EQ(list->CurrentEntry(), 3);
    // The call returns with the menu open, so the test can look up an action, trigger it and close
    // the menu itself.
    list->ShowEntryMenu(list->CurrentEntry(), QPoint(10, 10));
    QAction* top = FindAction(list->EntryMenu(), "To the top");
    ASSERT_NE(top, nullptr);
    top->trigger();
    list->EntryMenu()->close();
    EXPECT_EQ(Letters(*list), "DABC");
    EXPECT_EQ(list->CurrentEntry(), 0);
    // From D at index 0, two steps down reach B at index 2. Shift+Delete removes B and leaves
    // "DAC"; Shift+Down then swaps D with A, and the mark goes with D to index 1.
    Key(list->reader, Qt::Key_Down);
    Key(list->reader, Qt::Key_Down);
    EXPECT_EQ(list->CurrentEntry(), 2);
    Key(list->reader, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Letters(*list), "DAC");
    Key(list->reader, Qt::Key_Home);
    Key(list->reader, Qt::Key_Up, Qt::ShiftModifier);  // the first entry cannot go higher
    EXPECT_EQ(Letters(*list), "DAC");
    Key(list->reader, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Letters(*list), "ADC");
    EXPECT_EQ(list->CurrentEntry(), 1);
}

TEST_F(VerseListEntries, CtrlPPrintsTheList)
{
    // Stands in for the print preview and records which of the two calls arrives. Ctrl+P in the
    // list must reach PrintVerseList with this very list and must not print the Bible text behind
    // it.
    struct TPrinted final : IBiblePrintPreview {
        void PrintBibleText(TfmBibleView*) override { ++bible; }
        void PrintVerseList(TfmVerseList* l) override { lists.push_back(l); }
        int bible = 0;
        std::vector<TfmVerseList*> lists;
    } printed;
    ZvTest::Provide<IBiblePrintPreview>(&printed);
    TfmVerseList* list = Open(Abcd);
    list->reader->setFocus();
    Key(list->reader, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed.lists, std::vector<TfmVerseList*>{list});
    EXPECT_EQ(printed.bible, 0);
    // The pane goes first, then the pointer to the local `printed` is withdrawn before that object
    // ends. The checks above are EXPECT, so a failed one still gets here.
    panes.clear();
    ZvTest::Provide<IBiblePrintPreview>(nullptr);
}

TEST_F(VerseListEntries, EmptyOrShortenedListsIgnoreEntryKeysAndWheel)
{
    const struct {
        const char* name;
        // The fixture is passed in because the wheel cases need its Wheel helper; the key cases
        // use only the list.
        std::function<void(VerseListEntries&, TfmVerseList*)> act;
    } inputs[] = {
        {"menu key", [](VerseListEntries&, TfmVerseList* l) { Key(l->reader, Qt::Key_Menu); }},
        {"Shift+Delete", [](VerseListEntries&, TfmVerseList* l) { Key(l->reader, Qt::Key_Delete, Qt::ShiftModifier); }},
        {"Ctrl+Shift+wheel", [](VerseListEntries& t, TfmVerseList* l) { t.Wheel(l, -120, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Shift+Alt+wheel", [](VerseListEntries& t, TfmVerseList* l) { t.Wheel(l, 120, Qt::ShiftModifier | Qt::AltModifier); }},
        {"Shift+wheel", [](VerseListEntries& t, TfmVerseList* l) { t.Wheel(l, -120, Qt::ShiftModifier); }},
        {"Page Down", [](VerseListEntries&, TfmVerseList* l) { Key(l->reader, Qt::Key_PageDown); }},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.name);
        // An empty list.
        TfmVerseList* list = List(Pane());
        in.act(*this, list);
        EXPECT_TRUE(list->Entries().empty());
        // The menu key may have opened the entry menu. It is closed here for each input so that
        // none stays up while the list changes.
        list->EntryMenu()->close();
        // A list that another pane made shorter while entry 3 was marked.
        const int vlid = Saved("shrinks", Abcd);
        list->ShowList(vlid);
        list->SelectEntry(3, false);
        // The stored list is replaced under the same id by a single entry, and ApplyListChange
        // then brings the news as another pane would. The old mark, 3, now lies beyond the one
        // entry that is left.
        lists->SaveList(vlid, "shrinks", 1, {}, "kjv", {Rec(5, 1, 1)});
        list->ApplyListChange(vlsUpdated, vlid, "shrinks");
        EXPECT_EQ(list->CurrentEntry(), 0) << "the mark is reset with the list";
        in.act(*this, list);
        // Both 0 and 1 are right here, since Shift+Delete may take away the one entry that was
        // left.
        EXPECT_LE(list->Entries().size(), 1u);
        list->EntryMenu()->close();
        panes.clear();
    }
}

TEST_F(VerseListEntries, WideningAndShiftingAPassage)
{
    // Verse indexes run on from verse to verse, so adding 1 gives the next verse and the cases can
    // work out both ends by plain addition.
    const int jn316 = Vi(43, 3, 16);
    const struct {
        const char* name;
        int last;  // verse index of Last before, 0 for a single verse
        int delta;
        Qt::KeyboardModifiers mods;
        int firstAfter, lastAfter;
    } cases[] = {
        {"wheel towards the user lengthens", 0, -120, Qt::ControlModifier | Qt::ShiftModifier, jn316, jn316 + 1},
        {"wheel away shortens back to one verse", jn316 + 1, 120, Qt::ControlModifier | Qt::ShiftModifier, jn316, 0},
        {"a single verse cannot shrink further", 0, 120, Qt::ControlModifier | Qt::ShiftModifier, jn316, 0},
        {"never past 200 verses after the first", jn316 + 200, -120, Qt::ControlModifier | Qt::ShiftModifier, jn316, jn316 + 200},
        {"Shift+Alt moves the passage on", jn316 + 2, -120, Qt::ShiftModifier | Qt::AltModifier, jn316 + 1, jn316 + 3},
        {"Shift+Alt moves the passage back", 0, 120, Qt::ShiftModifier | Qt::AltModifier, jn316 - 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A `last` of 0 must stay 0 and not be converted, because a Tvi of 0 marks a single verse.
        TfmVerseList* list = Open({Rec(43, 3, 16, 0, c.last ? VerseIndexToBcv(c.last) : 0)});
        // One notch moves by one verse. Lengthening takes 3:16 to 3:16-17, and shortening that
        // again gives Tvi 0, not a last verse equal to the first. Shift+Alt moves both ends, so
        // 3:16-18 becomes 3:17-19.
        Wheel(list, c.delta, c.mods);
        ASSERT_EQ(list->Entries().size(), 1u);
        const TVLRec& e = list->Entries().front();
        EXPECT_EQ(BcvToVerseIndex(TBCV(uint32_t(e.Fvi))), c.firstAfter);
        // The same rule when reading back: 0 is compared as it is, other values as verse indexes.
        EXPECT_EQ(e.Tvi ? BcvToVerseIndex(TBCV(uint32_t(e.Tvi))) : 0, c.lastAfter);
        panes.clear();
    }
    // The last verse of the Bible is the end of any passage.
    TfmVerseList* list = Open({Rec(66, 22, 21)});
    // Revelation 22:21 has no next verse, so lengthening leaves the entry a single verse.
    Wheel(list, -120, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list->Entries().front().Tvi, 0);
    // The offset commands of the menu.
    list->DoEntryCommand(TfmVerseList::ecOffsetMinus);
    EXPECT_EQ(TBCV(uint32_t(list->Entries().front().Fvi)), Bcv(66, 22, 20));
}

TEST_F(VerseListEntries, ChangingTheBibleKeepsOnlyBiblesInUse)
{
    // KJV for A, WEB for B and C.
    TfmVerseList* list = Open({Rec(1, 1, 1, 0), Rec(2, 1, 1, 1), Rec(3, 1, 1, 1)}, "kjv|web");
    // An entry's Vol is an index into this table, so here 0 is KJV and 1 is WEB.
    ASSERT_EQ(list->ListVolumes(), (TVolumes{s->Kjv(), s->Web()}));
    list->SelectEntry(0, false);
    // A was the only entry in KJV, so KJV leaves the table. WEB moves from index 1 to 0 and RV is
    // added at 1, which means that the Vol of B and C must change too, although only A was edited.
    list->ChangeEntryVolume(s->Rv());
    EXPECT_EQ(list->ListVolumes(), (TVolumes{s->Web(), s->Rv()})) << "KJV no longer used";
    EXPECT_EQ(list->Entries()[0].Vol, 1);
    EXPECT_EQ(list->Entries()[1].Vol, 0);
    // B still uses WEB, so the table stays as it is and C only goes from 0 to 1.
    list->SelectEntry(2, false);
    list->ChangeEntryVolume(s->Rv());  // already in the table: only the index changes
    EXPECT_EQ(list->ListVolumes(), (TVolumes{s->Web(), s->Rv()}));
    EXPECT_EQ(list->Entries()[2].Vol, 1);

    // Changing the Bible of the whole list asks first. No must leave the table alone; Yes reduces
    // it to one Bible, with each Vol back at 0.
    answers = {IDNO};
    list->ChangeAllVolumes(s->Kjv());
    EXPECT_EQ(list->ListVolumes(), (TVolumes{s->Web(), s->Rv()}));
    answers = {IDYES};
    list->ChangeAllVolumes(s->Kjv());
    EXPECT_EQ(list->ListVolumes(), TVolumes{s->Kjv()});
    for (const TVLRec& e : list->Entries())
        EXPECT_EQ(e.Vol, 0);
}

TEST_F(VerseListEntries, AnEntryCommandInColumnsLaysOutOnlyItsRows)
{
    // Nine entries in three columns: three rows, each a table of its own.
    TVLRecs recs;
    for (int book = 1; book <= 9; ++book)
        recs.push_back(Rec(book, 1, 1));
    // Open has no parameter for the number of columns, so the list is saved and shown here
    // directly.
    TfmVerseList* list = List(Pane());
    list->ShowList(Saved("columns", recs, "kjv", 3));
    // Each row is a child frame of the root frame. The list is fetched anew on each call, because
    // a row that is laid out again is a different frame object.
    const auto frames = [list] { return list->reader->document()->rootFrame()->childFrames(); };
    const QList<QTextFrame*> before = frames();
    ASSERT_EQ(before.size(), 3);
    const struct {
        const char* name;
        int current;
        int command;
        std::vector<int> untouchedRows;
    } cases[] = {
        {"down inside the middle row", 3, TfmVerseList::ecDown, {0, 2}},
        {"top from the middle row moves the first two rows", 4, TfmVerseList::ecTop, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken again in each round, since the Refresh at the end of the round before lays out the
        // whole list.
        const QList<QTextFrame*> was = frames();
        list->SelectEntry(c.current, false);
        // The rows hold entries 0-2, 3-5 and 6-8. Down from 3 swaps 3 and 4, both in the middle
        // row. Top from 4 shifts entries 0 to 4, so the first two rows change and the last does
        // not.
        list->DoEntryCommand(c.command);
        const QList<QTextFrame*> now = frames();
        ASSERT_EQ(now.size(), 3);
        for (int row = 0; row < 3; ++row) {
            const bool untouched = std::find(c.untouchedRows.begin(), c.untouchedRows.end(), row) != c.untouchedRows.end();
            // The frame pointers are compared: an untouched row must still be the same object, and
            // a changed row must be a new one.
            EXPECT_EQ(now[row] == was[row], untouched) << "row " << row;
        }
        // What the rows show is what rendering the whole list shows.
        const QString shown = list->reader->document()->toPlainText();
        // The text was taken before this full rendering, so a row that was wrongly left alone
        // shows up as a difference.
        list->Refresh();
        EXPECT_EQ(shown, list->reader->document()->toPlainText());
    }
}
