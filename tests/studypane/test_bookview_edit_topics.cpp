// Managing the topics of the user's own modules through the pane's commands and their
// dialogs, driven by keys: a new dictionary topic, a renamed one, and a commentary entry
// moved to another verse (refused where an entry already stands).
#include <QLineEdit>
#include <QTimer>
#include "EditFixture.h"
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
    ASSERT_NE(beta, 0);
    EXPECT_EQ(pane->TopicId, beta);
    EXPECT_FALSE(pane->reader->isReadOnly());

    // The window's rename key.
    WhenShown<TfrmUpdateSubject>([](TfrmUpdateSubject* d) {
        d->SubjectEdit()->selectAll();
        QTest::keyClicks(d->SubjectEdit(), QStringLiteral("Gamma"));
        QTest::keyClick(d->SubjectEdit(), Qt::Key_Return);
    });
    pane->EditTopicTitle();
    EXPECT_EQ(dct->GetTopicSubject(beta), QStringLiteral("Gamma"));
    EXPECT_EQ(pane->edtTopics->text(), QStringLiteral("Gamma"));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
}

TEST_F(BookViewTopicsTest, AnEntryMovesOnlyToAVerseWithoutEntry)
{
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
        auto cmt = NewCommentary();
        const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 16)));
        cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 17)));
        cmt->SetCommentContent(id, "{\\rtf1 Entry}", QStringLiteral("Entry"));
        TfmBookView* pane = NewPane(cmt);
        pane->ShowTopic(id);
        const QString typed = QString::fromLatin1(c.typed);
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
            EXPECT_TRUE(asked.value(0).startsWith(QStringLiteral("There is already a comment for")));
        }
        asked.clear();
        panes.clear();
        TfrmNewComment::FreeInstance();
    }
}
