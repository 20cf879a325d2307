// The topic dialogs driven by keys as the user meets them: typing a reference, picking a
// suggestion and confirming in the new-comment dialog; blank and real subjects in the
// new-entry and rename dialogs.
#include <functional>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "../render/RenderFixtures.h"
#include "RvReader.h"
#include "TfrmNewComment.h"
#include "TfrmNewDctEntry.h"
#include "TLangManager.h"
#include "TfrmUpdateSubject.h"
#include "TestEnv.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"

namespace {

// Handling an event can post others, such as focus and activation changes after a dialog opens, so
// three passes run. The tests call this after a key that may close the dialog or its drop-down.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Shows the dialog modally without blocking, as the pane's ShowModal would show it.
void Open(QDialog* dialog)
{
    dialog->open();
    // Keyboard focus lands only in the active window, and a test checks hasFocus after opening.
    QApplication::setActiveWindow(dialog);
    Settle();
}

// Fixture for the three topic dialogs. Each dialog is made once by EnsureCreated and then reused,
// so state can carry from one opening to the next; the tests use this to check that opening clears
// it. Between tests the dialogs are freed, so no text, choice or language reaches the next test.
// FreeInstance also runs for dialogs that a test did not make or has freed already.
class TopicDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { RenderTest::StartCore(); }
    void TearDown() override
    {
        TfrmNewComment::FreeInstance();
        TfrmNewDctEntry::FreeInstance();
        TfrmUpdateSubject::FreeInstance();
    }
};

} // namespace

TEST_F(TopicDialogsTest, NewCommentTakesOnlyAPickedReference)
{
    const struct {
        const char* name;
        const char* typed;
        bool offered;  // suggestions for the typed text
        // Keys after typing, in order; the dialog's answer when it has closed.
        std::vector<int> keys;
        bool closed;
        int result;
        TBCV chosen;  // first verse of the chosen range, 0 when none
    } cases[] = {
        {"Enter picks the suggestion and leaves the dialog open", "Jn 3:16", true, {Qt::Key_Return}, false, 0,
         MakeBcv(43, 3, 16)},
        {"a second Enter confirms the picked range", "Jn 3:16", true, {Qt::Key_Return, Qt::Key_Return}, true,
         QDialog::Accepted, MakeBcv(43, 3, 16)},
        {"an unusable reference keeps OK off and Enter does nothing", "Zzq 99", false, {Qt::Key_Return}, false, 0, 0},
        {"Esc first closes the suggestions only", "Rom 8:28", true, {Qt::Key_Escape}, false, 0, 0},
        {"a second Esc cancels", "Rom 8:28", true, {Qt::Key_Escape, Qt::Key_Escape}, true, QDialog::Rejected, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same dialog serves all rows, so leftovers would show: the second row ends with John
        // 3:16 chosen, and the third expects no chosen range.
        TfrmNewComment* dialog = TfrmNewComment::EnsureCreated();
        Open(dialog);
        TVerseSelectEdit* edit = dialog->Edit();
        // Checked before the event loop runs: a test screen activates the shown drop-down,
        // which takes the focus from the edit and so closes the drop-down again.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(!edit->Items().IsEmpty(), c.offered);
        if (c.offered) {
            EXPECT_TRUE(edit->PopupVisible());
        }
        // Typing alone chooses nothing, even when suggestions are showing; OK waits for a picked
        // range.
        EXPECT_FALSE(dialog->OkButton()->isEnabled());
        // The first key arrives before any Settle, so it meets the drop-down still open. Later
        // keys meet the state left by the key before.
        for (int key : c.keys) {
            QTest::keyClick(edit, Qt::Key(key));
            Settle();
        }
        EXPECT_EQ(!dialog->isVisible(), c.closed);
        if (c.closed) {
            EXPECT_EQ(dialog->result(), c.result);
        }
        EXPECT_EQ(dialog->ChosenRange.First, c.chosen);
        EXPECT_EQ(dialog->OkButton()->isEnabled(), c.chosen != 0);
        const QString shown = GlobalUtils::BcvrToDisplayText(dialog->ChosenRange, 1);
        if (c.chosen)
            EXPECT_EQ(dialog->ConfirmLabel()->text(), TranslateFormat("rc_newcmt_addconfirm", {shown}));
        else
            EXPECT_TRUE(dialog->ConfirmLabel()->text().isEmpty());
        // Closes the dialog for the rows that leave it open, so that the next row opens it from
        // hidden.
        dialog->reject();
    }
}

TEST_F(TopicDialogsTest, NewCommentOpensCleanEachTime)
{
    TfrmNewComment* dialog = TfrmNewComment::EnsureCreated();
    EXPECT_TRUE(dialog->TipView()->Document().Main().ItemCount() > 0) << "the tip is shown from its first use";
    Open(dialog);
    QTest::keyClicks(dialog->Edit(), QStringLiteral("Jn 3:16"));
    QTest::keyClick(dialog->Edit(), Qt::Key_Return);
    Settle();
    QTest::keyClick(dialog->Edit(), Qt::Key_Return);
    Settle();
    // The first round ends with a chosen range and an accepted dialog, the state the second
    // opening has to forget.
    ASSERT_EQ(dialog->result(), QDialog::Accepted);

    // The caller changes an entry's range: the old range is the starting text.
    dialog->InitialText = QStringLiteral("Genesis 1:1");
    ASSERT_EQ(TfrmNewComment::EnsureCreated(), dialog) << "made once and kept";
    Open(dialog);
    // The starting text is a complete reference, yet it counts as typed text and not as a pick.
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_TRUE(dialog->ConfirmLabel()->text().isEmpty());
    EXPECT_EQ(dialog->ChosenRange.First, 0u);
    EXPECT_EQ(dialog->Edit()->text(), "Genesis 1:1");
    EXPECT_EQ(dialog->Edit()->selectedText(), "Genesis 1:1") << "typing replaces it";
    EXPECT_TRUE(dialog->InitialText.isEmpty());
    EXPECT_FALSE(dialog->Edit()->PopupVisible()) << "the starting text offers nothing by itself";
    QTest::keyClick(dialog->Edit(), Qt::Key_Return);
    Settle();
    EXPECT_TRUE(dialog->isVisible()) << "nothing picked yet";
    dialog->reject();
}

TEST_F(TopicDialogsTest, SubjectDialogsWantMoreThanBlanks)
{
    struct TDialog {
        const char* name;
        QDialog* dialog;
        QLineEdit* edit;
        QPushButton* ok;
        // Subject() is not part of QDialog, so each row brings its own accessor and the loop below
        // can treat both dialogs alike.
        std::function<QString()> subject;
    };
    TfrmNewDctEntry* entry = TfrmNewDctEntry::EnsureCreated();
    TfrmUpdateSubject* rename = TfrmUpdateSubject::EnsureCreated();
    const TDialog dialogs[] = {
        {"new entry", entry, entry->SubjectEdit(), entry->OkButton(), [entry] { return entry->Subject(); }},
        {"update subject", rename, rename->SubjectEdit(), rename->OkButton(), [rename] { return rename->Subject(); }},
    };
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"nothing typed", "", false},
        {"blanks only", "   ", false},
        {"a subject with blanks around it", "  Abraham ", true},
    };
    for (const TDialog& d : dialogs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            Open(d.dialog);
            // Empties the edit by keys first, so the row with nothing typed really tests an empty
            // subject, whatever the dialog opened with.
            d.edit->selectAll();
            QTest::keyClick(d.edit, Qt::Key_Backspace);
            QTest::keyClicks(d.edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(d.ok->isEnabled(), c.accepted);
            QTest::keyClick(d.edit, Qt::Key_Return);
            Settle();
            EXPECT_EQ(!d.dialog->isVisible(), c.accepted) << "Enter closes only with a subject";
            if (c.accepted) {
                EXPECT_EQ(d.dialog->result(), QDialog::Accepted);
                // Blanks decide only whether OK is enabled; the two leading blanks and the
                // trailing one are still in the returned subject.
                EXPECT_EQ(d.subject(), QString::fromLatin1(c.typed)) << "handed over as typed";
            } else {
                // Enter left the dialog open, so Esc has to close it before the next row opens it
                // again.
                QTest::keyClick(d.edit, Qt::Key_Escape);
                Settle();
                EXPECT_FALSE(d.dialog->isVisible());
                EXPECT_EQ(d.dialog->result(), QDialog::Rejected);
            }
        }
    }
}

TEST_F(TopicDialogsTest, NewEntryStartsEmptyAndReportsThePlace)
{
    TfrmNewDctEntry* dialog = TfrmNewDctEntry::EnsureCreated();
    EXPECT_TRUE(dialog->AfterOption()->isChecked()) << "after the current topic unless chosen otherwise";
    // Puts leftovers in place before opening, so the empty edit afterwards comes from the opening
    // and not from a new dialog.
    dialog->SubjectEdit()->setText(QStringLiteral("left from before"));
    dialog->ChildOption()->setEnabled(false);
    dialog->CurrentTopicLabel()->setText(QStringLiteral("ABRAHAM"));
    Open(dialog);
    EXPECT_TRUE(dialog->SubjectEdit()->text().isEmpty());
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_TRUE(dialog->SubjectEdit()->hasFocus());
    const QRect caption = dialog->CurrentTopicCaption()->geometry();
    // QRect::right() is the last pixel inside, hence the extra 1: a caption at 10 with width 50
    // has right() 59, and a label at 65 gives 65 - 59 - 1 = 5.
    EXPECT_EQ(dialog->CurrentTopicLabel()->geometry().left() - caption.right() - 1, 5) << "5 pixels right of it";
    QTest::keyClicks(dialog->SubjectEdit(), QStringLiteral("Isaac"));
    QTest::mouseClick(dialog->BeforeOption(), Qt::LeftButton);
    QTest::keyClick(dialog->SubjectEdit(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Subject(), "Isaac");
    EXPECT_TRUE(dialog->Before());
    EXPECT_FALSE(dialog->AsChild());
}

TEST_F(TopicDialogsTest, TextsAndTipComeFromTheLanguageFile)
{
    const QString dir = ZvTest::MakeTempDir("lng") + u'/';
    // Sections carry the dialog's class name and keys the widget's object name, the same name
    // findChild uses below. The file is UTF-8 with a byte order mark, and the bytes C3 BC in it
    // are one letter, a u umlaut.
    ZvTest::WriteFile(dir + "Deutsch.lng",
                      "\xEF\xBB\xBF[TfrmNewComment]\r\nCaption='Versstelle f\xC3\xBCr den Kommentar'\r\n"
                      "lblVRef.Caption='Versstelle:'\r\nlblTIP.Caption='<p><b>Tipp:</b> Joh 3,16</p>'\r\n"
                      "[TfrmUpdateSubject]\r\nlblSubj.Caption='Neuer Titel:'\r\n");
    TLangManager german;
    german.SetLangsDir(dir);
    german.SetCurrentLang(QStringLiteral("Deutsch"));
    TfrmNewComment* comment = nullptr;
    TfrmUpdateSubject* rename = nullptr;
    {
        // The German texts are in force only within this block. The dialogs take them when they
        // are made, so the checks after the block still see German.
        TProvided<TLangManager> inGerman(&german);
        comment = TfrmNewComment::EnsureCreated();
        rename = TfrmUpdateSubject::EnsureCreated();
    }

    EXPECT_EQ(comment->windowTitle(), QString::fromUtf8("Versstelle f\xC3\xBCr den Kommentar"));
    EXPECT_EQ(comment->findChild<QLabel*>("lblVRef")->text(), "Versstelle:");
    EXPECT_EQ(rename->findChild<QLabel*>("lblSubj")->text(), "Neuer Titel:");
    const QString tip = comment->TipView()->toPlainText();
    EXPECT_TRUE(tip.contains(QStringLiteral("Tipp: Joh 3,16"))) << tip.toStdString() << ": the HTML shown, not its tags";
    for (const RvTextStyle& style : comment->TipView()->Style().TextStyles)
        EXPECT_EQ(style.fontName, comment->font().family()) << "the tip reads in the dialog's font";
    // Frees the German dialogs while the language manager they were made with still exists;
    // TearDown would come after its end.
    TfrmNewComment::FreeInstance();
    TfrmUpdateSubject::FreeInstance();
}
