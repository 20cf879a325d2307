// The main window with the study tools: verses reach the active pane's verse list from the
// clipboard viewer and the search results, an unsaved list can stop the close, a list
// saved in one Bible pane appears in the others, the search pane's copy goes to the
// clipboard, "Copy verses..." is offered on F5, and a copy the program still holds is
// rendered before the program ends.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include "ShellFixture.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmVerseList.h"
#include "TfrmClipboardViewer.h"
#include "TfrmCopyVerses.h"
#include "FormsFakes.h"
#include "zvPaneFamilies.h"
#include "IToolsHost.h"
#include "zvAppContext.h"

namespace {

const int John316 = 26137;

class StudyToolsInWindow : public PortableProgram {
protected:
    void TearDown() override
    {
        ZvTest::AnswerInputQueries({});
        PortableProgram::TearDown();
    }
    static TVolume* Kjv()
    {
        for (TVolume* v : VolumeManager()->VisibleVolumes)
            if (v->GetFileName().contains(QStringLiteral("kjv")))
                return v;
        return nullptr;
    }
};

TEST_F(StudyToolsInWindow, VersesFromTheViewerGoToTheActivePanesList)
{
    TMainReaderForm* main = StartShown();
    // John 3:16-18 as the viewer packs it: two further verses in the high 16 bits.
    NeedService<IToolsHost>().AddVersesToList({uint32_t(John316) | (2u << 16)}, {Kjv()});
    TfmBibleView* pane = main->GetActiveBiblePane();
    ASSERT_NE(pane->VerseList(), nullptr);
    ASSERT_EQ(pane->VerseList()->Entries().size(), 1u);
    const TBCVR range = pane->VerseList()->GetCurrentRange();
    EXPECT_EQ(range.First, VerseIndexToBcv(John316));
    EXPECT_EQ(range.Last, VerseIndexToBcv(John316 + 2));
    EXPECT_EQ(main->GetActiveBibleSection(), QString::fromLatin1(pane->IniSection()));
    answer = IDNO;
    CloseAndStop();
}

TEST_F(StudyToolsInWindow, AnUnsavedListStopsTheCloseOnCancelAndNotOnNo)
{
    TMainReaderForm* main = StartShown();
    main->AddVersesToList({uint32_t(John316)}, {Kjv()});
    answer = IDCANCEL;
    main->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back().contains(QStringLiteral("Verse list has changed")));
    // Cancel saved nothing: the list is still modified and its pane still there.
    EXPECT_TRUE(main->GetActiveBiblePane()->VerseList()->Modified());
    answer = IDNO;
    main->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->isVisible());
    CloseAndStop();
}

TEST_F(StudyToolsInWindow, AListSavedInOnePaneIsOfferedInTheOthers)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* first = main->GetActiveBiblePane();
    main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    TfmBibleView* second = main->GetActiveBiblePane();
    ASSERT_NE(first, second);
    second->AddVersesToList({uint32_t(John316)}, {Kjv()});  // the second pane has a list
    first->AddVersesToList({uint32_t(John316 + 1)}, {Kjv()});
    ZvTest::AnswerInputQueries([](const QString&, const QString&, QString& value) {
        value = QStringLiteral("Gospel");
        return true;
    });
    first->VerseList()->cmdVLSaveClick();
    const int found = second->VerseList()->cmbVL->findText(QStringLiteral("Gospel"));
    EXPECT_GE(found, 0);
    answer = IDNO;
    CloseAndStop();
}

TEST_F(StudyToolsInWindow, SearchResultsCopyGoesToTheClipboardAndIsRenderedBeforeTheEnd)
{
    TMainReaderForm* main = StartShown();
    main->actNewSearchView->trigger();
    QCoreApplication::processEvents();
    auto* search = main->Panes().ActiveOf<TfmBibleSearch>(BibleSearchPaneFamily());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->OnCopyRanges);
    const TBCVR verse{VerseIndexToBcv(John316), 0};
    search->OnCopyRanges({verse}, {Kjv()}, true);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/plain")));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("John 3:16"))) << data->text().toStdString();
    EXPECT_TRUE(data->text().contains(QStringLiteral("loved")));
    // "Copy verses..." is a visible command on F5.
    EXPECT_TRUE(main->actCopyVerses->isVisible());
    EXPECT_TRUE(main->actCopyVerses->shortcuts().contains(QKeySequence(Qt::Key_F5)));
    // The copy outlives the program: what stays on the clipboard needs no Bible any more.
    search->OnCopyRanges({verse}, {Kjv()}, true);
    CloseAndStop();
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->text().contains(QStringLiteral("loved")));
}

TEST_F(StudyToolsInWindow, TheClipboardViewerStartsAfterTheFirstPaintAndEndsWithTheProgram)
{
    StartShown();
    QCoreApplication::processEvents();
    EXPECT_NE(TfrmClipboardViewer::Instance(), nullptr);
    CloseAndStop();
    EXPECT_EQ(TfrmClipboardViewer::Instance(), nullptr);
}

} // namespace
