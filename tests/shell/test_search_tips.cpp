// Hovering a result of the Bible search pane in the running program puts the verse into
// the popup tips window, once per Bible and range.
#include <QCheckBox>
#include <QTest>
#include <QTreeView>
#include "RvPlainText.h"
#include "RvEditor.h"
#include "ISearchVerseTips.h"
#include "ShellFixture.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "Ttips2.h"

namespace {

QList<TfmBibleSearch*> SearchPanes(const TMainReaderForm* main)
{
    return main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily());
}

class SearchPaneTips : public PortableProgram {};

TEST_F(SearchPaneTips, AHoveredHitShowsItsVerseInThePopup)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    main->actNewSearchView->trigger();
    QCoreApplication::processEvents();
    ASSERT_FALSE(SearchPanes(main).isEmpty());
    TfmBibleSearch* search = SearchPanes(main).last();
    Ttips2* tips = Ttips2::Instance();
    ASSERT_NE(tips, nullptr);
    TVolume* kjv = main->Volumes()->FindByFileName("kjv");
    // The search further down takes its Bible from the active Bible pane, so kjv has to be shown
    // there first; the popup is later expected to hold this same volume.
    main->EnsureActiveBiblePane()->ShowVolume(VerseIndexToVsRefArray(1), kjv, false);
    search->chkTooltips->setChecked(true);
    search->SetInputText("\"Jesus wept\"");
    search->cmdDetailedSearchClick(false);
    const QAbstractItemModel* rows = search->vt->model();
    // The hit sits on the third level of the tree, under two levels of grouping rows, so the path
    // goes through row 0 three times.
    const QModelIndex verse = rows->index(0, 0, rows->index(0, 0, rows->index(0, 0)));
    search->vt->expand(verse.parent());
    // visualRect gives an empty rectangle for a row under a collapsed parent, so the tree is
    // expanded and scrolled before the row is measured.
    search->vt->scrollTo(verse);
    const QRect label = search->vt->visualRect(verse);
    // A point four pixels in from the left edge and halfway down the row still falls on the text
    // when the label is short.
    const QPoint onLabel(label.left() + 4, label.center().y());
    ASSERT_TRUE(tips->IsAvailable());
    ASSERT_NE(FindService<ISearchVerseTips>(), nullptr) << "the program provides the search panes' tips";
    ASSERT_TRUE(search->vtMouseMove(onLabel));
    EXPECT_EQ(tips->ContentBible, kjv);
    EXPECT_EQ(tips->ContentRange.First, MakeBcv(43, 11, 35));
    const QString shown = RvPlainText::FromDocument(tips->reader->Document());
    EXPECT_TRUE(shown.contains("John 11:35") && shown.contains("wept")) << shown.left(300).toStdString();
    // The popup already holds that verse: nothing is rendered again.
    EXPECT_FALSE(search->vtMouseMove(onLabel));
}

} // namespace
