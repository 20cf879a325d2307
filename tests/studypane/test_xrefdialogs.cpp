// The cross-reference dialogs on real set files: the viewer's tree, statistics, deletions
// and verse tips; the add dialog's sets and ranges; the delete dialog's list.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include "../render/BibleRenderFixtures.h"
#include "../render/RenderFixtures.h"
#include "ITipsWindow.h"
#include "IXrefOrganizer.h"
#include "CoreFakes.h"
#include "TBXrefs.h"
#include "TUserDataManager.h"
#include "TfrmAddXref.h"
#include "TfrmDelXRef.h"
#include "TfrmViewXRefs.h"
#include "zvMessageBox.h"

namespace {

// Verses are built from book, chapter and verse, all counted from 1, with Genesis as book 1 and
// John as book 43.
const TBCV Gen1_1 = MakeBcv(1, 1, 1);
const TBCV Gen2_1 = MakeBcv(1, 2, 1);
const TBCV John3_16 = MakeBcv(43, 3, 16);

// Records what a verse tip would show.
class TFakeTips : public ITipsWindow {
public:
    bool IsAvailable() const override { return true; }
    RvDocument& HiddenDocument() override { return doc; }
    // The kinds are kept in call order, so a test can check both how often content was prepared
    // and for which kind.
    void PrepareContent(int kind) override { kinds.push_back(kind); }
    void ShowAt(QWidget*) override { ++shown, visible = true; }
    bool IsVisible() const override { return visible; }
    // Hiding leaves the shown counter alone: shown tells how many tips appeared in all, visible
    // whether one is up now.
    void HideTip() override { visible = false; }
    bool HoldsTopic(const TModule*, int32_t) const override { return false; }
    void SetTopicContent(TModule*, int32_t) override {}
    void SetPendingAnchor(const QString&) override {}
    void SetJumpHandler(TJumpHandler) override {}
    RvDocument doc{dataMod().CopyBibleStyle()};
    std::vector<int> kinds;
    int shown = 0;
    bool visible = false;
};

// Gives each test its own user data manager and a scripted answer to message boxes. The add and
// delete dialogs are shared instances from EnsureCreated, so TearDown frees them and removes the
// settings they leave behind; otherwise one test's choice would show up in the next.
class XrefDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // The handler reads answer when a box appears, not when it is installed, so a test can
        // switch between IDOK and IDCANCEL from one click to the next. Texts are recorded in the
        // order the boxes appear.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes << r.text;
            return answer;
        });
        // The sets the dialogs offer are those of the run's user data manager.
        RenderTest::ClearGeneral("xrefs.file.paths");
        // The manager is made after the stored paths are cleared, and it must be provided before a
        // test creates a dialog that asks for the sets.
        data = std::make_unique<TUserDataManager>();
        ZvTest::Provide<TUserDataManager>(data.get());
    }
    void TearDown() override
    {
        // The handler from SetUp captures this fixture, so it is replaced before the fixture goes
        // away.
        ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return IDOK; });
        ZvTest::Provide<ITipsWindow>(nullptr);
        // The shared dialogs are freed while the manager still exists, because they have been
        // given pointers to its sets.
        TfrmAddXref::FreeInstance();
        TfrmDelXRef::FreeInstance();
        GetConfig()->DeleteKey("general", "xrefs.selected.set");
        GetConfig()->DeleteKey("general", "xrefs.viewer.hide.stats");
        // The service is withdrawn before its object is destroyed, so that no lookup in between
        // can reach a deleted manager.
        ZvTest::Provide<TUserDataManager>(nullptr);
        data.reset();
        RenderTest::ClearGeneral("xrefs.file.paths");
    }

    // A set in its own file with the pairs (verse, counted target); readOnly makes the file
    // read-only before the set is asked about it.
    TBXrefs* AddSet(const QString& description, const TBCVRs& pairs, bool readOnly = false)
    {
        // The file name is the same for each set; the temporary folder is what keeps the sets of
        // one test apart.
        const QString path = ZvTest::MakeTempDir("xrefs") + "/x.xrefs.zvm";
        TBXrefs* set = data->AddXrefSet(description, path);
        // A counted target carries the number of further verses in its low bits: John 3:16 | 2
        // stands for John 3:16-18, and a plain verse has 0 there.
        for (const TBCVR& p : pairs)
            set->AddXref(p.First, p.Last);
        // The pairs are stored first, since they could not be written once the file is read-only.
        if (readOnly)
            QFile::setPermissions(path, QFile::ReadOwner);
        return set;
    }

    std::unique_ptr<TUserDataManager> data;
    QStringList boxes;
    int answer = IDOK;
};

// Loads one filled and one empty set and compares the tree and the nine statistics labels with
// counts worked out by hand.
TEST_F(XrefDialogsTest, ViewerColumnsAndStatistics)
{
    // Gen 1:1 has three targets; Gen 2:1 and John 3:16 one each: 5 in 2 books.
    TBXrefs* set = AddSet("Mine", {{Gen1_1, John3_16}, {Gen1_1, MakeBcv(43, 3, 17)}, {Gen1_1, MakeBcv(2, 1, 1) | 2},
                                   {Gen2_1, Gen1_1}, {John3_16, Gen1_1}});
    TfrmViewXRefs viewer;
    viewer.LoadSet(set);
    QTreeWidget* tree = viewer.Tree();
    // One column for the verse and one for each target of the verse with the most targets: Gen 1:1
    // has three, so 1 + 3 = 4. The empty set below needs just the first column.
    ASSERT_EQ(tree->columnCount(), 4);
    EXPECT_EQ(tree->headerItem()->text(0), "Mine");
    EXPECT_EQ(tree->headerItem()->text(3), "(3)");
    // Every book of the Bible has a row, with or without cross-references, so a row's position is
    // the book number less one.
    EXPECT_EQ(tree->topLevelItemCount(), 66);
    // Genesis counts the pairs that start in it: three from Gen 1:1 and one from Gen 2:1.
    // BookInfos is indexed from 1, the tree rows from 0.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), BookInfos[1].Name + " [4]");

    TXrefNode* verse = viewer.VerseNode(1, 1, 1);
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->text(0), "1 [3]");
    // Targets in pair order: the counted Exodus 1:1-3 sorts before John.
    EXPECT_EQ(verse->text(1), GlobalUtils::BcvrToDisplayText(MakeBcvr(MakeBcv(2, 1, 1), MakeBcv(2, 1, 3)), 3));
    EXPECT_EQ(verse->text(3), GlobalUtils::BcvrToDisplayText(BcvToBcvr(MakeBcv(43, 3, 17)), 3));

    // The values match 5 pairs in all, 4 from Genesis and 1 from John, in 2 books, 3 chapters and
    // 3 verses, followed by the averages 5/2, 5/3 and 5/3, each shown as 2.
    const QStringList expected = {"5", "4", "1", "2", "3", "3", "2", "2", "2"};  // 5/2 rounds to even
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(viewer.ValueLabel(n)->text(), expected[n - 1]) << "l" << n;
    EXPECT_FALSE(viewer.PopupCheck()->isEnabled()) << "no volume: no verse tips";

    auto* empty = AddSet("Empty", {});
    TfrmViewXRefs none;
    none.LoadSet(empty);
    EXPECT_EQ(none.Tree()->columnCount(), 1);
    for (int b = 0; b < 66; ++b)
        EXPECT_EQ(none.Tree()->topLevelItem(b)->foreground(0).color(), QColor(Qt::gray));
    // An empty set has no books, chapters or verses to divide by, so the averages show a dash
    // instead of a number.
    for (int n = 7; n <= 9; ++n)
        EXPECT_EQ(none.ValueLabel(n)->text(), "-");
}

// Deletion takes two steps: PrepareDelete fixes what a tree cell stands for, and cmdDeleteClick
// asks for confirmation and removes it. The test goes through a single target, a cancelled book
// and a confirmed book on the same viewer, so each step starts from the counts the last one left.
TEST_F(XrefDialogsTest, DeletingTheOnlyTargetRemovesVerseAndChapterRows)
{
    TBXrefs* set = AddSet("Mine", {{Gen1_1, John3_16}, {Gen2_1, Gen1_1}, {Gen2_1, MakeBcv(1, 3, 1)}});
    TfrmViewXRefs viewer;
    viewer.LoadSet(set);
    TXrefNode* verse = viewer.VerseNode(1, 1, 1);
    // Column 1 is the verse's first target, so just that pair is chosen; column 0 of a row stands
    // for everything beneath it, as with the book below.
    ASSERT_TRUE(viewer.PrepareDelete(verse, 1));
    EXPECT_EQ(viewer.DeleteTarget.First, Gen1_1);
    EXPECT_EQ(viewer.DeleteTarget.Last, John3_16);
    viewer.cmdDeleteClick();
    EXPECT_TRUE(boxes.back().startsWith("You are about to delete 1 cross-reference(s)"));
    // Genesis began with three pairs, one from chapter 1 and two from chapter 2; the two of
    // chapter 2 remain.
    EXPECT_EQ(viewer.BookNode(1)->Count, 2);
    EXPECT_EQ(viewer.BookNode(1)->childCount(), 1) << "the emptied chapter row is gone";
    EXPECT_FALSE(viewer.ChapterNode(1, 1));
    EXPECT_FALSE(set->HasXref({Gen1_1, John3_16}));
    EXPECT_TRUE(viewer.Modified);
    EXPECT_EQ(viewer.ValueLabel(1)->text(), "2") << "the statistics are counted again";

    // Cancelled: nothing happens.
    answer = IDCANCEL;
    ASSERT_TRUE(viewer.PrepareDelete(viewer.BookNode(1), 0));
    viewer.cmdDeleteClick();
    EXPECT_EQ(viewer.BookNode(1)->Count, 2);

    // A whole book.
    answer = IDOK;
    ASSERT_TRUE(viewer.PrepareDelete(viewer.BookNode(1), 0));
    viewer.cmdDeleteClick();
    EXPECT_EQ(viewer.BookNode(1)->Count, 0);
    EXPECT_EQ(viewer.BookNode(1)->childCount(), 0);
    EXPECT_FALSE(viewer.PrepareDelete(viewer.BookNode(1), 0)) << "an empty book opens no menu";

    viewer.SetReadOnly(true);
    EXPECT_FALSE(viewer.PrepareDelete(viewer.BookNode(43), 0));
}

// The pair is removed from the set directly between PrepareDelete and the click, so the viewer
// tries to delete something the set no longer has. Its row and its Modified flag must stay as they
// were.
TEST_F(XrefDialogsTest, AFailedDeletionIsReportedAndChangesNothing)
{
    TBXrefs* set = AddSet("Mine", {{Gen1_1, John3_16}, {Gen1_1, MakeBcv(43, 3, 17)}});
    TfrmViewXRefs viewer;
    viewer.LoadSet(set);
    TXrefNode* verse = viewer.VerseNode(1, 1, 1);
    // Targets begin at column 1, so column 2 is the second one, John 3:17, the pair deleted next.
    ASSERT_TRUE(viewer.PrepareDelete(verse, 2));
    set->DeleteXref({Gen1_1, MakeBcv(43, 3, 17)});  // gone behind the viewer's back
    viewer.cmdDeleteClick();
    EXPECT_EQ(boxes.back(), "Failed to delete cross-reference. Please, report this error");
    EXPECT_EQ(verse->Count, 2);
    EXPECT_FALSE(viewer.Modified);
}

TEST_F(XrefDialogsTest, VerseTipsRenderEachRangeOnce)
{
    BibleRender::LoadEnglishNames();
    TFakeTips tips;
    // The viewer is declared after tips and is therefore destroyed before it, so it cannot outlive
    // the tip window it uses.
    ZvTest::Provide<ITipsWindow>(&tips);
    TBXrefs* set = AddSet("Mine", {{Gen1_1, John3_16}});
    TfrmViewXRefs viewer;
    // The volume is set before the set is loaded; with it the tip check box is on, whereas the
    // viewer without a volume has it disabled.
    viewer.Volume = BibleRender::Sample("kjv.ont");
    viewer.LoadSet(set);
    ASSERT_TRUE(viewer.PopupCheck()->isChecked());
    TXrefNode* verse = viewer.VerseNode(1, 1, 1);
    viewer.ShowVerseTip(verse, 1);
    EXPECT_EQ(tips.shown, 1);
    EXPECT_EQ(tips.kinds, std::vector<int>{0});
    EXPECT_TRUE(RenderTest::JoinedText(tips.doc.Main()).contains("loved")) << "John 3:16 in the tip";
    viewer.ShowVerseTip(verse, 1);
    EXPECT_EQ(tips.shown, 1) << "the same range is not rendered again";
    // Column 0 is the verse itself, a different range from the target in column 1, so the tip is
    // rendered anew with Gen 1:1.
    viewer.ShowVerseTip(verse, 0);
    EXPECT_EQ(tips.shown, 2);
    EXPECT_TRUE(RenderTest::JoinedText(tips.doc.Main()).contains("In the beginning"));
    ASSERT_TRUE(viewer.PrepareDelete(verse, 1));
    EXPECT_FALSE(tips.visible) << "the menu hides a showing tip";
}

// Prepare is called twice on one dialog to compare two states of the stored choice: none, which
// selects the first set, and one naming a set that is not offered, which selects nothing.
TEST_F(XrefDialogsTest, AddDialogOffersWritableSetsAndRemembersTheChoice)
{
    TBXrefs* a = AddSet("Set A", {});
    TBXrefs* readOnly = AddSet("Set B", {}, true);
    TfrmAddXref* dialog = TfrmAddXref::EnsureCreated();
    dialog->Prepare(nullptr, John3_16, {});
    ASSERT_EQ(dialog->Sets()->count(), 1);
    EXPECT_EQ(dialog->Sets()->itemText(0), "Set A");
    EXPECT_EQ(dialog->Sets()->currentIndex(), 0) << "no stored choice: the first";
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    EXPECT_EQ(dialog->VerseLabel()->text(), GlobalUtils::BcvrToDisplayText(BcvToBcvr(John3_16), 1));

    GetConfig()->WriteString("general", "xrefs.selected.set", readOnly->Id());
    dialog->Prepare(nullptr, John3_16, {});
    EXPECT_EQ(dialog->Sets()->currentIndex(), -1) << "a stored set that became read-only: no choice";

    dialog->ChooseRange(MakeBcvr(John3_16, MakeBcv(43, 3, 18)));
    // John 3:16-18 is kept as the first verse plus two more.
    EXPECT_EQ(dialog->Target, John3_16 | 2);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    dialog->cmdOKClick();
    EXPECT_TRUE(dialog->Accepted);
    EXPECT_EQ(dialog->GetSelectedSet(), a) << "OK without a choice takes the first set";
    // OK overwrites the stored id of the read-only set with that of the set really used, so the
    // next Prepare can find it.
    EXPECT_EQ(GetConfig()->ReadString("general", "xrefs.selected.set", {}), a->Id());
}

TEST_F(XrefDialogsTest, AddDialogOffersOrganizeOnlyWhileAnOrganiserAnswers)
{
    AddSet("Set A", {});
    // An organiser in which the user adds a set.
    struct TOrganiser final : IXrefOrganizer {
        bool open = true;
        int requests = 0;
        std::function<void()> organise;
        bool CanOrganize() const override { return open; }
        void OrganizeXrefs() override
        {
            ++requests;
            organise();
        }
    } organiser;
    // Adding a set while the dialog waits shows whether the dialog reads the list again once
    // OrganizeXrefs returns.
    organiser.organise = [this] { AddSet("Set B", {}); };
    const struct {
        const char* name;
        bool provided;
        bool open;
        int requests;
        int sets;
    } cases[] = {
        {"no organiser in the program", false, true, 0, 1},
        {"an organiser that cannot open now", true, false, 0, 1},
        {"an organiser: the sets are listed again afterwards", true, true, 1, 2},
    };
    TfrmAddXref* dialog = TfrmAddXref::EnsureCreated();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZvTest::Provide<IXrefOrganizer>(c.provided ? &organiser : nullptr);
        organiser.open = c.open;
        organiser.requests = 0;
        dialog->Prepare(nullptr, John3_16, {});
        // The dialog is not shown here, so isVisible would be false for the button in each case;
        // isHidden tells whether the button itself was hidden.
        EXPECT_EQ(!dialog->findChild<QWidget*>("cmdOrganize")->isHidden(), c.provided && c.open);
        // The handler is called even when the button is hidden, so it has to check for a usable
        // organiser itself.
        dialog->cmdOrganizeClick();
        EXPECT_EQ(organiser.requests, c.requests);
        EXPECT_EQ(dialog->Sets()->count(), c.sets);
    }
    // The organiser is a local of this test and TearDown does not withdraw it, so that is done
    // here.
    ZvTest::Provide<IXrefOrganizer>(nullptr);
}

TEST_F(XrefDialogsTest, AddDialogRefusesRangesOfMoreThan255Verses)
{
    AddSet("Set A", {});
    TfrmAddXref* dialog = TfrmAddXref::EnsureCreated();
    dialog->Prepare(nullptr, John3_16, {});
    // Verses 1 to 257 are the first plus 256 more, one above the largest count of 255. Verses 1 to
    // 256 are the first plus 255 and just fit.
    dialog->ChooseRange(VerseIndexesToBcvr(1, 257));
    EXPECT_EQ(boxes.back(), Translate("rc_addxref_range_too_big"));
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    // A refused range leaves no target, so OK has nothing to store.
    EXPECT_EQ(dialog->Target, 0u);
    dialog->ChooseRange(VerseIndexesToBcvr(1, 256));
    EXPECT_EQ(dialog->Target, Gen1_1 | 255);
    // A single verse replaces the earlier range completely; no count is left over in the target.
    dialog->ChooseVerse(MakeBcv(19, 23, 1));
    EXPECT_EQ(dialog->Target, MakeBcv(19, 23, 1));
    EXPECT_EQ(dialog->Edit()->text(), GlobalUtils::BcvrToDisplayText(BcvToBcvr(MakeBcv(19, 23, 1)), 1));
}

// Typed key by key and confirmed with one click on OK, as a user does: no suggestion needs
// to be picked first, and the click that closes the suggestions also stores the pair.
TEST_F(XrefDialogsTest, AddDialogTakesATypedReferenceWithOneClick)
{
    AddSet("Set A", {});
    const struct {
        const char* name;
        const char* typed;
        bool ok;        // OK enabled by the typing
        TBCV target;    // what one click on OK stores (0: nothing, the dialog stays)
    } cases[] = {
        {"a range", "John 3:16-18", true, John3_16 | 2},
        {"one verse", "Gen 2:1", true, Gen2_1},
        {"a name of no book", "Xyz 1:1", false, 0},
        {"a range longer than a set can store", "Gen 1:1-11:1", false, 0},
    };
    TfrmAddXref* dialog = TfrmAddXref::EnsureCreated();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same dialog serves all the cases. The first two end accepted and the last two expect
        // Accepted to be false, so the earlier result must not carry over.
        dialog->Prepare(nullptr, MakeBcv(19, 23, 1), {});
        dialog->show();
        QTest::keyClicks(dialog->Edit(), QString::fromUtf8(c.typed));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->OkButton()->isEnabled(), c.ok);
        EXPECT_EQ(dialog->Edit()->text(), QString::fromUtf8(c.typed)) << "what was typed stays while typing";
        // In the last two cases the button is disabled, so the click has no effect and the dialog
        // stays open without being accepted.
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->Accepted, c.target != 0);
        EXPECT_EQ(dialog->isVisible(), c.target == 0);
        if (c.target)
            EXPECT_EQ(dialog->Target, c.target);
        // The refused cases leave the dialog open; hiding it gives the next case the same start.
        dialog->hide();
    }
}

// A set is listed when it holds exactly this pair, with the same verse and the same counted
// target. The set "Without" has neither and is left out.
TEST_F(XrefDialogsTest, DeleteDialogListsSetsHoldingThePair)
{
    const TBCVR pair{Gen1_1, John3_16 | 1};
    TBXrefs* shown = AddSet("Shown", {pair});
    TBXrefs* other = AddSet("Other", {pair});
    AddSet("Without", {{Gen2_1, John3_16}});
    TfrmDelXRef* dialog = TfrmDelXRef::EnsureCreated();
    // The candidates decide which boxes start checked, not which sets are listed: "Other" is no
    // candidate and still appears.
    dialog->SetCandidateSets({shown});
    dialog->Pair = pair;
    dialog->Fill();
    QListWidget* list = dialog->List();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->text(), "Other");
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked) << "sets the pane does not show are unchecked";
    EXPECT_EQ(dialog->XrefLabel()->text(),
              GlobalUtils::BcvrToDisplayText(BcvToBcvr(Gen1_1), 1) + " > "
                  + GlobalUtils::BcvrToDisplayText(MakeBcvr(John3_16, MakeBcv(43, 3, 17)), 1));
    // With no box checked there is nothing to delete from, so OK is disabled until one is checked
    // again.
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    dialog->cmdOKClick();
    // Only the set checked at the time of the click loses the pair, whatever was checked at first.
    EXPECT_TRUE(shown->HasXref(pair));
    EXPECT_FALSE(other->HasXref(pair));
}

} // namespace
