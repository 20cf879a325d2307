// The editors' find and replace: the dialogs' option set as the common dialogs have it,
// finding down and up, whole words and case, replacing one match or all of them in one
// undo step, and protected text that is found but never changed.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "CoreFakes.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "frmFindDialogEx.h"
#include "zvMessageBox.h"
#include "zvRvFindReplace.h"

namespace {

using namespace FindOptions;

// An Editor holds a shown RvEditor filled with plain paragraphs and, if asked, a last run in a
// read-only style; the tests read its text and cursor back after each action. The dialog test
// checks only the option bits, buttons and callbacks, without an editor. The next tests call
// RvFind directly, where the caret or selection left by one call is the starting point of the
// next. The last test joins both through TRvFindReplace, with message boxes answered by a recorder
// instead of a user.
struct Editor {
    RvEditor editor;
    explicit Editor(const QStringList& paragraphs, const QString& lockedText = {})
    {
        RvDocument& doc = editor.Document();
        RvTextStyle l;
        l.protection = RvProtect::ReadOnlySet;
        // The returned number is what AddText takes as its style, so the style must be added
        // before the run that uses it; ordinary paragraphs use style 0.
        const int locked = doc.Style().AddTextStyle(l);
        for (const QString& p : paragraphs)
            doc.Main().AddText(p, 0, 0);
        if (!lockedText.isEmpty())
            doc.Main().AddText(lockedText, locked, -1);
        editor.resize(400, 300);
        editor.show();
        editor.Format();
    }
    QString Text() { return RvPlainText::FromDocument(editor.Document()); }
    QString Selected() const { return editor.textCursor().selectedText(); }
    // Positions count characters from 0 at the start of the document, so the second word of "a
    // cat" starts at 2.
    int SelStart() const { return editor.textCursor().selectionStart(); }
};

TEST(FindDialog, OptionsAsTheCommonDialogsHaveThem)
{
    // LastReplaceKind is shared by the whole process, so it is cleared first; a value left by an
    // earlier test would change the bits Options() reports.
    TFindDialogEx::LastReplaceKind = 0;
    TFindDialogEx find;
    find.SetOptions(Down | MatchCase);
    EXPECT_EQ(find.Options(), Down | MatchCase);
    EXPECT_TRUE(find.chkMatchCase->isChecked());
    // isVisibleTo tells whether the control would show once the dialog does, so these checks work
    // on a dialog that was never shown. Plain isVisible would be false for every control here.
    EXPECT_FALSE(find.cmdReplace->isVisibleTo(&find));
    EXPECT_FALSE(find.txtReplace->isVisibleTo(&find)) << "the find dialog has no replace row";
    // DisableUpDown is an instruction to the dialog and does not come back from Options(): it
    // hides the direction group, and only WholeWord is reported.
    find.SetOptions(WholeWord | DisableUpDown);
    EXPECT_EQ(find.Options(), WholeWord) << "Up: the down bit is clear";
    EXPECT_FALSE(find.grpDirection->isVisibleTo(&find));

    TReplaceDialogEx replace;
    EXPECT_EQ(replace.windowTitle(), "Replace");
    replace.SetOptions(Replace | ReplaceAll);
    EXPECT_TRUE(replace.cmdReplace->isVisibleTo(&replace) && replace.cmdReplaceAll->isVisibleTo(&replace));
    EXPECT_TRUE(replace.txtReplace->isVisibleTo(&replace));
    // Before any replace button was used, the options are the user's: Up stays up.
    QTest::mouseClick(replace.optUp, Qt::LeftButton);
    // SetOptions passed both replace bits, yet neither is reported, since they only chose which
    // buttons show. With Up picked the Down bit is clear as well, which leaves 0.
    EXPECT_EQ(replace.Options(), 0u);
    std::vector<unsigned> told;
    // The options are read inside the callback, at the moment of each press, so the list shows
    // which bit was set for which button.
    replace.OnReplace = [&](TFindDialogEx* s) { told.push_back(s->Options()); };
    replace.cmdReplaceAll->click();
    replace.cmdReplace->click();
    EXPECT_EQ(told, (std::vector<unsigned>{ReplaceAll, Replace})) << "the last button pressed, not both";
    // A dialog made after the presses already reports Replace, so the last kind outlives the
    // dialog that set it. The mask leaves out the other bits, which are not the point here.
    EXPECT_EQ(TReplaceDialogEx(nullptr).Options() & (Replace | ReplaceAll), Replace) << "kept for the process";
    // Options without the replace bits hide both buttons.
    replace.SetOptions(Down);
    EXPECT_FALSE(replace.cmdReplace->isVisibleTo(&replace));
    EXPECT_FALSE(replace.cmdReplaceAll->isVisibleTo(&replace));

    int closed = 0;
    replace.OnClose = [&](TFindDialogEx*) { ++closed; };
    replace.show();
    replace.cmdCancel->click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(replace.isVisible());
    // Puts the shared value back so that later tests in the same process start without a replace
    // kind.
    TFindDialogEx::LastReplaceKind = 0;
}

TEST(FindReplace, FindsDownAndUpWithWordAndCaseOptions)
{
    // The four matches start at 0, 10, 20 (inside "disgraceful") and 29; the expected positions
    // below are these numbers.
    Editor e({"Grace and grace; disgraceful GRACE."});
    // The search does not wrap: matching case from 1 finds nothing although "Grace" stands at 0.
    // Going up from 29 gives 20, because a match must lie before the caret. Whole words from 16
    // skip 20 and reach 29.
    struct Case {
        const char* name;
        const char* what;
        unsigned options;
        int from;
        int found;  // start of the match, -1 none
    } cases[] = {
        {"down from the start", "Grace", Down, 0, 0},
        {"down after the first", "Grace", Down, 1, 10},
        {"inside a word", "Grace", Down, 16, 20},
        {"whole words only", "Grace", Down | WholeWord, 16, 29},
        {"match case", "Grace", Down | MatchCase, 1, -1},
        {"match case, lower", "grace", Down | MatchCase, 0, 10},
        {"up", "Grace", 0, 29, 20},
        {"up past the start", "Grace", 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Each case starts from a bare caret without a selection, so the match selected by the
        // case before cannot shift its start.
        QTextCursor at(e.editor.document());
        at.setPosition(c.from);
        e.editor.setTextCursor(at);
        const bool found = RvFind::FindNext(e.editor, c.what, c.options);
        EXPECT_EQ(found, c.found >= 0) << c.name;
        if (found)
            EXPECT_EQ(e.SelStart(), c.found) << c.name;
        else
            EXPECT_EQ(e.SelStart(), c.from) << c.name << ": the selection stays";
    }
}

TEST(FindReplace, ReplaceAllIsOneUndoStepAndLeavesProtectedTextAlone)
{
    // Five times "fish" in the text, the last one in the read-only run, so the count returned must
    // be 4: it tells replacements made, not matches seen.
    Editor e({"one fish two fish", "red fish blue fish"}, " fish");
    const QString before = e.Text();
    EXPECT_EQ(RvFind::ReplaceAll(e.editor, "fish", "fishes", Down), 4);
    // The last five characters, " fish", are the protected run. They are cut off before the
    // expected text is built and put back unchanged.
    EXPECT_EQ(e.Text(), before.left(before.size() - 5).replace("fish", "fishes") + " fish")
        << "the protected run keeps its text";
    EXPECT_EQ(e.editor.UndoName(), "Replace all");
    e.editor.Undo();
    EXPECT_EQ(e.Text(), before) << "one undo takes back every replacement";
    // An empty search text must return 0 at once, as it would otherwise match at every position.
    EXPECT_EQ(RvFind::ReplaceAll(e.editor, "", "x", Down), 0);
    EXPECT_EQ(RvFind::ReplaceAll(e.editor, "cat", "dog", Down), 0);
}

TEST(FindReplace, ReplaceTakesTheSelectedMatchThenMovesOn)
{
    // The matches start at 2, 9 and 16. "dog" is as long as "cat", so these positions hold after
    // each replacement.
    Editor e({"a cat, a cat, a cat"});
    QTextCursor start(e.editor.document());
    e.editor.setTextCursor(start);
    // The first press only finds; each following press replaces and finds the next.
    EXPECT_FALSE(RvFind::ReplaceSelection(e.editor, "cat", "dog", Down));
    // The caret had nothing selected, so the first call returned false and only moved the
    // selection to the match at 2. The next call finds "cat" selected, replaces it and selects the
    // one at 9.
    EXPECT_EQ(e.SelStart(), 2);
    EXPECT_TRUE(RvFind::ReplaceSelection(e.editor, "cat", "dog", Down));
    EXPECT_EQ(e.Text().left(12), "a dog, a cat");
    EXPECT_EQ(e.Selected(), "cat");
    EXPECT_EQ(e.SelStart(), 9);
}

TEST(FindReplace, TheDialogsActOnTheirEditor)
{
    std::vector<QString> boxes;
    // The handler answers in place of a user, so no box can stop the test, and it keeps each text
    // for the checks below.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    Editor e({"Abel was a keeper of sheep; Abel brought of the firstlings."});
    TReplaceDialogEx* d = TRvFindReplace::ShowReplace(&e.editor);
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_EQ(TRvFindReplace::ShowReplace(&e.editor), d) << "made once, then reused";
    d->txtFind->setText("Abel");
    d->txtReplace->setText("Hebel");
    d->cmdReplaceAll->click();
    // "Hebel" does not contain "Abel", so a count of two shows that both names were replaced once
    // each.
    EXPECT_EQ(e.Text().count("Hebel"), 2);
    // Replace all raises a box of its own when it is done, so the failed search below is the
    // second one.
    ASSERT_EQ(boxes.size(), 1u);
    d->txtFind->setText("Cain");
    d->cmdFind->click();
    ASSERT_EQ(boxes.size(), 2u) << "a text that is not there is reported";
    EXPECT_TRUE(boxes.back().contains("Cain"));
    d->close();
    // The handler holds a reference to the local list of boxes and must be taken out before that
    // list is gone.
    ZvTest::AnswerBoxes({});
}

} // namespace
