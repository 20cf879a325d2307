#pragma once
// The Preferences dialog: the program-wide settings. Start-up with the desktop session and
// the tray, the update check and error reports, the clipboard verse viewer, which Bibles
// show and how they are titled, ordered and lettered, the default Greek, Hebrew and
// book-view fonts, spelling (its page hidden while no engine is linked) and some
// behaviours of the panes. Made once on first use and kept; every showing fills the
// controls from config.ini (sections `general` and `clipview`, the Bibles' own sections
// and the autostart entry on disk), and only OK writes, then tells the main window so
// that the change takes effect at once.
#include <QDialog>
#include <QPointer>
#include <functional>
#include "TVolume.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSizeGrip;
class QSpinBox;
class QTabWidget;
class QTreeView;
class TMainReaderForm;
class TSpTbxFontComboBox;
class TSpellDctsModel;
class TVolumeManager;
class TZvColorButton;
class TfmBibleTexts;

class TfrmClipViewOptions : public QDialog {
    Q_OBJECT
public:
    // The one dialog, made (with the busy cursor) when it does not exist yet.
    static TfrmClipViewOptions* EnsureCreated(TVolumeManager* volumes, TMainReaderForm* mainForm);
    static TfrmClipViewOptions* Existing();
    static void FreeInstance();

    TfrmClipViewOptions(TVolumeManager* volumes, TMainReaderForm* mainForm, QWidget* parent = nullptr);
    ~TfrmClipViewOptions() override;

    // The Bible the "Bible texts" page selects when the dialog opens on it.
    void SetInitialBible(TVolume* bible) { InitialBible = bible; }
    // Makes the page active for the next showing (tabClip, tabTexts, ...).
    void SetActivePage(QWidget* page);
    // Shows the dialog modally; true after a successful OK.
    bool ShowModal();

    // Fills every control from the settings (also what Cancel does).
    void LoadSettings();
    // Writes every control's setting, in the order the program's readers expect.
    void SaveSettings();
    // The e-mail box, trimmed: empty or an address; shows the message and keeps the
    // keyboard in the box when not.
    bool ValidateEmail();
    // OK: refuses with no Bible checked or a bad e-mail, else saves, tells the main
    // window and closes with Accepted.
    void cmdOKClick();
    void cmdCancelClick();

    TVolume* InitialBible = nullptr;
    bool BiblesChanged = false;
    bool Loading = false;

    QTabWidget* pages = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabClip = nullptr;
    QWidget* tabTexts = nullptr;
    QWidget* tabFonts = nullptr;
    QWidget* tabProofing = nullptr;
    QWidget* tabAdvanced = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QSizeGrip* SizeGrip1 = nullptr;

    // General
    QCheckBox* chkAutoStart = nullptr;
    QCheckBox* chkAutoStartMinimized = nullptr;
    QCheckBox* chkTrayIcon = nullptr;
    QCheckBox* chkAutoUpdateApp = nullptr;
    QCheckBox* chkGrkKeyb = nullptr;  // kept, never shown: the layout belongs to the desktop
    QCheckBox* chkShowHints = nullptr;
    QCheckBox* chkUseAllModsInCompact = nullptr;
    QCheckBox* chkAutoSendBugReport = nullptr;
    QCheckBox* chkErrorInfo = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* txtEmail = nullptr;
    // Clipboard monitoring
    QLabel* lblVol = nullptr;
    QComboBox* cmbVol = nullptr;
    QLabel* lblMaxSize = nullptr;
    QSpinBox* edtMaxSize = nullptr;
    QLabel* lblPlacement = nullptr;
    QComboBox* cmbPlacement = nullptr;
    QCheckBox* chkAutoClose = nullptr;
    QSpinBox* edtSeconds = nullptr;
    QLabel* lblSeconds = nullptr;
    QCheckBox* chkCancelOnMouse = nullptr;
    QCheckBox* chkCloseOnMouse = nullptr;
    QCheckBox* chkDisable = nullptr;
    QCheckBox* chkRegisterHotKey = nullptr;
    QCheckBox* chkDisableCMTemporarily = nullptr;
    // Bible texts
    TfmBibleTexts* fmBibles = nullptr;
    QCheckBox* chkSaveOrder = nullptr;
    QLabel* arrowSaveOrder = nullptr;
    // Fonts
    QLabel* lblGreekFont = nullptr;
    TSpTbxFontComboBox* cmbGreekFont = nullptr;
    QLabel* lblHebrewFont = nullptr;
    TSpTbxFontComboBox* cmbHebrewFont = nullptr;
    QLabel* lblStudyFont = nullptr;
    TSpTbxFontComboBox* cmbStudyFont = nullptr;
    // Proofing
    QLabel* lblSpellDisabled = nullptr;
    QCheckBox* chkLiveSpelling = nullptr;
    QCheckBox* chkSpellIgnoreUppercase = nullptr;
    QCheckBox* chkSpellIgnoreLinks = nullptr;
    QCheckBox* chkSpellIgnoreWordsWithNumber = nullptr;
    QLabel* lblSpellUnderline = nullptr;
    TZvColorButton* clrSpellUnderline = nullptr;
    QTreeView* lstSpellDcts = nullptr;
    QLabel* lblSpellDctsLink = nullptr;
    QLabel* lblCustomSpellDct = nullptr;
    QLineEdit* txtCustomSpellDct = nullptr;
    QPushButton* cmdOpenFolder = nullptr;
    // Advanced
    QCheckBox* chkMouseWheelActivate = nullptr;
    QCheckBox* chkBkvWantTabs = nullptr;
    QLabel* lblBVRefLogic = nullptr;
    QRadioButton* chkBVReverseVRefLogic = nullptr;
    QRadioButton* chkBVNormalVRefLogic = nullptr;
    QCheckBox* chkShowBibleViewHints = nullptr;
    QCheckBox* chkShowBookViewHints = nullptr;
    QCheckBox* chkKeepFocusOnInputbox = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void BuildGeneralPage();
    void BuildClipPage();
    void BuildTextsPage();
    void BuildFontsPage();
    void BuildProofingPage();
    void BuildAdvancedPage();
    void WireRules();
    void FormShow();
    void RefillBibleBox();
    void LoadAutoStart();
    void SaveAutoStart();
    void LoadDictionaries();
    void SaveDictionaries();
    void SaveBibles();
    void ApplyToMainWindow(bool trayWanted);
    void chkDisableToggled(bool checked);
    void chkAutoSendBugReportToggled(bool checked);
    void chkSaveOrderClicked(bool checked);
    void BibleListEditing(bool editing);
    TVolumes VisibleBibles() const;

    TVolumeManager* m_volumes;
    QPointer<TMainReaderForm> m_main;
    TSpellDctsModel* m_dctsModel = nullptr;
    QWidget* m_nextPage = nullptr;
    bool m_disableRuleDetached = false;
    bool m_editingList = false;
};
