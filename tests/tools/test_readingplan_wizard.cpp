// The new-reading-plan wizard driven as a user drives it: plans made from each start (the
// whole Bible in a year, the New Testament on weekdays, a predefined plan, own passages up
// to a finish date), plans refused when they would be empty or were not stored, the pages
// that will not let the user on and why, file names, the preview and the amounts pop-up.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include "PlanFixture.h"
#include "RvReader.h"
#include "TfrmNewReadingPlan.h"
#include "TfrmRPPreview.h"
#include "ToolsAnswers.h"
#include "zvLinkLabel.h"

using namespace PlanTest;

namespace {

// Opens the wizard for a test and drives it with mouse and keys. ToSchedule leads from the first
// page to the schedule page, and Create goes on to the last page and presses the button, so Create
// must follow once the schedule is set. What a test reads back is w's public state, the plan in
// NewPlan and the recorded message boxes.
class WizardTest : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        w = TfrmNewReadingPlan::Instance(nullptr);
        Open();
    }
    void TearDown() override
    {
        // The plan is reached through the wizard, so its file has to be removed before the wizard
        // is freed. A file left behind would also push the default name of a later plan to a
        // numbered one.
        if (w->NewPlan)
            QFile::remove(w->NewPlan->FileName);
        TfrmNewReadingPlan::FreeInstance();
        PlanFixture::TearDown();
    }
    void Open()
    {
        // Separate from SetUp so that a test can open the same wizard again and see which choices
        // survive.
        w->PrepareOpening();
        w->show();
        // Click insists on a visible widget, so the showing is carried through first.
        QCoreApplication::processEvents();
    }
    static void Click(QWidget* widget)
    {
        // A failed assertion leaves this helper but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(widget->isVisible()) << widget->objectName();
        // Near the left edge: a check box or option reacts on its box and caption only.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
        // Work that the click has queued is done before the test looks at the result.
        QCoreApplication::processEvents();
    }
    void Next() { Click(w->cmdNext); }
    // Picks a preset the way the keyboard does (the box announces it as chosen).
    void ChoosePreset(int index)
    {
        w->cmbPassages->setFocus();
        // Home makes the index count from the top whatever was chosen before; index 3 is Home and
        // then three times Down.
        QTest::keyClick(w->cmbPassages, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(w->cmbPassages, Qt::Key_Down);
    }
    void TypePassages(const QStringList& lines)
    {
        w->memoPassages->clear();
        w->memoPassages->setFocus();
        for (int i = 0; i < lines.size(); ++i) {
            // Return is pressed between lines and not after the last, so no empty line is added at
            // the end. An empty list just clears the box.
            if (i > 0)
                QTest::keyClick(w->memoPassages, Qt::Key_Return);
            QTest::keyClicks(w->memoPassages, lines[i]);
        }
    }
    // To the schedule page of a custom plan with the preset (or typed lines).
    void ToSchedule(int preset, const QStringList& lines = {})
    {
        Click(w->optCreateCustomReadingPlan);
        Next();
        ASSERT_EQ(w->pages->currentWidget(), w->pg2);
        // The preset is used when no lines are given; typed lines take its place.
        if (lines.isEmpty())
            ChoosePreset(preset);
        else
            TypePassages(lines);
        Next();
        ASSERT_EQ(w->pages->currentWidget(), w->pg3);
    }
    std::shared_ptr<TReadingPlan> Create()
    {
        Next();
        // An expectation rather than an assertion, because a fatal GoogleTest assertion cannot be
        // used in a function that returns a value.
        EXPECT_EQ(w->pages->currentWidget(), w->pg4);
        Click(w->cmdCreatePlan);
        // Null when the wizard refused to make the plan, so callers check it before use.
        return w->NewPlan;
    }

    // Not owned here: the instance is released through FreeInstance in TearDown.
    TfrmNewReadingPlan* w = nullptr;
};

// The stored session dates as calendar dates, in the order the plan returns its sessions, so front
// and back are its first and last day.
std::vector<QDate> Dates(TReadingPlan& plan)
{
    std::vector<QDate> dates;
    for (const TReadingPlanSession& s : plan.GetSessions(true))
        dates.push_back(ZvDate::ToQDate(s.Date));
    return dates;
}

} // namespace

TEST_F(WizardTest, TheWholeBibleInAYear)
{
    ToSchedule(0);
    EXPECT_TRUE(w->optFinishIn->isChecked());
    // The summary is already right on the schedule page, before a plan exists.
    EXPECT_TRUE(w->lblQuickInfo->text().contains(Translate("rc_rdp_prev_sessions") + QStringLiteral(" 365")));
    auto plan = Create();
    // The collected messages are printed on failure, since they tell why no plan was made.
    ASSERT_NE(plan, nullptr) << boxes.join('\n');
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo::exists(plan->FileName));
    EXPECT_TRUE(plan->FileName.endsWith(QStringLiteral(".rdp.zvm")));
    EXPECT_TRUE(plan->Title.startsWith(Translate("rc_rdp_deftitle_prefix") + QStringLiteral(" - The Entire Bible")));
    const TReadingPlanSessions& sessions = plan->GetSessions(true);
    ASSERT_EQ(sessions.size(), 365u);
    EXPECT_EQ(ZvDate::ToQDate(sessions.front().Date), Day(2025, 1, 1));
    EXPECT_EQ(ZvDate::ToQDate(sessions.back().Date), Day(2025, 12, 31));
    // Stored as book.chapter.verse. 31,102 verses over 365 days give the first day 86, which reach
    // Genesis 4:6.
    EXPECT_EQ(sessions.front().Passages.front(), QStringLiteral("1.1.1-1.4.6"));
    EXPECT_EQ(plan->GetDaysOfWeek(), QByteArray("1234567"));
    // No Bible was picked on the passages page, so the plan names none.
    EXPECT_TRUE(plan->GetDefaultModuleId().isEmpty());
}

TEST_F(WizardTest, TheNewTestamentOnWeekdaysInTheChosenBible)
{
    Click(w->optCreateCustomReadingPlan);
    Next();
    ChoosePreset(3);
    // Confirms that index 3 is still the preset this test is about.
    EXPECT_EQ(w->cmbPassages->currentText(), QStringLiteral("New Testament only"));
    Click(w->optThisBible);
    Next();
    Click(w->optEveryWeekday);
    // Box 0 is Sunday and box 6 Saturday, the two that "Every weekday" clears.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->chkDays[i]->isChecked(), i != 0 && i != 6) << i;
    auto plan = Create();
    ASSERT_NE(plan, nullptr) << boxes.join('\n');
    const std::vector<QDate> dates = Dates(*plan);
    // 2025 has 52 full weeks and one more Wednesday: 52 times 5 plus 1.
    EXPECT_EQ(dates.size(), 261u);  // the weekdays of 2025
    // QDate numbers the days from Monday as 1, unlike the boxes, so 5 is Friday.
    for (const QDate& d : dates)
        EXPECT_LE(d.dayOfWeek(), 5) << d.toString(Qt::ISODate).toStdString();
    // Book 40 is Matthew; passages are stored as text and have to be parsed before the book can be
    // compared.
    for (const TReadingPlanSession& s : plan->GetSessions(false))
        EXPECT_GE(BcvBook(StrToBcvr(s.Passages.front().toLatin1()).First), 40);
    EXPECT_EQ(plan->GetDaysOfWeek(), QByteArray("23456"));
    EXPECT_EQ(plan->GetDefaultModuleId(), QStringLiteral("kjv"));
}

TEST_F(WizardTest, APredefinedPlanIsCopiedWithItsInformation)
{
    ASSERT_TRUE(w->optChoosePredefinedReadingPlan->isEnabled());
    // No click is needed: with a predefined plan at hand this option is the one selected on
    // opening.
    ASSERT_TRUE(w->optChoosePredefinedReadingPlan->isChecked());
    Next();
    ASSERT_EQ(w->pages->currentWidget(), w->pg2A);
    EXPECT_FALSE(w->cmdNext->isEnabled()) << "no plan chosen yet";
    w->cmbPredefinedPlans->setFocus();
    QTest::keyClick(w->cmbPredefinedPlans, Qt::Key_Down);
    ASSERT_TRUE(w->cmbPredefinedPlans->currentText().contains(QStringLiteral("Twelve Days of Matthew")));
    EXPECT_TRUE(w->cmbPredefinedPlans->itemData(0, Qt::FontRole).value<QFont>().bold());
    // Picking a plan fills the reader on the same page with text.
    EXPECT_FALSE(w->reader->Document().IsEmpty());
    Next();
    EXPECT_TRUE(w->optReadEachTime->isChecked());
    EXPECT_FALSE(w->optFinishIn->isVisible()) << "a predefined plan is scheduled session by session";
    Next();
    // Title and description are filled in from the chosen plan and kept unedited, so the new plan
    // inherits them.
    EXPECT_EQ(w->txtTitle->text(), QStringLiteral("Twelve Days of Matthew"));
    EXPECT_EQ(w->txtDescr->text(), QStringLiteral("Matthew 1 to 12"));
    Click(w->cmdCreatePlan);
    auto plan = w->NewPlan;
    ASSERT_NE(plan, nullptr) << boxes.join('\n');
    EXPECT_EQ(plan->GetSessions(true).size(), 12u);
    // Twelve sessions on consecutive days from 1 January end on the 12th.
    EXPECT_EQ(Dates(*plan).back(), Day(2025, 1, 12));
    // The description text is carried over byte for byte, while the copy itself becomes an
    // ordinary plan and not another template.
    EXPECT_EQ(plan->About, QByteArray("{\\rtf1 A plan to copy.}"));
    EXPECT_FALSE(plan->IsTemplate());
}

TEST_F(WizardTest, OwnPassagesUpToAFinishDate)
{
    Click(w->optCreateCustomReadingPlan);
    Next();
    // The last entry is the user's own list; choosing it brings up the request to enter passages.
    ChoosePreset(w->cmbPassages->count() - 1);
    EXPECT_EQ(boxes.value(0), Translate("rc_rdp_enterpassages"));
    TypePassages({QStringLiteral("Gen 1; Exo 3"), QStringLiteral("Mat 5-7")});
    // Two typed lines give two entries; the semicolon splits the first into two ranges that stay
    // on one line.
    ASSERT_EQ(w->PassageLines.size(), 2u);
    EXPECT_EQ(w->PassageLines[0].size(), 2u);
    // The parsed text has one bullet per line, so three ranges on two lines give two bullets.
    EXPECT_EQ(w->memoParsed->toPlainText().count(QChar(0x2022)), 2);
    Next();
    Click(w->optFinishOn);
    w->dateFinishOn->setDate(Day(2025, 1, 10));
    auto plan = Create();
    ASSERT_NE(plan, nullptr) << boxes.join('\n');
    const TReadingPlanSessions& sessions = plan->GetSessions(true);
    ASSERT_FALSE(sessions.empty());
    EXPECT_EQ(ZvDate::ToQDate(sessions.back().Date), Day(2025, 1, 10));
    // Becomes true on a session whose first passage is from Genesis or Exodus and whose last is
    // from Matthew, meaning both lines were read that day.
    bool sawBoth = false;
    for (const TReadingPlanSession& s : sessions)
        sawBoth = sawBoth || (BcvBook(StrToBcvr(s.Passages.front().toLatin1()).First) <= 2
                              && BcvBook(StrToBcvr(s.Passages.back().toLatin1()).First) == 40);
    EXPECT_TRUE(sawBoth) << "each day reads from both lines";
}

TEST_F(WizardTest, APlanWithoutSessionsIsRefusedAndNoFileIsMade)
{
    ToSchedule(0);
    Click(w->optFinishOn);
    w->dateFinishOn->setDate(Day(2025, 1, 3));  // Wednesday to Friday
    // Only Sunday: no reading day falls in between.
    for (int i = 1; i < 7; ++i)
        Click(w->chkDays[i]);
    // Clicking a single day box moves the choice over to choosing days by hand.
    EXPECT_TRUE(w->optDaysChoose->isChecked());
    // Sunday is still ticked, so the page lets the user on. That no Sunday lies between the two
    // dates comes out when the plan is created.
    EXPECT_TRUE(w->cmdNext->isEnabled());
    Next();
    // Noted before creating, so the same path can be checked on disk afterwards.
    const QString path = w->txtPath->text();
    ASSERT_FALSE(path.isEmpty());
    Click(w->cmdCreatePlan);
    EXPECT_EQ(w->NewPlan, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(boxes.value(0), Translate("rc_rdp_nosessions"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(WizardTest, SessionsThatWereNotStoredLeaveNoPlan)
{
    ToSchedule(0);
    Next();
    // Taken before the attempt, because afterwards there is no plan to ask for its file name.
    const QString path = w->txtPath->text();
    {
        // The disk fills up after the empty plan file is written.
        ZvTest::TFileSizeLimit full(28 * 1024);
        // The limit leaves room for the empty plan file but not for 365 sessions. The block ends
        // it before the checks run.
        Click(w->cmdCreatePlan);
    }
    EXPECT_EQ(w->NewPlan, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(boxes.isEmpty()) << "the failure is reported";
    // The file had already been begun, so a failed save has to take it away again.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(WizardTest, PagesSayWhyNextIsNotAvailable)
{
    Click(w->optCreateCustomReadingPlan);
    Next();
    struct Case {
        const char* name;
        QString passages;
        bool nextEnabled;
        // How many lines are expected to parse, which does not by itself decide whether Next is
        // enabled.
        size_t lines;
    };
    // One unknown book blocks Next even though the line still counts through its good piece. Empty
    // input blocks it too, with no line at all.
    const Case cases[] = {
        {"an unknown book", QStringLiteral("Gen 1; Xyz 3"), false, 1},
        {"two pieces on one line", QStringLiteral("Gen 1; Exo 3"), true, 1},
        {"nothing", QString(), false, 0},
    };
    for (const Case& c : cases) {
        // An empty text is passed as an empty list, so the box is cleared and nothing is typed.
        TypePassages(c.passages.isEmpty() ? QStringList() : QStringList{c.passages});
        EXPECT_EQ(w->cmdNext->isEnabled(), c.nextEnabled) << c.name;
        EXPECT_EQ(w->PassageLines.size(), c.lines) << c.name;
        // Checks both directions: red text when there are parse errors and another colour when
        // there are none.
        EXPECT_EQ(w->memoPassages->palette().color(QPalette::Text) == QColor(Qt::red), w->HasParseErrors) << c.name;
    }
    TypePassages({QStringLiteral("Gen 1-3")});
    // The last entry is the user's own list, and typing moves the selection there without touching
    // the combo box.
    EXPECT_EQ(w->cmbPassages->currentIndex(), w->cmbPassages->count() - 1) << "typing makes the list the user's";
    Next();
    // The start is put one day past the finish date shown, the smallest step that makes the order
    // wrong.
    w->dateStart->setDate(w->dateFinishOn->date().addDays(1));
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_EQ(w->lblNextHint->text(), Translate("rc_rdp_start_after_finish"));
    w->dateStart->setDate(Day(2025, 1, 1));
    EXPECT_TRUE(w->cmdNext->isEnabled());
    // The hint has to go away with its reason, or it would explain a button that works.
    EXPECT_TRUE(w->lblNextHint->text().isEmpty());
    // All seven boxes are ticked at this point, so clicking each one once clears them all.
    for (QCheckBox* day : w->chkDays)
        Click(day);
    EXPECT_FALSE(w->cmdNext->isEnabled());
    EXPECT_EQ(w->lblNextHint->text(), Translate("rc_rdp_noweekday"));
    // A finish date before the start is put a year after it.
    Click(w->optFinishOn);
    w->dateFinishOn->setDate(Day(2024, 6, 1));
    // Being the first box recorded, it also shows that the two blocked states above used the hint
    // label and no message.
    EXPECT_EQ(boxes.value(0), Translate("rc_rdp_invaliddate"));
    // One year after the start date of 1 January 2025 set above.
    EXPECT_EQ(w->dateFinishOn->date(), Day(2026, 1, 1));
}

TEST_F(WizardTest, FileNamesFromTitles)
{
    const QString folder = GetUserDataFolder();
    struct Case {
        const char* title;
        const char* name;
    };
    // Forbidden characters become blanks and runs of blanks become one, but a blank at the end
    // stays: "Plan: A?" keeps the one made from the question mark. A title of blanks gives no file
    // name.
    const Case cases[] = {
        {"Plan: A?", "Plan A .rdp.zvm"},
        {"a/b\\c|d", "a b c d.rdp.zvm"},
        {"a::b", "a b.rdp.zvm"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        const QString path = TfrmNewReadingPlan::DefaultPath(QString::fromUtf8(c.title));
        EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(c.name)) << c.title;
    }
    const QString first = TfrmNewReadingPlan::DefaultPath(QStringLiteral("Plan: A?"));
    // With the first name taken on disk, the same title has to give a numbered one.
    ZvTest::WriteFile(first);
    EXPECT_EQ(QFileInfo(TfrmNewReadingPlan::DefaultPath(QStringLiteral("Plan: A?"))).fileName(),
              QStringLiteral("Plan A 1.rdp.zvm"));
    // Left in place, this file would change the default name for the same title elsewhere.
    QFile::remove(first);
}

TEST_F(WizardTest, PresetsReadAsTheirCaptionsSay)
{
    struct Case {
        const char* caption;
        // Each bound is a range of a single verse, and the comparisons below use its First.
        TBCVR first, last;
    };
    // Book 57 is Philemon and 58 Hebrews, so Hebrews is counted with the General Epistles, which
    // run on to Revelation 22:21. The historical books go from Joshua to Nehemiah 13:31.
    const Case cases[] = {
        {"Paul's Epistles", Range(45, 1, 1, 45, 1, 1), Range(57, 1, 25, 57, 1, 25)},
        {"General Epistles", Range(58, 1, 1, 58, 1, 1), Range(66, 22, 21, 66, 22, 21)},
        {"Historical Literature", Range(6, 1, 1, 6, 1, 1), Range(16, 13, 31, 16, 13, 31)},
    };
    for (const Case& c : cases) {
        // Found by caption, so the test does not depend on the order of the presets.
        const int i = w->cmbPassages->findText(QString::fromUtf8(c.caption));
        ASSERT_GE(i, 0) << c.caption;
        const QStringList lines = w->PresetLines(i);
        ASSERT_EQ(lines.size(), 1) << c.caption;
        bool ok = false;
        TBCVRs ranges = TfrmNewReadingPlan::ParseVerseRanges(lines[0], ok);
        ASSERT_TRUE(ok) << c.caption;
        ASSERT_EQ(ranges.size(), 1u);
        // A preset may name whole books or chapters, so the bounds are turned into verses before
        // comparing.
        ExpandBcvrsToVerses(ranges);
        EXPECT_EQ(ranges[0].First, c.first.First) << c.caption;
        EXPECT_EQ(ranges[0].Last, c.last.First) << c.caption;
    }
}

TEST_F(WizardTest, WeekdayBoxesAgreeWithEveryWeekdayOnEachPath)
{
    ToSchedule(0);
    Click(w->optEveryWeekday);
    // Cancelling keeps the option in the wizard, which is what the next opening has to cope with.
    Click(w->cmdCancel);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // The next opening checks all boxes again, but keeps "Every weekday".
    Open();
    EXPECT_TRUE(w->optEveryWeekday->isChecked());
    // The second way to the schedule page, through a predefined plan instead of a custom one.
    Click(w->optChoosePredefinedReadingPlan);
    Next();
    w->cmbPredefinedPlans->setFocus();
    QTest::keyClick(w->cmbPredefinedPlans, Qt::Key_Down);
    Next();
    // On arrival the boxes have to match the option again, though the opening had ticked them all.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->chkDays[i]->isChecked(), i != 0 && i != 6) << i;
}

TEST_F(WizardTest, ThePreviewListsTheSessionsAndClosesFromItsLink)
{
    ToSchedule(0);
    Click(w->lblPreviewPlan);
    TfrmRPPreview* preview = w->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    TRPPreviewModel* model = preview->Model();
    // One row per session, 365 for the year.
    EXPECT_EQ(model->rowCount(), 365);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Date"));
    // Formatted with the system locale on both sides, so the test holds whatever the machine's
    // date format is.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(),
              QLocale::system().toString(Day(2025, 1, 1), QLocale::ShortFormat));
    Click(preview->lblClose);
    // Handling one round of events can queue work for the next, so two rounds run before the
    // preview is expected to be gone.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Preview(), nullptr);
}

TEST_F(WizardTest, PreviewColumnsAndRows)
{
    TfrmRPPreview preview;
    // One, three and one passages: the longest session sets the number of passage columns, and
    // with the leading column that makes four.
    const TBCVRsArray sessions{{Range(1, 1, 1, 1, 2, 25)},
                               {Chapters(2, 1, 1), Chapters(3, 1, 1), Chapters(4, 1, 1)},
                               {Chapters(5, 1, 1)}};
    // Without dates the first column is headed "Sessions" and its rows are numbered instead of
    // dated.
    preview.LoadSchedule({}, sessions);
    TRPPreviewModel* m = preview.Model();
    EXPECT_EQ(m->columnCount(), 4) << "three passage columns";
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Sessions"));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Passage 3"));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("Session 2"));
    // Genesis 1:1 to 2:25 ends on the last verse of chapter 2, so it reads as chapters 1 to 2.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::DisplayRole).toString(),
              GlobalUtils::BcvrToDisplayText(Chapters(1, 1, 2), 3))
        << "whole chapters are shown as chapters";
    // The third session has a single passage, so its third passage cell is blank.
    EXPECT_TRUE(m->data(m->index(2, 3), Qt::DisplayRole).toString().isEmpty());
}

TEST_F(WizardTest, AmountsPerPassageLine)
{
    Click(w->optCreateCustomReadingPlan);
    Next();
    ChoosePreset(1);  // Old and New Testament side by side
    ASSERT_EQ(w->PassageLines.size(), 2u);
    Next();
    // With two passage lines one common amount is not enough, so the label stands in for the
    // single spin box.
    EXPECT_TRUE(w->lblReadEachTime->isVisible());
    EXPECT_FALSE(w->spinReadEachTime->isVisible());
    Click(w->optReadEachTime);
    // Choosing the option opens the pop-up with a row per passage line.
    TfrmMultiPassages* amounts = w->Amounts();
    ASSERT_NE(amounts, nullptr);
    ASSERT_EQ(amounts->LineCount(), 2);
    // Only the first line is changed; the second keeps the default of 3.
    amounts->spin0->setValue(4);
    Click(amounts->lblClose);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Closed and gone, so the amounts must have reached the wizard by now.
    EXPECT_EQ(w->Amounts(), nullptr);
    ASSERT_EQ(w->PassageAmounts.size(), 2u);
    EXPECT_EQ(w->PassageAmounts[0], (TPassageReadParam{4, false, true}));
    EXPECT_EQ(w->PassageAmounts[1], (TPassageReadParam{3, false, true}));
    // 929 Old Testament chapters at 4: 233 sessions, the New Testament cycling beside them.
    EXPECT_TRUE(w->lblQuickInfo->text().contains(Translate("rc_rdp_prev_sessions") + QStringLiteral(" 233")))
        << w->lblQuickInfo->text();
}

TEST_F(WizardTest, TheAmountsFormLoadsOnlyMatchingAmounts)
{
    TfrmMultiPassages form;
    const TBCVRsArray three{{Chapters(1, 1, 1)}, {Chapters(2, 1, 1)}, {Chapters(3, 1, 1)}};
    // With no amounts given, each line starts at three chapters and cycles.
    form.LoadLines(three, {});
    const TPassageReadParams defaults = form.GetParams();
    ASSERT_EQ(defaults.size(), 3u);
    for (const TPassageReadParam& p : defaults)
        EXPECT_EQ(p, (TPassageReadParam{3, false, true}));
    // Three amounts for two lines: none is used, not even the first two, because they belong to
    // another list of lines.
    form.LoadLines({three[0], three[1]}, {{7, true, false}, {8, true, false}, {9, true, false}});
    ASSERT_EQ(form.GetParams().size(), 2u);
    EXPECT_EQ(form.GetParams()[1], (TPassageReadParam{3, false, true})) << "amounts of another count are ignored";
    // The same values are taken over once their number equals the number of lines.
    form.LoadLines({three[0], three[1]}, {{7, true, false}, {8, true, false}});
    EXPECT_EQ(form.GetParams()[1], (TPassageReadParam{8, true, false}));
}

TEST_F(WizardTest, EachOpeningListsEachBibleOnce)
{
    // Counted after the opening in SetUp. A second opening that added to the list instead of
    // refilling it would raise the count.
    const int bibles = w->cmbBible->count();
    Open();
    EXPECT_EQ(w->cmbBible->count(), bibles);
    EXPECT_EQ(w->cmbBible->currentText(), samples->Kjv()->ShortTitle);
    EXPECT_EQ(w->pages->currentWidget(), w->pg1);
    EXPECT_EQ(w->dateStart->date(), Day(2025, 1, 1));
    // The proposed finish date is the start plus one year, a day later than the last session of a
    // one-year plan.
    EXPECT_EQ(w->dateFinishOn->date(), Day(2026, 1, 1));
}

TEST_F(WizardTest, AChosenFileMustLieInAModuleFolder)
{
    ToSchedule(0);
    Next();
    const TTntStringListWin9x& roots = TFileManager::GetRootFolders();
    // The paths below are built on the first root folder, so there must be one.
    ASSERT_GT(roots.Count(), 0);
    const QString outside = ZvTest::MakeTempDir("elsewhere") + QStringLiteral("/plan.zvm");
    const QString inside = roots.Strings(0) + QStringLiteral("/plan.zvm");
    const QString existing = roots.Strings(0) + QStringLiteral("/taken.rdp.zvm");
    ZvTest::WriteFile(existing);
    // In order: a file outside the module folders, one that exists, and one that can be accepted.
    QStringList answers{outside, existing, inside};
    QStringList folders;
    TToolsAnswers questions;
    // The lambda uses answers and folders by reference; both are declared before questions and so
    // outlive it.
    questions.planFile = [&](QWidget*, const QString& folder, const QString&) {
        folders << folder;
        // An empty name once the answers run out stands for a cancelled chooser, so a further
        // question would not hang the test.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    Click(w->cmdBrowse);
    // One message for each of the two refused files and none for the accepted one, all from a
    // single click.
    ASSERT_EQ(boxes.size(), 2) << boxes.join('\n');
    // Searching up to the carriage return makes sure the folder is listed whole and not as the
    // start of a longer path.
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("  - ") + roots.Strings(0) + u'\r')) << boxes[0];
    EXPECT_EQ(boxes[1], Translate("rc_newmod_fileexists"));
    // Index 1 is the second question, the one asked after the outside file was refused.
    EXPECT_EQ(folders.value(1), GetUserDataFolder()) << "after a wrong folder the user data folder is offered";
    // The name was given as plan.zvm, and the kind part is put in before the extension.
    EXPECT_EQ(QFileInfo(w->txtPath->text()).fileName(), QStringLiteral("plan.rdp.zvm"));
    EXPECT_TRUE(w->PathChosenByUser);
    EXPECT_TRUE(w->lblPathTip->isEnabled());
    // "Path:" goes back to the path made from the title.
    Click(w->lblPath);
    EXPECT_FALSE(w->PathChosenByUser);
    // The label returns to the path the current title gives, which is also what DefaultPath
    // answers now.
    EXPECT_EQ(w->txtPath->text(), TfrmNewReadingPlan::DefaultPath(w->txtTitle->text()));
    QFile::remove(existing);
}
