// Filling a verse list: Ctrl+L in a Bible pane, drops of verses on the pane's reader, and
// the 3,000-entry limit on every way in.
#include "VerseListFixture.h"

#include <QDropEvent>
#include <QMimeData>
#include "RvPlainText.h"
#include "TDraggedVerses.h"

using namespace VerseListTest;

namespace {

// Selects the text of the verses first..last in the pane's reader.
void SelectVerses(TfmBibleView& pane, TBCV first, TBCV last)
{
    RvPart& main = pane.reader->Document().Main();
    int from = -1, to = -1;
    for (int i = 0; i < main.ItemCount(); ++i) {
        // A verse can cover several items of the part. `from` keeps the first item of the first
        // verse and `to` moves on to the last item of the last verse, so the selection takes in
        // both verses whole.
        const TBCV v = TfmBibleView::VerseOfItem(main, i);
        if (v == first && from < 0)
            from = i;
        if (v == last)
            to = i;
    }
    // A failed ASSERT leaves only this helper. The calling test goes on with the selection it had,
    // so its own checks fail as well.
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    pane.reader->SetSelection({&main, from, 0}, {&main, to, int(main.Item(to).text.size())});
}

// Joins the entries in list order, with ';' and no space between them. Fvi and Tvi are held as
// signed numbers and go through uint32_t to become a TBCV; a Tvi of 0 gives a single verse such as
// "Ps 23:1".
QString Refs(const TfmVerseList& list)
{
    QStringList refs;
    for (const TVLRec& e : list.Entries())
        refs << GlobalUtils::BcvrToDisplayText({TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))}, 3);
    return refs.join(u';');
}

class VerseListAdding : public VerseListCase {};

} // namespace

TEST_F(VerseListAdding, CtrlLAddsTheSelectionOrTheCurrentVerseAndShowsTheListTab)
{
    const struct {
        const char* name;
        bool select;
        Qt::KeyboardModifiers mods;
        const char* refs;
    } cases[] = {
        {"selected range: one entry", true, Qt::ControlModifier, "John 3:16-18"},
        {"Alt splits the range into verses", true, Qt::ControlModifier | Qt::AltModifier, "John 3:16;John 3:17;John 3:18"},
        {"no selection: the current verse", false, Qt::ControlModifier, "John 3:16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfmBibleView* pane = Pane();
        // John 3:16 is both the start of the selected range and the current verse that the case
        // without a selection must add.
        pane->ShowVolume(VerseIndexToVsRefArray(Vi(43, 3, 16)), s->Kjv(), false);
        if (c.select)
            SelectVerses(*pane, Bcv(43, 3, 16), Bcv(43, 3, 18));
        Key(pane->reader, Qt::Key_L, c.mods);
        ASSERT_NE(pane->VerseList(), nullptr);
        EXPECT_EQ(pane->ViewType(), vtList);
        EXPECT_EQ(pane->CheckedTab(), pane->FindTabByKind(vtList));
        EXPECT_TRUE(pane->VerseList()->isVisible());
        EXPECT_FALSE(pane->reader->isVisible());
        EXPECT_EQ(Refs(*pane->VerseList()), QString::fromLatin1(c.refs));
        EXPECT_EQ(pane->VerseList()->ListVolumes(), TVolumes{s->Kjv()});
        EXPECT_TRUE(pane->VerseList()->Modified());
        // The next case compares the whole list, so it has to start with a new pane whose list
        // holds nothing yet.
        panes.clear();
    }
}

TEST_F(VerseListAdding, StayingInTheBibleWhenAskedNotToJump)
{
    GetConfig()->WriteBool("general", "jump.to.verse.list.on.add", false);
    TfmBibleView* pane = Pane();
    pane->ShowVolume(VerseIndexToVsRefArray(Vi(19, 23, 1)), s->Web(), false);
    Key(pane->reader, Qt::Key_L, Qt::ControlModifier);
    // The key is removed before the checks, because a failed ASSERT_NE leaves the test at once and
    // would skip a removal placed further down.
    GetConfig()->DeleteKey("general", "jump.to.verse.list.on.add");
    EXPECT_EQ(pane->ViewType(), vtSingle);
    ASSERT_NE(pane->VerseList(), nullptr);
    EXPECT_EQ(Refs(*pane->VerseList()), "Ps 23:1");
    EXPECT_TRUE(pane->reader->isVisible());
}

TEST_F(VerseListAdding, DroppedVersesLandInTheListWithTheirBibles)
{
    TfmBibleView* pane = Pane();
    // A last verse of 0 stands for a single verse: the first item is the range John 3:16-18, the
    // second just Psalm 23:1.
    TDraggedVerses data({{Vi(43, 3, 16), Vi(43, 3, 18), s->Kjv()}, {Vi(19, 23, 1), 0, s->Web()}});
    const QPoint at = pane->reader->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport, the widget that receives drops in a scroll area, and the drag
    // enter comes before the drop as in a real drag.
    QApplication::sendEvent(pane->reader->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->reader->viewport(), &drop);
    ASSERT_NE(pane->VerseList(), nullptr);
    EXPECT_EQ(pane->ViewType(), vtList);
    EXPECT_EQ(Refs(*pane->VerseList()), "John 3:16-18;Ps 23:1");
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(pane->VerseList()->ListVolumes(), (TVolumes{s->Kjv(), s->Web()}));
    const QString text = RvPlainText::FromDocument(pane->VerseList()->reader->Document());
    EXPECT_TRUE(text.contains("WEB")) << text;

    // A drop with Alt held splits the range.
    QDragEnterEvent enterList(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(pane->VerseList()->reader->viewport(), &enterList);
    EXPECT_TRUE(enterList.isAccepted());
    QDropEvent altDrop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(pane->VerseList()->reader->viewport(), &altDrop);
    // The drop is added behind the two entries already there, and verses already listed are not
    // left out. The range gives three entries and the single verse stays one, so 2 + 4 = 6.
    EXPECT_EQ(Refs(*pane->VerseList()), "John 3:16-18;Ps 23:1;John 3:16;John 3:17;John 3:18;Ps 23:1");

    // Something else dragged over the list is refused.
    QMimeData text2;
    // The text reads like a reference, but plain text is not what a drag of verses carries.
    text2.setText("John 3:16");
    QDragEnterEvent other(at, Qt::CopyAction, &text2, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane->VerseList()->reader->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(VerseListAdding, TheLimitHoldsForEveryWayIn)
{
    // Entries in the list before, what comes in and how, the answer to the question.
    enum Way { Drop, AltRange, ShiftPacked, Direct };
    // Where the question is answered with Yes, only the free places are filled: 2995 + 10 leaves
    // room for 5, and 2998 + 3 for 2. A list that is already full has nothing to ask, so it shows
    // a plain message.
    const struct {
        const char* name;
        int before;
        Way way;
        int coming;
        int answer;
        size_t after;
        const char* box;  // start of the message shown, empty for none
    } cases[] = {
        {"2995 + 10 dropped asks for 5, Yes", 2995, Drop, 10, IDYES, 3000, "The verse list has 2995 verses and 10 more"},
        {"2995 + 10 dropped, No adds nothing", 2995, Drop, 10, IDNO, 2995, "The verse list has 2995"},
        {"full list only reports", 3000, Drop, 1, IDOK, 3000, "A verse list cannot contain more than 3000"},
        {"Alt-split range over the limit asks", 2998, AltRange, 3, IDYES, 3000, "The verse list has 2998 verses and 3"},
        {"Shift-split packed verses are counted split", 2995, ShiftPacked, 10, IDYES, 3000, "The verse list has 2995 verses and 10"},
        {"a direct add to a full list reports", 3000, Direct, 1, IDOK, 3000, "A verse list cannot contain more than 3000"},
        {"room enough asks nothing", 10, Drop, 10, IDOK, 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same verse is repeated `before` times; repeated entries count towards the limit like
        // others. Saving and loading them fills the list without using the ways in that are being
        // tested.
        TVLRecs recs(size_t(c.before), Rec(1, 1, 1));
        const int vlid = Saved(QString::fromLatin1(c.name), recs);
        TfmBibleView* pane = Pane();
        TfmVerseList* list = List(pane);
        list->ShowList(vlid);
        ASSERT_EQ(list->Entries().size(), size_t(c.before));
        boxes.clear();
        answers = {c.answer};
        switch (c.way) {
        case Drop: {
            TDraggedVerses data;
            for (int i = 0; i < c.coming; ++i)
                data.Verses.push_back({Vi(43, 3, 1 + i), 0, s->Kjv()});
            list->DropVerses(data);
            break;
        }
        case AltRange:
            input.Held = Qt::AltModifier;
            // AddEntry is given no modifiers, so the held key is set through input.Held. The range
            // ends at verse 15 + coming: 3 gives 16 to 18, three verses.
            list->AddEntry({Bcv(43, 3, 16), Bcv(43, 3, 15 + c.coming)}, s->Kjv(), true);
            break;
        case ShiftPacked:
            input.Held = Qt::ShiftModifier;
            // A packed value has the first verse index in its low 16 bits and the number of
            // further verses above them. For 10 verses that number is 9, so one value stands for
            // John 3:1-10 and must be counted as ten.
            pane->AddVersesToList({uint32_t(Vi(43, 3, 1)) | (uint32_t(c.coming - 1) << 16)}, {s->Kjv()});
            break;
        case Direct:
            pane->AddRangeToList({Bcv(43, 3, 16), 0}, s->Kjv());
            break;
        }
        // Released before the checks, since a failed ASSERT_EQ would leave the test with the key
        // still held.
        input.Held = Qt::NoModifier;
        EXPECT_EQ(list->Entries().size(), c.after);
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1) << boxes.join('|');
            EXPECT_TRUE(boxes.front().startsWith(QString::fromLatin1(c.box))) << boxes.front();
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|');
        }
        // Whether verses were added or refused, the mark must stand on an existing entry. No case
        // ends with an empty list, so 0 is the lowest valid index.
        EXPECT_GE(list->CurrentEntry(), 0);
        EXPECT_LT(size_t(list->CurrentEntry()), list->Entries().size());
        panes.clear();
    }
}
