// The wizard's pages and controls, its one instance, and each opening's reset.
#include "TfrmNewReadingPlan.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include "RvBibleUtilOptions.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "TReadingPlan.h"
#include "TVolumeManager.h"
#include "TfrmRPPreview.h"
#include "WindowUtils.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"

namespace {

// Shared by Instance, Existing, FreeInstance and the destructor. The destructor empties it, so a
// wizard deleted together with its parent leaves null here and no dangling pointer.
TfrmNewReadingPlan* g_instance = nullptr;

// The last day a date box offers: a span of up to 1999 years from the start stays inside
// the calendar.
const QDate kLastStart(8000, 12, 31);
// The two limits belong together with the spin box maximum of 1999: 31 December 8000 plus 1999
// years is exactly 31 December 9999. Raising the maximum or kLastStart alone would let a span run
// past this day.
const QDate kLastDay(9999, 12, 31);

// English presets: a caption, then the passage lines, all split at "|". The language file
// replaces the list as a whole; the last item is always the custom entry.
const char* const kPresets[] = {
    "The Entire Bible, from Genesis to Revelation|Gen-Rev",
    "The Entire Bible, mixed OT & NT passages daily|Gen-Mal|Mat-Rev",
    "Old Testament only|Gen-Mal",
    "New Testament only|Mat-Rev",
    "The Law (Pentateuch)|Gen-Deu",
    "Historical Literature|Josh-Neh",
    "Poetry and Wisdom Literature|Job-Song",
    "Major Prophets|Isa-Dan",
    "Minor Prophets|Hos-Mal",
    "Gospel & Acts|Mat-Acts",
    "General Epistles|Heb-Rev",
    // Romans to Philemon: "Phi" would read as Philippians.
    "Paul's Epistles|Rom-Phm",
    "Custom",
};

// QDateEdit holds any date set later, by the user or by code, within 1 January 1900 and last.
QDateEdit* DateBox(QWidget* parent, const char* name, const QDate& last)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    box->setDateRange(QDate(1900, 1, 1), last);
    return box;
}

// Adding items to an empty combo box selects the first one, so the box starts with a choice. The
// callers connect its signals afterwards, so filling it runs no handler.
QComboBox* ListBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// The minimum is fixed at 1, so an amount or span of zero cannot be entered. The range is set
// before the value because a new QSpinBox ends at 99 and would cut a larger start value.
QSpinBox* SpinBox(QWidget* parent, const char* name, int max, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(1, max);
    box->setValue(value);
    return box;
}

} // namespace

TfrmNewReadingPlan* TfrmNewReadingPlan::Instance(QWidget* owner)
{
    return FormUtils::CreateOnce(g_instance, [owner] { return new TfrmNewReadingPlan(owner); });
}

// Unlike Instance this makes nothing: the result is null before first use and again after the
// wizard was deleted.
TfrmNewReadingPlan* TfrmNewReadingPlan::Existing()
{
    return g_instance;
}

// The destructor sets g_instance back to null, so a second call deletes a null pointer, which does
// nothing, and a later Instance starts afresh.
void TfrmNewReadingPlan::FreeInstance()
{
    delete g_instance;
}

// The order matters. The pages are built first and their order fixes the page numbers, the bottom
// bar goes into the layout below them, and the language manager gets the form once the named
// controls exist. Nothing is reset here for an opening; PrepareOpening does that.
TfrmNewReadingPlan::TfrmNewReadingPlan(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewReadingPlan"));
    setWindowTitle(QStringLiteral("Create a new Bible reading plan"));
    auto* layout = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages, 1);
    BuildPage1();
    BuildPage2A();
    BuildPage2();
    BuildPage3();
    BuildPage4();
    BuildBottomBar();
    // A translation replaces the preset list (and the other lists) with new texts.
    connect(cmbPassages->model(), &QAbstractItemModel::dataChanged, this, [this] { SplitPresets(); });
    // Connected before the form is handed to the language manager, so that texts replaced during
    // that call are split too. Inserted rows are watched as well as changed ones, because a list
    // can be refilled as well as edited in place.
    connect(cmbPassages->model(), &QAbstractItemModel::rowsInserted, this, [this] { SplitPresets(); });
    // Without a language manager the English texts set by the build methods stay.
    if (LangManager())
        LangManager()->AddForm(this);
    // The English list was filled before the connections above existed, so it needs this direct
    // call. Items already split are left as they are.
    SplitPresets();
    // A list whose items were replaced can be left without a current item. The first is chosen
    // then, here and in the two short lists below; a selection that survived is kept.
    if (cmbPassages->currentIndex() < 0)
        cmbPassages->setCurrentIndex(0);
    for (QComboBox* box : {cmbFinishIn, cmbReadEachTime})
        if (box->currentIndex() < 0)
            box->setCurrentIndex(0);
    resize(640, 480);
}

// The constructor is public, so a wizard can exist beside the shared one; the comparison keeps its
// end from clearing the pointer to the shared one.
TfrmNewReadingPlan::~TfrmNewReadingPlan()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void TfrmNewReadingPlan::BuildPage1()
{
    pg1 = new QWidget(pages);
    pg1->setObjectName(QStringLiteral("pg1"));
    auto* l = new QVBoxLayout(pg1);
    optChoosePredefinedReadingPlan =
        FormUtils::MakeOption(pg1, "optChoosePredefinedReadingPlan", QStringLiteral("Choose a pre-defined reading plan"));
    lblPredefinedTip = FormUtils::MakeLabel(
        pg1, "lblPredefinedTip", QStringLiteral("Start from one of the reading plans prepared for you."), true);
    optCreateCustomReadingPlan = FormUtils::MakeOption(pg1, "optCreateCustomReadingPlan",
                                                       QStringLiteral("Create a customized reading plan by yourself"));
    lblCustomTip = FormUtils::MakeLabel(
        pg1, "lblCustomTip", QStringLiteral("Choose the passages, the days and how much to read each time."), true);
    // Only the first default: a later opening keeps the user's last choice, unless PrepareOpening
    // finds no plan to offer and switches to the custom one.
    optChoosePredefinedReadingPlan->setChecked(true);
    m_kindGroup = new QButtonGroup(pg1);
    m_kindGroup->addButton(optChoosePredefinedReadingPlan);
    m_kindGroup->addButton(optCreateCustomReadingPlan);
    for (QWidget* w : {static_cast<QWidget*>(optChoosePredefinedReadingPlan), static_cast<QWidget*>(lblPredefinedTip),
                       static_cast<QWidget*>(optCreateCustomReadingPlan), static_cast<QWidget*>(lblCustomTip)})
        l->addWidget(w);
    l->addStretch();
    pages->addWidget(pg1);
}

void TfrmNewReadingPlan::BuildPage2A()
{
    pg2A = new QWidget(pages);
    pg2A->setObjectName(QStringLiteral("pg2A"));
    auto* l = new QVBoxLayout(pg2A);
    auto* row = new QHBoxLayout;
    cmbPredefinedPlans = new QComboBox(pg2A);
    cmbPredefinedPlans->setObjectName(QStringLiteral("cmbPredefinedPlans"));
    chkTemplatesOnly = new QCheckBox(QStringLiteral("show templates only"), pg2A);
    chkTemplatesOnly->setObjectName(QStringLiteral("chkTemplatesOnly"));
    // Ticked before the signal is connected below, so the list is not filled during construction;
    // PrepareOpening fills it.
    chkTemplatesOnly->setChecked(true);
    row->addWidget(cmbPredefinedPlans, 1);
    row->addWidget(chkTemplatesOnly);
    l->addLayout(row);
    // The band across the top of the description while it shows anything.
    pnlDescrBand = new QWidget(pg2A);
    pnlDescrBand->setObjectName(QStringLiteral("pnlDescrBand"));
    pnlDescrBand->setFixedHeight(6);
    pnlDescrBand->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c9dbf2, stop:1 white);"));
    pnlDescrBand->hide();
    l->addWidget(pnlDescrBand);
    reader = new RvReader(pg2A);
    reader->setObjectName(QStringLiteral("reader"));
    l->addWidget(reader, 1);
    // While m_fillingPlans is set, index changes are ignored, so the passing selections of a
    // refill do not each run the change handler.
    connect(cmbPredefinedPlans, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fillingPlans)
            cmbPredefinedPlansChange();
    });
    // The selected plan is remembered as a pointer before the refill, since its index may differ
    // afterwards. If the new list lacks it, findData gives -1 and the selection left by the refill
    // stands. The pointer is only compared here, not followed.
    connect(chkTemplatesOnly, &QCheckBox::toggled, this, [this] {
        TReadingPlan* selected = SelectedTemplate();
        FillPredefinedPlans();
        const int i = cmbPredefinedPlans->findData(QVariant::fromValue(static_cast<void*>(selected)));
        // The null test keeps an empty selection from being looked up as if it were a plan. The
        // handler is called directly because setCurrentIndex emits nothing when the index is
        // already i.
        if (selected && i >= 0) {
            cmbPredefinedPlans->setCurrentIndex(i);
            cmbPredefinedPlansChange();
        }
        UpdateButtons();
    });
    pages->addWidget(pg2A);
}

void TfrmNewReadingPlan::BuildPage2()
{
    pg2 = new QWidget(pages);
    pg2->setObjectName(QStringLiteral("pg2"));
    auto* l = new QGridLayout(pg2);
    optNoSpecificBible = FormUtils::MakeOption(pg2, "optNoSpecificBible",
                                               QStringLiteral("I don't want to define a specific translation"));
    optThisBible = FormUtils::MakeOption(pg2, "optThisBible", QStringLiteral("Use this one:"));
    optNoSpecificBible->setChecked(true);
    m_bibleGroup = new QButtonGroup(pg2);
    m_bibleGroup->addButton(optNoSpecificBible);
    m_bibleGroup->addButton(optThisBible);
    cmbBible = new QComboBox(pg2);
    cmbBible->setObjectName(QStringLiteral("cmbBible"));
    // The connection below acts only when optThisBible changes, so the starting state, with the
    // other option checked, has to be set by hand.
    cmbBible->setEnabled(false);
    connect(optThisBible, &QRadioButton::toggled, cmbBible, &QWidget::setEnabled);
    l->addWidget(optNoSpecificBible, 0, 0, 1, 3);
    l->addWidget(optThisBible, 1, 0);
    l->addWidget(cmbBible, 1, 1, 1, 2);
    lblRead = FormUtils::MakeLabel(pg2, "lblRead", QStringLiteral("Read:"));
    QStringList presets;
    for (const char* p : kPresets)
        presets << QString::fromUtf8(p);
    // The items still carry their passage lines behind the bars here; the constructor calls
    // SplitPresets once all pages are built.
    cmbPassages = ListBox(pg2, "cmbPassages", presets);
    cmbPassages->setMinimumWidth(330);
    lblPassagesIncluded = FormUtils::MakeLabel(pg2, "lblPassagesIncluded",
                                               QStringLiteral("Passages to combine for each day (one per line):"));
    memoPassages = new QPlainTextEdit(pg2);
    memoPassages->setObjectName(QStringLiteral("memoPassages"));
    memoPassages->setMinimumWidth(330);
    memoParsed = new QPlainTextEdit(pg2);
    memoParsed->setObjectName(QStringLiteral("memoParsed"));
    memoParsed->setReadOnly(true);
    l->addWidget(lblRead, 2, 0);
    l->addWidget(cmbPassages, 2, 1, 1, 2);
    l->addWidget(lblPassagesIncluded, 3, 1, 1, 2);
    l->addWidget(memoPassages, 4, 1);
    l->addWidget(memoParsed, 4, 2);
    l->setColumnStretch(1, 1);
    l->setColumnStretch(2, 1);
    // activated comes only from a choice by the user. Index changes made by code, such as the
    // constructor's choice of the first item, therefore do not run cmbPassagesChange.
    connect(cmbPassages, &QComboBox::activated, this, [this] { cmbPassagesChange(); });
    // textChanged also comes when code sets the text, so memoPassagesChange runs for typed and for
    // filled-in passages alike.
    connect(memoPassages, &QPlainTextEdit::textChanged, this, [this] { memoPassagesChange(); });
    // Lets eventFilter see the events of this box before the box itself handles them.
    memoPassages->installEventFilter(this);
    pages->addWidget(pg2);
}

// Starting values are set before the matching signals are connected. Connected earlier, the
// handlers could run while controls created further down are still null.
void TfrmNewReadingPlan::BuildPage3()
{
    pg3 = new QWidget(pages);
    pg3->setObjectName(QStringLiteral("pg3"));
    auto* l = new QGridLayout(pg3);
    lblStart = FormUtils::MakeLabel(pg3, "lblStart", QStringLiteral("Start on:"));
    dateStart = DateBox(pg3, "dateStart", kLastStart);
    l->addWidget(lblStart, 0, 0);
    l->addWidget(dateStart, 0, 1);
    lblHowMuchToRead = FormUtils::MakeLabel(pg3, "lblHowMuchToRead", QStringLiteral("How much to read:"), false, true);
    l->addWidget(lblHowMuchToRead, 1, 0, 1, 4);
    optFinishOn = FormUtils::MakeOption(pg3, "optFinishOn", QStringLiteral("Finish on:"));
    dateFinishOn = DateBox(pg3, "dateFinishOn", kLastDay);
    optFinishIn = FormUtils::MakeOption(pg3, "optFinishIn", QStringLiteral("Finish in:"));
    spinFinishIn = SpinBox(pg3, "spinFinishIn", 1999, 1);
    cmbFinishIn = ListBox(pg3, "cmbFinishIn", {QStringLiteral("year(s)"), QStringLiteral("month(s)"), QStringLiteral("week(s)")});
    optReadEachTime = FormUtils::MakeOption(pg3, "optReadEachTime", QStringLiteral("I prefer to read each time:"));
    spinReadEachTime = SpinBox(pg3, "spinReadEachTime", 9999, 3);
    cmbReadEachTime = ListBox(pg3, "cmbReadEachTime", {QStringLiteral("chapter(s)"), QStringLiteral("verse(s)")});
    // This link shares the grid cells of the spin box and list beside optReadEachTime, so it
    // starts hidden; shown together with them, it would lie over them.
    lblReadEachTime = new TLinkLabel(QStringLiteral("Select ranges for each passage..."), pg3, "lblReadEachTime");
    lblReadEachTime->hide();
    optFinishIn->setChecked(true);
    // Radio buttons of one parent exclude each other unless they belong to a group. Without the
    // two groups on this page, choosing a weekday option would uncheck the schedule option. This
    // group must also be filled before optEveryDay is checked below, or that call would uncheck
    // optFinishIn.
    m_scheduleGroup = new QButtonGroup(pg3);
    for (QRadioButton* b : {optFinishOn, optFinishIn, optReadEachTime})
        m_scheduleGroup->addButton(b);
    l->addWidget(optFinishOn, 2, 0);
    l->addWidget(dateFinishOn, 2, 1);
    l->addWidget(optFinishIn, 3, 0);
    l->addWidget(spinFinishIn, 3, 1);
    l->addWidget(cmbFinishIn, 3, 2);
    l->addWidget(optReadEachTime, 4, 0);
    l->addWidget(spinReadEachTime, 4, 1);
    l->addWidget(cmbReadEachTime, 4, 2);
    l->addWidget(lblReadEachTime, 4, 1, 1, 2);
    optEveryDay = FormUtils::MakeOption(pg3, "optEveryDay", QStringLiteral("Every day"));
    optEveryWeekday = FormUtils::MakeOption(pg3, "optEveryWeekday", QStringLiteral("Every weekday"));
    optDaysChoose = FormUtils::MakeOption(pg3, "optDaysChoose", QStringLiteral("Let me choose"));
    optEveryDay->setChecked(true);
    m_weekdayGroup = new QButtonGroup(pg3);
    for (QRadioButton* b : {optEveryDay, optEveryWeekday, optDaysChoose})
        m_weekdayGroup->addButton(b);
    auto* dayOptions = new QHBoxLayout;
    dayOptions->addWidget(optEveryDay);
    dayOptions->addWidget(optEveryWeekday);
    dayOptions->addWidget(optDaysChoose);
    dayOptions->addStretch();
    l->addLayout(dayOptions, 5, 0, 1, 4);
    lstDays = new QWidget(pg3);
    lstDays->setObjectName(QStringLiteral("lstDays"));
    auto* days = new QHBoxLayout(lstDays);
    days->setContentsMargins(0, 0, 0, 0);
    const QLocale locale = QLocale::system();
    // The index used throughout is 0 for Sunday to 6 for Saturday. Qt counts Monday as 1 to Sunday
    // as 7, so only index 0 needs translating: 1 is Monday in both.
    for (int i = 0; i < 7; ++i) {
        // Index 0 is Sunday, Qt's day 7.
        chkDays[i] = new QCheckBox(locale.dayName(i == 0 ? 7 : i, QLocale::ShortFormat), lstDays);
        chkDays[i]->setObjectName(QStringLiteral("lstDays%1").arg(i));
        chkDays[i]->setChecked(true);
        days->addWidget(chkDays[i]);
        // toggled also comes from setChecked, so code that sets several boxes raises m_settingDays
        // first; otherwise each changed box would count as a click by the user.
        connect(chkDays[i], &QCheckBox::toggled, this, [this] {
            if (!m_settingDays)
                WeekdayBoxClick();
        });
    }
    days->addStretch();
    l->addWidget(lstDays, 6, 0, 1, 4);
    chkNoCalendar = new QCheckBox(QStringLiteral("I don't want to bind this plan to calendar days"), pg3);
    chkNoCalendar->setObjectName(QStringLiteral("chkNoCalendar"));
    l->addWidget(chkNoCalendar, 7, 0, 1, 4);
    lblQuickInfo = FormUtils::MakeLabel(pg3, "lblQuickInfo", QString());
    // Plain text keeps QLabel from taking characters such as "<" in the summary for markup.
    lblQuickInfo->setTextFormat(Qt::PlainText);
    l->addWidget(lblQuickInfo, 8, 0, 1, 3);
    lblPreviewPlan = new TLinkLabel(QStringLiteral("Preview plan"), pg3, "lblPreviewPlan");
    l->addWidget(lblPreviewPlan, 8, 3, Qt::AlignTop);
    lblNextHint = FormUtils::MakeLabel(pg3, "lblNextHint", QString(), true);
    QPalette p = lblNextHint->palette();
    p.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    lblNextHint->setPalette(p);
    l->addWidget(lblNextHint, 9, 0, 1, 4);
    l->setRowStretch(10, 1);
    l->setColumnStretch(3, 1);

    // A change of option emits toggled twice, from the button switched off and from the one
    // switched on. Testing on runs the handler once per change.
    for (QRadioButton* b : {optFinishOn, optFinishIn, optReadEachTime})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ScheduleOptionClick();
        });
    // Qt emits clicked after toggled, so ScheduleOptionClick has already run and the link's
    // visibility is up to date. Clicking the option again while it is checked emits no toggled but
    // still gets here, and so reopens the amounts.
    connect(optReadEachTime, &QRadioButton::clicked, this, [this] {
        if (lblReadEachTime->isVisible())
            ShowAmounts();
    });
    // clicked is not emitted by setChecked, so code that changes these options must bring the day
    // boxes into line itself, as PrepareOpening does.
    for (QRadioButton* b : {optEveryDay, optEveryWeekday})
        connect(b, &QRadioButton::clicked, this, [this] { WeekdayOptionClick(); });
    connect(chkNoCalendar, &QCheckBox::toggled, this, [this] { chkNoCalendarClick(); });
    connect(dateStart, &QDateEdit::dateChanged, this, [this] {
        UpdateButtons();
        UpdateQuickInfo();
    });
    connect(dateFinishOn, &QDateEdit::dateChanged, this, [this] { dateFinishOnChange(); });
    for (QSpinBox* s : {spinFinishIn, spinReadEachTime})
        connect(s, &QSpinBox::valueChanged, this, [this] { UpdateQuickInfo(); });
    for (QComboBox* c : {cmbFinishIn, cmbReadEachTime})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateQuickInfo(); });
    connect(lblReadEachTime, &TLinkLabel::clicked, this, [this] { ShowAmounts(); });
    connect(lblPreviewPlan, &TLinkLabel::clicked, this, [this] { ShowPreview(lblPreviewPlan); });
    pages->addWidget(pg3);
}

void TfrmNewReadingPlan::BuildPage4()
{
    pg4 = new QWidget(pages);
    pg4->setObjectName(QStringLiteral("pg4"));
    auto* l = new QGridLayout(pg4);
    lblAbbrev = FormUtils::MakeLabel(pg4, "lblAbbrev", QStringLiteral("Abbreviation:"));
    txtAbbrev = new QLineEdit(pg4);
    txtAbbrev->setObjectName(QStringLiteral("txtAbbrev"));
    lblTitle = FormUtils::MakeLabel(pg4, "lblTitle", QStringLiteral("Title:"));
    txtTitle = new QLineEdit(pg4);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    lblDescr = FormUtils::MakeLabel(pg4, "lblDescr", QStringLiteral("Description:"));
    txtDescr = new QLineEdit(pg4);
    txtDescr->setObjectName(QStringLiteral("txtDescr"));
    lblPath = new TLinkLabel(QStringLiteral("Path:"), pg4, "lblPath");
    txtPath = new QLineEdit(pg4);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    // The path cannot be typed; it is filled by code, which the Path link, the browse button and
    // the title's handler below are wired to.
    txtPath->setReadOnly(true);
    cmdBrowse = new QToolButton(pg4);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setText(QStringLiteral("..."));
    lblPathTip = FormUtils::MakeLabel(pg4, "lblPathTip", QStringLiteral("(click on Path to reset to default path)"));
    lblPathTip->setEnabled(false);
    lblPreviewPlan2 = new TLinkLabel(QStringLiteral("Preview plan"), pg4, "lblPreviewPlan2");
    cmdCreatePlan = FormUtils::MakeButton(pg4, "cmdCreatePlan", QStringLiteral("Create my Reading Plan"));
    l->addWidget(lblAbbrev, 0, 0);
    l->addWidget(txtAbbrev, 0, 1, 1, 2);
    l->addWidget(lblTitle, 1, 0);
    l->addWidget(txtTitle, 1, 1, 1, 2);
    l->addWidget(lblDescr, 2, 0);
    l->addWidget(txtDescr, 2, 1, 1, 2);
    l->addWidget(lblPath, 3, 0);
    l->addWidget(txtPath, 3, 1);
    l->addWidget(cmdBrowse, 3, 2);
    l->addWidget(lblPathTip, 4, 1, 1, 2);
    l->addWidget(lblPreviewPlan2, 5, 1);
    l->addWidget(cmdCreatePlan, 6, 1, 1, 2, Qt::AlignRight);
    l->setRowStretch(7, 1);
    l->setColumnStretch(1, 1);
    // textChanged also comes when PrepareOpening clears a title that was not empty, so
    // txtTitleChange runs during the reset too.
    connect(txtTitle, &QLineEdit::textChanged, this, [this] { txtTitleChange(); });
    connect(lblPath, &TLinkLabel::clicked, this, [this] { lblPathClick(); });
    connect(cmdBrowse, &QToolButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(lblPreviewPlan2, &TLinkLabel::clicked, this, [this] { ShowPreview(lblPreviewPlan2); });
    connect(cmdCreatePlan, &QPushButton::clicked, this, [this] { cmdCreatePlanClick(); });
    pages->addWidget(pg4);
}

// These buttons are children of the dialog and not of a page, so they stay in view whichever page
// is shown.
void TfrmNewReadingPlan::BuildBottomBar()
{
    auto* bar = new QHBoxLayout;
    cmdPrev = FormUtils::MakeButton(this, "cmdPrev", QStringLiteral("&Previous"));
    cmdNext = FormUtils::MakeButton(this, "cmdNext", QStringLiteral("&Next"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    // Push buttons in a QDialog are auto-default, which lets Enter press one of them. Turned off,
    // Enter in a field neither changes the page nor cancels the wizard.
    for (QPushButton* b : {cmdPrev, cmdNext, cmdCancel})
        b->setAutoDefault(false);
    bar->addStretch();
    bar->addWidget(cmdPrev);
    bar->addWidget(cmdNext);
    bar->addWidget(cmdCancel);
    // The cast relies on the constructor having made a QVBoxLayout. Because the pages were added
    // to it earlier, the bar ends up beneath them.
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNextClick(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrevClick(); });
    // reject is virtual, so this connection reaches the wizard's own override.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Separates captions from passage lines. "Old Testament only|Gen-Mal" becomes the text "Old
// Testament only" with the list "Gen-Mal" as item data; the mixed preset keeps two lines,
// "Gen-Mal" and "Mat-Rev".
void TfrmNewReadingPlan::SplitPresets()
{
    // Setting an item's data or text emits dataChanged, which is connected to this very method.
    // The flag stops it from entering itself again.
    if (m_splitting)
        return;
    m_splitting = true;
    // Each item comes as "caption|line|line..."; the caption is shown, the lines kept.
    for (int i = 0; i < cmbPassages->count(); ++i) {
        const QString text = cmbPassages->itemText(i);
        const qsizetype bar = text.indexOf(u'|');
        // No bar means either an entry without lines, such as "Custom", which gets an empty list,
        // or an item split earlier. The latter already has valid data, which must not be
        // overwritten.
        if (bar < 0) {
            if (!cmbPassages->itemData(i).isValid())
                cmbPassages->setItemData(i, QStringList());
            continue;
        }
        // Empty parts are dropped, so a doubled or trailing bar adds no blank passage line.
        cmbPassages->setItemData(i, text.mid(bar + 1).split(u'|', Qt::SkipEmptyParts));
        cmbPassages->setItemText(i, text.left(bar));
    }
    // Done after the loop, so the width is fitted to the short captions and not to the texts with
    // their passage lines.
    Utils::FitDropDownWidth(cmbPassages);
    m_splitting = false;
}

// The result is empty for the custom entry and also for an index outside the list, such as -1, so
// it does not tell the two apart.
QStringList TfrmNewReadingPlan::PresetLines(int index) const
{
    return cmbPassages->itemData(index).toStringList();
}

void TfrmNewReadingPlan::PrepareOpening()
{
    // Drops only the wizard's own share; a caller that copied the shared pointer keeps its plan
    // alive.
    NewPlan.reset();
    // The path is cleared last: clearing the title can run txtTitleChange, and anything that puts
    // into the path is wiped here.
    for (QLineEdit* e : {txtAbbrev, txtTitle, txtDescr, txtPath})
        e->clear();
    // The items hold plain pointers to volumes, so the list is rebuilt at each opening from what
    // the volume manager shows then.
    cmbBible->clear();
    TVolume* chosen = nullptr;
    if (TVolumeManager* volumes = VolumeManager()) {
        for (TVolume* v : volumes->VisibleVolumes)
            cmbBible->addItem(v->ShortTitle, QVariant::fromValue(static_cast<void*>(v)));
        chosen = volumes->DefaultVolume;
    }
    const int i = cmbBible->findData(QVariant::fromValue(static_cast<void*>(chosen)));
    // The default volume is preferred. If it is not among the visible ones, or there is none, the
    // first entry is taken; an empty list gets -1, and SelectedBible then returns null.
    cmbBible->setCurrentIndex(i >= 0 ? i : (cmbBible->count() > 0 ? 0 : -1));
    Utils::FitDropDownWidth(cmbBible);
    HasParseErrors = false;
    const QDate today = TReadingPlan::Now().date();
    {
        // Both boxes are silenced, so their handlers do not run with one date new and the other
        // still old. The braces end the silence before the option handlers and UpdateButtons below
        // bring the page up to date.
        const QSignalBlocker a(dateStart), b(dateFinishOn);
        dateStart->setDate(today);
        // addYears moves a day missing in the target year to the end of the month: from 29
        // February 2024 it gives 28 February 2025.
        dateFinishOn->setDate(today.addYears(1));
    }
    m_settingDays = true;
    for (QCheckBox* c : chkDays)
        c->setChecked(true);
    m_settingDays = false;
    // The weekday choice kept from the last opening agrees with the boxes again.
    if (optEveryWeekday->isChecked())
        WeekdayOptionClick();
    else
        optEveryDay->setChecked(true);
    // Called directly because the schedule option is kept from the last opening, and an option
    // that does not change emits no toggled.
    ScheduleOptionClick();
    PathChosenByUser = false;
    lblPathTip->setEnabled(false);
    FillPredefinedPlans();
    // The count is only meaningful after the refill above.
    optChoosePredefinedReadingPlan->setEnabled(cmbPredefinedPlans->count() > 0);
    if (!optChoosePredefinedReadingPlan->isEnabled())
        optCreateCustomReadingPlan->setChecked(true);
    // The page is switched before UpdateButtons, since what the buttons allow depends on the
    // current page.
    ShowPage(pg1);
    UpdateButtons();
}

// The reset runs before the modal loop starts. Showing the wizard in another way requires calling
// PrepareOpening first.
int TfrmNewReadingPlan::exec()
{
    PrepareOpening();
    return QDialog::exec();
}

// Returns the list's current volume whether or not optThisBible is checked, so a caller must look
// at the option too. An empty list gives null.
TVolume* TfrmNewReadingPlan::SelectedBible() const
{
    return static_cast<TVolume*>(cmbBible->currentData().value<void*>());
}

// Null when nothing is selected. The pointer is borrowed from the list's item data and must not be
// deleted by the caller.
TReadingPlan* TfrmNewReadingPlan::SelectedTemplate() const
{
    return static_cast<TReadingPlan*>(cmbPredefinedPlans->currentData().value<void*>());
}

// Follows the order in which the constructor builds the pages: pg1 is 0, pg2A 1, pg2 2, pg3 3 and
// pg4 4. Changing that order changes these numbers.
int TfrmNewReadingPlan::CurrentPage() const
{
    return pages->currentIndex();
}

// Clears the hint so that a reason shown earlier does not reappear. The buttons are not touched,
// so the caller refreshes them afterwards, as PrepareOpening does.
void TfrmNewReadingPlan::ShowPage(QWidget* page)
{
    pages->setCurrentWidget(page);
    lblNextHint->clear();
}
