// The module set dialog over a few fake modules and the program's settings: custom sets
// built by drag and drop, saved, reopened by a new dialog and saved again without repeated
// ids; where drops land and which are refused; the filter and the "in #sets" sort of the
// module list; the saved-set list (deleting a built-in set, the overwrite question, a new
// set's place, an empty custom set, choosing a saved set) and the study pane's entry point.
#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include "../modules/KindFixtures.h"
#include "CoreFakes.h"
#include "TestEnv.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TfrmCustomizeBookTabs.h"
#include "TfrmCustomizeBookTabsModels.h"
#include "TfrmNewFolder.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

using namespace KindTest;

namespace {

// A saved set is a section of the settings named with this prefix: the set "Mine" is the section
// "BTL.Mine".
const QString kBtl = QStringLiteral("BTL.");

// Three rounds, because handling one event may post others that the test also has to wait for.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Each test gets four module files, a module manager over them, settings without saved sets and
// the shared dialog. Tests change a set through the models' drag data or through clicks and keys,
// and check it with Outline() or by loading it from the settings.
class ModuleSetsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCoreResources();
        // There are two dictionaries, a commentary and a book. The dictionaries are created in
        // reverse order of name, so a list showing beta before zeta has been sorted, and "Jones"
        // is the author in two kinds for the filter test.
        Module("zeta.dct.zvm", "1", "zeta", "Zeta", "Jones");
        Module("beta.dct.zvm", "1", "beta", "Beta", "Smith");
        Module("notes.cmt.zvm", "2", "acmt", "aCmt", "Jones");
        Module("book.gbk.zvm", "3", "bk", "Bk", "");
        // The folders are searched after the files are written and before the manager is made, as
        // the manager should find all four modules.
        TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        ZvTest::Provide<TModuleManager>(manager.get());
        // The settings outlive a single test, so sets left there by another one would change the
        // list and its order.
        ForgetSets();
        // The handler reads "answer" when a box comes up, so a test can change it between two
        // clicks.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return answer;
        });
        dialog = TfrmCustomizeBookTabs::EnsureCreated();
    }
    void TearDown() override
    {
        TfrmCustomizeBookTabs::FreeInstance();
        TfrmNewFolder::FreeInstance();
        ZvTest::AnswerBoxes({});
        ForgetSets();
        // The manager is withdrawn before it is destroyed, so the program is not left with a
        // pointer to a dead object. The dialog, which works with its modules, has gone before
        // that.
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
    }

    // Writes a small module file into the program's module folder. Only type "2" gets the
    // commentary kind of file; the book, type "3", is made with the dictionary kind and is told
    // apart by its type field.
    void Module(const QString& file, const QByteArray& type, const QByteArray& id, const QByteArray& abbrev,
                const QByteArray& author)
    {
        ModuleTest::CreateModuleFile(folders.program + file, type == "2" ? mkCommentary : mkDictionary,
                                     {{"type", type}, {"id", id}, {"abbrev", abbrev}, {"author", author}});
    }
    // Removes the saved sets and also the markers that deleted built-in sets leave in the general
    // section. A marker left behind would carry a deletion over into the next test.
    static void ForgetSets()
    {
        TTntMemIniFile& ini = *GetConfig();
        for (const QString& s : ini.ReadSections())
            if (s.startsWith(kBtl, Qt::CaseInsensitive))
                ini.EraseSection(s);
        for (const QString& key : ini.ReadSection(QStringLiteral("general")))
            if (key.endsWith(QStringLiteral(".deleted")))
                ini.DeleteKey(QStringLiteral("general"), key);
    }
    // A saved automatic set of the kinds, at that place in the list.
    static void SaveAutomatic(const QString& name, uint8_t kinds, int order)
    {
        TTabsLayout set;
        set.BuildAutomatic(kinds, 0);
        set.SaveLayout(*GetConfig(), kBtl + name);
        // The place in the list is a key of its own in the set's section, written next to what
        // SaveLayout stores.
        GetConfig()->WriteInteger(kBtl + name, QStringLiteral("order"), order);
    }
    // Reads the set anew from the settings, so a check sees what was stored and not what the
    // dialog holds in memory.
    static std::unique_ptr<TTabsLayout> Load(const QString& name)
    {
        auto layout = std::make_unique<TTabsLayout>();
        layout->LoadLayout(*GetConfig(), kBtl + name, kBtl);
        return layout;
    }
    // The dialog is shown without a modal loop, so the test can go on clicking. It is made the
    // active window so that key presses and focus work as for a user.
    void Open()
    {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        Settle();
    }
    void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // Delete clears the field even when the new text is empty, which is how a test empties the
        // filter again.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Check boxes and radio buttons take clicks on their box or text only: clicked there.
    void Click(QAbstractButton* button)
    {
        const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        // A check box may be much wider than its label, and a click in the middle could miss it.
        // Six pixels from the left edge hits the box itself.
        QTest::mouseClick(button, Qt::LeftButton, {}, box ? QPoint(6, button->height() / 2) : button->rect().center());
    }

    TModuleSetTreeModel& Set() const { return *dialog->SetTree(); }
    TAvailableModulesModel& Available() const { return *dialog->Available(); }
    // The list is searched by module id. InSet takes the id of a node in the set, which is a
    // number for a dropped module and the module's own id in the template by type.
    QModelIndex InList(const QString& moduleId) const { return Available().IndexOf(Available().FindById(moduleId)); }
    QModelIndex InSet(const QString& id) const { return Set().IndexOf(Set().FindById(id)); }
    // The set as "parent>node" in tree order; a module node by its module's id, a folder by
    // its caption.
    QString Outline() const
    {
        QStringList parts;
        // The walk goes down the tree and puts each child before its own children. The root has no
        // record, so top nodes carry no prefix: a folder Group with acmt in it, followed by beta,
        // gives "Group Group>acmt beta".
        std::function<void(const TLayoutTreeModel::TNode&)> walk = [&](const TLayoutTreeModel::TNode& n) {
            for (const auto& child : n.children) {
                const QString name = child->rec->Module ? child->rec->Module->Id : child->rec->Caption;
                parts << (n.rec ? (n.rec->Module ? n.rec->Module->Id : n.rec->Caption) + u'>' : QString()) + name;
                walk(*child);
            }
        };
        walk(Set().Root());
        return parts.join(u' ');
    }
    // Drops what a drag of the source model's nodes carries.
    bool Drop(const QAbstractItemModel& from, const QModelIndexList& dragged, int row, const QModelIndex& parent,
              Qt::DropAction action = Qt::MoveAction)
    {
        // mimeData hands the object over to the caller, so it is owned here. It may also be null
        // when nothing can be dragged, which then counts as a refused drop.
        std::unique_ptr<QMimeData> data(from.mimeData(dragged));
        // Row and parent follow Qt's rule for drops: a row of -1 means onto the parent itself, any
        // other row means before that place among its children.
        return data && Set().dropMimeData(data.get(), action, row, 0, parent);
    }
    bool DropFromList(const QStringList& moduleIds, int row, const QModelIndex& parent)
    {
        QModelIndexList dragged;
        for (const QString& id : moduleIds)
            dragged << InList(id);
        // A drag from the module list copies, since the list keeps its modules.
        return Drop(Available(), dragged, row, parent, Qt::CopyAction);
    }
    // Runs the script once the modal new-folder dialog shows.
    void WhenFolderDialogShown(std::function<void(TfrmNewFolder*)> script)
    {
        // The script is queued before the click that opens the folder dialog, as that click does
        // not return until the dialog closes. The dialog is fetched inside the timer, when it has
        // been made.
        QTimer::singleShot(0, [script] {
            Settle();
            TfrmNewFolder* folder = TfrmNewFolder::EnsureCreated();
            script(folder);
            // A dialog still open after the script is rejected, so a failed step ends in a failed
            // check and not in a test that hangs.
            if (folder->isVisible())
                folder->reject();
        });
    }
    // Gives the node ids as the set would be saved, folders included. The tests use it to see that
    // no two nodes share an id and to learn the id of a node just dropped.
    QStringList SetIds() const
    {
        QStringList ids;
        const std::unique_ptr<TTabsLayout> tree = Set().LayoutFromTree();
        for (const TTabLayoutRecPtr& n : tree->Nodes)
            ids << n->Id;
        return ids;
    }

    TModuleFolders folders;
    std::unique_ptr<TModuleManager> manager;
    TfrmCustomizeBookTabs* dialog = nullptr;
    QStringList boxes;
    // Yes is the default answer, and tests set IDNO or IDCANCEL where they need a refusal.
    int answer = IDYES;
};

TEST_F(ModuleSetsDialog, ACustomSetIsSavedReopenedAndSavedAgainWithoutRepeatedIds)
{
    dialog->EditLayout(std::make_unique<TTabsLayout>());
    Open();
    EXPECT_EQ(dialog->pages->currentWidget(), dialog->sheetCustom);
    // The set is empty, so beta becomes its first node. The next drop names row 1 and puts zeta
    // after it.
    ASSERT_TRUE(DropFromList({"beta"}, -1, {}));
    ASSERT_TRUE(DropFromList({"zeta"}, 1, {}));
    EXPECT_EQ(SetIds(), (QStringList{"2", "3"})) << "dropped nodes are numbered in the order of dropping";

    // A folder: a blank name is refused; beside a module only the sibling places apply.
    dialog->vt->setCurrentIndex(InSet("2"));
    // The current node is beta, a module, which cannot hold children. That leaves the two sibling
    // places, and "before" is the one chosen at first, so Group ends up above beta.
    WhenFolderDialogShown([this](TfrmNewFolder* folder) {
        EXPECT_FALSE(folder->optFirstChild->isEnabled());
        EXPECT_FALSE(folder->optLastChild->isEnabled());
        EXPECT_TRUE(folder->optSiblingBefore->isChecked());
        TypeInto(folder->edtAdd, QStringLiteral("   "));
        Click(folder->cmdOK);
        EXPECT_TRUE(folder->isVisible());
        EXPECT_EQ(boxes.value(0), Translate("rc_newfolder_entername"));
        TypeInto(folder->edtAdd, QStringLiteral("Group"));
        Click(folder->cmdOK);
    });
    Click(dialog->cmdNewFolder);
    EXPECT_EQ(Outline(), QStringLiteral("Group beta zeta"));
    // The new folder is the first node of the set. Its id is random, so it is read back from the
    // layout to be used as a drop target.
    const QString folderId = Set().LayoutFromTree()->Node(0).Id;
    bool numeric = false;
    // A text that is no number converts to 0 and would pass this comparison, so the conversion
    // flag is checked as well.
    EXPECT_LT(folderId.toLongLong(&numeric), 2000000000LL);
    EXPECT_TRUE(numeric) << "a folder's id is a random number";
    ASSERT_TRUE(DropFromList({"acmt"}, -1, InSet(folderId)));
    EXPECT_EQ(Outline(), QStringLiteral("Group Group>acmt beta zeta"));

    Click(dialog->chkSaveCustom);
    TypeInto(dialog->txtSaveCustom, QStringLiteral("Mine"));
    Click(dialog->cmdOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetResultName(), QStringLiteral("Mine"));
    // The dialog lets go of the set it edited, so what follows can come only from the settings.
    dialog->ClearLayouts();

    // Next run: a new dialog whose counter starts again.
    TfrmCustomizeBookTabs::FreeInstance();
    // A new instance numbers its nodes from the beginning, while the saved set already has nodes
    // numbered 2 and 3. New drops have to avoid those ids.
    dialog = TfrmCustomizeBookTabs::EnsureCreated();
    std::unique_ptr<TTabsLayout> saved = Load("Mine");
    EXPECT_EQ(saved->Name, QStringLiteral("Mine"));
    dialog->EditLayout(std::move(saved));
    Open();
    EXPECT_EQ(Outline(), QStringLiteral("Group Group>acmt beta zeta"));
    EXPECT_TRUE(dialog->chkSaveCustom->isChecked());
    ASSERT_TRUE(DropFromList({"bk", "beta"}, 4, {}));
    Click(dialog->cmdOK);
    EXPECT_FALSE(dialog->isVisible());
    // The one box is the refusal of the blank folder name from the first half of the test.
    EXPECT_TRUE(boxes.size() == 1) << "saving the set being edited asks nothing";

    const std::unique_ptr<TTabsLayout> again = Load("Mine");
    QStringList ids;
    for (const TTabLayoutRecPtr& n : again->Nodes)
        ids << n->Id;
    // The six nodes are Group, acmt, beta, zeta and the two dropped now, bk and a second beta. As
    // beta is there twice, its module id could not serve as the id of both nodes.
    EXPECT_EQ(ids.size(), 6);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(u' ').toStdString();
}

TEST_F(ModuleSetsDialog, DropsLandWhereTheyMayAndNowhereElse)
{
    dialog->EditLayout(std::make_unique<TTabsLayout>());
    Open();
    // The folder goes straight into the model with a fixed id, so the cases below can address it
    // as "77" without the folder dialog.
    Set().InsertRecord({}, TModuleSetTreeModel::amFirstChild,
                       TTabsLayout::CreateNode(QStringLiteral("77"), {}, nullptr, QStringLiteral("F"), true));
    ASSERT_TRUE(DropFromList({"beta"}, 1, {}));
    ASSERT_EQ(Outline(), QStringLiteral("F beta"));
    // Beta was dropped after the folder and is the last node, so its id is the last one.
    const QString betaId = SetIds().last();

    TAvailableModulesModel stranger;  // the list of another dialog
    TTabsLayout all;
    all.BuildKindGroups(0);
    stranger.SetLayout(&all);
    // The stranger lists the same modules, and only the token tells its drags from those of this
    // dialog's list. Adding 2 makes sure that the two differ.
    stranger.SetDragToken(Available().DragToken() + 2);
    QMimeData text;
    text.setText(QStringLiteral("beta"));

    // The cases run on one set, and each outline is what the next case starts from. A refused drop
    // therefore repeats the outline of the line before it.
    const struct {
        const char* name;
        // The drop is a function because node positions change from case to case. InSet has to
        // look a node up when its case runs, as an index taken while the table is built would be
        // out of date.
        std::function<bool()> drop;
        bool accepted;
        const char* outline;
    } cases[] = {
        {"onto a module node: refused", [&] { return DropFromList({"zeta"}, -1, InSet(betaId)); }, false, "F beta"},
        {"onto a folder: its first children, in order",
         [&] { return DropFromList({"zeta", "bk"}, -1, InSet("77")); }, true, "F F>zeta F>bk beta"},
        {"within the set with nothing under the pointer: nothing moves",
         [&] { return Drop(Set(), {InSet(betaId)}, -1, {}); }, false, "F F>zeta F>bk beta"},
        {"from the list with nothing under the pointer: the first nodes of the set",
         [&] { return DropFromList({"acmt"}, -1, {}); }, true, "acmt F F>zeta F>bk beta"},
        {"a folder into its own subtree: refused", [&] { return Drop(Set(), {InSet("77")}, 0, InSet("77")); },
         false, "acmt F F>zeta F>bk beta"},
        {"a node moved above another", [&] { return Drop(Set(), {InSet(betaId)}, 0, {}); }, true,
         "beta acmt F F>zeta F>bk"},
        {"copied with Ctrl into a folder", [&] { return Drop(Set(), {InSet(betaId)}, 2, InSet("77"), Qt::CopyAction); },
         true, "beta acmt F F>zeta F>bk F>beta"},
        {"nodes of another dialog's list: refused",
         [&] { return Drop(stranger, {stranger.IndexOf(stranger.FindById("zeta"))}, 0, {}); }, false,
         "beta acmt F F>zeta F>bk F>beta"},
        {"foreign data: refused", [&] { return Set().dropMimeData(&text, Qt::CopyAction, 0, 0, {}); }, false,
         "beta acmt F F>zeta F>bk F>beta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The drop runs first, and the outline is compared even after a refusal, as a refused drop
        // must not leave half a change behind.
        EXPECT_EQ(c.drop(), c.accepted);
        EXPECT_EQ(Outline(), QString::fromUtf8(c.outline));
    }
    // Beta is in the set twice by now, at the top and copied into the folder, so shared ids would
    // show here.
    const QStringList ids = SetIds();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << "copies get ids of their own";
}

TEST_F(ModuleSetsDialog, FoldersAreRenamedInPlaceSortedDeletedAndCleared)
{
    dialog->EditLayout(std::make_unique<TTabsLayout>());
    Open();
    // Fills the empty set from the template that groups modules by type. Its folders have fixed
    // ids such as "DCTS", and its modules are found under their own ids.
    dialog->gtType->trigger();
    const QString dcts = Translate("rc_custtabs_dcts");
    ASSERT_EQ(Outline().left(dcts.size()), dcts) << "the template by type";

    // Rename: only a folder, edited in place key by key.
    dialog->vt->setCurrentIndex(InSet("beta"));
    EXPECT_FALSE(dialog->cmdRename->isEnabled());
    dialog->vt->setCurrentIndex(InSet("DCTS"));
    ASSERT_TRUE(dialog->cmdRename->isEnabled());
    Click(dialog->cmdRename);
    Settle();
    QLineEdit* editor = nullptr;
    // The tree creates the editor as a child of its viewport. Other line edits may be there but
    // hidden, so the visible one is taken.
    for (QLineEdit* e : dialog->vt->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor) << "the caption is edited in the tree";
    // The old caption is selected with the keyboard, so the typed word replaces it whole.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("words"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();  // the tree takes the text on its next round
    EXPECT_EQ(Set().Record(InSet("DCTS"))->Caption, QStringLiteral("words"));

    // Sort siblings: by the shown text, without case.
    dialog->vt->setCurrentIndex(InSet("DCTS"));
    dialog->cmdSortSiblings->trigger();
    // The shown texts are compared with a sorted copy of themselves, so the test does not depend
    // on the language of the captions.
    QStringList top;
    for (int r = 0; r < Set().rowCount(); ++r)
        top << Set().index(r, 0).data().toString();
    QStringList sorted = top;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(top, sorted);
    // Shows that the renamed folder was sorted under its new caption.
    EXPECT_TRUE(top.contains(QStringLiteral("words")));

    // Del takes the folder with its modules; "Clear tree..." asks first.
    dialog->vt->setFocus();
    dialog->vt->setCurrentIndex(InSet("DCTS"));
    QTest::keyClick(dialog->vt, Qt::Key_Delete);
    EXPECT_FALSE(Outline().contains(QStringLiteral("words")));
    // Beta was inside the deleted folder, so it has to be gone as well.
    EXPECT_FALSE(Set().FindById("beta"));
    const int before = Set().rowCount();
    answer = IDNO;
    Click(dialog->cmdClear);
    EXPECT_EQ(Set().rowCount(), before);
    answer = IDYES;
    Click(dialog->cmdClear);
    EXPECT_EQ(Set().rowCount(), 0);
    // Two questions for the two clicks on the clear button, and nothing else: deleting the folder
    // with the key did not ask.
    EXPECT_EQ(boxes, (QStringList{Translate("rc_custtabs_cleartree"), Translate("rc_custtabs_cleartree")}));
}

TEST_F(ModuleSetsDialog, TheModuleListFiltersOnAnyColumnAndSortsCountsAsNumbers)
{
    // beta is in ten saved sets, zeta in two.
    for (int i = 0; i < 12; ++i) {
        // Sets S0 to S9 hold beta, and S10 and S11 hold zeta. Ten and two are chosen because
        // sorting them as text would put "10" before "2".
        TTabsLayout set;
        const TModulePtr m = manager->FindById(i < 10 ? QStringLiteral("beta") : QStringLiteral("zeta"));
        set.Add(TTabsLayout::CreateNode(m->Id, {}, m, m->Abbrev, true));
        set.SaveLayout(*GetConfig(), kBtl + QStringLiteral("S%1").arg(i));
    }
    dialog->EditLayout(std::make_unique<TTabsLayout>());
    Open();
    // This is the model the view shows, so filter and sort order have their effect on it.
    // Available() gives the whole list and is used where a module must be found whatever the
    // filter.
    QAbstractItemModel* list = dialog->vtA->model();
    // Collects the module ids group by group in the order shown. A group without matching modules
    // adds nothing.
    const auto visibleModules = [&] {
        QStringList ids;
        for (int g = 0; g < list->rowCount(); ++g) {
            const QModelIndex group = list->index(g, 0);
            for (int r = 0; r < list->rowCount(group); ++r)
                ids << list->index(r, TAvailableModulesModel::colId, group).data().toString();
        }
        return ids;
    };
    EXPECT_EQ(InList("beta").siblingAtColumn(TAvailableModulesModel::colSets).data().toString(), QStringLiteral("10"));

    const struct {
        const char* name;
        const char* filter;
        QStringList shown;  // in list order: dictionaries, commentaries, books
    } filters[] = {
        {"an author, other case", "SMITH", {"beta"}},
        {"an author of two kinds", "jones", {"zeta", "acmt"}},
        {"an id", "bK", {"bk"}},
        {"nothing matches", "nowhere", {}},
        {"empty shows all again", "", {"beta", "zeta", "acmt", "bk"}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.name);
        // For the last row the text is empty: TypeInto deletes the filter, and all four modules
        // have to return.
        TypeInto(dialog->txtFilter, QString::fromUtf8(f.filter));
        EXPECT_EQ(visibleModules(), f.shown);
    }

    // A click on the "in #sets" header sorts 2 before 10; a second click turns it round.
    QHeaderView* header = dialog->vtA->header();
    // The point lies five pixels inside the column, and its position is asked from the header,
    // which takes scrolling into account.
    const QPoint at(header->sectionViewportPosition(TAvailableModulesModel::colSets) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // Sorting works inside each group: the dictionaries change places, while the commentary and
    // the book stay where their groups are.
    EXPECT_EQ(visibleModules(), (QStringList{"zeta", "beta", "acmt", "bk"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(visibleModules(), (QStringList{"beta", "zeta", "acmt", "bk"}));
}

TEST_F(ModuleSetsDialog, DeletingABuiltInSetMarksItDeleted)
{
    SaveAutomatic(QStringLiteral("rc_Dictionaries"), TabKind::Dictionaries, 1);
    SaveAutomatic(QStringLiteral("Mine"), TabKind::Books, 2);
    TTabsLayout current;
    current.BuildAutomatic(TabKind::All, 0);
    dialog->EditLayout(current);
    Open();
    Click(dialog->optChooseFromSaved);
    ASSERT_EQ(dialog->SavedSets()->rowCount(), 2);
    const QRect item = dialog->lstLayouts->visualRect(dialog->SavedSets()->index(0));
    // The click chooses the set and also gives the list the focus, which the Delete key after it
    // needs.
    QTest::mouseClick(dialog->lstLayouts->viewport(), Qt::LeftButton, {}, item.center());
    QTest::keyClick(dialog->lstLayouts, Qt::Key_Delete);
    EXPECT_EQ(boxes, QStringList{Translate("rc_custtabs_delete")});
    // Deleting a built-in set removes its section and leaves a marker in the general section.
    EXPECT_TRUE(GetConfig()->ReadBool(QStringLiteral("general"), QStringLiteral("BTL.rc_Dictionaries.deleted"), false));
    EXPECT_FALSE(GetConfig()->SectionExists(QStringLiteral("BTL.rc_Dictionaries")));
    ASSERT_EQ(dialog->SavedSets()->rowCount(), 1);
    EXPECT_EQ(dialog->SavedSets()->Names()[0].Name, QStringLiteral("Mine"));
    EXPECT_EQ(dialog->lstLayouts->currentIndex().row(), 0) << "the next set is chosen";

    // No keeps the set; deleting the last one leaves only the direct choice.
    answer = IDNO;
    // Mine became the current set after the deletion, so the key applies to it without another
    // click.
    QTest::keyClick(dialog->lstLayouts, Qt::Key_Delete);
    EXPECT_TRUE(GetConfig()->SectionExists(QStringLiteral("BTL.Mine"))) << "No keeps the set";
    answer = IDYES;
    QTest::keyClick(dialog->lstLayouts, Qt::Key_Delete);
    // With no saved set left, choosing from saved ones makes no sense: that option is off and the
    // direct choice takes over.
    EXPECT_EQ(dialog->SavedSets()->rowCount(), 0);
    EXPECT_TRUE(dialog->optChooseDirectly->isChecked());
    EXPECT_FALSE(dialog->optChooseFromSaved->isEnabled());
}

TEST_F(ModuleSetsDialog, ABuiltInSetInUseOpensAsTheChosenSavedSet)
{
    SaveAutomatic(QStringLiteral("Mine"), TabKind::Books, 1);
    SaveAutomatic(QStringLiteral("rc_All_modules"), TabKind::All, 2);
    dialog->EditLayout(Load(QStringLiteral("rc_All_modules")));
    Open();
    EXPECT_TRUE(dialog->optChooseFromSaved->isChecked());
    // The sets are listed by their order value, so the built-in one with order 2 is in row 1.
    // Opening on a saved set selects its row.
    ASSERT_EQ(dialog->lstLayouts->currentIndex().row(), 1);
    Click(dialog->cmdOK);
    ASSERT_FALSE(dialog->isVisible());
    const std::unique_ptr<TTabsLayout> result = dialog->GetResultLayout();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->KindFlags, TabKind::All);
}

TEST_F(ModuleSetsDialog, SavingACombinationAsksBeforeOverwritingAnotherSet)
{
    // Both stored sets begin with dictionaries only, and the dialog always adds books. Whether the
    // stored set has books afterwards tells whether it was written. "asked" is about the overwrite
    // question and "closed" about the dialog.
    const struct {
        const char* name;
        const char* edited;  // the set the dialog was opened on ("" none)
        const char* typed;
        int answer;
        bool asked, closed, saved;
        const char* result;
    } cases[] = {
        {"the set being edited: saved without asking", "Mine", "Mine", IDNO, false, true, true, "Mine"},
        {"another set, No: not saved, OK goes on", "", "Other", IDNO, true, true, false, ""},
        {"another set, Cancel: the dialog stays", "", "Other", IDCANCEL, true, false, false, ""},
        {"another set, Yes: overwritten", "Mine", "Other", IDYES, true, true, true, "Other"},
        {"a new name: saved without asking", "", "Fresh", IDNO, false, true, true, "Fresh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases write to the settings, so each one starts again from the same two sets.
        ForgetSets();
        SaveAutomatic(QStringLiteral("Mine"), TabKind::Dictionaries, 1);
        SaveAutomatic(QStringLiteral("Other"), TabKind::Dictionaries, 2);
        std::unique_ptr<TTabsLayout> current = *c.edited ? Load(QString::fromUtf8(c.edited)) : nullptr;
        if (!current) {
            current = std::make_unique<TTabsLayout>();
            current->BuildAutomatic(TabKind::Dictionaries, 0);
        }
        dialog->EditLayout(std::move(current));
        Open();
        // A set loaded by name opens on the saved choice, and a combination without a name does
        // not.
        EXPECT_EQ(dialog->optChooseFromSaved->isChecked(), *c.edited != 0);
        Click(dialog->optChooseDirectly);
        Click(dialog->optChooseDirectly);
        EXPECT_TRUE(dialog->optChooseDirectly->isChecked()) << "a second click keeps the choice";
        EXPECT_TRUE(dialog->optSortAlpha->isChecked()) << "the order is a choice of its own";
        Click(dialog->chkBKs);
        // A click turns the box over, so it is clicked only when it is off.
        if (!dialog->chkSaveComb->isChecked())
            Click(dialog->chkSaveComb);
        TypeInto(dialog->txtSaveComb, QString::fromUtf8(c.typed));
        boxes.clear();
        answer = c.answer;
        Click(dialog->cmdOK);
        // The whole list is compared, so an extra box fails the case as well as a missing one.
        EXPECT_EQ(boxes, c.asked ? QStringList{Translate("rc_custtabs_layoutexists")} : QStringList());
        EXPECT_EQ(!dialog->isVisible(), c.closed);
        const std::unique_ptr<TTabsLayout> stored = Load(QString::fromUtf8(c.typed));
        // For "Other" with No or Cancel the stored set still has dictionaries alone, and this is
        // false.
        EXPECT_EQ(stored->Automatic && (stored->KindFlags & TabKind::Books) != 0, c.saved);
        if (c.closed) {
            // After No the dialog closes with the combination but without a name, as it does not
            // stand for a stored set.
            EXPECT_EQ(dialog->GetResultName(), QString::fromUtf8(c.result));
            const std::unique_ptr<TTabsLayout> result = dialog->GetResultLayout();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->KindFlags, TabKind::Dictionaries | TabKind::Books);
        }
        // Cancel leaves the dialog open, so it is hidden here for every case, and its layouts are
        // dropped before the next one.
        dialog->hide();
        dialog->ClearLayouts();
    }
}

TEST_F(ModuleSetsDialog, ANewSetIsAppendedCheckedAndTheOrderWritten)
{
    SaveAutomatic(QStringLiteral("A"), TabKind::Dictionaries, 1);
    SaveAutomatic(QStringLiteral("B"), TabKind::Books, 2);
    // B is hidden in the settings. Saving C rewrites the order of the list, and this shows that
    // the visible marks survive it.
    GetConfig()->WriteBool(kBtl + "B", QStringLiteral("visible"), false);
    TTabsLayout current;
    current.BuildAutomatic(TabKind::All, 0);
    dialog->EditLayout(current);
    Open();
    Click(dialog->chkSaveComb);
    TypeInto(dialog->txtSaveComb, QStringLiteral("C"));
    Click(dialog->cmdOK);
    ASSERT_FALSE(dialog->isVisible());
    // Each entry is a name with its visible mark: C comes last and is checked.
    const TLayoutNames expected{{"A", true}, {"B", false}, {"C", true}};
    EXPECT_EQ(dialog->SavedSets()->Names(), expected);
    // The same list is read once from the dialog and once from the settings, so an order changed
    // only on screen would fail.
    EXPECT_EQ(TTabsLayout::GetLayoutNames(*GetConfig(), kBtl, true), expected);
    // A and B have 1 and 2, so the set added at the end gets 3.
    EXPECT_EQ(GetConfig()->ReadInteger(kBtl + "C", QStringLiteral("order"), 0), 3);
}

// A set is written to the settings when it is saved; a write the disk refuses is said,
// and the set stays offered for the next save.
TEST_F(ModuleSetsDialog, ASetTheSettingsFileRefusesIsSaid)
{
    TTntMemIniFile& ini = *GetConfig();
    // Writes happen at once only in a run whose main window was shown.
    const bool wasIncomplete = StartupIncomplete;
    // Both switches belong to the whole program, so their old values are kept and put back below.
    const bool wasShown = ini.ReadBool("general", "main.shown", false);
    StartupIncomplete = false;
    ini.WriteBool("general", "main.shown", true);
    TTabsLayout current;
    current.BuildAutomatic(TabKind::All, 0);
    dialog->EditLayout(current);
    Open();
    Click(dialog->chkSaveComb);
    TypeInto(dialog->txtSaveComb, QStringLiteral("C"));
    boxes.clear();
    {
        // The limit lasts for this block only. The click on OK meets a file that cannot grow, and
        // the settings written after the block are not affected.
        ZvTest::TFileSizeLimit full(0);
        Click(dialog->cmdOK);
    }
    // The values are put back before the first ASSERT, which would leave the test at once if it
    // failed.
    StartupIncomplete = wasIncomplete;
    ini.WriteBool("general", "main.shown", wasShown);
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Failed to update the configuration file (config.ini): ")) << boxes[0].toStdString();
    // The failed write does not take the set out of the dialog's list.
    EXPECT_EQ(dialog->SavedSets()->Names(), (TLayoutNames{{"C", true}}));
}

TEST_F(ModuleSetsDialog, OkNeedsModulesOnTheCustomPageAndAChoiceOfSavedSet)
{
    dialog->EditLayout(std::make_unique<TTabsLayout>());
    Open();
    // The custom page is open and its tree is empty, so OK has nothing to give back: it asks for
    // modules and stays open.
    Click(dialog->cmdOK);
    EXPECT_EQ(boxes, QStringList{Translate("rc_custtabs_selmods")});
    EXPECT_TRUE(dialog->isVisible());

    // A saved set chosen: nothing is written and the set comes back with its name.
    SaveAutomatic(QStringLiteral("A"), TabKind::Dictionaries, 1);
    SaveAutomatic(QStringLiteral("B"), TabKind::Books | TabKind::Commentaries, 2);
    TTabsLayout current;
    current.BuildAutomatic(TabKind::All, 0);
    dialog->EditLayout(current);
    dialog->hide();
    Open();
    Click(dialog->optChooseFromSaved);
    boxes.clear();
    Click(dialog->cmdOK);
    EXPECT_EQ(boxes, QStringList{Translate("rc_custtabs_applysaved")}) << "no set chosen yet";
    // The text of the settings is taken just before the choice is made, to be compared after OK.
    const QString before = GetConfig()->Text();
    const QRect item = dialog->lstLayouts->visualRect(dialog->SavedSets()->index(1));
    QTest::mouseClick(dialog->lstLayouts->viewport(), Qt::LeftButton, {}, item.center());
    Click(dialog->cmdOK);
    ASSERT_FALSE(dialog->isVisible());
    // The dialog's own section is cut from both texts, from its header up to the next opening
    // bracket, because closing may store window state there. All other sections have to be the
    // same.
    EXPECT_EQ(GetConfig()->Text().remove(QRegularExpression("\\[FrmCustomizeBookTabs\\][^\\[]*")),
              QString(before).remove(QRegularExpression("\\[FrmCustomizeBookTabs\\][^\\[]*")));
    EXPECT_EQ(dialog->GetResultName(), QStringLiteral("B"));
    const std::unique_ptr<TTabsLayout> result = dialog->GetResultLayout();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Automatic);
    // These are the kinds of the stored set B, not those of the combination the dialog was opened
    // on.
    EXPECT_EQ(result->KindFlags, TabKind::Books | TabKind::Commentaries);
    EXPECT_EQ(result->Name, QStringLiteral("B"));
}

TEST_F(ModuleSetsDialog, TheStudyPaneEntryPointRunsTheDialogModally)
{
    SaveAutomatic(QStringLiteral("B"), TabKind::Books, 1);
    const struct {
        const char* name;
        bool ok;
        const char* setName;
    } cases[] = {{"cancelled", false, ""}, {"a saved set chosen", true, "B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The timer is set before the call below, which does not return while the dialog is open,
        // and it fires inside the dialog's own loop. The flag is copied into the lambda.
        QTimer::singleShot(0, [this, ok = c.ok] {
            Settle();
            if (ok) {
                Click(dialog->optChooseFromSaved);
                dialog->lstLayouts->setCurrentIndex(dialog->SavedSets()->index(0));
                Click(dialog->cmdOK);
            }
            // This ends the cancelled case. It also closes the dialog if OK did not, so that the
            // modal call can return.
            if (dialog->isVisible())
                Click(dialog->cmdCancel);
        });
        TTabsLayout current;
        current.BuildAutomatic(TabKind::Books, 0);
        std::unique_ptr<TTabsLayout> result;
        QString name;
        // The return value tells OK from Cancel. After Cancel the name stays empty and the result
        // null, so a caller can keep the set it has.
        EXPECT_EQ(TfrmCustomizeBookTabs::OrganizeModuleSets(nullptr, &current, result, name), c.ok);
        EXPECT_EQ(name, QString::fromUtf8(c.setName));
        EXPECT_EQ(bool(result), c.ok);
        // The edited layout is a local of this loop, while the dialog lives on into the next
        // round, so the dialog must not go on showing its nodes.
        EXPECT_EQ(dialog->SetTree()->rowCount(), 0) << "the dialog lets go of its layouts";
    }
}

} // namespace
