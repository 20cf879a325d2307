// The study pane's history (Back and Forward with reading positions, a module leaving the
// pane) and the links clicked in its reader: anchors, module topics here or elsewhere,
// Bible passages, and what a module's text must never do (run the pane's commands, open
// a file or start a program).
#include <QUrl>
#include "BookViewFixture.h"
#include "TVerseSelectEdit.h"
#include "TUrlRecorder.h"

using namespace BookViewTest;

class BookViewHistory : public BookViewFixture {};

TEST_F(BookViewHistory, BackAndForwardReturnToTheReadingPosition)
{
    const TModulePtr naves = Samples().naves;
    const int32_t love = NavesTopic("LOVE"), faith = NavesTopic("FAITH");
    pane->ShowTopic(love, naves);
    pane->reader->ScrollTo(400);
    // The position is read back instead of assuming 400, since the reader may stop elsewhere. It
    // must be above 0, or a return to the top would pass as a restored position.
    const int loveAt = pane->reader->ScrollY();
    ASSERT_GT(loveAt, 0);
    pane->ShowTopic(faith, naves);
    // A newly shown topic starts at the top and does not inherit the offset of the one before.
    EXPECT_EQ(pane->reader->ScrollY(), 0);
    pane->reader->ScrollTo(150);
    const int faithAt = pane->reader->ScrollY();
    ASSERT_GT(faithAt, 0);

    ClickAction(pane->cmdHistoryPrev);
    EXPECT_EQ(pane->TopicId, love);
    // The position was recorded when the pane left LOVE. Going back must in turn record the one in
    // FAITH, which is checked after going forward.
    EXPECT_EQ(pane->reader->ScrollY(), loveAt);
    EXPECT_FALSE(pane->cmdHistoryPrev->isEnabled());
    EXPECT_TRUE(pane->cmdHistoryNext->isEnabled());
    ClickAction(pane->cmdHistoryNext);
    EXPECT_EQ(pane->TopicId, faith);
    EXPECT_EQ(pane->reader->ScrollY(), faithAt);
    EXPECT_EQ(pane->History.size(), 2u) << "going back and forth adds nothing";
}

TEST_F(BookViewHistory, EntriesFollowWhatWasShown)
{
    const TModulePtr naves = Samples().naves, strongs = Samples().strongs;
    const int32_t a = NavesTopic("AARON"), b = NavesTopic("FAITH"), c = NavesTopic("LOVE"), d = NavesTopic("HOPE");
    // Reduces the history to its topic ids, oldest first, so that whole histories can be compared.
    auto topics = [this] {
        std::vector<int32_t> ids;
        for (const THistoryRec& e : pane->History)
            ids.push_back(e.TopicId);
        return ids;
    };

    pane->ShowTopic(a, naves);
    pane->ShowTopic(b, naves);
    pane->ShowTopic(c, naves);
    // From a, b, c with c shown, two steps back reach a. Showing d then cuts off b and c and
    // leaves a, d.
    pane->GoBack();
    pane->GoBack();
    pane->ShowTopic(d, naves);
    EXPECT_EQ(topics(), (std::vector<int32_t>{a, d})) << "a new topic drops the entries ahead";
    EXPECT_FALSE(pane->cmdHistoryNext->isEnabled());
    EXPECT_TRUE(pane->cmdHistoryPrev->isEnabled());

    pane->ShowTopic(d, naves, {.Force = true});
    EXPECT_EQ(topics(), (std::vector<int32_t>{a, d})) << "showing the shown topic again adds no entry";

    const int32_t h1 = strongs->GetFirstTopicId();
    pane->ShowTopic(h1, strongs);
    pane->ShowTopic(c, naves);
    ASSERT_EQ(topics(), (std::vector<int32_t>{a, d, h1, c}));
    // Strong's is missing from the new set, so its entry h1 goes. The added commentary brings no
    // entry, because nothing of it was shown.
    pane->SetModules({Samples().mhcc, naves});
    EXPECT_EQ(topics(), (std::vector<int32_t>{a, d, c})) << "a module leaving the pane leaves its history";
    // The shown entry c moves from position 3 to 2 when h1 before it is removed. An index left at
    // 3 would point past the end.
    EXPECT_EQ(pane->HistoryIndex, 2);
    // The topic remembered for the module goes too, so no key is left for a module the pane no
    // longer has.
    EXPECT_EQ(pane->TopicPerModule.count(strongs.get()), 0u);
    pane->GoBack();
    pane->GoBack();
    EXPECT_EQ(pane->Module, naves);
    EXPECT_EQ(pane->TopicId, a);
}

class BookViewLinks : public BookViewFixture {
protected:
    void SetUp() override
    {
        BookViewFixture::SetUp();
        // Takes the addresses handed to the desktop and notes them, so a click opens nothing
        // outside and the test can see what would have been opened.
        desktop = std::make_unique<TUrlRecorder>([this](const QUrl& url) { opened.push_back(url.toString()); });
    }
    void TearDown() override
    {
        // Released first because its callback writes into this fixture.
        desktop.reset();
        BookViewFixture::TearDown();
    }
    // Builds an RTF hyperlink field: the instruction holds the address, the result the visible
    // text that ClickLink looks for. The closing paragraph mark puts each link on its own line.
    static QByteArray Field(const QByteArray& target, const QByteArray& text)
    {
        return "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt " + text + "}}\\par ";
    }
    QStringList opened;
    std::unique_ptr<TUrlRecorder> desktop;
};

TEST_F(BookViewLinks, ClicksFollowOnlyWhatAModuleMayAskFor)
{
    const TModulePtr naves = Samples().naves, strongs = Samples().strongs;
    const int32_t love = NavesTopic("LOVE");
    const int32_t h1 = strongs->GetFirstTopicId();
    QByteArray rtf = "{\\rtf1\\ansi ";
    rtf += Field("#part2", "Anchor");
    // Command addresses written by a module. CommandLinksRunOnTheOwnPlaceholderPage is the
    // counterpart, where a command link on the pane's own page does run.
    rtf += Field("zv://[cmd]?cmd=ListTopics", "ModuleCommand");
    rtf += Field("zv://[cmd]?cmd=AddNewTopic", "ModuleAdd");
    rtf += Field("file:///etc/passwd", "LocalFile");
    rtf += Field("/usr/bin/xterm", "Program");
    rtf += Field("javascript:alert(1)", "Script");
    rtf += Field("https://example.org/page", "Web");
    rtf += Field("mailto:someone@example.org", "Mail");
    rtf += Field("zv://bible.*?id=43.3.16", "Verse");
    // Verse 0 stands for the whole chapter, so the click is expected to deliver John 3:1 to 3:36.
    rtf += Field("zv://bible.*?id=43.3.0", "Chapter");
    // Naves is known but gets no tab below, while Strong's gets one. That difference decides
    // between routing the link and showing the topic here.
    rtf += Field("zv://dct." + naves->Id.toUtf8() + "?tid=" + QByteArray::number(love), "Elsewhere");
    rtf += Field("zv://dct." + strongs->Id.toUtf8() + "?tid=" + QByteArray::number(h1), "InATab");
    // Enough lines to push the anchor out of the first view, so that reaching it needs a scroll.
    for (int i = 0; i < 120; ++i)
        rtf += "filler\\par ";
    rtf += "{\\*\\bkmkstart part2}{\\*\\bkmkend part2}Part two\\par }";
    auto dict = RenderTest::MakeDictionary({{1, QStringLiteral("Links"), rtf, "rtf"}},
                                           {{"type", "1"}, {"title", "Link Test"}, {"id", "linktest"}});
    Know(dict);

    std::vector<std::pair<int, int>> verses;
    std::vector<std::pair<TModule*, int32_t>> routed;
    // The hooks just record, so each click leaves its trace in a list instead of moving other
    // windows.
    pane->OnShowVerse = [&](TfmBookView*, int first, int last, TVolume*, const TReadingPlanSession&) {
        verses.emplace_back(first, last);
    };
    pane->OnModuleLink = [&](TfmBookView*, TModule* m, int32_t id, const QByteArray&) { routed.emplace_back(m, id); };
    int added = 0;
    QObject::connect(pane->actNewTopic, &QAction::triggered, [&] { ++added; });

    // What one click must cause and, through the empty lists and false flags, what it must not
    // cause.
    struct TCase {
        const char* name;
        const char* text;
        QStringList opened;
        std::vector<std::pair<int, int>> verses;
        bool routed;
        TModule* moduleAfter;  // null: the links dictionary stays shown
        bool scrolledDown;
    };
    const int john3 = GlobalUtils::EncodeVerseIndex(43, 3, 1);
    const int john316 = GlobalUtils::EncodeVerseIndex(43, 3, 16);
    const TCase cases[] = {
        {"an anchor scrolls to its place", "Anchor", {}, {}, false, nullptr, true},
        {"a module's command link runs nothing", "ModuleCommand", {}, {}, false, nullptr, false},
        {"a module's add link runs nothing", "ModuleAdd", {}, {}, false, nullptr, false},
        {"a local file is never opened", "LocalFile", {}, {}, false, nullptr, false},
        {"a program is never started", "Program", {}, {}, false, nullptr, false},
        {"a script address is never opened", "Script", {}, {}, false, nullptr, false},
        {"a web page opens", "Web", {QStringLiteral("https://example.org/page")}, {}, false, nullptr, false},
        {"a mail address opens", "Mail", {QStringLiteral("mailto:someone@example.org")}, {}, false, nullptr, false},
        {"a verse goes to the Bible", "Verse", {}, {{john316, john316}}, false, nullptr, false},
        {"a chapter goes as its verses", "Chapter", {}, {{john3, GlobalUtils::EncodeVerseIndex(43, 3, 36)}}, false,
         nullptr, false},
        {"a module without tab here is routed", "Elsewhere", {}, {}, true, nullptr, false},
        {"a module with a tab here is shown here", "InATab", {}, {}, false, strongs.get(), false},
    };
    pane->SetModules({dict, strongs});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same page at the top, because the one before may have scrolled
        // or shown another module.
        pane->ShowTopic(1, dict);
        pane->reader->ScrollTo(0);
        // A marker for the list command, which empties the topic box when it runs. The text still
        // being there shows that it did not.
        pane->edtTopics->setText(QStringLiteral("kept"));
        opened.clear();
        verses.clear();
        routed.clear();
        // Fatal, because a click that missed its link would let the cases expecting no effect
        // pass.
        ASSERT_TRUE(ClickLink(QString::fromLatin1(c.text)));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(verses, c.verses);
        EXPECT_EQ(!routed.empty(), c.routed);
        if (c.routed) {
            EXPECT_EQ(routed[0].first, naves.get());
            EXPECT_EQ(routed[0].second, love);
        }
        EXPECT_EQ(pane->Module.get(), c.moduleAfter ? c.moduleAfter : dict.get());
        // The scroll position is compared just while the links page is still shown; in another
        // module it would say nothing about the anchor.
        if (!c.moduleAfter) {
            EXPECT_EQ(pane->reader->ScrollY() > 0, c.scrolledDown);
        }
        if (c.moduleAfter) {
            EXPECT_EQ(pane->TopicId, h1);
        }
        if (!c.moduleAfter) {
            EXPECT_EQ(pane->edtTopics->text(), QStringLiteral("kept")) << "no list of topics was opened";
        }
        // Never reset between cases, so one unwanted new topic fails this case and those after it.
        EXPECT_EQ(added, 0);
    }
}

TEST_F(BookViewLinks, AnAnchorJumpCanBeTakenBack)
{
    QByteArray rtf = "{\\rtf1\\ansi " + Field("#end", "Down");
    for (int i = 0; i < 120; ++i)
        rtf += "filler\\par ";
    rtf += "{\\*\\bkmkstart end}{\\*\\bkmkend end}The end\\par }";
    auto dict = RenderTest::MakeDictionary({{1, QStringLiteral("Jump"), rtf, "rtf"}},
                                           {{"type", "1"}, {"title", "Jump Test"}, {"id", "jumptest"}});
    pane->SetModules({dict});
    pane->ShowTopic(1, dict);
    ASSERT_TRUE(ClickLink(QStringLiteral("Down")));
    const int down = pane->reader->ScrollY();
    EXPECT_GT(down, 0);
    ASSERT_EQ(pane->History.size(), 2u) << "the jump is an entry of its own";
    // Both entries have the same topic and differ in their reading position, so Back has to
    // restore the position although the topic does not change.
    ClickAction(pane->cmdHistoryPrev);
    EXPECT_EQ(pane->reader->ScrollY(), 0);
    ClickAction(pane->cmdHistoryNext);
    EXPECT_EQ(pane->reader->ScrollY(), down);
}

TEST_F(BookViewLinks, CommandLinksRunOnTheOwnPlaceholderPage)
{
    // No topic of the module has this id, so the pane shows its own page, with a link offering the
    // list of topics.
    pane->ShowTopic(999999, Samples().naves);
    pane->edtTopics->setText(QStringLiteral("typed"));
    ASSERT_TRUE(ClickLink(
        QStringLiteral("Click here to see a list of topics for module \"%1\".").arg(Samples().naves->Title)));
    EXPECT_EQ(pane->edtTopics->text(), QString()) << "the topic box is emptied for the list";
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BookViewLinks, DestroyingThePaneWhileMarkingDeliversNothingLate)
{
    const TModulePtr naves = Samples().naves;
    // A pane that stays shows that marks arrive at all.
    pane->ShowTopic(NavesTopic("LOVE"), naves);
    ASSERT_TRUE(pane->Marker->WaitUntilIdle(10000));
    // An idle marker has finished its work, but its results still have to arrive through the event
    // loop. Hence up to 50 waits of 10 ms, about half a second.
    for (int i = 0; i < 50 && pane->MarkPerModule.empty(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(pane->MarkPerModule[naves.get()], TMarkedStyle::msExact);

    // Panes going away with requests in flight, and with results already queued.
    auto late = std::make_shared<int>(0);
    for (int round = 0; round < 20; ++round) {
        auto doomed = std::make_unique<TfmBookView>();
        doomed->SetModules({Samples().mhcc, naves, Samples().strongs});
        // One flag for each round, held by the callback as well. While it is false, deliveries are
        // allowed and not counted.
        auto delivered = std::make_shared<bool>(false);
        doomed->OnMarksChanged = [late, delivered](TfmBookView*) {
            if (*delivered)
                ++*late;
        };
        // Four topics in quick succession leave marking requests open when the pane goes.
        for (const char* word : {"AARON", "FAITH", "HOPE", "LOVE"})
            doomed->ShowTopic(NavesTopic(word), naves);
        // Odd rounds let the marker finish, so results can be waiting in the event queue; even
        // rounds destroy the pane while requests may still be running. With 20 rounds each kind
        // comes up ten times.
        if (round % 2)
            doomed->Marker->WaitUntilIdle(10000);
        doomed.reset();
        *delivered = true;  // from here on any delivery is a late one
        // Gives queued results their chance to arrive, and the short wait covers those a worker
        // posts a little later.
        QApplication::processEvents();
        QTest::qWait(5);
    }
    EXPECT_EQ(*late, 0) << "no result reached a destroyed pane";
}
