// The study pane's module commands across panes: the properties dialog tells every pane
// (captions renewed; trees reloaded only when what they show changed), a deleted module
// leaves every pane, and Ctrl+Shift+U asks before it discards kept originals.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include "CoreFakes.h"
#include "zvSpTbxFontComboBox.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include "../modules/KindFixtures.h"
#include "../render/RenderFixtures.h"
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TVerseSelectEdit.h"
#include "TDictionary.h"
#include "TfmBookView.h"
#include "StudyPaneAnswers.h"
#include "TfrmModuleProperties.h"

namespace {

// Opens a dictionary and a commentary in two panes and wires the panes together: a command on one
// pane fires a callback, and the callback loops over both panes. The tests mostly act on one pane
// and then look at the other, at the module or at its file. Message boxes take their answers from
// a queue that a test fills beforehand, and their texts are kept so that questions can be counted.
// The properties dialog is driven by a function stored in dialogs, which must be set before the
// command runs.
class ModuleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // An empty queue means Yes, so a test that wants No has to queue it before the command.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) -> int {
            boxes.append(r.text);
            if (answers.empty())
                return IDYES;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
        // Kept apart from the pointer because the deletion test moves naves away, while TearDown
        // still needs the id to name the settings section.
        navesId = naves->Id;
        mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
        // The callbacks read the whole array when they fire, so none may fire before both panes
        // exist: the second entry is still null while the first is being set up.
        for (auto& pane : panes) {
            pane = std::make_unique<TfmBookView>();
            pane->resize(700, 500);
            pane->show();
            pane->SetModules({naves, mhcc});
            // The main window's fan-out: every pane hears of every change.
            pane->OnModuleChanged = [this](TfmBookView*, TModule* m) {
                for (auto& p : panes)
                    p->RefreshModule(m);
            };
            // The count goes up once per call, outside the loop, so one change gives 1 although
            // two panes reload.
            pane->OnModuleTopicsChanged = [this](TfmBookView*, TModule* m) {
                ++topicReloads;
                for (auto& p : panes)
                    p->ReloadModuleTopics(m);
            };
            pane->OnModuleDeleted = [this](TfmBookView*, TModule* m) {
                for (auto& p : panes)
                    p->RemoveModule(m);
            };
        }
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, so without this the answers and
        // boxes that the handlers use would be gone before the panes.
        for (auto& pane : panes)
            pane.reset();
        // The installed handler captured this fixture and must not outlive it.
        ZvTest::AnswerBoxes({});
        // A publisher's abbreviation lives in the settings: the other tests see the sample's own.
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->EraseSection(QStringLiteral("module:") + navesId);
    }

    std::shared_ptr<TDictionary> naves;
    QString navesId;
    std::shared_ptr<TCommentary> mhcc;
    std::unique_ptr<TfmBookView> panes[2];
    QStringList boxes;
    std::vector<int> answers;
    int topicReloads = 0;
    TStudyPaneAnswers dialogs;  // answers the properties dialog
};

TEST_F(ModuleCommandsTest, PropertiesRefreshEveryPaneAndReloadTreesOnlyWhenNeeded)
{
    // Pane 1 shows the dictionary while pane 0 gets the command, so the change has to cross
    // between panes.
    panes[1]->SelectTab(naves.get());
    // Abbreviation and description: captions change everywhere, no tree is rebuilt.
    dialogs.answer = ZvTest::AnswerAs<TfrmModuleProperties>([](TfrmModuleProperties& d) {
        d.txtAbbrev->selectAll();
        QTest::keyClicks(d.txtAbbrev, "NTB");
        d.txtDescription->setPlainText(QStringLiteral("Another description"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    panes[0]->actBookPropertiesExecute(naves);
    // The two trailing spaces are part of the tab's text and have to match too.
    for (auto& p : panes)
        EXPECT_EQ(p->Tabs->FindTab(naves.get())->text(), QStringLiteral("NTB  "));
    EXPECT_EQ(topicReloads, 0);

    // The subjects font: every pane reloads the module's topics.
    dialogs.answer = ZvTest::AnswerAs<TfrmModuleProperties>([](TfrmModuleProperties& d) {
        // The page is made current and events are run first, so that the check box has its final
        // height when the click position is worked out.
        d.Properties->setCurrentWidget(d.tabSettings);
        QApplication::processEvents();
        // The click lands near the left edge because a check box reacts on its indicator and
        // label, and the middle of a wide widget may lie beyond both.
        QTest::mouseClick(d.chkTopicsFont, Qt::LeftButton, {}, QPoint(8, d.chkTopicsFont->height() / 2));
        d.cmbTopicsFont->SetText(QStringLiteral("DejaVu Sans"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    panes[0]->actBookPropertiesExecute(naves);
    EXPECT_EQ(naves->GetSubjectsFont(), QByteArray("DejaVu Sans"));
    EXPECT_EQ(topicReloads, 1);
    EXPECT_TRUE(naves->TopicsLoaded());

    // A font not installed here stays as the module names it when OK changes nothing.
    naves->SetSubjectsFont("No Such Font");
    dialogs.answer = ZvTest::AnswerAs<TfrmModuleProperties>(
        [](TfrmModuleProperties& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); });
    panes[0]->actBookPropertiesExecute(naves);
    EXPECT_EQ(naves->GetSubjectsFont(), QByteArray("No Such Font"));
}

TEST_F(ModuleCommandsTest, DeletingAModuleShownInAnotherPaneLeavesThatPaneWithoutIt)
{
    panes[1]->SelectTab(naves.get());
    ASSERT_EQ(panes[1]->Module, naves);
    const QString path = naves->FileName;
    answers = {IDNO};
    panes[0]->actDeleteModuleExecute(naves);
    EXPECT_TRUE(QFile::exists(path)) << "No keeps the module";
    EXPECT_EQ(panes[1]->Module, naves);

    // Only for looking up tabs afterwards; the test never dereferences it, since the module may no
    // longer exist by then.
    TModule* gone = naves.get();
    answers = {IDYES};
    // Moving gives up the fixture's own reference, so the test does not keep the module alive
    // while its file is removed. From here on naves is empty, which is why the path was copied
    // earlier.
    panes[0]->actDeleteModuleExecute(std::move(naves));
    EXPECT_EQ(panes[1]->Module, nullptr);
    for (auto& p : panes)
        EXPECT_FALSE(p->HasModuleTab(gone));
    EXPECT_FALSE(QFile::exists(path)) << "moved to the trash";
    // One question was answered No and one Yes; an error box would make it three.
    EXPECT_EQ(boxes.size(), 2) << "asked twice, no failure reported";
}

TEST_F(ModuleCommandsTest, CtrlShiftUAsksBeforeDiscardingKeptOriginals)
{
    panes[0]->SelectTab(naves.get());
    auto toggle = [&] {
        panes[0]->reader->setFocus();
        QTest::keyClick(panes[0]->reader, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    };
    // Nothing kept: switched at once, and back.
    toggle();
    EXPECT_TRUE(naves->IsUserModule());
    // An unexpected question would get the default Yes and the module would switch all the same,
    // so only the empty list proves that nobody was asked.
    EXPECT_TRUE(boxes.isEmpty());
    toggle();
    EXPECT_FALSE(naves->IsUserModule());

    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t id = naves->FindTopicByWord(QStringLiteral("Love"), fuzzy);
    // Both toggles have left the user flag off, and editing a topic in that state makes the module
    // keep the original, as the next line confirms.
    ASSERT_TRUE(naves->UpdateTopic(id, QString(), false, true, QStringLiteral("mine"), "{\\rtf1 mine\\par}"));
    ASSERT_TRUE(naves->HasOriginalContent(id));
    answers = {IDNO};
    toggle();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(naves->IsUserModule()) << "No keeps the module as it was";
    EXPECT_TRUE(naves->HasOriginalContent(id));
    answers = {IDYES};
    toggle();
    EXPECT_TRUE(naves->IsUserModule());
    EXPECT_FALSE(naves->HasOriginalContent(id));
}

TEST_F(ModuleCommandsTest, PickerListsAbbreviationsThenNamesContainingTheText)
{
    auto make = [](const char* abbrev, const char* title) {
        return ModuleTest::MakeModule(mkBook, {}, {{"type", "0"}, {"user", "1"}, {"abbrev", abbrev}, {"title", title}});
    };
    // Traced for "st": STx matches by abbreviation although the case differs, so Alpha leads even
    // though it is second in the pane. "Costly stones" and "Mist" hold a lower-case "st" in their
    // names and follow in pane order. "STONE" holds it only in capitals and its abbreviation is
    // Qu, so it drops out.
    const TModulePtr costly = make("Zed", "Costly stones"), alpha = make("STx", "Alpha"),
                     upper = make("Qu", "STONE"), mist = make("Mi", "Mist");
    panes[0]->SetModules({costly, alpha, upper, mist});
    TSuggestionList items;
    panes[0]->Tabs->PopulatePicker(QStringLiteral("st"), items);
    QStringList lines;
    for (int i = 0; i < items.Count(); ++i)
        lines << items.Strings(i);
    EXPECT_EQ(lines, (QStringList{alpha->GetDisplayNameWithAuthor(), costly->GetDisplayNameWithAuthor(),
                                  mist->GetDisplayNameWithAuthor()}))
        << "abbreviation in any case first, then names holding the text as typed; STONE is not";
}

} // namespace
