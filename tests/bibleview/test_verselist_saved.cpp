// Saved verse lists: saving with a proposed title, renaming, clearing by id, the question
// about unsaved changes, other panes following the changes, a restart of the pane, list
// data from the file that does not make sense, and dragged column widths.
#include "VerseListFixture.h"

#include <QAction>
#include <QMouseEvent>
#include "RvReaderColumns.h"

using namespace VerseListTest;

namespace {

class VerseListSaved : public VerseListCase {
protected:
    // The titles come in the order in which the box shows them, so comparing the result also
    // checks the sorting.
    QStringList Titles(const TfmVerseList& list)
    {
        QStringList out;
        for (int i = 0; i < list.cmbVL->count(); ++i)
            out << list.cmbVL->itemText(i);
        return out;
    }
    QString Shown(const TfmVerseList& list) { return list.cmbVL->currentText(); }
};

} // namespace

TEST_F(VerseListSaved, SavingProposesTheFirstFreeTitleAndAsksAgainForATakenOne)
{
    // With numbers 1 and 3 taken, the first free title is "List 2", the gap and not the number
    // after the highest.
    Saved("List 1", {Rec(1, 1, 1)});
    Saved("List 3", {Rec(1, 1, 1)});
    TfmVerseList* list = List(Pane());
    list->AddEntry({Bcv(43, 3, 16), 0}, s->Web(), true);
    std::vector<std::tuple<TVerseListAction, int, QString>> changes;
    list->OnListChanged = [&](TfmVerseList*, TVerseListAction a, int vlid, const QString& t) {
        changes.emplace_back(a, vlid, t);
    };
    // Answers for the title box, in order. "List 3" is in use, so a message comes up and the box
    // asks again; "Gospel" is then accepted.
    titles = {"List 3", "Gospel"};
    list->cmdVLSave->trigger();
    // value(0) gives an empty string if no title was ever asked for, so the check fails without
    // reading past the end.
    EXPECT_EQ(proposed.value(0), "List 2");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains("List 3")) << boxes.front();
    EXPECT_EQ(Shown(*list), "Gospel");
    EXPECT_EQ(Titles(*list), (QStringList{"Gospel", "List 1", "List 3"}));
    EXPECT_FALSE(list->Modified());
    // The refused title must not be reported, so one save gives one change although the box came
    // up twice.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), vlsAdded);
    EXPECT_EQ(std::get<1>(changes[0]), list->GetListId());

    // The file has the list with its Bible's name.
    int columns = 0;
    QByteArray widths;
    QString order;
    TVLRecs recs;
    lists->LoadList(list->GetListId(), columns, widths, order, recs);
    // The Bibles are stored by name, and an entry's Vol is an index into that list. The entry
    // compared below therefore has Vol 0, meaning "web".
    EXPECT_EQ(order, "web");
    EXPECT_EQ(recs, (TVLRecs{Rec(43, 3, 16)}));

    // Saving again updates the same list.
    list->AddEntry({Bcv(43, 3, 17), 0}, s->Web(), true);
    // No further title is set up for this save. The list has an id by now, so the save goes to
    // that list and is reported as an update.
    list->cmdVLSave->trigger();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(std::get<0>(changes[1]), vlsUpdated);
    lists->LoadList(list->GetListId(), columns, widths, order, recs);
    EXPECT_EQ(recs.size(), 2u);
}

TEST_F(VerseListSaved, RenamingToATitleInUseAsksAgain)
{
    const int vlid = Saved("Psalms", {Rec(19, 23, 1)});
    Saved("Gospels", {Rec(43, 1, 1)});
    TfmVerseList* list = List(Pane());
    list->ShowList(vlid);
    // The first answer is the list's own title and the second belongs to the other list. Both
    // bring up a message, and the third is taken.
    titles = {"Psalms", "Gospels", "Songs"};
    list->cmdVLRename->trigger();
    EXPECT_EQ(boxes.size(), 2) << "the unchanged and the other taken title";
    EXPECT_EQ(Shown(*list), "Songs");
    EXPECT_EQ(list->GetListId(), vlid);
    TTntStringListWin9x inFile;
    lists->ListTitles(inFile);
    // ListTitles does not sort by title, or "Gospels" would be first. The renamed list keeps its
    // place as well as its id.
    EXPECT_EQ(inFile.Strings(0), "Songs");
}

TEST_F(VerseListSaved, ClearingDeletesTheShownListByItsNumber)
{
    // Two lists with one title (the file may hold that): clearing deletes the one shown.
    const int first = Saved("Twins", {Rec(1, 1, 1)});
    const int second = Saved("Twins", {Rec(2, 1, 1), Rec(3, 1, 1)});
    TfmVerseList* list = List(Pane());
    list->ShowList(second);
    // Yes to the question that clearing asks.
    answers = {IDYES};
    list->cmdVLClear->trigger();
    EXPECT_TRUE(list->Entries().empty());
    // An id of -1 means that no saved list is shown.
    EXPECT_EQ(list->GetListId(), -1);
    int columns = 0;
    QByteArray widths;
    QString order;
    TVLRecs recs;
    // LoadList throws for an id that is not in the file, so these two calls tell which twin is
    // left. The one entry read back belongs to the first; the second had two.
    EXPECT_NO_THROW(lists->LoadList(first, columns, widths, order, recs));
    EXPECT_EQ(recs.size(), 1u);
    EXPECT_THROW(lists->LoadList(second, columns, widths, order, recs), std::exception);

    // An unsaved list is emptied but keeps its Bibles.
    list->AddEntry({Bcv(43, 3, 16), 0}, s->Web(), true);
    answers = {IDYES};
    list->cmdVLClear->trigger();
    EXPECT_TRUE(list->Entries().empty());
    // The Bible stays in the table although no entry uses it any more, and the emptied list does
    // not count as changed.
    EXPECT_EQ(list->ListVolumes(), TVolumes{s->Web()});
    EXPECT_FALSE(list->Modified());
}

TEST_F(VerseListSaved, ContentsShowsEverySavedTitleAndNothingElse)
{
    struct Case {
        const char* name;
        QStringList saved;
        QString shown;
    } cases[] = {
        {"no saved list: an empty page, not the unsaved entries", {}, QString()},
        {"two saved lists", {"Promises", "Comfort"}, QStringLiteral("Comfort\nPromises")},
    };
    // The order of the cases matters: nothing removes the saved lists between rounds, so the case
    // that needs a file without any has to come first.
    for (const Case& c : cases) {
        for (const QString& title : c.saved)
            Saved(title, {Rec(1, 1, 1)});
        TfmVerseList* list = List(Pane());
        list->AddEntry({Bcv(43, 3, 16), 0}, s->Web(), true);
        // Makes sure that the unsaved entry is on the page before the contents replace it;
        // otherwise the empty page of the first case would prove nothing.
        ASSERT_TRUE(RvPlainText::FromDocument(list->reader->Document()).contains("John")) << c.name;
        list->cmdVLContents->trigger();
        // The text is trimmed and its line ends made equal, so just the titles and their sorted
        // order are compared.
        EXPECT_EQ(RvPlainText::FromDocument(list->reader->Document()).trimmed().replace("\r\n", "\n"), c.shown) << c.name;
        // The contents page has an id of its own, -2, apart from the -1 of a list that is not
        // saved. The commands below need a list on show and are therefore off.
        EXPECT_EQ(list->GetListId(), -2) << c.name;
        for (QAction* a : {list->cmdVLRename, list->cmdCopy, list->cmdVLClear})
            EXPECT_FALSE(a->isEnabled()) << c.name << " " << a->objectName().toStdString();
        EXPECT_EQ(list->Entries().size(), 1u) << c.name << ": the unsaved entries are kept, only not shown";
        panes.clear();
    }
}

TEST_F(VerseListSaved, UnsavedChangesAreNeverDroppedSilently)
{
    const struct {
        const char* name;
        std::deque<int> answers;
        std::deque<QString> titles;
        bool result;
        bool modifiedAfter;
        bool savedAfter;
    } cases[] = {
        {"Cancel keeps the list", {IDCANCEL}, {}, false, true, false},
        {"No drops the changes", {IDNO}, {}, true, false, false},
        {"Yes then a title saves", {IDYES}, {"Kept"}, true, false, true},
        {"Yes then Cancel in the title box keeps the list", {IDYES}, {QString()}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfmVerseList* list = List(Pane());
        list->AddEntry({Bcv(43, 3, 16), 0}, s->Kjv(), true);
        answers = c.answers;
        titles = c.titles;
        // True means that the caller may go on, false that the list has to stay. A null title
        // stands for Cancel in the title box and makes the whole question fail, so the list stays
        // changed and unsaved.
        EXPECT_EQ(list->QuerySaveChanges(), c.result);
        EXPECT_EQ(list->Modified(), c.modifiedAfter);
        EXPECT_EQ(list->GetListId() > 0, c.savedAfter);
        // Even after No the entries are still in the list; only its changed mark is gone.
        EXPECT_EQ(list->Entries().size(), 1u);
        panes.clear();
        TTntStringListWin9x inFile;
        // Removes what this case saved, so the next one starts with no lists. The titles are
        // copied out first, so deleting does not disturb the loop.
        lists->ListTitles(inFile);
        for (int i = 0; i < inFile.Count(); ++i)
            lists->DeleteListByTitle(inFile.Strings(i));
    }
}

TEST_F(VerseListSaved, OtherPanesFollowAndARestartShowsTheListAgain)
{
    TfmBibleView* a = Pane("tlbx.bible1");
    TfmBibleView* b = Pane("tlbx.bible2");
    TfmVerseList* la = List(a);
    TfmVerseList* lb = List(b);
    // Opening the box makes b read the titles while there are none. When "Shared" turns up in it
    // later, the title has come through the relayed change.
    QTest::mouseClick(lb->cmbVL, Qt::LeftButton);  // b has read the titles
    lb->cmbVL->hidePopup();
    EXPECT_EQ(lb->cmbVL->count(), 0);
    // What the main window does: relay each change to the other panes.
    a->OnListChanged = [b](TfmBibleView*, TVerseListAction action, int vlid, const QString& title) {
        b->VerseList()->ApplyListChange(action, vlid, title);
    };
    la->AddEntry({Bcv(43, 3, 16), Bcv(43, 3, 18)}, s->Kjv(), true);
    titles = {"Shared"};
    // Saving reports the new list through a's OnListChanged, which passes it on to b. At this
    // point b gets only the title, since it shows another list until ShowList below.
    la->cmdVLSaveClick();
    const int vlid = la->GetListId();
    ASSERT_GT(vlid, 0);
    EXPECT_TRUE(lb->cmbVL->findText("Shared") >= 0);
    lb->ShowList(vlid);
    EXPECT_EQ(lb->Entries().size(), 1u);

    la->AddEntry({Bcv(19, 23, 1), 0}, s->Web(), true);
    la->cmdVLSaveClick();
    // Nothing is called on b here: the relayed update carries the id that b shows, and that makes
    // it read the entries and their Bibles again.
    EXPECT_EQ(lb->Entries().size(), 2u) << "b shows the list and reads it again";
    EXPECT_EQ(lb->ListVolumes(), (TVolumes{s->Kjv(), s->Web()}));

    titles = {"Renamed"};
    la->cmdVLRenameClick();
    EXPECT_EQ(lb->cmbVL->currentText(), "Renamed") << "still selected under its new title";

    // A restart of pane a: the settings bring the same list back.
    la->SetColumns(3);
    // The number of columns is stored with the list, so it has to be saved before the new pane can
    // show three.
    la->cmdVLSaveClick();
    // The pane writes the list's id into the section that carries its own name; a new pane with
    // the same name finds it there.
    a->SaveState(*GetConfig());
    EXPECT_EQ(GetConfig()->ReadInteger("tlbx.bible1", "dbv.vlid", 0), vlid);
    // Pane a was made first, so it is the front one. `a` and `la` must not be used after this
    // line, while b and `lb` stay valid.
    panes.erase(panes.begin());
    TfmBibleView* again = Pane("tlbx.bible1");
    EXPECT_EQ(again->ViewType(), vtList);
    ASSERT_NE(again->VerseList(), nullptr);
    EXPECT_EQ(again->VerseList()->GetListId(), vlid);
    EXPECT_EQ(again->VerseList()->Entries().size(), 2u);
    EXPECT_EQ(again->VerseList()->Columns(), 3);

    answers = {IDYES};
    again->VerseList()->cmdVLClearClick();
    // The new pane has no OnListChanged set, so the deletion is brought to b by hand. The title is
    // empty because the id alone says which list has gone.
    lb->ApplyListChange(vlsDeleted, vlid, {});
    EXPECT_TRUE(lb->Entries().empty());
    EXPECT_EQ(lb->cmbVL->findText("Renamed"), -1);
}

TEST_F(VerseListSaved, NonsenseFromTheFileLoadsWithoutErrors)
{
    // Each case saves values that the pane could not use as they are. Columns are brought into the
    // range 1 to 10, so 0 gives 1 and 99 gives 10. Bible indexes such as 7 or -2 must end up
    // inside the table, and rows that name no verse are left out.
    const struct {
        const char* name;
        TVLRecs recs;
        QString order;
        int columns;
        size_t entries;
        int columnsShown;
    } cases[] = {
        {"empty Bible order", {Rec(43, 3, 16)}, "", 1, 1, 1},
        {"missing Bible stands in by the pane's", {Rec(43, 3, 16, 1)}, "kjv|nosuch", 1, 1, 1},
        {"Bible index beyond the table", {Rec(43, 3, 16, 7), Rec(43, 3, 17, -2)}, "kjv", 1, 2, 1},
        {"last verse before the first", {Rec(43, 3, 16, 0, Bcv(43, 3, 1))}, "kjv", 1, 1, 1},
        {"no verse at all", {{0, 0, 0}, {int32_t(0xFFFFFFFF), 0, 0}}, "kjv", 1, 0, 1},
        {"zero columns", {Rec(43, 3, 16), Rec(43, 3, 17)}, "kjv", 0, 2, 1},
        {"too many columns", {Rec(43, 3, 16), Rec(43, 3, 17)}, "kjv", 99, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int vlid = Saved(QString::fromLatin1(c.name), c.recs, c.order, c.columns);
        TfmVerseList* list = List(Pane());
        // Cleared just before loading, so that only messages from ShowList count.
        boxes.clear();
        list->ShowList(vlid);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|');
        EXPECT_EQ(list->GetListId(), vlid);
        EXPECT_EQ(list->Entries().size(), c.entries);
        EXPECT_EQ(list->Columns(), c.columnsShown);
        for (const TVLRec& e : list->Entries()) {
            // A last verse is either 0 or truly after the first. John 3:16 with a last verse of
            // 3:1 must therefore not keep that value, and a last verse equal to the first would
            // fail too.
            EXPECT_TRUE(e.Tvi == 0 || BcvToVerseIndex(TBCV(uint32_t(e.Tvi))) > BcvToVerseIndex(TBCV(uint32_t(e.Fvi))));
            EXPECT_GE(e.Vol, 0);
            // The table must hold at least one Bible even when the stored order is empty, or no
            // Vol could pass this check.
            EXPECT_LT(size_t(e.Vol), list->ListVolumes().size());
        }
        panes.clear();
    }
}

TEST_F(VerseListSaved, RowsThePaneDoesNotShowAreWrittenBackBySave)
{
    // A save once deleted every row the load had left out: rows that name no verse and
    // rows past the most a list holds.
    const int limit = TfmVerseList::MaxEntries;
    // The rows stored are one without a verse, then verses 1 to limit + 5, and two more put in at
    // places 10 and 20. Verse limit + 3 is in the second Bible. The pane can show `limit` of them,
    // which leaves out the three odd rows and the last five verses.
    TVLRecs stored;
    stored.push_back({0, 0, 0});
    for (int vi = 1; vi <= limit + 5; ++vi)
        stored.push_back({int32_t(VerseIndexToBcv(vi)), 0, vi == limit + 3 ? 1 : 0});
    stored.insert(stored.begin() + 10, {int32_t(0xFFFFFFFF), 0, 1});
    // The number is put together from book, chapter and verse, shifted by 24, 16 and 8 bits. Book
    // 70 lies beyond the 66 books, and Bible 7 beyond the two names in "kjv|web".
    stored.insert(stored.begin() + 20, {int32_t(70 << 24 | 1 << 16 | 1 << 8), 0, 7});
    const int vlid = Saved("Long", stored, "kjv|web");
    TfmVerseList* list = List(Pane());
    list->ShowList(vlid);
    // The odd rows must not use up places: the limit counts only the entries that are shown.
    ASSERT_EQ(list->Entries().size(), size_t(limit));

    // An edit that renumbers the list's Bibles: web, named only by rows left out, drops
    // out of the pane's table.
    list->SelectEntry(0, false);
    list->ChangeEntryVolume(s->Rv());
    ASSERT_TRUE(list->Modified());
    list->cmdVLSaveClick();
    ASSERT_FALSE(list->Modified());

    int columns = 0;
    QByteArray widths;
    QString order;
    TVLRecs back;
    lists->LoadList(vlid, columns, widths, order, back);
    // Saving may number the Bibles differently, so the rows are compared by Bible name and not by
    // index. An index outside the table is shown as "#7" and has to come back unchanged.
    const QStringList names = order.split('|');
    const auto bible = [&names](const TVLRec& r) {
        return r.Vol >= 0 && r.Vol < names.size() ? names[r.Vol] : QStringLiteral("#") + QString::number(r.Vol);
    };
    // Nothing may be lost, and nothing may be written twice.
    ASSERT_EQ(back.size(), stored.size());
    struct Case {
        const char* name;
        TVLRec row;
        QString bible;
    } cases[] = {
        {"no verse at all", {0, 0, 0}, "kjv"},
        {"no verse, in another Bible", {int32_t(0xFFFFFFFF), 0, 1}, "web"},
        {"a book past the Bible, its Bible past the table", {int32_t(70 << 24 | 1 << 16 | 1 << 8), 0, 7}, "#7"},
        {"first row past the limit", {int32_t(VerseIndexToBcv(limit + 1)), 0, 0}, "kjv"},
        {"a row past the limit in another Bible", {int32_t(VerseIndexToBcv(limit + 3)), 0, 1}, "web"},
        {"last row past the limit", {int32_t(VerseIndexToBcv(limit + 5)), 0, 0}, "kjv"},
    };
    for (const Case& c : cases) {
        // Rows are found by their verses alone, which works because no verse is stored twice here.
        // The Bible is left out of the search so that a wrong one shows in the check below.
        const auto found = std::find_if(back.begin(), back.end(), [&c](const TVLRec& r) {
            return r.Fvi == c.row.Fvi && r.Tvi == c.row.Tvi;
        });
        ASSERT_NE(found, back.end()) << c.name;
        EXPECT_EQ(bible(*found), c.bible) << c.name;
    }
    // The first row is now Genesis 1:1, the entry that was edited. The row without a verse that
    // used to stand before it has moved behind the shown entries.
    EXPECT_EQ(bible(back.front()), "rv1909") << "the edit itself was saved";
    EXPECT_EQ(back[size_t(limit) - 1].Fvi, int32_t(VerseIndexToBcv(limit))) << "shown entries first, in order";
}

TEST_F(VerseListSaved, ABibleThatStoodInIsNotWrittenBackForTheMissingOne)
{
    // The first name in the order belongs to no Bible here, so another one takes its place in the
    // pane while "web" keeps index 1.
    const int vlid = Saved("Missing", {Rec(43, 3, 16, 0), Rec(43, 3, 17, 1)}, "nosuch|web");
    TfmVerseList* list = List(Pane());
    list->ShowList(vlid);
    ASSERT_EQ(list->ListVolumes().size(), 2u);
    // Sorting changes the list without touching its Bibles: John 3:17 in WEB now comes first, yet
    // the stored names must keep both their spelling and their order.
    list->DoEntryCommand(TfmVerseList::ecSortDesc);
    list->cmdVLSaveClick();
    int columns = 0;
    QByteArray widths;
    QString order;
    TVLRecs recs;
    lists->LoadList(vlid, columns, widths, order, recs);
    EXPECT_EQ(order, "nosuch|web");
}

TEST_F(VerseListSaved, DraggedColumnWidthsMarkTheListChangedAndAreSaved)
{
    // Four entries in three columns give two rows, so there are borders between columns to take
    // hold of.
    const int vlid = Saved("Columns", {Rec(43, 3, 16), Rec(43, 3, 17), Rec(43, 3, 18), Rec(19, 23, 1)}, "kjv", 3);
    TfmVerseList* list = List(Pane());
    list->ShowList(vlid);
    ASSERT_FALSE(list->Modified());
    auto* columns = list->reader->findChild<RvReaderColumns*>();
    ASSERT_NE(columns, nullptr);
    QWidget* vp = list->reader->viewport();
    QPoint at(-1, -1);
    QTextTable* table = nullptr;
    int col = -1;
    // Looks for the right-hand border of the first column, trying each x on every fourth line. The
    // break leaves only the inner loop; the outer one stops because at.x() is no longer negative.
    for (int y = 0; y < vp->height() && at.x() < 0; y += 4)
        for (int x = 0; x < vp->width(); ++x)
            if (columns->BorderAt({x, y}, table, col) && col == 0) {
                // One pixel to the right of the first hit, so the press does not land on the very
                // edge of the area that counts as the border.
                at = {x + 1, y};
                break;
            }
    ASSERT_GE(at.x(), 0) << "no column border in the list";
    const QString before = list->GetColumnWidths();
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    // The move is built by hand so that it names the left button as held down, which is what makes
    // it a drag. Its own button is NoButton, because a move does not press anything.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(50, 0)), vp->mapToGlobal(QPointF(at + QPoint(50, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at + QPoint(50, 0));
    const QString after = list->GetColumnWidths();
    EXPECT_NE(after, before);
    EXPECT_TRUE(list->Modified());
    list->cmdVLSaveClick();
    int count = 0;
    QByteArray widths;
    QString order;
    TVLRecs recs;
    lists->LoadList(vlid, count, widths, order, recs);
    // The stored widths must be the same text that the list reports after the drag, and the number
    // of columns must not change with them.
    EXPECT_EQ(QString::fromUtf8(widths), after);
    EXPECT_EQ(count, 3);
}
