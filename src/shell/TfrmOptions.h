#pragma once
// "Bible view options": the modal dialog that edits how one Bible pane shows its text
// (fonts, colours, headings, notes, Strong's numbers, commentaries, lookups). The settings
// live in the pane's own section of config.ini (`IniSection`; "general" when empty); the
// dialog reads and writes only the settings object and never talks to a pane: after a save
// it sends WM_OPTIONS_CHANGED to the main window, which re-renders every Bible pane.
//
// A category tree on the left chooses one of eleven pages. A page reads its keys the first
// time it shows during one showing of the dialog, and only pages read during the showing
// are written by OK or Apply, so keys of pages the user never opened keep their stored
// values (absent ones stay absent).
//
// Files, one per responsibility:
//   TfrmOptions.cpp        creation, the category tree, showing, OK/Apply/Cancel, translation
//   TfrmOptionsPages.cpp   the eleven pages and their controls
//   TfrmOptionsKeys.cpp    the key table: every plain key with its control; loading and saving
//   TfrmOptionsLists.cpp   lists filled from modules and Bibles, dictionary sets, word-click order
//   TfrmOptionsRules.cpp   which controls a check box or choice enables
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeView;
class TCheckListModel;
class TOptionsCategoryModel;
class TSpTbxFontComboBox;
class TTntMemIniFile;
class TVolume;
class TZvColorButton;

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // The pages in tree order; a page's number is its place in `pages`.
    enum TPage {
        pgBible, pgBibleParallel, pgBibleHeadings, pgBibleStrongMorph, pgBibleMorph, pgBibleXRefsFootnotes,
        pgCmtLinks, pgBibleCmts, pgBibleDcts, pgLookupOptions, pgGeneral, PageCount
    };

    static TfrmOptions* EnsureCreated();
    static TfrmOptions* Instance();
    static void FreeInstance();
    // The opening protocol of a pane: the section, the page to open on (posted, so it is
    // handled once the dialog is on screen; PageCount: none), then the modal showing.
    // Answers the dialog's result.
    // shownBible: the Bible the pane shows (null: none known), so that an option the
    // Bible cannot honour is offered disabled with the reason.
    static int Execute(const QString& section, int page = PageCount, TVolume* shownBible = nullptr);
    // The dialog runs through IShellQuestions (tests and benchmarks answer it); the
    // cross-reference organiser is the run's IXrefOrganizer ("Organize..." shows only
    // while there is one).

    QString IniSection;  // empty: "general"
    TVolume* ShownBible = nullptr;
    bool FirstShow = true;
    // The dictionary sets while the dictionaries page is edited, in order: the ids joined by
    // "|", for a Bible or (null) for every Bible without a set of its own.
    struct TLookupSet {
        QString Ids;
        TVolume* Bible = nullptr;
    };
    std::vector<TLookupSet> LookupSets;

    // The section the dialog edits now.
    QString Section() const;
    // The page shown, and making one shown (selects its tree row and loads it).
    int ActivePage() const;
    void SetActivePage(int page);
    // Whether the page was read during this showing.
    bool PageLoaded(int page) const;
    // Reads the page's keys unless it was read during this showing.
    void LoadPage(int page);
    // Writes every page read during this showing into the settings object.
    void SaveSettings(TTntMemIniFile& ini);
    // OK and Apply save into the program's settings and tell the main window; OK closes.
    void cmdOKClick();
    void cmdApplyClick();

    // A control of the dialog by its object name; EZvError when there is none (a mistake
    // in the program).
    template <class T>
    T* Ctl(const char* name) const
    {
        T* control = qobject_cast<T*>(ControlByName(name));
        if (!control)
            ThrowMissing(name);
        return control;
    }
    QWidget* ControlByName(const char* name) const;

    QTreeView* vt = nullptr;
    QStackedWidget* pages = nullptr;
    QLabel* lblTop = nullptr;
    QLabel* lblGeneral = nullptr;
    QComboBox* Categories = nullptr;  // hidden: the translated category names
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Fonts.
    TSpTbxFontComboBox* cmbBDefFont = nullptr;
    TSpTbxFontComboBox* cmbBOthersFont = nullptr;
    // Background picture: the button's menu and its items.
    QToolButton* cmdBackgroundImage = nullptr;
    QLabel* lblBackgroundImagePathVisible = nullptr;
    QLabel* lblBackgroundImagePath = nullptr;  // hidden: "[no background image]"
    QMenu* mnuBackground = nullptr;
    QAction* cmdBackgroundSelect = nullptr;
    QAction* cmdBackgroundCentered = nullptr;
    QAction* cmdBackgroundStretched = nullptr;
    QAction* cmdBackgroundTiled = nullptr;
    QAction* cmdBackgroundRemove = nullptr;
    // Lists filled from the modules and Bibles (check lists are views over their models).
    QComboBox* cmbBHeadingsFrom = nullptr;
    QComboBox* cmbBParasFrom = nullptr;
    QComboBox* cmbBStrongsDct = nullptr;
    QComboBox* cmbBMorphDct = nullptr;
    QComboBox* cmbBDcts = nullptr;
    QListView* lstBXrefs = nullptr;
    QListView* lstBCmtLinks = nullptr;
    QListView* lstBInlineCmts = nullptr;
    QListView* lstBDcts = nullptr;
    QListView* lstLU = nullptr;
    TCheckListModel* XrefsModel = nullptr;
    TCheckListModel* CmtLinksModel = nullptr;
    TCheckListModel* InlineCmtsModel = nullptr;
    TCheckListModel* DctsModel = nullptr;
    TCheckListModel* LookupOrderModel = nullptr;
    QPushButton* cmdLUUp = nullptr;
    QPushButton* cmdLUDown = nullptr;
    QPushButton* cmdOrganizeXrefs = nullptr;
    QLabel* lblBStrongMorphAdvanced = nullptr;
    QLabel* lblBStrongMorphAdvanced2 = nullptr;

    // The picture chooser of "Select..." (tests answer it; by default a file dialog).
    std::function<QString(QWidget* owner, const QString& folder)> ChoosePicture;

    // Word-click sources: moving the selected one up or down.
    void MoveLookupSource(int delta);
    // Runs every enabling rule of the page (also run when a controlling box changes).
    void ApplyRules(int page);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TfrmOptions();
    [[noreturn]] static void ThrowMissing(const char* name);
    // Creation.
    void CreatePages();
    QWidget* NewPage(int page, const char* name);
    void CreateBiblePage();
    void CreateParallelPage();
    void CreateHeadingsPage();
    void CreateStrongsPage();
    void CreateMorphPage();
    void CreateXrefsPage();
    void CreateCmtLinksPage();
    void CreateInlineCmtsPage();
    void CreateDctsPage();
    void CreateLookupOptionsPage();
    void CreateGeneralPage();
    void ConnectRules();
    void Register(QObject* control);
    TZvColorButton* MakeColor(QWidget* parent, const char* name, unsigned defaultColor);
    QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text);
    QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxDigits = 0);
    QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items = {});
    QListView* MakeCheckList(QWidget* parent, const char* name, TCheckListModel*& model, bool movable);
    void AfterTranslate();
    void LayOutBackgroundRow();
    // The pages' area as wide as the widest page wants in the current language (within
    // the screen), so that no caption is cut and no page scrolls sideways.
    void FitPagesWidth();
    void RebuildTree();
    // Loading and saving.
    void LoadKeys(int page, const TTntMemIniFile& ini);
    void SaveKeys(int page, TTntMemIniFile& ini);
    void LoadSpecial(int page, const TTntMemIniFile& ini);
    void SaveSpecial(int page, TTntMemIniFile& ini);
    void FillAlternateSources();
    void FillDictionaryChoice(QComboBox* box, bool strongs, const TTntMemIniFile& ini);
    void FillXrefSets(const QStringList& setIds, const QStringList& bibleNames);
    void OrganizeXrefs();
    void FillCommentaries(TCheckListModel* model, const QStringList& checkedIds);
    void FillLookupDictionaries();
    void LoadLookupSets(const TTntMemIniFile& ini);
    void SaveLookupSets(TTntMemIniFile& ini);
    void cmbBDctsChange();
    void LookupDictionaryChecked();
    void LoadLookupOptions(const TTntMemIniFile& ini);
    void SaveLookupOptions(TTntMemIniFile& ini);
    void LoadBackground(const TTntMemIniFile& ini);
    void SaveBackground(TTntMemIniFile& ini);
    void SelectBackgroundPicture();
    void UpdateLookupMoveButtons();
    // Enabling rules.
    void RuleBible();
    void RuleParallel();
    void RuleHeadings();
    void RuleStrongs();
    void RuleMorph();
    void RuleXrefs();
    void RuleCmtLinks();
    void RuleInlineCmts();
    void RuleDcts();
    void SetEnabled(std::initializer_list<const char*> names, bool on);

    QHash<QByteArray, QPointer<QObject>> m_controls;
    TOptionsCategoryModel* m_categories = nullptr;
    QString m_backgroundFolder;
    bool m_dctsLoading = false;
    bool m_selectingRow = false;
};
