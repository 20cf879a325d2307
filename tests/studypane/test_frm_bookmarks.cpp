// The bookmarks dialog on a study editor: the proposed name, names refused and taken,
// the list with a bookmark inside a table cell, the read-only view, and every answer
// carried out in the document as one undo step.
#include <functional>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "RvEditor.h"
#include "TfrmBookmarks.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

// Handling one event can post others, such as a layout request or a focus change after a show, so
// the queue is run three times instead of once.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Each test gets a fresh editor document with three bookmarks (bkm1, bkm3 and, in a table cell,
// cellmark) and the shared dialog instance. The tests drive the dialog's widgets directly and read
// the outcome from the editor, from the dialog's result and from the recorded box texts.
class BookmarksDialog : public ::testing::Test {
public:
    void SetUp() override
    {
        RenderTest::StartCore();
        // Message boxes are answered by this handler, so a refusal does not stop the test waiting
        // for a click. It captures the fixture, which is why TearDown has to install another
        // handler.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return IDOK;
        });
        editor = std::make_unique<RvEditor>();
        // The window is kept small so that the table, which comes after 43 lines of text, lies
        // below the visible part. The goto test relies on this when it expects the scroll bar to
        // leave 0.
        editor->resize(400, 200);
        editor->show();
        RvPart& m = editor->Document().Main();
        m.AddCheckpoint(QStringLiteral("bkm1"), "subject=First");
        m.AddText(QStringLiteral("First line"), 0, 0);
        m.AddText(QStringLiteral("Second line"), 0, 0);
        // This bookmark has no subject, so Names() gives "bkm3=" for it. Its number leaves the gap
        // that makes bkm2 the proposed name.
        m.AddCheckpoint(QStringLiteral("bkm3"));
        m.AddText(QStringLiteral("Third line"), 0, 0);
        for (int i = 0; i < 40; ++i)
            m.AddText(QStringLiteral("filler ") + QString::number(i), 0, 0);
        auto table = std::make_unique<RvTable>(1, 2);
        table->Cell(0, 0)->Part.AddText(QStringLiteral("left"), 0, 0);
        table->Cell(0, 1)->Part.AddCheckpoint(QStringLiteral("cellmark"), "subject=In a cell");
        table->Cell(0, 1)->Part.AddText(QStringLiteral("right"), 0, 0);
        m.AddTable(std::move(table), 0);
        m.AddText(QStringLiteral("Last line"), 0, 0);
        editor->Format();
        dialog = TfrmBookmarks::EnsureCreated();
    }
    void TearDown() override
    {
        // Prepare handed the dialog a plain pointer to the editor, so the dialog is freed while
        // the editor still exists.
        TfrmBookmarks::FreeInstance();
        editor.reset();
        // The handler from SetUp writes to this fixture's boxes and would dangle once the fixture
        // is gone. The replacement captures nothing and adds the texts to the list that StartCore
        // returns.
        ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
            RenderTest::StartCore().append(r.text);
            return IDOK;
        });
    }

    // Gives the bookmarks in list order as "name=subject", read from the document itself and not
    // from the dialog. The checkpoint bkm1 with the data "subject=First" becomes "bkm1=First".
    QStringList Names()
    {
        QStringList names;
        for (const Bookmarks::TBookmark& b : Bookmarks::ListBookmarks(editor->Document().Main()))
            names << b.Name + u'=' + b.Subject;
        return names;
    }
    // Shows the dialog with open(), which returns at once, so the test goes on in the same
    // function. The window is made active because the tests later ask which widget has the focus.
    void Open(bool readOnly)
    {
        dialog->Prepare(editor.get(), readOnly);
        dialog->open();
        QApplication::setActiveWindow(dialog);
        Settle();
    }
    void TypeName(const QString& name)
    {
        dialog->txtName->setFocus();
        dialog->txtName->selectAll();
        // The old text is deleted with a key of its own, because typing an empty name sends no
        // keys and would leave the selected text standing.
        QTest::keyClick(dialog->txtName, Qt::Key_Delete);
        QTest::keyClicks(dialog->txtName, name);
    }
    // Chooses the list line of the bookmark with the mouse and goes to it.
    void GotoRow(int row)
    {
        // The click position comes from the row's rectangle, so the list page is brought to the
        // front and laid out before visualRect is asked.
        dialog->pages->setCurrentWidget(dialog->tabList);
        Settle();
        const QRect r = dialog->lst->visualRect(dialog->lst->model()->index(row, 0));
        QTest::mouseClick(dialog->lst->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseClick(dialog->cmdGoto, Qt::LeftButton);
    }
    // Queues a script for a dialog that is about to run modally. It has to be called before the
    // modal call, whose event loop then fires the timer. If the script leaves the dialog open it
    // is rejected, so that the loop ends and the test cannot hang.
    void WhenShown(std::function<void()> script)
    {
        QTimer::singleShot(0, dialog, [this, script] {
            Settle();
            script();
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QStringList boxes;  // the texts of the message boxes shown, in order
    std::unique_ptr<RvEditor> editor;
    TfrmBookmarks* dialog = nullptr;
};

} // namespace

TEST_F(BookmarksDialog, ProposedNameAndNamesRefused)
{
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
    } cases[] = {
        {"a digit first", "1abc", false},
        {"a hyphen", "a-b", false},
        {"no name", "", false},
        {"a letter, an underscore and a digit", "a_1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        // bkm1 and bkm3 exist: the gap is proposed, selected for typing over.
        EXPECT_EQ(dialog->txtName->text(), QStringLiteral("bkm2"));
        EXPECT_EQ(dialog->txtName->selectedText(), QStringLiteral("bkm2"));
        TypeName(QString::fromLatin1(c.typed));
        // The boxes of earlier cases stay in the list, so each case compares with the count it
        // started from.
        const qsizetype before = boxes.size();
        QTest::mouseClick(dialog->cmdInsert, Qt::LeftButton);
        if (c.accepted) {
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), int(TfrmBookmarks::brInsert));
            EXPECT_EQ(boxes.size(), before);
        } else {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_EQ(boxes.last(), Translate("rc_bkms_warn"));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), dialog->txtName);
            // A refused name leaves the dialog open, so it is closed here and the next case starts
            // with a new Open.
            dialog->reject();
        }
        Settle();
    }
}

TEST_F(BookmarksDialog, ListGotoAndRenameToATakenName)
{
    Open(false);
    // The rows follow the document: bkm1 is row 0, bkm3 is row 1 and the bookmark in the cell is
    // row 2. The columns hold the name, the subject and the text at the bookmark.
    ASSERT_EQ(dialog->lst->model()->rowCount(), 3);
    EXPECT_EQ(dialog->lst->model()->index(2, 0).data().toString(), QStringLiteral("cellmark"));
    EXPECT_EQ(dialog->lst->model()->index(2, 1).data().toString(), QStringLiteral("In a cell"));
    EXPECT_EQ(dialog->lst->model()->index(2, 2).data().toString(), QStringLiteral("right"));

    // Goto reaches into the table cell: scrolled there, the item selected.
    GotoRow(2);
    EXPECT_GT(editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("right"));
    EXPECT_EQ(dialog->txtName->text(), QStringLiteral("cellmark"));
    EXPECT_EQ(dialog->txtSubject->text(), QStringLiteral("In a cell"));
    // Going to a bookmark loads it into the edit fields. Its name is then in use, so inserting is
    // off while updating and deleting it are on.
    EXPECT_FALSE(dialog->cmdInsert->isEnabled());
    EXPECT_TRUE(dialog->cmdUpdate->isEnabled());
    EXPECT_TRUE(dialog->cmdDelete->isEnabled());

    dialog->pages->setCurrentWidget(dialog->tabEdit);
    Settle();
    TypeName(QStringLiteral("bkm1"));
    // The dialog still has cellmark as the bookmark to update, so bkm1 belongs to another one and
    // one more box is expected.
    const qsizetype before = boxes.size();
    QTest::mouseClick(dialog->cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.last(), Translate("rc_bkms_name_taken"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtName);

    // Its own name is no conflict.
    TypeName(QStringLiteral("cellmark"));
    QTest::mouseClick(dialog->cmdUpdate, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), int(TfrmBookmarks::brUpdate));
}

TEST_F(BookmarksDialog, ReadOnlyOffersOnlyTheList)
{
    Open(true);
    EXPECT_FALSE(dialog->pages->isTabVisible(dialog->pages->indexOf(dialog->tabEdit)));
    EXPECT_EQ(dialog->pages->currentWidget(), dialog->tabList);
    EXPECT_FALSE(dialog->cmdDeleteList->isEnabled());
    EXPECT_FALSE(dialog->cmdDeleteAllList->isEnabled());
    // Row 1 is bkm3, which stands before "Third line". Goto works in the read-only view too, as it
    // moves the selection and leaves the text alone.
    GotoRow(1);
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("Third line"));
    dialog->reject();
}

TEST_F(BookmarksDialog, AnswersAreCarriedOutAsUndoSteps)
{
    // The names are taken before the first change, as the last undo has to lead back to exactly
    // this list.
    const QStringList start = Names();
    // The cases build on each other in one document: each "want" is the state the next case starts
    // from, so their order matters.
    const struct {
        const char* name;
        std::function<void(BookmarksDialog&)> script;
        QStringList want;
    } cases[] = {
        {"insert at the caret",
         [](BookmarksDialog& t) {
             t.dialog->txtSubject->setFocus();
             QTest::keyClicks(t.dialog->txtSubject, QStringLiteral("Middle"));
             QTest::mouseClick(t.dialog->cmdInsert, Qt::LeftButton);
         },
         {"bkm1=First", "bkm2=Middle", "bkm3=", "cellmark=In a cell"}},
        {"update the one gone to",
         [](BookmarksDialog& t) {
             // Row 1 is now bkm2, which the case before inserted between bkm1 and bkm3.
             t.GotoRow(1);
             t.dialog->pages->setCurrentWidget(t.dialog->tabEdit);
             t.dialog->txtSubject->setFocus();
             t.dialog->txtSubject->selectAll();
             QTest::keyClicks(t.dialog->txtSubject, QStringLiteral("Changed"));
             QTest::mouseClick(t.dialog->cmdUpdate, Qt::LeftButton);
         },
         {"bkm1=First", "bkm2=Changed", "bkm3=", "cellmark=In a cell"}},
        {"delete from the list",
         [](BookmarksDialog& t) {
             // With bkm2 in the document bkm3 has moved down to row 2, so that is the one deleted.
             t.GotoRow(2);
             QTest::mouseClick(t.dialog->cmdDeleteList, Qt::LeftButton);
         },
         {"bkm1=First", "bkm2=Changed", "cellmark=In a cell"}},
        {"delete all, table cells included",
         [](BookmarksDialog& t) {
             t.dialog->pages->setCurrentWidget(t.dialog->tabList);
             Settle();
             QTest::mouseClick(t.dialog->cmdDeleteAllList, Qt::LeftButton);
         },
         {}},
    };
    // Entry 0 is the start and entry i the state after case i, which makes five entries for the
    // four cases.
    std::vector<QStringList> history{start};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The search result is a selection. It is collapsed to a caret two characters into "Second
        // line", between bkm1 and bkm3, which is why the inserted bookmark is expected second in
        // the list.
        QTextCursor caret = editor->document()->find(QStringLiteral("Second line"));
        caret.setPosition(caret.selectionStart() + 2);
        editor->setTextCursor(caret);
        // The lambda holds the case by reference. That works because EditBookmarks runs the dialog
        // to its end before this round of the loop is over.
        WhenShown([&] { c.script(*this); });
        EditBookmarks(*editor, false, nullptr);
        EXPECT_EQ(Names(), c.want);
        history.push_back(c.want);
    }
    // Each answer undoes as one step, back to the start.
    for (size_t i = history.size() - 1; i > 0; --i) {
        // The first undo, with i at 4, takes back "delete all" and must give entry 3, the list
        // without bkm3. An answer split into several undo steps would show up here as a wrong
        // list.
        editor->Undo();
        EXPECT_EQ(Names(), history[i - 1]) << i;
    }
}
