#pragma once
// The module properties dialog: the metadata and settings of one study module, its about
// text, links that look its attributes up on the maker's web site, and whole-module
// maintenance (prepare for distribution, detect verse references, convert to RTF, discard
// or keep the user's formatting, rebuild the subject index). Properties are written when
// the user presses OK, and only those the user changed; maintenance actions change the file
// at once, each inside one transaction that a failure rolls back.
//
// Files, one per responsibility:
//   TfrmModuleProperties.cpp         the pages and their controls, Execute and the reopen loop
//   TfrmModulePropertiesFill.cpp     filling from the module, the size text, the about text
//   TfrmModulePropertiesSave.cpp     OK: writing what changed; the user flag and its reopen
//   TfrmModulePropertiesLinks.cpp    the web-site links of the attributes and the update page
//   TfrmModulePropertiesActions.cpp  the actions list and the six maintenance actions
#include <map>
#include <QDate>
#include <QDialog>
#include <QLocale>
#include <QString>
#include <QUrl>
#include "TModule.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class TSpTbxFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class RvEditor;
class RvReader;
class RvStyleSheet;
class TfmReadingPlanProperties;

namespace ModuleProps {

// The size of a module file: "N bytes" below 1 KB, "N.N KB" below 1 MB, "N.N MB" below
// 1 GB, "N bytes" from there on, always followed by " (N bytes)" with the exact size;
// numbers in the locale's form. "n/a" for a negative size (the file cannot be read).
QString SizeText(qint64 bytes, const QLocale& locale = QLocale());
// What the language box's text stores: the code alone when the text is an item of the list
// ("heb - Hebrew"), else the text as typed.
QString LanguageToStore(const QString& text);
// The items of the language list: "code - English name" for every language of the table.
QStringList LanguageItems();
// The version date as stored ("2009-3-7": no leading zeros) and read back (null when the
// text is no date after 1900).
QByteArray VersionDateText(const QDate& date);
QDate ParseVersionDate(const QByteArray& text);
// The address of the maker's web site: `general`/`web.site.url` when it is an http or
// https address with a host, else the program's own site (IProgramWebSite of the run),
// else empty. With no site every web link of the dialog is hidden.
QString MakerWebSite();
// The attribute look-up ("/app/checkattr?name=<name>&value=<value>") and the update page
// of a module; the values are percent-encoded UTF-8. Invalid without a site.
QUrl AttrLink(const QString& site, const QString& name, const QString& value);
QUrl RequestIdLink(const QString& site);
QUrl UpdateLink(const QString& site, const QString& id, int major, int minor, const QString& title);
// An information text (HTML, RTF or plain text, told apart by looking at it) appended to
// the view, which is then laid out.
void LoadInfoText(RvReader& view, QByteArray text);

} // namespace ModuleProps

class TfrmModuleProperties : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog for the module until the user closes it for good: filled anew
    // before every showing, shown again while a confirmed change of the user flag asks for
    // it. Answers the closing button's result (Accepted after OK). Reopen is set afterwards.
    // The style sheet of the calling pane is accepted and not used.
    static int Execute(const TModulePtr& module, RvStyleSheet* styles = nullptr);
    static TfrmModuleProperties* EnsureCreated();
    static TfrmModuleProperties* Instance();
    static void FreeInstance();

    bool Reopen = false;
    TModulePtr Module() const { return m_module; }

    // ---- filling and saving ----
    void Fill(const TModulePtr& module);
    // OK: writes what changed; false (the dialog stays open) when a step failed.
    bool cmdOKClick();
    void chkUserClick();
    void chkCompressedClick();
    void optFontsClick();
    void chkTopicsFontClick();
    void chkTopicsFontSizeClick();
    void cmbTopicsFontSizeExit();
    void cmbLangChange();
    void cmdOpenFolderClick();

    // ---- actions ----
    enum TAction { acPrepare, acDetectAll, acConvertToRtf, acDeleteUserFormatting, acMakeFormattingPermanent,
                   acRecreateSubjectIndex };
    void cmbActionsChange();
    void cmdExecuteActionClick();
    void cmdPrepareClick(bool ctrlHeld);
    void cmdDetectAllVREFsClick(bool altHeld, bool partialContext);
    void cmdConvertToRtfClick();
    // Whether the entry's condition holds for the module; false with its refusal text.
    bool ActionAllowed(int action, QString& refusal) const;

    // ---- controls ----
    QTabWidget* Properties = nullptr;
    QWidget* tabProperties = nullptr;
    QWidget* tabSettings = nullptr;
    QWidget* tabReadingPlan = nullptr;
    QWidget* tabAbout = nullptr;
    QScrollArea* scroll = nullptr;
    QScrollArea* scrollSettings = nullptr;
    QGroupBox* grpGeneral = nullptr;
    QGroupBox* grpSystem = nullptr;
    QGroupBox* grpElectronic = nullptr;
    QGroupBox* groupGeneral = nullptr;
    QGroupBox* groupActions = nullptr;
    QGroupBox* groupFonts = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtAbbrev = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QLineEdit* txtTitleEnglish = nullptr;
    QComboBox* cmbLang = nullptr;
    QLabel* lblCheckLang = nullptr;
    QSpinBox* edtVersionMajor = nullptr;
    QSpinBox* edtVersionMinor = nullptr;
    QLabel* lblVersionHelp = nullptr;
    QDateEdit* dateVersion = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLabel* lblCheckAuthor = nullptr;
    QLineEdit* txtPublishDate = nullptr;
    QLineEdit* txtPublisher = nullptr;
    QLineEdit* txtISBN = nullptr;
    QLabel* lblCheckForUpdate = nullptr;
    QLineEdit* txtType = nullptr;
    QLabel* lblTypes = nullptr;  // hidden: the translated kind names
    QLineEdit* txtContentType = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* lblReqID = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdOpenFolder = nullptr;
    QLineEdit* txtSize = nullptr;
    QLineEdit* txtCategories = nullptr;
    QLabel* lblCheckCategories = nullptr;
    QLineEdit* txtKeywords = nullptr;
    QLabel* lblCheckKeywords = nullptr;
    QLineEdit* txtCreator = nullptr;
    QLineEdit* txtContributors = nullptr;
    QLineEdit* txtSource = nullptr;
    QPlainTextEdit* txtEditorialComments = nullptr;
    QLineEdit* txtStatus = nullptr;
    QCheckBox* chkUser = nullptr;
    QCheckBox* chkStrongs = nullptr;
    QCheckBox* chkMorph = nullptr;
    QCheckBox* chkCompressed = nullptr;
    QCheckBox* chkCompressSD = nullptr;
    QCheckBox* chkShowHiddenTopics = nullptr;
    QCheckBox* chkR2L = nullptr;
    QCheckBox* chkAutosizeImages = nullptr;
    QComboBox* cmbActions = nullptr;
    QPushButton* cmdExecuteAction = nullptr;
    QLabel* lblFontsReader = nullptr;
    QRadioButton* optFontsMod = nullptr;
    QRadioButton* optFontsDef = nullptr;
    QLabel* lblFontsSub = nullptr;
    QPlainTextEdit* memoFonts = nullptr;
    QCheckBox* chkTopicsFont = nullptr;
    TSpTbxFontComboBox* cmbTopicsFont = nullptr;
    QCheckBox* chkTopicsFontSize = nullptr;
    QComboBox* cmbTopicsFontSize = nullptr;
    TfmReadingPlanProperties* fmRP = nullptr;
    RvEditor* reader = nullptr;   // the about text
    RvEditor* reader2 = nullptr;  // hidden: topics pass through it in the actions
    QLabel* lblResize = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The link targets as the labels now hold them (invalid while hidden).
    QUrl LinkTarget(const QLabel* label) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TfrmModuleProperties();
    void CreatePropertiesPage();
    void CreateSettingsPage();
    void CreateOtherPages();
    void CreateLinks();
    QLabel* MakeLink(const char* name, const QString& text);
    void SetLink(QLabel* label, const QUrl& target);
    void RefreshAttrLinks();
    void ApplyEditability(bool editable);
    void ApplyUserFlagToFonts();
    void FillAbout();
    void SaveFonts();
    void SaveCompression();
    // Detect-all and convert-to-RTF share the pass over the topics.
    void ReloadModuleTopics();

    TModulePtr m_module;
    QString m_captionTemplate;
    QDate m_shownDate;          // the version date as filled; written only when changed
    QString m_shownLang;        // the language text as filled
    bool m_aboutFilled = false;
    bool m_userClickRunning = false;
    std::map<const QLabel*, QUrl> m_links;
};
