// The book library dialog over a few fake modules and the program's settings: check marks
// that survive regrouping, groups that check their modules and show a partial state, sets
// saved (only the checked modules), loaded, refused for a blank name and deleted at once,
// and a save or deletion the settings file refuses said.
#include <functional>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include "../modules/KindFixtures.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TfrmLibrary.h"
#include "TfrmLibraryModel.h"
#include "CoreFakes.h"
#include "TestEnv.h"
#include "zvSettings.h"
#include "zvLanguage.h"

using namespace KindTest;

namespace {

class LibraryDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCoreResources();
        Module("zeta.dct.zvm", "1", "zeta", "Zeta");
        Module("beta.dct.zvm", "1", "beta", "Beta");
        Module("notes.cmt.zvm", "2", "acmt", "aCmt");
        Module("book.gbk.zvm", "3", "bk", "Bk");
        TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        ZvTest::Provide<TModuleManager>(manager.get());
        ForgetSets();
        dialog = std::make_unique<TfrmLibrary>();
        dialog->resize(400, 500);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
    }
    void TearDown() override
    {
        dialog.reset();
        ForgetSets();
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
    }

    void Module(const QString& file, const QByteArray& type, const QByteArray& id, const QByteArray& abbrev)
    {
        ModuleTest::CreateModuleFile(folders.program + file, type == "2" ? mkCommentary : mkDictionary,
                                     {{"type", type}, {"id", id}, {"abbrev", abbrev}});
    }
    static void ForgetSets()
    {
        for (const QString& s : GetConfig()->ReadSections())
            if (s.startsWith(QStringLiteral("SETS."), Qt::CaseInsensitive))
                GetConfig()->EraseSection(s);
    }

    QTreeView* Tree() const { return dialog->vt; }
    QModelIndex Find(const QString& caption) const
    {
        const QModelIndexList found = Tree()->model()->match(Tree()->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    // Space on the row, as the user toggles a check box from the keyboard.
    void Toggle(const QString& caption)
    {
        const QModelIndex at = Find(caption);
        ASSERT_TRUE(at.isValid()) << caption.toStdString();
        Tree()->setFocus();
        Tree()->setCurrentIndex(at);
        QTest::keyClick(Tree(), Qt::Key_Space);
    }
    Qt::CheckState State(const QString& caption) const
    {
        return Qt::CheckState(Find(caption).data(Qt::CheckStateRole).toInt());
    }
    // The ids of the checked modules, sorted.
    QStringList Checked() const
    {
        QStringList ids;
        for (const TTabLayoutRecPtr& n : dialog->Layout()->Nodes)
            if (n->Module && n->Visible)
                ids << n->Module->Id;
        ids.sort();
        return ids;
    }
    // Opens "Sets" as the user does, so its items are made afresh.
    void OpenSets()
    {
        dialog->cmdSetsActions->popup(dialog->mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
    }
    void CloseSets() { dialog->cmdSetsActions->hide(); }
    static QStringList Texts(QMenu* menu, int skip = 0)
    {
        QStringList out;
        const QList<QAction*> items = menu->actions();
        for (qsizetype i = skip; i < items.size(); ++i)
            out << items[i]->text();
        return out;
    }
    static QAction* Item(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Types the name key by key into the box of "Save current" and presses Enter.
    void SaveAs(const QString& name)
    {
        OpenSets();
        QLineEdit* edit = dialog->txtSetNameEdit;
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        CloseSets();
    }

    TModuleFolders folders;
    std::unique_ptr<TModuleManager> manager;
    std::unique_ptr<TfrmLibrary> dialog;
};

TEST_F(LibraryDialog, ChecksSurviveRegroupingAndGroupsShowTheirModules)
{
    EXPECT_EQ(Checked(), QStringList()) << "nothing checked at first";
    Toggle("Beta");
    Toggle("aCmt");
    const struct {
        const char* name;
        TfrmLibrary::TGrouping grouping;
        const char* someGroup;  // a group that must exist in this grouping
    } steps[] = {
        {"by type", TfrmLibrary::grByType, "Dictionaries"},
        {"alphabetically", TfrmLibrary::grAlpha, "B"},
        {"by type again", TfrmLibrary::grByType, "Commentaries"},
        {"flat", TfrmLibrary::grFlat, nullptr},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        (s.grouping == TfrmLibrary::grAlpha  ? dialog->optGroupAlpha
         : s.grouping == TfrmLibrary::grFlat ? dialog->optGroupFlat
                                             : dialog->optGroupByType)
            ->trigger();
        EXPECT_EQ(dialog->Grouping(), s.grouping);
        EXPECT_EQ(Checked(), (QStringList{"acmt", "beta"}));
        EXPECT_EQ(State("Beta"), Qt::Checked);
        EXPECT_EQ(State("Zeta"), Qt::Unchecked);
        if (s.someGroup)
            EXPECT_TRUE(Find(s.someGroup).isValid());
        else
            EXPECT_EQ(Tree()->model()->rowCount(), 4) << "one row per module";
    }
}

TEST_F(LibraryDialog, AGroupChecksItsModulesAndShowsAPartialCheck)
{
    const QString dcts = Translate("rc_custtabs_dcts");
    EXPECT_EQ(Find(dcts).data(TLibraryTreeModel::StaticTextRole).toString(), QStringLiteral("(2)"));
    Toggle(dcts);
    EXPECT_EQ(Checked(), (QStringList{"beta", "zeta"}));
    EXPECT_EQ(State(dcts), Qt::Checked);
    Toggle("Zeta");
    EXPECT_EQ(State(dcts), Qt::PartiallyChecked) << "one of two modules checked";
    EXPECT_EQ(Checked(), QStringList{"beta"});
    Toggle(dcts);
    EXPECT_EQ(State(dcts), Qt::Checked) << "a click on a partial group checks all";
    Toggle(dcts);
    EXPECT_EQ(Checked(), QStringList());

    // Clear unchecks everything; a given selection checks exactly its modules.
    Toggle("Bk");
    QTest::mouseClick(dialog->tlbMain->widgetForAction(dialog->cmdClear), Qt::LeftButton);
    EXPECT_EQ(Checked(), QStringList());
    TTabsLayout selection;
    selection.BuildFlat(0);
    for (const TTabLayoutRecPtr& n : selection.Nodes)
        n->Visible = n->Id == "zeta" || n->Id == "bk";
    dialog->ApplySelection(selection);
    EXPECT_EQ(Checked(), (QStringList{"bk", "zeta"}));
    EXPECT_EQ(State(dcts), Qt::PartiallyChecked);
}

TEST_F(LibraryDialog, SetsAreSavedLoadedAndDeleted)
{
    TTntMemIniFile& ini = *GetConfig();
    Toggle("Beta");
    Toggle("Bk");

    const struct {
        const char* name;
        const char* typed;
        const char* section;  // empty: refused
    } names[] = {
        {"blanks only are refused", "   ", ""},
        {"leading blanks are kept", "  Mine", "SETS.  Mine"},
        {"a plain name", "Other", "SETS.Other"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const int before = int(ini.ReadSections().size());
        SaveAs(QString::fromUtf8(n.typed));
        if (!*n.section) {
            EXPECT_EQ(int(ini.ReadSections().size()), before);
            continue;
        }
        ASSERT_TRUE(ini.SectionExists(QString::fromUtf8(n.section)));
        // Only the checked modules are stored.
        TTabsLayout saved;
        saved.LoadLayout(ini, QString::fromUtf8(n.section), QStringLiteral("SETS."));
        QStringList ids;
        for (const TTabLayoutRecPtr& node : saved.Nodes)
            ids << node->Id;
        EXPECT_EQ(ids, (QStringList{"beta", "bk"}));
    }

    // Loading a set checks exactly its modules.
    Toggle("Beta");
    Toggle("Zeta");
    OpenSets();
    ASSERT_TRUE(dialog->mnuLoad->isEnabled());
    Item(dialog->mnuLoad, QStringLiteral("  Mine"))->trigger();
    CloseSets();
    EXPECT_EQ(Checked(), (QStringList{"beta", "bk"}));

    // Deleting takes effect at once and leaves all three submenus.
    OpenSets();
    EXPECT_EQ(Texts(dialog->mnuDelete), (QStringList{"  Mine", "Other"}));
    Item(dialog->mnuDelete, QStringLiteral("Other"))->trigger();
    CloseSets();
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("SETS.Other")));
    OpenSets();
    EXPECT_EQ(Texts(dialog->mnuLoad), QStringList{"  Mine"});
    EXPECT_EQ(Texts(dialog->mnuDelete), QStringList{"  Mine"});
    EXPECT_EQ(Texts(dialog->mnuSave, 4), QStringList{"  Mine"});
    Item(dialog->mnuDelete, QStringLiteral("  Mine"))->trigger();
    CloseSets();
    OpenSets();
    EXPECT_FALSE(dialog->mnuLoad->isEnabled()) << "no sets left";
    EXPECT_FALSE(dialog->mnuDelete->isEnabled());
    CloseSets();
}

// A deletion the settings file refuses is said with the reason; the set is gone from the
// settings held in memory all the same, so the shutdown save writes it out.
// Saving or deleting a set writes the settings at once; a write the disk refuses is said
// once, with the reason, and the change stays in memory for the next save.
TEST_F(LibraryDialog, AChangeOfSetsTheSettingsFileRefusesIsSaid)
{
    TTntMemIniFile& ini = *GetConfig();
    // Writes happen at once only in a run whose main window was shown.
    const bool wasIncomplete = StartupIncomplete;
    const bool wasShown = ini.ReadBool("general", "main.shown", false);
    StartupIncomplete = false;
    ini.WriteBool("general", "main.shown", true);
    const struct {
        const char* name;
        std::function<void()> change;
        bool setAfter;  // the set in memory after the change
    } cases[] = {
        {"saving a set",
         [this] {
             Toggle("Beta");
             SaveAs("Mine");
         },
         true},
        {"deleting a set",
         [this] {
             OpenSets();
             Item(dialog->mnuDelete, QStringLiteral("Mine"))->trigger();
             CloseSets();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
            shown << r.text;
            EXPECT_EQ(r.type & MB_ICONMASK, uint32_t(MB_ICONERROR));
            return IDOK;
        });
        {
            ZvTest::TFileSizeLimit full(0);
            c.change();
        }
        ZvTest::AnswerBoxes({});
        ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
        EXPECT_TRUE(shown[0].startsWith("Failed to update the configuration file (config.ini): ")) << shown[0].toStdString();
        EXPECT_EQ(ini.SectionExists("SETS.Mine"), c.setAfter);
    }
    StartupIncomplete = wasIncomplete;
    ini.WriteBool("general", "main.shown", wasShown);
}

TEST_F(LibraryDialog, OkCallsTheHostAndTheLayoutIsTheHosts)
{
    int closed = 0;
    dialog->OnClose = [&](TfrmLibrary* sender) {
        EXPECT_EQ(sender, dialog.get());
        ++closed;
    };
    QTest::mouseClick(dialog->tlbMain->widgetForAction(dialog->cmdClose), Qt::LeftButton);
    EXPECT_EQ(closed, 1);

    // A layout handed over takes the checks of the one it replaces.
    Toggle("Zeta");
    auto flat = std::make_unique<TTabsLayout>();
    flat->BuildFlat(0);
    TTabsLayout* given = flat.get();
    dialog->SetLayout(std::move(flat));
    EXPECT_EQ(dialog->Layout(), given);
    EXPECT_EQ(Checked(), QStringList{"zeta"});
    EXPECT_EQ(Tree()->model()->rowCount(), 4);
}

} // namespace
