// The study pane's topic display: when ShowTopic renders and when it only re-applies an
// anchor, the pages shown for topics without content (the select-a-topic page, the
// commentary's no-entry page and the add-comment page of the user's commentary), zoom
// bounds, the wheel step, and the grouping of the topics tree.
#include "BookViewFixture.h"
#include "zvLinks.h"
#include "zvSettings.h"
#include "zvTopicTreeModes.h"
#include "TTopicTreeModel.h"
#include <QSpinBox>

using namespace BookViewTest;

namespace {

// The bookmark part2 sits behind 150 lines, far enough down that a jump to it leaves ScrollY above
// 0, while a plain render stays at 0.
QByteArray LongRtfWithAnchor()
{
    QByteArray rtf = "{\\rtf1\\ansi Top of the topic\\par ";
    for (int i = 0; i < 150; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += "{\\*\\bkmkstart part2}{\\*\\bkmkend part2}Part two\\par }";
    return rtf;
}

// A dictionary whose topics 2 and 3 are meta links to topic 1 (3 with an anchor).
std::shared_ptr<TDictionary> MetaDictionary()
{
    // A meta topic's content is a few key=value lines instead of text. Topics 2 and 3 both resolve
    // to the document of topic 1, so moving between the three needs no new render.
    return RenderTest::MakeDictionary({{1, QStringLiteral("Target"), LongRtfWithAnchor(), "rtf"},
                                       {2, QStringLiteral("Alias"), "type=link\nid=1", "meta"},
                                       {3, QStringLiteral("Alias part two"), "type=link\nid=1\nanchor=part2", "meta"}},
                                      {{"type", "1"}, {"title", "Meta Test"}, {"id", "metatest"}});
}

} // namespace

class BookView : public BookViewFixture {};

TEST_F(BookView, ShowTopicRendersOnlyWhatChanged)
{
    auto dict = MetaDictionary();
    pane->SetModules({dict});
    std::vector<int32_t> shown;
    pane->OnTopicShown = [&](TfmBookView*, TModule*, int32_t id) { shown.push_back(id); };

    struct TCase {
        const char* name;
        int32_t topic;
        TShowTopicFlags flags;
        bool rendered;             // the reader's document was built again
        std::vector<int32_t> events;
        bool scrolledDown;         // the anchor moved the view
    };
    // The cases run in order on one pane, and each starts from the page the last one left. Topic 0
    // is expected to be scrolled down only because topic 3 jumped to part2 just before; the
    // unknown topic then brings the view back to the top.
    const TCase cases[] = {
        {"the first topic renders", 1, {}, true, {1}, false},
        {"the same topic again does nothing", 1, {}, false, {}, false},
        {"a forced redisplay renders again", 1, {.Force = true}, true, {1}, false},
        {"a meta link to the shown target only reports", 2, {}, false, {2}, false},
        {"a meta link with an anchor jumps to it without rendering", 3, {}, false, {3}, true},
        {"topic 0 changes nothing", 0, {.Force = true}, false, {}, true},
        {"an unknown topic shows the select-a-topic page", 999, {}, true, {0}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A mark in the document tells whether it was built again.
        pane->reader->Document().Main().AddText(QStringLiteral("MARK"), 0);
        // Events are cleared right before the call, so the comparison covers this case alone.
        shown.clear();
        pane->ShowTopic(c.topic, dict, c.flags);
        QApplication::processEvents();
        // A rebuilt document has lost the mark, so its absence means a render. Where nothing is
        // rendered, the mark stays in the page for the next case.
        EXPECT_EQ(!PageText().contains(QStringLiteral("MARK")), c.rendered);
        EXPECT_EQ(shown, c.events);
        EXPECT_EQ(pane->reader->ScrollY() > 0, c.scrolledDown);
    }
    EXPECT_EQ(pane->RenderedTopicId, 0) << "a placeholder page holds no rendered topic";
    // The pane keeps the id it was asked for, although the event reported 0 and no topic counts as
    // rendered.
    EXPECT_EQ(pane->TopicId, 999);
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr) << "the busy cursor is given back";
    EXPECT_TRUE(pane->reader->updatesEnabled());
}

TEST_F(BookView, SelectTopicPageOffersTheTopicList)
{
    const TModulePtr naves = Samples().naves;
    // An id that naves does not have leads to the select-a-topic page.
    pane->ShowTopic(999999, naves);
    EXPECT_TRUE(PageText().startsWith(QStringLiteral("Please, select a topic to display")));
    const auto links = Links();
    // An ASSERT, because the lines below index the first link.
    ASSERT_EQ(links.size(), 1u) << "no add-topic link in a module that is not the user's";
    EXPECT_EQ(links[0].first, QStringLiteral("Click here to see a list of topics for module \"%1\".").arg(naves->Title));
    EXPECT_EQ(links[0].second, QByteArray("zv://[cmd]?cmd=ListTopics"));
    EXPECT_TRUE(pane->ShowsPlaceholderPage());
    EXPECT_TRUE(pane->History.empty()) << "a placeholder page never makes a history entry";
}

TEST_F(BookView, CommentaryFollowsJohn3Verse1ToItsEntry)
{
    const TModulePtr mhcc = Samples().mhcc;
    const TBCV john3v1 = MakeBcv(43, 3, 1);
    // The lookup takes a single verse and returns the entry that covers it, here John 3:1-8.
    const int32_t id = mhcc->GetCommentTopicId(BcvToBcvr(john3v1));
    ASSERT_GT(id, 0);
    pane->ShowTopic(id, mhcc);
    EXPECT_EQ(pane->edtTopics->text(), QStringLiteral("John 3:1-8"));
    // The pane takes over the range of the whole entry, verses 1 to 8, not just the verse that was
    // looked up.
    EXPECT_EQ(pane->TopicRange, MakeBcvr(john3v1, MakeBcv(43, 3, 8)));
    EXPECT_EQ(pane->RenderedTopicId, id);
    EXPECT_FALSE(PageText().isEmpty());
}

TEST_F(BookView, NoEntryPageListsTheCommentariesThatHaveOne)
{
    const TModulePtr mhcc = Samples().mhcc;
    // A second copy whose id would break the link written for it.
    auto hostile = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    hostile->LoadTopics(0);
    // The characters ?, & and # separate the parts of a link, so this id written into one would be
    // read as a topic number and a fragment. It is changed in memory after loading.
    hostile->Id = QStringLiteral("mhcc?tid=1&x#y");
    hostile->Title = QStringLiteral("Hostile copy");

    struct TCase {
        const char* name;
        TBCV verse;
        TModules tabs;
        std::vector<std::pair<QString, QByteArray>> links;
        bool listsHostile;
    };
    // The page's heading and the verse come back from Links() with an empty target, which is why
    // they stand in the expected lists.
    const QString title = mhcc->GetDisplayName() + u':';
    // The expected link is put together from the module's id and the number of its John 3:1 entry.
    // The two John 3:1 cases use it; for John 3:16 there is no entry to link.
    const QByteArray mhccLink = "zv://cmt." + mhcc->Id.toUtf8() + "?tid=" +
                                QByteArray::number(mhcc->GetCommentTopicId(BcvToBcvr(MakeBcv(43, 3, 1))));
    // Dictionaries among the tabs are not listed. The commentary being shown is itself listed when
    // it has an entry, as the second case shows.
    const TCase cases[] = {
        {"John 3:16: no entry, no other commentary", MakeBcv(43, 3, 16), {mhcc, Samples().naves, Samples().strongs},
         {{title, {}}, {QStringLiteral("John 3:16"), {}}}, false},
        {"John 3:1: the commentary with the entry is linked", MakeBcv(43, 3, 1), {mhcc, Samples().naves},
         {{title, {}}, {QStringLiteral("John 3:1"), {}}, {mhcc->Title, mhccLink}}, false},
        {"an id holding link syntax is listed without a link", MakeBcv(43, 3, 1), {mhcc, hostile},
         {{title, {}}, {QStringLiteral("John 3:1"), {}}, {mhcc->Title, mhccLink}}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetModules(c.tabs);
        // Showing a topic makes mhcc the pane's module but also sets TopicRange to that topic's
        // range, so the verse has to be set afterwards.
        pane->ShowTopic(mhcc->GetFirstTopicId(), mhcc);
        pane->TopicRange = BcvToBcvr(c.verse);
        // The page is asked for directly. John 3:1 has an entry in mhcc, so following that verse
        // would open the entry instead.
        pane->ShowSelectTopicPage(c.verse, false);
        EXPECT_EQ(Links(), c.links);
        EXPECT_TRUE(PageText().contains(QStringLiteral("No commentary entry for")));
        EXPECT_EQ(PageText().contains(QStringLiteral("Hostile copy")), c.listsHostile);
    }
}

TEST_F(BookView, AddCommentPageOffersWhatTheUsersCommentaryLacks)
{
    // A commentary of the user with a chapter entry on John 3 only.
    auto mine = RenderTest::MakeCommentary({{BcvToBcvr(MakeBcv(43, 3, 0)), "{\\rtf1 chapter\\par}"}},
                                           {{"title", "My notes"}, {"id", "mynotes"}});
    // The add-comment links are for the user's own commentary, so the module must be flagged
    // before the page is built.
    mine->SetUserModule(true);
    pane->SetModules({mine});
    pane->ShowTopic(mine->GetFirstTopicId(), mine);

    struct TCase {
        const char* name;
        TBCVR range;
        std::vector<std::pair<QString, QByteArray>> links;
    };
    const TCase cases[] = {
        {"a verse whose chapter has an entry: book offered, chapter shown",
         BcvToBcvr(MakeBcv(43, 3, 16)),
         {{QStringLiteral("John 3:16"), ZvLinks::MakeBibleLink(BcvToBcvr(MakeBcv(43, 3, 16)))},
          {QStringLiteral("Click here to add comments now on [John 3:16]"), "zv://[cmd]?t=43.3.16&cmd=AddNewComment"},
          {QStringLiteral(" - add book comments on [John]"), "zv://[cmd]?t=43.0.0&cmd=AddNewComment"},
          {QStringLiteral("Click here to see existing chapter comments on [John 3]"), "zv://[self]?t=43.3.0"}}},
        {"a chapter without entry: no chapter alternative at all",
         BcvToBcvr(MakeBcv(43, 4, 0)),
         {{QStringLiteral("John 4"), ZvLinks::MakeBibleLink(BcvToBcvr(MakeBcv(43, 4, 0)))},
          {QStringLiteral("Click here to add comments now on [John 4]"), "zv://[cmd]?t=43.4.0&cmd=AddNewComment"},
          {QStringLiteral(" - add book comments on [John]"), "zv://[cmd]?t=43.0.0&cmd=AddNewComment"}}},
        {"a verse of a chapter without entry: chapter and book offered",
         BcvToBcvr(MakeBcv(44, 2, 1)),
         {{QStringLiteral("Acts 2:1"), ZvLinks::MakeBibleLink(BcvToBcvr(MakeBcv(44, 2, 1)))},
          {QStringLiteral("Click here to add comments now on [Acts 2:1]"), "zv://[cmd]?t=44.2.1&cmd=AddNewComment"},
          {QStringLiteral(" - add chapter comments on [Acts 2]"), "zv://[cmd]?t=44.2.0&cmd=AddNewComment"},
          {QStringLiteral(" - add book comments on [Acts]"), "zv://[cmd]?t=44.0.0&cmd=AddNewComment"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Topic 0 stands for no topic, so the page is built from the range alone.
        pane->ShowEmptyTopicPage(0, c.range);
        EXPECT_EQ(Links(), c.links);
        EXPECT_TRUE(PageText().startsWith(QStringLiteral("There are no comments for ")));
    }
}

TEST_F(BookView, ZoomStaysWithinItsBounds)
{
    pane->ShowTopic(NavesTopic("LOVE"), Samples().naves);
    // The counts below start from this level: 21 steps of 4 lead from 96 to 12, and the next one
    // would give 8, which the lower bound turns into 10. Thirty clicks go well past that point.
    ASSERT_EQ(pane->ZoomLevel(), 96);
    // From 96 the steps of 4 end at 12, then the bound: never 8.
    for (int i = 0; i < 30; ++i)
        ClickAction(pane->cmdZoomOut);
    EXPECT_EQ(pane->ZoomLevel(), 10);
    // At a small zoom a scaled step could round down to 0 and leave the wheel without effect.
    EXPECT_GE(pane->WheelStep(), 1) << "the smallest zoom still scrolls";
    // 990 levels lie between the two bounds. In steps of 4 that takes 248 calls, so 260 reach the
    // upper bound and also press against it.
    for (int i = 0; i < 260; ++i)
        pane->ZoomIn();
    EXPECT_EQ(pane->ZoomLevel(), 1000);

    // Ctrl and the wheel zoom through the same steps.
    pane->SetZoom(96);
    const QPoint centre = pane->reader->viewport()->rect().center();
    // An angle delta of 120 is one notch of a common mouse wheel in Qt, so the zoom should rise by
    // one step, from 96 to 100. The event goes to the viewport, where a scroll area receives its
    // wheel input.
    QWheelEvent wheel(centre, pane->reader->viewport()->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->reader->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_EQ(pane->ZoomLevel(), 100);
}

TEST_F(BookView, PreviousAndNextTopicStepOverGroups)
{
    const TModulePtr naves = Samples().naves;
    pane->ShowTopic(NavesTopic("AARON"), naves);
    pane->RebuildTopicsTree(1, true);  // grouped by first initial: group rows between the letters
    // Parent 0 is the root of the tree. After the regrouping its first child is the group row for
    // A, which the next line makes sure of.
    const int32_t groupA = naves->GetChildTopicId(0, 0);
    ASSERT_TRUE(naves->IsGroupTopic(groupA));
    // Child positions count from 0, so the last topic of A is at the count minus 1. From there the
    // next row is the group for B, which has to be skipped.
    const int32_t lastOfA = naves->GetChildTopicId(groupA, naves->GetChildTopicCount(groupA) - 1);
    pane->ShowTopic(lastOfA);

    ClickAction(pane->cmdNextEntry);
    EXPECT_FALSE(naves->IsGroupTopic(pane->TopicId));
    EXPECT_TRUE(pane->edtTopics->text().startsWith(u'B')) << pane->edtTopics->text().toStdString();
    ClickAction(pane->cmdPrevEntry);
    EXPECT_EQ(pane->TopicId, lastOfA) << "back over the group row to the last topic of A";
    // Naves comes from the samples and is not made for this test, so its tree is set back to flat.
    pane->RebuildTopicsTree(0, true);
}

TEST_F(BookView, TopicsPanelFollowsItsCommand)
{
    const TModulePtr naves = Samples().naves;
    const int32_t love = NavesTopic("LOVE");
    pane->ShowTopic(love, naves);
    // The toggles below only make sense from a visible panel, so the starting state is asserted.
    ASSERT_TRUE(pane->dckPnlBookContents->isVisible());
    ClickAction(pane->cmdToggleEntries);
    EXPECT_FALSE(pane->dckPnlBookContents->isVisible());
    ClickAction(pane->cmdToggleEntries);
    EXPECT_TRUE(pane->dckPnlBookContents->isVisible());
    EXPECT_EQ(pane->fmTopics->Module(), naves);
    // Hiding and showing the panel must keep its module and the focused row, with no new ShowTopic
    // to restore them.
    EXPECT_EQ(pane->fmTopics->FocusedTopicId(), love);
}

TEST_F(BookView, EnteringTheReader)
{
    // Topic 2 is listed but has no content row yet.
    auto mine = RenderTest::MakeDictionary({{1, QStringLiteral("Kept"), "{\\rtf1 kept\\par}", "rtf"},
                                            {2, QStringLiteral("New"), "{\\rtf1 gone\\par}", "rtf"}},
                                           {{"type", "1"}, {"title", "My words"}, {"id", "mywords"}});
    // The row is deleted through the module's own connection. Topic 2 stays in the list but has no
    // content, and its page becomes the prompt to enter comments.
    sql_exec_params(mine->Db, "delete from content where topic_id=?", {2});
    mine->SetUserModule(true);
    pane->SetModules({mine});
    int styleChanged = 0;
    pane->OnCurTextStyleChanged = [&](TfmBookView*) { ++styleChanged; };
    struct TCase {
        const char* name;
        int32_t topic;
        QString textAfter;
        int styleChanged;
    };
    const TCase cases[] = {
        {"the enter-your-comments page empties for typing", 2, QString(), 0},
        {"a topic stays and the window hears of the style", 1, QStringLiteral("kept"), 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        pane->ShowTopic(c.topic, mine);
        if (c.topic == 2) {
            EXPECT_EQ(PageText(), QStringLiteral("Enter your comments here"));
        }
        // Showing the topic may report a style as well, so the count starts again here and covers
        // just the focus change.
        styleChanged = 0;
        // Focus is first moved to another widget. The FocusIn event is then sent straight to the
        // reader, because setFocus delivers one only in an active window, which a test run may not
        // have.
        pane->edtTopics->setFocus();
        QApplication::processEvents();
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane->reader, &focusIn);
        QApplication::processEvents();
        // The prompt must be gone for topic 2 without a style report, while the text of topic 1
        // stays and reports once.
        EXPECT_EQ(PageText().trimmed(), c.textAfter);
        EXPECT_EQ(styleChanged, c.styleChanged);
    }
}

TEST_F(BookView, ATopicShownWhileTheWindowDoesNotPaintIsPaintedAfterwards)
{
    // The main window stops painting its docks while a pane is made; the topic shown
    // meanwhile must not leave the reader dark once the docks paint again.
    pane->setUpdatesEnabled(false);
    // The tab switch and the verse both render while the pane's updates are off, which the reader
    // sees as its own updates being off too.
    pane->SelectTab(Samples().mhcc.get());
    pane->SyncToVerse(BcvToVerseIndex(MakeBcv(43, 3, 1)));
    pane->setUpdatesEnabled(true);
    EXPECT_FALSE(PageText().isEmpty());
    EXPECT_TRUE(pane->reader->updatesEnabled());
    // When a parent's updates are turned on again, Qt skips children that were switched off
    // explicitly. A reader that took the inherited off state for its own and restored it after
    // rendering would stay dark, so the reader and its viewport are both checked.
    EXPECT_TRUE(pane->reader->viewport()->updatesEnabled());
}

TEST_F(BookView, ATopicShownBeforeThePaneIsShownOpensAtItsTop)
{
    // A pane restored at start-up renders before the window first shows it; the first show
    // must not carry the view to a caret left at the end of the long topic.
    TfmBookView fresh;
    // The size is fixed before the topic is shown, so the first show does not depend on a default
    // size.
    fresh.resize(800, 600);
    fresh.SetModules({Samples().naves});
    fresh.ShowTopic(NavesTopic("JESUS, THE CHRIST"), Samples().naves);
    fresh.show();
    QCoreApplication::processEvents();
    // If the topic fitted into the window, the check for the top would pass without proving
    // anything.
    ASSERT_GT(fresh.reader->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(fresh.reader->ScrollY(), 0);
}

// The grouping of the topics tree from its options: a dictionary on its first initials by
// the spinner, a commentary by its three items. The choice is the module's (stored for it,
// told to the other panes); Expand and Collapse are off for a flat list.
TEST_F(BookView, TreeOptionsGroupTheTopics)
{
    auto dict = RenderTest::MakeDictionary({{1, QStringLiteral("Aaron"), "{\\rtf1 a\\par}", "rtf"},
                                            {2, QStringLiteral("Abel"), "{\\rtf1 b\\par}", "rtf"},
                                            {3, QStringLiteral("Bread"), "{\\rtf1 c\\par}", "rtf"}},
                                           {{"type", "1"}, {"id", "grouping.dct"}, {"abbrev", "GRP"}});
    auto cmt = RenderTest::MakeCommentary({{TBCVR{MakeBcv(1, 1, 1), 0}, "{\\rtf1 x\\par}"},
                                           {TBCVR{MakeBcv(1, 2, 3), 0}, "{\\rtf1 y\\par}"},
                                           {TBCVR{MakeBcv(43, 3, 16), 0}, "{\\rtf1 z\\par}"}},
                                          {{"type", "2"}, {"id", "grouping.cmt"}, {"abbrev", "GCM"}});
    // The dictionary starts with Aaron, Abel and Bread, and the commentary has entries in two
    // chapters of Genesis and one of John. The row counts below follow from these.
    Know(dict);
    Know(cmt);
    std::vector<TModule*> told;
    pane->OnTreeModeChanged = [&](TfmBookView*, TModule* m) { told.push_back(m); };
    // Counts top-level rows only, so in a grouped tree it gives the number of groups, not of
    // topics.
    auto rows = [&] { return pane->fmTopics->Model()->rowCount(); };
    pane->SetModules({dict, cmt});

    pane->ShowTopic(1, dict);
    // The popup handler is called directly. It decides which of the two sets of options is visible
    // and whether expanding is possible, so it must run again after a change of module.
    pane->cmdTreeOptionsPopup();
    EXPECT_TRUE(pane->spnDctAsTreeAction->isVisible());
    EXPECT_FALSE(pane->cmdCmtFlat->isVisible());
    EXPECT_EQ(pane->spnDctAsTree->value(), 0);
    EXPECT_FALSE(pane->cmdExpandAll->isEnabled()) << "nothing to expand in a flat list";
    EXPECT_EQ(rows(), 3);
    struct TCase {
        const char* name;
        int initials;
        int rows;
    };
    // One initial gives A and B, two rows; two initials give Aa, Ab and Br, three rows. Three is
    // also the flat count, so for those cases the mode and the Expand command tell the difference.
    // Neighbouring values differ, starting from 0, because a spinner signals only a real change.
    const TCase grouping[] = {{"on the first initial", 1, 2}, {"on two initials", 2, 3}, {"flat again", 0, 3}};
    for (const TCase& c : grouping) {
        SCOPED_TRACE(c.name);
        pane->spnDctAsTree->setValue(c.initials);
        EXPECT_EQ(dict->TreeMode, c.initials);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(TopicTreeModes::StoredMode(*dict), c.initials) << "kept for the module";
        EXPECT_EQ(pane->cmdExpandAll->isEnabled(), c.initials != 0);
        // An ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), dict.get()) << "the other panes hear of it";
    }
    // The loop checks only the last module told, so the number so far is taken as a base and the
    // commentary's changes are counted from it.
    const size_t heard = told.size();

    pane->ShowTopic(1, cmt);
    pane->cmdTreeOptionsPopup();
    EXPECT_FALSE(pane->spnDctAsTreeAction->isVisible());
    EXPECT_TRUE(pane->cmdCmtFlat->isVisible() && pane->cmdCmtFlat->isChecked());
    EXPECT_EQ(rows(), 3);
    pane->cmdCmtAsFullTree->trigger();
    EXPECT_EQ(cmt->TreeMode, 2);
    // The three entries lie in Genesis and John, which makes two book rows at the top.
    EXPECT_EQ(rows(), 2) << "a node per book, made up where the commentary has none";
    EXPECT_EQ(told.size(), heard + 1);
    // The options are refreshed before their states are read, since the tree has been grouped
    // since the last popup.
    pane->cmdTreeOptionsPopup();
    EXPECT_TRUE(pane->cmdCollapseAll->isEnabled());
    EXPECT_TRUE(pane->cmdCmtAsFullTree->isChecked());
    pane->cmdCmtAsTree->trigger();
    EXPECT_EQ(cmt->TreeMode, 1);
    EXPECT_EQ(told.size(), heard + 2);
    pane->cmdCmtFlat->trigger();
    EXPECT_EQ(cmt->TreeMode, 0);
    EXPECT_EQ(rows(), 3);
    // The chosen modes are stored in the configuration under the module's id. Erasing the sections
    // keeps them from outliving the test, which expects both modules to start flat.
    for (const TModulePtr& m : {TModulePtr(dict), TModulePtr(cmt)})
        GetConfig()->EraseSection(QStringLiteral("module:") + m->Id);
}
