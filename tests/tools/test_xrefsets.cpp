// The cross-reference set dialogs driven as a user does: the organiser's list, creating a
// set (empty, or as a copy of WEB's cross references), renaming, clearing, deleting and
// copying into sets, and the files dialog that adds and stops using files.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "../modules/PdataTestUtil.h"
#include "TBXrefs.h"
#include "TfrmManageXrefsFiles.h"
#include "TfrmNewXRefSet.h"
#include "TfrmOrganizeXRefs.h"
#include "XrefFixture.h"

using namespace XrefTest;

namespace {

// Reads the set's own table through its own database, so the tests compare what was stored and not
// what a dialog shows. The -1 passed along is a number that no count can give.
int CountPairs(TBXrefs* set)
{
    return sql_scalar_int(set->Db(), "select count(*) from " + TSQLTable::QuoteName(set->TableName()), -1);
}

// Returns the texts in model order with the section headers included, so a position in this list
// is also the row number in the model. Select depends on that.
QStringList RowTexts(const TXrefRowsModel* rows)
{
    QStringList texts;
    for (int i = 0; i < rows->Count(); ++i)
        texts << rows->Row(i)->Text;
    return texts;
}

void Click(QAbstractButton* button)
{
    // A failed ASSERT leaves only this helper: no click is sent to a disabled button, but the
    // calling test goes on.
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// Gives each test a shown organiser with two sample Bibles. The modal dialog for a new set is
// replaced by a function that the test supplies, so nothing waits for a user.
class OrganizeXRefs : public XrefFixture {
protected:
    void SetUp() override
    {
        XrefFixture::SetUp();
        dialog = TfrmOrganizeXRefs::EnsureCreated();
        dialog->Bibles = {Web(), BibleRender::Sample(QStringLiteral("kjv.ont"))};
        dialog->ViewSection = QStringLiteral("tlbx._bible_view_1");
        // A value left from before could satisfy the checks on the pane's list, so each test
        // starts without the key.
        GetConfig()->DeleteKey(dialog->ViewSection, QStringLiteral("dbv.xrefs.overlay.userlist"));
        // The lambda looks at fillNewSet when it is called, so a test may assign it after SetUp.
        // Without one it returns 0, the value of QDialog::Rejected.
        dialog->RunNewSetDialog = [this](TfrmNewXRefSet& d) { return fillNewSet ? fillNewSet(d) : 0; };
        dialog->PrepareShow();
        dialog->show();
    }
    void TearDown() override
    {
        // Both dialogs are freed before the base fixture is torn down, the reverse of the order in
        // SetUp.
        TfrmManageXrefsFiles::FreeInstance();
        TfrmOrganizeXRefs::FreeInstance();
        XrefFixture::TearDown();
    }
    // Selects the row of the text.
    void Select(const QString& text)
    {
        // Takes the first row with exactly this text; indexOf gives -1 when there is none, which
        // the next line reports.
        const int row = RowTexts(dialog->Rows()).indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        dialog->lst->setCurrentIndex(dialog->Rows()->index(row));
    }

    TfrmOrganizeXRefs* dialog = nullptr;
    // Fills in the dialog as a user would and returns the result code that running it would have
    // given.
    std::function<int(TfrmNewXRefSet&)> fillNewSet;
};

} // namespace

TEST_F(OrganizeXRefs, TheListShowsTheDefaultSetAndTheBiblesThatHaveCrossReferences)
{
    ASSERT_TRUE(Web()->HasXrefs()) << "the sample WEB carries cross references";
    // Headers are rows like the others: header 0, the default set 1, header 2, then the Bibles
    // from row 3. The header indexes checked below follow from this.
    QStringList expected{QStringLiteral("User sets"), QStringLiteral("My cross-references"),
                         QStringLiteral("Bible modules sets"), Web()->ShortTitle};
    if (BibleRender::Sample(QStringLiteral("kjv.ont"))->HasXrefs())
        expected << BibleRender::Sample(QStringLiteral("kjv.ont"))->ShortTitle;
    EXPECT_EQ(RowTexts(dialog->Rows()), expected) << "with no file at all the default set is made";
    EXPECT_TRUE(QFile::exists(data + "my.xrefs.zvm"));
    EXPECT_EQ(dialog->UserSetsHeaderIndex, 0);
    EXPECT_EQ(dialog->BibleSetsHeaderIndex, 2);

    struct TState {
        const char* name;
        QString row;
        bool edit, explore;
    };
    const TState states[] = {
        {"nothing selected", QString(), false, false},
        {"a header", QStringLiteral("User sets"), false, false},
        {"a user set", QStringLiteral("My cross-references"), true, true},
        {"a Bible: explore only", Web()->ShortTitle, false, true},
    };
    // Delete, clear, rename and copy all change the selected set, so they share one expectation;
    // statistics only needs something to look at and is therefore also open for a Bible.
    for (const TState& s : states) {
        if (s.row.isEmpty())
            dialog->lst->setCurrentIndex({});
        else
            Select(s.row);
        for (QPushButton* b : {dialog->cmdDelete, dialog->cmdClear, dialog->cmdRename, dialog->cmdCopy})
            EXPECT_EQ(b->isEnabled(), s.edit) << s.name << " " << b->objectName().toStdString();
        EXPECT_EQ(dialog->cmdStatistics->isEnabled(), s.explore) << s.name;
    }
}

TEST_F(OrganizeXRefs, ANewSetCopiedFromWebGoesIntoANewFileAndTheActivePanesOverlay)
{
    // Runs inside the click on cmdNew below, so these checks are over before that click returns.
    // The default set already has the plain name, which is why the proposal ends in 2.
    fillNewSet = [this](TfrmNewXRefSet& d) {
        EXPECT_EQ(d.txtName->text(), QStringLiteral("My cross-references 2"));
        EXPECT_FALSE(d.cmdOK->isEnabled()) << "no file chosen yet";
        Click(d.optNew);
        // The fixture answers the file dialog from this list. The name has no ending, so the label
        // must show the one that was added.
        files = {data + "study"};
        Click(d.cmdBrowse);
        EXPECT_EQ(d.lblFilename->text(), data + "study.xrefs.zvm") << "the ending is added";
        EXPECT_EQ(asked.back().DefaultExt, QStringLiteral("xrefs.zvm"));
        // Choosing to copy closes OK again although a file is already set, until a source is
        // picked as well.
        Click(d.optCopySet);
        EXPECT_FALSE(d.cmdOK->isEnabled()) << "nothing chosen to copy";
        d.cmbSets->setCurrentIndex(d.cmbSets->findText(Web()->ShortTitle));
        EXPECT_TRUE(d.cmdOK->isEnabled());
        return int(QDialog::Accepted);
    };
    Click(dialog->cmdNew);
    // The identifier is the file name, a hyphen and \"xrefs\": study.xrefs.zvm gives
    // study.xrefs.zvm-xrefs.
    TBXrefs* made = UserDataManager()->FindXrefsById(QStringLiteral("study.xrefs.zvm-xrefs"));
    ASSERT_NE(made, nullptr) << boxes.join('\n').toStdString();
    EXPECT_EQ(CountPairs(made), CountPairs(Web()->GetXrefsTable()));
    // Equal counts alone would also hold for two empty tables.
    EXPECT_GT(CountPairs(made), 0);
    EXPECT_TRUE(RowTexts(dialog->Rows()).contains(QStringLiteral("My cross-references 2")));
    EXPECT_EQ(GetConfig()->ReadString(dialog->ViewSection, QStringLiteral("dbv.xrefs.overlay.userlist"), {}),
              made->Id()) << "the active pane's own list, which its view reads";
    EXPECT_TRUE(dialog->SetsAdded);
    EXPECT_FALSE(dialog->Changed) << "a new set changes no set that is shown";
}

TEST_F(OrganizeXRefs, ASetIsNeverCreatedInsideAFileThatIsNotACrossReferenceFile)
{
    const QString junk = data + "junk.xrefs.zvm";
    {
        // The inner scope releases the database before its bytes are read for the later
        // comparison. It is a real database with a config table, so being readable as one is not
        // enough to be accepted.
        PdataTest::TDbPtr db = PdataTest::OpenDb(junk);
        sql_exec(db.get(), "create table config(name text, value text); insert into config values('type', '2')");
    }
    const QByteArray before = ZvTest::ReadFile(junk);
    fillNewSet = [this, junk](TfrmNewXRefSet& d) {
        Click(d.optNew);
        files = {junk};
        Click(d.cmdBrowse);
        // Returns Accepted without pressing OK, so the refusal has to come from the code that
        // creates the set after the dialog has closed.
        return int(QDialog::Accepted);
    };
    Click(dialog->cmdNew);
    EXPECT_EQ(ZvTest::ReadFile(junk), before);
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Failed to create new cross-references set")));
    // A failed creation must not leave the pane's list pointing at a set that does not exist.
    EXPECT_TRUE(GetConfig()->ReadString(dialog->ViewSection, QStringLiteral("dbv.xrefs.overlay.userlist"), {}).isEmpty());
}

// Tries blanks first, which must keep the popup open, then a name with outer spaces, which must be
// stored untrimmed. The blank test therefore judges the name but does not alter it.
TEST_F(OrganizeXRefs, RenameKeepsTheOldNameForBlanksAndStoresANewOneAsTyped)
{
    Select(QStringLiteral("My cross-references"));
    Click(dialog->cmdRename);
    ASSERT_TRUE(dialog->popupRename->isVisible());
    EXPECT_EQ(dialog->editRename->text(), QStringLiteral("My cross-references"));
    dialog->editRename->setText(QStringLiteral("   "));
    QTest::keyClick(dialog->editRename, Qt::Key_Return);
    EXPECT_TRUE(dialog->popupRename->isVisible()) << "blanks only are not a name";
    dialog->editRename->setText(QStringLiteral(" Study "));
    QTest::keyClick(dialog->editRename, Qt::Key_Return);
    EXPECT_FALSE(dialog->popupRename->isVisible());
    EXPECT_EQ(UserDataManager()->GetXrefSet(0)->Description(), QStringLiteral(" Study "));
    EXPECT_TRUE(RowTexts(dialog->Rows()).contains(QStringLiteral(" Study ")));
    // Reads the name back after a restart, so it cannot come from the object that was just
    // renamed.
    EXPECT_EQ(Restart().GetXrefSet(0)->Description(), QStringLiteral(" Study ")) << "kept in the file";
}

TEST_F(OrganizeXRefs, ClearAndDeleteAskFirstAndTheLastSetTakesItsFileAlong)
{
    TBXrefs* mine = UserDataManager()->GetXrefSet(0);
    // One pair is stored so that a cancelled clear (still 1) and a confirmed one (0) can be told
    // apart.
    mine->AddXref(MakeBcv(43, 3, 16), MakeBcv(45, 5, 8));
    Select(QStringLiteral("My cross-references"));
    answers = {IDCANCEL};
    Click(dialog->cmdClear);
    EXPECT_EQ(CountPairs(mine), 1) << "Cancel keeps the pairs";
    EXPECT_FALSE(dialog->Changed);
    answers = {IDOK};
    Click(dialog->cmdClear);
    EXPECT_EQ(CountPairs(mine), 0);
    EXPECT_TRUE(dialog->Changed);
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("[My cross-references]")));

    answers = {IDOK};
    // The pointer mine is not used after this click, because the set it points to is gone.
    Click(dialog->cmdDelete);
    EXPECT_EQ(UserDataManager()->XrefSetCount(), 0);
    EXPECT_FALSE(QFile::exists(data + "my.xrefs.zvm")) << "the file held no other set";
    dialog->accept();
    EXPECT_EQ(UserDataManager()->XrefSetCount(), 1) << "closing makes the default set again";
}

TEST_F(OrganizeXRefs, CopyOffersTheOtherSetsAndTheBiblesButNeverTheSetItself)
{
    TBXrefs* second = UserDataManager()->AddXrefSet(QStringLiteral("Second"), data + "second.xrefs.zvm");
    second->AddXref(MakeBcv(1, 1, 1), MakeBcv(43, 1, 1));
    // The second set was added directly to the user data and not through the dialog, so the list
    // has to be filled again.
    dialog->FillList();
    Select(QStringLiteral("My cross-references"));
    dialog->PrepareCopyMenu();
    QStringList captions;
    for (QAction* a : dialog->popupCopy->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The positions matter below: 0 is the heading, 1 the other set, 2 the separator and 3 the
    // first Bible.
    EXPECT_EQ(captions.mid(0, 4), (QStringList{QStringLiteral("Copy from the following set:"),
                                               QStringLiteral("Second..."), QStringLiteral("-"),
                                               Web()->ShortTitle + QStringLiteral("...")}));
    EXPECT_FALSE(captions.contains(QStringLiteral("My cross-references...")));

    answers = {IDYES};
    dialog->popupCopy->actions().at(1)->trigger();
    TBXrefs* mine = UserDataManager()->GetXrefSet(0);
    EXPECT_EQ(CountPairs(mine), 1);
    EXPECT_TRUE(dialog->Changed);
    answers = {IDYES};
    // The menu is built anew before each trigger, and an answer is queued for the question that
    // each copy asks.
    dialog->PrepareCopyMenu();
    dialog->popupCopy->actions().at(1)->trigger();
    EXPECT_EQ(CountPairs(mine), 1) << "pairs already there are not doubled";
    answers = {IDNO};
    dialog->PrepareCopyMenu();
    dialog->popupCopy->actions().at(3)->trigger();
    EXPECT_EQ(CountPairs(mine), 1) << "No copies nothing";
}

// Needs no organiser: the dialog under test is built directly.
class NewXRefSet : public XrefFixture {};

TEST_F(NewXRefSet, ProposesTheFirstFreeNumberAndTakesAListedFileAsExisting)
{
    struct TCase {
        const char* name;
        QStringList existing;
        QString proposed;
    };
    const TCase cases[] = {
        {"no numbered set", {}, QStringLiteral("My cross-references 2")},
        {"2 and 3 taken", {QStringLiteral("My cross-references 2"), QStringLiteral("My cross-references 3")},
         QStringLiteral("My cross-references 4")},
        {"a gap", {QStringLiteral("My cross-references 3")}, QStringLiteral("My cross-references 2")},
    };
    for (const TCase& c : cases) {
        // Starts each case without sets, the default one included. Deleting index 0 repeatedly
        // works because the remaining sets move up.
        while (UserDataManager()->XrefSetCount() > 0)
            UserDataManager()->DeleteXrefSet(UserDataManager()->GetXrefSet(0));
        int n = 0;
        for (const QString& name : c.existing)
            UserDataManager()->AddXrefSet(name, data + QStringLiteral("s%1.xrefs.zvm").arg(++n));
        EXPECT_EQ(TfrmNewXRefSet::ProposeName(), c.proposed) << c.name;
        // The first case has created no s1 file, so the part about a file in use does not apply to
        // it.
        if (c.existing.isEmpty())
            continue;
        TfrmNewXRefSet d({});
        EXPECT_FALSE(d.optExisting->isChecked() || d.optNew->isChecked()) << "neither storage is chosen at first";
        Click(d.optNew);
        // s1.zvm turns into s1.xrefs.zvm, which already holds a set. The choice must then jump
        // from new to existing, although new was clicked.
        files = {data + "s1.zvm"};
        Click(d.cmdBrowse);
        EXPECT_TRUE(d.optExisting->isChecked()) << c.name << ": the file is one in use";
        EXPECT_EQ(d.GetFileName(), data + "s1.xrefs.zvm");
        EXPECT_TRUE(d.cmdOK->isEnabled());
        d.txtName->clear();
        EXPECT_FALSE(d.cmdOK->isEnabled()) << "a set needs a name";
    }
}

TEST_F(OrganizeXRefs, FilesAreAddedWhenTheyHoldSetsAndStoppedOnlyOutsideTheUserFolder)
{
    // The trailing underscore keeps this apart from the fixture's files, which holds the answers
    // for the file dialog.
    TfrmManageXrefsFiles* files_ = TfrmManageXrefsFiles::EnsureCreated();
    files_->FillList();
    EXPECT_EQ(files_->Paths()->Count(), 1);
    EXPECT_FALSE(files_->cmdStop->isEnabled());

    const QString text = ZvTest::MakeTempDir("other") + "/text.zvm";
    ZvTest::WriteFile(text, "not a database");
    files = {text};
    Click(files_->cmdAdd);
    EXPECT_EQ(boxes.last(), text + QStringLiteral(" does not appear to be a valid cross-references file"));
    EXPECT_EQ(files_->Paths()->Count(), 1);

    const QString other = ZvTest::MakeTempDir("other") + "/theirs.xrefs.zvm";
    // The temporary object is destroyed at the end of the statement, so it leaves a finished file
    // behind and is not in use when the dialog adds that file.
    TBXrefs(other, nullptr, "xrefs", true, QStringLiteral("Theirs"), true);
    files = {other};
    Click(files_->cmdAdd);
    ASSERT_EQ(files_->Paths()->Count(), 2);
    EXPECT_NE(UserDataManager()->FindXrefsById(QStringLiteral("theirs.xrefs.zvm-xrefs")), nullptr);

    // Row 0 is the file in the user folder and row 1 the one just added from elsewhere; only the
    // second may be dropped.
    files_->lstPaths->setCurrentIndex(files_->Paths()->index(0));
    Click(files_->cmdStop);
    EXPECT_TRUE(boxes.last().contains(data)) << "the user folder's files cannot be stopped";
    EXPECT_EQ(files_->Paths()->Count(), 2);

    files_->lstPaths->setCurrentIndex(files_->Paths()->index(1));
    answers = {IDOK};
    Click(files_->cmdStop);
    EXPECT_TRUE(boxes.last().contains(other));
    EXPECT_EQ(files_->Paths()->Count(), 1);
    EXPECT_EQ(UserDataManager()->FindXrefsById(QStringLiteral("theirs.xrefs.zvm-xrefs")), nullptr);
    EXPECT_TRUE(QFile::exists(other)) << "stopping never deletes";
    // The file must also stay forgotten after a restart, not just leave the current list.
    EXPECT_EQ(Restart().FindXrefsById(QStringLiteral("theirs.xrefs.zvm-xrefs")), nullptr);
}
