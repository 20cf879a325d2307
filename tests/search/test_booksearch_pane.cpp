// The book search pane on real widgets: typing and Enter run a search over the scope,
// the results tree, choosing and clearing hits, the options popup and the settings.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include "BookSearchFixture.h"
#include "ITipsWindow.h"
#include "RvDocument.h"
#include "zvMarkSearch.h"
#include "zvStartup.h"
#include "TBookSearchLook.h"
#include "TBookSearchResultsModel.h"
#include "TTntMemIniFile.h"
#include "zvColor.h"
#include "TfmBookSearch.h"
#include "TfmBookSearchOptions.h"
#include "zvSettings.h"

using namespace BookSearchTest;

namespace {

// Shared setup for the tests below. The pane reaches the outside only through its two callbacks
// and the recorded services: it asks for a module and gets current, and each selection or clear it
// reports lands in chosen. Because search and services are declared before pane, they are
// destroyed after it.
class BookSearchPane : public ::testing::Test {
protected:
    SearchTest::TSearchLibrary search;
    void SetUp() override
    {
        // The configuration is opened only if no earlier test has done so, so it is shared by the
        // tests of one process.
        if (!GetConfig())
            OpenConfig();
        pane = std::make_unique<TfmBookSearch>();
        pane->resize(400, 500);
        // The callback reads current at the moment the pane asks, so a test may set the module
        // after SetUp. Left null, it stands for having no current module.
        pane->OnGetCurrentModule = [this](TModulePtr& m) { m = current; };
        // The parameters may be null, as a report need not come from a search hit. An empty word
        // list is stored then, so a clear leaves an entry in chosen just as a hit does.
        pane->OnTopicSelect = [this](QObject*, const TModulePtr& m, const TSearchParams* p, const QString&,
                                     int32_t topic) {
            chosen.push_back({m, p ? p->Words : QStringList(), topic});
        };
        pane->show();
        // A widget has the focus only inside the active window, so without this the setFocus calls
        // and the hasFocus check would not work.
        QApplication::setActiveWindow(pane.get());
    }
    void TearDown() override
    {
        // An open menu is a top-level widget and would stay the active popup, taking the input
        // meant for the next test. This runs before the fixture's members, the pane among them,
        // are destroyed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
    }
    // Types the text key by key into the input box and presses Enter.
    void TypeAndEnter(const QString& text)
    {
        pane->rvInput->setFocus();
        // The box is emptied first so that a second call in the same test does not append to the
        // earlier text.
        pane->rvInput->clear();
        QTest::keyClicks(pane->rvInput, text);
        QTest::keyClick(pane->rvInput, Qt::Key_Return);
    }
    // With child left at -1 the text of the top-level row is returned. Otherwise the root index
    // becomes the parent, so RowText(0, 0) is the first hit under the first module.
    QString RowText(int root, int child = -1) const
    {
        QAbstractItemModel* m = pane->vt->model();
        QModelIndex i = m->index(root, 0);
        if (child >= 0)
            i = m->index(child, 0, i);
        return i.data().toString();
    }
    struct TChosen {
        TModulePtr module;
        QStringList words;
        int32_t topic;
    };
    ModuleTest::TServicesRecorder services{IDOK};
    std::unique_ptr<TfmBookSearch> pane;
    TModulePtr current;
    std::vector<TChosen> chosen;
};


} // namespace

TEST_F(BookSearchPane, WithoutACurrentModuleTheScopeMenuOpens)
{
    pane->BuildScopeMenu();
    QAction* item = pane->popupSearchWhat->findChild<QAction*>("cmdSWCurMod");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "No current module");
    EXPECT_FALSE(item->isEnabled());

    // With no module to search, Enter must end in the message and the opened menu, and leave the
    // results empty.
    TypeAndEnter("grace");
    EXPECT_EQ(services.messages, QStringList{"Please, choose the book(s) you want to search."});
    EXPECT_TRUE(pane->popupSearchWhat->isVisible()) << "the scope menu opens";
    EXPECT_TRUE(pane->Results.empty());
}

TEST_F(BookSearchPane, EnterSearchesTheCurrentModuleAndAHitIsHandedOn)
{
    // The empty settings make LoadSettings fall back to its own defaults. They differ from those
    // of a newly made pane: any word here, all words in a pane that has loaded nothing.
    TTntMemIniFile ini;
    pane->LoadSettings(ini, "tlbx._book_search_view_1");  // nothing saved: any word, ignore case, contents
    EXPECT_EQ(pane->SearchType, TBookSearchOptions::AnyWord);
    // The module is set before the menu is built, because the item's caption is taken from it at
    // that time.
    current = OpenSampleCopies().naves;
    pane->BuildScopeMenu();
    EXPECT_EQ(pane->popupSearchWhat->findChild<QAction*>("cmdSWCurMod")->text(), "Current module: Nave's");

    TypeAndEnter("grace");
    ASSERT_EQ(pane->Results.size(), 1u);
    // The tree must mirror this entry: one module row whose caption carries the count, with 20
    // child rows in the order of TopicIds, so child 0 is TopicIds[0].
    EXPECT_EQ(pane->Results[0].TopicIds.size(), 20u);
    EXPECT_EQ(pane->vt->model()->rowCount(), 1);
    EXPECT_EQ(RowText(0), "Nave's [20 matches]");
    EXPECT_EQ(pane->vt->model()->rowCount(pane->vt->model()->index(0, 0)), 20);
    EXPECT_EQ(pane->lblInfo->text(), "Found 20 matches in [Nave's]");
    EXPECT_TRUE(pane->vt->hasFocus()) << "the tree takes the focus after a search with hits";

    // Down from the module row chooses the first hit: the main window gets it.
    QTest::keyClick(pane->vt, Qt::Key_Down);
    // Running the search leaves one entry and choosing the hit adds the second. A single Down is
    // enough because the module row is the current one after a search. The assertion also guards
    // the reads of chosen[1] below.
    ASSERT_EQ(chosen.size(), 2u) << "the clear before the run, then the hit";
    EXPECT_EQ(chosen[1].module, current);
    EXPECT_EQ(chosen[1].words, QStringList{"grace"});
    EXPECT_EQ(chosen[1].topic, pane->Results[0].TopicIds[0]);
    EXPECT_EQ(RowText(0, 0), current->GetTopicSubject(chosen[1].topic));

    // Clear empties the results and the input and tells the main window (no module).
    QTest::mouseClick(pane->tlbxSearch->widgetForAction(pane->cmdClear), Qt::LeftButton);
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_EQ(pane->vt->model()->rowCount(), 0);
    EXPECT_TRUE(pane->rvInput->text().isEmpty());
    // The last report must carry a null module, which is how the receiver tells a clear from a
    // chosen hit.
    EXPECT_EQ(chosen.back().module, nullptr);
}

TEST_F(BookSearchPane, AnInvalidExpressionIsReportedBeforeTheRun)
{
    current = OpenSampleCopies().strongs;
    pane->SearchType = TBookSearchOptions::RegularExpression;
    // The open parenthesis is never closed, so the pattern cannot compile. The check must come
    // before the clear that starts a run, or chosen would hold an entry.
    TypeAndEnter("grac(e");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].startsWith("The regular expression is not valid: ")) << services.messages[0].toStdString();
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_TRUE(chosen.empty()) << "nothing was run, not even the clear";

    // After the refusal the same pane must still search. The pattern needs a word boundary after
    // the e, so it finds "grace" but not "graces".
    TypeAndEnter("gr[aeiou]ce\\b");
    ASSERT_EQ(pane->Results.size(), 1u);
    EXPECT_FALSE(pane->Results[0].TopicIds.empty());
}

TEST_F(BookSearchPane, OptionsWithNeitherPartChosenOpenAgain)
{
    QTest::mouseClick(pane->tlbxSearch->widgetForAction(pane->cmdOptions), Qt::LeftButton);
    TfmBookSearchOptions* options = pane->fpSearchOptions.get();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    EXPECT_TRUE(options->optAll->isChecked()) << "a new pane searches all words";
    QTest::mouseClick(options->optPhrase, Qt::LeftButton);
    QTest::mouseClick(options->chkWholeWords, Qt::LeftButton);
    // Content is on and subjects off at the start, so this one click leaves nothing to search.
    QTest::mouseClick(options->chkSearchContent, Qt::LeftButton);  // both parts off now
    QTest::mouseClick(options->lnkClose, Qt::LeftButton);
    EXPECT_EQ(services.messages, QStringList{"Please, choose what to search: subjects, topic content or both."});
    // Pending events are run before the check, so that a reopening left to the event loop has
    // taken place.
    QCoreApplication::processEvents();
    EXPECT_TRUE(options->isVisible()) << "the options open again";
    // The refused close has still carried the other choices over to the pane.
    EXPECT_EQ(pane->SearchType, TBookSearchOptions::Phrase);
    EXPECT_TRUE(pane->WholeWords);

    // Space switches the subjects part on, so one part is chosen and the close goes through. The
    // message count stays at 1, the earlier refusal.
    QTest::keyClick(options->chkSearchSubjects, Qt::Key_Space);
    QTest::mouseClick(options->lnkClose, Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    EXPECT_TRUE(pane->SearchSubjects);
    EXPECT_FALSE(pane->SearchContent);
    EXPECT_EQ(services.messages.size(), 1);
}

// A pane too narrow for its tool bar keeps the cut-off commands behind the "»" button: a
// click on it opens a menu, and a command chosen there runs.
TEST_F(BookSearchPane, NarrowPaneReachesItsCommandsThroughTheOverflowButton)
{
    int newWindows = 0;
    pane->OnNewWindow = [&](QObject*) { ++newWindows; };
    QToolBar* tools = pane->tlbxSearch;
    QWidget* overflow = nullptr;
    // The width at which the bar overflows depends on style and fonts, so the pane is narrowed
    // step by step. The loop stops at the first width that shows Qt's extension button and hides
    // the New window button. Events are processed each time so that the layout follows the new
    // size.
    for (int width : {300, 200, 150, 110, 80, 60}) {
        pane->resize(width, 500);
        QCoreApplication::processEvents();
        overflow = tools->findChild<QWidget*>("qt_toolbar_ext_button");
        if (overflow && overflow->isVisible() && !tools->widgetForAction(pane->cmdNewWindow)->isVisible())
            break;
    }
    ASSERT_TRUE(overflow && overflow->isVisible()) << "the pane is narrow enough to cut the tool bar";
    ASSERT_TRUE(overflow->isEnabled()) << "the overflow button is not a dead end";

    // The menu runs its own loop: it is looked at, and New window chosen, from inside it.
    QStringList shown;
    QObject inThisTest;  // a menu that never shows leaves no timer behind
    // The timer must be started before the click, which does not return while the menu is open.
    // Its context object cancels it when the test ends, because the lambda refers to local
    // variables.
    QTimer::singleShot(100, &inThisTest, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            shown << a->text();
        if (menu->actions().contains(pane->cmdNewWindow)) {
            menu->setActiveAction(pane->cmdNewWindow);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            // Without the command the menu is closed, as otherwise its loop would not end and the
            // test would hang.
            menu->close();
        }
    });
    QTest::mouseClick(overflow, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.contains(pane->cmdNewWindow->text())) << shown.join(", ").toStdString();
    EXPECT_EQ(newWindows, 1) << "New window chosen from the menu";
}

TEST_F(BookSearchPane, SettingsRoundTripAndAnEmptyBoxKeepsTheFont)
{
    TTntMemIniFile ini;
    const QString section = "tlbx._book_search_view_3";
    ini.WriteString(section, "dsv.phrase.font", "Serif,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1");
    pane->SearchType = TBookSearchOptions::Phrase;
    pane->WholeWords = true;
    pane->ScopeKind = TfmBookSearch::skSavedSet;
    pane->SavedSetName = "Mine";
    pane->SaveSettings(ini, section);
    // The default "x" tells a key that was written empty from one that is missing, which would
    // read back as "x". The font entry seeded above must come through this save unchanged.
    EXPECT_EQ(ini.ReadString(section, "dsv.phrase", "x"), "");
    EXPECT_EQ(ini.ReadString(section, "dsv.phrase.font", ""), "Serif,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1");

    pane->rvInput->setText("love of god");
    pane->SaveSettings(ini, section);
    // The settings are read into a second pane, which starts with all words, so the phrase mode
    // and the rest can only have come from the settings.
    TfmBookSearch other;
    other.LoadSettings(ini, section);
    EXPECT_EQ(other.SectionName, section);
    EXPECT_EQ(other.GetInputText(), "love of god");
    EXPECT_EQ(other.SearchType, TBookSearchOptions::Phrase);
    EXPECT_TRUE(other.WholeWords);
    EXPECT_EQ(other.ScopeKind, TfmBookSearch::skSavedSet);
    EXPECT_EQ(other.SavedSetName, "Mine");
}

TEST_F(BookSearchPane, ClearingResultsOfAnotherModuleLeavesThePaneAlone)
{
    const TSampleModules s = OpenSampleCopies();
    current = s.naves;
    TypeAndEnter("grace");
    ASSERT_EQ(pane->Results.size(), 1u);
    // This module has no results in the pane, so both the hits and the typed text must stay. The
    // same call with the searched module below empties both.
    pane->ClearResultsOfModule(s.strongs.get());
    EXPECT_EQ(pane->Results.size(), 1u);
    EXPECT_EQ(pane->rvInput->text(), "grace");
    pane->ClearResultsOfModule(s.naves.get());
    EXPECT_TRUE(pane->Results.empty());
    EXPECT_TRUE(pane->rvInput->text().isEmpty());
}

namespace {

// The popup tips window as the pane sees it: what it was asked to show, with the content
// rendered into a document of its own.
class TRecordingTips final : public ITipsWindow {
public:
    bool IsAvailable() const override { return true; }
    RvDocument& HiddenDocument() override { return document; }
    void PrepareContent(int kind) override { preparedKind = kind; }
    void ShowAt(QWidget* control) override { shownAt = control; ++shows; }
    // HideTip does nothing here, so the window counts as visible from the first ShowAt onwards.
    bool IsVisible() const override { return shows > 0; }
    void HideTip() override {}
    // Compares with the pair last given to SetTopicContent, which lets a caller find out that a
    // topic is already held.
    bool HoldsTopic(const TModule* m, int32_t topic) const override { return m == module && topic == topicId; }
    void SetTopicContent(TModule* m, int32_t topic) override
    {
        module = m;
        topicId = topic;
    }
    void SetPendingAnchor(const QString&) override {}
    void SetJumpHandler(TJumpHandler) override {}

    RvDocument document;
    // The value -1 means that PrepareContent has not been called.
    int preparedKind = -1;
    QWidget* shownAt = nullptr;
    int shows = 0;
    const TModule* module = nullptr;
    int32_t topicId = 0;
};

} // namespace

TEST_F(BookSearchPane, PointerOnAHitPreviewsItsTopicWithTheWordsMarked)
{
    // A function-local static is initialised once per process, so repeating the test does not run
    // InitGlobals again.
    static const bool started = [] {
        InitGlobals();  // fonts and styles the topic renderer uses
        return true;
    }();
    (void)started;
    TRecordingTips tips;
    ZvTest::Provide<ITipsWindow>(&tips);
    current = OpenSampleCopies().naves;
    TypeAndEnter("grace");
    ASSERT_EQ(pane->Results.size(), 1u);
    const QModelIndex hit = pane->vt->model()->index(0, 0, pane->vt->model()->index(0, 0));
    // The row is scrolled into view and events are processed first, so that its rectangle lies
    // inside the viewport. The assertion below then proves that a point in it really belongs to
    // the hit.
    pane->vt->scrollTo(hit);
    QCoreApplication::processEvents();
    const QRect row = pane->vt->visualRect(hit);
    ASSERT_EQ(pane->vt->indexAt(row.center()), hit) << row.x() << "," << row.y() << " " << row.width() << "x" << row.height();
    // Eight pixels from the left edge puts the pointer on the label and not on the empty part of
    // the row, which shows no preview.
    QTest::mouseMove(pane->vt->viewport(), row.topLeft() + QPoint(8, row.height() / 2));
    ZvTest::Provide<ITipsWindow>(nullptr);
    ASSERT_EQ(tips.shows, 1);
    EXPECT_EQ(tips.preparedKind, 1) << "a module topic";
    EXPECT_EQ(tips.topicId, pane->Results[0].TopicIds[0]);
    int marked = 0;
    const RvPart& main = tips.document.Main();
    // A marked word must be an item of its own: the whole text of each tagged item, apart from
    // case, is the searched word. The count guards against a loop that found no tag at all.
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Item(i).tag.contains(MarkSearch::Mark)) {
            ++marked;
            EXPECT_EQ(main.Item(i).text.toLower(), "grace");
        }
    EXPECT_GT(marked, 0);

    // The same topic again is not rendered again; far right of the label shows nothing.
    QTest::mouseMove(pane->vt->viewport(), row.topLeft() + QPoint(10, row.height() / 2));
    QTest::mouseMove(pane->vt->viewport(), QPoint(pane->vt->viewport()->width() - 2, row.center().y()));
    EXPECT_EQ(tips.shows, 1);
}

// The current-module scope item reads in its module's kind colour; a selected result row's
// shade is its own, darkened by 20.
TEST_F(BookSearchPane, ScopeItemInTheKindColourAndTheSelectedRowDarkened)
{
    auto* menu = qobject_cast<TTextColorMenu*>(pane->popupSearchWhat);
    ASSERT_NE(menu, nullptr);
    pane->BuildScopeMenu();
    QAction* none = pane->popupSearchWhat->findChild<QAction*>("cmdSWCurMod");
    // An invalid colour means that the item has no colour of its own.
    EXPECT_FALSE(TTextColorMenu::ItemTextColor(none).isValid()) << "no module: the menu's own colours";

    current = OpenSampleCopies().naves;
    pane->BuildScopeMenu();
    // The item is looked up again after the rebuild instead of relying on the pointer found before
    // it.
    QAction* item = pane->popupSearchWhat->findChild<QAction*>("cmdSWCurMod");
    const QColor kind = ToQColor(current->GetKindColor());
    EXPECT_EQ(menu->ItemStyleOption(item).palette.color(QPalette::Active, QPalette::Text), kind);
    EXPECT_EQ(menu->ItemStyleOption(item).palette.color(QPalette::Active, QPalette::ButtonText), kind);
    QAction* study = pane->popupSearchWhat->findChild<QAction*>("cmdSWCurModsOfBKV");
    EXPECT_NE(menu->ItemStyleOption(study).palette.color(QPalette::Active, QPalette::Text), kind)
        << "the other items keep the menu's colour";

    struct TCase {
        const char* name;
        QColor row, selected;
    };
    // Each channel loses 20 by itself and stops at 0. In the last case 10 and 19 both become 0,
    // while 30 becomes 10.
    const TCase shades[] = {
        {"odd row shade", QColor(235, 235, 235), QColor(215, 215, 215)},
        {"New Testament comment", QColor(255, 249, 249), QColor(235, 229, 229)},
        {"near black never below 0", QColor(10, 30, 19), QColor(0, 10, 0)},
    };
    for (const TCase& c : shades)
        EXPECT_EQ(TSelectedRowDelegate::SelectedColor(c.row), c.selected) << c.name;
}
