// The Preferences dialog's making: its pages and controls, named as the language file's
// section [TfrmClipViewOptions] knows them, and the click rules between controls.
#include "uFrmClipViewOptions.h"
#include "zvFormUtils.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <tuple>
#include "IShellQuestions.h"
#include "TLangManager.h"
#include "TMainReaderForm.h"
#include "TSpellDctsModel.h"
#include "TTntMemIniFile.h"
#include "TZvApplication.h"
#include "TfmBibleTexts.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvAppContext.h"
#include "zvColorButton.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvSpTbxFontComboBox.h"
#include "zvSpell.h"
#include "zvSystem.h"

namespace {

// Holds the one shared dialog, null while there is none. It returns a reference to the pointer so
// that EnsureCreated can fill it and FreeInstance and the destructor can clear it.
TfrmClipViewOptions*& TheDialog()
{
    static TfrmClipViewOptions* dialog = nullptr;
    return dialog;
}

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and stored in its member in one expression.
template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Adds an empty page at the end of the tab row, so the order of the calls is the order of the
// tabs. The tab widget owns the page, and the page owns the controls created with it as parent.
QWidget* Page(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = Named(new QWidget(pages), name);
    pages->addTab(page, caption);
    return page;
}

// Shows the wait cursor for as long as the object lives. The destructor restores it on every way
// out of the block, also when building the dialog throws.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would restore once more than was set and
    // take away someone else's cursor.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// Builds the dialog on the first call and hands out the same one afterwards. The arguments count
// only when it is built: a later call with other ones still gets the existing dialog. The main
// form becomes the Qt parent and deletes the dialog with itself if FreeInstance has not done so
// before.
TfrmClipViewOptions* TfrmClipViewOptions::EnsureCreated(TVolumeManager* volumes, TMainReaderForm* mainForm)
{
    if (!TheDialog()) {
        TBusyCursor busy;
        TheDialog() = new TfrmClipViewOptions(volumes, mainForm, mainForm);
    }
    return TheDialog();
}

// Never builds the dialog, so the result is null before the first EnsureCreated and after
// FreeInstance.
TfrmClipViewOptions* TfrmClipViewOptions::Existing() { return TheDialog(); }

// May be called when there is no dialog, since deleting null does nothing. The next EnsureCreated
// then builds a new one.
void TfrmClipViewOptions::FreeInstance()
{
    delete TheDialog();
    TheDialog() = nullptr;
}

// Builds the pages first, then the buttons and layout, and connects the rules last, because the
// rules use controls from several pages. The settings are not read here; the boxes keep their
// initial states.
TfrmClipViewOptions::TfrmClipViewOptions(TVolumeManager* volumes, TMainReaderForm* mainForm, QWidget* parent)
    : QDialog(parent), m_volumes(volumes), m_main(mainForm)
{
    setObjectName(QStringLiteral("frmClipViewOptions"));
    setWindowTitle(QStringLiteral("Preferences"));
    setModal(true);
    // SizeGrip1, placed in the button row below, does this job; the grip built into QDialog would
    // be a second one.
    setSizeGripEnabled(false);
    pages = Named(new QTabWidget(this), "pages");
    BuildGeneralPage();
    BuildClipPage();
    BuildTextsPage();
    BuildFontsPage();
    BuildProofingPage();
    BuildAdvancedPage();
    // Makes the General page the one in front, independent of the order in which the pages were
    // added.
    pages->setCurrentWidget(tabGeneral);

    cmdOK = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdOK->setDefault(true);
    // A push button in a dialog takes over Enter while it has the focus. With that switched off,
    // Enter stays with OK even when Cancel is focused.
    cmdCancel->setAutoDefault(false);
    SizeGrip1 = Named(new QSizeGrip(this), "SizeGrip1");
    connect(cmdOK, &QPushButton::clicked, this, &TfrmClipViewOptions::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmClipViewOptions::cmdCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(SizeGrip1, 0, Qt::AlignBottom | Qt::AlignRight);
    auto* all = new QVBoxLayout(this);
    all->addWidget(pages, 1);
    all->addLayout(buttons);
    resize(720, 520);

    // Needs all six pages, since it connects controls on them directly. Called any earlier, it
    // would use pointers not yet set.
    WireRules();
    // While this is set, the email check on leaving the box and the message about error reports
    // are held back, so filling in the controls does not bother the user.
    Loading = true;
    // Comes after all controls exist and have their names. The manager may be null, and then the
    // English captions given in the code stay.
    if (LangManager())
        LangManager()->AddForm(this);
}

// Takes back the constructor's AddForm, so the language manager is not left with a pointer to a
// deleted form.
TfrmClipViewOptions::~TfrmClipViewOptions()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
    // The parent window can delete the dialog without FreeInstance. Clearing the shared pointer
    // here makes Existing return null instead of a dangling pointer.
    if (TheDialog() == this)
        TheDialog() = nullptr;
}

void TfrmClipViewOptions::BuildGeneralPage()
{
    tabGeneral = Page(pages, "tabGeneral", QStringLiteral("General"));
    auto* box = new QVBoxLayout(tabGeneral);
    chkAutoStart = Named(new QCheckBox(QStringLiteral("Start with the desktop session"), tabGeneral), "chkAutoStart");
    chkAutoStartMinimized = Named(new QCheckBox(QStringLiteral("start minimized"), tabGeneral), "chkAutoStartMinimized");
    auto* start = new QHBoxLayout;
    start->addWidget(chkAutoStart);
    start->addWidget(chkAutoStartMinimized);
    start->addStretch(1);
    box->addLayout(start);
    chkTrayIcon = Named(new QCheckBox(QStringLiteral("Minimize window to tray icon"), tabGeneral), "chkTrayIcon");
    chkAutoUpdateApp = Named(new QCheckBox(QStringLiteral("Automatically check for newer version of the program and "
                                                          "Bible texts' corrections"),
                                           tabGeneral),
                             "chkAutoUpdateApp");
    // Hidden and in no layout, but its tick can still be set and read. If shown, it would lie over
    // the other controls in the corner of the page.
    chkGrkKeyb = Named(new QCheckBox(tabGeneral), "chkGrkKeyb");
    chkGrkKeyb->setVisible(false);
    chkShowHints = Named(new QCheckBox(QStringLiteral("Show help tips"), tabGeneral), "chkShowHints");
    chkUseAllModsInCompact = Named(new QCheckBox(QStringLiteral("When running in compact mode, use also all modules "
                                                                "installed in target computer"),
                                                 tabGeneral),
                                   "chkUseAllModsInCompact");
    chkAutoSendBugReport = Named(new QCheckBox(QStringLiteral("When an error occurs, allow the program to automatically "
                                                              "send an error report (requires Internet access)"),
                                               tabGeneral),
                                 "chkAutoSendBugReport");
    chkErrorInfo = Named(new QCheckBox(QStringLiteral("Display dialog to enter what you were doing during the error to "
                                                      "help fix it (recommended)"),
                                       tabGeneral),
                         "chkErrorInfo");
    lblEmail = Named(new QLabel(QStringLiteral("Contact email (optional):"), tabGeneral), "lblEmail");
    txtEmail = Named(new QLineEdit(tabGeneral), "txtEmail");
    // Activating the label's shortcut, where its text has one, moves the focus to the input box.
    lblEmail->setBuddy(txtEmail);
    // The casts give the list a single element type; pointers to different widget classes would
    // not compile here.
    for (QWidget* w : {static_cast<QWidget*>(chkTrayIcon), static_cast<QWidget*>(chkAutoUpdateApp),
                       static_cast<QWidget*>(chkShowHints), static_cast<QWidget*>(chkUseAllModsInCompact),
                       static_cast<QWidget*>(chkAutoSendBugReport)})
        box->addWidget(w);
    // Indented below chkAutoSendBugReport because these controls depend on it:
    // chkAutoSendBugReportToggled enables and disables them together.
    auto* errors = new QGridLayout;
    errors->setContentsMargins(20, 0, 0, 0);
    errors->addWidget(chkErrorInfo, 0, 0, 1, 2);
    errors->addWidget(lblEmail, 1, 0);
    errors->addWidget(txtEmail, 1, 1);
    box->addLayout(errors);
    box->addStretch(1);
}

void TfrmClipViewOptions::BuildClipPage()
{
    tabClip = Page(pages, "tabClip", QStringLiteral("Clipboard monitoring"));
    auto* box = new QVBoxLayout(tabClip);
    auto* form = new QFormLayout;
    lblVol = Named(new QLabel(QStringLiteral("Bible text:"), tabClip), "lblVol");
    cmbVol = Named(new QComboBox(tabClip), "cmbVol");
    cmbVol->addItems({QStringLiteral("Default"), QStringLiteral("Current Bible text")});
    form->addRow(lblVol, cmbVol);
    lblMaxSize = Named(new QLabel(QStringLiteral("Maximum clipboard text size (KB):"), tabClip), "lblMaxSize");
    edtMaxSize = Named(new QSpinBox(tabClip), "edtMaxSize");
    // The spin box keeps its value inside the range: setting 0 gives 1, and setting 20000 gives
    // 10000. An arrow step adds or takes 10, so from 1 it goes to 11, and from 9995 it stops at
    // 10000.
    edtMaxSize->setRange(1, 10000);
    edtMaxSize->setSingleStep(10);
    form->addRow(lblMaxSize, edtMaxSize);
    lblPlacement = Named(new QLabel(QStringLiteral("Clipboard windows placement:"), tabClip), "lblPlacement");
    cmbPlacement = Named(new QComboBox(tabClip), "cmbPlacement");
    // The indexes run from 0 for the lower right corner to 5 for the previous position. Inserting
    // or moving an entry changes what an index stands for, so code that works with the index must
    // change along with it.
    cmbPlacement->addItems({QStringLiteral("Lower right corner"), QStringLiteral("Lower left corner"),
                            QStringLiteral("Upper right corner"), QStringLiteral("Upper left corner"),
                            QStringLiteral("Current position of mouse"), QStringLiteral("Previous position")});
    form->addRow(lblPlacement, cmbPlacement);
    box->addLayout(form);
    // The caption ends in a space because the sentence runs on through the spin box and lblSeconds
    // in the same row.
    chkAutoClose = Named(new QCheckBox(QStringLiteral("Auto close clipboard monitor window after "), tabClip), "chkAutoClose");
    edtSeconds = Named(new QSpinBox(tabClip), "edtSeconds");
    // A smaller value, such as 0, is raised to 3, so "never close" cannot be expressed here; that
    // is what an unticked chkAutoClose is for.
    edtSeconds->setRange(3, 200);
    lblSeconds = Named(new QLabel(QStringLiteral("seconds"), tabClip), "lblSeconds");
    auto* close = new QHBoxLayout;
    close->addWidget(chkAutoClose);
    close->addWidget(edtSeconds);
    close->addWidget(lblSeconds);
    close->addStretch(1);
    box->addLayout(close);
    chkCancelOnMouse = Named(new QCheckBox(QStringLiteral("Cancel auto close if mouse hovers over window"), tabClip),
                             "chkCancelOnMouse");
    chkCloseOnMouse = Named(new QCheckBox(QStringLiteral("Auto close window on mouse movement (pressing the Ctrl key "
                                                         "cancels closing)"),
                                          tabClip),
                            "chkCloseOnMouse");
    chkDisable = Named(new QCheckBox(QStringLiteral("Disable clipboard monitoring"), tabClip), "chkDisable");
    chkRegisterHotKey = Named(new QCheckBox(QStringLiteral("Register CTRL+SHIFT+V global hotkey to paste back to "
                                                           "clipboard verse text"),
                                            tabClip),
                              "chkRegisterHotKey");
    chkDisableCMTemporarily = Named(new QCheckBox(QStringLiteral("Disable temporarily clipboard monitoring for content "
                                                                 "copied from within Zelvora (revert behavior with "
                                                                 "SHIFT)"),
                                                  tabClip),
                                    "chkDisableCMTemporarily");
    // The indent shows that chkCancelOnMouse belongs to chkAutoClose above it, which also enables
    // and disables it in WireRules.
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(20, 0, 0, 0);
    indented->addWidget(chkCancelOnMouse);
    box->addLayout(indented);
    for (QCheckBox* c : {chkCloseOnMouse, chkDisable, chkRegisterHotKey, chkDisableCMTemporarily})
        box->addWidget(c);
    box->addStretch(1);
}

// The Bible list is a frame of its own. This dialog reaches into it for its up and down actions
// and for its editing callback, so the frame must exist before WireRules runs.
void TfrmClipViewOptions::BuildTextsPage()
{
    tabTexts = Page(pages, "tabTexts", QStringLiteral("Bible texts"));
    auto* box = new QVBoxLayout(tabTexts);
    fmBibles = new TfmBibleTexts(tabTexts);
    box->addWidget(fmBibles, 1);
    chkSaveOrder = Named(new QCheckBox(QStringLiteral("Save order of texts"), tabTexts), "chkSaveOrder");
    arrowSaveOrder = Named(new QLabel(QStringLiteral("\u2191\u2193"), tabTexts), "arrowSaveOrder");
    // Starts hidden and is shown by chkSaveOrderClicked once the order is to be saved.
    arrowSaveOrder->setVisible(false);
    auto* order = new QHBoxLayout;
    order->addWidget(chkSaveOrder);
    order->addWidget(arrowSaveOrder);
    order->addStretch(1);
    box->addLayout(order);
}

void TfrmClipViewOptions::BuildFontsPage()
{
    tabFonts = Page(pages, "tabFonts", QStringLiteral("Fonts"));
    auto* form = new QFormLayout(tabFonts);
    // Makes one label and font box pair and adds it as a form row. Both pointers come back
    // together, so that std::tie can store them in the two members. The order in the pair must
    // match the order in each std::tie.
    auto fontRow = [this, form](const char* labelName, const QString& caption, const char* boxName) {
        auto* label = Named(new QLabel(caption, tabFonts), labelName);
        auto* box = Named(new TSpTbxFontComboBox(tabFonts), boxName);
        // The buddy is the edit field inside the font box, which takes the typing, and not the box
        // around it.
        label->setBuddy(box->Edit());
        form->addRow(label, box);
        return std::pair{label, box};
    };
    std::tie(lblGreekFont, cmbGreekFont) = fontRow("lblGreekFont", QStringLiteral("Default Greek font:"), "cmbGreekFont");
    std::tie(lblHebrewFont, cmbHebrewFont) =
        fontRow("lblHebrewFont", QStringLiteral("Default Hebrew font:"), "cmbHebrewFont");
    std::tie(lblStudyFont, cmbStudyFont) =
        fontRow("lblStudyFont", QStringLiteral("Default book view font:"), "cmbStudyFont");
}

void TfrmClipViewOptions::BuildProofingPage()
{
    tabProofing = Page(pages, "tabProofing", QStringLiteral("Proofing"));
    auto* box = new QVBoxLayout(tabProofing);
    lblSpellDisabled = Named(new QLabel(QStringLiteral("Spelling is disabled!"), tabProofing), "lblSpellDisabled");
    chkLiveSpelling = Named(new QCheckBox(QStringLiteral("Check spelling as you type"), tabProofing), "chkLiveSpelling");
    chkSpellIgnoreUppercase =
        Named(new QCheckBox(QStringLiteral("Ignore words in UPPERCASE"), tabProofing), "chkSpellIgnoreUppercase");
    chkSpellIgnoreLinks = Named(new QCheckBox(QStringLiteral("Ignore links"), tabProofing), "chkSpellIgnoreLinks");
    chkSpellIgnoreWordsWithNumber = Named(new QCheckBox(QStringLiteral("Ignore words with numbers"), tabProofing),
                                          "chkSpellIgnoreWordsWithNumber");
    // The layout follows the order of this list, not the order in which the controls were created.
    for (QWidget* w : {static_cast<QWidget*>(lblSpellDisabled), static_cast<QWidget*>(chkLiveSpelling),
                       static_cast<QWidget*>(chkSpellIgnoreUppercase), static_cast<QWidget*>(chkSpellIgnoreLinks),
                       static_cast<QWidget*>(chkSpellIgnoreWordsWithNumber)})
        box->addWidget(w);
    lblSpellUnderline = Named(new QLabel(QStringLiteral("Use this color for curly underline for mispelled words:"),
                                         tabProofing),
                              "lblSpellUnderline");
    clrSpellUnderline = Named(new TZvColorButton(tabProofing), "clrSpellUnderline");
    clrSpellUnderline->SetColorDefault(0x0000FF);
    FormUtils::ShareCustomColors(clrSpellUnderline);
    auto* colour = new QHBoxLayout;
    colour->addWidget(lblSpellUnderline);
    colour->addWidget(clrSpellUnderline);
    colour->addStretch(1);
    box->addLayout(colour);
    // A view does not take ownership of its model, so the dialog is the parent and deletes it.
    m_dctsModel = new TSpellDctsModel(this);
    lstSpellDcts = Named(new QTreeView(tabProofing), "lstSpellDcts");
    lstSpellDcts->setModel(m_dctsModel);
    lstSpellDcts->setRootIsDecorated(false);
    // A double click would otherwise start editing a cell that allows it. Here it opens the file
    // manager through the connection below.
    lstSpellDcts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The user's own dictionary file, shown in the file manager.
    connect(lstSpellDcts, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // The row is used as an index into the rows as they are at the time of the click, so the
        // model must show them in that same order. The check keeps a row beyond the end from being
        // read.
        if (index.isValid() && index.row() < m_dctsModel->Rows().size())
            GlobalUtils::ShowInExplorer(m_dctsModel->Rows()[index.row()].Dictionary.Path);
    });
    box->addWidget(lstSpellDcts, 1);
    lblSpellDctsLink = Named(new QLabel(QStringLiteral("Click here to get dictionaries in more languages"), tabProofing),
                             "lblSpellDctsLink");
    // The web site's address is not part of this build: there is nowhere to send the user.
    lblSpellDctsLink->setVisible(false);
    box->addWidget(lblSpellDctsLink);
    lblCustomSpellDct = Named(new QLabel(QStringLiteral("Path:"), tabProofing), "lblCustomSpellDct");
    txtCustomSpellDct = Named(new QLineEdit(tabProofing), "txtCustomSpellDct");
    cmdOpenFolder = Named(new QPushButton(QStringLiteral("Browse..."), tabProofing), "cmdOpenFolder");
    // Without this, Enter would press Browse while it has the focus, instead of OK.
    cmdOpenFolder->setAutoDefault(false);
    connect(cmdOpenFolder, &QPushButton::clicked, this, [this] {
        IShellQuestions* questions = FindService<IShellQuestions>();
        const QString filter = QStringLiteral("Text files (*.txt)");
        // If the question service is not there, the answer counts as empty, and an empty answer
        // leaves the path in the box as it was.
        const QString file = questions ? questions->FileToWrite(this, GetUserDataFolder(), filter) : QString();
        if (!file.isEmpty())
            txtCustomSpellDct->setText(file);
    });
    // The path box gets all the spare width, while the label and the button keep their natural
    // size.
    auto* custom = new QHBoxLayout;
    custom->addWidget(lblCustomSpellDct);
    custom->addWidget(txtCustomSpellDct, 1);
    custom->addWidget(cmdOpenFolder);
    box->addLayout(custom);
}

void TfrmClipViewOptions::BuildAdvancedPage()
{
    tabAdvanced = Page(pages, "tabAdvanced", QStringLiteral("Advanced"));
    auto* box = new QVBoxLayout(tabAdvanced);
    chkMouseWheelActivate = Named(new QCheckBox(QStringLiteral("Mouse wheel scrolls and activates window under cursor"),
                                                tabAdvanced),
                                  "chkMouseWheelActivate");
    chkBkvWantTabs = Named(new QCheckBox(QStringLiteral("Use the TAB key to insert tabs instead of navigating through "
                                                        "the program controls"),
                                         tabAdvanced),
                           "chkBkvWantTabs");
    lblBVRefLogic = Named(new QLabel(QStringLiteral("When following a verse reference, use:"), tabAdvanced),
                          "lblBVRefLogic");
    // Despite the chk in their names these two are radio buttons. They exclude each other because
    // they share tabAdvanced as parent, so another radio button put directly on this page would
    // join the group unless it gets a group of its own.
    chkBVReverseVRefLogic = Named(new QRadioButton(QStringLiteral("the Active Bible module to display the verse text, "
                                                                  "or the Default if CTRL or ALT is pressed"),
                                                   tabAdvanced),
                                  "chkBVReverseVRefLogic");
    chkBVNormalVRefLogic = Named(new QRadioButton(QStringLiteral("the Default Bible module to display the verse text, "
                                                                 "or the Active one if CTRL or ALT is pressed"),
                                                  tabAdvanced),
                                 "chkBVNormalVRefLogic");
    chkShowBibleViewHints = Named(new QCheckBox(QStringLiteral("Show hints when hovering over Bible view module tabs"),
                                                tabAdvanced),
                                  "chkShowBibleViewHints");
    chkShowBookViewHints = Named(new QCheckBox(QStringLiteral("Show hints when hovering over book view module tabs"),
                                               tabAdvanced),
                                 "chkShowBookViewHints");
    chkKeepFocusOnInputbox = Named(new QCheckBox(QStringLiteral("Keep the focus on the current input box after "
                                                                "pressing 'Enter' to execute command"),
                                                 tabAdvanced),
                                   "chkKeepFocusOnInputbox");
    for (QWidget* w : {static_cast<QWidget*>(chkMouseWheelActivate), static_cast<QWidget*>(chkBkvWantTabs),
                       static_cast<QWidget*>(lblBVRefLogic), static_cast<QWidget*>(chkBVReverseVRefLogic),
                       static_cast<QWidget*>(chkBVNormalVRefLogic), static_cast<QWidget*>(chkShowBibleViewHints),
                       static_cast<QWidget*>(chkShowBookViewHints), static_cast<QWidget*>(chkKeepFocusOnInputbox)})
        box->addWidget(w);
    box->addStretch(1);
}

// Ties the controls together after they are all built. Most rules run on a change made by code
// too; chkSaveOrder is the exception, as it listens for clicks only.
void TfrmClipViewOptions::WireRules()
{
    // `toggled`, so the rules run as well when the settings set the boxes.
    connect(chkAutoStart, &QCheckBox::toggled, chkAutoStartMinimized, &QWidget::setEnabled);
    // The waiting time and the mouse option mean something only when the window closes by itself.
    // Their values are kept while they are disabled.
    connect(chkAutoClose, &QCheckBox::toggled, this, [this](bool on) {
        edtSeconds->setEnabled(on);
        chkCancelOnMouse->setEnabled(on);
    });
    // This rule does not look at Loading. Code that ticks the box without wanting the question has
    // to set m_disableRuleDetached first.
    connect(chkDisable, &QCheckBox::toggled, this, &TfrmClipViewOptions::chkDisableToggled);
    connect(chkAutoSendBugReport, &QCheckBox::toggled, this, &TfrmClipViewOptions::chkAutoSendBugReportToggled);
    // Takes effect at once, without waiting for OK. The cast gives null when the application
    // object is of another class, and then nothing is changed.
    connect(chkShowHints, &QCheckBox::toggled, this, [](bool on) {
        if (auto* app = qobject_cast<TZvApplication*>(QCoreApplication::instance()))
            app->ShowHints = on;
    });
    // The Greek keyboard layout belongs to the desktop session: the choice is kept, and
    // switching it does nothing here.
    connect(chkSaveOrder, &QCheckBox::clicked, this, &TfrmClipViewOptions::chkSaveOrderClicked);
    connect(txtEmail, &QLineEdit::editingFinished, this, [this] {
        // When the keyboard leaves the box for another control; OK checks for itself and
        // Cancel checks nothing.
        QWidget* next = QApplication::focusWidget();
        // Pressing Enter in the box also ends the editing, but leaves the focus there, so it is
        // not checked at that point. A hidden dialog or one still loading is passed over as well,
        // since the user is not at work in it.
        if (!txtEmail->hasFocus() && isVisible() && !Loading && next != cmdOK && next != cmdCancel)
            ValidateEmail();
    });
    // Lets the frame tell the dialog when a cell editor opens or closes, which decides what Enter
    // and Esc do.
    fmBibles->OnEditing = [this](bool editing) { BibleListEditing(editing); };
}

// Asks for confirmation when monitoring is being switched off. Unticking the box needs none and
// returns at once.
void TfrmClipViewOptions::chkDisableToggled(bool checked)
{
    if (!checked || m_disableRuleDetached)
        return;
    // MB_DEFBUTTON2 makes No the default answer, so pressing Enter without reading leaves
    // monitoring on.
    const int answer = AppMessageBox(Translate("rc_confirm_disable_clip"),
                                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this);
    // Anything but a clear Yes takes the tick back, including closing the question without an
    // answer.
    if (answer != IDYES) {
        // Blocks all signals of the box, not just this handler, so nobody connected to toggled
        // hears that the tick was taken back. The blocker ends with this block.
        const QSignalBlocker block(chkDisable);
        chkDisable->setChecked(false);
    }
}

// The address and the description dialog are of use only when reports are sent, so they follow the
// box both ways. Their contents are kept.
void TfrmClipViewOptions::chkAutoSendBugReportToggled(bool checked)
{
    for (QWidget* w : {static_cast<QWidget*>(lblEmail), static_cast<QWidget*>(txtEmail),
                       static_cast<QWidget*>(chkErrorInfo)})
        w->setEnabled(checked);
    // The explanation is for a user who has just ticked the box. Loading a stored tick must not
    // open a message, though the controls above still have to be set then.
    if (checked && !Loading)
        AppMessageBox(Translate("rc_senderrors_info"), MB_OK | MB_ICONINFORMATION, this);
}

// Reordering is offered only while the order will be saved. Connected to clicked, this does not
// run when code sets the box, so such code has to set the two actions and the arrow itself.
void TfrmClipViewOptions::chkSaveOrderClicked(bool checked)
{
    fmBibles->actUp->setEnabled(checked);
    fmBibles->actDown->setEnabled(checked);
    arrowSaveOrder->setVisible(checked);
}

void TfrmClipViewOptions::BibleListEditing(bool editing)
{
    // Enter and Esc belong to the cell editor while it is open.
    m_editingList = editing;
    // Both flags have to go: without the default Enter no longer presses OK from elsewhere, and
    // without the automatic default OK cannot become the default again by getting the focus. Both
    // return when the editor closes.
    cmdOK->setDefault(!editing);
    cmdOK->setAutoDefault(!editing);
}

// QDialog calls this for Esc and when the window is closed, whereas the Cancel button goes
// straight to cmdCancelClick.
void TfrmClipViewOptions::reject()
{
    // While a cell is being edited the dialog stays open, so that Esc can end the editing without
    // throwing away the other changes on the pages.
    if (m_editingList)
        return;
    // Goes through the same handler as the button, so that Esc and Cancel cannot come to differ.
    // The base class reject is not called here, which leaves closing the dialog to that handler.
    cmdCancelClick();
}
