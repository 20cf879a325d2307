// The study panes in the main window: the first start's panes, "New Book view" on F12,
// the panes brought back after a restart, the Bible pane's verse followed by the study
// pane and module topics taken to the pane that fits.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleSearch.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "TReadingPlan.h"
#include "TTabsLayout.h"
#include "../modules/TestPlanClock.h"
#include "PlatformFakes.h"
#include "zvDockGuide.h"
#include "zvMessages.h"
#include "TVolume.h"
#include "TVolumeManager.h"

namespace {

// Each test starts the program in its own portable folder, drives the main window by actions, key
// presses or the panes' callbacks, then checks which pane shows which module and topic. The tests
// that expect questions set the fixture's answer first and read the texts collected in boxes
// afterwards. Pane pointers hold only while that window runs, so a test that restarts the program
// keeps plain values such as a height or a subject and looks the panes up again. Events are
// processed between an action and its check wherever the result may arrive through the event
// queue.
class StudyPanes : public PortableProgram {
protected:
    void SetUp() override
    {
        // The base set-up comes first because QFile::copy creates no folders: the Modules folder
        // has to be there before the samples are copied into it.
        PortableProgram::SetUp();
        // Copies: the program may write to its modules, never to the shared samples.
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
    }
    static QList<TfmBookView*> Study(const TMainReaderForm* main) { return main->GetStudyPanes(); }
    // The pane has to be a direct child of its panel. With another kind of parent, or none, the
    // cast gives null, which ShadedAt tolerates but the tests that read the caption or height
    // directly do not.
    static TDockablePanel* PanelOf(QWidget* pane) { return qobject_cast<TDockablePanel*>(pane->parentWidget()); }
    // A pane without a module, or with topic id 0, gives an empty string, so a blank pane fails a
    // comparison instead of crashing the test.
    static QString Subject(TfmBookView* pane)
    {
        return pane->Module && pane->TopicId ? pane->Module->GetTopicSubject(pane->TopicId) : QString();
    }
    // The ids keep the tab order, so comparing two of these lists checks the order as well as the
    // set of modules.
    static QStringList TabIds(TfmBookView* pane)
    {
        QStringList ids;
        for (const TModulePtr& m : pane->GetTabModuleList())
            ids << m->Id;
        return ids;
    }
    // The dock guide lies over the pane's panel.
    static bool ShadedAt(QWidget* pane)
    {
        const QWidget* guide = TfrmDockGuide::Instance();
        const QWidget* panel = PanelOf(pane);
        // The guide is compared in screen coordinates, hence the panel's corner mapped to global.
        // Visibility is tested too, because a hidden widget keeps its last geometry and could
        // still match.
        return guide && panel && guide->isVisible()
               && guide->geometry() == QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    }
    // Books count from 1 in Bible order, so Verse(43, 3, 16) is the absolute index of John 3:16.
    static int Verse(int book, int chapter, int verse) { return BcvToVerseIndex(MakeBcv(book, chapter, verse)); }
    // The assertion in here leaves only this helper, not the test that called it. Events are
    // processed before returning so that a study pane following the verse has moved by the time
    // the caller reads it.
    static void MoveBible(TMainReaderForm* main, int verseIndex)
    {
        TfmBibleView* bible = main->EnsureActiveBiblePane();
        ASSERT_NE(bible, nullptr);
        bible->ShowPassage(VerseIndexToVsRefArray(verseIndex));
        QCoreApplication::processEvents();
    }
};

TEST_F(StudyPanes, FirstStartMakesABiblePaneAStudyPaneUnderItAndASearchPane)
{
    TMainReaderForm* main = StartShown();
    // The counts are asserted, not just expected, because first() on an empty list is invalid.
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    ASSERT_EQ(Study(main).size(), 1);
    EXPECT_EQ(main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()).size(), 1);
    TfmBookView* study = Study(main).first();
    EXPECT_EQ(study->objectName(), "_book_view_1");
    EXPECT_EQ(main->GetActiveStudyPane(), study);
    EXPECT_EQ(PanelOf(main->GetBiblePanes().first())->CurrentDock(), main->mdckMain);
    EXPECT_EQ(PanelOf(study)->CurrentDock(), main->mdckBottom) << "under the Bible pane";
    EXPECT_TRUE(PanelOf(study)->Caption().contains("Book view [1]")) << PanelOf(study)->Caption().toStdString();
    // Every study module has a tab, in the module manager's order.
    QStringList expected;
    // The expected list is read from the manager instead of being written out, so modules beyond
    // the three copied ones do not break the test. Those three are checked by name below.
    for (const TModulePtr& m : ModuleManager()->Modules())
        expected << m->Id;
    EXPECT_EQ(TabIds(study), expected);
    for (const char* id : {"MHCC", "Naves", "Strongs"})
        EXPECT_TRUE(TabIds(study).contains(id)) << id;
    // The first tab is open on the Bible pane's verse, not a blank reader.
    ASSERT_TRUE(study->Module);
    EXPECT_EQ(study->Module->Id, expected.first());
    // The subject is the range of the whole commentary entry, so the Bible pane's Gen 1:1 shows up
    // as Gen 1:1-2.
    EXPECT_EQ(Subject(study).trimmed(), "Gen 1:1-2");
}

TEST_F(StudyPanes, TheFirstStartGivesTheStudyPaneRoomToRead)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    ASSERT_EQ(Study(main).size(), 1);
    QCoreApplication::processEvents();  // the dock takes its size once the window has laid it out
    // The limit scales with the window: if the window is 800 pixels high, the panel must have at
    // least 200.
    EXPECT_GE(PanelOf(Study(main).first())->height(), main->height() / 4) << "more than the few minimum lines";
}

TEST_F(StudyPanes, TheStudyPaneKeepsItsHeightAcrossARestart)
{
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(Study(main).size(), 1);
    QCoreApplication::processEvents();
    // The number is taken before closing, because the panel does not outlive the first run.
    const int height = PanelOf(Study(main).first())->height();
    CloseAndStop();

    main = StartShown();
    QCoreApplication::processEvents();
    ASSERT_EQ(Study(main).size(), 1);
    // Two pixels either way are allowed, so a height of 200 may come back as anything from 198 to
    // 202.
    EXPECT_NEAR(PanelOf(Study(main).first())->height(), height, 2);
}

TEST_F(StudyPanes, AStartAfterARunThatNeverClosedIsAFirstStartAgain)
{
    // Stopped without closing the window: the settings file exists but holds no pane.
    StartShown();
    Stop();
    // This makes sure the second start meets a settings file without panes, which is a different
    // case from having no file at all.
    ASSERT_TRUE(QFile::exists(ConfigPath()));
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_EQ(Study(main).size(), 1);
    EXPECT_EQ(main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()).size(), 1);
}

TEST_F(StudyPanes, F12MakesANewStudyPaneThatBecomesActive)
{
    TMainReaderForm* main = StartShown();
    ASSERT_EQ(Study(main).size(), 1);
    EXPECT_TRUE(main->actNewBookView->isVisible());
    // Pressed where the keyboard is; a plain key nothing uses lets go of the modifiers.
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : main;
    QTest::keyClick(at, Qt::Key_F12);
    QTest::keyClick(at, Qt::Key_F35);
    QCoreApplication::processEvents();
    ASSERT_EQ(Study(main).size(), 2);
    // New panes are added at the end of the list, so the last one is the pane F12 made.
    TfmBookView* second = Study(main).last();
    EXPECT_EQ(second->objectName(), "_book_view_2");
    EXPECT_EQ(main->GetActiveStudyPane(), second);
    EXPECT_EQ(TabIds(second), TabIds(Study(main).first())) << "the new pane starts from the active pane's settings";

    // Window > Close lists it, and closing it leaves the first pane active.
    main->FillWindowCloseMenu();
    QAction* item = nullptr;
    for (QAction* a : main->cmdWindowClose->actions())
        if (a->text().startsWith(PanelOf(second)->Caption()))
            item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    QCoreApplication::processEvents();
    // From here on second points to a closed pane, so the remaining pane is looked up again.
    ASSERT_EQ(Study(main).size(), 1);
    EXPECT_EQ(main->GetActiveStudyPane(), Study(main).first());
}

TEST_F(StudyPanes, TheStudyPanesComeBackAfterARestart)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    ASSERT_EQ(Study(main).size(), 2);
    TfmBookView* second = Study(main).last();
    // The module is held by a TModulePtr, since its abbreviation is still needed for the caption
    // check after the restart.
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    ASSERT_TRUE(naves);
    ASSERT_TRUE(second->SelectTab(naves.get()));
    bool fuzzy = false;
    const int32_t love = naves->FindTopicByWord("LOVE", fuzzy);
    ASSERT_NE(love, 0);
    second->ShowTopic(love);
    // The subject is copied as text now, because the pane is gone once the program has stopped.
    const QString shown = Subject(second);
    CloseAndStop();

    main = StartShown();
    ASSERT_EQ(Study(main).size(), 2);
    EXPECT_EQ(Study(main)[0]->objectName(), "_book_view_1");
    TfmBookView* back = Study(main)[1];
    EXPECT_EQ(back->objectName(), "_book_view_2");
    ASSERT_TRUE(back->Module);
    EXPECT_EQ(back->Module->Id, "Naves");
    EXPECT_EQ(Subject(back), shown);
    EXPECT_EQ(main->GetActiveStudyPane(), back) << "the active pane is remembered";
    // The caption is made of the topic's subject, the module's abbreviation in brackets and the
    // pane's number, so it shows that all three were restored.
    EXPECT_EQ(PanelOf(back)->Caption(), shown + " (" + naves->Abbrev + ") - Book view [2]");
}

TEST_F(StudyPanes, TheCommentaryFollowsTheVerseOfTheBiblePane)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    // The pane must be on the commentary before the Bible moves, as the subjects compared below
    // are those of commentary entries.
    ASSERT_TRUE(study->SelectTab(mhcc.get()));
    struct Case {
        const char* name;
        int book, chapter, verse;
        const char* subject;
    };
    const Case cases[] = {
        {"a verse inside an entry", 43, 3, 1, "John 3:1-8"},
    };
    for (const Case& c : cases) {
        // John 3:1 has no entry of its own: it lies within the one for John 3:1-8, and that
        // entry's subject is what the pane must show.
        MoveBible(main, Verse(c.book, c.chapter, c.verse));
        EXPECT_EQ(Subject(study).trimmed(), QString::fromUtf8(c.subject)) << c.name;
    }
    EXPECT_TRUE(main->stBarCmt->text().startsWith("Cmt: John 3:1")) << main->stBarCmt->text().toStdString();
    // A pane that is neither active nor set to follow while inactive stays where it is.
    main->actNewBookView->trigger();
    ASSERT_EQ(main->GetActiveStudyPane(), Study(main).last());
    // The first pane has just lost its active place to the new one. With this option off too,
    // nothing ties it to the Bible pane any more, so the move to Gen 1:31 must leave it on John
    // 3:1-8.
    study->cmdLinkEvenIfInactive->setChecked(false);
    MoveBible(main, Verse(1, 1, 31));
    EXPECT_EQ(Subject(study).trimmed(), "John 3:1-8");
}

// The status bar names the commentary verse and dictionary word a study pane follows,
// and lets go of them once that pane moves to another module or closes.
TEST_F(StudyPanes, TheStatusCellsLetGoOfWhatNoPaneShowsAnyMore)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    ASSERT_TRUE(study->SelectTab(mhcc.get()));
    MoveBible(main, Verse(43, 3, 1));
    // The cell has to be filled first, or finding it empty after the switch to the dictionary
    // would prove nothing.
    ASSERT_TRUE(main->stBarCmt->text().contains("John 3:1")) << main->stBarCmt->text().toStdString();
    ASSERT_TRUE(study->SelectTab(naves.get()));
    EXPECT_EQ(main->stBarCmt->text(), QString()) << "the pane moved on to a dictionary";
    study->SyncToWord(QStringLiteral("Aaron"), false);
    ASSERT_TRUE(main->stBarDct->text().contains("Aaron")) << main->stBarDct->text().toStdString();

    // Another pane closing leaves the cells alone; the pane they name closing clears them.
    main->actNewBookView->trigger();
    ASSERT_EQ(Study(main).size(), 2);
    // The order of closing matters: the unrelated pane goes first, while the word still belongs to
    // a living pane, and only then the pane that supplied it.
    main->ClosePane(Study(main).last());
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->stBarDct->text().contains("Aaron")) << main->stBarDct->text().toStdString();
    main->ClosePane(study);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->stBarDct->text(), QString());
}

TEST_F(StudyPanes, AModuleTopicGoesToThePaneThatFits)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    const TModulePtr strongs = ModuleManager()->FindById("Strongs");
    ASSERT_TRUE(mhcc && strongs);
    bool fuzzy = false;
    // A word that is not found gives topic 0, which is why the result is checked before it is used
    // for routing.
    const int32_t topic = strongs->FindTopicByWord("G26", fuzzy);
    ASSERT_NE(topic, 0);
    TfmBibleView* bible = main->GetBiblePanes().first();
    // Every question speaks of "the shaded book view": the pane must be shaded while it is asked.
    int unshaded = 0;
    // The shade has to be looked at inside the handler, since it is gone once the question is
    // answered. The handler holds the test's local variables by reference, so it may run only
    // while this test body does.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        boxes.append(r.text);
        if (!ShadedAt(study))
            ++unshaded;
        return answer;
    });
    struct Case {
        const char* name;
        bool linkDct;
        bool singleModule;  // the pane holds MHCC alone
        int answer;
        int questions;
        bool shown;
    };
    // With No, the first question is whether to switch the pane and the second whether to take the
    // module in, giving two. A Yes ends the matter at the first, and a pane holding MHCC alone can
    // only be asked the second.
    const Case cases[] = {
        {"a pane linking dictionaries switches at once", true, false, IDYES, 0, true},
        // Declined, the module is offered to the pane with fixed tabs, declined again.
        {"a pane not linking them asks first: No", false, false, IDNO, 2, false},
        {"a pane not linking them asks first: Yes", false, false, IDYES, 1, true},
        {"no pane has the module: the fixed one is offered", true, true, IDYES, 1, true},
    };
    // Each case rebuilds the pane's state, because the one before may have left it on Strongs or
    // with another set of tabs. The layout is set before the tab is selected, since a new layout
    // changes which tabs there are.
    for (const Case& c : cases) {
        if (c.singleModule)
            study->SetSingleModuleLayout(mhcc);
        else
            study->SetTabLayout(nullptr);
        study->SelectTab(mhcc.get());
        study->cmdLinkAction->setChecked(true);
        study->cmdLinkDct->setChecked(c.linkDct);
        boxes.clear();
        unshaded = 0;
        answer = c.answer;
        main->RouteBookTopic(bible, strongs, nullptr, {}, topic);
        EXPECT_EQ(boxes.size(), c.questions) << c.name << ": " << boxes.join("|").toStdString();
        EXPECT_EQ(unshaded, 0) << c.name << ": asked without the pane shaded";
        EXPECT_FALSE(ShadedAt(study)) << c.name << ": the shade goes with the question";
        // Module and topic must both match for the topic to count as shown. For the declined case
        // the same line checks that the pane did not move.
        EXPECT_EQ(study->Module == strongs && study->TopicId == topic, c.shown) << c.name;
        EXPECT_EQ(Study(main).size(), 1) << c.name;
    }
}

// No pane has the module and both have fixed tabs: a hit chosen in a book search is read in
// the active pane, while a link clicked in a study pane goes to the other one.
TEST_F(StudyPanes, ATopicNoPaneHasIsOfferedToThePaneTheSenderMeans)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    ASSERT_EQ(Study(main).size(), 2);
    TfmBookView* active = main->GetActiveStudyPane();
    ASSERT_NE(active, nullptr);
    // Both panes are fixed here, before the table is built, because its expected results are these
    // very pointers.
    TfmBookView* other = Study(main)[0] == active ? Study(main)[1] : Study(main)[0];
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    ASSERT_TRUE(mhcc && naves);
    main->actNewBookSearchView->trigger();
    TfmBookSearch* search = main->GetActiveBookSearchPane();
    ASSERT_NE(search, nullptr);
    search->ScopeKind = TfmBookSearch::skAllModules;
    search->SearchType = TBookSearchOptions::AnyWord;
    answer = IDYES;
    // It remembers the pane that was shaded when the question came up, and stays null if none was.
    TfmBookView* shadedPane = nullptr;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        boxes.append(r.text);
        for (TfmBookView* p : Study(main))
            if (ShadedAt(p))
                shadedPane = p;
        return answer;
    });
    struct Case {
        const char* name;
        bool fromSearch;  // else a link clicked in the active study pane
        TfmBookView* expected;
    };
    const Case cases[] = {
        {"a book search hit goes to the active pane", true, active},
        {"a study pane's link goes to the other pane", false, other},
    };
    for (const Case& c : cases) {
        // Both panes go back to MHCC alone, so the module taken in during the first case cannot
        // answer the second one without a question.
        for (TfmBookView* p : Study(main)) {
            p->SetSingleModuleLayout(mhcc);
            p->SelectTab(mhcc.get());
        }
        QCoreApplication::processEvents();
        // The expected panes were worked out from the pane active at the start, so the case is
        // meaningless if the active pane has changed since.
        ASSERT_EQ(main->GetActiveStudyPane(), active) << c.name;
        boxes.clear();
        shadedPane = nullptr;
        if (c.fromSearch) {
            search->rvInput->setFocus();
            search->rvInput->clear();
            QTest::keyClicks(search->rvInput, "grace");
            QTest::keyClick(search->rvInput, Qt::Key_Return);
            QCoreApplication::processEvents();
            int row = 0;
            // Results holds an entry for each module in the order of the tree's top rows, so the
            // index found here also serves as the row. The loop stops at the end of the list if
            // the module has no hit.
            while (row < int(search->Results.size()) && search->Results[size_t(row)].Params.Module != naves)
                ++row;
            ASSERT_LT(row, int(search->Results.size())) << c.name << ": Nave's has the word";
            // Its module row, opened, then down to its first hit.
            search->vt->setFocus();
            search->vt->setCurrentIndex(search->vt->model()->index(row, 0));
            QTest::keyClick(search->vt, Qt::Key_Right);
            QTest::keyClick(search->vt, Qt::Key_Down);
        } else {
            bool fuzzy = false;
            ASSERT_TRUE(active->OnModuleLink) << c.name;
            // The callback is called with the active pane as sender, just as a clicked link would
            // do it, so the main window has to look past that pane.
            active->OnModuleLink(active, naves.get(), naves->FindTopicByWord("Grace", fuzzy), {});
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes.size(), 1) << c.name << ": " << boxes.join("|").toStdString();
        EXPECT_EQ(shadedPane, c.expected) << c.name << ": the pane asked about is shaded";
        EXPECT_EQ(c.expected->Module, naves) << c.name;
        for (TfmBookView* p : Study(main))
            if (p != c.expected)
                EXPECT_EQ(p->Module, mhcc) << c.name << ": the other pane keeps its module";
    }
}

TEST_F(StudyPanes, AVerseLinkGoesToTheVerseTargetsOrWithCtrlToTheNextBiblePane)
{
    // The callbacks below are called directly, without any key event, so Ctrl is made to look held
    // through this object.
    ZvTest::THeldKeys keyboard;
    TMainReaderForm* main = StartShown();
    const int john316 = Verse(43, 3, 16);
    const int gen11 = Verse(1, 1, 1);
    struct Case {
        const char* name;
        int panes;        // Bible panes before the click
        int sender;       // index of the clicking pane
        int target;       // index of the verse-target pane, -1: none
        bool ctrl;
        bool handled;
        int panesAfter;
        int moved;        // index of the pane that shows the verse, -1: none
    };
    // Where handled is false the main window leaves the link to the sending pane. Since the test
    // calls only the callback, no pane moves then and moved is -1. With Ctrl the next pane is
    // counted in a circle: from pane 1 of two it is pane 0.
    const Case cases[] = {
        {"no target, no Ctrl: the pane follows its own link", 1, 0, -1, false, false, 1, -1},
        {"one pane, Ctrl: a second pane is made and shows it", 1, 0, -1, true, true, 2, 1},
        {"two panes, Ctrl in the last: the first shows it", 2, 1, -1, true, true, 2, 0},
        {"a target takes the link", 2, 0, 1, false, true, 2, 1},
        {"Ctrl overrides the target", 2, 0, 1, true, false, 2, -1},
    };
    for (const Case& c : cases) {
        // Closing down to one pane and then adding gives each case its exact number. The loop
        // relies on ClosePane taking the pane off the list at once, as no events are processed
        // inside it.
        while (main->GetBiblePanes().size() > 1)
            main->ClosePane(main->GetBiblePanes().last());
        while (main->GetBiblePanes().size() < c.panes)
            main->actNewBibleView->trigger();
        QCoreApplication::processEvents();
        const QList<TfmBibleView*> before = main->GetBiblePanes();
        ASSERT_EQ(before.size(), c.panes) << c.name;
        for (int i = 0; i < before.size(); ++i) {
            // A target of -1 matches no index, so it unchecks every pane, including one checked by
            // an earlier case.
            before[i]->actVerseTarget->setChecked(i == c.target);
            // All panes start on Gen 1:1, so one found on John 3:16 afterwards can only have been
            // moved by the link.
            before[i]->GoToVerse(gen11);
        }
        keyboard.Held = c.ctrl ? Qt::ControlModifier : Qt::NoModifier;
        bool handled = false;
        ASSERT_TRUE(before[c.sender]->OnVerseLink) << "the main window answers verse links";
        before[c.sender]->OnVerseLink(before[c.sender], VerseIndexToBcv(john316), nullptr, handled);
        QCoreApplication::processEvents();
        EXPECT_EQ(handled, c.handled) << c.name;
        const QList<TfmBibleView*> after = main->GetBiblePanes();
        ASSERT_EQ(after.size(), c.panesAfter) << c.name;
        // Every pane is checked, not just the one that should move. With moved at -1 all of them
        // must still be on Gen 1:1.
        for (int i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i]->GetVerseAbsolute(), i == c.moved ? john316 : gen11) << c.name << ", pane " << i;
    }
}

TEST_F(StudyPanes, AWordLookedUpGoesToThePaneThatHasTheDictionary)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    ASSERT_EQ(Study(main).size(), 2);
    TfmBookView* first = Study(main)[0];
    TfmBookView* second = Study(main)[1];
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    bool fuzzy = false;
    const int32_t love = naves->FindTopicByWord("LOVE", fuzzy);
    ASSERT_NE(love, 0);
    struct Case {
        const char* name;
        bool secondHasNaves;  // else the second pane holds MHCC alone
        bool ctrl;
        int answer;
        int questions;
        TfmBookView* shows;   // nullptr: no pane shows it
        int panesAfter;
    };
    const Case cases[] = {
        {"another pane with the dictionary shows it", true, false, IDYES, 0, second, 2},
        {"with Ctrl the pane it came from shows it", true, true, IDYES, 0, first, 2},
        {"no other pane has it: the sender's own tab", false, false, IDYES, 0, first, 2},
    };
    for (const Case& c : cases) {
        // Both panes go back to the commentary first, so a pane left on the word by the previous
        // case cannot pass for one that has just shown it.
        for (TfmBookView* p : {first, second}) {
            p->SetTabLayout(nullptr);
            p->SelectTab(mhcc.get());
        }
        // This comes after the reset above, which would otherwise give the second pane its
        // dictionary tab back.
        if (!c.secondHasNaves)
            second->SetSingleModuleLayout(mhcc);
        boxes.clear();
        answer = c.answer;
        ASSERT_TRUE(first->OnLookupWord);
        first->OnLookupWord(first, naves, c.ctrl, "love", love);
        EXPECT_EQ(boxes.size(), c.questions) << c.name;
        // The comparison works both ways: the named pane must show the word, and the other must
        // not.
        for (TfmBookView* p : {first, second})
            EXPECT_EQ(p->Module == naves && p->TopicId == love, p == c.shows) << c.name;
        EXPECT_EQ(Study(main).size(), c.panesAfter) << c.name;
    }
    // No pane has a tab for it: another pane with a fixed set is asked to take it in.
    first->SetSingleModuleLayout(mhcc);
    second->SetSingleModuleLayout(mhcc);
    // No has to come before Yes. Accepting puts Naves among the second pane's tabs, and after that
    // the word would go there without a question.
    for (int reply : {IDNO, IDYES}) {
        boxes.clear();
        answer = reply;
        first->OnLookupWord(first, naves, false, "love", love);
        EXPECT_EQ(boxes.size(), 1);
        EXPECT_EQ(second->Module == naves && second->TopicId == love, reply == IDYES);
        EXPECT_EQ(TabIds(second).contains("Naves"), reply == IDYES);
        EXPECT_EQ(TabIds(first), QStringList{"MHCC"}) << "the sender keeps its set";
    }
}

TEST_F(StudyPanes, AReadingPlanDayMarkedDoneIsRememberedAsTheLastDoneDay)
{
    // The clock stands at 14 March 2026 before the program starts, so the date stored for today is
    // known in advance. It has to live until the last case has run.
    const ZvTest::TTestPlanClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    TMainReaderForm* main = StartShown();
    auto plan = TReadingPlan::CreateNew(program + "plan.rpl.zvm", {.Title = "Gospels", .Abbrev = "GSP"});
    ASSERT_TRUE(plan);
    const QString key = plan->Id + ".last.done";
    struct Case {
        const char* name;
        bool withPlan, done;
        const char* stored;
    };
    // The cases that write nothing come first, because the key is not cleared in between and a
    // date stored earlier would still be read back.
    const Case cases[] = {
        {"a day left undone writes nothing", true, false, ""},
        {"a session without its plan writes nothing", false, true, ""},
        {"a day done is today's date", true, true, "2026-03-14"},
    };
    for (const Case& c : cases) {
        TReadingPlanSession session;
        session.Plan = c.withPlan ? plan.get() : nullptr;
        session.Sid = 1;
        session.Done = c.done;
        // The event carries the address of a local session. That works because sendEvent returns
        // only after the window has handled it; a posted event would arrive when the session no
        // longer exists.
        TZvMessageEvent e(ZvMessages::WM_READING_PLAN_PROGRESS, reinterpret_cast<quintptr>(&session), 0);
        QCoreApplication::sendEvent(main, &e);
        // The default is an empty string, so a key that was never written reads back as empty.
        EXPECT_EQ(GetConfig()->ReadString("DailyReading", key, QString()), QString::fromUtf8(c.stored)) << c.name;
    }
}

} // namespace
