// The main window's command set and where it shows: the menu bar's five menus in their
// order, the View options toolbar, the verse reference toolbar's label, the tray icon's
// menu and the status bar's main cell. Commands whose feature is not there yet are made
// with their captions and keys but hidden, so a later feature only connects and shows
// them; a menu left without a visible command hides as a whole.
#include "TMainReaderForm.h"
#include "TModuleManager.h"
#include "zvPaneFamilies.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvThemeIcons.h"

#ifndef ZV_WEBSITE_URL
// Only a fallback: a value defined by the build before this point is kept, here and for the forum
// address below.
#define ZV_WEBSITE_URL ""
#endif
#ifndef ZV_FORUM_URL
#define ZV_FORUM_URL ""
#endif

namespace {
// Makes a menu that belongs to the parent but has no place yet; one of the build steps inserts it
// later. The object name lets findChild reach it without a member pointer.
QMenu* NamedMenu(QWidget* parent, const char* name, const QString& title)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// A command of the window; `shown` false keeps it hidden (and its keys dead) until its
// feature exists.
QAction* Command(QMainWindow* window, const char* name, const QString& caption, bool shown,
                 const QList<QKeySequence>& keys = {})
{
    auto* action = new QAction(caption, window);
    action->setObjectName(QString::fromLatin1(name));
    // An empty list is fine here and leaves the command without keys.
    action->setShortcuts(keys);
    action->setVisible(shown);
    // Qt hears an action's shortcut only through a widget that holds the action. Adding it to the
    // window makes the keys work even when the command sits in no menu or toolbar.
    if (!keys.isEmpty())
        window->addAction(action);
    return action;
}

// Names two objects: the menu itself and the action that stands for it in the bar.
// UpdateMenuVisibility works on that action, because hiding it is what takes the menu off the bar.
QMenu* TopMenu(QMenuBar* bar, const char* menuName, const char* actionName, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(menuName));
    menu->menuAction()->setObjectName(QString::fromLatin1(actionName));
    return menu;
}
}

// Builds everything in dependency order: the five bar menus, the loose submenus, the commands, and
// only then the steps that put commands into place. Commands used but not made here, such as
// actSearch, actZVHelp, actNewBibleView and actShowHideDockCaptions, and the tlbxVerseRef toolbar
// must exist before this runs.
void TMainReaderForm::CreateMainMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("tlbxMainMenu"));
    // Each call appends to the bar, so the order of these five lines is the order on screen.
    mnuFile = TopMenu(bar, "mnuFile", "actFile", QStringLiteral("&File"));
    mnuView = TopMenu(bar, "mnuView", "actView", QStringLiteral("&View"));
    mnuTools = TopMenu(bar, "mnuTools", "actTools", QStringLiteral("&Tools"));
    mnuWindow = TopMenu(bar, "mnuWindow", "actWindow", QStringLiteral("&Window"));
    mnuHelp = TopMenu(bar, "mnuHelp", "actHelp", QStringLiteral("&Help"));

    // These submenus get their place further on: cmdNewView goes only to the View options toolbar,
    // while cmdLayout is shared by the View menu and that toolbar.
    cmdPrint = NamedMenu(this, "cmdPrint", QStringLiteral("Print"));
    mnuLangs = NamedMenu(this, "mnuLangs", QStringLiteral("&Language"));
    mnuToolbars = NamedMenu(this, "mnuToolbars", QStringLiteral("Toolbars"));
    cmdLayout = NamedMenu(this, "cmdLayout", QStringLiteral("L&ayout"));
    cmdSkin = NamedMenu(this, "cmdSkin", QStringLiteral("Ski&n"));
    cmdWindowClose = NamedMenu(this, "cmdWindowClose", QStringLiteral("Close"));
    mnuBibleInfo = NamedMenu(this, "mnuBibleInfo", QStringLiteral("&Bible info"));
    cmdNewView = NamedMenu(this, "cmdNewView", QStringLiteral("New view"));

    // Made ahead of the build steps because both the File menu and the tray menu take this same
    // action.
    actExit = new QAction(QStringLiteral("&Exit"), this);
    actExit->setObjectName(QStringLiteral("actExit"));
    // Through the window's close, so the close query runs as for the title bar's button.
    connect(actExit, &QAction::triggered, this, [this] { close(); });

    // Must come before the build steps, which add the action pointers set here.
    CreateMenuCommands();
    BuildFileMenu();
    BuildViewMenu();
    BuildToolsWindowHelpMenus();
    BuildViewOptionsToolbar();
    BuildTrayMenu();
    WireStatusCells();
    SetWebAddresses(QStringLiteral(ZV_WEBSITE_URL), QStringLiteral(ZV_FORUM_URL));
    CreateAboutCommands();
    m_currentRef.VerseIndex = int16_t(CurrentRefIndex);
    // Whenever a command shows or hides, its menu follows.
    for (QMenu* menu : {mnuFile, mnuView, mnuTools, mnuWindow, mnuHelp})
        for (QAction* action : menu->actions())
            connect(action, &QAction::changed, this, [this] { UpdateMenuVisibility(); });
    // The connections above only catch later changes, so the first state is computed here. They
    // cover the actions present at this moment; one added to a menu afterwards is not watched
    // unless it is connected too.
    UpdateMenuVisibility();
}

// Creates the commands and connects those that already have something to do. Nothing is placed in
// a menu here. A command made with false stays out of sight in every menu and toolbar that holds
// it, since they share one action.
void TMainReaderForm::CreateMenuCommands()
{
    actOptions = Command(this, "actOptions", QStringLiteral("&Preferences..."), false);
    actCopyVerses = Command(this, "actCopyVerses", QStringLiteral("Copy verses..."), false, {Qt::Key_F5});
    actAbout = Command(this, "actAbout", QStringLiteral("&About..."), true);
    // Both keys fire the same triggered signal, which does not say which of them was pressed, and
    // the handler below passes nothing on about Shift.
    actNewBookView = Command(this, "actNewBookView", QStringLiteral("New Book view"), true,
                             {Qt::Key_F12, Qt::SHIFT | Qt::Key_F12});
    actNewBookView->setToolTip(QStringLiteral("New Book view (hold Shift for a floating view)"));
    // The module manager is looked up at each click, so the command stays visible but does nothing
    // while there is none.
    connect(actNewBookView, &QAction::triggered, this, [this] {
        if (ModuleManager())
            NewBookPane();
    });
    actNewBookSearchView = Command(this, "actNewBookSearchView", QStringLiteral("New Book search view"), true,
                                   {Qt::Key_F9, Qt::SHIFT | Qt::Key_F9});
    actNewBookSearchView->setToolTip(QStringLiteral("New Book search view (hold Shift for a floating view)"));
    connect(actNewBookSearchView, &QAction::triggered, this, [this] {
        // The last argument is true here, whereas the layout rebuilding passes false for the panes
        // it brings back.
        if (ModuleManager())
            NewPane(BookSearchPaneFamily(), QString(), true);
    });
    actBookSearch = Command(this, "actBookSearch", QStringLiteral("Search Books"), true, {Qt::Key_F2});
    connect(actBookSearch, &QAction::triggered, this, &TMainReaderForm::BookSearchCommand);
    actViewBibleTree = Command(this, "actViewBibleTree", QStringLiteral("Bible &tree"), false, {Qt::Key_F8});
    actViewBibleTree->setCheckable(true);
    actOrganizeXRefs = Command(this, "actOrganizeXRefs", QStringLiteral("Organize &cross-references..."), false);
    actImportNotes = Command(this, "actImportNotes", QStringLiteral("Import personal notes..."), false);
    actInstallModules = Command(this, "actInstallModules", QStringLiteral("Install modules..."), true);
    // The lambda drops the checked flag that triggered carries.
    connect(actInstallModules, &QAction::triggered, this, [this] { actInstallModulesExecute(); });
    actNewReadingPlan = Command(this, "actNewReadingPlan", QStringLiteral("New Bible Reading Plan..."), true);
    actDailyReading = Command(this, "actDailyReading", QStringLiteral("Daily Readings..."), true);
    CreateReadingPlanCommands();
    actInternetHelp = Command(this, "actInternetHelp", QStringLiteral("Help on the &Internet..."), false);
    actInternetBibles = Command(this, "actInternetBibles", QStringLiteral("Download add-on modules..."), false);
    actWebUpdate = Command(this, "actWebUpdate", QStringLiteral("&Check for newer version..."), false);
    cmdNewCmt = Command(this, "cmdNewCmt", QStringLiteral("New user module..."), false);
    cmdBibleViewOptions = Command(this, "cmdBibleViewOptions", QStringLiteral("Bible view options"), false);
    mnuCustomWelcome = Command(this, "mnuCustomWelcome", QString(), false);
    cmdWelcomeScreen =
        Command(this, "cmdWelcomeScreen", QStringLiteral("Welcome Screen/Quick startup guide..."), true);
    cmdHomePage = Command(this, "cmdHomePage", QStringLiteral("Zelvora Home Page..."), false);
    cmdForum = Command(this, "cmdForum", QStringLiteral("Visit online forum..."), false);
    cmdCheckForUpdatesOnModules = Command(this, "cmdCheckForUpdatesOnModules",
                                          QStringLiteral("Check for updates on modules and language files..."), false);
    cmdDonate = Command(this, "cmdDonate", QStringLiteral("Donate..."), true);
    // The action already exists; only its caption is set here.
    actZVHelp->setText(QStringLiteral("Zelvora Help"));

    // Address and language are read at the click, not now: SetWebAddresses runs only after this
    // method, and the language may change while the program runs. Without a language manager the
    // language passed on is empty.
    auto sitePage = [this](const QString& path) {
        const QString language = LangManager() ? LangManager()->CurrentLang() : QString();
        OpenWebPage(WebPageUrl(m_webSite, path, language, QStringLiteral(ZV_VERSION)));
    };
    // The local lambda is captured by copy, as it is gone once this method returns.
    connect(actInternetHelp, &QAction::triggered, this, [sitePage] { sitePage(QStringLiteral("/app/onlinehelp/")); });
    connect(actInternetBibles, &QAction::triggered, this, [sitePage] { sitePage(QStringLiteral("/app/getbibles/")); });
    // Opens the site address as it stands, without the page path, language and version that
    // sitePage adds.
    connect(cmdHomePage, &QAction::triggered, this, [this] { OpenWebPage(QUrl(m_webSite)); });
    connect(cmdForum, &QAction::triggered, this, [this] { OpenWebPage(QUrl(m_forum)); });
    connect(actWebUpdate, &QAction::triggered, this, &TMainReaderForm::actWebUpdateExecute);
    connect(cmdCheckForUpdatesOnModules, &QAction::triggered, this, &TMainReaderForm::cmdCheckForUpdatesOnModulesClick);

    // "Search the Bible" carries a check mark while a Bible search pane shows; the mark
    // is the panes' state, never the click's toggle.
    actSearch->setCheckable(true);
    // Qt flips the mark of a checkable action before it emits triggered, so the true state has to
    // be put back after each click. Slots run in the order of connection, so this one follows any
    // handler connected to actSearch earlier.
    connect(actSearch, &QAction::triggered, this, [this] { UpdateSearchCheck(); });
}

// Groups may be hidden as a whole: while actOptions and actCopyVerses are both hidden, the
// separators around them meet, and QMenu by default draws such neighbours as one.
void TMainReaderForm::BuildFileMenu()
{
    mnuFile->addAction(cmdNewCmt);
    mnuFile->addAction(actNewReadingPlan);
    mnuFile->addSeparator();
    mnuFile->addAction(actOptions);
    mnuFile->addAction(actCopyVerses);
    mnuFile->addSeparator();
    mnuFile->addMenu(cmdPrint);
    InstallPrinting();
    mnuFile->addSeparator();
    mnuFile->addAction(actInstallModules);
    mnuFile->addSeparator();
    mnuFile->addAction(actImportNotes);
    mnuFile->addMenu(mnuLangs);
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);
}

void TMainReaderForm::BuildViewMenu()
{
    auto toolbarItem = [this](const char* name, const QString& caption) {
        QAction* item = mnuToolbars->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        return item;
    };
    cmdViewTlbVerseRef = toolbarItem("cmdViewTlbVerseRef", QStringLiteral("Verse reference"));
    cmdViewTlbOptions = toolbarItem("cmdViewTlbOptions", QStringLiteral("View options"));
    cmdViewTlbBFmt = toolbarItem("cmdViewTlbBFmt", QStringLiteral("Formatting"));
    cmdViewTlbBkms = toolbarItem("cmdViewTlbBkms", QStringLiteral("Bookmarks"));
    // The Bible-text formatting toolbar comes with its own feature.
    cmdViewTlbBFmt->setVisible(false);
    // The toolbar is looked up by name at the click, because tlbxApp is built only after this
    // menu; a name that is not found is ignored. The lambda keeps the bare pointer, so toolbarName
    // must be a string literal or otherwise outlive the connection.
    auto toggles = [this](QAction* item, const char* toolbarName) {
        // Uses triggered and not toggled: setChecked from code does not emit triggered, so
        // bringing the marks up to date cannot show or hide a toolbar.
        connect(item, &QAction::triggered, this, [this, toolbarName](bool checked) {
            if (QWidget* toolbar = findChild<QWidget*>(QString::fromLatin1(toolbarName)))
                toolbar->setVisible(checked);
        });
    };
    toggles(cmdViewTlbVerseRef, "tlbxVerseRef");
    toggles(cmdViewTlbOptions, "tlbxApp");
    toggles(cmdViewTlbBkms, "tlbxBkm");
    // A toolbar can also be shown or hidden by other means, so the marks are refreshed whenever
    // the list opens.
    connect(mnuToolbars, &QMenu::aboutToShow, this, [this] { UpdateToolbarItems(); });

    mnuView->addMenu(mnuToolbars);
    mnuView->addSeparator();
    mnuView->addAction(actViewBibleTree);
    mnuView->addAction(actSearch);
    mnuView->addAction(actBookSearch);
    mnuView->addSeparator();
    mnuView->addMenu(cmdLayout);
    mnuView->addMenu(cmdSkin);
    connect(mnuView, &QMenu::aboutToShow, this, [this] {
        UpdateToolbarItems();
        UpdateSearchCheck();
    });
}

// Fills the three menus and ties the parts that depend on the current panes to aboutToShow, so
// they are worked out at each opening.
void TMainReaderForm::BuildToolsWindowHelpMenus()
{
    mnuTools->addAction(cmdBibleViewOptions);
    mnuTools->addAction(actOrganizeXRefs);
    mnuTools->addSeparator();
    // This command starts visible and so keeps the Tools menu on the bar. Were all its commands
    // hidden, the menu could not be opened, and the aboutToShow handler below could never bring
    // cmdBibleViewOptions back.
    mnuTools->addAction(actDailyReading);
    // The options belong to the active Bible pane: without one there is nothing to set.
    connect(mnuTools, &QMenu::aboutToShow, this,
            [this] { cmdBibleViewOptions->setVisible(GetActiveBiblePane() != nullptr); });

    mnuWindow->addAction(actNewBibleView);
    mnuWindow->addAction(actNewBookView);
    mnuWindow->addAction(actNewSearchView);
    mnuWindow->addAction(actNewBookSearchView);
    mnuWindow->addSeparator();
    mnuWindow->addAction(actShowHideDockCaptions);
    mnuWindow->addMenu(cmdWindowClose);
    // Built while the Window menu opens, so the submenu's enabled state is right before
    // it can be chosen.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { FillWindowCloseMenu(); });

    mnuHelp->addAction(mnuCustomWelcome);
    QAction* welcomeSeparator = mnuHelp->addSeparator();
    // Named so that it can be found and shown together with mnuCustomWelcome; both start hidden.
    welcomeSeparator->setObjectName(QStringLiteral("sepCustomWelcome"));
    welcomeSeparator->setVisible(false);
    mnuHelp->addAction(actZVHelp);
    mnuHelp->addAction(cmdWelcomeScreen);
    mnuHelp->addSeparator();
    mnuHelp->addAction(actInternetHelp);
    mnuHelp->addAction(cmdHomePage);
    mnuHelp->addAction(cmdForum);
    mnuHelp->addAction(actInternetBibles);
    mnuHelp->addSeparator();
    mnuHelp->addAction(actWebUpdate);
    mnuHelp->addAction(cmdCheckForUpdatesOnModules);
    mnuHelp->addSeparator();
    mnuHelp->addAction(cmdDonate);
    mnuHelp->addSeparator();
    mnuHelp->addMenu(mnuBibleInfo);
    // A submenu's entry is hidden through its menuAction; hiding the QMenu itself would only close
    // the popup.
    mnuBibleInfo->menuAction()->setVisible(false);
    mnuHelp->addAction(actAbout);
    connect(mnuHelp, &QMenu::aboutToShow, this, [this] { FillBibleInfoMenu(); });
}

// Places the same action objects as the menus, so a change to a command's visibility, caption or
// check mark shows in both places.
void TMainReaderForm::BuildViewOptionsToolbar()
{
    cmdNewView->addAction(actNewBibleView);
    cmdNewView->addAction(actNewBookView);
    cmdNewView->addAction(actNewSearchView);
    cmdNewView->addAction(actNewBookSearchView);

    tlbxApp = new QToolBar(QStringLiteral("View options"), this);
    tlbxApp->setObjectName(QStringLiteral("tlbxApp"));
    addToolBar(Qt::TopToolBarArea, tlbxApp);
    tlbxApp->addAction(actCopyVerses);
    tlbxApp->addAction(actOptions);
    tlbxApp->addAction(actViewBibleTree);
    tlbxApp->addAction(actSearch);
    tlbxApp->addAction(actBookSearch);
    for (QMenu* menu : {cmdNewView, cmdLayout}) {
        tlbxApp->addAction(menu->menuAction());
        // The button exists only once the action has been added. InstantPopup makes a press
        // anywhere on it open the menu, as the menu's own action has nothing else to do.
        if (auto* button = qobject_cast<QToolButton*>(tlbxApp->widgetForAction(menu->menuAction())))
            button->setPopupMode(QToolButton::InstantPopup);
    }
    tlbxApp->addAction(actShowHideDockCaptions);
    // The maximise command follows at the end.
    cmdNewView->menuAction()->setObjectName(QStringLiteral("cmdNewViewAction"));
    // The plain name cmdLayout already belongs to the QMenu, so its action carries a different one
    // and a search by name stays unambiguous.
    cmdLayout->menuAction()->setObjectName(QStringLiteral("cmdLayoutAction"));
    ThemeIcons::Apply(tlbxApp);

    // "Verse: " before the verse reference box.
    auto* label = new QLabel(QStringLiteral("Verse: "), tlbxVerseRef);
    label->setObjectName(QStringLiteral("lblVerseRef"));
    tlbxVerseRef->setWindowTitle(QStringLiteral("Verse reference"));
    // value(0) gives null for a toolbar without actions, and insertWidget then appends the label;
    // otherwise the label goes before the first item.
    tlbxVerseRef->insertWidget(tlbxVerseRef->actions().value(0), label);
}

// Reuses actOptions and actExit, so Preferences is missing from the tray menu too while it is
// hidden, and Exit takes the same path through close().
void TMainReaderForm::BuildTrayMenu()
{
    mnuTray = NamedMenu(this, "mnuTray", QString());
    cmdTrayRestore = mnuTray->addAction(QStringLiteral("Restore"));
    cmdTrayRestore->setObjectName(QStringLiteral("cmdTrayRestore"));
    connect(cmdTrayRestore, &QAction::triggered, this, [this] { RestoreFromTray(); });
    cmdTrayClipboard = mnuTray->addAction(QStringLiteral("Enable clipboard monitor"));
    cmdTrayClipboard->setObjectName(QStringLiteral("cmdTrayClipboard"));
    cmdTrayClipboard->setCheckable(true);
    mnuTray->addAction(actOptions);
    mnuTray->addSeparator();
    mnuTray->addAction(actExit);
    connect(mnuTray, &QMenu::aboutToShow, this, [this] {
        // The setting is stored the other way round: disable true gives an unchecked item, and
        // with no stored value the default false gives a checked one. The key comes before the
        // section here, unlike in WriteBool below.
        cmdTrayClipboard->setChecked(!ReadConfigBool("disable", "clipview", false));
    });
    connect(cmdTrayClipboard, &QAction::triggered, this, [this](bool checked) {
        if (TTntMemIniFile* ini = GetConfig())
            ini->WriteBool(QStringLiteral("clipview"), QStringLiteral("disable"), !checked);
        // Called after the write, so the new value is already stored when the settings are
        // applied; it also runs when there is no configuration to write to.
        ApplyEditorAndClipboardSettings();
    });
}

// Recomputes all five menus on each call. It can run from the changed signals without calling
// itself again, because it only alters the menus' own bar actions, which are not among the watched
// ones.
void TMainReaderForm::UpdateMenuVisibility()
{
    // A menu with nothing to choose is not offered at all; the submenus that other
    // commands fill when they open (layouts, skins) count as something to choose.
    for (QMenu* menu : {mnuFile, mnuView, mnuTools, mnuWindow, mnuHelp}) {
        bool any = false;
        // Separators do not count: with two hidden commands and a visible separator the result
        // stays false and the menu goes, while one visible command is enough to keep it.
        for (QAction* action : menu->actions())
            any = any || (action->isVisible() && !action->isSeparator());
        menu->menuAction()->setVisible(any);
    }
}
