// Managing the topics of the user's own modules through the pane's commands and their
// dialogs, driven by keys: a new dictionary topic, a renamed one, a commentary entry
// moved to another verse (refused where an entry already stands), and the topics tree of
// one's own book following new, sub- and deleted topics at once.
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include "EditFixture.h"
#include "TDictionary.h"
#include "TTopicTreeModel.h"
#include "TfmBookTopics.h"
#include "TfrmNewComment.h"
#include "TfrmNewDctEntry.h"
#include "TfrmUpdateSubject.h"
#include "zvSafeFormat.h"

using namespace EditTest;

namespace {

// Runs the keys in the dialog once its modal loop is running.
template <typename Dialog>
void WhenShown(const std::function<void(Dialog*)>& keys)
{
    // Queue this before triggering the command: a modal dialog keeps the command from returning
    // until it closes, and the zero timer fires inside that dialog's own event loop. The keys are
    // captured by value because the function object passed in may be gone by then.
    QTimer::singleShot(0, [keys] {
        Dialog* d = Dialog::EnsureCreated();
        QApplication::setActiveWindow(d);
        keys(d);
        // Keys that did not close it fail the test instead of leaving it open for ever.
        if (d->isVisible())
            d->reject();
    });
}

class BookViewTopicsTest : public EditFixture {
protected:
    void TearDown() override
    {
        // The dialogs are shared instances that would carry typed text and chosen options into the
        // next test, so they are freed before the base fixture tears down.
        TfrmNewComment::FreeInstance();
        TfrmNewDctEntry::FreeInstance();
        TfrmUpdateSubject::FreeInstance();
        EditFixture::TearDown();
    }
};

} // namespace

TEST_F(BookViewTopicsTest, NewTopicAndRenameInTheUsersDictionary)
{
    auto dct = NewDictionary({QStringLiteral("Alpha")});
    TfmBookView* pane = NewPane(dct);
    pane->ShowTopic(dct->GetFirstTopicId());

    WhenShown<TfrmNewDctEntry>([](TfrmNewDctEntry* d) {
        QTest::keyClicks(d->SubjectEdit(), QStringLiteral("Beta"));
        QTest::keyClick(d->SubjectEdit(), Qt::Key_Return);
    });
    pane->actNewTopic->trigger();
    bool fuzzy = false;
    const int32_t beta = dct->FindTopicByWord(QStringLiteral("Beta"), fuzzy);
    // Fatal, because the rename below works on this id. The lookup gives 0 when no topic has the
    // subject.
    ASSERT_NE(beta, 0);
    EXPECT_EQ(pane->TopicId, beta);
    EXPECT_FALSE(pane->reader->isReadOnly());

    // The window's rename key.
    WhenShown<TfrmUpdateSubject>([](TfrmUpdateSubject* d) {
        // Whatever the box already holds is selected first, so the typed name replaces it instead
        // of being joined to it.
        d->SubjectEdit()->selectAll();
        QTest::keyClicks(d->SubjectEdit(), QStringLiteral("Gamma"));
        QTest::keyClick(d->SubjectEdit(), Qt::Key_Return);
    });
    pane->EditTopicTitle();
    // Read through the id from before the rename: the topic keeps its identity and changes its
    // subject, and the topic box follows.
    EXPECT_EQ(dct->GetTopicSubject(beta), QStringLiteral("Gamma"));
    EXPECT_EQ(pane->edtTopics->text(), QStringLiteral("Gamma"));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

TEST_F(BookViewTopicsTest, AnEntryMovesOnlyToAVerseWithoutEntry)
{
    // In the refused case firstVerse is the verse the entry started from, so the row checks both
    // the message and that nothing moved.
    const struct {
        const char* name;
        const char* typed;
        TBCV firstVerse;  // of the entry afterwards
        bool refused;
    } cases[] = {
        {"a free verse", "Jn 3:18", MakeBcv(43, 3, 18), false},
        {"a verse with an entry", "Jn 3:17", MakeBcv(43, 3, 16), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh commentary. The first case moves the entry from 3:16 to 3:18,
        // which would leave the second without its starting position.
        auto cmt = NewCommentary();
        const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 16)));
        cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 17)));
        cmt->SetCommentContent(id, "{\\rtf1 Entry}", QStringLiteral("Entry"));
        TfmBookView* pane = NewPane(cmt);
        pane->ShowTopic(id);
        const QString typed = QString::fromLatin1(c.typed);
        // The first Return goes to the suggestion, the second to the dialog, and settling between
        // them lets the choice take effect. Should a refusal leave the dialog open, WhenShown
        // rejects it, so EditTopicTitle can still return.
        WhenShown<TfrmNewComment>([typed](TfrmNewComment* d) {
            d->Edit()->selectAll();
            QTest::keyClicks(d->Edit(), typed);
            QTest::keyClick(d->Edit(), Qt::Key_Return);  // picks the suggestion
            Settle();
            QTest::keyClick(d->Edit(), Qt::Key_Return);  // confirms
            Settle();
        });
        pane->EditTopicTitle();
        EXPECT_EQ(cmt->GetTopicVerseRange(id).First, c.firstVerse);
        EXPECT_EQ(asked.size(), c.refused ? 1 : 0) << asked.join(u'|').toStdString();
        if (c.refused) {
            // value(0) yields an empty string for an empty list, so a missing message fails here
            // instead of reading past the end.
            EXPECT_TRUE(asked.value(0).startsWith(QStringLiteral("There is already a comment for")));
        }
        asked.clear();
        // The pane goes before the next case makes its own, and the dialog is freed so that it
        // starts without this case's text.
        panes.clear();
        TfrmNewComment::FreeInstance();
    }
}

namespace {

// Every row of the pane's topics tree, a subtopic as "parent/child", in tree order.
QStringList TreeRows(TfmBookView* pane)
{
    QStringList rows;
    QAbstractItemModel* model = pane->fmTopics->Model();
    // A std::function because the lambda calls itself. Each row is written before its children are
    // walked, which gives "Gamma", "Gamma/Child", "Beta" for a Gamma with one subtopic.
    std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent,
                                                                      const QString& prefix) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            const QString path = prefix + model->data(row).toString().trimmed();
            rows << path;
            walk(row, path + u'/');
        }
    };
    walk({}, {});
    return rows;
}

} // namespace

TEST_F(BookViewTopicsTest, TheTreeOfOnesOwnBookShowsEveryChangeAtOnce)
{
    const QString path = ZvTest::MakeTempDir(QStringLiteral("book")) + QStringLiteral("/mine.bok.zvm");
    auto book = TBook::CreateNew(path, {.Title = QStringLiteral("My book"), .ContentType = "rvf"});
    const int32_t alpha = book->AddTopic(QStringLiteral("Alpha"), "{\\rtf1 a}", false, false, 0, QStringLiteral("a"));
    // Beta names Alpha in its fifth argument yet, with both flags false, stands after it on the
    // same level, as the starting rows below confirm.
    const int32_t beta = book->AddTopic(QStringLiteral("Beta"), "{\\rtf1 b}", false, false, alpha, QStringLiteral("b"));
    book->LoadTopics(0);
    ASSERT_TRUE(book->IsUserModule());
    TfmBookView* pane = NewPane(book);
    pane->ShowTopic(alpha);
    ASSERT_EQ(TreeRows(pane), (QStringList{"Alpha", "Beta"}));

    bool fuzzy = false;
    // The steps build on each other and must run in this order: each expected list is the tree the
    // previous step left plus one change.
    const struct {
        const char* name;
        std::function<void()> command;
        QStringList rows;
    } steps[] = {
        {"Edit > New topic after the shown one",
         [&] {
             WhenShown<TfrmNewDctEntry>([](TfrmNewDctEntry* d) {
                 QTest::mouseClick(d->AfterOption(), Qt::LeftButton);
                 QTest::keyClicks(d->SubjectEdit(), QStringLiteral("Gamma"));
                 QTest::keyClick(d->SubjectEdit(), Qt::Key_Return);
             });
             pane->actNewTopic->trigger();
         },
         {"Alpha", "Gamma", "Beta"}},
        {"Edit > New topic as a subtopic of the new one",
         [&] {
             // The first step left the pane on Gamma, so the subtopic lands under Gamma and not
             // under Alpha.
             WhenShown<TfrmNewDctEntry>([](TfrmNewDctEntry* d) {
                 QTest::mouseClick(d->ChildOption(), Qt::LeftButton);
                 QTest::keyClicks(d->SubjectEdit(), QStringLiteral("Child"));
                 QTest::keyClick(d->SubjectEdit(), Qt::Key_Return);
             });
             pane->actNewTopic->trigger();
         },
         {"Alpha", "Gamma", "Gamma/Child", "Beta"}},
        {"Edit > Delete the shown topic",
         [&] {
             // The previous step left the new subtopic shown, so Beta has to be shown before the
             // command that deletes the shown topic. The Yes is set beforehand because the
             // question comes up while the command runs.
             pane->ShowTopic(beta);
             answers = {{IDYES}};
             pane->actDeleteSelTopics->trigger();
         },
         {"Alpha", "Gamma", "Gamma/Child"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.command();
        Settle();
        EXPECT_EQ(TreeRows(pane), s.rows);
    }
    // The tree could drop a row on its own; this looks in the book itself to see that the topic is
    // gone.
    EXPECT_EQ(book->FindTopicByWord(QStringLiteral("Beta"), fuzzy), 0);
    EXPECT_EQ(Asked("rc_bookview_addtopicerr") + Asked("rc_bookview_deltopicerr2"), 0);
}
