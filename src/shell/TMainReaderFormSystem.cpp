// The main window towards the desktop: minimising into the tray and back, handing the
// activation to an open modal dialog, the help file of the current language, the
// switch of the user-interface language and the refresh of every text after it.
#include "TMainReaderForm.h"
#include "zvHelpTopics.h"
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWindowStateChangeEvent>
#include "AppMessageBoxWidget.h"
#include "RvActionTexts.h"
#include "TLangManager.h"
#include "TTbxDockablePanelEx.h"
#include "TVerseSelectEdit.h"
#include "TLngFile.h"
#include "WindowPositions.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "DockCaptionBar.h"
#include "zvErrors.h"
#include "zvSettings.h"

namespace {
// Restores the normal cursor however the language switch ends.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
}

void TMainReaderForm::CreateSystemActions()
{
    actZVHelp = new QAction(this);
    actZVHelp->setObjectName(QStringLiteral("actZVHelp"));
    actZVHelp->setText(QStringLiteral("Help"));
    actZVHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(actZVHelp, &QAction::triggered, this, [this] { ShowHelp(); });
    addAction(actZVHelp);
    new THelpKey(this, [this](const QWidget* focus) { ShowHelpFor(focus); });
    CreateMainMenus();
    CreateLayoutCommands();
    CreateBookmarkCommands();
    CreateEditorCommands();
    CreateFormattingToolbars();
    CreateKeyCommands();
    CreateSkinCommands();
    CreateNoticeCommands();
    TrayIconActive = [this] { return m_tray && m_tray->isVisible(); };
    SetTrayIconActive(ReadConfigBool("trayicon", "clipview", false));
    FillLanguageMenu();
    connect(mnuLangs, &QMenu::aboutToShow, this, [this] { mnuLangsPopup(); });
    // The window's own texts follow every language change like every other form's.
    if (LangManager())
        LangManager()->AddForm(this);
    polTrAfterTranslate();
    HelpFile = GetHelpFileName();
    actZVHelp->setVisible(!HelpFile.isEmpty());
}

void TMainReaderForm::ShowHelp()
{
    ShowHelpFor(QApplication::focusWidget());
}

void TMainReaderForm::ShowHelpFor(const QWidget* focus)
{
    if (HelpFile.isEmpty())
        return;
    // The program's own handbook: a local file the program ships, never one a module names.
    QUrl url = QUrl::fromLocalFile(GetProgramFolder() + HelpFile);
    url.setFragment(HelpTopics::AnchorFor(focus));
    QDesktopServices::openUrl(url);
}

QString TMainReaderForm::HelpFileNameIn(const QString& programFolder, const QString& languageFile)
{
    TLngFile lng;
    QByteArray code;
    if (lng.LoadFromFile(languageFile) && lng.RawValue("_main_", "langid", code)) {
        code = LngUnquoteValue(code).trimmed();
        bool number = false;
        const int id = code.toInt(&number);
        if (number)
            code = GetLocaleLanguageCode(id);
    }
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString c = QString::fromUtf8(code);
    QStringList names;
    if (!c.isEmpty())
        names << QStringLiteral("zelvora.") + c + QStringLiteral(".html")
              << QStringLiteral("zelvora_") + c + QStringLiteral(".html");
    names << QStringLiteral("zelvora.html");
    for (const QString& name : std::as_const(names))
        if (QFileInfo(folder + name).isFile())
            return name;
    return {};
}

QString TMainReaderForm::GetHelpFileName() const
{
    if (!LangManager())
        return HelpFileNameIn(GetProgramFolder(), QString());
    return HelpFileNameIn(GetProgramFolder(), LangManager()->LangFileName(LangManager()->CurrentLang()));
}

void TMainReaderForm::FillLanguageMenu()
{
    mnuLangs->clear();
    if (!LangManager())
        return;
    auto* group = new QActionGroup(mnuLangs);
    for (const QString& name : LangManager()->Languages()) {
        // The file name ("english") identifies the language; the menu shows the name the
        // file gives itself ("English (EN)"). A file that cannot be read stays out.
        const QString file = LangManager()->LangFileName(name);
        if (!QFileInfo(file).isReadable())
            continue;
        const QString title = QString::fromUtf8(ReadLngHeaderValue(file, "name", 10)).trimmed();
        QAction* item = mnuLangs->addAction(title.isEmpty() ? name : title);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(name.compare(LangManager()->CurrentLang(), Qt::CaseInsensitive) == 0);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { SelectLanguage(item); });
    }
}

void TMainReaderForm::SelectLanguage(QAction* item)
{
    if (!item || !LangManager())
        return;
    TWaitCursor wait;
    for (QAction* a : mnuLangs->actions())
        a->setChecked(false);
    // The manager reloads book names and patterns, then translates every form it holds.
    LangManager()->SetCurrentLang(item->objectName());
    item->setChecked(true);
    if (TTntMemIniFile* ini = GetConfig())
        ini->WriteString(QStringLiteral("general"), QStringLiteral("lang"), LangManager()->CurrentLang());
    HelpFile = GetHelpFileName();
    actZVHelp->setVisible(!HelpFile.isEmpty());
    polTrAfterTranslate();
}

void TMainReaderForm::mnuLangsPopup()
{
    if (mnuLangs->actions().isEmpty())
        FillLanguageMenu();
}

namespace {
// A key the language files leave without text gives an empty caption, so the box keeps
// its own.
QString CaptionText(const QByteArray& key)
{
    const QString text = Translate(key);
    return text == QLatin1String("...") ? QString() : text;
}
}

QString TMainReaderForm::GetButtonCaption(TMsgDlgBtn button)
{
    switch (button) {
    case TMsgDlgBtn::Yes: return CaptionText("rc_SMsgDlgYes");
    case TMsgDlgBtn::No: return CaptionText("rc_SMsgDlgNo");
    case TMsgDlgBtn::OK: return CaptionText("rc_SMsgDlgOK");
    case TMsgDlgBtn::Cancel: return CaptionText("rc_SMsgDlgCancel");
    case TMsgDlgBtn::Abort: return CaptionText("rc_SMsgDlgAbort");
    case TMsgDlgBtn::Retry: return CaptionText("rc_SMsgDlgRetry");
    case TMsgDlgBtn::Ignore: return CaptionText("rc_SMsgDlgIgnore");
    case TMsgDlgBtn::All: return CaptionText("rc_SMsgDlgAll");
    case TMsgDlgBtn::NoToAll: return CaptionText("rc_SMsgDlgNoToAll");
    case TMsgDlgBtn::YesToAll: return CaptionText("rc_SMsgDlgYesToAll");
    case TMsgDlgBtn::Help: return CaptionText("rc_SMsgDlgHelp");
    }
    throw EZvError(QStringLiteral("Unexpected MsgDlgBtn in GetButtonCaption."));
}

QString TMainReaderForm::GetDialogCaption(TMsgDlgType kind)
{
    switch (kind) {
    case TMsgDlgType::Warning: return CaptionText("rc_SMsgDlgWarning");
    case TMsgDlgType::Error: return CaptionText("rc_SMsgDlgError");
    case TMsgDlgType::Information: return CaptionText("rc_SMsgDlgInformation");
    case TMsgDlgType::Confirmation: return CaptionText("rc_SMsgDlgConfirm");
    case TMsgDlgType::Custom: return QString();
    }
    throw EZvError(QStringLiteral("Unexpected MsgType in GetMessageCaption."));
}

void TMainReaderForm::polTrAfterTranslate()
{
    // The reference conventions come first: the panes rebuild their captions with them.
    ApplyLanguageTextConventions();
    LoadEditorActionTexts(LangManager());
    if (!m_volumes || !txtVRef)
        return;  // still being built: the rest does not exist yet
    QToolTip::hideText();
    txtVRef->clear();
    txtVRef->SetTextWhenEmpty(Translate("rc_verse_ref_text"));
    // Every pane of every family: the panel's caption and hint carry the pane's number
    // (a family whose panes write their own caption keeps it and hears of the change).
    for (const TPaneFamily* family : m_panes.Families()) {
        for (QWidget* pane : m_panes.Panes(*family)) {
            TTbxDockablePanelEx* panel = m_panes.PanelOf(pane);
            const int n = pane->property("paneNumber").toInt();
            if (!panel || n < 1)
                continue;
            if (family->Caption != TPaneCaption::Plain)
                panel->SetCaption(family->PanelCaption(n));
            panel->CaptionBar()->Label()->setToolTip(family->PaneHint(n));
        }
    }
    for (TTbxDockablePanelEx* panel : TTbxDockablePanelEx::Panels())
        if (panel->Owner() == this)
            panel->Retranslate();
    m_panes.Notify(TPaneNotice{TPaneNotice::LanguageChanged});
    ApplyBibleTreeLanguage();
    // Menus built at run time are built again in the new language: the skin menu at its
    // next opening.
    cmdSkin->clear();
    if (OnRebuildLayoutMenus)
        OnRebuildLayoutMenus();
    const QString more = Translate("rc_morebuttons_hint");
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QToolButton* chevron : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            chevron->setToolTip(more);
}

void TMainReaderForm::SetTrayIconActive(bool active)
{
    if (active && !m_tray && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setObjectName(QStringLiteral("trayIcon"));
        m_tray->setToolTip(QStringLiteral("Zelvora"));
        m_tray->setContextMenu(mnuTray);
        // A single click does nothing; a double click brings the window back or sends it
        // into the tray.
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason != QSystemTrayIcon::DoubleClick)
                return;
            if (isMinimized() || !isVisible())
                RestoreFromTray();
            else
                MinimizeToTray();
        });
    }
    if (m_tray)
        m_tray->setVisible(active);
}

void TMainReaderForm::MinimizeToTray()
{
    // The normal place is stored while it can still be read.
    if (isVisible() && !isMinimized())
        if (TTntMemIniFile* ini = GetConfig())
            SaveFormPos(this, ini, "general");
    m_minimizing = true;
    setWindowState(windowState() | Qt::WindowMinimized);
    m_minimizing = false;
    if (TrayIconActive && TrayIconActive())
        hide();
}

void TMainReaderForm::RestoreFromTray()
{
    if (!isVisible())
        show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void TMainReaderForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Minimised by the window manager's button: with the tray icon active the window
    // leaves the task bar as well (hidden once the state change has gone through).
    if (e->type() == QEvent::WindowStateChange && !m_minimizing && isMinimized() && TrayIconActive
        && TrayIconActive()) {
        QMetaObject::invokeMethod(this, [this] { hide(); }, Qt::QueuedConnection);
    }
}

void TMainReaderForm::HandOverActivation()
{
    // Activated while a modal dialog blocks the window: the dialog comes to the front.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->window() != this) {
        modal->raise();
        modal->activateWindow();
    }
}
