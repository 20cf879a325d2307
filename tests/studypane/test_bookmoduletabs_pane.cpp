// The module tabs inside a study pane: clicks on the tab row switch the pane's module and
// show the entry of the followed verse or word (or the remembered topic), a forced switch
// happens once, modules get a tab when a topic is to be shown there, and the marking
// worker's results reach the pane's marks.
#include <QToolButton>
#include "BookViewFixture.h"
#include "TBookModuleTabs.h"
#include "TTabsLayout.h"
#include "TVolumeTabBar.h"

using namespace BookViewTest;

namespace {

class BookViewTabs : public BookViewFixture {
protected:
    void Click(const TModulePtr& module)
    {
        QToolButton* b = pane->Tabs->ButtonFor(pane->Tabs->FindTab(module.get()));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString ShownSubject() { return pane->TopicId ? pane->Module->GetTopicSubject(pane->TopicId).trimmed() : QString(); }
    void SettleMarks()
    {
        ASSERT_TRUE(pane->Marker->WaitUntilIdle(10000));
        QCoreApplication::sendPostedEvents();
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
    pane->DictionaryWord = QStringLiteral("Jesus");
    Click(naves);
    EXPECT_EQ(pane->TopicId, love) << "a click on the shown module's tab changes nothing";
    pane->ForceTabSwitch = true;
    Click(naves);
    EXPECT_EQ(ShownSubject(), QStringLiteral("JESUS, THE CHRIST")) << "a forced switch picks the topic again";
    EXPECT_FALSE(pane->ForceTabSwitch) << "cleared by the switch it was set for";
    pane->ShowTopic(love, naves);
    Click(naves);
    EXPECT_EQ(pane->TopicId, love);
}

TEST_F(BookViewTabs, AModuleGetsATabBeforeATopicIsShownThere)
{
    const TModulePtr mhcc = Samples().mhcc, naves = Samples().naves, strongs = Samples().strongs;
    pane->SetModules({naves});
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
    pane->SetModules({Samples().mhcc, Samples().strongs});
    EXPECT_EQ(pane->Module, nullptr);
    EXPECT_EQ(pane->Tabs->CheckedTab(), nullptr);
    EXPECT_TRUE(PageText().isEmpty());
}

TEST_F(BookViewTabs, WorkerResultsMarkThePanesTabs)
{
    int changes = 0;
    pane->OnMarksChanged = [&](TfmBookView*) { ++changes; };
    pane->StartModuleMarking({}, BcvToBcvr(MakeBcv(43, 3, 1)));
    SettleMarks();
    EXPECT_EQ(pane->MarkPerModule[Samples().mhcc.get()], TMarkedStyle::msFuzzy);
    EXPECT_EQ(pane->Tabs->Mark(Samples().mhcc.get()), TMarkedStyle::msFuzzy);
    EXPECT_EQ(changes, 1);
    // New tabs keep the mark of a module that still has one.
    pane->SetModules({Samples().strongs, Samples().mhcc});
    EXPECT_EQ(pane->Tabs->Mark(Samples().mhcc.get()), TMarkedStyle::msFuzzy);

    // New tabs ask again for the followed word and verse, both at once.
    pane->DictionaryWord = QStringLiteral("Love");
    pane->TopicRange = BcvToBcvr(MakeBcv(43, 3, 16));
    pane->SetModules({Samples().mhcc, Samples().naves});
    SettleMarks();
    EXPECT_EQ(pane->MarkPerModule[Samples().naves.get()], TMarkedStyle::msExact) << "the word";
    EXPECT_EQ(pane->MarkPerModule[Samples().mhcc.get()], TMarkedStyle::msNone) << "the verse";
}

} // namespace
