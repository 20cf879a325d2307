// Unsaved text of a topic is copied to its recovery file when the pane's timer runs out,
// never into the module; the copy goes when the text is saved or let go, stays when the
// save fails, and comes back into its topic unsaved.
#include <QFile>
#include "EditFixture.h"
#include "RvRtfReader.h"
#include "zvTopicRecovery.h"

using namespace EditTest;

namespace {

// The timer runs out now, as it would half a minute after the first change.
void RunOutRecoveryTimer(TfmBookView* pane)
{
    // An ASSERT returns from this helper alone, so after a failure here the calling test runs on
    // and fails at its own later checks.
    ASSERT_TRUE(pane->RecoveryTimer->isActive());
    // Raising the signal by hand does not touch the timer's own countdown, so it is stopped first;
    // otherwise the same change could time out a second time later.
    pane->RecoveryTimer->stop();
    ASSERT_TRUE(QMetaObject::invokeMethod(pane->RecoveryTimer, "timeout", Qt::DirectConnection));
}

QString TextOf(const TopicRecovery::TEntry& entry)
{
    // The copy holds RTF, so it is read into a scratch document with the book style sheet and
    // turned into plain text. Trimming drops the closing paragraph break, which lets tests compare
    // bare words.
    RvDocument doc;
    doc.SetStyleSheet(dataMod().CopyBookStyle());
    RvRtfReader::Read(entry.Content, doc);
    return RvPlainText::FromDocument(doc).trimmed();
}

void RefuseContentWrites(TModule& module)
{
    // The triggers abort each insert and update on the content table, so saving a topic's text
    // fails while reading it still works. They live in the module's database and stay in force for
    // the rest of that round.
    ASSERT_EQ(sqlite3_exec(module.Db,
                           "create trigger refuse_upd before update on content begin select raise(abort, 'no'); end;"
                           "create trigger refuse_ins before insert on content begin select raise(abort, 'no'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
}

} // namespace

class BookViewRecoveryTest : public EditFixture {};

TEST_F(BookViewRecoveryTest, TheCopyIsMadeByTheTimerAndGoesWhenTheTextIsSavedOrLetGo)
{
    // Rows three and four take the same step and differ only in the answer: IDCANCEL keeps the
    // copy, IDNO lets the text go and the copy with it. In row two the refused save is
    // acknowledged with IDOK, and the copy must survive because it is then the one place that
    // holds the typed words.
    const struct {
        const char* name;
        bool refuse;            // the file takes no text
        std::function<void(TfmBookView*)> after;
        std::deque<TAnswer> answers;
        bool copyStays;
    } cases[] = {
        {"saved on leaving the editor", false, [](TfmBookView* p) { Leave(p); }, {}, false},
        {"a refused save keeps the copy", true, [](TfmBookView* p) { Leave(p); }, {{IDOK}}, true},
        {"cancelled at the question keeps it", true, [](TfmBookView* p) { p->cmdNextEntry->trigger(); },
         {{IDCANCEL}}, true},
        {"discarded at the question", true, [](TfmBookView* p) { p->cmdNextEntry->trigger(); },
         {{IDNO}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dct = NewDictionary({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        const int32_t alpha = dct->GetFirstTopicId();
        TfmBookView* pane = NewPane(dct);
        pane->ShowTopic(alpha);
        // The path depends on the module and the topic alone, so it can be worked out before a
        // copy exists and checked again after each step.
        const QString file = TopicRecovery::FileFor(*dct, alpha);
        EXPECT_FALSE(pane->RecoveryTimer->isActive()) << "nothing typed yet";

        TypeAtEnd(pane, QStringLiteral(" typed"));
        EXPECT_EQ(pane->RecoveryTimer->interval(), TfmBookView::RecoveryIntervalMs);
        EXPECT_FALSE(QFile::exists(file)) << "no copy before the time is up";
        RunOutRecoveryTimer(pane);
        TopicRecovery::TEntry entry;
        ASSERT_TRUE(TopicRecovery::Read(file, entry));
        EXPECT_EQ(entry.ModuleId, dct->Id);
        EXPECT_EQ(entry.ModulePath, dct->FileName);
        EXPECT_EQ(entry.TopicId, alpha);
        EXPECT_EQ(entry.Subject, QStringLiteral("Alpha"));
        EXPECT_EQ(TextOf(entry), QStringLiteral("Text of Alpha typed"));
        EXPECT_EQ(StoredText(*dct, alpha), QStringLiteral("Text of Alpha")) << "the copy is not a save";

        // Writes are refused only after the copy has been checked, so the failure hits nothing but
        // the step under test.
        if (c.refuse)
            RefuseContentWrites(*dct);
        answers = c.answers;
        c.after(pane);
        EXPECT_EQ(QFile::exists(file), c.copyStays);
        // The test ends as a run that died would: nothing more is saved.
        pane->reader->SetModified(false);
        // Two of the rows leave their copy on disk, so it is removed by hand once the panes are
        // gone. The question log and the answers are emptied as well, or a leftover answer could
        // serve the next row.
        panes.clear();
        QFile::remove(file);
        asked.clear();
        answers.clear();
    }
}

TEST_F(BookViewRecoveryTest, RecoveredTextComesBackUnsavedIntoItsTopic)
{
    auto dct = NewDictionary({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    const int32_t alpha = dct->GetFirstTopicId();
    // A second topic is needed so that the new pane can stand somewhere other than the topic the
    // copy belongs to.
    const int32_t beta = dct->GetNextTopicId(alpha, false);
    TfmBookView* pane = NewPane(dct);
    pane->ShowTopic(alpha);
    TypeAtEnd(pane, QStringLiteral(" typed"));
    RunOutRecoveryTimer(pane);
    TopicRecovery::TEntry entry;
    // The entry is read while the first pane still exists; the rest of the test works from this
    // value, as a new run would from the file.
    ASSERT_TRUE(TopicRecovery::Read(TopicRecovery::FileFor(*dct, alpha), entry));
    // The run dies here.
    pane->reader->SetModified(false);
    panes.clear();

    TfmBookView* again = NewPane(dct);
    again->ShowTopic(beta);
    // The pane stands on Beta, so the checks below show that the call itself moves it to Alpha
    // before putting the text in.
    ASSERT_TRUE(again->ShowRecoveredText(dct, entry.TopicId, entry.Content));
    EXPECT_EQ(again->TopicId, alpha);
    EXPECT_EQ(ReaderText(again), QStringLiteral("Text of Alpha typed"));
    EXPECT_TRUE(again->reader->Modified());
    EXPECT_FALSE(again->reader->isReadOnly());
    // The reader shows the recovered words as modified and the module still has the old ones:
    // recovery alone writes nothing.
    EXPECT_EQ(StoredText(*dct, alpha), QStringLiteral("Text of Alpha"));

    // Entering and leaving the editor saves the recovered text the ordinary way. No question may
    // come up, and the successful save also removes the copy.
    Enter(again);
    Leave(again);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(StoredText(*dct, alpha), QStringLiteral("Text of Alpha typed"));
    EXPECT_FALSE(QFile::exists(entry.File));
}
