// The module tabs inside a study pane: clicks on the tab row switch the pane's module and
// show the entry of the followed verse or word (or the remembered topic), a forced switch
// happens once, modules get a tab when a topic is to be shown there, and the marking
// worker's results reach the pane's marks.
#include <QToolButton>
#include "BookViewFixture.h"
#include "TBookModuleTabs.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TTabsLayout.h"
#include "TVolumeTabBar.h"
#include "zvSqlite.h"

using namespace BookViewTest;

namespace {

// A book that follows verses: one long topic on John 3 whose place for verse 16 is far
// down the page.
TModulePtr VerseSyncedBook()
{
    // Builds the module file by hand and then opens it as a book. The 150 numbered paragraphs push
    // the empty bookmark v16 well below the first screen, so a jump to it shows up as a scroll bar
    // value above 0.
    const QString path = ZvTest::MakeTempDir("synced") + QStringLiteral("/synced.zvm");
    ModuleTest::CreateModuleFile(path, mkBook, {{"verse.sync", "1"}, {"title", "Synced"}, {"id", "synced"}});
    QByteArray rtf = "{\\rtf1\\ansi John 3\\par ";
    for (int i = 0; i < 150; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += "{\\*\\bkmkstart v16}{\\*\\bkmkend v16}On verse 16\\par }";
    sqlite3* db = sql_open(path);
    // The two rows split the one topic at verse 16: 43, 3, 1 to 3, 15 has an empty place, and 43,
    // 3, 16 to 3, 36 points to the bookmark v16. John 3:2 falls in the first row and John 3:16 in
    // the second.
    sql_exec(db, "create table rel_refs(id integer primary key, topic_id integer, topic_pos text, fbi integer,"
                 " fci integer, fvi integer, tci integer, tvi integer)");
    sql_exec(db, "insert into topics(id, pid, rel_order, subject, content_type) values(1, 0, 1, 'John 3', 'rtf')");
    // The RTF is bound as a blob parameter, so its bytes need no SQL quoting.
    sql_exec_params(db, "insert into content(topic_id, data) values(1, ?)", {TSqlBlob(rtf)});
    sql_exec(db, "insert into rel_refs values(1, 1, '', 43, 3, 1, 3, 15)");
    sql_exec(db, "insert into rel_refs values(2, 1, 'v16', 43, 3, 16, 3, 36)");
    // The writing connection is closed before the book opens the same file.
    sql_close(db);
    auto book = KindTest::OpenAs<TBook>(path);
    book->LoadTopics(0);
    return book;
}

class BookViewTabs : public BookViewFixture {
protected:
    // Sends a real mouse click, so the switch runs through the button's own signals. The button is
    // looked up anew for each click. A failed ASSERT here leaves just this helper; the calling
    // test goes on with the failure recorded.
    void Click(const TModulePtr& module)
    {
        QToolButton* b = pane->Tabs->ButtonFor(pane->Tabs->FindTab(module.get()));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A TopicId of 0 gives an empty string. With any other id the pane must have a module, since
    // it is dereferenced.
    QString ShownSubject() { return pane->TopicId ? pane->Module->GetTopicSubject(pane->TopicId).trimmed() : QString(); }
    // Waiting for the worker is not enough: processEvents must then run what is queued for this
    // thread before the marks are checked.
    void SettleMarks()
    {
        ASSERT_TRUE(pane->Marker->WaitUntilIdle(10000));
        QCoreApplication::processEvents();
    }
};

TEST_F(BookViewTabs, TabsSitInTheModuleRowInLayoutOrder)
{
    EXPECT_EQ(pane->Tabs->Bar()->parentWidget(), pane->tlbxModules);
    EXPECT_LT(pane->Tabs->Picker()->x(), pane->Tabs->Bar()->x()) << "the module picker comes before the tabs";
    EXPECT_EQ(pane->GetTabModules(), (TModules{Samples().mhcc, Samples().naves, Samples().strongs}));
    EXPECT_TRUE(pane->UsesFixedLayout());
}

TEST_F(BookViewTabs, ASwitchShowsWhatFitsTheFollowedVerseOrWord)
{
    const TModulePtr mhcc = Samples().mhcc, naves = Samples().naves, strongs = Samples().strongs;
    const int32_t love = NavesTopic("LOVE");
    struct TStep {
        const char* name;
        std::function<void()> before;
        TModulePtr tab;
        const char* subject;  // empty: a placeholder page
        const char* page;     // a text the placeholder page holds
    };
    // The steps build on one another, because TopicRange and DictionaryWord keep the value an
    // earlier step gave them. The fifth step, for instance, sets nothing itself and gets its
    // no-entry page from the John 3:16 set in the step before. Reordering them changes the
    // expected pages.
    const TStep steps[] = {
        {"no verse followed: the commentary asks for a topic", [] {}, mhcc, "", "Please, select a topic"},
        {"no word followed: the dictionary asks for a topic", [] {}, strongs, "", "Please, select a topic"},
        {"the commentary entry of John 3:1",
         [&] { pane->TopicRange = BcvToBcvr(MakeBcv(43, 3, 1)); }, mhcc, "John 3:1-8", ""},
        {"John 3:16 has no entry", [&] { pane->TopicRange = BcvToBcvr(MakeBcv(43, 3, 16)); }, naves, "", ""},
        {"back on the commentary: the no-entry page", [] {}, mhcc, "", "No commentary entry for"},
        {"the dictionary entry of the word", [&] { pane->DictionaryWord = QStringLiteral("Jesus"); }, naves,
         "JESUS, THE CHRIST", ""},
        {"no entry for the word: the topic last shown", [&] {
             // LOVE becomes the last topic shown in naves before the word turns into one without
             // an entry. This step then clicks mhcc, so that the click on naves after the loop is
             // a true switch and has to recall LOVE.
             pane->ShowTopic(love, naves);
             pane->DictionaryWord = QStringLiteral("zzzz");
         },
         mhcc, "", ""},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        Click(s.tab);
        EXPECT_EQ(pane->Module, s.tab);
        EXPECT_EQ(pane->Tabs->CheckedTab(), pane->Tabs->FindTab(s.tab.get()));
        // An empty subject or page means that nothing is checked for it, not that the pane must
        // show nothing.
        if (*s.subject) {
            EXPECT_EQ(ShownSubject(), QString::fromUtf8(s.subject));
        }
        if (*s.page) {
            EXPECT_TRUE(PageText().contains(QString::fromUtf8(s.page))) << PageText().toStdString();
        }
    }
    EXPECT_EQ(pane->TopicRange, BcvToBcvr(MakeBcv(43, 3, 16))) << "the followed verse is kept";
    Click(naves);
    EXPECT_EQ(pane->TopicId, love) << "no entry for the word: the topic last shown in the module";
}

TEST_F(BookViewTabs, AForcedSwitchHappensOnce)
{
    const TModulePtr naves = Samples().naves;
    const int32_t love = NavesTopic("LOVE");
    Click(naves);
    pane->ShowTopic(love, naves);
    // Setting the word does not change the page by itself. It makes LOVE the wrong choice for a
    // fresh lookup, which tells a click that does nothing from one that picks the topic again.
    pane->DictionaryWord = QStringLiteral("Jesus");
    Click(naves);
    EXPECT_EQ(pane->TopicId, love) << "a click on the shown module's tab changes nothing";
    pane->ForceTabSwitch = true;
    Click(naves);
    EXPECT_EQ(ShownSubject(), QStringLiteral("JESUS, THE CHRIST")) << "a forced switch picks the topic again";
    EXPECT_FALSE(pane->ForceTabSwitch) << "cleared by the switch it was set for";
    // LOVE is put back while the word is still Jesus. Had the flag survived the forced switch, the
    // next click would go to JESUS, THE CHRIST again.
    pane->ShowTopic(love, naves);
    Click(naves);
    EXPECT_EQ(pane->TopicId, love);
}

TEST_F(BookViewTabs, ASwitchToAVerseSyncedModuleScrollsToTheFollowedVerse)
{
    const TModulePtr book = VerseSyncedBook();
    // A precondition: the verse.sync entry written to the file must have reached the book, or the
    // scroll checks below would test nothing.
    ASSERT_TRUE(book->VerseSynced);
    pane->SetModules({Samples().naves, book});
    struct Case {
        const char* name;
        TBCV verse;
        bool scrolled;
    } cases[] = {
        {"the verse's place is down the page", MakeBcv(43, 3, 16), true},
        {"a verse at the top of the entry", MakeBcv(43, 3, 2), false},
    };
    for (const Case& c : cases) {
        // Leaving the book first makes the next click on its tab a switch; a click on the tab
        // already shown would do nothing. The verse is set in between, so it is in place when the
        // book opens.
        Click(Samples().naves);
        pane->TopicRange = BcvToBcvr(c.verse);
        Click(book);
        ASSERT_EQ(pane->Module, book) << c.name;
        EXPECT_TRUE(PageText().contains("On verse 16")) << c.name;
        // Both verses open the same topic, so the text check above passes in both rounds and the
        // scroll position alone tells them apart. Verse 2 belongs to the row with the empty place
        // and stays at the top.
        EXPECT_EQ(pane->reader->verticalScrollBar()->value() > 0, c.scrolled) << c.name;
        EXPECT_EQ(pane->TopicRange, BcvToBcvr(c.verse)) << c.name << ": the pane still follows the verse";
    }
}

// Regression: the new module's tree selected the row with the last module's topic id.
TEST_F(BookViewTabs, TheNewModulesTreeDoesNotSelectTheOldTopicsId)
{
    const TModulePtr naves = Samples().naves, strongs = Samples().strongs;
    const int32_t love = NavesTopic("LOVE");
    // Topic ids are numbered per module. The mix-up can show only if strongs also has a topic
    // under LOVE's number, so this is checked first.
    ASSERT_FALSE(strongs->GetTopicSubject(love).isEmpty()) << "the id names a topic in both";
    for (const bool firstOpening : {false, true}) {
        SCOPED_TRACE(firstOpening ? "the module's topics are read for the first time" : "its topics were read before");
        pane->ShowTopic(love, naves);
        // Without a word to follow, strongs has no topic to show and must come up with the
        // placeholder page and no selection.
        pane->DictionaryWord.clear();
        if (firstOpening)
            strongs->UnloadTopics();
        Click(strongs);
        EXPECT_TRUE(PageText().contains("Please, select a topic")) << PageText().toStdString();
        EXPECT_TRUE(pane->fmTopics->SelectedTopicIds().empty());
        const QModelIndex current = pane->fmTopics->vt->currentIndex();
        // A current row is allowed as such; it fails only when it stands for LOVE's id.
        EXPECT_FALSE(current.isValid() && pane->fmTopics->Model()->TopicId(current) == love) << "no row stands for the old id";
    }
}

TEST_F(BookViewTabs, AModuleGetsATabBeforeATopicIsShownThere)
{
    const TModulePtr mhcc = Samples().mhcc, naves = Samples().naves, strongs = Samples().strongs;
    pane->SetModules({naves});
    // strongs has no tab at this point. The call puts it in front of naves and also makes it the
    // pane's module.
    ASSERT_TRUE(pane->EnsureModuleTab(strongs));
    EXPECT_EQ(pane->GetTabModules(), (TModules{strongs, naves})) << "a fixed layout gets the module first";
    EXPECT_EQ(pane->Module, strongs);

    // An automatic layout of dictionaries: a commentary is not taken.
    auto automatic = std::make_unique<TTabsLayout>();
    automatic->Automatic = true;
    automatic->KindFlags = TabKind::Dictionaries;
    pane->SetTabLayout(std::move(automatic));
    EXPECT_FALSE(pane->EnsureModuleTab(mhcc));
    EXPECT_FALSE(pane->HasModuleTab(mhcc.get()));
    EXPECT_FALSE(pane->UsesFixedLayout());
}

TEST_F(BookViewTabs, AModuleThatLosesItsTabIsClosed)
{
    const TModulePtr naves = Samples().naves;
    Click(naves);
    ASSERT_EQ(pane->Module, naves);
    // The new tabs leave out the module on show. The pane is expected to become empty, not to move
    // on to one of the remaining tabs.
    pane->SetModules({Samples().mhcc, Samples().strongs});
    EXPECT_EQ(pane->Module, nullptr);
    EXPECT_EQ(pane->Tabs->CheckedTab(), nullptr);
    EXPECT_TRUE(PageText().isEmpty());
}

// Regression: the tab menu held a removed module until the next right click on a tab.
TEST_F(BookViewTabs, ARemovedModuleIsLetGoByTheTabMenu)
{
    TModulePtr gone = RenderTest::MakeDictionary({{1, QStringLiteral("Word"), "{\\rtf1 word\\par }", "rtf"}},
                                                 {{"type", "1"}, {"id", "gone"}, {"abbrev", "Gone"}});
    pane->SetModules({Samples().naves, gone});
    // Opening the menu makes it hold the module, which is the reference the removal has to drop.
    ASSERT_TRUE(pane->Tabs->OpenModuleMenu(pane->Tabs->FindTab(gone.get()), QPoint(10, 10)));
    ASSERT_EQ(pane->Tabs->MenuModule(), gone);
    pane->RemoveModule(gone.get());
    EXPECT_EQ(pane->Tabs->MenuModule(), nullptr);
    // The weak pointer watches without owning. Once the test gives up its own pointer, it expires
    // only if no other owner is left.
    const std::weak_ptr<TModule> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired()) << "nothing in the pane keeps the module alive";
}

TEST_F(BookViewTabs, WorkerResultsMarkThePanesTabs)
{
    int changes = 0;
    pane->OnMarksChanged = [&](TfmBookView*) { ++changes; };
    // The first argument is empty, so this round marks by verse alone. John 3:1 lies inside the
    // entry John 3:1-8, and mhcc gets msFuzzy.
    pane->StartModuleMarking({}, BcvToBcvr(MakeBcv(43, 3, 1)));
    SettleMarks();
    EXPECT_EQ(pane->MarkPerModule[Samples().mhcc.get()], TMarkedStyle::msFuzzy);
    EXPECT_EQ(pane->Tabs->Mark(Samples().mhcc.get()), TMarkedStyle::msFuzzy);
    EXPECT_EQ(changes, 1);
    // New tabs keep the mark of a module that still has one.
    pane->SetModules({Samples().strongs, Samples().mhcc});
    // Checked before SettleMarks, so the mark must come from what the pane already held.
    EXPECT_EQ(pane->Tabs->Mark(Samples().mhcc.get()), TMarkedStyle::msFuzzy);

    // New tabs ask again for the followed word and verse, both at once.
    pane->DictionaryWord = QStringLiteral("Love");
    pane->TopicRange = BcvToBcvr(MakeBcv(43, 3, 16));
    // Word and verse must be set before this call, because it starts the new marking round. Naves
    // has LOVE as a topic and gets msExact; mhcc has no entry for John 3:16, so its earlier
    // msFuzzy must give way to msNone.
    pane->SetModules({Samples().mhcc, Samples().naves});
    SettleMarks();
    EXPECT_EQ(pane->MarkPerModule[Samples().naves.get()], TMarkedStyle::msExact) << "the word";
    EXPECT_EQ(pane->MarkPerModule[Samples().mhcc.get()], TMarkedStyle::msNone) << "the verse";
}

} // namespace
