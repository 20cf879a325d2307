#include "TMainReaderForm.h"
#include "zvEditFmtToolbar.h"
#include "TfrmMapView.h"
#include "TfmBibleSearch.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include "DockMultiDock.h"
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"
#include "zvEditMenu.h"
#include "zvWheelRedirect.h"
#include "zvPanelPositions.h"
#include "DockToolbars.h"
#include "TModuleManager.h"
#include "TfmBookView.h"
#include "TVerseSelectEdit.h"
#include "zvModuleFiles.h"
#include "TVolumeManager.h"
#include "TSpelling.h"
#include "TfrmStartup.h"
#include "WindowPositions.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvAutoUpdate.h"
#include "zvRestart.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace {
const QString General = QStringLiteral("general");

TTntMemIniFile* Config()
{
    return GetConfig();
}

QLabel* StatusCell(QStatusBar* bar, const char* name, int stretch)
{
    auto* cell = new QLabel(bar);
    cell->setObjectName(QString::fromLatin1(name));
    // The cells name Bibles, modules and words from them: shown as written, never as markup.
    cell->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(cell, stretch);
    return cell;
}
}

TMainReaderForm::TMainReaderForm(TVolumeManager* volumes, QWidget* parent)
    : QMainWindow(parent), m_volumes(volumes)
{
    DebugLog(QStringLiteral("Main form create start"));
    setObjectName(QStringLiteral("MainReaderForm"));
    setWindowTitle(QStringLiteral("Zelvora"));
    setAttribute(Qt::WA_QuitOnClose, true);
    m_docks = new TDockAreas(this);
    mdckLeft = m_docks->mdckLeft;
    mdckRight = m_docks->mdckRight;
    mdckTop = m_docks->mdckTop;
    mdckBottom = m_docks->mdckBottom;
    mdckMain = m_docks->mdckMain;
    pnlBibleMain = m_docks->pnlBibleMain;
    dckTop = m_docks->dckTop;
    dckBottom = m_docks->dckBottom;
    actShowHideDockCaptions = m_docks->actShowHideDockCaptions;
    m_docks->ApplyingLayout = [this] { return ApplyingLayout; };
    m_docks->FamilyPanels = [this] { return m_panes.Panels(); };
    AddPaneFamilies();
    CreateActions();
    CreateToolbars();
    CreateStatusBar();
    CreateSystemActions();
    DebugLog(QStringLiteral("Default initialization completed"));
    TFileManager::LoadFonts();
    DebugLog(QStringLiteral("Loaded fonts"));
    DefaultBible = volumes ? volumes->DefaultVolume : nullptr;
    CurrentBible = DefaultBible;
    CurrentRefIndex = 1;
    WireVerseReferenceBox();
    InstallCopyVersesCommand();
    CreateXrefAndModuleCommands();
    // Text boxes anywhere show the program's translated edit menu, not the toolkit's.
    EditMenu::Install();
    CreatePrefsCommands();
    InstallViewOptions();
    CreateBibleTree();
    qApp->installEventFilter(new TWheelRedirect(this));
    if (TTntMemIniFile* ini = Config()) {
        ApplyingLayout = true;
        actShowHideDockCaptions->setChecked(ini->ReadBool(General, QStringLiteral("dbv.dock.captions"), true));
        if (!actShowHideDockCaptions->isChecked())
            m_docks->actShowHideDockCaptionsExecute();
        ApplyingLayout = false;
        if (DefaultBible)
            RestorePanes(ini, BiblePaneFamily());
        if (m_volumes) {
            RestorePanes(ini, BibleSearchPaneFamily());
            RestoreSingleSearchPanel(ini);
            DebugLog(QStringLiteral("Created search views"));
        }
        if (ModuleManager()) {
            RestorePanes(ini, BookSearchPaneFamily());
            DebugLog(QStringLiteral("Created book search view"));
            RestorePanes(ini, StudyPaneFamily());
        }
        try {
            LoadPositions(ini);
        } catch (const std::exception&) {
            // A broken position store leaves the toolbars and panels where they are.
        }
        DebugLog(QStringLiteral("Restore toolbars positions"));
        if (m_docks->BibleTreePanel)
            actViewBibleTree->setChecked(m_docks->BibleTreePanel->PanelVisible());
        for (TTbxDockablePanelEx* panel : TTbxDockablePanelEx::Panels())
            if (panel->Owner() == this)
                panel->LoadFloating(ini, QStringLiteral("tlbx.") + panel->objectName());
        ini->WriteBool(General, QStringLiteral("main.shown"), false);
    }
    DebugLog(QStringLiteral("Finished creation of main form"));
}

TMainReaderForm::~TMainReaderForm()
{
    // Nothing asks this window about its panes once it is going: the pane registry
    // goes before the window's own children do.
    ReleaseEditorCommands();
    m_docks->FamilyPanels = nullptr;
    DestroyPanes();
    // A check the user started after the close is never reported now: the busy cursor it
    // set goes with the window instead of staying over the rest of the run.
    if (m_updateCursor)
        QApplication::restoreOverrideCursor();
    // Windows that belong to the main window go with it, whatever shows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->parentWidget() == this)
            w->hide();
}

void TMainReaderForm::AddPaneFamilies()
{
    // The families in the order their panes are restored, saved and told of changes.
    m_panes.AddFamily(BiblePaneFamily(), BibleRecipe());
    m_panes.AddFamily(BibleSearchPaneFamily(), BibleSearchRecipe());
    m_panes.AddFamily(BookSearchPaneFamily(), BookSearchRecipe());
    m_panes.AddFamily(StudyPaneFamily(), StudyRecipe());
}

void TMainReaderForm::CreateActions()
{
    actShowHideDockCaptions->setText(QStringLiteral("Show/hide windows captions"));
    actNewBibleView = new QAction(this);
    actNewBibleView->setObjectName(QStringLiteral("actNewBibleView"));
    actNewBibleView->setText(QStringLiteral("New Bible view"));
    actNewBibleView->setToolTip(QStringLiteral("New Bible view (hold Shift for a floating view)"));
    actNewBibleView->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(Qt::SHIFT | Qt::Key_F11)});
    connect(actNewBibleView, &QAction::triggered, this, [this] { NewPane(BiblePaneFamily(), QString(), true); });
    addAction(actNewBibleView);
    actNewBibleView->installEventFilter(this);
    actNewSearchView = new QAction(this);
    actNewSearchView->setObjectName(QStringLiteral("actNewSearchView"));
    actNewSearchView->setText(QStringLiteral("New Bible search view"));
    actNewSearchView->setToolTip(QStringLiteral("New Bible search view (hold Shift for a floating view)"));
    actNewSearchView->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    connect(actNewSearchView, &QAction::triggered, this, [this] {
        if (m_volumes)
            NewPane(BibleSearchPaneFamily(), QString(), true);
    });
    addAction(actNewSearchView);
    actSearch = new QAction(this);
    actSearch->setObjectName(QStringLiteral("actSearch"));
    actSearch->setText(QStringLiteral("Search the Bible"));
    actSearch->setShortcut(QKeySequence(Qt::Key_F3));
    connect(actSearch, &QAction::triggered, this, [this] { SearchCommand(); });
    addAction(actSearch);
}

void TMainReaderForm::CreateToolbars()
{
    tlbxVerseRef = new QToolBar(this);
    tlbxVerseRef->setObjectName(QStringLiteral("tlbxVerseRef"));
    tlbxVerseRef->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, tlbxVerseRef);
    txtVRef = new TVerseSelectEdit(tlbxVerseRef);
    txtVRef->setObjectName(QStringLiteral("txtVRef"));
    txtVRef->SetTextWhenEmpty(Translate("rc_verse_ref_text"));
    txtVRef->setMinimumWidth(220);
    tlbxVerseRef->addWidget(txtVRef);
}

void TMainReaderForm::CreateStatusBar()
{
    QStatusBar* bar = m_docks->stBar;
    // Left to right after the main cell: dictionary, commentary, active pane, verse.
    stBarDct = StatusCell(bar, "stBarDct", 0);
    stBarCmt = StatusCell(bar, "stBarCmt", 0);
    stBarActiveBV = StatusCell(bar, "stBarActiveBV", 0);
    stBarCurVerse = StatusCell(bar, "stBarCurVerse", 0);
}

void TMainReaderForm::LoadPositions(TTntMemIniFile* ini)
{
    LoadToolbarPositions(this, ini, "tlbx.");
}

void TMainReaderForm::SavePositions(TTntMemIniFile* ini)
{
    SaveToolbarPositions(this, ini, "tlbx.");
}

void TMainReaderForm::OnException(const QString& message)
{
    if (ReadConfigBool("debug", "general", false))
        AppMessageBox(message, MB_OK, this);
}

void TMainReaderForm::StartMinimized()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

QString TMainReaderForm::CaptionSuffix(const QString& programFile, const QString& customCaption)
{
    QString suffix;
    if (programFile.compare(QLatin1String("zelvora"), Qt::CaseInsensitive) != 0 && programFile.count(u'.') >= 4)
        suffix = QStringLiteral(" (") + programFile + u')';
    return suffix + customCaption;
}

void TMainReaderForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainReaderForm::FormShow()
{
    TTntMemIniFile* ini = Config();
    ShowTime = QDateTime::currentDateTime();
    if (ini)
        ini->WriteBool(General, QStringLiteral("main.shown"), true);
    DebugLog(QStringLiteral("MainForm.Show begin"));
    // A first start gets one Bible pane in the middle and a search pane beside it; any
    // start that brought back no Bible pane gets one, so the program never runs without.
    // A start that brought back no pane at all counts as a first start too: a run that was
    // killed before it closed leaves a settings file with nothing of the window in it.
    bool nothingRestored = true;
    for (const TPaneFamily* family : m_panes.Families())
        nothingRestored = nothingRestored && m_panes.IsEmpty(*family);
    const bool firstStart = !ConfigFileExisted || ConfigUpgraded || nothingRestored;
    if (DefaultBible && (m_panes.IsEmpty(BiblePaneFamily()) || (firstStart && mdckMain->Panels().isEmpty()))) {
        NewPane(BiblePaneFamily(), QString(), true);
        // The study pane goes under the Bible pane, with a tab for every study module
        // (without any, an empty pane would only take room from the Bible).
        if (firstStart && ModuleManager() && !ModuleManager()->Modules().empty() && m_panes.IsEmpty(StudyPaneFamily()))
            NewBookPane();
        if (firstStart && m_panes.IsEmpty(BibleSearchPaneFamily()))
            actNewSearchView->trigger();
    }
    // A minimised start still takes its saved place first: restoring the window brings it
    // there, and closing it while minimised keeps that place in the settings.
    if (ini) {
        const bool minimized = isMinimized();
        LoadFormPos(this, ini, "general", true);
        if (minimized)
            setWindowState(windowState() | Qt::WindowMinimized);
    }
    DebugLog(QStringLiteral("Restore main window position"));
    // The first start's study pane was placed while the window had its initial size: now
    // that the window has its own, the pane under the Bible gets a third of it.
    if (firstStart && mdckBottom->Panels().size() == 1)
        mdckBottom->Panels().first()->SetDockedHeight(std::max(height() / 3, 160));
    MaximizeByName(ReadConfigString(QStringLiteral("maximized.dp"), General, QString()));
    m_panes.Notify(TPaneNotice{TPaneNotice::WindowShown});
    DebugLog(QStringLiteral("Resized Bible views"));
    for (const TPaneFamily* family : m_panes.Families())
        ActivatePaneByName(*family, ReadConfigString(family->ActiveKey(), General, QString()));
    DebugLog(QStringLiteral("Activated views"));
    StartAutoUpdateCheck(this);
    // Dictionaries load in the background; the panes start live spelling when told.
    if (TSpelling* spelling = FindService<TSpelling>())
        spelling->StartLoader(this);
    if (ini && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier))
        AppMessageBox(QStringLiteral("Load time: ") + QString::number(GetTickCount() - StartTicks) + QStringLiteral("ms"),
                      MB_OK, this);
    if (!isMinimized()) {
        raise();
        activateWindow();
    }
    DebugLog(QStringLiteral("MainForm.Show end"));
    // Posted, so the window shows and paints before any start-up notice.
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_AFTER_FIRST_SHOW));
}

bool TMainReaderForm::FormCloseQuery()
{
    // An unsaved verse list may still stop the close: nothing is saved before.
    if (!QueryVerseListsSave())
        return false;
    // Text typed in a study pane is saved first, or the user keeps the program open.
    if (!CommitStudyPanes())
        return false;
    StopUpdateCheckAtClose();
    if (TSpelling* spelling = FindService<TSpelling>())
        spelling->WaitForLoader();
    TTntMemIniFile* ini = Config();
    if (TfmBibleView* active = GetActiveBiblePane())
        active->SetActive(true);
    StoreMaximizedPane(ini);
    hide();
    if (!ini)
        return true;
    SaveFormPos(this, ini, "general");
    SavePanes(ini);
    SaveBibleTreeSettings(*ini);
    for (TTbxDockablePanelEx* panel : TTbxDockablePanelEx::Panels())
        if (panel->Owner() == this)
            panel->SaveFloating(ini, QStringLiteral("tlbx.") + panel->objectName());
    ini->WriteBool(General, QStringLiteral("dbv.dock.captions"), actShowHideDockCaptions->isChecked());
    ini->WriteInteger(General, QStringLiteral("caption.color.scheme3"),
                      TTbxDockablePanelEx::GetCaptionColorScheme() & 0x7F);
    ini->WriteBool(General, QStringLiteral("minmaxbuttons"), TTbxDockablePanelEx::GetShowMinMaxButtons());
    ini->WriteBool(General, QStringLiteral("overlay.color.on.border.icons"),
                   TTbxDockablePanelEx::GetOverlayColorOnBorderItems());
    if (m_editFmt)
        m_editFmt->SaveFontBox();
    if (ShowTime.isValid()
        && (ShowTime.secsTo(QDateTime::currentDateTime()) >= 120
            || ini->ReadBool(General, QStringLiteral("info.override.delay"), false)))
        ini->WriteInteger(General, QStringLiteral("info.run.times"),
                          ini->ReadInteger(General, QStringLiteral("info.run.times"), 0) + 1);
    try {
        SavePositions(ini);
    } catch (const std::exception&) {
        // A panel in an unnamed dock keeps its old place in the settings.
    }
    SaveShownPicture(ini);
    // The picture window writes its own settings as it goes.
    FreeMapViewWindow();
    ini->WriteBool(General, QStringLiteral("first.run"), false);
    // A list that cannot be written announces this run's modules as new at the next start:
    // said now, or only logged when the session ends with nobody to read it.
    if (QString why; ModuleManager() && !ModuleManager()->SaveModuleList(&why)) {
        const QString text = TranslateFormat("rc_modlist_save_failed", {QDir::toNativeSeparators(TModuleManager::ModuleListFileName()), why});
        if (SessionEnding)
            DebugLog(text);
        else
            AppMessageBox(text, MB_OK | MB_ICONWARNING, this);
    }
    TFileManager::UnloadFonts();
    return true;
}

void TMainReaderForm::closeEvent(QCloseEvent* e)
{
    if (!m_closing && !FormCloseQuery()) {
        e->ignore();
        return;
    }
    m_closing = true;
    e->accept();
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program even while other top-level windows
    // (the popup tips window, a picture window, a floating panel) are open.
    QTimer::singleShot(0, qApp, [] { TerminateApplication(); });
}

bool TMainReaderForm::event(QEvent* e)
{
    // The system's colours changed: every Bible pane repaints with them.
    if (e->type() == QEvent::ApplicationPaletteChange)
        m_panes.Notify(TPaneNotice{TPaneNotice::ColorsChanged});
    if (e->type() == QEvent::WindowActivate)
        HandOverActivation();
    if (StartupNoticeEvent(e) || PrefsEvent(e))
        return true;
    if (ReadingPlanEvent(e))
        return true;
    if (OptionsEvent(e))
        return true;
    if (FormattingEvent(e))
        return true;
    if (XrefAndModuleEvent(e))
        return true;
    if (UpdateCheckEvent(e))
        return true;
    if (e->type() == ZvMessages::WM_READING_PLAN_PROGRESS) {
        auto* m = static_cast<TZvMessageEvent*>(e);
        if (const auto* session = reinterpret_cast<const TReadingPlanSession*>(m->WParam))
            ReadingPlanProgress(*session, reinterpret_cast<QObject*>(m->LParam));
        return true;
    }
    if (e->type() == ZvMessages::WM_STATUS_TEXT) {
        StatusTextMessage(e);
        return true;
    }
    return QMainWindow::event(e);
}
