// Every way the pane replaces the reader's text goes through one question when the typed
// text cannot be saved: Cancel keeps the topic, the text and its changed mark, whatever
// the user did to move on.
#include "EditFixture.h"
#include "zvLinks.h"

using namespace EditTest;

namespace {

const TBCV kJohn316 = MakeBcv(43, 3, 16);
const TBCV kJohn317 = MakeBcv(43, 3, 17);

// The module file takes no new text from now on.
void RefuseContentWrites(TModule& module)
{
    // A save may update an existing row or insert a new one, so both are refused. The abort makes
    // the statement fail with an error while reading still works, so topics can still be shown.
    ASSERT_EQ(sqlite3_exec(module.Db,
                           "create trigger refuse_upd before update on content begin select raise(abort, 'no'); end;"
                           "create trigger refuse_ins before insert on content begin select raise(abort, 'no'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(module.Db);
}

// Finds the first item whose tag contains the target, since a tag may hold more than the address.
// Gives -1 when there is none.
int LinkItem(TfmBookView* pane, const QByteArray& target)
{
    const RvPart& main = pane->reader->Document().Main();
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Item(i).tag.contains(target))
            return i;
    return -1;
}

// One round's modules and entries. It shares ownership of the modules, so they stay alive until
// the round ends, after its pane is gone.
struct TGuardScene {
    std::shared_ptr<TCommentary> cmt;
    std::shared_ptr<TDictionary> dct;
    int32_t first = 0;   // John 3:16, shown and edited
    int32_t second = 0;  // John 3:17, shown before it
};

} // namespace

class BookViewGuardTest : public EditFixture {};

TEST_F(BookViewGuardTest, CancelKeepsTheTypedTextOnEveryPathThatReplacesIt)
{
    // The common front part of a link to an entry of the commentary itself; the id is appended, so
    // entry 2 would end in "tid=2".
    const QByteArray link = ZvLinks::MakeLink(ZvLinks::KindCommentary, ZvLinks::NameSelf, "tid=");
    const struct {
        const char* name;
        std::function<void(TfmBookView*, TGuardScene&)> moveOn;
    } paths[] = {
        {"next topic", [](TfmBookView* p, TGuardScene&) { p->cmdNextEntry->trigger(); }},
        {"tab of another module", [](TfmBookView* p, TGuardScene& s) { p->SelectTab(s.dct.get()); }},
        {"Bible moves to a verse with an entry",
         [](TfmBookView* p, TGuardScene&) { p->SyncToVerse(BcvToVerseIndex(kJohn317)); }},
        {"Bible moves to a verse without one (placeholder page)",
         [](TfmBookView* p, TGuardScene&) { p->SyncToVerse(BcvToVerseIndex(MakeBcv(1, 1, 5))); }},
        {"module set without this module", [](TfmBookView* p, TGuardScene& s) { p->SetModules({s.dct}); }},
        {"link to another entry",
         [link](TfmBookView* p, TGuardScene& s) {
             const QByteArray target = link + QByteArray::number(s.second);
             const int item = LinkItem(p, target);
             // A failed assertion leaves only this lambda. The round goes on and then also fails
             // on the missing question.
             ASSERT_GE(item, 0);
             p->readerJump(p->reader->Document().Main(), item);
         }},
        {"history back", [](TfmBookView* p, TGuardScene&) { p->GoBack(); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        TGuardScene s;
        // Modules are made anew in each round because the refusing triggers stay in the file they
        // were added to.
        s.cmt = NewCommentary();
        s.dct = NewDictionary({QStringLiteral("Alpha")});
        s.second = s.cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn317));
        s.first = s.cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn316));
        ASSERT_TRUE(s.cmt->SetCommentContent(s.first, "{\\rtf1 First}", QStringLiteral("First")));
        ASSERT_TRUE(s.cmt->SetCommentContent(s.second, "{\\rtf1 Second}", QStringLiteral("Second")));
        s.cmt->LoadTopics(0);
        TfmBookView* pane = NewPane(s.cmt);
        pane->SetModules({s.cmt, s.dct});
        pane->SelectTab(s.cmt.get());
        // The pane follows the verses the Bible shows.
        pane->cmdLinkAction->setChecked(true);
        pane->cmdLinkCmt->setChecked(true);
        // Showing the other entry first gives the history path something to go back to.
        pane->ShowTopic(s.second);
        pane->ShowTopic(s.first);
        ASSERT_EQ(pane->TopicId, s.first);

        // A link to the other entry, typed and saved while the file still took text.
        TypeAtEnd(pane, QStringLiteral(" see"));
        // Three steps to the left with Shift select "see", the three characters just typed, and
        // the selection becomes the link.
        QTest::keyClick(pane->reader, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(pane->reader, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(pane->reader, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_TRUE(pane->reader->TagSelection(link + QByteArray::number(s.second)));
        Leave(pane);
        // The unmodified mark shows that this text reached the file, so what fails later is just
        // the text typed after the triggers are in place.
        ASSERT_FALSE(pane->reader->Modified());

        RefuseContentWrites(*s.cmt);
        TypeAtEnd(pane, QStringLiteral(" typed"));
        Leave(pane);
        // Leaving the reader reports the failed save once. The list is then cleared so that the
        // count below belongs to the attempt to move on.
        EXPECT_EQ(Asked("rc_bookview_errupdatecontent"), 1);
        asked.clear();

        // One question is expected but two answers are ready: a second question would also be
        // cancelled and show up in the count.
        answers = {{IDCANCEL}, {IDCANCEL}};
        path.moveOn(pane, s);
        Settle();
        EXPECT_EQ(Asked("rc_bookview_savefailed_ask"), 1);
        EXPECT_EQ(pane->Module, s.cmt);
        EXPECT_EQ(pane->TopicId, s.first);
        // The saved "First see" plus the unsaved " typed": neither the stored text nor another
        // topic has replaced it.
        EXPECT_EQ(ReaderText(pane), QStringLiteral("First see typed"));
        EXPECT_TRUE(pane->reader->Modified());
        EXPECT_FALSE(pane->reader->isReadOnly());
        // Matters most for the path that sets modules without this one: Cancel must keep its tab
        // too.
        EXPECT_TRUE(pane->HasModuleTab(s.cmt.get()));
        asked.clear();
        answers.clear();
        // The pane is dropped while the scene still holds its modules, and with no answer left
        // over for the next round.
        panes.clear();
    }
}
