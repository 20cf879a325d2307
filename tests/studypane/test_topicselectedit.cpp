// The topic box on the sample modules: suggestions while typing key by key (subjects of a
// dictionary, entries of a typed reference in a commentary), Enter choosing one, the
// drop-down topics tree with its size kept in the Bible pane's section, and the B, C, V
// buttons stepping between verse, chapter and book comments.
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include "BookFollowFixtures.h"
#include "TTopicSelectEdit.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfrmBookTopics.h"
#include "zvTopicTreeModes.h"

using namespace FollowTest;
using namespace TopicSelect;

namespace {

// Types into and clicks on the topic box as a user would, then checks the suggestions, the ids it
// reports and the state of its buttons. A TBox loads the module's topics, hands the module to the
// box, shows and focuses it, and collects the ids passed to its callback. Settle runs the event
// loop where a result may depend on queued events. Entry looks up the expected ids in the
// commentary itself, so no id is written into the tests. The last test needs no widget: it feeds
// the topic and range from one BcvStep into the next.
void Settle()
{
    // A fixed number of passes gives events posted during one pass another chance to run. Nothing
    // here waits for a timer that is not yet due.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct TBox {
    QWidget window;
    // The window is the parent and deletes the edit box. It must be declared first, because this
    // initialiser takes its address.
    TTopicSelectEdit* edit = new TTopicSelectEdit(&window);
    std::vector<int32_t> chosen;

    explicit TBox(const TModulePtr& module)
    {
        // The box lists the topics the pane loaded for the module it shows; an earlier
        // test may have closed the shared sample module.
        if (module && !module->TopicsLoaded())
            module->LoadTopics(TopicTreeModes::StoredMode(*module));
        edit->setGeometry(0, 0, 220, 24);
        edit->SetModule(module);
        // The lambda keeps this, so a TBox must stay at one address; its QWidget member already
        // forbids copying.
        edit->OnTopicChosen = [this](int32_t id) { chosen.push_back(id); };
        window.resize(400, 300);
        window.show();
        // Keyboard focus only reaches a widget in the active window, so showing and activating
        // come before setFocus.
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        Settle();
    }
    QStringList Suggestions() const { return edit->Items().Texts(); }
};

TModule& Mhcc()
{
    return *Samples().mhcc;
}

// Finds the comment whose range is exactly the one asked for. A lastVerse of 0 gives an end of 0,
// as used for chapter comments (57, 1, 0, 0) and book comments (57, 0, 0, 0); Entry(57, 1, 8, 14)
// asks for verses 8 to 14 of chapter 1.
int32_t Entry(int book, int chapter, int firstVerse, int lastVerse)
{
    const TBCVR range{MakeBcv(book, chapter, firstVerse), lastVerse ? MakeBcv(book, chapter, lastVerse) : 0};
    return static_cast<TCommentary&>(Mhcc()).FindExactComment(range);
}

TEST(TopicSelectEdit, TypingOffersTopicsAndEnterChoosesOne)
{
    const struct {
        const char* name;
        TModulePtr module;
        const char* typed;
        const char* first;  // the first suggestion, chosen by Enter
    } cases[] = {
        {"dictionary subject prefix", Samples().naves, "lov", "LOVE"},
        {"commentary chapter reference, the usual reading first", Samples().mhcc, "Jn 3", "John 3:1-8"},
        {"commentary verse reference", Samples().mhcc, "Phm 1:8", "Phlm 1:8-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each row, so chosen starts empty and must hold exactly one id after Enter.
        TBox box(c.module);
        QTest::keyClicks(box.edit, QString::fromUtf8(c.typed));
        EXPECT_TRUE(box.edit->PopupVisible());
        ASSERT_FALSE(box.Suggestions().isEmpty());
        EXPECT_EQ(box.Suggestions().first().trimmed(), QString::fromUtf8(c.first));
        QTest::keyClick(box.edit, Qt::Key_Return);
        Settle();
        ASSERT_EQ(box.chosen.size(), 1u);
        // Looking the id up in the module proves that the suggestion's text and the reported id
        // belong to the same topic.
        EXPECT_EQ(c.module->GetTopicSubject(box.chosen[0]).trimmed(), QString::fromUtf8(c.first));
    }
}

TEST(TopicSelectEdit, InnerMatchesFollowAHeaderThatChoosesNothing)
{
    TBox box(Samples().naves);
    QTest::keyClicks(box.edit, QStringLiteral("christ"));
    Settle();
    // indexOf gives -1 when the header is missing and 0 when no subject begins with the text, so
    // the check for more than 0 rules out both.
    const int header = int(box.Suggestions().indexOf(Translate("rc_bookview_inline_matches")));
    ASSERT_GT(header, 0) << "subjects beginning with the text come first";
    EXPECT_TRUE(box.Suggestions().contains(QStringLiteral("JESUS, THE CHRIST")));
    // At most header + 1 presses, enough to get there even if no row is current at first. The
    // bound keeps the test from looping forever when Down does not move the list.
    for (int i = 0; i <= header && box.edit->ListBox()->currentRow() != header; ++i)
        QTest::keyClick(box.edit, Qt::Key_Down);
    ASSERT_EQ(box.edit->ListBox()->currentRow(), header);
    QTest::keyClick(box.edit, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(box.chosen.empty());
    EXPECT_TRUE(box.edit->text().isEmpty()) << "choosing the header clears the box";
}

TEST(TopicSelectEdit, NoModuleOffersNothing)
{
    TBox box(nullptr);
    QTest::keyClicks(box.edit, QStringLiteral("love"));
    Settle();
    EXPECT_TRUE(box.Suggestions().isEmpty());
    EXPECT_EQ(box.edit->text(), QStringLiteral("love")) << "typing is never lost";
}

TEST(TopicSelectEdit, DropDownTreeChoosesARowAndKeepsItsSize)
{
    // The callbacks below refer to ini and context, so both are declared before the box and
    // outlive it.
    TTntMemIniFileEx ini;
    QString context;
    TBox box(Samples().naves);
    box.edit->Settings = [&] { return &ini; };
    box.edit->OnGetBibleContext = [&] { return context; };
    box.edit->SetShownTopic(0);

    // Without a Bible pane to answer, the drop-down has its designed size and stores nothing.
    QTest::mouseClick(box.edit->TreeButton(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(box.edit->TreeShowing());
    // The same pointer is used after the tree has been closed and opened again, which relies on
    // the box keeping one form.
    TfrmBookTopics* form = box.edit->TopicsForm();
    EXPECT_EQ(form->fmBookTopics->Module(), Samples().naves);
    EXPECT_EQ(form->height(), TfrmBookTopics::ClientHeight);
    box.edit->CloseTree();
    Settle();
    EXPECT_TRUE(ini.ReadSections().isEmpty());

    context = QStringLiteral("tlbx._bible_view_1");
    ini.WriteInteger(context, QStringLiteral("bkv.topics.popup.width"), 320);
    ini.WriteInteger(context, QStringLiteral("bkv.topics.popup.height"), 240);
    QTest::mouseClick(box.edit->TreeButton(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(box.edit->TreeShowing());
    EXPECT_EQ(form->size(), QSize(320, 240));

    TTopicTreeView* vt = form->fmBookTopics->vt;
    const QModelIndex row = vt->model()->index(2, 0);
    const QRect rect = vt->visualRect(row);
    // visualRect is in viewport coordinates, so the click must go to the viewport and not to the
    // view.
    QTest::mouseClick(vt->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    Settle();
    ASSERT_EQ(box.chosen.size(), 1u);
    EXPECT_EQ(box.chosen[0], form->fmBookTopics->Model()->TopicId(row));
    EXPECT_FALSE(box.edit->TreeShowing());
    EXPECT_EQ(ini.ReadInteger(context, QStringLiteral("bkv.topics.popup.width"), 0), 320);
}

TEST(TopicSelectEdit, BcvButtonsShowOnlyForCommentaries)
{
    TBox box(Samples().naves);
    box.edit->ShowBcvButtons(true);
    EXPECT_FALSE(box.edit->BcvButtonsShown());
    // The earlier request to show the buttons is remembered: they appear with the commentary
    // without a second call.
    box.edit->SetModule(Samples().mhcc);
    EXPECT_TRUE(box.edit->BcvButtonsShown());
    box.edit->ShowBcvButtons(false);
    EXPECT_FALSE(box.edit->BcvButtonsShown());
    box.edit->ShowBcvButtons(true);

    int pressed = 0;
    box.edit->OnBcvClick = [&](int b) { pressed = b; };
    // The entry at 57 1:8-14 has a chapter comment, so C is enabled; a disabled button would
    // ignore the click.
    box.edit->UpdateBcvButtons(Entry(57, 1, 8, 14), {});
    QTest::mouseClick(box.edit->BcvButton(bcvChapter), Qt::LeftButton);
    EXPECT_EQ(pressed, bcvChapter);
    // The buttons read B C V from left to right.
    EXPECT_LT(box.edit->BcvButton(bcvBook)->x(), box.edit->BcvButton(bcvChapter)->x());
    EXPECT_LT(box.edit->BcvButton(bcvChapter)->x(), box.edit->BcvButton(bcvVerse)->x());
}

TEST(TopicSelectEdit, BcvButtonsEnabledByTheCommentsThatExist)
{
    const struct {
        const char* name;
        int32_t topic;
        bool b, c, v;
    } cases[] = {
        {"verse entry of a book with book and chapter comments", Entry(57, 1, 8, 14), true, true, true},
        {"verse entry without book or chapter comments", Entry(43, 3, 1, 8), false, false, true},
        {"chapter comment", Entry(57, 1, 0, 0), true, true, false},
        {"no topic", 0, false, false, false},
    };
    TBox box(Samples().mhcc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One box serves all rows, so each row also checks that the state of the row before is
        // replaced: the second must switch off the B and C that the first switched on.
        box.edit->UpdateBcvButtons(c.topic, {});
        EXPECT_EQ(box.edit->BcvButton(bcvBook)->isEnabled(), c.b);
        EXPECT_EQ(box.edit->BcvButton(bcvChapter)->isEnabled(), c.c);
        EXPECT_EQ(box.edit->BcvButton(bcvVerse)->isEnabled(), c.v);
    }
}

TEST(TopicSelectEdit, BcvStepsOutAndBackToTheVerse)
{
    auto& mhcc = static_cast<TCommentary&>(Mhcc());
    const int32_t verse = Entry(57, 1, 8, 14);
    // Only the first step gets this as the current range. Later steps pass that argument empty and
    // hand on SelectorRange, so their target has to come from the remembered range.
    const TBCVR verseRange = mhcc.GetTopicVerseRange(verse);

    // B from the verse entry: the book comment, remembering the verse range.
    TBcvStep step = BcvStep(mhcc, bcvBook, verse, {}, verseRange);
    EXPECT_EQ(step.TopicId, Entry(57, 0, 0, 0));
    EXPECT_EQ(step.SelectorRange, verseRange);
    // C from there: the chapter of the remembered verse, which stays remembered.
    step = BcvStep(mhcc, bcvChapter, step.TopicId, step.SelectorRange, {});
    EXPECT_EQ(step.TopicId, Entry(57, 1, 0, 0));
    EXPECT_EQ(step.SelectorRange, verseRange);
    // V: back to the entry the user started from.
    step = BcvStep(mhcc, bcvVerse, step.TopicId, step.SelectorRange, {});
    EXPECT_EQ(step.TopicId, verse);

    EXPECT_EQ(BcvStep(mhcc, bcvVerse, verse, {}, verseRange).TopicId, 0) << "V needs a remembered range";
    EXPECT_EQ(BcvStep(mhcc, bcvBook, Entry(43, 3, 1, 8), {}, {}).TopicId, 0) << "John has no book comment";
}

} // namespace
