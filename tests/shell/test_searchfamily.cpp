// The Bible search panes in the main window: opened by its command, a hit shown in a
// Bible pane with the words marked, and the panes and their settings kept across a
// restart and a close.
#include <QLineEdit>
#include <QCheckBox>
#include <QTreeView>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "ITipsWindow.h"
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TTntMemIniFile.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "Ttips2.h"

namespace {

// Adds the steps for reaching search panes to the program fixture. The panes are looked up in the
// main window again after each opening, closing or restart, because a restart replaces the window
// and a close removes a pane.
class SearchFamily : public PortableProgram {
protected:
    // Relies on a new pane being listed last in its family. The result is null only when the
    // window has no search pane at all, so tests also check the object name or the number of
    // panes.
    TfmBibleSearch* OpenSearchPane(TMainReaderForm* main)
    {
        main->actNewSearchView->trigger();
        QCoreApplication::processEvents();
        return SearchPanes(main).isEmpty() ? nullptr : SearchPanes(main).last();
    }
    static QList<TfmBibleSearch*> SearchPanes(const TMainReaderForm* main)
    {
        return main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily());
    }
    // The dock panel is the direct parent of its pane. With another kind of parent the cast gives
    // null; the pane itself must not be null.
    static TDockablePanel* PanelOf(QWidget* pane) { return qobject_cast<TDockablePanel*>(pane->parentWidget()); }
};

TEST_F(SearchFamily, AHitShowsInTheActiveBiblePaneWithItsWordsMarked)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    TfmBibleSearch* search = OpenSearchPane(main);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->objectName(), "_search_view_2") << "the first start made the first";
    EXPECT_EQ(main->GetActiveBibleSearchPane(), search);
    TDockablePanel* panel = PanelOf(search);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->CurrentDock() == main->mdckLeft || panel->CurrentDock() == main->mdckRight) << "search panes go to a side";
    EXPECT_EQ(panel->Caption(), "Bible Search view [2]");

    // The pane asks the main window which Bible is current: the active Bible pane's.
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    ASSERT_NE(bible, nullptr);
    TVolume* kjv = main->Volumes()->FindByFileName("kjv");
    ASSERT_NE(kjv, nullptr);
    // This has to come before the search, which takes its Bible from this pane; the volume of the
    // result is compared with kjv below.
    bible->ShowVolume(VerseIndexToVsRefArray(1), kjv, false);
    search->chkJumpToOrig->setChecked(true);
    // The quotes inside the string make the two words one phrase, which leaves a single result.
    search->SetInputText("\"Jesus wept\"");
    search->cmdDetailedSearchClick(false);
    ASSERT_EQ(search->Results.size(), 1u);
    EXPECT_EQ(search->Results[0]->Volume, kjv);

    const QAbstractItemModel* rows = search->vt->model();
    // Making the hit the current row is enough to send it to the Bible pane; no click is
    // simulated.
    search->vt->setCurrentIndex(rows->index(0, 0, rows->index(0, 0, rows->index(0, 0))));
    const int jesusWept = GlobalUtils::EncodeVerseIndex(43, 11, 35);
    ASSERT_FALSE(bible->VsRef().empty());
    EXPECT_EQ(bible->VsRef().front().VerseIndex, jesusWept);
    EXPECT_EQ(bible->CurrentVolume(), kjv);
    const RvDocument& doc = bible->reader->Document();
    // Collects the text drawn on a background colour. The pieces are joined without a separator,
    // so a mark split into several items, such as Jesus, a space and wept, still reads as the
    // phrase, while one more marked word anywhere in the document fails the test.
    QStringList marked;
    for (const RvItem& item : doc.Main().Items)
        if (item.IsText() && doc.Style().Text(item.styleNo).backColor != RvColorNone)
            marked.append(item.text);
    EXPECT_EQ(marked.join(QString()), "Jesus wept");
}

TEST_F(SearchFamily, PanesComeBackAfterARestartAndANewPaneTakesTheClosedOnesSettings)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    // value(0) gives null for an empty list where first() would be invalid, so a missing pane is
    // caught by the assertion below.
    TfmBibleSearch* first = SearchPanes(main).value(0);
    TfmBibleSearch* second = OpenSearchPane(main);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->objectName(), "_search_view_2");
    first->txtNearRange->setText("7");
    CloseAndStop();
    // Reads the file on disk after the run has ended. The fallback of 0 keeps a missing key from
    // passing as 7.
    TTntMemIniFile saved(ConfigPath());
    EXPECT_EQ(saved.ReadInteger("tlbx._search_view_1", "dsv.near.range", 0), 7);

    ASSERT_TRUE(Start());
    // The pointers from the first run are dead here, so the window and its panes are fetched
    // again.
    main = Show();
    ASSERT_EQ(SearchPanes(main).size(), 2);
    TfmBibleSearch* restored = SearchPanes(main).first();
    EXPECT_EQ(restored->objectName(), "_search_view_1");
    EXPECT_EQ(restored->txtNearRange->text(), "7");

    // Closing keeps the pane's settings for the next one; the sections of the closed
    // pane go.
    ASSERT_TRUE(PanelOf(restored)->CloseDockable());
    // The close is completed in the event loop, so the panes are counted only after the events
    // have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(SearchPanes(main).size(), 1);
    EXPECT_EQ(main->GetActiveBibleSearchPane(), SearchPanes(main).first());
    // The 7 typed into the first pane moves on in steps: the section of the closed pane goes, the
    // template section holds the value, and the next pane opened takes it and uses the template
    // up.
    EXPECT_FALSE(GetConfig()->SectionExists("tlbx._search_view_1"));
    EXPECT_TRUE(GetConfig()->SectionExists("tlbx.searchview.template"));
    TfmBibleSearch* next = OpenSearchPane(main);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->txtNearRange->text(), "7");
    EXPECT_FALSE(GetConfig()->SectionExists("tlbx.searchview.template")) << "a template serves one pane";
}

TEST_F(SearchFamily, ABiblePaneSearchOpensASearchPaneWhenThereIsNone)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    EXPECT_EQ(main->actNewSearchView->shortcut(), QKeySequence(Qt::Key_F10));
    // Closes the pane that a first start opens, so that the search below has to open one itself.
    ASSERT_TRUE(PanelOf(SearchPanes(main).value(0))->CloseDockable());
    QCoreApplication::processEvents();
    ASSERT_TRUE(SearchPanes(main).isEmpty());
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    ASSERT_TRUE(bible && bible->OnSearch);
    TVolume* kjv = main->Volumes()->FindByFileName("kjv");
    bible->OnSearch(bible, "Jesus wept", kjv);  // searched as a phrase
    ASSERT_EQ(SearchPanes(main).size(), 1);
    TfmBibleSearch* search = main->GetActiveBibleSearchPane();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->Results.size(), 1u);
    EXPECT_EQ(search->Results[0]->Volume, kjv);
    EXPECT_EQ(search->Results[0]->Hits.size(), 1u);

    QString description;
    TVolume* first = nullptr;
    bible->OnSearchInfo(bible, description, first);
    EXPECT_FALSE(description.isEmpty());

    // The second pane is active at close and again after the restart.
    TfmBibleSearch* second = OpenSearchPane(main);
    ASSERT_EQ(main->GetActiveBibleSearchPane(), second);
    // The name is copied because the pane does not outlive the run; after the restart the active
    // pane can be recognised by its name only.
    const QString activeName = second->objectName();
    CloseAndStop();
    ASSERT_TRUE(Start());
    main = Show();
    ASSERT_NE(main->GetActiveBibleSearchPane(), nullptr);
    EXPECT_EQ(main->GetActiveBibleSearchPane()->objectName(), activeName);
}

TEST_F(SearchFamily, AFirstStartAndAnOldSingleSearchPanelEachGiveOnePane)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    EXPECT_EQ(SearchPanes(main).size(), 1) << "a first start opens one";
    CloseAndStop();

    // Each pass edits the settings while the program is stopped. With the sections of the newer
    // panes erased, the old panel's section alone decides: visible gives one pane and the section
    // goes, hidden gives no pane and the section stays.
    for (bool visible : {true, false}) {
        TTntMemIniFile ini(ConfigPath());
        for (const QString& section : ini.ReadSections())
            if (section.startsWith("tlbx._search_view"))
                ini.EraseSection(section);
        ini.WriteBool("tlbx.dckPnlSearch", "Visible", visible);
        // The edits have to be in the file before the program starts and reads it.
        ini.UpdateFile();
        ASSERT_TRUE(Start());
        main = Show();
        EXPECT_EQ(SearchPanes(main).size(), visible ? 1 : 0) << visible;
        EXPECT_EQ(GetConfig()->SectionExists("tlbx.dckPnlSearch"), !visible) << "only a visible one is taken over";
        CloseAndStop();
    }
}

TEST_F(SearchFamily, CloneAndCloseComeFromThePane)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    TfmBibleSearch* source = OpenSearchPane(main);
    ASSERT_NE(source, nullptr);
    source->txtNearRange->setText("5");
    source->OnNewWindow(source);
    // One pane from the first start, the source and its clone make three.
    ASSERT_EQ(SearchPanes(main).size(), 3);
    EXPECT_EQ(SearchPanes(main).last()->txtNearRange->text(), "5");
    source->OnCloseView(source);
    QCoreApplication::processEvents();
    EXPECT_EQ(SearchPanes(main).size(), 2);
    // The closed pane is only compared by address here, so source is not dereferenced after the
    // close.
    EXPECT_FALSE(SearchPanes(main).contains(source));
}

TEST_F(SearchFamily, CrossReferenceDialogsReachTheTipsWindowOfTheRun)
{
    ASSERT_TRUE(Start());
    Show();
    ITipsWindow* tips = FindService<ITipsWindow>();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(Ttips2::Instance(), nullptr);
    // Compares addresses: the service and the popup must share one document object, not two with
    // equal content.
    EXPECT_EQ(&tips->HiddenDocument(), &Ttips2::Instance()->reader->Document());
    EXPECT_FALSE(tips->IsVisible());
    ASSERT_NE(VolumeManager(), nullptr);
    EXPECT_NE(VolumeManager()->DefaultVolume, nullptr) << "the Bible of the verse tips";
    Stop();
    // The service is looked up again because the earlier pointer belongs to the run that has just
    // ended.
    EXPECT_EQ(FindService<ITipsWindow>(), nullptr) << "the tips window of a run ends with the run";
}

}  // namespace
