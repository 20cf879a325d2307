// What a reader does with the text of a Bible pane by mouse: the tip and the click of a
// cross-reference and a footnote, links from module text that must open nothing, the hover
// lookup in a dictionary, and the context menu on a word and on a Strong's number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QTest>
#include <QWidgetAction>
#include "BibleViewFixture.h"
#include "FakeSystemInput.h"
#include "RvBibleUtil.h"
#include "TMyToolPalette.h"
#include "TVerseSelectEdit.h"
#include "TdataModViews.h"
#include "Ttips2.h"
#include "TUrlRecorder.h"
#include "zvEditMenu.h"
#include "../render/RenderFixtures.h"
#include "../render/StudyToolsSpy.h"
#include "zvLinks.h"

using namespace BibleViewTest;

namespace {

// Names one text item by the part that holds it and its index there. A null part with index -1
// means that nothing was found, so check the part before indexing its Items. The pointer leads
// into the reader's document and does not own anything.
struct TItem {
    RvPart* part = nullptr;
    int item = -1;
};

// Searches the main part of the document and returns the first item, in the order of the walk, for
// which the match function is true. Without a match the default TItem comes back.
TItem FindItem(RvReader* reader, const std::function<bool(const RvItem&)>& match)
{
    TItem found;
    RvForEachItem(reader->Document().Main(), false, [&](RvPart& p, int i) {
        // The callback's result steers the walk: true goes on to the next item, false ends it.
        // That is why the first match stays in found when several items carry similar tags.
        if (!match(p.Items[size_t(i)]))
            return true;
        found = {&p, i};
        return false;
    });
    return found;
}

// The client point over a character of a text item.
QPoint PointAt(RvReader* reader, const TItem& at, int offset)
{
    QTextCursor c(reader->document());
    // The document's own address of a character (part, item, offset) is turned into a text cursor
    // position, because the caret rectangle can be asked for only by cursor.
    c.setPosition(reader->PositionOf(RvHit{at.part, at.item, offset}));
    const QRect r = reader->cursorRect(c);
    // The caret rectangle lies on the border before the character. Three pixels to the right put
    // the point on the character itself, and the vertical centre keeps it inside the line.
    return {r.left() + 3, r.center().y()};
}

void MoveTo(QWidget* viewport, const QPoint& at)
{
    // A plain move event: the offscreen platform delivers no cursor moves.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sending, unlike posting, delivers the event before the call returns, so the viewport has
    // already handled the move when a test looks at the result.
    QApplication::sendEvent(viewport, &move);
}

// Flattens the document of the tip's own reader to plain text. Formatting is lost on the way, so
// tests look for pieces of text and not for RTF.
QString Shown(Ttips2& tips)
{
    return RvPlainText::FromDocument(tips.reader2->Document());
}

// Gives each test a new pane whose settings section starts out empty, a faked pointer and keyboard
// state, and a recorder that takes the addresses the pane would open on the desktop. Tests that
// need an option write it to "tlbx.look" before they call Show, then find an item and hover or
// click it.
class ReaderLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = &TSamples::Get();
        // Comes before the pane is made, so that options written by an earlier test do not reach
        // this one.
        GetConfig()->EraseSection("tlbx.look");
        pane = MakePane("tlbx.look");
        pane->show();
        opened.clear();
        desktop = std::make_unique<TUrlRecorder>([this](const QUrl& url) { opened << url.toString(); });
        // The callback is evaluated whenever the pointer is asked for, so it follows each new
        // value of pointer without being set again. It goes through pane, which therefore has to
        // exist when the callback runs.
        input.Cursor = [this] { return pane->reader->viewport()->mapToGlobal(pointer); };
        // No key or button is held (Ctrl waits for lookups, Shift and the secondary button
        // hold tips open) unless a test says so.
        input.Held = Qt::NoModifier;
        input.Buttons = Qt::NoButton;
    }
    // Puts one verse of a volume into the pane and then runs the waiting events, so that work left
    // to the event loop is finished before a test looks up items and their points.
    void Show(TVolume* volume, int verseIndex)
    {
        pane->ShowVolume(VerseIndexToVsRefArray(verseIndex), volume, false);
        QCoreApplication::processEvents();
    }
    // Moves the mouse over a character of the item. The failed assertion for an item that was not
    // found leaves just this helper, and the calling test goes on. The default offset of 1 passes
    // over a leading space.
    void Hover(const TItem& at, int offset = 1)
    {
        ASSERT_TRUE(at.part);
        // The fake pointer is set before the event goes out, so code that asks the system for the
        // cursor gets the same place that the event carries.
        pointer = PointAt(pane->reader, at, offset);
        MoveTo(pane->reader->viewport(), pointer);
    }

    TSamples* s = nullptr;
    std::unique_ptr<TfmBibleView> pane;
    TProvidedTips tips;
    // Declared after the pane and so destroyed before it, which matters because its Cursor
    // callback reaches into the pane.
    ZvTest::TFakeSystemInput input;
    QPoint pointer;
    QStringList opened;
    // Members are destroyed in reverse order, so the recorder goes before the list its callback
    // appends to. Keep it declared below opened.
    std::unique_ptr<TUrlRecorder> desktop;
};

} // namespace

TEST_F(ReaderLinks, CrossReferenceTipAndClick)
{
    // Vi turns book, chapter and verse into the running verse number of the whole Bible; book 40
    // is Matthew.
    Show(s->Web(), Vi(40, 1, 23));
    // The tag has to hold both the mark of a reference and its verse. The bar after the verse
    // closes the number, so a search for verse 2 written this way would not find verse 23.
    const TItem xref = FindItem(pane->reader, [](const RvItem& it) {
        return it.tag.contains("_XREFMULTI_") && it.tag.contains("verse:40.1.23|");
    });
    Hover(xref);
    // The tip does not have to be there when the move event returns. The wait keeps the event loop
    // running for up to three seconds and ends as soon as the tip is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000)) << "the tip of Matthew 1:23's reference";
    EXPECT_TRUE(Shown(tips).contains("Isaiah 7:14")) << Shown(tips).left(300);
    EXPECT_TRUE(Shown(tips).contains("virgin")) << Shown(tips).left(300);
    EXPECT_TRUE(tips.HasJumpHandler()) << "links in the tip go back to this pane";

    // The same link again does not render again.
    const QString before = Shown(tips);
    MoveTo(pane->reader->viewport(), pointer + QPoint(1, 0));
    EXPECT_EQ(Shown(tips), before);

    // A click the main window takes leaves the pane where it is; one it leaves moves it.
    TBCV asked = 0;
    bool take = true;
    // One handler serves both clicks, since it captures take by reference: the first click is
    // reported as handled, the second as not handled. The pane reads the answer from the handled
    // reference and follows the link itself when it is false.
    pane->OnVerseLink = [&](TfmBibleView*, TBCV bcv, TVolume*, bool& handled) {
        asked = bcv;
        handled = take;
    };
    QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, pointer);
    // The link leads to Isaiah 7:14, and Isaiah is book 23. MakeBcv gives the book, chapter and
    // verse form used by the event, while the pane's position below is compared as a running verse
    // number.
    EXPECT_EQ(asked, MakeBcv(23, 7, 14));
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(40, 1, 23));
    EXPECT_FALSE(tips.isVisible()) << "the tip goes also when another pane follows the link";
    take = false;
    // The same pointer can be used again because the first click left the pane, and with it the
    // link, in place.
    QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, pointer);
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(23, 7, 14));
    EXPECT_FALSE(tips.isVisible()) << "following a link hides its tip";
    EXPECT_FALSE(tips.HasJumpHandler()) << "the handler goes with the hidden tip";
}

TEST_F(ReaderLinks, CrossReferenceTipsWaitForCtrlWhenAskedTo)
{
    GetConfig()->WriteBool("tlbx.look", "dbv.xrefs.ctrl", true);
    Show(s->Web(), Vi(40, 1, 23));
    const TItem xref = FindItem(pane->reader, [](const RvItem& it) { return it.tag.contains("_XREFMULTI_"); });
    input.Held = Qt::NoModifier;
    Hover(xref);
    // A tip may still be waiting for its delay or already be on screen, so both states are
    // checked; neither may hold without Ctrl.
    EXPECT_FALSE(tips.ShowPending() || tips.isVisible());
    input.Held = Qt::ControlModifier;
    // Changing the fake modifier sends no event. A second move is needed for the pane to notice
    // it, and offset 0 puts it at another point than the first one.
    Hover(xref, 0);
    EXPECT_TRUE(tips.ShowPending() || tips.isVisible());
    tips.HideTip(0);
}

TEST_F(ReaderLinks, FootnoteShowsItsNoteAndIsNotFollowed)
{
    Show(s->Kjv(), Vi(1, 17, 5));
    const TItem note = FindItem(pane->reader, [](const RvItem& it) {
        // The prefix belongs to notes kept with the rendered chapter; the verse in the same tag
        // picks the note of Genesis 17:5.
        return it.tag.startsWith("zv://_mem_obj_") && it.tag.contains("verse:1.17.5|");
    });
    Hover(note, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    EXPECT_FALSE(Shown(tips).trimmed().isEmpty());
    // Both ways of leaving the verse are counted. Neither counter can fall below zero, so a sum of
    // zero proves that neither event was raised.
    int topics = 0, verses = 0;
    pane->OnBookTopic = [&](TfmBibleView*, TModule*, int, const QString&) { ++topics; };
    pane->OnVerseLink = [&](TfmBibleView*, TBCV, TVolume*, bool&) { ++verses; };
    QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, pointer);
    EXPECT_EQ(topics + verses, 0) << "a note kept for this chapter only is no place to go to";
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(1, 17, 5));
    tips.HideTip(0);
}

// Hands tags directly to the pane's jump method, as a click on such a link would, and looks at two
// results: what reached the desktop recorder and whether the pane moved. Web and mail addresses
// are expected to be passed on, without the caption before the bar.
TEST_F(ReaderLinks, ModuleTextNeverOpensFilesOrPrograms)
{
    struct Case {
        const char* name;
        QByteArray tag;
        const char* opens;  // what reaches the desktop, empty for nothing
    } cases[] = {
        {"local file", "file:///etc/passwd", ""},
        {"local file in quotes", "\"file:///home/user/.bashrc\"", ""},
        {"network share", "smb://server/share/run.exe", ""},
        {"script", "javascript:alert(1)", ""},
        {"custom handler", "steam://run/42", ""},
        {"custom handler after a text", "Click|foo://bar", ""},
        {"program path", "/usr/bin/xterm -e rm -rf ~", ""},
        {"windows program", "C:\\Windows\\System32\\calc.exe", ""},
        {"unknown command", "cmd:format", ""},
        {"anchor", "#top", ""},
        {"web page", "https://example.org/page", "https://example.org/page"},
        {"web page after a text", "Site|http://example.org/", "http://example.org/"},
        {"mail", "mailto:someone@example.org", "mailto:someone@example.org"},
    };
    Show(s->Kjv(), Vi(43, 3, 16));
    for (const Case& c : cases) {
        // The list is emptied for each case, so an address opened by one tag is not counted
        // against the next. Joined by spaces, two openings would also differ from the single
        // expected address.
        opened.clear();
        pane->readerJump(c.tag);
        EXPECT_EQ(opened.join(u' '), QString::fromLatin1(c.opens)) << c.name;
        EXPECT_EQ(pane->GetVerseAbsolute(), Vi(43, 3, 16)) << c.name;
    }
    // A reference written as text still navigates.
    pane->readerJump("Romans 5:8");
    // Romans is book 45. This also shows that the unmoved pane in the cases above was no accident
    // of a jump method that does nothing.
    EXPECT_EQ(pane->GetVerseAbsolute(), Vi(45, 5, 8));
    // The command takes a chapter number counted through the whole Bible, from 1 for Genesis 1 to
    // 1189 for Revelation 22.
    pane->readerJump("cmd:viewCh:1189");
    EXPECT_EQ(pane->ChapterIndex(), 1189) << "the last chapter of the Bible";
}

// The tip of a tag shows every topic link of it in order, each under its caption: a
// morphology code is followed by its lemma as a text link, a Strong's number says which
// word of the original it belongs to, and a link to a passage of a topic shows only that
// passage under the topic's title.
TEST_F(ReaderLinks, ALinkTipShowsEveryLinkOfTheTagUnderItsCaption)
{
    // Two bookmarks divide the topic into three paragraphs. The link "#two-three" used below runs
    // from the first bookmark to the second, so just the middle paragraph, "Inside the passage",
    // belongs to the tip.
    const QByteArray passages =
        "{\\rtf1\\ansi Opening words\\par {\\*\\bkmkstart two}{\\*\\bkmkend two}Inside the passage\\par "
        "{\\*\\bkmkstart three}{\\*\\bkmkend three}Closing words\\par }";
    // The link's address is built from these values: "dct.passagetest" names the module by its id
    // and "tid=1" the topic by its number.
    const TModulePtr dictionary = RenderTest::MakeDictionary(
        {{1, QStringLiteral("Passages topic"), passages, "rtf"}},
        {{"type", "1"}, {"title", "Passage Test"}, {"id", "passagetest"}});
    s->Modules->AddModule(dictionary);
    // A shared pointer made from null with a deleter still runs that deleter when it goes out of
    // scope. The samples are shared by the tests, so the module has to be taken out again also
    // when a failed assertion leaves the test early.
    const std::shared_ptr<void> forget(nullptr, [&](void*) { s->Modules->RemoveModule(dictionary.get()); });

    // A text link carries its own RTF inside the tag. The bold group around the caption disappears
    // in plain text, which leaves "Lemma: reshith" to look for.
    const QByteArray lemma = ZvLinks::MakeTxtLink("{\\b Lemma:} reshith");
    struct Case {
        const char* name;
        const char* hovered;  // the Strong's link of Genesis 1:1 whose tag the case replaces
        QByteArray tag;
        // Texts in shown are searched for without regard to case, those in notShown exactly as
        // written.
        QStringList shown, notShown;
    } cases[] = {
        {"a number with its lemma", "_STRONG_H7225|", "zv://[strong]?t=H7225&|_IGNORE_|" + lemma + "|_MORPH_x|",
         {"beginning", "Lemma: reshith"}, {}},
        {"a number of the original word", "_STRONG_H1254|",
         "zv://[strong]?t=H1254&|_STRONG_H1254|_IGNORE_|_STRONG_IN_ORIG_",
         {Translate("rc_strong_in_orig"), "create"}, {Translate("rc_strong_same_as_prev")}},
        {"the same number as before wins", "_STRONG_H430|",
         "zv://[strong]?t=H430&|_STRONG_H430|_IGNORE_|_STRONG_IN_ORIG_|_STRONG_SAME_AS_PREV_",
         {Translate("rc_strong_same_as_prev")}, {Translate("rc_strong_in_orig")}},
        {"a text link alone", "_STRONG_H8064|", ZvLinks::MakeTxtLink("Only this text"), {"Only this text"}, {}},
        {"a passage of a topic", "_STRONG_H776|", "zv://dct.passagetest?tid=1#two-three|_IGNORE_",
         {"Passages topic (Passage Test)", "Inside the passage"}, {"Opening words", "Closing words"}},
    };
    Show(s->Kjv(), Vi(1, 1, 1));
    for (const Case& c : cases) {
        // The bar at the end of hovered matters here: "_STRONG_H430|" does not match a number such
        // as H4301.
        const TItem link = FindItem(pane->reader, [&](const RvItem& it) { return it.tag.contains(c.hovered); });
        ASSERT_TRUE(link.part) << c.name;
        // Only the tag of the rendered item is replaced; its text and place stay. The chapter must
        // not be rendered again before the hover, or the tag would be the original one again.
        link.part->Items[size_t(link.item)].tag = c.tag;
        Hover(link);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000)) << c.name;
        const QString shown = Shown(tips);
        for (const QString& text : c.shown)
            EXPECT_TRUE(shown.contains(text, Qt::CaseInsensitive)) << c.name << ": " << text << " in " << shown.left(400);
        for (const QString& text : c.notShown)
            EXPECT_FALSE(shown.contains(text)) << c.name << ": " << text << " in " << shown.left(400);
        // Without this the wait of the next case could be satisfied by the tip that is still
        // showing from this one.
        tips.HideTip(0);
    }

    // From a code to the same code with another lemma, the tip takes the other lemma.
    // The next Strong's link the cases above left as it was rendered.
    auto nextLink = [&] {
        // The tags written by the cases above contain no "verse:", so an item that was changed is
        // passed over even if its tag still holds "_STRONG_H", as the one for H1254 does. For the
        // same reason the second call below finds another link once the first has its new tag.
        return FindItem(pane->reader, [](const RvItem& it) { return it.tag.contains("_STRONG_H") && it.tag.contains("verse:"); });
    };
    const TItem first = nextLink();
    ASSERT_TRUE(first.part);
    first.part->Items[size_t(first.item)].tag = "zv://[strong]?t=H853&|_IGNORE_|" + ZvLinks::MakeTxtLink("first lemma");
    const TItem second = nextLink();
    ASSERT_TRUE(second.part);
    // The code H853 is the same as in the first link and just the lemma differs, so a comparison
    // by code alone would leave the old tip standing.
    second.part->Items[size_t(second.item)].tag = "zv://[strong]?t=H853&|_IGNORE_|" + ZvLinks::MakeTxtLink("second lemma");
    Hover(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible() && Shown(tips).contains("first lemma"); }, 3000));
    Hover(second);
    // The first tip was not hidden, so visibility proves nothing here and the wait has to look at
    // the text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(tips).contains("second lemma"); }, 3000)) << Shown(tips).left(300);
    tips.HideTip(0);
}

TEST_F(ReaderLinks, HoverLooksUpTheWordInTheLookupDictionary)
{
    GetConfig()->WriteBool("tlbx.look", "dbv.lookup", true);
    GetConfig()->WriteString("tlbx.look", "dbv.lookup.mods.1", "_all_volumes_|Naves");
    // A small delay keeps the lookup timed, so that it can be seen pending, and still lets the tip
    // come within the wait below.
    GetConfig()->WriteInteger("tlbx.look", "dbv.lookup.delay", 20);
    Show(s->Kjv(), Vi(1, 17, 5));
    const TItem words = FindItem(pane->reader, [](const RvItem& it) {
        return it.text == QLatin1String(" shall be Abraham") && it.tag.contains("verse:1.17.5|");
    });
    // In " shall be Abraham" the name begins at offset 10, after the leading space and two words,
    // so offset 12 points into "Abraham" and not at "be".
    Hover(words, 12);
    ASSERT_TRUE(pane->LookupPending()) << "resting on a word starts the lookup";
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    EXPECT_TRUE(Shown(tips).contains("ABRAHAM")) << Shown(tips).left(300);

    // On a Strong's link the link's tip shows and no lookup starts.
    tips.HideTip(0);
    // The bar separates H85 from longer numbers that begin with the same digits.
    const TItem link = FindItem(pane->reader, [](const RvItem& it) { return it.tag.contains("_STRONG_H85|"); });
    Hover(link);
    EXPECT_FALSE(pane->LookupPending());
    tips.HideTip(0);
}

TEST_F(ReaderLinks, LookupWaitsForCtrlWhenAskedTo)
{
    GetConfig()->WriteBool("tlbx.look", "dbv.lookup", true);
    GetConfig()->WriteBool("tlbx.look", "dbv.lookup.ctrl", true);
    GetConfig()->WriteString("tlbx.look", "dbv.lookup.mods.1", "_all_volumes_|Naves");
    Show(s->Kjv(), Vi(1, 17, 5));
    const TItem words = FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" shall be Abraham"); });
    input.Held = Qt::NoModifier;
    Hover(words, 12);
    // Calls the timer's method directly instead of waiting for it, so the result does not depend
    // on how long the mouse has rested.
    pane->LookupTimer();
    EXPECT_FALSE(tips.ShowPending());
    input.Held = Qt::ControlModifier;
    // The mouse has not moved since the first call. Pressing Ctrl while resting on the word is
    // therefore enough for the next timer call to bring the tip.
    pane->LookupTimer();
    EXPECT_TRUE(tips.ShowPending());
    tips.HideTip(0);
}

// Lemma, original word and homograph come from module text: braces and backslashes in
// them are text, not RTF, and letters beyond ASCII arrive intact.
TEST_F(ReaderLinks, LemmaAndOriginalWordAreShownAsText)
{
    GetConfig()->WriteBool("tlbx.look", "dbv.morph.instead.popup", true);
    Show(s->Kjv(), Vi(43, 3, 16));
    const TItem loved = FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" loved"); });
    ASSERT_TRUE(loved.part);
    // A value in the tag runs to the next bar, so the lemma includes "}{\b evil" and the homograph
    // is "2}\par". Taken as RTF, the brace would close a group and \par would start a paragraph;
    // the test expects them back letter for letter. Tags are bytes, hence the conversion to UTF-8.
    loved.part->Items[size_t(loved.item)].tag =
        QStringLiteral("|_LEMMA_ἀγαπάω}{\\b evil|_LEMHOM_2}\\par|_ORIGWORD_ἠγάπησεν|verse:43.3.16|modid:kjv").toUtf8();
    Hover(loved, 2);
    pane->LookupTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tips.isVisible(); }, 3000));
    const QString shown = Shown(tips);
    EXPECT_TRUE(shown.contains(QStringLiteral("ἀγαπάω}{\\b evil"))) << shown;
    // The homograph is shown in parentheses after the lemma, so the value "2}\par" appears as
    // "(2}\par)".
    EXPECT_TRUE(shown.contains(QStringLiteral("(2}\\par)"))) << shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("ἠγάπησεν"))) << shown;
    tips.HideTip(0);
}

TEST_F(ReaderLinks, WordClickReportsWordsButNoNumbers)
{
    Show(s->Kjv(), Vi(43, 3, 16));
    QStringList words;
    pane->OnWordClick = [&](TfmBibleView*, const QString& w) { words << w; };
    const TItem loved = FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" loved"); });
    QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, PointAt(pane->reader, loved, 2));
    // Offset 2 lies inside " loved", and the reported word comes without the item's leading space.
    EXPECT_EQ(words, QStringList{"loved"});

    // A command link (the reading plan's "Done", the footer's links) is no word to look up.
    words.clear();
    // The text remains " loved" and the point is the same, so the tag alone decides that this
    // click reports no word.
    loved.part->Items[size_t(loved.item)].tag = "cmd:scrollToTop";
    QTest::mouseClick(pane->reader->viewport(), Qt::LeftButton, {}, PointAt(pane->reader, loved, 2));
    EXPECT_TRUE(words.isEmpty()) << words.join(' ').toStdString();
}

namespace {

// Extends the link fixture for the context menu: the pane starts at John 3:16 in the KJV, and a
// spy receives the copies that menu entries ask for.
class ReaderMenu : public ReaderLinks {
protected:
    void SetUp() override
    {
        ReaderLinks::SetUp();
        Show(s->Kjv(), Vi(43, 3, 16));
    }
    void TearDown() override
    {
        // A menu left open by a test is closed while the pane still exists, ahead of the
        // destruction of the members.
        if (QMenu* m = pane->ContextMenu())
            m->close();
        ReaderLinks::TearDown();
    }
    // Sends both the press and the release of the right button and returns the menu the pane then
    // has, or null if there is none. The pointer is set first, as in Hover.
    QMenu* RightClick(const TItem& at, int offset)
    {
        pointer = PointAt(pane->reader, at, offset);
        QTest::mousePress(pane->reader->viewport(), Qt::RightButton, {}, pointer);
        QTest::mouseRelease(pane->reader->viewport(), Qt::RightButton, {}, pointer);
        return pane->ContextMenu();
    }
    // Finds an entry by the object name of the action or of its submenu, since for a submenu entry
    // the name may sit on the menu. Null means that there is no such entry, which some tests
    // expect.
    static QAction* Named(QMenu* menu, const char* name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name) || (a->menu() && a->menu()->objectName() == QLatin1String(name)))
                return a;
        return nullptr;
    }
    // Lists what the user can read, without separators and hidden entries, so the first caption is
    // the first visible entry.
    static QStringList Captions(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                out << a->text();
        return out;
    }
    ZvTest::TStudyToolsSpy tools;
    // A reference to the spy's own list, so later copies appear in it by themselves. It has to
    // stay below tools, which must be there before the reference is bound.
    const std::vector<ZvTest::TStudyToolsSpy::TRangeCopy>& copies = tools.RangeCopies;
};

} // namespace

TEST_F(ReaderMenu, OnAWordOffersFindAndCopies)
{
    QMenu* menu = RightClick(FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" loved"); }), 2);
    ASSERT_TRUE(menu && menu->isVisible());
    const QStringList captions = Captions(menu);
    EXPECT_TRUE(captions.front().startsWith(QStringLiteral("Find \"loved\" ["))) << captions.join(" / ");
    EXPECT_TRUE(captions.contains(QStringLiteral("Copy John 3:16"))) << captions.join(" / ");
    EXPECT_TRUE(captions.contains(QStringLiteral("Copy John 3 (chapter)"))) << captions.join(" / ");
    EXPECT_FALSE(Named(menu, "mnuLookupAll")) << "a plain word has no codes to look up";

    QString searched;
    pane->OnSearch = [&](TfmBibleView*, const QString& p, TVolume*) { searched = p; };
    Named(menu, "mnuFind")->trigger();
    EXPECT_EQ(searched, "loved");

    Named(menu, "mnuCopyVerse")->trigger();
    Named(menu, "mnuCopyChapter")->trigger();
    ASSERT_EQ(copies.size(), 2u);
    // A range whose second verse is 0 means the single verse. The chapter copy below is a real
    // range instead, from verse 1 to 36, the last verse of John 3.
    EXPECT_EQ(copies[0].Range, (TBCVR{MakeBcv(43, 3, 16), 0}));
    EXPECT_EQ(copies[1].Range, (TBCVR{MakeBcv(43, 3, 1), MakeBcv(43, 3, 36)}));
    EXPECT_EQ(copies[0].Volumes, TVolumes{s->Kjv()});

    // The palette of verses: clicking 18 copies 16 to 18.
    QAction* until = Named(menu, "mnuCopyUntil");
    ASSERT_TRUE(until && until->isEnabled());
    auto* palette = until->menu()->findChild<TMyToolPalette*>("palCopyUntil");
    ASSERT_TRUE(palette);
    // The palette begins with the verse after the clicked one, so cell 0 is 17, cell 1 is 18 and
    // the last cell is 36.
    EXPECT_EQ(palette->ItemText(0), "17");
    EXPECT_EQ(palette->ItemText(palette->GetItemCount() - 1), "36");
    // The submenu has to be on screen before the palette inside it is clicked, since its cells
    // need their final places and a visible widget to take the mouse.
    until->menu()->popup(menu->geometry().topRight());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(until->menu()));
    QTest::mouseClick(palette, Qt::LeftButton, {}, palette->CellRect(1).center());
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[2].Range, (TBCVR{MakeBcv(43, 3, 16), MakeBcv(43, 3, 18)}));
}

TEST_F(ReaderMenu, CopyUntilIsDisabledOnTheLastVerse)
{
    Show(s->Kjv(), Vi(43, 3, 36));
    QMenu* menu = RightClick(FindItem(pane->reader, [](const RvItem& it) {
        // Takes ordinary words of the verse and leaves out items with a link, because a right
        // click on a link may lead to other entries.
        return it.IsText() && !it.text.trimmed().isEmpty() && it.tag.contains("verse:43.3.36|") && !it.tag.contains("zv://");
    }), 1);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(Named(menu, "mnuCopyUntil")->isEnabled());
}

// Regression: the menu had a toggle of its own that hid the bar behind the pane's back, so
// Ctrl+T then did nothing and the hidden bar was not saved.
TEST_F(ReaderMenu, ShowToolbarIsThePanesOneToggle)
{
    const TItem loved = FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" loved"); });
    QMenu* menu = RightClick(loved, 2);
    ASSERT_TRUE(menu);
    QAction* toolbar = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Show toolbar"))
            toolbar = a;
    ASSERT_TRUE(toolbar && toolbar->isChecked());
    toolbar->trigger();
    EXPECT_TRUE(pane->tlbxBible->isHidden());
    pane->SaveState(*GetConfig(), "tlbx.look");
    // The default passed here is true, so false can come only from a value that was really saved.
    EXPECT_FALSE(GetConfig()->ReadBool("tlbx.look", "dbv.tlb", true)) << "the hidden bar is saved";
    menu->close();

    QTest::keyClick(pane->reader, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(pane->tlbxBible->isHidden()) << "Ctrl+T brings it back at once";
    menu = RightClick(loved, 2);
    ASSERT_TRUE(menu);
    // Looks for the pane's own action in the menu and not for an equal caption. One shared action
    // keeps the check mark, the shortcut and the saved state together.
    EXPECT_TRUE(menu->actions().contains(pane->actShowHideViewerIcons) && pane->actShowHideViewerIcons->isChecked());
}

// Regression: the pane's Bible in parallel view ignored the column the menu was opened on.
TEST_F(ReaderMenu, TheColumnOfTheLastMenuIsThePanesBibleSideBySide)
{
    pane->ShowParallel(VerseIndexToVsRefArray(Vi(43, 3, 16)), {s->Kjv(), s->Web()}, {}, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(pane->ViewType(), vtParallel);
    EXPECT_EQ(pane->ActiveVolume(), s->Kjv()) << "before any menu: the first chosen Bible";
    // The second Bible comes first, because the first one is already the answer before any menu.
    // Going back to the first then shows that the choice follows every new menu.
    for (TVolume* column : {s->Web(), s->Kjv()}) {
        // Items of the parallel view end their tag with the base name of their volume's file,
        // which tells the columns apart although both show the same verse.
        const QByteArray modid = "|modid:" + QFileInfo(column->GetFileName()).completeBaseName().toUtf8();
        QMenu* menu = RightClick(FindItem(pane->reader, [&](const RvItem& it) {
            return it.IsText() && it.text.trimmed().size() > 3 && it.tag.contains("verse:43.3.16|")
                   && it.tag.endsWith(modid);
        }), 1);
        ASSERT_TRUE(menu) << column->ShortTitle.toStdString();
        EXPECT_EQ(pane->ActiveVolume(), column) << column->ShortTitle.toStdString();
        menu->close();
    }
}

TEST_F(ReaderMenu, OnAStrongsNumberOffersItsLookups)
{
    QMenu* menu = RightClick(FindItem(pane->reader, [](const RvItem& it) { return it.tag.contains("_STRONG_G25|"); }), 2);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Captions(menu).front().startsWith(QStringLiteral("Find \"G25\""))) << Captions(menu).join(" / ");
    QAction* lookup = Named(menu, "mnuLookupAll");
    ASSERT_TRUE(lookup && lookup->menu());
    const QStringList subs = Captions(lookup->menu());
    ASSERT_TRUE(subs.contains(QStringLiteral("Lookup \"Strong: G25\" in"))) << subs.join(" / ");

    QMenu* strong = nullptr;
    for (QAction* a : lookup->menu()->actions())
        if (a->text() == QStringLiteral("Lookup \"Strong: G25\" in"))
            strong = a->menu();
    ASSERT_TRUE(strong);
    // This submenu gets its entries as it opens, so it must be opened before its actions are read
    // or triggered.
    strong->popup(menu->geometry().topRight());
    ASSERT_FALSE(strong->actions().isEmpty());
    TModule* topicModule = nullptr;
    int topicId = 0;
    pane->OnBookTopic = [&](TfmBibleView*, TModule* m, int id, const QString&) {
        topicModule = m;
        topicId = id;
    };
    strong->actions().front()->trigger();
    ASSERT_TRUE(topicModule) << "choosing a dictionary entry raises the topic event";
    // The event passes a module and a topic number; the module itself is asked for the subject,
    // which shows that the two belong together.
    EXPECT_TRUE(topicModule->GetTopicSubject(topicId).contains("G25")) << topicModule->GetTopicSubject(topicId);
}

// Each submenu the user opens by keys stands beside its parent, never over its items,
// wherever the context menu opened (the third level is filled only as it opens).
TEST_F(ReaderMenu, SubmenusStandBesideTheirParents)
{
    const QRect screen = pane->screen()->availableGeometry();
    struct Case {
        const char* name;
        int menuLeft;  // where the context menu stands
    } cases[] = {
        {"room on the right", screen.left() + 10},
        {"at the right edge", screen.right() - 420},
        {"at the far right edge", screen.right() - 250},
    };
    // Opens a submenu the way the keyboard does, by making its entry current and pressing the
    // Right key. The result is null when the caption is missing and also when the submenu did not
    // become visible.
    auto open = [](QMenu* menu, const QString& caption) -> QMenu* {
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == caption) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Right);
                return a->menu()->isVisible() ? a->menu() : nullptr;
            }
        return nullptr;
    };
    // A menu's frame, before its items, may lie under the next level.
    const QStyle* style = pane->style();
    // The widest overlap allowed: the panel's border, its horizontal margin and one pixel more.
    const int frame = style->pixelMetric(QStyle::PM_MenuPanelWidth) + style->pixelMetric(QStyle::PM_MenuHMargin) + 1;
    for (const Case& c : cases) {
        QMenu* menu = RightClick(FindItem(pane->reader, [](const RvItem& it) { return it.tag.contains("_STRONG_G25|"); }), 2);
        ASSERT_TRUE(menu) << c.name;
        // The menu is moved before any submenu opens, so the levels below have to find their
        // places from its new position.
        menu->move(c.menuLeft, screen.top() + 20);
        QMenu* lookup = open(menu, QStringLiteral("Lookup"));
        ASSERT_TRUE(lookup) << c.name << ": " << Captions(menu).join(" / ");
        QMenu* strong = open(lookup, QStringLiteral("Lookup \"Strong: G25\" in"));
        ASSERT_TRUE(strong) << c.name << ": " << Captions(lookup).join(" / ");
        ASSERT_FALSE(strong->actions().isEmpty()) << c.name;
        // The third level is compared with the context menu as well. Near the right edge a level
        // may open to the left, where it could miss its parent and still cover the first menu.
        const std::pair<const char*, std::pair<QMenu*, QMenu*>> levels[] = {
            {"second level over the menu", {lookup, menu}},
            {"third level over the second", {strong, lookup}},
            {"third level over the menu", {strong, menu}},
        };
        for (const auto& [what, menus] : levels) {
            const QRect top = menus.first->geometry(), below = menus.second->geometry();
            // Menus that do not touch have an empty intersection of width 0 and pass.
            EXPECT_LE(top.intersected(below).width(), frame)
                << c.name << ", " << what << ": " << top.x() << "+" << top.width() << " over " << below.x() << "+"
                << below.width();
        }
        menu->close();
    }
}

TEST_F(ReaderMenu, NoMatchIsSaidInTheLookupSubmenu)
{
    QMenu* menu = RightClick(FindItem(pane->reader, [](const RvItem& it) { return it.text == QLatin1String(" whosoever"); }), 3);
    ASSERT_TRUE(menu);
    QMenu* words = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String("mnuLookup"))
            words = a->menu();
    ASSERT_TRUE(words);
    words->popup(menu->geometry().topRight());
    ASSERT_EQ(words->actions().size(), 1);
    // The message is not the text of an action but of a label placed in the menu as a widget, so
    // it has to be read from the label.
    auto* label = qobject_cast<QWidgetAction*>(words->actions().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(qobject_cast<QLabel*>(label->defaultWidget())->text(), "[no match]");
}

// Text boxes of the pane show the program's translated menu, never the toolkit's.
TEST_F(ReaderLinks, TextBoxesShowTheProgramsEditMenu)
{
    EditMenu::Install();
    QLineEdit* box = pane->edtVol;
    box->setText("John 3:16");
    box->selectAll();
    // The event is built by hand with the reason Mouse and the same point in local and global
    // coordinates, as a right click into the box would produce it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &request);
    auto* menu = box->findChild<QMenu*>("EditMenu");
    ASSERT_TRUE(menu && menu->isVisible());
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Select &all"}));
    menu->close();

    // The reader's own menu stays the reader's.
    EXPECT_EQ(EditMenu::EditorFor(pane->reader->viewport()), nullptr);
}
