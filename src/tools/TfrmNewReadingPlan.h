#pragma once
// The new-reading-plan wizard: copy a predefined plan, or describe one (which Bible, which
// passages, from when, on which weekdays, how much each time or until when), preview its
// sessions, then name it and create its file. The caller shows it modally and takes the
// new plan (NewPlan) after it closed with OK; it is made once per run and reused, and each
// opening resets only the Bible list, the dates, the weekdays, the name and the path.
#include <QDialog>
#include <functional>
#include <memory>
#include "zvReadingPlanSchedule.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class RvReader;
class TLinkLabel;
class TReadingPlan;
class TVolume;
class TfrmMultiPassages;
class TfrmRPPreview;

class TfrmNewReadingPlan : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewReadingPlan(QWidget* parent = nullptr);
    ~TfrmNewReadingPlan() override;

    // The one wizard of the run, made on first use with the owner given then.
    static TfrmNewReadingPlan* Instance(QWidget* owner);
    static TfrmNewReadingPlan* Existing();
    static void FreeInstance();

    // Resets what every opening resets (the caller then shows the wizard).
    void PrepareOpening();
    int exec() override;
    // Cancel and the window's close: as Previous on the last page, then closed.
    void reject() override;

    // The created plan, set only after a successful creation; the caller takes it.
    std::shared_ptr<TReadingPlan> NewPlan;

    // ---- state the schedule reads -------------------------------------------------------------
    TBCVRsArray PassageLines;
    TPassageReadParams PassageAmounts;
    bool HasParseErrors = false;
    bool PathChosenByUser = false;
    QString GeneratedTitle;

    // The schedule settings as the controls show them.
    TScheduleSettings CurrentSettings() const;
    TPlanSchedule BuildSchedule() const;
    void UpdateQuickInfo();
    // Splits at ";" and parses each piece; a text of one character or less gives nothing.
    // ok turns false when a piece names no verse.
    static TBCVRs ParseVerseRanges(const QString& text, bool& ok);
    // The title with characters no file name may hold replaced by blanks.
    static QString SafeFileTitle(const QString& title);
    // The path proposed for the title (empty for an empty title).
    static QString DefaultPath(const QString& title);
    bool IsPageComplete() const;
    // Why Next is not available on the current page (empty when it is, or says nothing).
    QString WhyIncomplete() const;
    void UpdateButtons();
    int CurrentPage() const;
    // The preset lines of an item of the passage presets.
    QStringList PresetLines(int index) const;

    TfrmRPPreview* Preview() const { return m_preview; }
    TfrmMultiPassages* Amounts() const { return m_amounts; }

    // ---- controls, named as the language file knows them -------------------------------------
    QStackedWidget* pages = nullptr;
    QWidget* pg1 = nullptr;
    QWidget* pg2A = nullptr;
    QWidget* pg2 = nullptr;
    QWidget* pg3 = nullptr;
    QWidget* pg4 = nullptr;
    QRadioButton* optChoosePredefinedReadingPlan = nullptr;
    QRadioButton* optCreateCustomReadingPlan = nullptr;
    QLabel* lblPredefinedTip = nullptr;
    QLabel* lblCustomTip = nullptr;
    QComboBox* cmbPredefinedPlans = nullptr;
    QCheckBox* chkTemplatesOnly = nullptr;
    QWidget* pnlDescrBand = nullptr;
    RvReader* reader = nullptr;
    QRadioButton* optNoSpecificBible = nullptr;
    QRadioButton* optThisBible = nullptr;
    QComboBox* cmbBible = nullptr;
    QLabel* lblRead = nullptr;
    QComboBox* cmbPassages = nullptr;
    QLabel* lblPassagesIncluded = nullptr;
    QPlainTextEdit* memoPassages = nullptr;
    QPlainTextEdit* memoParsed = nullptr;
    QLabel* lblStart = nullptr;
    QDateEdit* dateStart = nullptr;
    QLabel* lblHowMuchToRead = nullptr;
    QRadioButton* optFinishOn = nullptr;
    QDateEdit* dateFinishOn = nullptr;
    QRadioButton* optFinishIn = nullptr;
    QSpinBox* spinFinishIn = nullptr;
    QComboBox* cmbFinishIn = nullptr;
    QRadioButton* optReadEachTime = nullptr;
    QSpinBox* spinReadEachTime = nullptr;
    QComboBox* cmbReadEachTime = nullptr;
    TLinkLabel* lblReadEachTime = nullptr;
    QRadioButton* optEveryDay = nullptr;
    QRadioButton* optEveryWeekday = nullptr;
    QRadioButton* optDaysChoose = nullptr;
    QWidget* lstDays = nullptr;
    QCheckBox* chkDays[7] = {};  // Sunday first
    QCheckBox* chkNoCalendar = nullptr;
    QLabel* lblQuickInfo = nullptr;
    TLinkLabel* lblPreviewPlan = nullptr;
    QLabel* lblNextHint = nullptr;
    QLabel* lblAbbrev = nullptr;
    QLineEdit* txtAbbrev = nullptr;
    QLabel* lblTitle = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* lblDescr = nullptr;
    QLineEdit* txtDescr = nullptr;
    TLinkLabel* lblPath = nullptr;
    QLineEdit* txtPath = nullptr;
    QToolButton* cmdBrowse = nullptr;
    QLabel* lblPathTip = nullptr;
    TLinkLabel* lblPreviewPlan2 = nullptr;
    QPushButton* cmdCreatePlan = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- what the buttons and links do ---------------------------------------------------------
    void cmdNextClick();
    void cmdPrevClick();
    void cmdCreatePlanClick();
    void cmdBrowseClick();
    void lblPathClick();
    void ShowPreview(QWidget* link);
    void ShowAmounts();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildPage1();
    void BuildPage2A();
    void BuildPage2();
    void BuildPage3();
    void BuildPage4();
    void BuildBottomBar();
    void SplitPresets();
    void FillPredefinedPlans();
    void cmbPredefinedPlansChange();
    void cmbPassagesChange();
    void memoPassagesChange();
    void ScheduleOptionClick();
    void WeekdayOptionClick();
    void WeekdayBoxClick();
    void chkNoCalendarClick();
    void dateFinishOnChange();
    void ShowPage4();
    void txtTitleChange();
    void ShowPopupUnder(QWidget* popup, QWidget* link);
    bool StoreSessions(TReadingPlan& plan, const TPlanSchedule& stored);
    TReadingPlan* SelectedTemplate() const;
    TVolume* SelectedBible() const;
    void ShowPage(QWidget* page);

    TfrmRPPreview* m_preview = nullptr;
    TfrmMultiPassages* m_amounts = nullptr;
    QButtonGroup* m_kindGroup = nullptr;
    QButtonGroup* m_bibleGroup = nullptr;
    QButtonGroup* m_scheduleGroup = nullptr;
    QButtonGroup* m_weekdayGroup = nullptr;
    bool m_splitting = false;
    bool m_settingDays = false;
    bool m_fillingPlans = false;
};
