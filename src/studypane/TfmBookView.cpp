// The pane's construction: the toolbar of its commands, the reader, the four docks
// around the reader and the topics panel in the left one; and its orderly destruction.
#include "TfmBookView.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "IStudyPanePrinter.h"
#include "RvEditor.h"
#include "TLangManager.h"
#include "TMarkModulesThread.h"
#include "TTabsLayout.h"
#include "TTopicSelectEdit.h"
#include "TdataMod.h"
#include "TfmBookTopics.h"
#include "TfrmBookTopics.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvThemeIcons.h"

// Builds one study pane and takes it apart again. The reader comes first, then the toolbar's
// actions, the tabs and the topics panel, because later steps use what earlier ones made: the
// panel needs the reader, and the layout needs every bar and dock. The Init steps then run on the
// finished widgets. Control flows back through callbacks that capture the pane: clicks in the
// reader, choices in the topics tree and toolbar commands all end in its methods. The destructor
// cuts these callbacks before the state they touch is freed.
TfmBookView::TfmBookView(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TfmBookView"));
    Marker = std::make_unique<TMarkModulesThread>();
    Layout = std::make_unique<TTabsLayout>();

    CreateReader();
    CreateToolbar();
    CreateBookmarksAction();
    CreateModuleTabs();
    CreateTopicsPanel();

    // Reading outwards, the reader sits between the top and bottom docks, that column between the
    // left and right docks, and the whole below the two toolbars. The stretch factor 1 at each
    // level passes all spare room to the reader, so bars and docks keep the size they ask for.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(tlbxModules);
    rows->addWidget(tlbxMain);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(mcdckBookLeft);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(mcdckBookTop);
    middle->addWidget(reader, 1);
    middle->addWidget(mcdckBookBottom);
    body->addLayout(middle, 1);
    body->addWidget(mcdckBookRight);
    rows->addLayout(body, 1);

    // The drop-down of the topic box: a form of its own, without owner, freed with the pane.
    TopicsPopupForm = std::make_unique<TfrmBookTopics>(nullptr);

    // The history is still empty here, with HistoryIndex at -1. The Init steps and the options
    // menu follow the layout, when the reader, the toolbars, the docks and the topics tree all
    // exist.
    UpdateHistoryButtons();
    InitNavigation();
    InitEditing();
    InitDetection();
    CreateOptionsMenu();
    InitMouse();
    if (LangManager())
        LangManager()->AddForm(this);
}

// Qt deletes the child widgets in the QWidget destructor, which runs after this body and after the
// pane's own members are destroyed. Reader, toolbar and tree therefore outlive History, Module and
// the maps for a moment, and a callback still holding the pane would then touch freed members.
// That is why every hook is cut by hand first.
TfmBookView::~TfmBookView()
{
    // The worker is joined before anything it reads or reports to goes away; a result
    // already queued is dropped with its mailbox.
    if (Marker)
        Marker->Stop();
    // Taken off the list early, so that a change of language cannot reach a pane that is half
    // gone.
    if (LangManager())
        LangManager()->RemoveForm(this);
    // Module still holds its reference, so the raw pointer is valid throughout the call. A null
    // new module tells the handler that nothing replaces the old one; the old one is null too when
    // the pane had no module.
    if (OnModuleLeft)
        OnModuleLeft(this, Module.get(), nullptr);
    // The reader still signals while its children go; none of it may reach this pane.
    tlbxMain->removeEventFilter(this);
    reader->removeEventFilter(this);
    reader->viewport()->removeEventFilter(this);
    // Removes the connection that writes ScrollPosition. Qt would drop it by itself only in the
    // QObject destructor, which is after the children have been deleted.
    reader->verticalScrollBar()->disconnect(this);
    FinishMouse();
    reader->OnJump = nullptr;
    reader->OnZoomWheel = nullptr;
    reader->OnFocusOut = nullptr;
    reader->OnAfterPaste = nullptr;
    if (fmTopics) {
        // The tree tests OnTopicChosen before it calls it, so an empty function turns a late key
        // press into nothing.
        fmTopics->OnChange = nullptr;
        fmTopics->OnTopicChosen = nullptr;
    }
    TopicPerModule.clear();
    Layout.reset();
    // Each history entry holds a TModulePtr, so this may release a module. The two maps are keyed
    // by plain module pointers, and clearing them does not read through the keys.
    History.clear();
    TopicsPopupForm.reset();
    MarkPerModule.clear();
    Marker.reset();
}

// Makes an action owned by the pane and named for lookup by object name. Without a slot nothing is
// connected, and the caller or a later Init step has to do it. The action is not put on any widget
// here, and its shortcut works only once a menu, a toolbar or the pane itself has it.
QAction* TfmBookView::AddAction(const char* name, const QString& caption, void (TfmBookView::*slot)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (slot)
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
}

void TfmBookView::CreateReader()
{
    reader = new RvEditor(this);
    reader->setObjectName(QStringLiteral("reader"));
    // No topic is shown yet, and a reader without a topic must not accept typing.
    reader->setReadOnly(true);
    // A click on a link follows it in every module, also while the topic is edited.
    reader->CtrlToJump = false;
    // The pane shares the window's height with the Bible pane: the scroll area's own
    // minimum would make the window taller than the place the user gave it.
    reader->setMinimumHeight(16);
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    // The tag is dropped because readerJump finds the link from the part and the item number. The
    // part need not belong to this reader: the topics tree forwards clicks in its preview window
    // through this same function.
    reader->OnJump = [this](RvPart& part, int itemNo, const QByteArray&) { readerJump(part, itemNo); };
    reader->OnZoomWheel = [this](int notches) { ReaderWheel(notches); };
    // The reader's own menu comes later; the toolkit's is never shown.
    reader->OnContextMenu = [](const QPoint&, bool) {};
    // A scroll area gets its key and focus events itself but its mouse events on the viewport, so
    // the filter has to sit on both.
    reader->installEventFilter(this);
    reader->viewport()->installEventFilter(this);
    // Passing the pane as the context object is what lets the destructor remove this connection by
    // receiver.
    connect(reader->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { ScrollPosition = value; });
    // This runs before the toolbar and the docks are made and before a module is set, so those
    // members are still null during the call.
    ApplyStyleSet(false);
}

// Creates all the actions first and places them on the toolbar afterwards. Actions made without a
// slot and not connected below do nothing until another part of the pane wires them.
void TfmBookView::CreateToolbar()
{
    tlbxModules = new QToolBar(this);
    tlbxModules->setObjectName(QStringLiteral("tlbxModules"));
    tlbxModules->setMovable(false);

    tlbxMain = new QToolBar(this);
    tlbxMain->setObjectName(QStringLiteral("tlbxMain"));
    tlbxMain->setMovable(false);

    // The edit submenu: hidden until a module of the user's own is shown.
    cmdEditModule = new QMenu(this);
    cmdEditModule->setObjectName(QStringLiteral("cmdEditModule"));
    actNewTopic = AddAction("actNewTopic", QStringLiteral("New topic..."));
    actNewTopicCmt = AddAction("actNewTopicCmt", QStringLiteral("New topic on ..."));
    actNewTopicCmt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actUpdateTopicSubject = AddAction("actUpdateTopicSubject", QStringLiteral("Update subject..."));
    actUpdateTopicVREF = AddAction("actUpdateTopicVREF", QStringLiteral("Update verse reference..."));
    actDeleteSelTopics = AddAction("actDeleteSelTopics", QStringLiteral("Delete current topic..."));
    actDeleteSelTopics->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    cmdEditModule->addActions({actNewTopic, actNewTopicCmt, actUpdateTopicSubject, actUpdateTopicVREF,
                               actDeleteSelTopics});
    // A toolbar takes actions, not menus, so the menu's own action stands for it. Hiding that
    // action hides the button.
    cmdEditModuleAction = cmdEditModule->menuAction();
    cmdEditModuleAction->setObjectName(QStringLiteral("cmdEditModuleAction"));
    cmdEditModuleAction->setText(QStringLiteral("Edit"));
    cmdEditModuleAction->setVisible(false);
    // Editing commands of the user's own modules: enabled when one is shown.
    actReplace = AddAction("actReplace", QStringLiteral("Replace..."));
    actParagraph = AddAction("actParagraph", QStringLiteral("Paragraph..."));
    actParaBorder = AddAction("actParaBorder", QStringLiteral("Paragraph border and background..."));
    actParaList = AddAction("actParaList", QStringLiteral("Bullets and numbering..."));
    for (QAction* a : {actReplace, actParagraph, actParaBorder, actParaList})
        a->setEnabled(false);

    cmdHistoryPrev = AddAction("cmdHistoryPrev", QStringLiteral("Go back"), &TfmBookView::GoBack);
    cmdHistoryNext = AddAction("cmdHistoryNext", QStringLiteral("Go forward"), &TfmBookView::GoForward);
    cmdToggleEntries = AddAction("cmdToggleEntries", QStringLiteral("Show/hide topics"), &TfmBookView::ToggleEntries);
    cmdToggleEntries->setCheckable(true);
    // Matches the panel, which starts docked. setChecked emits toggled but not triggered, so
    // ToggleEntries does not run here, where the panel does not exist yet.
    cmdToggleEntries->setChecked(true);

    // The member has the base type TVerseSelectEdit, while the object is the topic variant.
    edtTopics = new TTopicSelectEdit(tlbxMain);
    edtTopics->setObjectName(QStringLiteral("edtTopics"));

    cmdPrevEntry = AddAction("cmdPrevEntry", QStringLiteral("Previous topic"), &TfmBookView::PrevEntry);
    cmdNextEntry = AddAction("cmdNextEntry", QStringLiteral("Next topic"), &TfmBookView::NextEntry);
    cmdPrint = AddAction("cmdPrint", QStringLiteral("Print"));
    cmdPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Ctrl+P prints the pane the keyboard is in: the Bible pane has its own Print on the
    // same key, so this one must not reach across the window.
    cmdPrint->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Print shows when the program has its print preview.
    cmdPrint->setVisible(FindService<IStudyPanePrinter>() != nullptr);
    // Visibility is tested once, while the pane is built; the service is looked up again at each
    // click, so a missing one makes the command do nothing.
    connect(cmdPrint, &QAction::triggered, this, [this] {
        if (IStudyPanePrinter* printer = FindService<IStudyPanePrinter>())
            printer->PrintBookView(*this);
    });
    cmdNewWindow = AddAction("cmdNewWindow", QStringLiteral("Create new window"));
    // OnNewWindow is assigned by the owner after construction, so it is tested at the click and
    // not here. OnCloseView below works the same way.
    connect(cmdNewWindow, &QAction::triggered, this, [this] {
        if (OnNewWindow)
            OnNewWindow(this);
    });
    cmdZoomIn = AddAction("cmdZoomIn", QStringLiteral("Increase font size"), &TfmBookView::ZoomIn);
    cmdZoomOut = AddAction("cmdZoomOut", QStringLiteral("Decrease font size"), &TfmBookView::ZoomOut);
    cmdGrabMode = AddAction("cmdGrabMode", QStringLiteral("Grab mode"));
    cmdGrabMode->setCheckable(true);

    cmdLink = new QMenu(this);
    cmdLink->setObjectName(QStringLiteral("cmdLink"));
    cmdLinkAction = cmdLink->menuAction();
    cmdLinkAction->setObjectName(QStringLiteral("cmdLinkAction"));
    cmdLinkAction->setText(QStringLiteral("Link options"));
    cmdLinkCmt = AddAction("cmdLinkCmt", QStringLiteral("Follow verses"));
    cmdLinkDct = AddAction("cmdLinkDct", QStringLiteral("Follow words"));
    cmdLinkEvenIfInactive = AddAction("cmdLinkEvenIfInactive", QStringLiteral("Even if inactive"));
    // No action group joins these three, so verses and words can be followed at the same time.
    for (QAction* a : {cmdLinkCmt, cmdLinkDct, cmdLinkEvenIfInactive})
        a->setCheckable(true);
    cmdLink->addActions({cmdLinkCmt, cmdLinkDct, cmdLinkEvenIfInactive});

    cmdAutoResizeImages = new QMenu(this);
    cmdAutoResizeImages->setObjectName(QStringLiteral("cmdAutoResizeImages"));
    cmdAutoResizeImagesAction = cmdAutoResizeImages->menuAction();
    cmdAutoResizeImagesAction->setObjectName(QStringLiteral("cmdAutoResizeImagesAction"));
    cmdAutoResizeImagesAction->setText(QStringLiteral("Auto-resize images"));
    cmdAutoResizeImagesAction->setCheckable(true);
    cmdAutoResizeImagesAction->setChecked(false);
    cmdAutoResizeImagesAction->setVisible(false);
    // An action group is exclusive by default: choosing "Fit width" unchecks "Fit view", and
    // clicking the checked entry again leaves it checked. One way of fitting is therefore always
    // selected, even while fitting itself is switched off.
    grpAutoResize = new QActionGroup(this);
    cmdAutoResizeBoth = AddAction("cmdAutoResizeBoth", QStringLiteral("Fit view"));
    cmdAutoResizeWidth = AddAction("cmdAutoResizeWidth", QStringLiteral("Fit width"));
    cmdAutoResizeHeight = AddAction("cmdAutoResizeHeight", QStringLiteral("Fit height"));
    for (QAction* a : {cmdAutoResizeBoth, cmdAutoResizeWidth, cmdAutoResizeHeight}) {
        a->setCheckable(true);
        grpAutoResize->addAction(a);
        cmdAutoResizeImages->addAction(a);
    }
    cmdAutoResizeBoth->setChecked(true);

    cmdNavSearchMatch = AddAction("cmdNavSearchMatch", QStringLiteral("Next/previous search match"));
    cmdNavSearchMatch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));

    actClose = AddAction("actClose", QStringLiteral("Close this view"));
    connect(actClose, &QAction::triggered, this, [this] {
        if (OnCloseView)
            OnCloseView(this);
    });

    // The order of these calls is the order on screen. A button exists only after its action has
    // been added, so the lookups with widgetForAction below must stay after this block.
    tlbxMain->addAction(cmdEditModuleAction);
    tlbxMain->addAction(cmdHistoryPrev);
    tlbxMain->addAction(cmdHistoryNext);
    tlbxMain->addAction(cmdToggleEntries);
    tlbxMain->addWidget(edtTopics);
    tlbxMain->addAction(cmdPrevEntry);
    tlbxMain->addAction(cmdNextEntry);
    tlbxMain->addAction(cmdPrint);
    tlbxMain->addAction(cmdNewWindow);
    tlbxMain->addAction(cmdZoomIn);
    tlbxMain->addAction(cmdZoomOut);
    tlbxMain->addAction(cmdGrabMode);
    tlbxMain->addAction(cmdLinkAction);
    tlbxMain->addAction(cmdAutoResizeImagesAction);
    tlbxMain->addAction(cmdNavSearchMatch);
    // "Edit" is a menu and nothing else: the whole button opens it.
    for (QAction* menuOnly : {cmdLinkAction, cmdEditModuleAction})
        if (auto* button = qobject_cast<QToolButton*>(tlbxMain->widgetForAction(menuOnly)))
            button->setPopupMode(QToolButton::InstantPopup);
    // The button switches fitting on and off; its arrow chooses how pictures are fitted.
    if (auto* button = qobject_cast<QToolButton*>(tlbxMain->widgetForAction(cmdAutoResizeImagesAction)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    // The switch and the three choices share one handler that gets no argument, so it has to go by
    // the checked states of the actions.
    connect(cmdAutoResizeImagesAction, &QAction::triggered, this, [this] { cmdAutoResizeClick(); });
    ThemeIcons::Apply(tlbxMain);
    for (QAction* a : {cmdAutoResizeBoth, cmdAutoResizeWidth, cmdAutoResizeHeight})
        connect(a, &QAction::triggered, this, [this] { cmdAutoResizeClick(); });
    // A shortcut limited to a widget and its children counts from the widgets that hold the
    // action. With cmdPrint on the toolbar alone, Ctrl+P would work only while the focus is in the
    // toolbar; adding it to the pane covers the reader and the topics tree. The other five are on
    // no toolbar, so the pane is what carries them.
    addActions({actClose, actReplace, actParagraph, actParaBorder, actParaList, cmdPrint});
    tlbxMain->installEventFilter(this);
}

// Needs the reader and cmdToggleEntries, so it runs after CreateReader and CreateToolbar.
void TfmBookView::CreateTopicsPanel()
{
    mcdckBookLeft = new TMultiDock(QStringLiteral("mcdckBookLeft"), Qt::Vertical, this);
    mcdckBookTop = new TMultiDock(QStringLiteral("mcdckBookTop"), Qt::Horizontal, this);
    mcdckBookBottom = new TMultiDock(QStringLiteral("mcdckBookBottom"), Qt::Horizontal, this);
    mcdckBookRight = new TMultiDock(QStringLiteral("mcdckBookRight"), Qt::Vertical, this);
    // Only the pane's own topics panel docks here.
    for (TMultiDock* dock : {mcdckBookLeft, mcdckBookTop, mcdckBookBottom, mcdckBookRight})
        dock->OnRequestDock = [this](TMultiDock*, TDockablePanel* panel, const QPoint&, bool& accept) {
            // This can only narrow the answer: a refusal made before the call stands. The panel is
            // compared when a dock request comes, so it does not matter that it is created after
            // this loop.
            accept = accept && panel == dckPnlBookContents;
        };

    dckPnlBookContents = new TDockablePanel(this);
    dckPnlBookContents->setObjectName(QStringLiteral("dckPnlBookContents"));
    dckPnlBookContents->setMinimumHeight(16);
    dckPnlBookContents->SetSupportedDocks(dkMultiDock);
    // Closing the panel by its own button only corrects the check mark. Since setChecked does not
    // emit triggered, ToggleEntries is not called a second time for a panel that is already
    // closing.
    dckPnlBookContents->OnClose = [this](TDockablePanel*) { cmdToggleEntries->setChecked(false); };

    auto* content = new QWidget(dckPnlBookContents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tlbxTreeOptions = new QToolBar(content);
    tlbxTreeOptions->setObjectName(QStringLiteral("tlbxTreeOptions"));
    cmdTreeOptions = AddAction("cmdTreeOptions", QStringLiteral("Options"));
    tlbxTreeOptions->addAction(cmdTreeOptions);
    ThemeIcons::Apply(tlbxTreeOptions);
    column->addWidget(tlbxTreeOptions);
    fmTopics = new TfmBookTopics(content);
    fmTopics->setObjectName(QStringLiteral("fmTopics"));
    fmTopics->setMinimumHeight(16);
    // Links clicked in a topic's preview go to this reader's OnJump, apart from command links.
    // With no reader set, the tree would give the preview no jump handler.
    fmTopics->Reader = reader;
    fmTopics->SetDragEnabled(true);
    // Called when Enter is released on a topic in the tree. No module is passed, so the id is
    // taken as one of the pane's current module.
    fmTopics->OnTopicChosen = [this](int32_t topicId) { ShowTopic(topicId); };
    // Topics dropped here: the window refreshes the other panes showing either module.
    fmTopics->OnDnDOccured = [this](TfmBookTopics*, QAbstractItemView* srcVt, QAbstractItemView* dstVt,
                                    TModule* srcMd, TModule* dstMd) { TopicsDropped(srcVt, dstVt, srcMd, dstMd); };
    column->addWidget(fmTopics, 1);
    dckPnlBookContents->SetContent(content);
    dckPnlBookContents->DockInto(mcdckBookLeft, 0, mcdckBookLeft->PositionFor(0));
    dckPnlBookContents->SetDockedWidth(200);
}
