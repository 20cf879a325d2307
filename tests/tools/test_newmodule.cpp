// The new user module dialog: the path made from the title and kind, the kind swapping the
// path's kind part, when OK may be pressed, an existing file refused, and the chooser that
// keeps new modules inside the module folders.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "TfrmNewModule.h"
#include "XrefFixture.h"
#include "zvModuleFileChoice.h"

using namespace XrefTest;

namespace {

// Gives a test the dialog already shown with the commentary kind checked. Tests type or click into
// its fields, then read Path(), the OK button and the recorded boxes and questions.
class NewModule : public XrefFixture {
protected:
    void SetUp() override
    {
        XrefFixture::SetUp();
        dialog = TfrmNewModule::EnsureCreated();
        dialog->optCmt->setChecked(true);
        dialog->PrepareShow();
        dialog->show();
    }
    void TearDown() override
    {
        TfrmNewModule::FreeInstance();
        // These two folders decide the default path, so one left behind would change where a later
        // title lands.
        QDir(data + "Commentaries").removeRecursively();
        QDir(data + "Books").removeRecursively();
        XrefFixture::TearDown();
    }
    void Type(QLineEdit* edit, const QString& text)
    {
        // The text arrives as key events, as from a user; an empty text just leaves the field
        // cleared.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    TfrmNewModule* dialog = nullptr;
};

} // namespace

TEST_F(NewModule, TheDefaultPathFollowsTheFoldersThatExist)
{
    struct TCase {
        const char* name;
        QStringList folders;
        // A pointer to member lets the table name a button without a dialog object; it is applied
        // below with dialog->*c.kind.
        QRadioButton* TfrmNewModule::*kind;
        QString expected;
    };
    // A commentary prefers Commentaries, then Books, then the data folder itself; a dictionary
    // passes over Commentaries, and a book or map goes to Books.
    const TCase cases[] = {
        {"commentary, no folders", {}, &TfrmNewModule::optCmt, "Notes.cmt.zvm"},
        {"commentary, Books only", {"Books"}, &TfrmNewModule::optCmt, "Books/Notes.cmt.zvm"},
        {"commentary, both", {"Books", "Commentaries"}, &TfrmNewModule::optCmt, "Commentaries/Notes.cmt.zvm"},
        {"dictionary, Commentaries only", {"Commentaries"}, &TfrmNewModule::optDct, "Notes.dct.zvm"},
        {"book, Books", {"Books"}, &TfrmNewModule::optBk, "Books/Notes.gbk.zvm"},
        {"map, Books", {"Books", "Commentaries"}, &TfrmNewModule::optMap, "Books/Notes.map.zvm"},
    };
    for (const TCase& c : cases) {
        // Without this, Books from the third row would still exist in the fourth, which is about
        // Commentaries alone.
        QDir(data + "Commentaries").removeRecursively();
        QDir(data + "Books").removeRecursively();
        for (const QString& f : c.folders)
            QDir().mkpath(data + f);
        (dialog->*c.kind)->setChecked(true);
        // Folders and kind must be in place before this call and the typing, since the path is
        // made from them.
        dialog->PrepareShow();
        Type(dialog->txtTitle, QStringLiteral("Notes"));
        EXPECT_EQ(dialog->Path(), data + c.expected) << c.name;
    }
}

TEST_F(NewModule, TitleCharactersAKindSwitchAndTheOKRules)
{
    // Nine forbidden characters turn into blanks; the two between d and e end up as one blank.
    EXPECT_EQ(ModuleFiles::SafeFileTitle(QStringLiteral("a/b:c*d?\"e<f>g|h\\i")), QStringLiteral("a b c d e f g h i"));
    // Four blanks become two in the first pass and one in the second.
    EXPECT_EQ(ModuleFiles::SafeFileTitle(QStringLiteral("a    b")), QStringLiteral("a b")) << "pairs of blanks, twice";

    struct TCase {
        const char* name;
        QString abbrev, title;
        QString path;  // expected shown path, relative to the user data folder ("..." as is)
        bool ok;
    };
    // The path depends on the title alone, while OK needs a title and an abbreviation. A title of
    // blanks counts as none and shows "...".
    const TCase cases[] = {
        {"title and abbreviation", "N", "Notes", "Notes.cmt.zvm", true},
        {"no abbreviation", "", "Notes", "Notes.cmt.zvm", false},
        {"blanks only as title", "N", "   ", "...", false},
        {"no title", "N", "", "...", false},
    };
    for (const TCase& c : cases) {
        dialog->PrepareShow();
        Type(dialog->txtTitle, c.title);
        Type(dialog->txtAbbrev, c.abbrev);
        EXPECT_EQ(dialog->Path(), c.path == QLatin1String("...") ? c.path : data + c.path) << c.name;
        EXPECT_EQ(dialog->cmdOK->isEnabled(), c.ok) << c.name;
    }
    Type(dialog->txtTitle, QStringLiteral("Notes"));
    QTest::mouseClick(dialog->optDct, Qt::LeftButton);
    EXPECT_EQ(dialog->Path(), data + "Notes.dct.zvm") << "the kind part follows the kind";
    // The part before .zvm is not a kind part here, so the path comes back unchanged.
    EXPECT_EQ(ModuleFiles::SwapKindPart(QStringLiteral("/x/a.txt.zvm"), 1), QStringLiteral("/x/a.txt.zvm"));
    QTest::mouseClick(dialog->optCmt, Qt::LeftButton);
}

TEST_F(NewModule, AnExistingFileKeepsTheDialogOpen)
{
    // This is exactly the path the title below produces, so OK runs into it.
    ZvTest::WriteFile(data + "Notes.cmt.zvm");
    Type(dialog->txtAbbrev, QStringLiteral("N"));
    Type(dialog->txtTitle, QStringLiteral("Notes"));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_EQ(boxes.last(), QStringLiteral("File already exists! Please, choose another filename."));
    EXPECT_TRUE(dialog->isVisible());
    // QDialog::Rejected is 0 too, so it takes the visibility check above to show the dialog stayed
    // open.
    EXPECT_EQ(dialog->result(), 0);
}

TEST_F(NewModule, TheChooserKeepsModulesInsideTheModuleFolders)
{
    Type(dialog->txtAbbrev, QStringLiteral("N"));
    Type(dialog->txtTitle, QStringLiteral("Notes"));
    const QString outside = ZvTest::MakeTempDir("outside") + "/Mine.zvm";
    ZvTest::WriteFile(data + "taken.cmt.zvm");
    // Outside: refused and asked again in the user folder with the name; an existing file:
    // asked again; then a plain name inside gets its kind part.
    files = {outside, data + "taken.cmt.zvm", data + "Chosen"};
    // One click works through all three queued answers, because a refused file leads straight to
    // the next question.
    QTest::mouseClick(dialog->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 3u);
    // The refusal of the outside file is the last box but one. The message is searched for the
    // folder without its closing slash.
    EXPECT_TRUE(boxes.at(boxes.size() - 2).contains(data.left(data.size() - 1))) << "the folders are listed";
    EXPECT_EQ(asked[1].Folder, data);
    EXPECT_EQ(asked[1].Name, QStringLiteral("Mine.zvm"));
    EXPECT_EQ(boxes.last(), QStringLiteral("File already exists! Please, choose another filename."));
    // The kind part comes from the checked kind, still commentary.
    EXPECT_EQ(dialog->Path(), data + "Chosen.cmt.zvm");
    EXPECT_TRUE(dialog->PathChosenByUser);
    EXPECT_TRUE(dialog->lblPathTip->isEnabled());
    Type(dialog->txtTitle, QStringLiteral("Other"));
    EXPECT_EQ(dialog->Path(), data + "Chosen.cmt.zvm") << "a chosen path no longer follows the title";
    // Going back to the title's path picks up "Other", typed while the chosen path was in force.
    dialog->lblPathClick();
    EXPECT_EQ(dialog->Path(), data + "Other.cmt.zvm");
    EXPECT_FALSE(dialog->lblPathTip->isEnabled());
}
