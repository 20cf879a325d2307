// The Preferences' list of Bibles on the sample Bibles: shown and hidden, renamed, ordered,
// with their own fonts and sizes, edited in place by mouse and keyboard, and what the rest
// of the program then shows (the Bible panes' tabs and text, the visible Bibles).
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTreeView>
#include "PrefsFixture.h"
#include "RvBibleUtilOptions.h"
#include "RvReader.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "zvFontUtils.h"
#include "zvSpTbxFontComboBox.h"

namespace {

// The warnings Qt logs while it lives (they still reach the handler before it).
class TQtWarnings {
public:
    TQtWarnings() : m_previous(qInstallMessageHandler(&Record)) { s_current = this; }
    ~TQtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList Texts;

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && type == QtWarningMsg)
            s_current->Texts << text;
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }
    static inline TQtWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
};

class PrefsBibles : public PrefsProgram {
protected:
    // The captions of a Bible pane's Bible tabs, in their order.
    static QStringList BibleTabs(TfmBibleView* pane)
    {
        QStringList captions;
        for (QAction* tab : pane->Tabs())
            if (TfmBibleView::TabData(tab) && TfmBibleView::TabData(tab)->Volume)
                captions.append(tab->text());
        return captions;
    }
    static int RowOf(TfrmClipViewOptions* d, const TVolume* v) { return d->fmBibles->Model()->RowOf(v); }
    static QModelIndex Cell(TfrmClipViewOptions* d, const TVolume* v, int column)
    {
        return d->fmBibles->Model()->index(RowOf(d, v), column);
    }
    // A click on a cell, as the user gives it, and the posted request to edit that follows.
    static void ClickCell(TfrmClipViewOptions* d, const QModelIndex& index)
    {
        QTreeView* vt = d->fmBibles->vt;
        vt->scrollTo(index);
        QTest::mouseClick(vt->viewport(), Qt::LeftButton, {}, vt->visualRect(index).center());
        // The posted request opens the editor; the editor then drops its list down.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Some installed font family the Bibles can take.
    static QString InstalledFont()
    {
        const TTntStringListWin9x& fonts = FontUtils::GetFontList();
        return fonts.Count() > 0 ? fonts.Strings(fonts.Count() - 1) : QString();
    }
};

TEST_F(PrefsBibles, HidingRenamingAndLetteringReachTheBiblePanes)
{
    TMainReaderForm* main = StartShown();
    TVolume* kjv = Bible("kjv");
    TVolume* web = Bible("web");
    TVolume* rv = Bible("rv1909");
    ASSERT_TRUE(kjv && web && rv);
    main->SetDefaultBible(nullptr, kjv);
    // One pane on the Bible that is renamed, one on the Bible that gets its own letters.
    TfmBibleView* pane = main->EnsureActiveBiblePane();
    pane->ShowVolume(pane->VsRef(), kjv, false);
    main->actNewBibleView->trigger();
    TfmBibleView* lettered = main->GetBiblePanes().value(1);
    ASSERT_TRUE(lettered && lettered != pane);
    lettered->ShowVolume(lettered->VsRef(), rv, false);
    QCoreApplication::processEvents();
    ASSERT_TRUE(BibleTabs(pane).contains(web->ShortTitle));
    const QString font = InstalledFont();
    ASSERT_FALSE(font.isEmpty());
    main->SetBibleInfoViewer([](TVolume*) {});

    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        TBibleTextsModel* rows = d->fmBibles->Model();
        ASSERT_EQ(rows->rowCount(), 3);
        EXPECT_EQ(Cell(d, web, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_TRUE(rows->setData(Cell(d, web, TBibleTextsModel::ColVisible), Qt::Unchecked, Qt::CheckStateRole));
        rows->setData(Cell(d, kjv, TBibleTextsModel::ColTitle), "King James", Qt::EditRole);
        rows->setData(Cell(d, rv, TBibleTextsModel::ColFont), font, Qt::EditRole);
        rows->setData(Cell(d, rv, TBibleTextsModel::ColSize), 3, Qt::EditRole);
        EXPECT_EQ(Cell(d, rv, TBibleTextsModel::ColSize).data().toString(), "+3");
    }));
    EXPECT_FALSE(Ini().ReadBool("bible:web", "visible", true));
    EXPECT_EQ(Ini().ReadString("bible:kjv", "short.title", ""), "King James");
    EXPECT_EQ(Ini().ReadString("bible:rv1909", "font", ""), font);
    EXPECT_EQ(Ini().ReadInteger("bible:rv1909", "font.size", 0), 3);
    EXPECT_FALSE(Ini().ValueExists("bible:rv1909", "short.title")) << "an unchanged title was written";
    EXPECT_FALSE(Ini().ValueExists("bible:kjv", "order")) << "no order without \"Save order of texts\"";

    EXPECT_FALSE(main->Volumes()->IsVisible(web));
    EXPECT_FALSE(BibleTabs(pane).contains(web->ShortTitle));
    EXPECT_TRUE(BibleTabs(pane).contains("King James"));
    EXPECT_TRUE(main->PanelOf(pane)->Caption().contains("(King James)")) << main->PanelOf(pane)->Caption().toStdString();
    EXPECT_EQ(lettered->reader->Document().Style().TextStyles[RvBibleUtil::Style::tsBibleText].fontName, font)
        << "the pane did not render again with the Bible's font";
    EXPECT_EQ(rv->FontSize, 3);
    QStringList infoItems;
    for (QAction* item : main->mnuBibleInfo->actions())
        infoItems.append(item->text());
    EXPECT_TRUE(infoItems.contains("King James...")) << infoItems.join('|').toStdString();
    EXPECT_FALSE(infoItems.contains(web->ShortTitle + "...")) << "Help > Bible info still lists a hidden Bible";
}

TEST_F(PrefsBibles, SavedOrderReordersTheBiblesAndAnUnsavedOneWritesNothing)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = main->EnsureActiveBiblePane();
    const TVolumes before = main->Volumes()->VisibleVolumes;
    ASSERT_EQ(before.size(), 3u);
    TVolume* last = before.back();

    // Moved and sorted, but not saved as an order.
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        EXPECT_FALSE(d->chkSaveOrder->isChecked());
        d->fmBibles->SortByColumn(TBibleTextsModel::ColTitle);
        d->fmBibles->SortByColumn(TBibleTextsModel::ColTitle);
        d->fmBibles->SelectBible(last);
        d->fmBibles->actUp->trigger();
    }));
    for (TVolume* v : before)
        EXPECT_FALSE(Ini().ValueExists("bible:" + v->Name, "order")) << v->Name.toStdString();
    EXPECT_EQ(main->Volumes()->VisibleVolumes, before);

    // Now saved: the last Bible moves to the top.
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        Click(d->chkSaveOrder);
        EXPECT_TRUE(d->arrowSaveOrder->isVisible());
        EXPECT_TRUE(d->fmBibles->actUp->isEnabled());
        d->fmBibles->SelectBible(last);
        d->fmBibles->actUp->trigger();
        d->fmBibles->actUp->trigger();
        d->fmBibles->actUp->trigger();  // already the first row: nothing
        EXPECT_EQ(RowOf(d, last), 0);
    }));
    EXPECT_EQ(Ini().ReadInteger("bible:" + last->Name, "order", -1), 0);
    EXPECT_EQ(Ini().ReadInteger("bible:" + before[0]->Name, "order", -1), 1);
    EXPECT_EQ(Ini().ReadInteger("bible:" + before[1]->Name, "order", -1), 2);
    EXPECT_EQ(main->Volumes()->VisibleVolumes.front(), last);
    EXPECT_EQ(BibleTabs(pane).value(0), last->ShortTitle);

    // The box keeps its state for the dialog's life; a click clears it and the arrows go.
    RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_TRUE(d->chkSaveOrder->isChecked());
        Click(d->chkSaveOrder);
        EXPECT_FALSE(d->fmBibles->actUp->isEnabled());
        EXPECT_FALSE(d->arrowSaveOrder->isVisible());
    }, false);
}

TEST_F(PrefsBibles, SortingFollowsTheClickedColumn)
{
    TMainReaderForm* main = StartShown();
    RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->pages->setCurrentWidget(d->tabTexts);
        TBibleTextsModel* rows = d->fmBibles->Model();
        rows->setData(rows->index(0, TBibleTextsModel::ColSize), 5, Qt::EditRole);
        rows->setData(rows->index(2, TBibleTextsModel::ColSize), -5, Qt::EditRole);
        QHeaderView* header = d->fmBibles->vt->header();
        auto clickHeader = [&](int column) {
            const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        auto sizes = [&] {
            QList<int> s;
            for (const TBibleTextRec& r : rows->Rows())
                s.append(r.FontSize);
            return s;
        };
        clickHeader(TBibleTextsModel::ColSize);
        EXPECT_EQ(sizes(), QList<int>({-5, 0, 5})) << "a new column sorts ascending";
        clickHeader(TBibleTextsModel::ColSize);
        EXPECT_EQ(sizes(), QList<int>({5, 0, -5})) << "the same column again turns round";
        clickHeader(TBibleTextsModel::ColTitle);
        QStringList titles;
        for (const TBibleTextRec& r : rows->Rows())
            titles.append(r.Title);
        QStringList sorted = titles;
        std::sort(sorted.begin(), sorted.end());  // code-unit order
        EXPECT_EQ(titles, sorted);
    }, false);
}

TEST_F(PrefsBibles, TheDefaultBibleStaysVisible)
{
    TMainReaderForm* main = StartShown();
    TVolume* kjv = Bible("kjv");
    main->SetDefaultBible(nullptr, kjv);
    RunPrefs(main, [&](TfrmClipViewOptions* d) {
        TBibleTextsModel* rows = d->fmBibles->Model();
        EXPECT_FALSE(rows->setData(Cell(d, kjv, 0), Qt::Unchecked, Qt::CheckStateRole));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains("must always be visible"));
        EXPECT_EQ(d->fmBibles->vt->currentIndex().row(), RowOf(d, kjv)) << "the row whose box changed is current";
        // Every row selected: "Uncheck all/selected" leaves the default's row alone.
        d->fmBibles->vt->selectAll();
        d->fmBibles->actDelAll->trigger();
        EXPECT_EQ(d->fmBibles->CheckedCount(), 1);
        EXPECT_EQ(Cell(d, kjv, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        d->fmBibles->vt->clearSelection();
        d->fmBibles->actSelAll->trigger();
        EXPECT_EQ(d->fmBibles->CheckedCount(), 3);
    }, false);
}

TEST_F(PrefsBibles, NoBibleCheckedRefusesOkAndWritesNothing)
{
    TMainReaderForm* main = StartShown();
    EXPECT_FALSE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        // The default Bible's row is the only one that refuses: hand the default to a
        // Bible, then the list is emptied through the model as the check boxes would.
        d->fmBibles->Model()->Fill(main->Volumes()->Volumes, nullptr);
        d->fmBibles->actDelAll->trigger();
        ASSERT_EQ(d->fmBibles->CheckedCount(), 0);
        d->chkTrayIcon->setChecked(true);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
    }));
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().contains("at least one Bible"));
    EXPECT_FALSE(Ini().ValueExists("clipview", "trayicon"));
    for (TVolume* v : main->Volumes()->Volumes)
        EXPECT_FALSE(Ini().ValueExists("bible:" + v->Name, "visible"));
}

TEST_F(PrefsBibles, SetAsDefaultMakesTheChosenBibleTheProgramsDefault)
{
    TMainReaderForm* main = StartShown();
    TVolume* web = Bible("web");
    main->SetDefaultBible(nullptr, Bible("kjv"));
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->pages->setCurrentWidget(d->tabTexts);
        d->fmBibles->SelectBible(web);
        QTest::mouseClick(d->fmBibles->cmdSetAsDefault, Qt::LeftButton);
        EXPECT_TRUE(Cell(d, web, 1).data(TBibleTextsModel::IsDefaultRole).toBool());
    }));
    EXPECT_EQ(main->Volumes()->DefaultVolume, web);
    EXPECT_EQ(Ini().ReadString("general", "vol.default", ""), "web");
}

TEST_F(PrefsBibles, CellsAreEditedInPlaceByMouseAndKeys)
{
    TMainReaderForm* main = StartShown();
    TVolume* kjv = Bible("kjv");
    const QString originalTitle = kjv->ShortTitle;
    const QString font = InstalledFont();
    Ini().WriteString("bible:web", "font", font);
    // The font list of a Bible is read when it is opened: set it as the settings would.
    Bible("web")->Fonts = QStringList{font};
    TQtWarnings warnings;
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->pages->setCurrentWidget(d->tabTexts);
        QTreeView* vt = d->fmBibles->vt;

        // Title: a text box; F4 ends the edit and keeps it.
        ClickCell(d, Cell(d, kjv, TBibleTextsModel::ColTitle));
        auto* title = qobject_cast<QLineEdit*>(d->fmBibles->Delegate()->CurrentEditor());
        ASSERT_TRUE(title);
        EXPECT_FALSE(d->cmdOK->isDefault()) << "Enter belongs to the cell editor";
        title->selectAll();
        QTest::keyClicks(title, originalTitle.toUpper());
        QTest::keyClick(title, Qt::Key_F4);
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        EXPECT_TRUE(d->cmdOK->isDefault());
        EXPECT_EQ(Cell(d, kjv, TBibleTextsModel::ColTitle).data(Qt::EditRole).toString(), originalTitle.toUpper());

        // Size: a list of sizes; picking an entry in the open list ends the edit.
        ClickCell(d, Cell(d, kjv, TBibleTextsModel::ColSize));
        auto* sizes = qobject_cast<QComboBox*>(d->fmBibles->Delegate()->CurrentEditor());
        ASSERT_TRUE(sizes);
        ASSERT_EQ(sizes->count(), 21);
        EXPECT_EQ(sizes->itemText(0), "-10");
        EXPECT_EQ(sizes->itemText(20), "+10");
        EXPECT_EQ(sizes->currentText(), "0");
        ASSERT_TRUE(sizes->view()->isVisible()) << "the list drops down when the edit starts";
        QTest::keyClick(sizes->view(), Qt::Key_Down);
        QTest::keyClick(sizes->view(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        EXPECT_EQ(Cell(d, kjv, TBibleTextsModel::ColSize).data().toString(), "+1");

        // With the list closed, Enter ends the edit with the box's choice.
        ClickCell(d, Cell(d, kjv, TBibleTextsModel::ColSize));
        sizes = qobject_cast<QComboBox*>(d->fmBibles->Delegate()->CurrentEditor());
        ASSERT_TRUE(sizes);
        sizes->hidePopup();
        sizes->setCurrentIndex(12);
        QTest::keyClick(sizes, Qt::Key_Return);
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        EXPECT_EQ(Cell(d, kjv, TBibleTextsModel::ColSize).data().toString(), "+2");

        // Font: the font box, its first entry standing for the default font.
        TVolume* web = Bible("web");
        EXPECT_EQ(Cell(d, web, TBibleTextsModel::ColFont).data().toString(), font);
        ClickCell(d, Cell(d, web, TBibleTextsModel::ColFont));
        auto* box = qobject_cast<TSpTbxFontComboBox*>(d->fmBibles->Delegate()->CurrentEditor());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->Text(), font);
        EXPECT_EQ(box->Items().value(0), TBibleTextsDelegate::DefaultFontEntry());
        box->ClosePopup();
        box->Edit()->selectAll();
        QTest::keyClicks(box->Edit(), TBibleTextsDelegate::DefaultFontEntry());
        QTest::keyClick(box->Edit(), Qt::Key_F4);
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        EXPECT_EQ(Cell(d, web, TBibleTextsModel::ColFont).data(Qt::EditRole).toString(), "");

        // Description has no editor.
        ClickCell(d, Cell(d, kjv, TBibleTextsModel::ColDescription));
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        (void)vt;
    }));
    // Only the letter case of the title changed: not a rename.
    EXPECT_FALSE(Ini().ValueExists("bible:kjv", "short.title"));
    EXPECT_EQ(kjv->ShortTitle, originalTitle);
    EXPECT_EQ(Ini().ReadInteger("bible:kjv", "font.size", 0), 2);
    EXPECT_TRUE(Ini().ValueExists("bible:web", "font"));
    EXPECT_EQ(Ini().ReadString("bible:web", "font", "?"), "") << "the default-font entry stores an empty font";
    EXPECT_TRUE(Bible("web")->Fonts.isEmpty());
    EXPECT_TRUE(warnings.Texts.filter("commitData").isEmpty()) << warnings.Texts.join('\n').toStdString();
}

TEST_F(PrefsBibles, ScrollingDropsAnOpenEdit)
{
    TMainReaderForm* main = StartShown();
    TVolume* kjv = Bible("kjv");
    const QString before = kjv->ShortTitle;
    RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->pages->setCurrentWidget(d->tabTexts);
        // A wide column makes the list scroll sideways.
        d->fmBibles->vt->header()->resizeSection(TBibleTextsModel::ColDescription, 3000);
        QCoreApplication::processEvents();
        ClickCell(d, Cell(d, kjv, TBibleTextsModel::ColTitle));
        auto* title = qobject_cast<QLineEdit*>(d->fmBibles->Delegate()->CurrentEditor());
        ASSERT_TRUE(title);
        title->setText("Dropped");
        QScrollBar* bar = d->fmBibles->vt->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the list must be narrower than its columns";
        bar->setValue(bar->maximum());
        EXPECT_FALSE(d->fmBibles->Delegate()->CurrentEditor());
        EXPECT_EQ(Cell(d, kjv, TBibleTextsModel::ColTitle).data(Qt::EditRole).toString(), before);
    }, false);
}

TEST_F(PrefsBibles, APanesReorderRequestOpensTheBibleTextsPageOnItsBible)
{
    TMainReaderForm* main = StartShown();
    TVolume* rv = Bible("rv1909");
    TfmBibleView* pane = main->EnsureActiveBiblePane();
    pane->ShowVolume(pane->VsRef(), rv, false);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->CurrentBible, rv);
    ASSERT_TRUE(pane->OnReorderVolumes);
    QWidget* page = nullptr;
    int currentRow = -1;
    QTimer::singleShot(0, [&] {
        TfrmClipViewOptions* d = TfrmClipViewOptions::Existing();
        page = d->pages->currentWidget();
        currentRow = d->fmBibles->vt->currentIndex().row();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    pane->OnReorderVolumes(pane);
    TfrmClipViewOptions* d = TfrmClipViewOptions::Existing();
    EXPECT_EQ(page, d->tabTexts);
    EXPECT_EQ(currentRow, RowOf(d, rv));
}

} // namespace
