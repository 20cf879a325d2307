// Verse references in a study pane's reader: Ctrl+D tags a whole topic in one undo step
// (only in a user module), typed references become links at their trigger key, Backspace
// after one makes it text again, and the pane's undo command takes one link back.
#include "BookViewFixture.h"
#include "zvDetectVerseRefs.h"

using namespace BookViewTest;

namespace {

class BookViewDetect : public BookViewFixture {
protected:
    // A user dictionary (or, with userModule false, a publisher's one) showing the text.
    void ShowMine(const QByteArray& rtf, bool userModule = true)
    {
        mine = RenderTest::MakeDictionary({{1, QStringLiteral("Love"), rtf, "rtf"}},
                                          {{"type", "1"}, {"title", "My words"}, {"id", "mywords"}});
        // The flag is set before the module is shown, so the pane meets it as a user module or a
        // publisher's one from the start.
        mine->SetUserModule(userModule);
        Show(mine);
    }
    void Show(const TModulePtr& module)
    {
        pane->SetModules({module});
        pane->ShowTopic(module->GetFirstTopicId(), module);
        // Showing a topic here always ends with a writable reader. A test that wants a read-only
        // one must set that afterwards.
        pane->reader->setReadOnly(false);
        pane->reader->setFocus();
        QApplication::processEvents();
    }
    QStringList Detected()
    {
        // Links without the autodetect mark in their tag are passed over, so links a text already
        // had do not count. Each entry joins the visible text and the tag.
        QStringList out;
        for (const auto& [text, tag] : Links())
            if (tag.contains("_AUTODETECT_"))
                out << text + u'=' + QString::fromUtf8(tag);
        return out;
    }
    // Builds the same "text=tag" form as Detected, so one comparison covers both the words and the
    // verse. "Jn 3:16" with 43.3.16 keeps the short name as text and John 3:16 as target.
    static QString Link(const char* text, const char* range)
    {
        return QString::fromUtf8(text) + u'=' + QString::fromUtf8(VerseRefs::DetectedRefTag(StrToBcvr(range)));
    }
    void CaretAtEnd()
    {
        QTextCursor c = pane->reader->textCursor();
        c.movePosition(QTextCursor::End);
        pane->reader->setTextCursor(c);
    }
    TModulePtr mine;
};

} // namespace

TEST_F(BookViewDetect, CtrlDTagsTheWholeTopicInOneUndoStep)
{
    ShowMine("{\\rtf1 Love: John 3:16; Rom 5:8.\\par Faith: Heb 11:1\\par}");
    QTest::keyClick(pane->reader, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Detected(), (QStringList{Link("John 3:16", "43.3.16"), Link("Rom 5:8", "45.5.8"), Link("Heb 11:1", "58.11.1")}));
    // Tagging may change only the links; the visible words and punctuation stay as they were.
    EXPECT_TRUE(PageText().contains(QStringLiteral("Love: John 3:16; Rom 5:8.")));
    QTest::keyClick(pane->reader, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Detected().isEmpty()) << "one undo takes every link back";
    EXPECT_TRUE(PageText().contains(QStringLiteral("Faith: Heb 11:1")));

    // The pane's command does the same.
    pane->cmdAutoDetectVREFs->trigger();
    EXPECT_EQ(Detected().size(), 3);
}

TEST_F(BookViewDetect, NothingIsDetectedOutsideAWritableUserModule)
{
    // Each row breaks one of the two conditions and keeps the other, so neither a user module nor
    // a writable reader is enough alone.
    struct Case {
        const char* name;
        bool userModule;
        bool readOnly;
    } cases[] = {
        {"publisher's module", false, false},
        {"user module in a read-only reader", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowMine("{\\rtf1 Love: John 3:16\\par}", c.userModule);
        // Must follow ShowMine, which makes the reader writable.
        pane->reader->setReadOnly(c.readOnly);
        QTest::keyClick(pane->reader, Qt::Key_D, Qt::ControlModifier);
        CaretAtEnd();
        // Tries the typing route after Ctrl+D. The first space parts the new reference from the
        // one before it, the last one ends it.
        QTest::keyClicks(pane->reader, QStringLiteral(" Rom 5:8 "));
        QApplication::processEvents();
        EXPECT_TRUE(Detected().isEmpty());
    }
}

TEST_F(BookViewDetect, TypedReferenceLinksAndBackspaceTakesItBack)
{
    ShowMine("{\\rtf1 Love\\par}");
    CaretAtEnd();
    // Keys go in one at a time with pending events handled after each, so work queued by one key
    // is done before the next arrives.
    for (QChar ch : QStringLiteral(" (see Jn 3:16)")) {
        QTest::keyClick(pane->reader, ch.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_EQ(Detected(), QStringList{Link("Jn 3:16", "43.3.16")});
    // The caret stands behind the closing bracket; one step left puts it right after the
    // reference, where Backspace removes the link instead of the 6.
    QTest::keyClick(pane->reader, Qt::Key_Left);
    QTest::keyClick(pane->reader, Qt::Key_Backspace);
    EXPECT_TRUE(Detected().isEmpty());
    EXPECT_TRUE(PageText().contains(QStringLiteral("Love (see Jn 3:16)"))) << "no character deleted";
}

TEST_F(BookViewDetect, CtrlShiftDInACommentaryReadsBareNumbersInItsChapter)
{
    // The comment belongs to John 3:16, which supplies the book a bare "(3:16)" lacks. "John 1:1"
    // names its own book and is found either way.
    auto notes = RenderTest::MakeCommentary({{BcvToBcvr(MakeBcv(43, 3, 16)), "{\\rtf1 Also (3:16) and John 1:1.\\par}"}},
                                            {{"title", "My notes"}, {"id", "mynotes"}});
    notes->SetUserModule(true);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        QStringList links;
    } cases[] = {
        {"Ctrl+D: only references with a book", Qt::ControlModifier, {Link("John 1:1", "43.1.1")}},
        {"Ctrl+Shift+D: the entry's chapter as context", Qt::ControlModifier | Qt::ShiftModifier,
         {Link("3:16", "43.3.16"), Link("John 1:1", "43.1.1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(notes);
        QTest::keyClick(pane->reader, Qt::Key_D, c.keys);
        EXPECT_EQ(Detected(), c.links);
        // Takes the links back so that the second row starts from untagged text.
        pane->reader->Undo();
    }
}

TEST_F(BookViewDetect, UndoCommandTurnsTheChosenLinkBack)
{
    ShowMine("{\\rtf1 John 3:16 and Rom 5:8\\par}");
    pane->cmdAutoDetectVREFs->trigger();
    ASSERT_EQ(Detected().size(), 2);
    // The link is addressed by its item index in the main part. Once tagged, the reference is an
    // item of its own, so its whole text can be compared.
    RvPart& main = pane->reader->Document().Main();
    int rom = -1;
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Item(i).text == QStringLiteral("Rom 5:8"))
            rom = i;
    ASSERT_GE(rom, 0);
    // The command finds its link through this part and the index in the action's data, so both
    // must be set before it is triggered.
    pane->UndoVrefPart = &main;
    pane->actUndoVREF->setData(rom);
    pane->actUndoVREF->trigger();
    EXPECT_EQ(Detected(), QStringList{Link("John 3:16", "43.3.16")});
    EXPECT_TRUE(PageText().contains(QStringLiteral("John 3:16 and Rom 5:8")));
}
