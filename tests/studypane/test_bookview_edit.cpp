// Writing in the study pane: a commentary entry typed key by key, formatted, linked and
// saved on leaving the editor; failed saves that keep the text and ask; the publisher's
// text formatted by the keys, kept and restored, and a restore the file refuses reported
// with nothing changed; empty topics; two panes on one topic; files that cannot be
// written; deleting topics all or nothing.
#include <QTextBlock>
#include <QTreeView>
#include "EditFixture.h"
#include "RvQtFormats.h"
#include "TfmBookTopics.h"
#include "TTopicTreeView.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"

using namespace EditTest;

namespace {

// Book 43 in the usual 66-book order is John. One verse owns the entry being edited, the other is
// a link target or the second topic to switch to.
const TBCV kJohn316 = MakeBcv(43, 3, 16);
const TBCV kJohn317 = MakeBcv(43, 3, 17);

// Selects the last n characters before the caret, as Shift+Left does.
void SelectBack(TfmBookView* pane, int n)
{
    // Each press moves the caret while the anchor stays, so it ends at the left edge of the
    // selection. A test that types on must move it first, or the typing would replace the
    // selection.
    for (int i = 0; i < n; ++i)
        QTest::keyClick(pane->reader, Qt::Key_Left, Qt::ShiftModifier);
}

// Finds the first text item of the main part that matches after trimming, or null. Items split
// where the style changes, so the text must be given as the styles cut it. The pointer refers into
// the document and holds only while its items stay unchanged.
const RvItem* ItemWithText(RvDocument& doc, const QString& text)
{
    const RvPart& main = doc.Main();
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Item(i).IsText() && main.Item(i).text.trimmed() == text)
            return &main.Item(i);
    return nullptr;
}

// Selects the whole of paragraph n.
void SelectLine(TfmBookView* pane, int n)
{
    // Paragraphs count from 0. Moving to the end of the block with the anchor kept selects the
    // text without the paragraph break.
    QTextCursor c(pane->reader->document()->findBlockByNumber(n));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    pane->reader->setTextCursor(c);
}

// Judges by the first selected character only, so a mixed selection reports the style at its
// start. The character format holds just a style number; the bold flag comes from the style sheet.
bool SelectionIsBold(TfmBookView* pane)
{
    QTextCursor c = pane->reader->textCursor();
    // charFormat() describes the character before the position: for a selection from 10 to 20,
    // position 11 gives character 10. The cursor is a copy, so the selection on screen stays.
    c.setPosition(c.selectionStart() + 1);
    return pane->reader->Style().Text(c.charFormat().intProperty(RvProp::StyleNo)).bold;
}

// Runs any script on the module's own connection, so it drops triggers too. A failed ASSERT leaves
// only this helper; the calling test is marked failed but runs on.
void AddTrigger(TModule& module, const char* sql)
{
    ASSERT_EQ(sqlite3_exec(module.Db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(module.Db);
}

// Refuses both ways a save can reach the content table, update and insert. raise(abort) undoes the
// failing statement and leaves the connection usable for another try.
const char* kRefuseContent =
    "create trigger refuse_upd before update on content begin select raise(abort, 'refused'); end;"
    "create trigger refuse_ins before insert on content begin select raise(abort, 'refused'); end;";
const char* kAllowContent = "drop trigger refuse_upd; drop trigger refuse_ins;";

} // namespace

class BookViewEditTest : public EditFixture {};

TEST_F(BookViewEditTest, CommentEntryTypedFormattedLinkedIsSavedOnLeavingAndShownAfterRestart)
{
    auto cmt = NewCommentary();
    TfmBookView* pane = NewPane(cmt);
    pane->FollowedVerse = kJohn316;
    pane->cmdEditModulePopup();
    ASSERT_TRUE(pane->actNewTopicCmt->isVisible());
    pane->actNewTopicCmt->trigger();
    Settle();
    const int32_t id = cmt->FindExactComment(BcvToBcvr(kJohn316));
    ASSERT_NE(id, 0);
    ASSERT_EQ(pane->TopicId, id);
    ASSERT_FALSE(pane->reader->isReadOnly());

    Enter(pane);
    QTest::keyClicks(pane->reader, QStringLiteral("For God so loved the world"));
    // The five characters of "world". The bold style is a changed copy of style 0 with its
    // standard flag cleared; FindOrAddTextStyle gives the number that ApplyTextStyle takes.
    SelectBack(pane, 5);
    RvTextStyle bold = pane->reader->Style().Text(0);
    bold.bold = true;
    bold.standard = false;
    pane->reader->ApplyTextStyle(pane->reader->Style().FindOrAddTextStyle(bold));
    QTest::keyClick(pane->reader, Qt::Key_End);
    QTest::keyClicks(pane->reader, QStringLiteral(", see John 3:17"));
    // Nine characters make up "John 3:17", so ", see " stays outside the link.
    SelectBack(pane, 9);
    const QByteArray target = ZvLinks::MakeBibleLink(BcvToBcvr(kJohn317));
    ASSERT_TRUE(pane->reader->TagSelection(target));
    EXPECT_TRUE(pane->reader->Modified());
    Leave(pane);
    EXPECT_FALSE(pane->reader->Modified());
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();

    // A restart: the module opened anew, a new pane.
    panes.clear();
    // The name is copied while the module still exists; the panes were cleared first, so none of
    // them shows it any more.
    const QString file = cmt->FileName;
    cmt.reset();
    auto reopened = KindTest::OpenAs<TCommentary>(file);
    reopened->LoadTopics(0);
    TfmBookView* again = NewPane(reopened);
    again->ShowTopic(reopened->FindExactComment(BcvToBcvr(kJohn316)));
    EXPECT_EQ(ReaderText(again), QStringLiteral("For God so loved the world, see John 3:17"));
    RvDocument& doc = again->reader->Document();
    // Typing on after the bold word goes on in bold, as in any word processor.
    const RvItem* plain = ItemWithText(doc, QStringLiteral("For God so loved the"));
    // The bold word and the ", see " typed after it share one style and form one item, ending
    // where the link begins. Trimming removes the blank before "John".
    const RvItem* world = ItemWithText(doc, QStringLiteral("world, see"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(doc.Style().Text(plain->styleNo).bold);
    EXPECT_TRUE(doc.Style().Text(world->styleNo).bold);
    const RvItem* link = ItemWithText(doc, QStringLiteral("John 3:17"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(doc.Style().Text(link->styleNo).jump);
    EXPECT_TRUE(link->tag.contains(target)) << link->tag.toStdString();
}

TEST_F(BookViewEditTest, FailedSaveKeepsTheTextAndAsksBeforeItIsReplaced)
{
    // Every row begins with a refused save of "First typed" and differs in the answer given when
    // the pane must move to the second topic. Cancel stays on the first; Discard and Retry move
    // on, but only Retry may leave the typed text in the file.
    const struct {
        const char* name;
        TAnswer answer;  // to the Retry / Discard / Cancel question
        bool keptShown;  // the edited topic is still shown with its text
        bool stored;     // the file holds the typed text
    } cases[] = {
        {"Cancel keeps topic and text", {IDCANCEL}, true, false},
        {"Discard drops the text", {IDNO}, false, false},
        {"Retry once the file takes it saves", {IDYES}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cmt = NewCommentary();
        const int32_t first = cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn316));
        const int32_t second = cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn317));
        ASSERT_TRUE(cmt->SetCommentContent(first, "{\\rtf1 First}", QStringLiteral("First")));
        ASSERT_TRUE(cmt->SetCommentContent(second, "{\\rtf1 Second}", QStringLiteral("Second")));
        TfmBookView* pane = NewPane(cmt);
        pane->ShowTopic(first);
        AddTrigger(*cmt, kRefuseContent);

        TypeAtEnd(pane, QStringLiteral(" typed"));
        Leave(pane);
        // Leaving the editor only reports the failure; the question comes when the text is about
        // to be replaced. The modified flag must survive, as the text still differs from the file.
        EXPECT_EQ(Asked("rc_bookview_errupdatecontent"), 1);
        EXPECT_TRUE(pane->reader->Modified());
        EXPECT_EQ(ReaderText(pane), QStringLiteral("First typed"));

        asked.clear();
        // The rows are const, so the hook goes on a copy. For Yes it removes the triggers only
        // when the question is answered: the first attempt in ShowTopic still fails and the retry
        // gets through.
        TAnswer answer = c.answer;
        if (answer.id == IDYES)
            answer.before = [&] { AddTrigger(*cmt, kAllowContent); };
        answers = {answer};
        pane->ShowTopic(second);
        EXPECT_EQ(Asked("rc_bookview_savefailed_ask"), 1);
        EXPECT_EQ(pane->TopicId, c.keptShown ? first : second);
        if (c.keptShown) {
            EXPECT_EQ(ReaderText(pane), QStringLiteral("First typed"));
            EXPECT_TRUE(pane->reader->Modified());
        }
        EXPECT_EQ(StoredText(*cmt, first), c.stored ? QStringLiteral("First typed") : QStringLiteral("First"));
        panes.clear();
    }
}

TEST_F(BookViewEditTest, PublisherTextIsKeptOnceAndRestoredExactly)
{
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t id = naves->FindTopicByWord(QStringLiteral("ABEL"), fuzzy);
    ASSERT_NE(id, 0);
    QByteArray publisher;
    ASSERT_TRUE(naves->GetTopicContent(id, publisher, false));
    const QByteArray publisherType = naves->GetTopicContentType(id, false);

    TfmBookView* pane = NewPane(naves);
    pane->ShowTopic(id);
    ASSERT_FALSE(pane->reader->isReadOnly());
    // The publisher's text cannot be changed, only formatted: the first line made bold,
    // then the second italic, by their keys.
    for (int line : {0, 1}) {
        // Each pass saves once. If the second save kept the already formatted text as the
        // original, the restore below would bring back the bold line instead of the publisher's
        // bytes.
        Enter(pane);
        SelectLine(pane, line);
        QTest::keyClicks(pane->reader, QStringLiteral("typed"));  // refused: protected text
        EXPECT_FALSE(pane->reader->Modified());
        QTest::keyClick(pane->reader, line == 0 ? Qt::Key_B : Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(pane->reader->Modified());
        Leave(pane);
        EXPECT_FALSE(pane->reader->Modified());
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_TRUE(naves->HasOriginalContent(id));
    QByteArray formatted;
    ASSERT_TRUE(naves->GetTopicContent(id, formatted, false));
    // Without a difference here, the comparison after the restore would pass even if nothing had
    // been restored.
    EXPECT_NE(formatted, publisher);
    EXPECT_FALSE(StoredText(*naves, id).contains(QStringLiteral("typed")));

    answers = {{IDYES}};
    pane->actRemoveUserFormatting->trigger();
    EXPECT_EQ(Asked("rc_bookview_removeuserformatting"), 1);
    QByteArray restored;
    ASSERT_TRUE(naves->GetTopicContent(id, restored, false));
    EXPECT_EQ(restored, publisher);
    EXPECT_EQ(naves->GetTopicContentType(id, false), publisherType);
    EXPECT_FALSE(naves->HasOriginalContent(id));
    EXPECT_EQ(ReaderText(pane), StoredText(*naves, id));
}

TEST_F(BookViewEditTest, RemovingFormattingTheFileRefusesIsReportedAndChangesNothing)
{
    auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    naves->LoadTopics(0);
    bool fuzzy = false;
    const int32_t id = naves->FindTopicByWord(QStringLiteral("ABEL"), fuzzy);
    ASSERT_NE(id, 0);
    TfmBookView* pane = NewPane(naves);
    pane->ShowTopic(id);
    Enter(pane);
    SelectLine(pane, 0);
    // Ctrl+B toggles and the line may be bold already, so later checks compare with this state
    // instead of a fixed value.
    const bool wasBold = SelectionIsBold(pane);
    QTest::keyClick(pane->reader, Qt::Key_B, Qt::ControlModifier);
    Leave(pane);
    ASSERT_TRUE(naves->HasOriginalContent(id));
    QByteArray formatted;
    ASSERT_TRUE(naves->GetTopicContent(id, formatted, false));

    // Blocks both halves of a restore: rewriting the content row and removing the kept copy from
    // content_orig. Temp triggers belong to this connection and are not stored in the file.
    const char* refuse =
        "create temp trigger refuse_upd before update on content begin select raise(abort, 'refused'); end;"
        "create temp trigger refuse_del before delete on content_orig begin select raise(abort, 'refused'); end;";
    AddTrigger(*naves, refuse);
    answers = {{IDYES}};
    pane->actRemoveUserFormatting->trigger();
    EXPECT_EQ(Asked("rc_bookview_removeuserformatting"), 1);
    EXPECT_EQ(Asked("rc_bookview_errupdatecontent"), 1) << "the failure is said";
    QByteArray after;
    ASSERT_TRUE(naves->GetTopicContent(id, after, false));
    EXPECT_EQ(after, formatted) << "the module is as it was";
    EXPECT_TRUE(naves->HasOriginalContent(id)) << "the kept original stays for another try";
    Enter(pane);
    SelectLine(pane, 0);
    EXPECT_NE(SelectionIsBold(pane), wasBold) << "the formatted topic stays on screen";

    // Once the file takes it, the same command brings the publisher's look back.
    AddTrigger(*naves, "drop trigger refuse_upd; drop trigger refuse_del;");
    asked.clear();
    answers = {{IDYES}};
    pane->actRemoveUserFormatting->trigger();
    EXPECT_EQ(Asked("rc_bookview_errupdatecontent"), 0);
    EXPECT_FALSE(naves->HasOriginalContent(id));
    Enter(pane);
    SelectLine(pane, 0);
    EXPECT_EQ(SelectionIsBold(pane), wasBold);
}

TEST_F(BookViewEditTest, FootnotesSurviveASave)
{
    auto cmt = NewCommentary();
    const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn316));
    // The bold word splits the note's text into several runs, which must come back together as
    // "See John 1:17." Typing in the body afterwards makes the pane write the entry again.
    ASSERT_TRUE(cmt->SetCommentContent(
        id, "{\\rtf1\\ansi\\pard Grace{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn}See {\\b John} 1:17.}\\par}",
        QStringLiteral("Grace")));
    TfmBookView* pane = NewPane(cmt);
    pane->ShowTopic(id);
    TypeAtEnd(pane, QStringLiteral(" and truth"));
    Leave(pane);

    // Rendered from the module into a fresh document instead of read from the pane, so the note
    // must have come through the stored form.
    RvDocument doc;
    doc.SetStyleSheet(dataMod().CopyBookStyle());
    RvBookUtil::RenderTopic(doc, nullptr, cmt.get(), id, {}, RvBookUtil::StudyPaneFlags);
    int notes = 0;
    // Returning true keeps the walk going. The text check sits inside the condition and would
    // never run if no note were found, so the count is checked as well.
    RvForEachItem(doc.Main(), true, [&](RvPart& part, int i) {
        const RvItem& it = part.Item(i);
        if (it.styleNo == RvItemFootnote && it.note) {
            ++notes;
            EXPECT_EQ(RvPlainText::FromPart(*it.note).trimmed(), QStringLiteral("See John 1:17."));
        }
        return true;
    });
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(StoredText(*cmt, id).contains(QStringLiteral("and truth")));
}

TEST_F(BookViewEditTest, EmptyTopicsAreSavedEmpty)
{
    const QString prompt = Translate("rc_bookview_entercomments");
    // A null string means nothing is typed, which isNull() tests below. The prompt alone counts as
    // no text, but once more follows it the whole string is stored, prompt included.
    const struct {
        const char* name;
        QString typed;  // into the emptied reader; null: nothing typed
        bool empty;     // saved as an empty topic
    } cases[] = {
        {"a new entry left untouched", QString(), true},
        {"only the prompt", prompt, true},
        {"the prompt and more", prompt + QStringLiteral(" and more"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cmt = NewCommentary();
        TfmBookView* pane = NewPane(cmt);
        pane->FollowedVerse = kJohn316;
        pane->actNewTopicCmt->trigger();
        const int32_t id = pane->TopicId;
        ASSERT_NE(id, 0);
        // Something stored first, so that an empty save shows.
        ASSERT_TRUE(cmt->SetCommentContent(id, "{\\rtf1 old}", QStringLiteral("old")));
        // The old content went straight into the module, past the pane. Marking the reader
        // modified gives Leave something to save, since the first row types nothing.
        pane->reader->SetModified(true);
        if (!c.typed.isNull()) {
            Enter(pane);
            QTest::keyClick(pane->reader, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(pane->reader, Qt::Key_Delete);
            QTest::keyClicks(pane->reader, c.typed);
        }
        Leave(pane);
        QByteArray stored;
        cmt->GetTopicContent(id, stored, false);
        EXPECT_EQ(stored.isEmpty(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(StoredText(*cmt, id), c.typed);
        }
        panes.clear();
    }
}

TEST_F(BookViewEditTest, TwoPanesOnOneTopic)
{
    // From "Text of Alpha" the first pane makes "Text of Alpha A" and the second "Text of Alpha
    // B". Yes lets B overwrite the saved A; No drops B's edits and shows A. The answer is not used
    // in the row without second edits.
    const struct {
        const char* name;
        bool secondEdits;  // the second pane holds edits of its own when the first saves
        int answer;        // to "saved elsewhere" when the second leaves
        QString stored;
        QString secondShows;
    } cases[] = {
        {"an unmodified pane shows the saved text", false, 0, QStringLiteral("Text of Alpha A"),
         QStringLiteral("Text of Alpha A")},
        {"a modified pane may overwrite", true, IDYES, QStringLiteral("Text of Alpha B"),
         QStringLiteral("Text of Alpha B")},
        {"a modified pane may give way", true, IDNO, QStringLiteral("Text of Alpha A"),
         QStringLiteral("Text of Alpha A")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dct = NewDictionary({QStringLiteral("Alpha")});
        const int32_t id = dct->GetFirstTopicId();
        TfmBookView* a = NewPane(dct);
        TfmBookView* b = NewPane(dct);
        // As the main window wires its panes.
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            // When one pane has shown a topic, the other checks whether the text was saved
            // elsewhere. The lambda holds a plain pointer, so the other pane must still exist
            // whenever this one fires.
            from->OnTopicShown = [to](TfmBookView*, TModule*, int32_t) { to->RefreshIfSavedElsewhere(); };
        }
        a->ShowTopic(id);
        b->ShowTopic(id);
        if (c.secondEdits) {
            // The second pane keeps its focus and its edits while the first one saves
            // ("Save changes now" there).
            TypeAtEnd(b, QStringLiteral(" B"));
            // Keys go to the first reader without Enter, and cmdSave takes the place of Leave, so
            // the second pane is not left and its conflict stays unasked until Leave(b).
            QTest::keyClick(a->reader, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(a->reader, QStringLiteral(" A"));
            a->cmdSave->trigger();
        } else {
            TypeAtEnd(a, QStringLiteral(" A"));
            Leave(a);
        }
        if (c.secondEdits) {
            EXPECT_EQ(ReaderText(b), QStringLiteral("Text of Alpha B"));
            answers = {{c.answer}};
            Leave(b);
            EXPECT_EQ(Asked("rc_bookview_savedelsewhere"), 1);
        }
        Settle();
        EXPECT_EQ(StoredText(*dct, id), c.stored);
        EXPECT_EQ(ReaderText(b), c.secondShows);
        asked.clear();
        panes.clear();
    }
}

TEST_F(BookViewEditTest, ReaderIsWritableOnlyWhereTheFileCanBeWritten)
{
    // A file the user may not write opens read-only (the test runs as any user, so the
    // read-only connection stands for the file's permissions).
    for (TModuleOpenMode mode : {TModuleOpenMode::ReadWrite, TModuleOpenMode::ReadOnly}) {
        const bool readOnly = mode == TModuleOpenMode::ReadOnly;
        SCOPED_TRACE(readOnly ? "read-only file" : "writable file");
        auto made = NewDictionary({QStringLiteral("Alpha")});
        // The mode is given when a module is opened, so the module that made the file is released
        // and the file opened again. The name must be read before the reset.
        const QString file = made->FileName;
        made.reset();
        auto dct = KindTest::OpenAs<TDictionary>(file, mode);
        dct->LoadTopics(0);
        TfmBookView* pane = NewPane(dct);
        pane->ShowTopic(dct->GetFirstTopicId());
        ASSERT_EQ(pane->TopicId, dct->GetFirstTopicId());
        EXPECT_EQ(pane->reader->isReadOnly(), readOnly);
        panes.clear();
    }
}

TEST_F(BookViewEditTest, DeletingTopicsIsAllOrNothing)
{
    for (bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "the second delete fails" : "all deletes succeed");
        auto dct = NewDictionary({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        std::vector<int32_t> ids;
        for (int32_t id = dct->GetFirstTopicId(); id != 0; id = dct->GetNextTopicId(id, true))
            ids.push_back(id);
        ASSERT_EQ(ids.size(), 3u);
        // Only the middle topic is refused. Whether the deletes run forward or backward through
        // the list, one has succeeded by then, so all three rows can remain only if it was rolled
        // back.
        if (secondFails) {
            const QByteArray sql = "create trigger refuse_del before delete on topics when old.id = "
                                   + QByteArray::number(ids[1]) + " begin select raise(abort, 'refused'); end;";
            AddTrigger(*dct, sql.constData());
        }
        TfmBookView* pane = NewPane(dct);
        pane->ShowTopic(ids[0]);
        pane->fmTopics->vt->selectAll();
        answers = {{IDYES}};
        pane->actDeleteSelTopics->trigger();
        // value(0) gives an empty string when nothing was asked, so the check fails without
        // reading past the list. The question must name the three selected topics.
        EXPECT_EQ(asked.value(0), TranslateFormat("rc_bookview_deltopic_ask", TFormatArgs{TFormatArg(3)}));
        EXPECT_EQ(Asked("rc_bookview_deltopicerr2"), secondFails ? 1 : 0);
        for (int32_t id : ids)
            EXPECT_EQ(sql_scalar_int(dct->Db, "select count(*) from topics where id=?", 0, {id}), secondFails ? 1 : 0);
        // Neither the successful nor the refused run may leave a transaction open.
        EXPECT_EQ(dct->TransactionDepth(), 0);
        asked.clear();
        panes.clear();
    }
}

// In a book, deleting a topic that has subtopics asks whether they go too: Yes deletes the
// subtree, No keeps the subtopics one level up, Cancel deletes nothing.
TEST_F(BookViewEditTest, DeletingABookTopicWithSubtopicsAsksWhatBecomesOfThem)
{
    struct Case {
        const char* name;
        int answer;
        bool parentGone, childGone;
    };
    for (const Case& c : {Case{"yes", IDYES, true, true}, Case{"no", IDNO, true, false},
                          Case{"cancel", IDCANCEL, false, false}}) {
        SCOPED_TRACE(c.name);
        const QString path = ZvTest::MakeTempDir(QStringLiteral("book")) + QStringLiteral("/notes.bk.zvm");
        auto book = TBook::CreateNew(path, {.Title = QStringLiteral("My book"), .ContentType = "rvf"});
        // The third argument sets the level: Parent is added with false and stands beside Top,
        // Child with true and goes below Parent. Top is the neighbour that must survive every
        // answer.
        const int32_t top = book->AddTopic(QStringLiteral("Top"), "{\\rtf1 Top}", false, false, 0, QStringLiteral("Top"));
        const int32_t parent = book->AddTopic(QStringLiteral("Parent"), "{\\rtf1 P}", false, false, top, QStringLiteral("P"));
        const int32_t child = book->AddTopic(QStringLiteral("Child"), "{\\rtf1 C}", true, false, parent, QStringLiteral("C"));
        book->LoadTopics(0);
        ASSERT_EQ(book->GetChildTopicCount(parent), 1);
        TfmBookView* pane = NewPane(book);
        pane->ShowTopic(parent);
        // The first answer goes to the question about subtopics, which must come first; the Yes
        // behind it is for a confirmation that may follow.
        answers = {{c.answer}, {IDYES}};
        pane->actDeleteSelTopics->trigger();
        EXPECT_EQ(asked.value(0), Translate("rc_bookview_deltopic_subtopic"));
        auto exists = [&](int32_t id) { return sql_scalar_int(book->Db, "select count(*) from topics where id=?", 0, {id}) == 1; };
        EXPECT_EQ(!exists(parent), c.parentGone);
        EXPECT_EQ(!exists(child), c.childGone);
        EXPECT_TRUE(exists(top));
        // After No, Parent's row is gone, so its former level is read from its neighbour Top:
        // Child must have the same pid as Top. After Cancel, Child still points to Parent. After
        // Yes there is no Child to check.
        if (exists(child)) {
            EXPECT_EQ(sql_scalar_int(book->Db, "select pid from topics where id=?", -1, {child}),
                      c.parentGone ? sql_scalar_int(book->Db, "select pid from topics where id=?", -1, {top}) : parent);
        }
        asked.clear();
        panes.clear();
    }
}
