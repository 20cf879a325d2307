// The main window's menu bar: the five menus in their order and the submenus that the
// layout, skin, language, window and print commands fill when they open.
#include "TMainReaderForm.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include "zvDockAreas.h"

namespace {
QMenu* NamedMenu(QWidget* parent, const char* name, const QString& title)
{
    auto* menu = new QMenu(title, parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}
}

void TMainReaderForm::CreateMainMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("tlbxMainMenu"));
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

    cmdPrint = NamedMenu(this, "cmdPrint", QStringLiteral("Print"));
    mnuLangs = NamedMenu(this, "mnuLangs", QStringLiteral("&Language"));
    mnuToolbars = NamedMenu(this, "mnuToolbars", QStringLiteral("Toolbars"));
    cmdLayout = NamedMenu(this, "cmdLayout", QStringLiteral("L&ayout"));
    cmdSkin = NamedMenu(this, "cmdSkin", QStringLiteral("Ski&n"));
    cmdWindowClose = NamedMenu(this, "cmdWindowClose", QStringLiteral("Close"));
    mnuBibleInfo = NamedMenu(this, "mnuBibleInfo", QStringLiteral("&Bible info"));

    actExit = new QAction(QStringLiteral("&Exit"), this);
    actExit->setObjectName(QStringLiteral("actExit"));
    // Through the window's close, so the close query runs as for the title bar's button.
    connect(actExit, &QAction::triggered, this, [this] { close(); });

    mnuFile->addMenu(mnuLangs);
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);

    mnuWindow->addAction(actNewBibleView);
    mnuWindow->addAction(actNewSearchView);
    mnuWindow->addSeparator();
    mnuWindow->addAction(actShowHideDockCaptions);

    tlbxApp = new QToolBar(QStringLiteral("View options"), this);
    tlbxApp->setObjectName(QStringLiteral("tlbxApp"));
    addToolBar(Qt::TopToolBarArea, tlbxApp);

    stBarMain = new QLabel(m_docks->stBar);
    stBarMain->setObjectName(QStringLiteral("stBarMain"));
    QFont bold = stBarMain->font();
    bold.setBold(true);
    stBarMain->setFont(bold);
    m_docks->stBar->addWidget(stBarMain, 1);
}
