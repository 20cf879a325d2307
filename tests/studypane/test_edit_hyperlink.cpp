// Links made through the hyperlink dialog in a study editor, from the selection to the
// resolved target: a verse, a topic whose subject holds "#" and "|", a bookmark of the
// editor's own topic; editing and deleting an existing link; each one undo step.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include "HyperlinkFixture.h"
#include "RvEditor.h"
#include "RvQtFormats.h"
#include "TTopicSelectEdit.h"
#include "TURLData.h"
#include "TVerseSelectEdit.h"
#include "zvEditHyperlink.h"

using namespace HyperlinkTest;

namespace {

// The returned cursor has the word selected, so it can be set as the editor's selection directly.
// The search starts at the top, ignores case and stops at the first match, so a test word must
// occur only once in the text.
QTextCursor Find(RvEditor& editor, const QString& word)
{
    return editor.document()->find(word);
}

// The format is that of the character before the cursor, so the position one past the word's start
// reads its first letter. Text without a link gives an empty array.
QByteArray TagOf(RvEditor& editor, const QString& word)
{
    QTextCursor at(editor.document());
    at.setPosition(Find(editor, word).selectionStart() + 1);
    return at.charFormat().property(RvProp::Tag).toByteArray();
}

// A link consists of a tag and a style with the jump flag. This follows the style number in the
// format to the editor's style table, so it can catch a link whose tag was removed but whose look
// stayed.
bool IsLinkStyle(RvEditor& editor, const QString& word)
{
    QTextCursor at(editor.document());
    at.setPosition(Find(editor, word).selectionStart() + 1);
    return editor.Style().Text(at.charFormat().intProperty(RvProp::StyleNo)).jump;
}

// Real key events are used so that the edit's own lookup runs, and Return accepts what was typed.
// Setting the text directly would bypass that step.
void TypeAndPick(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
}

} // namespace

// Gives each test a fresh editor on top of the modules dict and cmt from HyperlinkFixture.
class EditHyperlinkTest : public HyperlinkFixture {
protected:
    void SetUp() override
    {
        HyperlinkFixture::SetUp();
        editor = std::make_unique<RvEditor>();
        editor->resize(500, 300);
        editor->show();
        editor->LoadRtf("{\\rtf1\\ansi Read this verse and that topic and the intro part\\par}");
        editor->Format();
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp: the editor goes before anything the base
        // fixture provides.
        editor.reset();
        HyperlinkFixture::TearDown();
    }
    std::unique_ptr<RvEditor> editor;
};

TEST_F(EditHyperlinkTest, DialogWritesLinksThatResolve)
{
    // In each row, script plays the user in the dialog and check looks at the link read back from
    // the text. The rows run in one editor and their links add up; the undo checks after the loop
    // rely on "intro" being the last row and "topic" coming before it.
    const struct {
        const char* name;
        const char* word;
        bool inDictionary;  // the editor's topic: the dictionary's 1, else the commentary's
        std::function<void(TfrmHyperlink&)> script;
        std::function<void(const IURLData&)> check;
    } cases[] = {
        {"a verse", "verse", false,
         [](TfrmHyperlink& d) {
             ClickBox(d.optModBible);
             TypeAndPick(d.txtRef, QStringLiteral("Jn 3:16"));
             QTest::mouseClick(d.cmdOK, Qt::LeftButton);
         },
         [](const IURLData& link) {
             EXPECT_FALSE(link.IsModuleLink());
             EXPECT_EQ(link.GetRange().First, MakeBcv(43, 3, 16));
         }},
        {"a topic with # and | in its subject", "topic", false,
         [](TfrmHyperlink& d) {
             ClickBox(d.optModDct);
             // Typing the beginning is enough: the link must still carry the whole subject,
             // including the characters that could be taken for separators in a link.
             TypeAndPick(d.edtTopics, QStringLiteral("Sermon"));
             ClickBox(d.chkUseTopicID);
             QTest::mouseClick(d.cmdOK, Qt::LeftButton);
         },
         [this](const IURLData& link) {
             EXPECT_EQ(link.GetModule(), dict.get());
             EXPECT_EQ(link.GetSubject(), kSermon);
             EXPECT_EQ(link.GetTopicId(), 1);
         }},
        {"a bookmark of the editor's own topic", "intro", true,
         [](TfrmHyperlink& d) {
             ClickBox(d.optModCur);
             d.cmbBkms->setFocus();
             // The bookmark is chosen with the keyboard; the link has to name it as its anchor.
             QTest::keyClick(d.cmbBkms, Qt::Key_Down);
             QTest::mouseClick(d.cmdOK, Qt::LeftButton);
         },
         [this](const IURLData& link) {
             EXPECT_TRUE(link.IsSelfLink());
             EXPECT_EQ(link.GetModule(), dict.get());
             EXPECT_EQ(link.GetTopicId(), 1);
             EXPECT_EQ(link.GetAnchor(), QStringLiteral("intro"));
             EXPECT_EQ(link.GetAnchorEnd(), QStringLiteral("_NEXT_"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString word = QString::fromLatin1(c.word);
        editor->setTextCursor(Find(*editor, word));
        // Only registers the script. It must come before EditHyperlink, which returns after the
        // dialog has been closed.
        WhenShown(c.script);
        // The casts give both branches one pointer type. The bookmark row needs the dictionary as
        // the editor's module, since its link points back into the topic being edited.
        const TModulePtr module = c.inDictionary ? TModulePtr(dict) : TModulePtr(cmt);
        EXPECT_TRUE(EditHyperlink(*editor, module, 1, nullptr));
        // The selected text became the link, untouched by the default text.
        EXPECT_EQ(Find(*editor, word).selectedText(), word);
        // The tag is parsed together with the editor's module, which lets a link to the editor's
        // own topic lead back to that module.
        const QByteArray tag = TagOf(*editor, word);
        ASSERT_FALSE(tag.isEmpty());
        const IURLDataPtr link = ParseURL(tag, module.get());
        EXPECT_TRUE(link->IsValid()) << tag.constData();
        c.check(*link);
        // The editor's model holds the link too (what a save writes).
        const RvItem* item = RenderTest::FindItem(editor->Document().Main(), word);
        // An ASSERT, since the next lines dereference the item. Text document and model have to
        // agree on the tag, or the link on screen would not be the one saved.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, word);
        EXPECT_EQ(item->tag, tag);
    }
    // Each link was one step: undoing the last takes only it away.
    editor->Undo();
    EXPECT_TRUE(TagOf(*editor, QStringLiteral("intro")).isEmpty());
    EXPECT_FALSE(TagOf(*editor, QStringLiteral("topic")).isEmpty());
}

TEST_F(EditHyperlinkTest, NewLinkFromTypedTextAndExistingLinkEdited)
{
    // No selection: the typed text is inserted as the link.
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    WhenShown([](TfrmHyperlink& d) {
        EXPECT_TRUE(d.txtText->text().isEmpty());
        EXPECT_FALSE(d.cmdDelete->isEnabled());
        ClickBox(d.optModBible);
        TypeAndPick(d.txtRef, QStringLiteral("Gen 1:1"));
        // The text is entered after the verse was picked and replaces the whole box, so anything
        // the dialog filled in by itself does not end up in the link.
        d.txtText->setFocus();
        d.txtText->selectAll();
        QTest::keyClicks(d.txtText, QStringLiteral("Creation"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(EditHyperlink(*editor, cmt, 1, nullptr));
    EXPECT_EQ(TagOf(*editor, QStringLiteral("Creation")), QByteArray("zv://bible.*?id=1.1.1"));
    EXPECT_TRUE(IsLinkStyle(*editor, QStringLiteral("Creation")));

    // The caret inside the link edits it: its text is fixed, its target read back.
    QTextCursor inside = Find(*editor, QStringLiteral("Creation"));
    // Moving without an anchor drops the selection made by the search and leaves a bare caret
    // after "Cre". The dialog has to find the link around it.
    inside.setPosition(inside.selectionStart() + 3);
    editor->setTextCursor(inside);
    WhenShown([](TfrmHyperlink& d) {
        EXPECT_TRUE(d.txtText->isReadOnly());
        EXPECT_EQ(d.txtText->text(), QStringLiteral("Creation"));
        EXPECT_TRUE(d.optModBible->isChecked());
        // The verse is read back from the tag, so it appears in the program's display form and not
        // as the typed "Gen 1:1".
        EXPECT_EQ(d.txtRef->text(), GlobalUtils::BcvrToDisplayText(TBCVR{MakeBcv(1, 1, 1), 0}, 1));
        EXPECT_TRUE(d.cmdDelete->isEnabled());
        QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    });
    // Delete counts as a change and returns true just as OK does; only the link goes, and the word
    // stays as plain text.
    EXPECT_TRUE(EditHyperlink(*editor, cmt, 1, nullptr));
    EXPECT_TRUE(TagOf(*editor, QStringLiteral("Creation")).isEmpty());
    EXPECT_FALSE(IsLinkStyle(*editor, QStringLiteral("Creation")));
    // A single undo has to bring the link back with the same target.
    editor->Undo();
    EXPECT_EQ(TagOf(*editor, QStringLiteral("Creation")), QByteArray("zv://bible.*?id=1.1.1"));

    // Cancel changes nothing.
    WhenShown([](TfrmHyperlink& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
    // False tells the caller that nothing was changed.
    EXPECT_FALSE(EditHyperlink(*editor, cmt, 1, nullptr));
}
