// The book search panes in the main window: F9 and F2, a hit shown in a study pane with
// its words marked and stepped through, Clear taking the marks away, and a saved set
// chosen as the scope kept across a restart.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TTabsLayout.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "TfrmLibrary.h"
#include "TPopupForm.h"
#include "zvFoldings.h"
#include "zvMarkSearch.h"
#include "zvPaneFamilies.h"

namespace {

class BookSearchFamily : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // Copies: the program builds search data in its modules, never in the shared samples.
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
    }
    static QList<TfmBookSearch*> Panes(const TMainReaderForm* main)
    {
        return main->Panes().PanesOf<TfmBookSearch>(BookSearchPaneFamily());
    }
    static TDockablePanel* PanelOf(QWidget* pane) { return qobject_cast<TDockablePanel*>(pane->parentWidget()); }
    static void Press(TMainReaderForm* main, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : main;
        QTest::keyClick(at, Qt::Key(key), mods);
        QTest::keyClick(at, Qt::Key_F35);  // lets go of the modifiers
        QCoreApplication::processEvents();
    }
    static void TypeAndEnter(TfmBookSearch* pane, const QString& text)
    {
        pane->rvInput->setFocus();
        pane->rvInput->clear();
        QTest::keyClicks(pane->rvInput, text);
        QTest::keyClick(pane->rvInput, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The texts of the reader's marked items, in document order.
    static QStringList MarkedTexts(RvEditor* reader)
    {
        QStringList texts;
        RvPart& main = reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i)
            if (main.Item(i).tag.contains(MarkSearch::Mark))
                texts << main.Item(i).text;
        return texts;
    }
    static QString SelectedMark(RvEditor* reader) { return reader->SelectedText(); }
};

} // namespace

TEST_F(BookSearchFamily, F9OpensAPaneAtASideAndF2GoesToItsInput)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(main->actNewBookSearchView->isVisible());
    EXPECT_TRUE(main->actBookSearch->isVisible());
    ASSERT_TRUE(Panes(main).isEmpty());
    // F2 without a pane makes one.
    Press(main, Qt::Key_F2);
    ASSERT_EQ(Panes(main).size(), 1);
    TfmBookSearch* first = Panes(main).first();
    EXPECT_EQ(first->objectName(), "_book_search_view_1");
    EXPECT_EQ(first->SectionName, "tlbx._book_search_view_1");
    EXPECT_EQ(PanelOf(first)->Caption(), "Book search view [1]");
    EXPECT_TRUE(PanelOf(first)->CurrentDock() == main->mdckLeft || PanelOf(first)->CurrentDock() == main->mdckRight);

    Press(main, Qt::Key_F9);
    ASSERT_EQ(Panes(main).size(), 2);
    EXPECT_EQ(main->GetActiveBookSearchPane(), Panes(main).last());
    Press(main, Qt::Key_F2);
    EXPECT_EQ(Panes(main).size(), 2) << "F2 goes to the active pane";
    EXPECT_EQ(QApplication::focusWidget(), Panes(main).last()->rvInput);
}

TEST_F(BookSearchFamily, AHitShowsInTheStudyPaneWithEveryMatchMarked)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    ASSERT_TRUE(naves && study->SelectTab(naves.get()));
    main->actNewBookSearchView->trigger();
    TfmBookSearch* search = main->GetActiveBookSearchPane();
    ASSERT_NE(search, nullptr);
    search->ScopeKind = TfmBookSearch::skCurrentModule;
    search->SearchType = TBookSearchOptions::AnyWord;
    TypeAndEnter(search, "grace");
    ASSERT_EQ(search->Results.size(), 1u);
    ASSERT_EQ(search->Results[0].Params.Module, naves);

    // Down from the module row to the hits, until one shows the word more than once.
    QStringList marks;
    for (int i = 0; i < 20 && marks.size() < 2; ++i) {
        QTest::keyClick(search->vt, Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(study->Module, naves);
        marks = MarkedTexts(study->reader);
        ASSERT_FALSE(marks.isEmpty()) << "hit " << i << " shows its matches";
        for (const QString& m : marks)
            EXPECT_EQ(Foldings::Fold(m), "grace");
    }
    ASSERT_GE(marks.size(), 2);
    const int32_t shown = study->TopicId;
    EXPECT_EQ(shown, search->Results[0].TopicIds[size_t(search->vt->currentIndex().row())]);
    EXPECT_EQ(marks.size(), int(Foldings::Fold(RvPlainText::FromDocument(study->reader->Document())).count("grace")))
        << "every match is marked";

    // Ctrl+Shift+Down and Up step from mark to mark in the reader.
    study->reader->setFocus();
    study->reader->SetCaret(RvHit{&study->reader->Document().Main(), 0, 0});
    QTest::keyClick(study->reader, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    const RvHit firstMark = study->reader->Caret();
    EXPECT_EQ(Foldings::Fold(SelectedMark(study->reader)), "grace");
    QTest::keyClick(study->reader, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(study->reader->Caret().item, firstMark.item) << "on to the next mark";
    QTest::keyClick(study->reader, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(study->reader->Caret().item, firstMark.item) << "and back";

    // Clear takes the marks of the active study pane away.
    QTest::mouseClick(search->tlbxSearch->widgetForAction(search->cmdClear), Qt::LeftButton);
    EXPECT_TRUE(MarkedTexts(study->reader).isEmpty());
    EXPECT_EQ(study->TopicId, shown);
}

TEST_F(BookSearchFamily, ASavedSetAsTheScopeIsKeptAcrossARestart)
{
    TMainReaderForm* main = StartShown();
    {
        // A saved search selection of Nave's and Strong's (MHCC listed but not ticked).
        TTabsLayout set;
        for (const char* id : {"Naves", "MHCC", "Strongs"}) {
            const TModulePtr m = ModuleManager()->FindById(id);
            ASSERT_TRUE(m) << id;
            set.Add(TTabsLayout::CreateNode(m->Id, QString(), m, m->Abbrev, QByteArray(id) != "MHCC"));
        }
        set.SaveLayout(*GetConfig(), "SETS.Mine");
    }
    main->actNewBookSearchView->trigger();
    TfmBookSearch* search = main->GetActiveBookSearchPane();
    ASSERT_NE(search, nullptr);
    search->BuildScopeMenu();
    QAction* sets = search->popupSearchWhat->findChild<QAction*>("cmdSWSavedSet");
    ASSERT_NE(sets, nullptr);
    ASSERT_TRUE(sets->menu() && sets->isEnabled());
    QAction* mine = nullptr;
    for (QAction* a : sets->menu()->actions())
        if (a->text() == "Mine")
            mine = a;
    ASSERT_NE(mine, nullptr);
    mine->trigger();
    EXPECT_EQ(search->ScopeKind, TfmBookSearch::skSavedSet);
    CloseAndStop();

    main = StartShown();
    ASSERT_EQ(Panes(main).size(), 1);
    search = Panes(main).first();
    EXPECT_EQ(search->ScopeKind, TfmBookSearch::skSavedSet);
    EXPECT_EQ(search->SavedSetName, "Mine");
    search->SearchType = TBookSearchOptions::AnyWord;
    TypeAndEnter(search, "grace");
    ASSERT_EQ(search->Results.size(), 2u);
    EXPECT_EQ(search->Results[0].Params.Module->Id, "Naves");
    EXPECT_EQ(search->Results[1].Params.Module->Id, "Strongs");
    EXPECT_EQ(search->lblInfo->text(), "Found 47 matches in [2 module(s)]");
}

// "Select manually the modules to search...": the library drops down under the scope button,
// the modules ticked there are searched, and the choice is kept with the pane after OK.
TEST_F(BookSearchFamily, ModulesTickedInTheLibraryAreSearchedAndKept)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookSearchView->trigger();
    TfmBookSearch* search = main->GetActiveBookSearchPane();
    ASSERT_NE(search, nullptr);
    search->BuildScopeMenu();
    QAction* manual = search->popupSearchWhat->findChild<QAction*>("cmdSWUserSet");
    ASSERT_NE(manual, nullptr);
    manual->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(search->ScopeKind, TfmBookSearch::skManualSelection);
    ASSERT_NE(search->frmLibrary, nullptr);
    ASSERT_TRUE(search->fpLibrary->IsPopupShowing());

    // Tick Strong's in the flat list, as a click on its box does.
    search->frmLibrary->SetGrouping(TfrmLibrary::grFlat);
    QAbstractItemModel* model = search->frmLibrary->vt->model();
    const QString abbrev = ModuleManager()->FindById("Strongs")->Abbrev;
    QModelIndex strongs;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data().toString() == abbrev)
            strongs = model->index(r, 0);
    ASSERT_TRUE(strongs.isValid());
    ASSERT_TRUE(model->setData(strongs, Qt::Checked, Qt::CheckStateRole));
    search->frmLibrary->cmdClose->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(search->fpLibrary->IsPopupShowing());

    search->SearchType = TBookSearchOptions::AnyWord;
    TypeAndEnter(search, "grace");
    ASSERT_EQ(search->Results.size(), 1u);
    EXPECT_EQ(search->Results[0].Params.Module->Id, "Strongs");
    EXPECT_EQ(search->Results[0].TopicIds.size(), 27u);

    // The choice went into the pane's section: after a restart the same module is searched.
    CloseAndStop();
    main = StartShown();
    ASSERT_EQ(Panes(main).size(), 1);
    search = Panes(main).first();
    EXPECT_EQ(search->ScopeKind, TfmBookSearch::skManualSelection);
    search->SearchType = TBookSearchOptions::AnyWord;
    TypeAndEnter(search, "grace");
    ASSERT_EQ(search->Results.size(), 1u);
    EXPECT_EQ(search->Results[0].Params.Module->Id, "Strongs");
}
