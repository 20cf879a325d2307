// The module properties dialog: its pages and controls, Execute and the loop that shows the
// dialog again after a confirmed change of the user flag.
#include "TfrmModuleProperties.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "IStudyPaneQuestions.h"
#include "RvEditor.h"
#include "TLangManager.h"
#include "zvLanguage.h"
#include "TReadingPlan.h"
#include "TdataMod.h"
#include "TfmReadingPlanProperties.h"
#include "TfrmWait.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvSafeOpener.h"
#include "zvSpTbxFontComboBox.h"
#include "zvTopicDialogs.h"

namespace {

// Null until EnsureCreated first makes the dialog, and null again after FreeInstance. The dialog
// is built without a parent widget, so no Qt parent deletes it; FreeInstance is what ends its
// life.
TfrmModuleProperties* g_instance = nullptr;

// A read-only edit, unlike a disabled one, still lets the user select and copy its text, which
// suits values such as the file name.
QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

// The box is exactly as tall as the wanted number of text lines plus 12 pixels for frame and
// margins: with a line spacing of 16, three lines give 3 * 16 + 12 = 60. The height is fixed from
// the font in force now and does not follow a later font change. Tab moves on to the next control
// instead of entering a tab character.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, int lines)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 12);
    return memo;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QSpinBox* MakeVersionEdit(QWidget* parent, const char* name)
{
    // Changed by the arrows only: typing a version is not offered.
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // Values outside the range are clamped by the spin box, so setting 10000 would show 9999.
    spin->setRange(-1, 9999);
    // Only the inner line edit is made read-only. Calling setReadOnly on the spin box itself would
    // also stop the arrows from stepping.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return spin;
}

// A row of a field and the link beside it.
QWidget* WithLink(QWidget* field, QLabel* link)
{
    // The row takes over the field's parent, so this must be read before the field is moved into
    // the row below. The field has the stretch and takes the spare width; a hidden link takes no
    // space in the layout, and the field then fills the whole row.
    auto* row = new QWidget(field->parentWidget());
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    box->addWidget(field, 1);
    link->setParent(row);
    box->addWidget(link);
    return row;
}

} // namespace

// The factory is a lambda inside a static member function, which is what lets it reach the private
// constructor. The dialog made here is reused for every module, so nothing specific to one module
// belongs in the constructor.
TfrmModuleProperties* TfrmModuleProperties::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmModuleProperties; });
}

// Does not create the dialog: the answer is null before the first use and after FreeInstance, so
// callers have to check it.
TfrmModuleProperties* TfrmModuleProperties::Instance()
{
    return g_instance;
}

// Resetting the pointer keeps Instance from handing out a deleted dialog and makes a second call
// harmless, since deleting null does nothing. It must not run while Execute is in progress,
// because Execute goes on using the dialog after each showing.
void TfrmModuleProperties::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// A null module is refused before the dialog is even created, and Reopen is then left as it was.
// Otherwise each pass fills and shows the dialog, and the last showing decides the result: if the
// first ends with Reopen set and the second with OK, the answer is Accepted. The loop ends only if
// Reopen is false after a showing. Nothing here clears it, and the previous Execute left it true,
// so Fill has to reset it or a plain close would bring the dialog back endlessly.
int TfrmModuleProperties::Execute(const TModulePtr& module, RvStyleSheet*)
{
    if (!module)
        return QDialog::Rejected;
    TfrmModuleProperties* dialog = EnsureCreated();
    int result = QDialog::Rejected;
    do {
        // Events still queued, from the caller or from the showing that has just closed, are
        // handled before the fields are filled again.
        QApplication::processEvents();
        dialog->Fill(module);
        result = RunStudyPaneDialog(*dialog);
    } while (dialog->Reopen);
    // Closed for good: the caller finds the flag set until the next filling.
    dialog->Reopen = true;
    return result;
}

// Builds the controls once; the module's values arrive later through Fill. The tab widget must
// exist before the page methods, which add their tabs to it in the order of the calls, and
// CreateLinks comes after them because the link labels are made with the pages.
TfrmModuleProperties::TfrmModuleProperties()
{
    setObjectName(QStringLiteral("frmModuleProperties"));
    // The %s is not filled in here. It stays in the caption as a placeholder and is saved with it
    // in m_captionTemplate at the end of the constructor.
    setWindowTitle(QStringLiteral("[ %s ]: module properties"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(562, 569);

    Properties = new QTabWidget(this);
    Properties->setObjectName(QStringLiteral("Properties"));
    CreatePropertiesPage();
    CreateSettingsPage();
    CreateOtherPages();
    CreateLinks();

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    lblResize = FormUtils::MakeLabel(bottom, "lblResize",
                                     QStringLiteral("You may resize this dialog to read the 'About' information."));
    cmdOK = FormUtils::MakeButton(bottom, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(bottom, "cmdCancel", QStringLiteral("Cancel"));
    // Enter in a one-line field therefore acts as OK and goes through the same saving step as a
    // click.
    cmdOK->setDefault(true);
    row->addWidget(lblResize, 1);
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Properties, 1);
    layout->addWidget(bottom);

    // The dialog is accepted only after cmdOKClick has written the changes. When that answers
    // false the dialog stays open with the user's entries still in it. Cancel goes straight to
    // reject and saves nothing.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (cmdOKClick())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Scaling and translation are handed the whole form, so every control must exist by now; one
    // added after this point would miss both. Without a language manager the English texts set
    // above remain. The caption has to be read last, since translation may replace it.
    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
    // The translated caption is the template of every module's caption.
    m_captionTemplate = windowTitle();
}

void TfrmModuleProperties::CreatePropertiesPage()
{
    // Made without a parent because addTab takes ownership of the page, just as the scroll area
    // takes ownership of its inner widget.
    tabProperties = new QWidget;
    tabProperties->setObjectName(QStringLiteral("tabProperties"));
    Properties->addTab(tabProperties, QStringLiteral("Properties"));
    scroll = new QScrollArea(tabProperties);
    scroll->setObjectName(QStringLiteral("scroll"));
    // Lets the inner page follow the width of the visible area. Otherwise it would keep its own
    // size and the fields would not grow with the dialog.
    scroll->setWidgetResizable(true);
    auto* pageBox = new QVBoxLayout(tabProperties);
    pageBox->addWidget(scroll);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    // The inner widget already has its layout at this point. QScrollArea requires that order: with
    // a layout added after setWidget the content would not become visible.
    scroll->setWidget(inner);

    grpGeneral = new QGroupBox(QStringLiteral("General properties and information"), inner);
    grpGeneral->setObjectName(QStringLiteral("grpGeneral"));
    auto* general = new QFormLayout(grpGeneral);
    txtTitle = MakeEdit(grpGeneral, "txtTitle");
    txtAbbrev = MakeEdit(grpGeneral, "txtAbbrev");
    txtDescription = MakeMemo(grpGeneral, "txtDescription", 3);
    txtTitleEnglish = MakeEdit(grpGeneral, "txtTitleEnglish");
    cmbLang = new QComboBox(grpGeneral);
    cmbLang->setObjectName(QStringLiteral("cmbLang"));
    cmbLang->setEditable(true);
    // The user may type a language that is not listed, and Enter does not add it to the list. By
    // the rule of LanguageToStore the item "heb - Hebrew" is stored as "heb", while other text is
    // stored as typed.
    cmbLang->setInsertPolicy(QComboBox::NoInsert);
    cmbLang->addItems(ModuleProps::LanguageItems());
    // The link labels are made without naming a place for them; WithLink, or addRow for the update
    // link, moves each into its row further down.
    lblCheckLang = MakeLink("lblCheckLang", QStringLiteral("ISO 639-2"));
    edtVersionMajor = MakeVersionEdit(grpGeneral, "edtVersionMajor");
    edtVersionMinor = MakeVersionEdit(grpGeneral, "edtVersionMinor");
    lblVersionHelp = FormUtils::MakeLabel(grpGeneral, "lblVersionHelp", QStringLiteral("(major-minor)"));
    auto* versions = new QWidget(grpGeneral);
    auto* versionRow = new QHBoxLayout(versions);
    versionRow->setContentsMargins(0, 0, 0, 0);
    edtVersionMajor->setParent(versions);
    edtVersionMinor->setParent(versions);
    lblVersionHelp->setParent(versions);
    versionRow->addWidget(edtVersionMajor);
    versionRow->addWidget(edtVersionMinor);
    versionRow->addWidget(lblVersionHelp, 1);
    dateVersion = new QDateEdit(grpGeneral);
    dateVersion->setObjectName(QStringLiteral("dateVersion"));
    dateVersion->setCalendarPopup(true);
    // This is the display form only: a date shown as "7 March 2009" is stored as "2009-3-7" by
    // VersionDateText.
    dateVersion->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    txtAuthor = MakeEdit(grpGeneral, "txtAuthor");
    lblCheckAuthor = MakeLink("lblCheckAuthor", QStringLiteral("Check author name"));
    txtPublishDate = MakeEdit(grpGeneral, "txtPublishDate");
    txtPublisher = MakeEdit(grpGeneral, "txtPublisher");
    txtISBN = MakeEdit(grpGeneral, "txtISBN");
    lblCheckForUpdate = MakeLink("lblCheckForUpdate", QStringLiteral("Check for updates on module"));
    general->addRow(QStringLiteral("Title:"), txtTitle);
    general->addRow(QStringLiteral("Abbreviation:"), txtAbbrev);
    general->addRow(QStringLiteral("Description:"), txtDescription);
    general->addRow(QStringLiteral("English title:"), txtTitleEnglish);
    general->addRow(QStringLiteral("Language:"), WithLink(cmbLang, lblCheckLang));
    general->addRow(QStringLiteral("Version:"), versions);
    general->addRow(QStringLiteral("Version date:"), dateVersion);
    general->addRow(QStringLiteral("Author:"), WithLink(txtAuthor, lblCheckAuthor));
    general->addRow(QStringLiteral("Publish date:"), txtPublishDate);
    general->addRow(QStringLiteral("Publisher:"), txtPublisher);
    general->addRow(QStringLiteral("ISBN:"), txtISBN);
    general->addRow(QString(), lblCheckForUpdate);
    column->addWidget(grpGeneral);

    grpSystem = new QGroupBox(QStringLiteral("System properties"), inner);
    grpSystem->setObjectName(QStringLiteral("grpSystem"));
    auto* system = new QFormLayout(grpSystem);
    txtType = MakeEdit(grpSystem, "txtType", true);
    lblTypes = FormUtils::MakeLabel(grpSystem, "lblTypes",
                                    QStringLiteral("General Book,Dictionary,Commentary,Map/Media,Reading Plan"));
    // The label only carries the kind names, so that they sit among the form's controls as one
    // comma-separated text. It is in no layout and, if it were visible, would be drawn over the
    // corner of the group.
    lblTypes->hide();
    txtContentType = MakeEdit(grpSystem, "txtContentType", true);
    txtID = MakeEdit(grpSystem, "txtID");
    lblReqID = MakeLink("lblReqID", QStringLiteral("Request official identifier"));
    txtFileName = MakeEdit(grpSystem, "txtFileName", true);
    cmdOpenFolder = FormUtils::MakeButton(grpSystem, "cmdOpenFolder", QStringLiteral("..."));
    cmdOpenFolder->setFixedWidth(28);
    auto* fileRow = new QWidget(grpSystem);
    auto* fileBox = new QHBoxLayout(fileRow);
    fileBox->setContentsMargins(0, 0, 0, 0);
    txtFileName->setParent(fileRow);
    cmdOpenFolder->setParent(fileRow);
    fileBox->addWidget(txtFileName, 1);
    fileBox->addWidget(cmdOpenFolder);
    txtSize = MakeEdit(grpSystem, "txtSize", true);
    txtCategories = MakeEdit(grpSystem, "txtCategories");
    lblCheckCategories = MakeLink("lblCheckCategories", QStringLiteral("Check category"));
    txtKeywords = MakeEdit(grpSystem, "txtKeywords");
    lblCheckKeywords = MakeLink("lblCheckKeywords", QStringLiteral("Check keywords"));
    system->addRow(QStringLiteral("Type:"), txtType);
    system->addRow(QStringLiteral("Content type:"), txtContentType);
    system->addRow(QStringLiteral("Identifier:"), WithLink(txtID, lblReqID));
    system->addRow(QStringLiteral("File name:"), fileRow);
    system->addRow(QStringLiteral("Size:"), txtSize);
    system->addRow(QStringLiteral("Categories:"), WithLink(txtCategories, lblCheckCategories));
    system->addRow(QStringLiteral("Keywords:"), WithLink(txtKeywords, lblCheckKeywords));
    column->addWidget(grpSystem);

    grpElectronic = new QGroupBox(QStringLiteral("Electronic text module properties"), inner);
    grpElectronic->setObjectName(QStringLiteral("grpElectronic"));
    auto* electronic = new QFormLayout(grpElectronic);
    txtCreator = MakeEdit(grpElectronic, "txtCreator");
    txtContributors = MakeEdit(grpElectronic, "txtContributors");
    txtSource = MakeEdit(grpElectronic, "txtSource");
    txtEditorialComments = MakeMemo(grpElectronic, "txtEditorialComments", 3);
    txtStatus = MakeEdit(grpElectronic, "txtStatus");
    electronic->addRow(QStringLiteral("Creator:"), txtCreator);
    electronic->addRow(QStringLiteral("Contributors:"), txtContributors);
    electronic->addRow(QStringLiteral("Source:"), txtSource);
    electronic->addRow(QStringLiteral("Editorial comments:"), txtEditorialComments);
    electronic->addRow(QStringLiteral("Status:"), txtStatus);
    column->addWidget(grpElectronic);
    column->addStretch();

    // Connected after the language list is filled, because adding the first items selects one and
    // would run the handler in the middle of construction. These signals also fire when code sets
    // the text, not just on typing, so the attribute links are refreshed while a module is being
    // filled in as well.
    connect(cmbLang, &QComboBox::currentTextChanged, this, [this] { cmbLangChange(); });
    connect(txtAuthor, &QLineEdit::textChanged, this, [this] { RefreshAttrLinks(); });
    connect(txtCategories, &QLineEdit::textChanged, this, [this] { RefreshAttrLinks(); });
    connect(txtKeywords, &QLineEdit::textChanged, this, [this] { RefreshAttrLinks(); });
    connect(cmdOpenFolder, &QPushButton::clicked, this, [this] { cmdOpenFolderClick(); });
}

void TfrmModuleProperties::CreateSettingsPage()
{
    tabSettings = new QWidget;
    tabSettings->setObjectName(QStringLiteral("tabSettings"));
    Properties->addTab(tabSettings, QStringLiteral("Settings/Actions"));
    scrollSettings = new QScrollArea(tabSettings);
    scrollSettings->setObjectName(QStringLiteral("scrollSettings"));
    scrollSettings->setWidgetResizable(true);
    auto* pageBox = new QVBoxLayout(tabSettings);
    pageBox->addWidget(scrollSettings);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    scrollSettings->setWidget(inner);

    groupGeneral = new QGroupBox(QStringLiteral("General"), inner);
    groupGeneral->setObjectName(QStringLiteral("groupGeneral"));
    auto* general = new QVBoxLayout(groupGeneral);
    chkUser = MakeCheck(groupGeneral, "chkUser", QStringLiteral("User module (can be edited)"));
    chkStrongs = MakeCheck(groupGeneral, "chkStrongs", QStringLiteral("Contains Strong's definitions"));
    chkMorph = MakeCheck(groupGeneral, "chkMorph", QStringLiteral("Contains morphological codes"));
    // A disabled box ignores clicks but can still be checked from code, so these two can show a
    // state that the user does not set here.
    chkStrongs->setEnabled(false);
    chkMorph->setEnabled(false);
    chkCompressed = MakeCheck(groupGeneral, "chkCompressed", QStringLiteral("Module is compressed (to save disk space)"));
    chkCompressSD = MakeCheck(groupGeneral, "chkCompressSD",
                              QStringLiteral("Compress also search data (will result in slower searches)"));
    chkShowHiddenTopics = MakeCheck(groupGeneral, "chkShowHiddenTopics", QStringLiteral("Show hidden topics"));
    chkR2L = MakeCheck(groupGeneral, "chkR2L", QStringLiteral("Module uses right-to-left alignment"));
    chkAutosizeImages = MakeCheck(groupGeneral, "chkAutosizeImages", QStringLiteral("Allow auto-resizing of images"));
    for (QCheckBox* box : {chkUser, chkStrongs, chkMorph, chkCompressed, chkCompressSD, chkShowHiddenTopics, chkR2L,
                           chkAutosizeImages})
        general->addWidget(box);
    column->addWidget(groupGeneral);

    groupActions = new QGroupBox(QStringLiteral("Actions"), inner);
    groupActions->setObjectName(QStringLiteral("groupActions"));
    auto* actions = new QHBoxLayout(groupActions);
    cmbActions = new QComboBox(groupActions);
    cmbActions->setObjectName(QStringLiteral("cmbActions"));
    // The entries stand in the order of TAction, from acPrepare (0) to acRecreateSubjectIndex (5),
    // so a row number and an action value agree. Insert, remove or move an entry only together
    // with its enum value.
    cmbActions->addItems(
        {QStringLiteral("Prepare module for distribution..."),
         QStringLiteral("Detect all verse references... (hold ALT to overwrite existing ones, CTRL+SHIFT for using "
                        "current commentary entry for partial refs)"),
         QStringLiteral("Convert module content to rtf..."),
         QStringLiteral("Delete all user formatting from non-user module..."),
         QStringLiteral("Make permanent all user formatting from non-user module..."),
         QStringLiteral("Recreate the search index for subjects...")});
    // Bases the width on 30 characters instead of the longest entry. The text about verse
    // references would otherwise force the whole page to be very wide.
    cmbActions->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbActions->setMinimumContentsLength(30);
    cmdExecuteAction = FormUtils::MakeButton(groupActions, "cmdExecuteAction", QStringLiteral("Execute"));
    actions->addWidget(cmbActions, 1);
    actions->addWidget(cmdExecuteAction);
    column->addWidget(groupActions);

    groupFonts = new QGroupBox(QStringLiteral("Fonts (default fonts will be applied only to non-user modules)"), inner);
    groupFonts->setObjectName(QStringLiteral("groupFonts"));
    auto* fonts = new QVBoxLayout(groupFonts);
    lblFontsReader = FormUtils::MakeLabel(groupFonts, "lblFontsReader", QStringLiteral("Reader fonts:"));
    // Both radio buttons have the same parent, which is enough for Qt to let only one of them be
    // checked at a time.
    optFontsMod = new QRadioButton(QStringLiteral("Use the fonts that are defined in the module"), groupFonts);
    optFontsMod->setObjectName(QStringLiteral("optFontsMod"));
    optFontsDef = new QRadioButton(QStringLiteral("Use the default Book View fonts"), groupFonts);
    optFontsDef->setObjectName(QStringLiteral("optFontsDef"));
    lblFontsSub = FormUtils::MakeLabel(
        groupFonts, "lblFontsSub",
        QStringLiteral("Do not substitute the following fonts (separate multiple fonts with comma):"), true);
    memoFonts = MakeMemo(groupFonts, "memoFonts", 2);
    chkTopicsFont = MakeCheck(groupFonts, "chkTopicsFont", QStringLiteral("Use custom font:"));
    cmbTopicsFont = new TSpTbxFontComboBox(groupFonts);
    cmbTopicsFont->setObjectName(QStringLiteral("cmbTopicsFont"));
    chkTopicsFontSize = MakeCheck(groupFonts, "chkTopicsFontSize", QStringLiteral("Use custom font size:"));
    cmbTopicsFontSize = new QComboBox(groupFonts);
    cmbTopicsFontSize->setObjectName(QStringLiteral("cmbTopicsFontSize"));
    // Sizes between the listed ones, such as 13, can be typed; they are not added to the list.
    cmbTopicsFontSize->setEditable(true);
    cmbTopicsFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        cmbTopicsFontSize->addItem(QString::number(size));
    // There are 16 sizes, so the open list shows them all without scrolling. Raise this number
    // when adding a size.
    cmbTopicsFontSize->setMaxVisibleItems(16);
    // Typed text is dealt with when the box loses the focus: eventFilter then calls
    // cmbTopicsFontSizeExit.
    cmbTopicsFontSize->installEventFilter(this);
    fonts->addWidget(lblFontsReader);
    fonts->addWidget(optFontsMod);
    fonts->addWidget(optFontsDef);
    fonts->addWidget(lblFontsSub);
    fonts->addWidget(memoFonts);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(chkTopicsFont);
    fontRow->addWidget(cmbTopicsFont, 1);
    fonts->addLayout(fontRow);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(chkTopicsFontSize);
    sizeRow->addWidget(cmbTopicsFontSize);
    sizeRow->addStretch();
    fonts->addLayout(sizeRow);
    column->addWidget(groupFonts);
    column->addStretch();

    // The choice of signal matters. clicked comes only from a user's click, so setting chkUser
    // from code does not start the handling of a changed user flag. toggled, used for the boxes
    // below, also fires on changes made by code and so keeps dependent controls in step. It fires
    // only on a real change: unchecking a box that is already unchecked calls no handler.
    connect(chkUser, &QCheckBox::clicked, this, [this] { chkUserClick(); });
    connect(chkCompressed, &QCheckBox::toggled, this, [this] { chkCompressedClick(); });
    // Switching from one choice to the other toggles both buttons, so optFontsClick runs twice,
    // the first time possibly before both have their final state. It must therefore tolerate being
    // repeated.
    connect(optFontsMod, &QRadioButton::toggled, this, [this] { optFontsClick(); });
    connect(optFontsDef, &QRadioButton::toggled, this, [this] { optFontsClick(); });
    connect(chkTopicsFont, &QCheckBox::toggled, this, [this] { chkTopicsFontClick(); });
    connect(chkTopicsFontSize, &QCheckBox::toggled, this, [this] { chkTopicsFontSizeClick(); });
    // activated comes only from the user's choice, and also when the same entry is picked again.
    connect(cmbActions, &QComboBox::activated, this, [this] { cmbActionsChange(); });
    connect(cmdExecuteAction, &QPushButton::clicked, this, [this] { cmdExecuteActionClick(); });
}

// Adds the reading plan and about tabs for every module, whatever its kind. showEvent later
// decides which tabs are visible.
void TfrmModuleProperties::CreateOtherPages()
{
    tabReadingPlan = new QWidget;
    tabReadingPlan->setObjectName(QStringLiteral("tabReadingPlan"));
    auto* planBox = new QVBoxLayout(tabReadingPlan);
    fmRP = new TfmReadingPlanProperties(tabReadingPlan);
    fmRP->setObjectName(QStringLiteral("fmRP"));
    planBox->addWidget(fmRP);
    Properties->addTab(tabReadingPlan, QStringLiteral("Reading Plan"));

    tabAbout = new QWidget;
    tabAbout->setObjectName(QStringLiteral("tabAbout"));
    auto* aboutBox = new QVBoxLayout(tabAbout);
    reader = new RvEditor(tabAbout);
    reader->setObjectName(QStringLiteral("reader"));
    reader->CtrlToJump = true;
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    // Lets eventFilter see Ctrl+A before the about view handles the key itself.
    reader->installEventFilter(this);
    aboutBox->addWidget(reader);
    Properties->addTab(tabAbout, QStringLiteral("About"));

    // The actions' topics pass through here; it is never shown.
    reader2 = new RvEditor(this);
    reader2->setObjectName(QStringLiteral("reader2"));
    reader2->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    // The editor is a direct child of the dialog and in no layout, so it would otherwise appear on
    // top of the tabs.
    reader2->hide();
}

// Serves three kinds of watched control: the about view, the link labels and the font size box.
// Only Ctrl+A is swallowed; the other events are acted on and then passed to the base class, so
// the controls still receive them.
bool TfrmModuleProperties::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == reader && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The modifiers are compared for equality, so Ctrl+Shift+A is not taken here and goes on
        // to the view.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            reader->selectAll();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // For a watched object that is not a label the cast gives null, which matches no entry. An
        // invalid address marks a link that is hidden at present, so nothing is opened for it.
        // FullyEncoded keeps the percent-encoding of the values: a space in an author's name
        // leaves as %20 and not as a bare space.
        if (const auto it = m_links.find(qobject_cast<QLabel*>(watched)); it != m_links.end() && it->second.isValid())
            SafeOpener::OpenExternal(it->second.toString(QUrl::FullyEncoded));
    }
    if (watched == cmbTopicsFontSize && e->type() == QEvent::FocusOut)
        cmbTopicsFontSizeExit();
    return QDialog::eventFilter(watched, e);
}

// The same dialog serves every kind of module, so the tabs are chosen anew at each showing: a
// reading plan gets the Reading Plan tab and no Settings/Actions tab, other modules the reverse. A
// dialog shown before any Fill has no module and is treated as not being a plan.
void TfrmModuleProperties::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const bool plan = m_module && m_module->GetKind() == mkReadingPlan;
    // Tabs are looked up by their page, not by a fixed number, so adding or moving a tab does not
    // break this.
    Properties->setTabVisible(Properties->indexOf(tabSettings), !plan);
    Properties->setTabVisible(Properties->indexOf(tabReadingPlan), plan);
    if (plan)
        fmRP->LoadPlan(dynamic_cast<TReadingPlan*>(m_module.get()));
    TopicDialogs::CentreOnMainForm(this);
}

// Runs however the dialog is closed, including before Execute shows it again, so a wait window
// left over from an action does not outlast it. Instance may answer null, in which case there is
// nothing to hide.
void TfrmModuleProperties::hideEvent(QHideEvent* e)
{
    if (TfrmWait* wait = TfrmWait::Instance())
        wait->HideWait();
    QDialog::hideEvent(e);
}
