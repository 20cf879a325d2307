// Spelling in the study pane's editor against the installed English dictionary: the wavy
// marks of live spelling and the settings that steer them, the reader menu's suggestions,
// "Ignore all" and "Add to dictionary", and the spelling dialog's walk through the text.
#include <gtest/gtest.h>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>
#include "EditFixture.h"
#include "TLiveSpelling.h"
#include "TfrmSpelling.h"
#include "zvSpeller.h"

namespace {

using namespace EditTest;

// Book 43, chapter 3, verse 16, the same verse the link target below spells as 43.3.16.
const TBCV kJohn316 = MakeBcv(43, 3, 16);

// Builds an RTF hyperlink field: the target sits in the instruction part and only the given text
// is visible. A misspelled text therefore reaches the speller as a word inside a link.
QByteArray Link(const QByteArray& text)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"zv://bible.*?id=43.3.16\"}{\\fldrslt " + text + "}}";
}

class BookViewSpelling : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // Needs the en_US dictionary installed at this path. If it is absent, setup stops here,
        // before the speller is marked ready or provided.
        ASSERT_TRUE(speller.AddDictionary(QStringLiteral("/usr/share/hunspell/en_US.dic")));
        speller.SetReady(true);
        // Only a pointer is handed over; the speller itself belongs to this fixture, so TearDown
        // has to withdraw it before the member is destroyed.
        ZvTest::Provide<TSpeller>(&speller);
    }
    void TearDown() override
    {
        // The base fixture is taken down while the speller is still provided, and only then is the
        // pointer withdrawn. The settings cleared afterwards are the ones these tests change, so a
        // test that stops halfway does not pass its values on to the next.
        EditFixture::TearDown();
        ZvTest::Provide<TSpeller>(nullptr);
        for (const char* key : {"spell.live", "spell.ignore.uppercase", "spell.ignore.links",
                                "spell.ignore.words.with.numbers", "spell.underline.color"})
            RenderTest::ClearGeneral(key);
    }

    // A pane on the user's own comment with this text.
    TfmBookView* PaneOn(const QByteArray& rtfBody)
    {
        // The argument is a piece of RTF, not plain text: it is wrapped in a header and a closing
        // paragraph here, so braces and backslashes in it count as markup. The comment is stored
        // first and then shown by its topic id.
        auto cmt = NewCommentary();
        const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(kJohn316));
        EXPECT_TRUE(cmt->SetCommentContent(id, "{\\rtf1\\ansi " + rtfBody + "\\par}", QString()));
        TfmBookView* pane = NewPane(cmt);
        pane->ShowTopic(id);
        return pane;
    }

    // The words live spelling underlines, in text order, once it has looked at everything.
    static QStringList Marked(TfmBookView* pane, QColor* colour = nullptr)
    {
        // The marks are read from the extra formats of each block's layout, which lie over the
        // text without being part of the document's own formatting. Without a live speller the
        // list is empty and the colour stays as the caller set it.
        QStringList words;
        if (!pane->liveSpelling)
            return words;
        // Checking may still be pending after a change, so it is finished first; reading the
        // layouts straight away could miss words.
        pane->liveSpelling->Flush();
        for (QTextBlock b = pane->reader->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange& r : b.layout()->formats())
                if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
                    // A range counts from the start of its block, not of the document. In "a
                    // lettre from" the range starting at 2 with length 6 gives "lettre".
                    words.append(b.text().mid(r.start, r.length));
                    if (colour)
                        *colour = r.format.underlineColor();
                }
        return words;
    }

    // Opens the reader menu's entries on the first place of the word, as a right click does.
    static void RightClickOn(TfmBookView* pane, const QString& word)
    {
        // Finds the first match as a plain substring, so the word must not also occur earlier
        // inside a longer one.
        const int at = pane->reader->document()->toPlainText().indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        QTextCursor c(pane->reader->document());
        // One character in, the caret lies inside the word rather than on its edge. For "a lettre"
        // the word begins at 2 and the caret goes to 3.
        c.setPosition(at + 1);
        pane->popupReaderPopup(pane->reader->cursorRect(c).center());
    }

    static QList<QAction*> Suggestions(TfmBookView* pane)
    {
        // Suggestions are told from the menu's other entries by the prefix of their object name. A
        // separator may carry the same prefix and is left out, so the count is of real entries.
        QList<QAction*> items;
        for (QAction* a : pane->popupReader->actions())
            if (a->objectName().startsWith("_live_spelling_suggestion_") && !a->isSeparator())
                items.append(a);
        return items;
    }

    TSpeller speller;
};

TEST_F(BookViewSpelling, MisspelledWordsGetWavyMarksThatNeverTouchTheTopic)
{
    // Each word the speller would stumble over stands for one rule: "lettre" is plain, "NIV" is
    // all capitals, "abc1" has a digit and "Jhon" lies in a link. With default settings only the
    // first may be marked.
    TfmBookView* pane = PaneOn("Paul wrote a lettre to the NIV readers abc1 " + Link("Jhon") + " church");
    QColor colour;
    EXPECT_EQ(Marked(pane, &colour), QStringList({"lettre"})) << "capitals, digits and links are skipped by default";
    EXPECT_EQ(colour, QColor(255, 0, 0));
    // Marking must neither flag the topic as changed nor leave an undo step, or merely looking at
    // a comment would lead to a save.
    EXPECT_FALSE(pane->reader->Modified());
    EXPECT_FALSE(pane->reader->CanUndo());

    TypeAtEnd(pane, QStringLiteral(" teh end"));
    EXPECT_EQ(Marked(pane), QStringList({"lettre", "teh"}));
    Leave(pane);
    EXPECT_TRUE(StoredText(*pane->Module, pane->TopicId).endsWith("church teh end")) << "the marks are no text";
}

TEST_F(BookViewSpelling, SettingsChooseWhatIsCheckedAndTheColour)
{
    // Each row moves one setting away from its default. With live spelling off nothing is marked;
    // each of the other rows adds exactly the one word its rule had held back.
    struct Case {
        const char* name;
        const char* key;
        QString value;
        QStringList marked;
    } cases[] = {
        {"live spelling off", "spell.live", "0", {}},
        {"capitals checked", "spell.ignore.uppercase", "0", {"lettre", "NIV"}},
        {"words with digits checked", "spell.ignore.words.with.numbers", "0", {"lettre", "abc1"}},
        {"links checked", "spell.ignore.links", "0", {"lettre", "Jhon"}},
    };
    TfmBookView* pane = PaneOn("a lettre to NIV abc1 " + Link("Jhon"));
    for (const Case& c : cases) {
        RenderTest::SetGeneral(c.key, c.value);
        // The pane is the same throughout, so live spelling is started again to take up the
        // changed setting.
        pane->StartLiveSpelling();
        EXPECT_EQ(Marked(pane), c.marked) << c.name;
        // Cleared within the round so that the next row again differs from the defaults in one
        // setting only.
        RenderTest::ClearGeneral(c.key);
    }
    // The number is stored as decimal text, here 65280. Its middle byte is the only one set, which
    // is green, so the expected colour is (0, 255, 0).
    RenderTest::SetGeneral("spell.underline.color", QString::number(0x00FF00));  // stored blue-green-red
    pane->StartLiveSpelling();
    QColor colour;
    EXPECT_EQ(Marked(pane, &colour), QStringList({"lettre"}));
    EXPECT_EQ(colour, QColor(0, 255, 0));
}

TEST_F(BookViewSpelling, NoMarksWithoutLoadedDictionariesOrInAReadOnlyReader)
{
    // Set before the pane is made, so live spelling first meets a speller that has its dictionary
    // but is not ready.
    speller.SetReady(false);
    TfmBookView* pane = PaneOn("a lettre");
    EXPECT_TRUE(Marked(pane).isEmpty());
    speller.SetReady(true);
    pane->StartLiveSpelling();  // as WM_SPELLING_READY does
    EXPECT_EQ(Marked(pane), QStringList({"lettre"}));
    // Live spelling is not started again here: the marks already made must go when the reader
    // turns read-only.
    pane->reader->setReadOnly(true);
    EXPECT_TRUE(Marked(pane).isEmpty());
}

TEST_F(BookViewSpelling, ReaderMenuOffersSuggestionsAndLearnsWords)
{
    // Three unknown words, one for each way of dealing with them: replace, ignore, and add to the
    // dictionary.
    TfmBookView* pane = PaneOn("a lettre from Zqxjvw and Ezrahite");
    ASSERT_EQ(Marked(pane), QStringList({"lettre", "Zqxjvw", "Ezrahite"}));

    RightClickOn(pane, "lettre");
    QList<QAction*> items = Suggestions(pane);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(pane->popupReader->actions().first(), items.first()) << "suggestions come first";
    EXPECT_TRUE(std::all_of(items.begin(), items.end(), [](QAction* a) { return a->font().bold(); }));
    // The right click also selects the word, and that is the text a suggestion replaces.
    EXPECT_EQ(pane->reader->textCursor().selectedText(), "lettre");
    EXPECT_TRUE(pane->cmdIgnoreAll->isVisible());
    EXPECT_TRUE(pane->cmdAddToDictionary->isVisible());
    EXPECT_TRUE(pane->cmdSpelling->isVisible());
    // Looked up by its text because the order of suggestions is the dictionary's affair; it stays
    // null if "letter" is not offered.
    QAction* letter = nullptr;
    for (QAction* a : items)
        letter = a->text() == "letter" ? a : letter;
    ASSERT_NE(letter, nullptr);
    letter->trigger();
    EXPECT_EQ(ReaderText(pane), "a letter from Zqxjvw and Ezrahite");

    RightClickOn(pane, "Zqxjvw");
    items = Suggestions(pane);
    // With nothing to suggest, the menu still gets one entry under the suggestion prefix, a
    // disabled one that says so.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), Translate("rc_spell_nosuggestions"));
    EXPECT_FALSE(items[0]->isEnabled());
    pane->cmdIgnoreAll->trigger();
    EXPECT_EQ(Marked(pane), QStringList({"Ezrahite"}));

    RightClickOn(pane, "Ezrahite");
    pane->cmdAddToDictionary->trigger();
    EXPECT_TRUE(Marked(pane).isEmpty());
    // Only the added word is in the custom list; "Zqxjvw", ignored above, lost its mark without
    // being stored there.
    EXPECT_EQ(speller.CustomWords().Words, QStringList({"Ezrahite"}));

    // A right click on a word spelled right: no suggestions, and the earlier ones are gone.
    RightClickOn(pane, "from");
    EXPECT_TRUE(Suggestions(pane).isEmpty());
    EXPECT_FALSE(pane->cmdIgnoreAll->isVisible());
    EXPECT_FALSE(pane->cmdAddToDictionary->isVisible());
}

TEST_F(BookViewSpelling, SpellingDialogWalksTheTextAndChangesAllInOneStep)
{
    TfmBookView* pane = PaneOn("a lettre and a wrod and one lettre");
    // The dialog gets default options directly, not the stored settings, and already stands on the
    // first misspelled word once constructed.
    TfrmSpelling dialog(pane->reader, &speller, TLiveSpellingOptions{}, pane);
    EXPECT_EQ(dialog.CurrentWord(), "lettre");
    EXPECT_EQ(pane->reader->textCursor().selectedText(), "lettre");
    dialog.lstSuggestions->setCurrentRow(
        int(dialog.lstSuggestions->row(dialog.lstSuggestions->findItems("letter", Qt::MatchExactly).value(0))));
    // Replaces both places of "lettre", the one before "wrod" and the one after it, so the walk
    // has only "wrod" left to stop at.
    dialog.ChangeAll();
    EXPECT_EQ(ReaderText(pane), "a letter and a wrod and one letter");
    EXPECT_EQ(dialog.CurrentWord(), "wrod");
    dialog.txtWord->setText("word");  // typed over: the replacement
    dialog.Change();
    EXPECT_EQ(ReaderText(pane), "a letter and a word and one letter");
    EXPECT_TRUE(dialog.CurrentWord().isEmpty());
    EXPECT_EQ(Asked("rc_spell_complete"), 1);

    // The first undo takes back the single change of "wrod", the second both places of "lettre"
    // together.
    pane->reader->Undo();
    EXPECT_EQ(ReaderText(pane), "a letter and a wrod and one letter");
    pane->reader->Undo();
    EXPECT_EQ(ReaderText(pane), "a lettre and a wrod and one lettre") << "Change all is one step";
}

TEST_F(BookViewSpelling, SpellingDialogStartsAtTheCaretAndWrapsOnce)
{
    TfmBookView* pane = PaneOn("teh start, then lettre");
    QTextCursor caret(pane->reader->document());
    // "then" begins at 11, behind "teh" and before "lettre", so the walk has to meet the later
    // mistake first.
    caret.setPosition(int(ReaderText(pane).indexOf("then")));
    pane->reader->setTextCursor(caret);
    TfrmSpelling dialog(pane->reader, &speller, TLiveSpellingOptions{}, pane);
    EXPECT_EQ(dialog.CurrentWord(), "lettre");
    // Ignoring once moves on past the end and round to "teh" at the start. After that the walk is
    // over, although "lettre" is still misspelled.
    dialog.IgnoreOnce();
    EXPECT_EQ(dialog.CurrentWord(), "teh");
    dialog.AddToDictionary();
    EXPECT_TRUE(dialog.CurrentWord().isEmpty()) << "the walk stops where it began";
    EXPECT_TRUE(speller.Check("teh"));
}

} // namespace
