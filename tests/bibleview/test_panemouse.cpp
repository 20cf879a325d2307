// The Bible pane under the mouse on the bundled Bibles: a click makes the clicked verse
// current (and Ctrl+L then adds it), the middle button and the hand tool drag the text, a
// resize keeps the current verse in view, the tab bar's Bible picker, and the numbered
// verse actions of the context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include "BibleViewFixture.h"
#include "RvBibleUtil.h"
#include "RvDocHelpers.h"
#include "TVerseSelectEdit.h"
#include "IUserCrossReferences.h"
#include "../render/StudyToolsSpy.h"

using namespace BibleViewTest;

namespace {

// The client point over the second character of a text item.
QPoint PointAt(RvReader* reader, RvPart* part, int item)
{
    // Offset 1 in the hit is the place just after the first character, and the caret there is a
    // thin line, so 2 pixels to its right fall on the second character. cursorRect gives viewport
    // coordinates, so the point holds for the present scroll position and has to be fetched again
    // after a ScrollTo.
    QTextCursor c(reader->document());
    c.setPosition(reader->PositionOf(RvHit{part, item, 1}));
    const QRect r = reader->cursorRect(c);
    return {r.left() + 2, r.center().y()};
}

// The last text item whose tag names the verse (in parallel view: the last column), or
// with first the first one.
QPoint VerseTextPoint(RvReader* reader, int book, int chapter, int verse, bool first = false)
{
    // The closing bar ends the number, so that the mark for 43.3.2 does not match an item tagged
    // verse:43.3.20. The search below adds a bar to the tag as well, which lets a verse at the
    // very end of the tag match.
    const QByteArray mark = "verse:" + QByteArray::number(book) + '.' + QByteArray::number(chapter) + '.' +
                            QByteArray::number(verse) + '|';
    RvPart* part = nullptr;
    int item = -1;
    // Each match overwrites the one before, so a walk to the end leaves the last item, while
    // returning false at a match stops the walk on the first.
    RvForEachItem(reader->Document().Main(), false, [&](RvPart& p, int i) {
        const RvItem& it = p.Items[size_t(i)];
        // Texts of one or two characters are passed over, as PointAt aims at the second character
        // of the item.
        if (it.IsText() && it.text.trimmed().size() > 2 && (it.tag + '|').contains(mark)) {
            part = &p;
            item = i;
            return !first;
        }
        return true;
    });
    // A verse without a matching item gives y = -1, which the callers that test y after scrolling
    // to the top take as not found.
    return part ? PointAt(reader, part, item) : QPoint(-1, -1);
}

// Delivers one mouse event at once, before returning. Qt wants the button that changed in one
// argument and the buttons down after the event in the other: a press names its button in both, a
// move has NoButton as the changed one, and a release has NoButton as the held one.
void Send(QWidget* viewport, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

// Gives each test a pane of its own, shown on screen and started from an empty settings section.
// The sample Bibles come from TSamples::Get and are not owned here.
class PaneMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        // Erased before the pane is made, so that a setting written by an earlier test, such as a
        // font, cannot shape this one.
        GetConfig()->EraseSection("tlbx.mouse");
        pane = MakePane("tlbx.mouse");
        pane->show();
        // Clicks and scroll positions need a laid-out window. A fatal failure in SetUp makes gtest
        // skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    QWidget* Viewport() { return pane->reader->viewport(); }
    // Asks merely whether the top of the verse lies in the viewport: with ScrollY 400 and a height
    // of 300, tops from 400 to 699 pass and 700 fails. The pane's own VerseInView, used in a later
    // test, is stricter and wants the whole verse.
    bool VerseInView(int verse)
    {
        RvPart* part = &pane->reader->Document().Main();
        // The tag carries a verse number without book or chapter, so the answer is about whichever
        // chapter the reader shows.
        const TCheckpointRef ref = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(verse), part);
        if (!ref)
            return false;
        const int y = pane->reader->ItemTop(ref.Part, ref.ItemNo);
        return y >= pane->reader->ScrollY() && y < pane->reader->ScrollY() + Viewport()->height();
    }

    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
};

} // namespace

TEST_F(PaneMouse, AClickMakesTheClickedVerseCurrent)
{
    struct Case {
        const char* name;
        bool parallel;
        int verse;
    } cases[] = {
        {"single view, a verse further down", false, 16},
        {"single view, an early verse", false, 2},
        {"parallel view, the last column", true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts again from verse 1, which none of them clicks, so a click without
        // effect cannot pass.
        pane->GoToVerseInVolume(Vi(43, 3, 1), s->Kjv());
        if (c.parallel)
            pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);
        QApplication::processEvents();
        pane->reader->ScrollTo(0);
        // With the scroll position at 0 the client y equals the document y, which is why it can
        // serve below to work out the new scroll position.
        const QPoint at = VerseTextPoint(pane->reader, 43, 3, c.verse);
        ASSERT_GE(at.y(), 0);
        // Brought into view first when it lies below the visible part.
        if (at.y() >= Viewport()->height())
            pane->reader->ScrollTo(at.y() - Viewport()->height() / 2);
        // Fetched anew, since the scroll above may have moved the verse within the viewport.
        const QPoint point = VerseTextPoint(pane->reader, 43, 3, c.verse);
        int reported = 0;
        // Installed after the navigation, so that what it reports comes from the click. It holds a
        // reference to a variable of this loop pass and is therefore removed before the pass ends.
        pane->OnViewChanged = [&](TfmBibleView*, const TVsRef& ref, TVolume*, TViewType) { reported = ref.VerseIndex; };
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, c.verse));
        EXPECT_EQ(reported, Vi(43, 3, c.verse)) << "the main window's verse box follows";
        // Scrolled to it once no second click can follow.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The place on screen is checked for the single view; the parallel case passes wherever
        // the text stands.
        EXPECT_TRUE(VerseInView(c.verse) || c.parallel);
        pane->OnViewChanged = nullptr;
    }
}

// A verse the user sees whole stays where it is on screen when clicked: the view moves
// only for a verse partly out of sight.
TEST_F(PaneMouse, AClickOnAVerseInSightLeavesTheTextWhereItIs)
{
    // Psalm 119 has 176 verses, enough to run well past the bottom of the view.
    pane->GoToVerseInVolume(Vi(19, 119, 1), s->Kjv());
    QApplication::processEvents();
    const struct {
        const char* name;
        int verse;
        bool moves;
    } cases[] = {
        {"a verse near the top of the view", 3, false},
        {"a verse near the bottom of the view", 0, false},  // 0: the last verse wholly in sight
        {"a verse cut by the bottom edge", -1, true},        // -1: the first verse partly out of sight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->reader->ScrollTo(0);
        int verse = c.verse;
        // The cases 0 and -1 depend on the window height, so their verse is found by counting down
        // from the top. If verses 1 to 9 are wholly in sight, case 0 clicks 9 and case -1 clicks
        // 10.
        if (verse <= 0) {
            int last = 1;
            while (pane->VerseInView(last + 1))
                ++last;
            verse = c.verse == 0 ? last : last + 1;
        }
        // Confirms the premise of the case before the click: the verse is wholly visible exactly
        // when no movement is expected.
        ASSERT_EQ(pane->VerseInView(verse), !c.moves) << "verse " << verse;
        // The first text item is wanted here, because the last one of a verse cut by the bottom
        // edge may lie below the view.
        const QPoint at = VerseTextPoint(pane->reader, 19, 119, verse, true);
        ASSERT_TRUE(at.y() >= 0 && at.y() < Viewport()->height()) << "the point clicked is in sight";
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(pane->GetVerseAbsolute(), Vi(19, 119, verse));
        // The scroll waits until a double click is ruled out. Without this pause the cases that
        // expect no movement would be checked too early to prove anything.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The view stood at 0 before the click, so any other value means it moved.
        EXPECT_EQ(pane->reader->ScrollY() != 0, c.moves);
        EXPECT_TRUE(pane->VerseInView(verse));
    }
}

// A refresh after a change of the look (a font, the Strong's numbers) keeps the verse
// being read at its place on screen, though every line of the text moved.
TEST_F(PaneMouse, AChangeOfTheLookKeepsTheVerseBeingReadInItsPlace)
{
    const QString section = QStringLiteral("tlbx.mouse");
    const struct {
        const char* name;
        const char* key;
        const char* value;
    } cases[] = {
        {"Strong's numbers hidden", "dbv.strongs", "0"},
        {"Strong's numbers shown", "dbv.strongs", "1"},
        {"another font", "font.name", "DejaVu Sans Mono"},
    };
    pane->GoToVerseInVolume(Vi(19, 119, 80), s->Kjv());
    QApplication::processEvents();
    // The order of the cases matters, as the settings build up on one pane: the numbers are hidden
    // first, so that showing them again in the second case is a real change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The verse read a third of the way down the view.
        pane->reader->ScrollTo(pane->VerseTop(80) - Viewport()->height() / 3);
        // Read back after the scroll and not assumed to be a third of the height, so the
        // comparison holds wherever ScrollTo came to rest.
        const int offset = pane->VerseTop(80) - pane->reader->ScrollY();
        const int documentHeight = pane->reader->DocumentHeight();
        GetConfig()->WriteString(section, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        pane->RefreshText();
        QApplication::processEvents();
        // If the height stayed the same, the layout might not have changed and the equal offset
        // below would show nothing.
        EXPECT_NE(pane->reader->DocumentHeight(), documentHeight) << "the change moved the lines";
        EXPECT_EQ(pane->VerseTop(80) - pane->reader->ScrollY(), offset);
        EXPECT_EQ(pane->GetVerseAbsolute(), Vi(19, 119, 80));
    }
    GetConfig()->DeleteKey(section, QStringLiteral("font.name"));
}

TEST_F(PaneMouse, CtrlLAfterAClickAddsTheClickedVerse)
{
    pane->GoToVerseInVolume(Vi(43, 3, 1), s->Kjv());
    QApplication::processEvents();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, VerseTextPoint(pane->reader, 43, 3, 5));
    QTest::keyClick(pane->reader, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(pane->VerseList());
    ASSERT_FALSE(pane->VerseList()->Entries().empty());
    // Verse 1 was current before the click, so an entry for 3:5 at the end of the list shows that
    // the shortcut used the clicked verse.
    EXPECT_EQ(TBCV(pane->VerseList()->Entries().back().Fvi), MakeBcv(43, 3, 5));
}

TEST_F(PaneMouse, MiddleDragAndTheHandToolScrollTheText)
{
    struct Case {
        const char* name;
        bool hand;
        Qt::MouseButton button;
    } cases[] = {
        {"middle button", false, Qt::MiddleButton},
        {"hand tool", true, Qt::LeftButton},
    };
    pane->GoToVerseInVolume(Vi(19, 119, 1), s->Kjv());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane->actGrabMode->setChecked(c.hand);
        QApplication::processEvents();
        pane->reader->ScrollTo(0);
        const int verse = pane->GetVerseAbsolute();
        QScrollBar* bar = pane->reader->verticalScrollBar();
        // Leaves room for the 200 pixels dragged below, so that the end of the scroll range cannot
        // cut the movement short.
        ASSERT_GT(bar->maximum(), 500);
        const int before = bar->value();
        Send(Viewport(), QEvent::MouseButtonPress, {200, 300}, c.button, c.button);
        // Panning reports the middle-button drag alone; the hand tool scrolls the text while it
        // stays false.
        EXPECT_EQ(pane->Panning(), c.button == Qt::MiddleButton);
        Send(Viewport(), QEvent::MouseMove, {200, 250}, Qt::NoButton, c.button);
        Send(Viewport(), QEvent::MouseMove, {200, 100}, Qt::NoButton, c.button);
        // The pointer went up from y = 300 through 250 to 100, so the two moves of 50 and 150
        // pixels must add up to 200 on the scroll bar.
        EXPECT_EQ(bar->value(), before + 200) << "the text follows the pointer";
        Send(Viewport(), QEvent::MouseButtonRelease, {200, 100}, c.button, Qt::NoButton);
        EXPECT_FALSE(pane->Panning());
        EXPECT_FALSE(pane->reader->HasSelection()) << "dragging selects nothing";
        if (c.button == Qt::MiddleButton) {
            EXPECT_EQ(pane->GetVerseAbsolute(), verse) << "the middle button picks no verse";
        }
        // Moving without a button does not scroll any more.
        Send(Viewport(), QEvent::MouseMove, {200, 300}, Qt::NoButton, Qt::NoButton);
        // The pointer is back at y = 300, so a drag still in force would have returned the bar to
        // its starting value.
        EXPECT_EQ(bar->value(), before + 200);
    }
    pane->actGrabMode->setChecked(false);
}

TEST_F(PaneMouse, AResizeKeepsTheCurrentVerseInView)
{
    pane->GoToVerseInVolume(Vi(19, 119, 100), s->Kjv());
    QApplication::processEvents();
    pane->reader->ScrollTo(0);
    // Makes sure that verse 100 is out of sight at the top of the text; otherwise the checks after
    // each resize would pass by themselves.
    ASSERT_FALSE(VerseInView(100));
    for (const QSize size : {QSize(500, 300), QSize(900, 700)}) {
        // Moved away again for each size, so that the resize itself has to bring the verse back.
        pane->reader->ScrollTo(0);
        pane->resize(size);
        QTest::qWait(50);
        EXPECT_TRUE(VerseInView(100)) << size.width() << "x" << size.height();
    }
}

TEST_F(PaneMouse, ASecondaryClickOnTheToolbarOffersToHideIt)
{
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    // QTest::mouseClick delivers just the press and the release, so the context menu event that a
    // real secondary click brings is sent by hand after them.
    auto rightClick = [](QWidget* w) {
        const QPoint at = w->rect().center();
        QTest::mouseClick(w, Qt::RightButton, {}, at);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    // Made inactive first, so that the later check shows the secondary click activating the pane.
    pane->SetActive(false);
    rightClick(pane->tlbxBible->widgetForAction(pane->actBibleNextChapter));
    QMenu* menu = pane->ToolbarMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_TRUE(pane->Active());
    ASSERT_EQ(menu->actions(), QList<QAction*>{pane->actShowHideViewerIcons});
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show toolbar"));
    menu->actions().front()->trigger();
    // Calling trigger on an action does not close its menu. Closing it here lets the last check of
    // the test tell whether the zoom button opened it again.
    menu->close();
    EXPECT_TRUE(pane->tlbxBible->isHidden());
    // The key goes to the reader, since the toolbar is hidden at this point.
    QTest::keyClick(pane->reader, Qt::Key_T, Qt::ControlModifier);
    ASSERT_FALSE(pane->tlbxBible->isHidden());

    // The zoom buttons' secondary click goes back to 100 % and opens nothing.
    rightClick(pane->tlbxBible->widgetForAction(pane->actZoomIn));
    EXPECT_FALSE(pane->ToolbarMenu()->isVisible());
}

TEST_F(PaneMouse, TheBiblePickerOffersBiblesAndShowsTheChosenOne)
{
    struct Case {
        const char* name;
        QString text;
        QStringList first;  // the leading suggestions, in order
    } cases[] = {
        {"short title first", "web", {s->Web()->ShortTitle}},
        {"case ignored", "KJ", {s->Kjv()->ShortTitle}},
        {"nothing for an unknown text", "zzqx", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSuggestionList items;
        pane->PopulateVolumePicker(c.text, items);
        // More suggestions than listed are accepted, as just the leading ones are compared; an
        // empty list in the case demands that there are none at all.
        ASSERT_GE(items.Count(), c.first.size());
        if (c.first.isEmpty()) {
            EXPECT_EQ(items.Count(), 0);
        }
        for (int i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(items.Strings(i), c.first.at(i));
    }

    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    pane->edtVol->setFocus();
    QTest::qWait(150);
    EXPECT_EQ(pane->edtVol->width(), TfmBibleView::PickerWideWidth) << "wide while it has the focus";
    QTest::keyClicks(pane->edtVol, s->Web()->ShortTitle);
    ASSERT_GT(pane->edtVol->Items().Count(), 0);
    // No arrow key comes before Return, so this also covers accepting a suggestion straight after
    // typing.
    QTest::keyClick(pane->edtVol, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(pane->CurrentVolume(), s->Web());
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << "the place stays";
    EXPECT_TRUE(pane->edtVol->text().isEmpty());

    pane->edtVol->setFocus();
    QTest::keyClicks(pane->edtVol, "k");
    ASSERT_TRUE(pane->edtVol->PopupVisible());
    // Escape has to drop the typed text as well as the popup, while the field still has the focus;
    // the narrow width is expected once the focus has gone to the reader.
    QTest::keyClick(pane->edtVol, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(pane->edtVol->text().isEmpty());
    EXPECT_FALSE(pane->edtVol->PopupVisible());
    pane->reader->setFocus();
    QTest::qWait(150);
    EXPECT_EQ(pane->edtVol->width(), TfmBibleView::PickerNarrowWidth);
}

TEST_F(PaneMouse, VerseActionsByNumber)
{
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    QStringList done;
    pane->OnSearch = [&](TfmBibleView*, const QString& p, TVolume* v) { done << "search " + p + " in " + v->ShortTitle; };
    ZvTest::TStudyToolsSpy tools;
    // What ran: the pane's events, then the copies it asked the study tools for.
    auto outcome = [&] {
        QStringList all = done;
        for (const ZvTest::TStudyToolsSpy::TRangeCopy& c : tools.RangeCopies)
            all << QStringLiteral("copy %1-%2 of %3")
                       .arg(BcvToVerseIndex(c.Range.First))
                       .arg(c.Range.Last ? BcvToVerseIndex(c.Range.Last) : 0)
                       .arg(c.Volumes.front()->ShortTitle);
        done.clear();
        tools.RangeCopies.clear();
        return all.join(" / ");
    };
    const int vi = Vi(43, 3, 16);
    // John 3 runs from verse 1 to 36, the bounds expected when the chapter is copied.
    const int first = Vi(43, 3, 1), last = Vi(43, 3, 36);
    const QString kjv = s->Kjv()->ShortTitle, web = s->Web()->ShortTitle;
    TfmBibleView::TVerseContext context{vi, nullptr, s->Kjv(), "loved", "V-AAI-3S", "ἀγαπάω", {"G25", "G3588", "G2889"}};
    struct Case {
        const char* name;
        // Numbers from 31 on pick a Strong's number by position: 31 takes G25 and 33 takes G2889
        // from the context above, while 34 finds no fourth entry and must not run.
        int number;
        // Null throughout this table, yet the results name the KJV: without a column Bible the
        // action falls back on the Bible the pane shows.
        TVolume* columnBible;
        bool runs;
        QString result;
    } cases[] = {
        {"search the word", 1, nullptr, true, "search loved in " + kjv},
        {"search the morphology code", 20, nullptr, true, "search m/V-AAI-3S in " + kjv},
        {"search the lemma", 21, nullptr, true, "search m/ἀγαπάω@* in " + kjv},
        {"search the first Strong's number", 31, nullptr, true, "search G25 in " + kjv},
        {"search the third Strong's number", 33, nullptr, true, "search G2889 in " + kjv},
        {"a fourth Strong's number the word lacks", 34, nullptr, false, ""},
        {"copy the verse", 4, nullptr, true, QStringLiteral("copy %1-0 of ").arg(vi) + kjv},
        {"copy the chapter", 5, nullptr, true, QStringLiteral("copy %1-%2 of ").arg(first).arg(last) + kjv},
        {"footnotes without an editor", 2, nullptr, false, ""},
        {"a number above 1000 is the footnote action", 1002, nullptr, false, ""},
        {"notes without an editor", 8, nullptr, false, ""},
        {"a cross-reference without the dialog", 130, nullptr, false, ""},
        {"an unknown number", 77, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcome();
        // Set afresh for every case, so that nothing an earlier action changed in the context
        // carries over.
        pane->VerseContext() = context;
        pane->VerseContext().Bible = c.columnBible;
        // Asking and running must agree: a number refused by the first call also returns false
        // from the second and leaves the outcome empty.
        EXPECT_EQ(pane->CanRunVerseAction(c.number), c.runs);
        EXPECT_EQ(pane->RunVerseAction(c.number), c.runs);
        EXPECT_EQ(outcome(), c.result);
    }

    // In parallel view the clicked column's Bible is copied.
    pane->ShowParallel(pane->VsRef(), {s->Kjv(), s->Web()}, {}, false);
    // Throws away anything recorded while the view was switched, so that the final outcome holds
    // the copy alone.
    outcome();
    pane->VerseContext() = context;
    // The column's Bible now differs from the KJV the pane was opened with, so the result tells
    // which of the two was used.
    pane->VerseContext().Bible = s->Web();
    EXPECT_TRUE(pane->RunVerseAction(TfmBibleView::vaCopyVerse));
    EXPECT_EQ(outcome(), QStringLiteral("copy %1-0 of ").arg(vi) + web);
}

TEST_F(PaneMouse, VerseActionsReachTheirTargetsOnceInstalled)
{
    pane->GoToVerseInVolume(Vi(43, 3, 16), s->Kjv());
    QStringList done;
    // Numbers 2, 8 and 130 were refused in the previous test, where these handlers and the
    // cross-reference provider were not set; here the same numbers must run.
    pane->OnEditFootNotes = [&](int verse) { done << "footnotes " + QString::number(verse); };
    pane->OnMoveContentToNotes = [&](const QByteArray& text) { done << "notes " + QString::fromUtf8(text); };
    pane->OnChapterContentChanged = [&](TfmBibleView*) { done << "changed"; };
    // The user's cross-references: adding one records it and changes the chapter.
    struct TAddingXrefs : IUserCrossReferences {
        QStringList& done;
        // Shares the list with the handlers above, so the joined text also proves the order: the
        // reference is recorded first and the chapter change reported after it.
        explicit TAddingXrefs(QStringList& d) : done(d) {}
        bool AddCrossReference(TfmBibleView*, TBCV verse) override
        {
            done << "xref " + GlobalUtils::BcvrToDisplayText({verse, 0}, 1);
            return true;
        }
        bool HasUserCrossReference(TfmBibleView*, const TBCVR&) override { return false; }
        bool DeleteCrossReference(TfmBibleView*, const TBCVR&) override { return false; }
    } xrefs(done);
    // Declared after xrefs and so destroyed before it, which keeps the provider from outliving the
    // object it points to.
    const TProvided<IUserCrossReferences> provided(&xrefs);
    const int vi = Vi(43, 3, 16);
    const QString name = s->Kjv()->Name;
    struct Case {
        const char* name;
        // Above 1000 the number selects the footnote action, but the handler still receives the
        // verse index from the context: 1005 gives the same result as 2.
        int number;
        QString result;
    } cases[] = {
        {"footnotes", 2, QStringLiteral("footnotes %1").arg(vi)},
        {"a number above 1000 edits footnotes", 1005, QStringLiteral("footnotes %1").arg(vi)},
        {"a link into the notes", 8, QStringLiteral("notes <a href=v:%1:%2>John 3:16</a>").arg(name).arg(vi)},
        {"a cross-reference, then the text is renewed", 130, "xref John 3:16 / changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        done.clear();
        // The word, morphology, lemma and Strong's fields stay empty, since these actions need no
        // more than the verse and its Bible.
        pane->VerseContext() = {vi, nullptr, s->Kjv()};
        EXPECT_TRUE(pane->RunVerseAction(c.number));
        EXPECT_EQ(done.join(" / "), c.result);
    }
}
