// A study pane following the reader on the sample modules: the MHCC commentary following
// verses (an entry spanning the verse, a one-verse entry, a chapter entry, no entry), the
// dictionaries following clicked words (exact and by stems), the link options switching
// it off and catching up when switched on again, the same verse not shown twice, and the
// topic box typed into key by key.
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include "BookFollowFixtures.h"
#include "RvPlainText.h"
#include "RvEditor.h"
#include "TTopicSelectEdit.h"
#include "TfmBookView.h"

using namespace FollowTest;

namespace {

// Drives a real study pane in a host window and checks what it shows after being told of a verse
// or a word. Each test builds a TPane, calls SyncToVerse or SyncToWord, and then compares the
// topic, the topic box and the page text with the calls recorded from the pane's two callbacks.
// Those recordings tell following from mere remembering: LastVerseIndex and LastWord change even
// while linking is off, the recorded lists do not. Several tables reuse one pane for all rows, so
// the order of their rows matters.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// SyncToVerse takes a running verse index, not book, chapter and verse, so the tests write 43, 3,
// 1 for John 3:1 and convert it here.
int VerseIndex(int book, int chapter, int verse)
{
    return BcvToVerseIndex(MakeBcv(book, chapter, verse));
}

// The window is the Qt parent of the pane and deletes it, which is why the pane is a raw pointer
// and the window is declared first. The callbacks capture `this`, so a TPane has to stay where it
// was built.
struct TPane {
    QWidget window;
    TfmBookView* pane = new TfmBookView(&window);
    std::vector<TBCVR> followedRanges;
    QStringList followedWords;

    explicit TPane(const TModulePtr& shown)
    {
        Samples();
        pane->SetModules({Samples().mhcc, Samples().naves, Samples().strongs});
        pane->SelectTab(shown.get());
        // Hooked up only after the first tab is selected, so both lists start empty and hold just
        // what the test itself causes.
        pane->OnCommentaryRefChanged = [this](TfmBookView*, const TBCVR& r) { followedRanges.push_back(r); };
        pane->OnDictionaryWordChanged = [this](TfmBookView*, const QString& w) { followedWords << w; };
        window.resize(700, 500);
        // No layout is set on the window here, so the pane is given the same size by hand.
        pane->resize(700, 500);
        window.show();
        Settle();
    }
    // Asks the module by TopicId instead of reading the topic box, so that the box can be checked
    // against it.
    QString Subject() const { return pane->Module->GetTopicSubject(pane->TopicId).trimmed(); }
    QString ReaderText() const { return RvPlainText::FromDocument(pane->reader->Document()); }
};

TEST(BookFollow, CommentaryFollowsVerses)
{
    const struct {
        const char* name;
        int book, chapter, verse;
        const char* subject;  // nullptr: the page that says there is no entry
    } cases[] = {
        {"an entry spanning the verse", 43, 3, 1, "John 3:1-8"},
        {"a one-verse entry", 1, 1, 31, "Gen 1:31"},
        {"a chapter entry", 3, 19, 5, "Lev 19"},
        {"no entry", 43, 3, 16, nullptr},
    };
    // One pane serves all rows. The row without an entry comes last, when Lev 19 is still shown,
    // so the empty topic box below proves that an earlier subject was cleared.
    TPane p(Samples().mhcc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the size of 1 below counts this sync alone.
        p.followedRanges.clear();
        const int vi = VerseIndex(c.book, c.chapter, c.verse);
        p.pane->SyncToVerse(vi);
        EXPECT_EQ(p.pane->LastVerseIndex, vi);
        ASSERT_EQ(p.followedRanges.size(), 1u);
        // The range reported is that of the verse, not of the entry found: John 3:1 is reported as
        // such although the entry shown is John 3:1-8.
        EXPECT_EQ(p.followedRanges[0], VerseIndexToBcvr(vi));
        if (c.subject) {
            EXPECT_EQ(p.Subject(), QString::fromUtf8(c.subject));
            EXPECT_EQ(p.pane->edtTopics->text(), QString::fromUtf8(c.subject)) << "the topic box names it";
        } else {
            EXPECT_EQ(p.pane->TopicId, 0);
            EXPECT_EQ(p.pane->edtTopics->text(), QString()) << "the box names no earlier topic";
            EXPECT_TRUE(p.ReaderText().contains(Translate("rc_bookview_nocmtentry").trimmed()));
            // The two spaces and the dash begin each line of the list, as in "  - Evening notes"
            // in the next test.
            EXPECT_FALSE(p.ReaderText().contains(QStringLiteral("  - ")))
                << "no other commentary of the pane has an entry to list";
            EXPECT_TRUE(p.ReaderText().contains(Translate("rc_bookview_noothercmts")))
                << "the page says that no other commentary has the verse";
            EXPECT_FALSE(p.ReaderText().contains(Translate("rc_bookview_seeothercmts")))
                << "no heading above an empty list";
        }
    }
}

// A verse the shown commentary has no entry for: the pane's commentaries that have one
// are listed, each with a link to its entry.
TEST(BookFollow, NoEntryPageListsTheCommentariesThatHaveTheVerse)
{
    TPane p(Samples().mhcc);
    // Its one entry is for John 3:16, the verse for which the sample commentary has none.
    const TModulePtr notes = RenderTest::MakeCommentary(
        {{TBCVR{MakeBcv(43, 3, 16), 0}, "{\\rtf1 love\\par}"}},
        {{"type", "2"}, {"title", "Evening notes"}, {"id", "evening"}, {"abbrev", "EVN"}});
    p.pane->SetModules({Samples().mhcc, notes});
    p.pane->SelectTab(Samples().mhcc.get());
    // The notes have nothing for 3:15 either, so the list expected below has to come from the
    // second sync, to 3:16.
    p.pane->SyncToVerse(VerseIndex(43, 3, 15));
    p.pane->SyncToVerse(VerseIndex(43, 3, 16));
    EXPECT_EQ(p.pane->TopicId, 0);
    const QString text = p.ReaderText();
    EXPECT_TRUE(text.contains(Translate("rc_bookview_seeothercmts"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  - Evening notes"))) << text.toStdString();
    EXPECT_FALSE(text.contains(Translate("rc_bookview_noothercmts")));
}

// The rows build on each other: the last one expects AARON because the row before it left that
// topic shown.
TEST(BookFollow, DictionaryFollowsWords)
{
    const struct {
        const char* name;
        bool fuzzy;
        const char* word;
        const char* subject;  // the topic shown afterwards
    } cases[] = {
        {"a name inside a longer subject", true, "Jesus", "JESUS, THE CHRIST"},
        {"a possessive by stems", true, "Aaron's", "AARON"},
        {"without fuzzy matching the shown topic stays", false, "Moses's", "AARON"},
    };
    TPane p(Samples().naves);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the sync, since the option decides whether "Aaron's" may be matched by its
        // stem.
        p.pane->cmdFuzzyMatching->setChecked(c.fuzzy);
        p.pane->SyncToWord(QString::fromUtf8(c.word), false);
        EXPECT_EQ(p.Subject(), QString::fromUtf8(c.subject));
        // Must stop the test here, because last() may not be called on an empty list.
        ASSERT_FALSE(p.followedWords.isEmpty());
        EXPECT_EQ(p.followedWords.last(), QString::fromUtf8(c.word)) << "the word is reported even when not found";
    }
    p.pane->SyncToVerse(VerseIndex(43, 3, 1));
    EXPECT_EQ(p.Subject(), QStringLiteral("AARON")) << "a dictionary does not follow verses";
}

TEST(BookFollow, LinkOptionsOffThenOnCatchesUp)
{
    TPane p(Samples().mhcc);
    QToolButton* link = qobject_cast<QToolButton*>(p.pane->tlbxMain->widgetForAction(p.pane->cmdLinkAction));
    ASSERT_NE(link, nullptr);
    // The button itself switches following off and on; its arrow holds the details.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(4, link->height() / 2));
    ASSERT_FALSE(p.pane->cmdLinkAction->isChecked());

    // With the main switch off the sync still stores the verse, but it calls no callback and
    // leaves the pane without a topic.
    const int vi = VerseIndex(43, 3, 1);
    p.pane->SyncToVerse(vi);
    EXPECT_EQ(p.pane->LastVerseIndex, vi) << "the verse is remembered";
    EXPECT_TRUE(p.followedRanges.empty());
    EXPECT_EQ(p.pane->TopicId, 0);
    // A word is stored as well, although a commentary is the shown module, so that both kinds have
    // something to catch up on.
    p.pane->SyncToWord(QStringLiteral("Jesus"), false);
    EXPECT_EQ(p.pane->LastWord, QStringLiteral("Jesus"));
    EXPECT_TRUE(p.followedWords.isEmpty());

    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(4, link->height() / 2));
    ASSERT_TRUE(p.pane->cmdLinkAction->isChecked());
    EXPECT_EQ(p.Subject(), QStringLiteral("John 3:1-8")) << "switching on shows the entry of the verse";
    // Switching on passes on the stored word too, not only the verse that the shown commentary
    // needs.
    EXPECT_EQ(p.followedWords, QStringList{QStringLiteral("Jesus")});

    // Commentaries unlinked: verses are remembered, not followed.
    p.pane->cmdLinkCmt->trigger();
    ASSERT_FALSE(p.pane->cmdLinkCmt->isChecked());
    // Gen 1:31 has an entry of its own in this commentary, so an unchanged subject means that the
    // verse was not followed, not that nothing was found.
    p.pane->SyncToVerse(VerseIndex(1, 1, 31));
    EXPECT_EQ(p.Subject(), QStringLiteral("John 3:1-8"));
    EXPECT_EQ(p.pane->LastVerseIndex, VerseIndex(1, 1, 31));

    // Linking even when inactive changes nothing else.
    p.pane->cmdLinkEvenIfInactive->trigger();
    EXPECT_TRUE(p.pane->GetLinkEvenIfInactive());
    EXPECT_TRUE(p.pane->cmdLinkAction->isChecked());
    EXPECT_FALSE(p.pane->cmdLinkCmt->isChecked());
    EXPECT_TRUE(p.pane->cmdLinkDct->isChecked());
    // The commentary stays unlinked even for an active pane, because its own option is off. The
    // dictionary is linked for an inactive one, because its option is on and linking when inactive
    // was just allowed.
    EXPECT_FALSE(p.pane->IsLinkedFor(Samples().mhcc.get(), true));
    EXPECT_TRUE(p.pane->IsLinkedFor(Samples().naves.get(), false));
}

TEST(BookFollow, TheSameVerseIsShownOnceUntilTheUserMovesAway)
{
    TPane p(Samples().mhcc);
    const int vi = VerseIndex(43, 3, 1);
    p.pane->SyncToVerse(vi);
    p.pane->SyncToVerse(vi);
    EXPECT_EQ(p.followedRanges.size(), 1u) << "the same verse again changes nothing";
    // 3:2 lies in the same entry, John 3:1-8, so the topic stays the same. It is counted because
    // the verse is what gets compared, and that has changed.
    p.pane->SyncToVerse(VerseIndex(43, 3, 2));
    EXPECT_EQ(p.followedRanges.size(), 2u) << "another verse of the same entry is followed";
    p.pane->SyncToVerse(VerseIndex(43, 3, 2));
    EXPECT_EQ(p.followedRanges.size(), 2u);

    // Shows another topic without a sync. The verse last followed is still 3:2, but it no longer
    // belongs to the topic on show, so the next sync must not be skipped as a repeat.
    p.pane->ShowTopic(p.pane->Module->GetFirstTopicId());
    p.pane->SyncToVerse(VerseIndex(43, 3, 2));
    EXPECT_EQ(p.followedRanges.size(), 3u);
    EXPECT_EQ(p.Subject(), QStringLiteral("John 3:1-8")) << "after the user moved away the verse is followed again";
}

TEST(BookFollow, TopicBoxTypedKeyByKeyShowsTheTopic)
{
    TPane p(Samples().naves);
    p.pane->edtTopics->setFocus();
    // Typed in lower case: the topic is found all the same, and the box then takes the spelling of
    // the subject.
    QTest::keyClicks(p.pane->edtTopics, QStringLiteral("love"));
    QTest::keyClick(p.pane->edtTopics, Qt::Key_Return);
    Settle();
    EXPECT_EQ(p.Subject(), QStringLiteral("LOVE"));
    EXPECT_EQ(p.pane->edtTopics->text(), QStringLiteral("LOVE"));
}

TEST(BookFollow, BcvButtonsStepBetweenVerseChapterAndBook)
{
    TPane p(Samples().mhcc);
    // Book 57 is Philemon, and verse 10 falls inside the entry for 1:8-14.
    p.pane->SyncToVerse(VerseIndex(57, 1, 10));
    ASSERT_EQ(p.Subject(), QStringLiteral("Phlm 1:8-14"));
    TTopicSelectEdit* box = p.pane->TopicSelector();
    ASSERT_TRUE(box->BcvButtonsShown());
    // The right text margin is the room kept for the buttons inside the box, so at least 80 pixels
    // must remain beside it for the subject.
    EXPECT_GE(box->width() - box->textMargins().right(), 80) << "the buttons take no room from the text";
    QTest::mouseClick(box->BcvButton(TopicSelect::bcvBook), Qt::LeftButton);
    EXPECT_EQ(p.Subject(), QStringLiteral("Phlm"));
    // The book entry names no verse, yet V stays enabled, since there is still a starting verse to
    // go back to.
    EXPECT_TRUE(box->BcvButton(TopicSelect::bcvVerse)->isEnabled());
    QTest::mouseClick(box->BcvButton(TopicSelect::bcvChapter), Qt::LeftButton);
    EXPECT_EQ(p.Subject(), QStringLiteral("Phlm 1"));
    QTest::mouseClick(box->BcvButton(TopicSelect::bcvVerse), Qt::LeftButton);
    EXPECT_EQ(p.Subject(), QStringLiteral("Phlm 1:8-14")) << "V returns to the entry the user started from";
}

TEST(BookFollow, GroupingChangedInOnePaneRebuildsTheOther)
{
    TPane a(Samples().naves), b(Samples().naves);
    // The grouping belongs to the module, which both panes share, so it is saved here and put back
    // at the end.
    const int before = Samples().naves->TreeMode;
    a.pane->RebuildTopicsTree(2, false);
    ASSERT_EQ(Samples().naves->TreeMode, 2);
    // The module has already changed, but each pane keeps the grouping its own tree was built with
    // until SyncTreeMode compares the two.
    EXPECT_NE(b.pane->ShownTreeMode, 2);
    b.pane->SyncTreeMode();
    EXPECT_EQ(b.pane->ShownTreeMode, 2);
    a.pane->RebuildTopicsTree(before, false);
    b.pane->SyncTreeMode();
    EXPECT_EQ(b.pane->ShownTreeMode, before);
}

} // namespace
