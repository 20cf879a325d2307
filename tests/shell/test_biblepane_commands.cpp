// The Bible pane's commands that reach the rest of the program, used in the started main
// window as the user uses them: the tab menu's Options, the view-options drop-down at the
// end of the pane's toolbar (its checks follow the options dialog, and a new
// cross-reference stays visible after the dialog turned cross-references off), and
// "Paste [reference] to editor" into a study pane that shows a topic of the user's own
// commentary.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include "PlatformFakes.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "ShellFixture.h"
#include "TBibleMenu.h"
#include "TCommentary.h"
#include "TModuleManager.h"
#include "TTbxDockablePanelEx.h"
#include "TVolumeManager.h"
#include "TfmBookView.h"
#include "TfrmAddXref.h"
#include "TfrmCopyVerses.h"
#include "TfrmOptions.h"

namespace {

const int John316 = BcvToVerseIndex(MakeBcv(43, 3, 16));
const int John336 = BcvToVerseIndex(MakeBcv(43, 3, 36));  // in an entry of the sample commentary

// Runs the steps once the menu or dialog that the next command opens is up (it runs an
// event loop of its own).
void WhenOpen(std::function<void()> steps)
{
    QTimer::singleShot(0, std::move(steps));
}

QMenu* OpenPopup()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void ClickEntry(QMenu* menu, QAction* entry)
{
    ASSERT_TRUE(menu && entry && menu->actions().contains(entry));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

// The checked entries of a menu and its submenus, by object name.
QStringList Checked(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            out << Checked(a->menu());
        else if (a->isChecked())
            out << a->objectName();
    }
    return out;
}

// Whether the pane's text shows a cross-reference that leads to the verse.
bool ShowsXrefTo(TfmBibleView* pane, TBCV target)
{
    const QByteArray id = "id=" + QByteArray::number(BcvBook(target)) + '.' + QByteArray::number(BcvChapter(target))
                          + '.' + QByteArray::number(BcvVerse(target));
    bool found = false;
    RvForEachItem(pane->reader->Document().Main(), false, [&](RvPart& part, int i) {
        const QByteArray& tag = part.Items[size_t(i)].tag;
        found = tag.contains("_XREF") && tag.contains(id);
        return !found;
    });
    return found;
}

class BiblePaneCommands : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        QFile::copy(ZvTest::SamplesDir() + "/mhcc.cmt.zvm", program + "Modules/mhcc.cmt.zvm");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->close();
        TfrmAddXref::FreeInstance();
        TfrmCopyVerses::FreeInstance();
        TfrmOptions::FreeInstance();
        PortableProgram::TearDown();
    }
    // The active Bible pane moved to the verse in the KJV (from the verse after it, so
    // that the panes that follow it hear of the move).
    TfmBibleView* BibleOn(TMainReaderForm* main, int verseIndex)
    {
        TfmBibleView* pane = main->EnsureActiveBiblePane();
        TVolume* kjv = VolumeManager()->FindByFileName("kjv");
        pane->GoToVerseInVolume(verseIndex + 1, kjv);
        pane->GoToVerseInVolume(verseIndex, kjv);
        QCoreApplication::processEvents();
        return pane;
    }
    // A right click on a word of the verse's text: the pane's context menu.
    static QMenu* RightClickOnVerse(TfmBibleView* pane, int verseIndex)
    {
        RvPart* part = nullptr;
        int item = -1;
        const TBCV verse = VerseIndexToBcv(verseIndex);
        RvForEachItem(pane->reader->Document().Main(), false, [&](RvPart& p, int i) {
            const RvItem& it = p.Items[size_t(i)];
            if (!it.IsText() || it.text.trimmed().size() < 4 || TfmBibleView::VerseOfItem(p, i) != verse)
                return true;
            part = &p;
            item = i;
            return false;
        });
        if (!part)
            return nullptr;
        QTextCursor c(pane->reader->document());
        c.setPosition(pane->reader->PositionOf(RvHit{part, item, 2}));
        const QPoint at(pane->reader->cursorRect(c).left() + 3, pane->reader->cursorRect(c).center().y());
        QTest::mousePress(pane->reader->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(pane->reader->viewport(), Qt::RightButton, {}, at);
        return pane->ContextMenu();
    }
    static QAction* Named(QMenu* menu, const char* name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String(name) || (a->menu() && a->menu()->objectName() == QLatin1String(name)))
                return a;
        return nullptr;
    }
    // The view-options drop-down at the end of the pane's toolbar.
    static QToolButton* ViewOptionsButton(TfmBibleView* pane)
    {
        return qobject_cast<QToolButton*>(pane->tlbxBible->widgetForAction(pane->cmdViewOptions->menuAction()));
    }
    // Opens the drop-down as the user does and lets `inMenu` act on it while it is open.
    static void WithViewOptions(TfmBibleView* pane, const std::function<void(QMenu*)>& inMenu)
    {
        bool opened = false;
        WhenOpen([&] {
            QMenu* menu = OpenPopup();
            opened = menu == pane->cmdViewOptions;
            inMenu(menu);
            if (OpenPopup())
                OpenPopup()->close();
        });
        QTest::mouseClick(ViewOptionsButton(pane), Qt::LeftButton);
        EXPECT_TRUE(opened) << "the button drops down the pane's view options";
    }
};

TEST_F(BiblePaneCommands, TheTabMenuOpensTheBibleViewOptionsOfItsPane)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = BibleOn(main, John316);
    QTest::mouseClick(pane->TabButton(pane->CheckedTab()), Qt::RightButton);
    QMenu* menu = pane->TabMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* options = nullptr;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->text() == QLatin1String("Options..."))
            options = a;
    ASSERT_NE(options, nullptr) << "the tab menu offers the options dialog";

    QString section;
    WhenOpen([&section] {
        auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        section = dialog->Section();
        dialog->reject();
    });
    ClickEntry(menu, options);
    EXPECT_EQ(section, QString::fromLatin1(pane->IniSection()));
}

TEST_F(BiblePaneCommands, TheViewOptionsDropDownFollowsTheDialogAndANewCrossReferenceStaysVisible)
{
    TMainReaderForm* main = StartShown();
    // Tall enough for the whole toolbar of the pane (a short one puts its last buttons
    // behind the toolbar's chevron).
    main->resize(1000, 1000);
    QCoreApplication::processEvents();
    TfmBibleView* pane = BibleOn(main, John316);
    ASSERT_NE(ViewOptionsButton(pane), nullptr);
    ASSERT_TRUE(ViewOptionsButton(pane)->isVisible());
    ASSERT_TRUE(ReadConfigBool("dbv.xrefs", pane->IniSection(), true));

    // The menu names its options; the last one opens the dialog, which turns the pane's
    // cross-references off.
    QStringList captions, checkedBefore;
    WithViewOptions(pane, [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                captions << a->text();
        checkedBefore = Checked(menu);
        WhenOpen([] {
            auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const QRect row = dialog->vt->visualRect(dialog->vt->model()->index(TfrmOptions::pgBibleXRefsFootnotes, 0));
            QTest::mouseClick(dialog->vt->viewport(), Qt::LeftButton, {}, row.center());
            auto* box = dialog->Ctl<QAbstractButton>("chkBXrefs");
            ASSERT_TRUE(box && box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        ClickEntry(menu, pane->actOptions);
    });
    EXPECT_EQ(captions.mid(0, 3), (QStringList{"Chapter headings", "Footnotes (translator's)",
                                               "Bible highlighting (user formatting)"}));
    EXPECT_TRUE(captions.contains("Inline commentaries"));
    EXPECT_EQ(captions.last(), "Options...");
    EXPECT_TRUE(checkedBefore.contains("actXRefs"));
    EXPECT_FALSE(ReadConfigBool("dbv.xrefs", pane->IniSection(), true)) << "the dialog saved the choice";

    // Right after the dialog, "Add a cross-reference" from John 3:16 to Psalm 23:1 (the
    // target picked in the dialog's Bible menu) turns cross-references on again, so
    // that the new one is seen.
    QMenu* context = RightClickOnVerse(pane, John316);
    ASSERT_NE(context, nullptr);
    QAction* add = nullptr;
    for (QAction* a : context->actions())
        if (a->text().startsWith(QLatin1String("Add a cross-reference")))
            add = a;
    ASSERT_NE(add, nullptr);
    const TBCV psalm231 = MakeBcv(19, 23, 1);
    WhenOpen([] {
        auto* dialog = qobject_cast<TfrmAddXref*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Edit()->DropDownButton()->trigger();
        auto* books = qobject_cast<TBibleMenu*>(dialog->Edit()->BibleMenu());
        ASSERT_TRUE(books && books->isVisible());
        auto pick = [](TBibleMenuGrid* level, int cell) {
            ASSERT_TRUE(level && level->isVisible());
            QTest::mouseClick(level, Qt::LeftButton, {}, level->CellRect(cell).center());
        };
        pick(books, 18);                  // Psalms
        pick(books->ChapterLevel(), 22);  // 23
        pick(books->VerseLevel(), 0);     // 1
        ASSERT_TRUE(dialog->OkButton()->isEnabled());
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    ClickEntry(context, add);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShowsXrefTo(pane, psalm231)) << "the new cross-reference is seen";
    EXPECT_TRUE(ReadConfigBool("dbv.xrefs", pane->IniSection(), false)) << "cross-references are on again";

    // The menu's checks show it, and nothing else changed.
    QStringList checkedAfter;
    WithViewOptions(pane, [&](QMenu* menu) { checkedAfter = Checked(menu); });
    EXPECT_EQ(checkedAfter, checkedBefore);
}

TEST_F(BiblePaneCommands, PasteToEditorGoesIntoAStudyPaneShowingTheUsersCommentary)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    TModulePtr notes;
    for (int i = 0; i < ModuleManager()->Count(); ++i)
        if (const TModulePtr& m = ModuleManager()->GetModule(i); m->IsUserModule() && m->GetKind() == mkCommentary)
            notes = m;
    ASSERT_TRUE(notes) << "a new user has a personal commentary";
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    ASSERT_TRUE(mhcc);

    // Not while the study pane follows the verse in a publisher's commentary.
    ASSERT_TRUE(study->SelectTab(mhcc.get()));
    TfmBibleView* bible = BibleOn(main, John336);
    ASSERT_EQ(study->Module, mhcc);
    ASSERT_NE(study->TopicId, 0);
    QMenu* menu = RightClickOnVerse(bible, John336);
    ASSERT_NE(menu, nullptr);
    QAction* paste = Named(menu, "mnuPasteToEditor");
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->text(), "Paste [John 3:36] to editor");
    EXPECT_FALSE(paste->isEnabled()) << "no editable topic open";
    menu->close();

    // The user's own note on the verse is open: the pane is offered and takes the verse
    // at the caret.
    const int32_t note = dynamic_cast<TCommentary&>(*notes).GetOrAddCommentTopic({MakeBcv(43, 3, 36), 0});
    ASSERT_NE(note, 0);
    ASSERT_TRUE(study->SelectTab(notes.get()));
    bible = BibleOn(main, John336);
    ASSERT_EQ(study->Module, notes);
    ASSERT_EQ(study->RenderedTopicId, note);
    menu = RightClickOnVerse(bible, John336);
    ASSERT_NE(menu, nullptr);
    paste = Named(menu, "mnuPasteToEditor");
    ASSERT_TRUE(paste && paste->isEnabled());
    QMenu* targets = paste->menu();
    ASSERT_EQ(targets->actions().size(), 1);
    EXPECT_EQ(targets->actions()[0]->text(), main->PanelOf(study)->Caption());
    EXPECT_TRUE(targets->actions()[0]->text().contains(QStringLiteral("John 3:36"))) << "named as its caption bar names it";
    targets->popup(menu->mapToGlobal(menu->actionGeometry(paste).topRight()));
    ClickEntry(targets, targets->actions()[0]);
    QCoreApplication::processEvents();
    const QString text = RvPlainText::FromDocument(study->reader->Document());
    EXPECT_TRUE(text.contains("the wrath")) << text.toStdString();
    EXPECT_TRUE(text.contains("John 3:36")) << text.toStdString();
    // The paste is the user's edit: it is saved with the note.
    ASSERT_TRUE(study->CommitEdits());
    QByteArray saved;
    ASSERT_TRUE(notes->GetTopicContent(note, saved, false));
    EXPECT_TRUE(saved.contains("the wrath")) << saved.right(400).toStdString();
}

// Copying the chapter with Ctrl held opens the copy dialog (a single verse is always copied
// at once), which offers every visible Bible sorted by title, not only the Bible the
// chapter was copied from.
TEST_F(BiblePaneCommands, CtrlCopyOffersEveryVisibleBibleSortedByTitle)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* bible = BibleOn(main, John316);
    QMenu* menu = RightClickOnVerse(bible, John316);
    ASSERT_NE(menu, nullptr);
    QAction* copy = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Copy John 3 (chapter)"))
            copy = a;
    ASSERT_NE(copy, nullptr);

    QStringList expected;
    for (TVolume* v : VolumeManager()->GetVisibleSortedByTitle())
        expected << v->ShortTitle;
    ASSERT_EQ(expected.size(), 3) << "the samples hold three visible Bibles";
    ZvTest::THeldKeys ctrl(Qt::ControlModifier);
    QStringList offered;
    WhenOpen([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "Ctrl opens the dialog instead of copying at once";
        if (auto* bibles = dialog->findChild<QComboBox*>(QStringLiteral("cmbVol")))
            for (int i = 0; i < bibles->count(); ++i)
                offered << bibles->itemText(i);
        dialog->reject();
    });
    if (menu->isVisible())
        ClickEntry(menu, copy);
    else
        copy->trigger();  // the entry as the keyboard chooses it
    // Without a dialog the waiting steps run here, not after the test has ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(offered, expected);
}

} // namespace
