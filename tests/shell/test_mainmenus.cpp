// The main window's menus, toolbar and status bar as the user meets them: which commands
// a menu offers once it opens (hidden commands and the separators they leave collapse),
// and that every offered command does what it says.
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include "TUrlRecorder.h"
#include "ShellFixture.h"
#include "TBibleMenu.h"
#include "zvBibleFmtToolbar.h"
#include "TLangManager.h"
#include "TVerseSelectEdit.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmBibleView.h"
#include "TfrmInstallModules.h"
#include "zvMessages.h"
#include "zvPaneFamilies.h"

namespace {

// What the menu shows once it opens: captions of the items laid out, "-" for a
// separator that is drawn.
QStringList Shown(QMenu* menu)
{
    // Opening the menu lets it update its commands and makes Qt lay them out. The list goes by the
    // laid-out rectangles because a collapsed separator still reports itself visible and only its
    // empty rectangle gives it away. Greyed items have a rectangle too, so they are listed.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    QStringList shown;
    for (QAction* a : menu->actions())
        if (!menu->actionGeometry(a).isEmpty())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Hidden again so that the next call opens it afresh and sees the state of that moment.
    menu->hide();
    return shown;
}

// The item of an open menu with that caption (beginning), as the user would pick it.
QAction* Item(QMenu* menu, const QString& caption)
{
    // The menu stays open on return, unlike in Shown, so whoever calls this directly has to hide
    // it or open it again.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    // The first match in menu order wins, so a caption that begins another one needs more text to
    // be told apart. A greyed or hidden item counts as not found and gives a null pointer.
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && a->text().startsWith(caption))
            return a;
    return nullptr;
}

// Picks an item through Item and fires it while the menu is still open. The assertion leaves only
// this helper, so after a missing item the calling test is marked failed but runs on.
void Choose(QMenu* menu, const QString& caption)
{
    QAction* item = Item(menu, caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    item->trigger();
    menu->hide();
    QCoreApplication::processEvents();
}

// Goes by the visible flag alone and opens nothing, so a menu hidden from the bar is left out
// without its contents being looked at.
QStringList BarMenus(QMenuBar* bar)
{
    QStringList shown;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            shown << a->text();
    return shown;
}

// Asks the button and not the action: a button that does not fit is hidden by the toolbar while
// its action stays visible. The window must therefore be wide enough before this is called.
QStringList ToolbarButtons(QToolBar* toolbar)
{
    QStringList shown;
    for (QAction* a : toolbar->actions())
        if (QWidget* w = toolbar->widgetForAction(a); w && w->isVisible())
            shown << a->text();
    return shown;
}

class MainMenusTest : public PortableProgram {
protected:
};

TEST_F(MainMenusTest, EveryMenuOffersExactlyTheCommandsThatWork)
{
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(BarMenus(main->menuBar()), QStringList({"&File", "&View", "&Tools", "&Window", "&Help"}))
        << "without a help file or a web address Help still has the program's own windows";
    // Each list is compared whole and in order, separators included, so an added, renamed, moved
    // or lost command fails here and the list has to change with it.
    struct Case {
        const char* name;
        QMenu* menu;
        QStringList shown;
    } cases[] = {
        {"File", main->mnuFile,
         {"New user module...", "New Bible Reading Plan...", "-", "&Preferences...", "Copy verses...", "-", "Print",
          "-", "Install modules...", "-", "&Language", "-", "&Exit"}},
        {"Tools", main->mnuTools, {"Bible view options", "Organize &cross-references...", "-", "Daily Readings..."}},
        {"View", main->mnuView,
         {"Toolbars", "-", "Bible &tree", "Search the Bible", "Search Books", "-", "L&ayout", "Ski&n"}},
        {"View > Toolbars", main->mnuToolbars, {"Verse reference", "View options", "Formatting", "Bookmarks"}},
        {"Window", main->mnuWindow,
         {"New Bible view", "New Book view", "New Bible search view", "New Book search view", "-",
          "Show/hide windows captions", "Close"}},
        {"tray", main->mnuTray, {"Restore", "Enable clipboard monitor", "&Preferences...", "-", "&Exit"}},
        {"Help", main->mnuHelp, {"Donate...", "-", "&Bible info", "&About..."}},
    };
    // A failed expectation does not stop the loop, so one run reports every menu that differs, by
    // its name.
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.menu), c.shown) << c.name;
    // Wide enough for every button of the toolbar to stand on it.
    main->resize(1400, 700);
    // The new width reaches the toolbar's layout through events; without this the buttons would be
    // judged at the old width.
    QCoreApplication::processEvents();
    EXPECT_EQ(ToolbarButtons(main->tlbxApp),
              QStringList({"Copy verses...", "&Preferences...", "Bible &tree", "Search the Bible", "Search Books",
                           "New view", "L&ayout", "Show/hide windows captions", "Maximize current view"}));
    // The drop-down of the toolbar's "New view" button has to offer the same four commands as the
    // top of the Window menu.
    EXPECT_EQ(Shown(main->cmdNewView),
              QStringList({"New Bible view", "New Book view", "New Bible search view", "New Book search view"}));
    EXPECT_EQ(main->tlbxVerseRef->findChild<QLabel*>("lblVerseRef")->text(), "Verse: ");
}

TEST_F(MainMenusTest, HelpOffersTheHelpFileAndTheWebPagesWhenTheyExist)
{
    // Written before the program starts, so the help command is there the first time the menu
    // opens.
    ZvTest::WriteFile(program + "zelvora.html", "<html></html>");
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(BarMenus(main->menuBar()), QStringList({"&File", "&View", "&Tools", "&Window", "&Help"}));
    // The donation notice, the Bibles' information and the About box need no web site.
    const QStringList always{"-", "Donate...", "-", "&Bible info", "&About..."};
    // The common tail begins with a separator, which is drawn only because the help command now
    // stands above it. With neither a help file nor a web address it would lead the menu and
    // collapse, and the list would start at "Donate...".
    EXPECT_EQ(Shown(main->mnuHelp), QStringList({"Zelvora Help"}) + always);

    // The site is given with a closing slash and the forum without one. The addresses are set
    // while the program runs, so the next opening of the menu has to take them up.
    main->SetWebAddresses("https://example.org/zv/", "https://forum.example.org");
    EXPECT_EQ(Shown(main->mnuHelp),
              QStringList({"Zelvora Help", "-", "Help on the &Internet...", "Zelvora Home Page...",
                           "Visit online forum...", "Download add-on modules...", "-", "&Check for newer version...",
                           "Check for updates on modules and language files..."}) + always);
    // Has to exist before the commands are chosen, because the test reads the addresses they open
    // from its list.
    TUrlRecorder urls;
    // The four commands are chosen in another order than the menu shows them, and the expected
    // list follows the order of choosing, so two commands with swapped addresses would be noticed.
    Choose(main->mnuHelp, "Help on the &Internet...");
    Choose(main->mnuHelp, "Download add-on modules...");
    Choose(main->mnuHelp, "Zelvora Home Page...");
    Choose(main->mnuHelp, "Visit online forum...");
    // Only the help and download pages carry the language and version; the home page and the forum
    // open exactly as they were set.
    const QString query = QStringLiteral("?lang=") + LangManager()->CurrentLang() + "&ver=" + ZV_VERSION;
    EXPECT_EQ(urls.opened, QList<QUrl>({QUrl("https://example.org/zv/app/onlinehelp/" + query),
                                        QUrl("https://example.org/zv/app/getbibles/" + query),
                                        QUrl("https://example.org/zv/"), QUrl("https://forum.example.org")}));

    // Only web addresses count: anything else hides the commands.
    main->SetWebAddresses("file:///etc/passwd", "javascript:alert(1)");
    // Both addresses are refused, so the six web commands and their separators go, while the local
    // help file's command stays.
    EXPECT_EQ(Shown(main->mnuHelp), QStringList({"Zelvora Help"}) + always);
}

// WebPageUrl is static and needs no running program, so this test works without the fixture.
TEST(WebPageUrl, TheQueryIsBuiltFromItsValuesNotPastedIn)
{
    // The slashes that end the site are reduced to one: "/zv//" and "/app/onlinehelp/" join as
    // "/zv/app/onlinehelp/". In the language "de&ver=0#x" the signs become %26, %3D and %23, so it
    // stays one value and the real version still follows it.
    struct Case {
        const char* name;
        QString site, language, url;
    } cases[] = {
        {"site without a path", "https://example.org", "english",
         "https://example.org/app/onlinehelp/?lang=english&ver=3.0.0.702"},
        {"site path kept, one slash", "https://example.org/zv//", "english",
         "https://example.org/zv/app/onlinehelp/?lang=english&ver=3.0.0.702"},
        {"a language name cannot add query items", "https://example.org", "de&ver=0#x",
         "https://example.org/app/onlinehelp/?lang=de%26ver%3D0%23x&ver=3.0.0.702"},
        {"not a web address", "ftp://example.org", "english", ""},
        {"no address", "", "english", ""},
    };
    // Compared fully encoded, since a display form of the address may decode escapes and hide the
    // difference being tested. A refused address is an empty URL and gives an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(TMainReaderForm::WebPageUrl(c.site, "/app/onlinehelp/", c.language, "3.0.0.702").toString(
                      QUrl::FullyEncoded),
                  c.url)
            << c.name;
}

TEST_F(MainMenusTest, WindowCommandsMakeAndCloseThePanesTheyName)
{
    TMainReaderForm* main = StartShown();
    // Both lambdas count anew at each call. The test compares with the counts taken at the start,
    // so it does not depend on how many panes the program opens with.
    const auto bibles = [main] { return main->Panes().Panes(BiblePaneFamily()).size(); };
    const auto searches = [main] { return main->Panes().Panes(BibleSearchPaneFamily()).size(); };
    const qsizetype bibles0 = bibles(), searches0 = searches();
    Choose(main->mnuWindow, "New Bible view");
    EXPECT_EQ(bibles(), bibles0 + 1);
    Choose(main->mnuWindow, "New Bible search view");
    EXPECT_EQ(searches(), searches0 + 1);

    // Window > Close: every pane by its caption and the key that closes it, family by family.
    TfmBibleView* second = main->GetBiblePanes().last();
    // Regression: two panes on the same passage had the same caption, without the pane's name.
    const QString secondHint = BiblePaneFamily().PaneHint(second->property("paneNumber").toInt());
    EXPECT_TRUE(main->PanelOf(second)->Caption().endsWith(secondHint)) << main->PanelOf(second)->Caption().toStdString();
    // The new pane has become the active one, and the status cell names it by the same hint that
    // ends its caption.
    EXPECT_EQ(main->stBarActiveBV->text(), "Active: " + secondHint);
    TfmBibleSearch* search = main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()).last();
    Shown(main->mnuWindow);  // the submenu is built as the Window menu opens
    // Built from the live panes in the order the submenu must follow: Bible, study, then Bible
    // search panes. A tab parts the caption from the key, and each family has its own key. Both
    // separators are drawn only if all three families have a pane.
    QStringList expected;
    for (TfmBibleView* pane : main->GetBiblePanes())
        expected << main->PanelOf(pane)->Caption() + "\tShift+Ctrl+F11";
    expected << "-";
    for (QWidget* pane : main->Panes().Panes(StudyPaneFamily()))
        expected << main->PanelOf(pane)->Caption() + "\tShift+Ctrl+F12";
    expected << "-";
    for (TfmBibleSearch* pane : main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()))
        expected << main->PanelOf(pane)->Caption() + "\tShift+Ctrl+F10";
    EXPECT_EQ(Shown(main->cmdWindowClose), expected);

    // The tab after the caption makes the prefix match end where the caption ends, so a pane whose
    // caption merely begins with this one is not closed instead.
    Choose(main->cmdWindowClose, main->PanelOf(second)->Caption() + "\t");
    QCoreApplication::processEvents();
    // Only the pointer is compared and never followed, so this holds even if closing has destroyed
    // the pane.
    EXPECT_FALSE(main->GetBiblePanes().contains(second));
    EXPECT_EQ(bibles(), bibles0);
    Choose(main->cmdWindowClose, main->PanelOf(search)->Caption() + "\t");
    QCoreApplication::processEvents();
    EXPECT_EQ(searches(), searches0);

    // With no pane left the submenu is offered greyed, never as an empty popup.
    while (!main->Panes().AllPanes().isEmpty()) {
        // The list is fetched again for each round because closing a pane changes it.
        main->ClosePane(main->Panes().AllPanes().first());
        QCoreApplication::processEvents();
    }
    // The grey state is set as the Window menu opens, so it has to be opened before the submenu is
    // asked.
    Shown(main->mnuWindow);
    EXPECT_FALSE(main->cmdWindowClose->isEnabled());
}

TEST_F(MainMenusTest, ViewCommandsShowAndHideToolbarsAndCaptions)
{
    TMainReaderForm* main = StartShown();
    struct Case {
        const char* item;
        QWidget* toolbar;
    } cases[] = {
        {"View options", main->tlbxApp},
        {"Verse reference", main->tlbxVerseRef},
        // Without a focused editor, the Bible text's formatting toolbar.
        {"Formatting", main->BibleFmt()->tlbxFmt},
    };
    // Each case goes through both directions and ends with its toolbar showing again, so the cases
    // do not affect each other or the check of the whole menu below.
    for (const Case& c : cases) {
        EXPECT_TRUE(Item(main->mnuToolbars, c.item)->isChecked()) << c.item;
        Choose(main->mnuToolbars, c.item);
        EXPECT_FALSE(c.toolbar->isVisible()) << c.item;
        // Looking the item up opens the menu again, so this reads the check mark as the user would
        // next see it and not a leftover from before the click.
        EXPECT_FALSE(Item(main->mnuToolbars, c.item)->isChecked()) << c.item;
        Choose(main->mnuToolbars, c.item);
        EXPECT_TRUE(c.toolbar->isVisible()) << c.item;
    }

    // The bookmarks toolbar's item comes with the toolbar.
    QToolBar* bookmarks = main->findChild<QToolBar*>("tlbxBkm");
    ASSERT_NE(bookmarks, nullptr);
    // Shown by hand first, so that choosing its item has to hide it, whatever state the program
    // started in.
    bookmarks->show();
    EXPECT_EQ(Shown(main->mnuToolbars), QStringList({"Verse reference", "View options", "Formatting", "Bookmarks"}));
    Choose(main->mnuToolbars, "Bookmarks");
    EXPECT_FALSE(bookmarks->isVisible());

    TTbxDockablePanelEx* panel = main->PanelOf(main->GetBiblePanes().first());
    // The command toggles, so the captions must start visible; from the other state the two
    // expectations below would be reversed.
    ASSERT_TRUE(panel->CaptionVisible());
    Choose(main->mnuWindow, "Show/hide windows captions");
    EXPECT_FALSE(panel->CaptionVisible());
    Choose(main->mnuWindow, "Show/hide windows captions");
    EXPECT_TRUE(panel->CaptionVisible());

    // "Search the Bible" is checked while a Bible search pane shows.
    Choose(main->mnuView, "Search the Bible");
    ASSERT_FALSE(main->Panes().IsEmpty(BibleSearchPaneFamily()));
    EXPECT_TRUE(Item(main->mnuView, "Search the Bible")->isChecked());
    // Item left the View menu open; it is closed before panes go, and the next lookup then opens
    // it with a fresh check mark.
    main->mnuView->hide();
    // The start may already have given a search pane besides the one asked for. The mark may go
    // only when the whole family is empty, so all of them are closed.
    while (!main->Panes().IsEmpty(BibleSearchPaneFamily())) {
        main->ClosePane(main->Panes().Panes(BibleSearchPaneFamily()).first());
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(Item(main->mnuView, "Search the Bible")->isChecked());
    main->mnuView->hide();
}

TEST_F(MainMenusTest, BibleViewOptionsAreOfferedOnlyWithABiblePane)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(Shown(main->mnuTools).contains("Bible view options"));
    while (!main->GetBiblePanes().isEmpty()) {
        main->ClosePane(main->GetBiblePanes().first());
        QCoreApplication::processEvents();
    }
    // The command must disappear and not just turn grey, since Shown would still list a greyed
    // one.
    EXPECT_FALSE(Shown(main->mnuTools).contains("Bible view options"));
    Choose(main->mnuWindow, "New Bible view");
    EXPECT_TRUE(Shown(main->mnuTools).contains("Bible view options"));
}

TEST_F(MainMenusTest, ExitRunsTheCloseQuery)
{
    TMainReaderForm* main = StartShown();
    Choose(main->mnuWindow, "New Bible view");
    // The name is read before Exit, while the pane surely exists, and is compared afterwards with
    // the saved setting.
    const QString active = main->GetActiveBiblePane()->objectName();
    Choose(main->mnuFile, "&Exit");
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(GetConfig()->ReadString("general", "active.bible.view", QString()), active)
        << "the close query saved the panes";
}

TEST_F(MainMenusTest, InstallModulesShowsTheInstallationDialogModally)
{
    TMainReaderForm* main = StartShown();
    // A guarded pointer turns null if its widget is destroyed. After the loop a non-null first
    // entry therefore proves that closing the dialog only hid it.
    QPointer<QWidget> seen[2];
    for (int round = 0; round < 2; ++round) {
        // The item is looked up in each round as the user would do it, and the menu is hidden
        // before the trigger so that no popup is open while the dialog runs.
        QAction* item = Item(main->mnuFile, "Install modules...");
        main->mnuFile->hide();
        ASSERT_NE(item, nullptr);
        // Closed from inside its modal loop once it shows.
        QTimer closer;
        // Ticks before the dialog appears find no modal widget and do nothing; a later tick notes
        // the dialog and closes it.
        QObject::connect(&closer, &QTimer::timeout, [&seen, round] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen[round] = modal;
                modal->close();
            }
        });
        closer.start(10);
        // Does not return until the dialog is closed, which is why the timer has to be running
        // before this call.
        item->trigger();
    }
    ASSERT_TRUE(seen[0]);
    EXPECT_EQ(seen[0]->objectName(), "frmInstallModules");
    EXPECT_EQ(seen[0]->windowTitle(), "Install Modules");
    EXPECT_EQ(seen[0], seen[1]) << "made once and shown again";
    EXPECT_FALSE(seen[0]->isVisible());
    // The dialog is kept between showings, so it is freed here and does not stay on after this
    // test.
    TfrmInstallModules::FreeInstance();
}

TEST_F(MainMenusTest, ClickOnTheVerseCellCopiesTheVerseWithOrWithoutItsBible)
{
    TMainReaderForm* main = StartShown();
    const QString cell = main->stBarCurVerse->text();
    // Without a dash the index would be -1 and left() would return the whole text, so both cases
    // would expect the same and Ctrl would not be tested.
    ASSERT_TRUE(cell.contains('-')) << cell.toStdString();
    struct Case {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        QString copied;
    } cases[] = {
        {"Ctrl+click: the reference alone", Qt::ControlModifier, cell.left(cell.indexOf('-'))},
        // Last, so that Ctrl does not stay down for the tests that follow.
        {"plain click: the whole cell", Qt::NoModifier, cell},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that text copied earlier cannot make a click that copies
        // nothing pass.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(main->stBarCurVerse, Qt::LeftButton, c.modifiers, QPoint(3, 3));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->text(), c.copied) << c.name;
        // The verse goes to the clipboard both as plain text and as HTML, and in the HTML its
        // special characters have to be escaped.
        EXPECT_TRUE(data->html().contains(c.copied.toHtmlEscaped())) << c.name;
    }
}

// The cut is at the first dash and not the last: in "Gen 1:1-RV-1909" that is position 7, which
// leaves "Gen 1:1". A caption without a dash is copied whole even with Ctrl.
TEST(VerseCellCopyText, CtrlKeepsTheTextBeforeTheFirstDash)
{
    struct Case {
        const char* name;
        QString caption;
        bool ctrl;
        QString copied;
    } cases[] = {
        {"single Bible", "Gen 1:1-KJV", true, "Gen 1:1"},
        {"Bible abbreviation with a dash", "Gen 1:1-RV-1909", true, "Gen 1:1"},
        {"parallel view has no dash", "Gen 1:1", true, "Gen 1:1"},
        {"verse list", "[Verse list]", true, "[Verse list]"},
        {"without Ctrl", "Gen 1:1-KJV", false, "Gen 1:1-KJV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMainReaderForm::VerseCellCopyText(c.caption, c.ctrl), c.copied) << c.name;
}

TEST_F(MainMenusTest, StatusTextsGoToTheMainCellAndLeaveItAsItWas)
{
    TMainReaderForm* main = StartShown();
    // Stands for whatever the cell showed before a status text came; the last line expects it
    // back.
    main->stBarMain->setText("hint");
    Utils::ShowStatus("Building the word index of KJV...");
    EXPECT_EQ(main->stBarMain->text(), "Building the word index of KJV...");
    EXPECT_TRUE(main->stBarMain->font().bold());
    // A second text before the first is cleared must not replace the remembered one, or clearing
    // would bring back the KJV message and not "hint".
    Utils::ShowStatus("Building the word index of WEB...");
    TZvMessageEvent nothing(ZvMessages::WM_STATUS_TEXT, 2, 0);
    QCoreApplication::sendEvent(main, &nothing);
    EXPECT_EQ(main->stBarMain->text(), "Building the word index of WEB...") << "wParam 2 changes nothing";
    Utils::ClearStatus();
    QCoreApplication::processEvents();
    EXPECT_EQ(main->stBarMain->text(), "hint");
}

TEST_F(MainMenusTest, TrayClipboardItemMirrorsTheDisableSettingInverted)
{
    TMainReaderForm* main = StartShown();
    QList<bool> hotKey;
    // Notes each request for the hot key. Writing the setting directly, as the loop does, must not
    // add one.
    main->OnClipboardHotKeyWanted = [&hotKey](bool wanted) { hotKey << wanted; };
    struct Case {
        const char* name;
        bool disabled;
        bool checked;
    } cases[] = {{"monitor on", false, true}, {"monitor off", true, false}};
    // The check mark is the opposite of the stored value and is read anew at each opening. The
    // last case leaves the monitor disabled, and the clicks below start from there.
    for (const Case& c : cases) {
        GetConfig()->WriteBool("clipview", "Disable", c.disabled);
        EXPECT_EQ(Item(main->mnuTray, "Enable clipboard monitor")->isChecked(), c.checked) << c.name;
        main->mnuTray->hide();
    }
    // Currently disabled: the click enables the monitor and its hot key.
    Choose(main->mnuTray, "Enable clipboard monitor");
    // The default passed here and two lines on is the opposite of the expected value, so a setting
    // that was never written fails.
    EXPECT_FALSE(GetConfig()->ReadBool("clipview", "disable", true));
    Choose(main->mnuTray, "Enable clipboard monitor");
    EXPECT_TRUE(GetConfig()->ReadBool("clipview", "disable", false));
    EXPECT_EQ(hotKey, QList<bool>({true, false}));
}

TEST_F(MainMenusTest, BibleInfoListsTheBiblesByTitleOnceAViewerExists)
{
    ZvTest::WriteFile(program + "zelvora.html", "<html></html>");
    TMainReaderForm* main = StartShown();
    // The information window is the program's own viewer; a test puts a recorder in its place.
    EXPECT_TRUE(Shown(main->mnuHelp).contains("&Bible info"));

    QList<TVolume*> shownInfo;
    // From here on a chosen Bible is put into the list and no window opens.
    main->SetBibleInfoViewer([&shownInfo](TVolume* bible) { shownInfo << bible; });
    EXPECT_TRUE(Shown(main->mnuHelp).contains("&Bible info"));
    QStringList expected;
    // The order is by title, but the item shows the short title, so the captions themselves need
    // not look sorted.
    for (TVolume* bible : VolumeManager()->GetVisibleSortedByTitle())
        expected << bible->ShortTitle + "...";
    ASSERT_GE(expected.size(), 2);
    Shown(main->mnuHelp);  // opened twice: the items are made once
    EXPECT_EQ(Shown(main->mnuBibleInfo), expected);
    // The second Bible is picked and not the first, so that a command which always passes the
    // first one fails.
    Choose(main->mnuBibleInfo, expected[1]);
    EXPECT_EQ(shownInfo, QList<TVolume*>({VolumeManager()->GetVisibleSortedByTitle()[1]}));
}

TEST_F(MainMenusTest, CurrentRefFollowsTheVerseTheBiblePaneReports)
{
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(main->GetCurrentRef().VerseIndex, 1);
    // Verses are numbered through the whole Bible: 1 is Genesis 1:1 and 26137 is John 3:16. The
    // move is made on the pane alone, and the window has to learn of it from the pane.
    main->GetActiveBiblePane()->GoToVerse(26137);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->GetCurrentRef().VerseIndex, 26137);
}

TEST_F(MainMenusTest, AVersePickedFromTheBoxMenuShowsAndNamesIt)
{
    TMainReaderForm* main = StartShown();
    auto* menu = qobject_cast<TBibleMenu*>(main->txtVRef->BibleMenu());
    ASSERT_NE(menu, nullptr);
    // The levels are filled by hand, books first and then the verses of book 43, chapter 3,
    // because the menu is never opened here.
    menu->BuildBooks();
    menu->BuildVerses(43, 3);
    // Pick counts from 0, so 15 is the sixteenth verse.
    menu->VerseLevel()->Pick(15);  // John 3:16
    QCoreApplication::processEvents();
    const int john316 = GlobalUtils::EncodeVerseIndex(43, 3, 16);
    EXPECT_EQ(main->GetActiveBiblePane()->GetVerseAbsolute(), john316);
    EXPECT_EQ(main->txtVRef->text(), GlobalUtils::VerseRangeToDisplayText(john316, 3, 0));
}

TEST(NewMenuItem, KeepsItsDataAndCallsBackWithTheItem)
{
    // The item keeps the address and not the number; the test compares pointers.
    int bible = 7;
    QObject owner;
    const QAction* clicked = nullptr;
    QAction* item = TMainReaderForm::NewMenuItem(&owner, "KJV...", "mnuBibleInfo0", &bible,
                                                 [&clicked](QAction* a) { clicked = a; }, false, true);
    EXPECT_EQ(item->text(), "KJV...");
    EXPECT_EQ(item->objectName(), "mnuBibleInfo0");
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(TMainReaderForm::MenuItemData<int>(item), &bible);
    // A disabled action ignores trigger(), so it is enabled before the callback is tried.
    item->setEnabled(true);
    item->trigger();
    EXPECT_EQ(clicked, item);
}

} // namespace

