// The wizard's way through its pages, the passages the user types, and the schedule page:
// which page may be left, what each choice switches on, and the quick information.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include "MessageBoxTypes.h"
#include "RvReader.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "TVolume.h"
#include "TfrmModuleProperties.h"
#include "TfrmNewReadingPlan.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"
#include "zvMessageBox.h"

namespace {

// Leads the user through the pages and keeps the controls in agreement. cmdNextClick and
// cmdPrevClick pick the page, IsPageComplete decides whether it may be left, and UpdateButtons
// shows that decision. Typed passages go through memoPassagesChange into PassageLines;
// CurrentSettings gathers them with the schedule controls into one value, from which both the
// quick information and the final schedule are built. Handlers that change what a page depends on
// must therefore end by refreshing the buttons or the quick information.
QString PlainRtf(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        // Backslashes and braces are RTF syntax and would otherwise break the groups around the
        // text.
        if (c == u'\\' || c == u'{' || c == u'}')
            escaped += u'\\';
        // RTF wants a signed 16-bit number here, so U+FFFD (65533) is written as -3. The question
        // mark is what readers without Unicode show. The result is pure ASCII, so the later
        // toLatin1 loses nothing.
        if (c.unicode() > 127)
            escaped += QStringLiteral("\\u%1?").arg(int(int16_t(c.unicode())));
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

// ---- predefined plans -------------------------------------------------------------------------

void TfrmNewReadingPlan::FillPredefinedPlans()
{
    // Stays set during the refill, because clearing and adding items changes the current index
    // before the list is complete.
    m_fillingPlans = true;
    cmbPredefinedPlans->clear();
    reader->Clear();
    reader->Format();
    pnlDescrBand->hide();
    std::vector<std::pair<QString, TReadingPlan*>> plans;
    if (ModuleManager()) {
        for (const TModulePtr& m : ModuleManager()->TemplatePlans())
            if (auto* plan = dynamic_cast<TReadingPlan*>(m.get()))
                plans.emplace_back(plan->GetDisplayName(), plan);
        if (!chkTemplatesOnly->isChecked())
            for (const TModulePtr& m : ModuleManager()->Modules())
                if (auto* plan = dynamic_cast<TReadingPlan*>(m.get()))
                    plans.emplace_back(plan->GetDisplayName(), plan);
    }
    // Being stable, the sort keeps templates ahead of other plans with the same name, as they were
    // added first.
    std::stable_sort(plans.begin(), plans.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [name, plan] : plans) {
        // The item holds a bare pointer that does not keep the plan alive, so the list must be
        // filled again whenever plans are unloaded.
        cmbPredefinedPlans->addItem(name, QVariant::fromValue(static_cast<void*>(plan)));
        // Templates in bold, other plans in italic.
        QFont f = cmbPredefinedPlans->font();
        if (plan->IsTemplate())
            f.setBold(true);
        else
            f.setItalic(true);
        cmbPredefinedPlans->setItemData(cmbPredefinedPlans->count() - 1, f, Qt::FontRole);
    }
    // A combo box selects its first item by itself; undoing that makes the user choose a plan
    // before the page counts as complete.
    cmbPredefinedPlans->setCurrentIndex(-1);
    m_fillingPlans = false;
}

void TfrmNewReadingPlan::cmbPredefinedPlansChange()
{
    UpdateButtons();
    reader->Clear();
    TReadingPlan* plan = SelectedTemplate();
    if (plan) {
        QString rtf = QStringLiteral("{\\rtf1\\ansi {\\b ") + PlainRtf(plan->Title) + QStringLiteral("}\\par ");
        if (!plan->Description.isEmpty())
            rtf += PlainRtf(plan->Description) + QStringLiteral("\\par ");
        rtf += u'}';
        reader->LoadRtf(rtf.toLatin1());
        if (!plan->About.isEmpty())
            ModuleProps::LoadInfoText(*reader, plan->About);
    }
    // Runs without a plan too, so that the emptied reader is laid out again before the band is
    // hidden.
    reader->Format();
    pnlDescrBand->setVisible(!reader->Document().IsEmpty());
}

// ---- pages ------------------------------------------------------------------------------------

bool TfrmNewReadingPlan::IsPageComplete() const
{
    QWidget* page = pages->currentWidget();
    // Both conditions are needed: lines with errors are also kept in PassageLines, so a filled
    // list alone does not mean that the text was understood.
    if (page == pg2)
        return !PassageLines.empty() && !HasParseErrors;
    if (page == pg2A)
        return SelectedTemplate() != nullptr;
    if (page == pg3) {
        bool anyDay = false;
        for (QCheckBox* c : chkDays)
            anyDay = anyDay || c->isChecked();
        // The finish must be later than the start; the same day for both does not pass.
        return anyDay && dateFinishOn->date() > dateStart->date();
    }
    return true;
}

QString TfrmNewReadingPlan::WhyIncomplete() const
{
    if (pages->currentWidget() != pg3 || IsPageComplete())
        return {};
    bool anyDay = false;
    for (QCheckBox* c : chkDays)
        anyDay = anyDay || c->isChecked();
    // A missing weekday is reported first. Once a day is ticked, the dates are the only cause
    // left, so they need no second test.
    if (!anyDay)
        return Translate("rc_rdp_noweekday");
    return Translate("rc_rdp_start_after_finish");
}

void TfrmNewReadingPlan::UpdateButtons()
{
    QWidget* page = pages->currentWidget();
    // The last page counts as complete, so Next has to be switched off there explicitly.
    cmdNext->setEnabled(IsPageComplete() && page != pg4);
    cmdPrev->setEnabled(page != pg1);
    lblNextHint->setText(WhyIncomplete());
    // The focus moves only when it is outside the page, so a refresh does not pull it away from a
    // field in use.
    if (page == pg4 && !pg4->isAncestorOf(focusWidget()))
        txtAbbrev->setFocus();
}

void TfrmNewReadingPlan::cmdNextClick()
{
    // Taken once, before ShowPage changes the current page; the branches below all go by the page
    // being left.
    QWidget* page = pages->currentWidget();
    if (!IsPageComplete())
        return;
    if (page == pg1) {
        const bool custom = optCreateCustomReadingPlan->isChecked();
        // The amount and finish controls belong to custom plans only.
        for (QWidget* w : {static_cast<QWidget*>(lblHowMuchToRead), static_cast<QWidget*>(optFinishOn),
                           static_cast<QWidget*>(dateFinishOn), static_cast<QWidget*>(optFinishIn),
                           static_cast<QWidget*>(spinFinishIn), static_cast<QWidget*>(cmbFinishIn),
                           static_cast<QWidget*>(optReadEachTime)})
            w->setVisible(custom);
        // A single passage line takes its amount from the number and unit boxes, several lines
        // from the amounts pop-up behind the link. The lines can still change on the next page, so
        // this is decided again when that page is left.
        const bool severalLines = PassageLines.size() > 1;
        spinReadEachTime->setVisible(custom && !severalLines);
        cmbReadEachTime->setVisible(custom && !severalLines);
        lblReadEachTime->setVisible(custom && severalLines);
        if (custom) {
            ShowPage(pg2);
            // Comes after the page change because choosing the user's own list shows a message and
            // puts the focus in the passages box.
            cmbPassagesChange();
        } else {
            ShowPage(pg2A);
        }
    } else if (page == pg2) {
        if (optThisBible->isChecked()) {
            TVolume* bible = SelectedBible();
            for (const TBCVRs& line : PassageLines) {
                // A copy, so that filling in the range's end does not alter PassageLines.
                for (TBCVR r : line) {
                    bool present = false;
                    try {
                        // A zero end marks a single reference, which is treated as a range ending
                        // where it starts.
                        if (r.Last == 0)
                            r.Last = r.First;
                        ExpandBcvrToVerses(r);
                        // Only the first and last verse of each range are looked up. With no Bible
                        // selected, or a reference that cannot be expanded, the range counts as
                        // absent and the page stays.
                        present = bible && bible->HasVerse(BcvToVerseIndex(r.First))
                                  && bible->HasVerse(BcvToVerseIndex(r.Last));
                    } catch (const std::exception&) {
                    }
                    if (!present) {
                        AppMessageBox(Translate("rc_rdp_nopassages"), MB_OK | MB_ICONINFORMATION, this);
                        return;
                    }
                }
            }
        }
        const bool severalLines = PassageLines.size() > 1;
        spinReadEachTime->setVisible(!severalLines);
        cmbReadEachTime->setVisible(!severalLines);
        lblReadEachTime->setVisible(severalLines);
        ShowPage(pg3);
        // "Every day" and "Every weekday" set their boxes again.
        if (!optDaysChoose->isChecked())
            WeekdayOptionClick();
        UpdateQuickInfo();
        // Opens the amounts at once when their number does not match the lines, for instance two
        // amounts left over after a third line was added.
        if (severalLines && PassageAmounts.size() != PassageLines.size() && optReadEachTime->isChecked())
            ShowAmounts();
    } else if (page == pg2A) {
        // The finish controls are hidden for predefined plans, so a finish mode left from an
        // earlier custom attempt must not stay chosen.
        optReadEachTime->setChecked(true);
        ShowPage(pg3);
        // The boxes agree with the weekday choice on this path too.
        if (!optDaysChoose->isChecked())
            WeekdayOptionClick();
        UpdateQuickInfo();
    } else if (page == pg3) {
        ShowPage(pg4);
        ShowPage4();
    }
    UpdateButtons();
}

void TfrmNewReadingPlan::cmdPrevClick()
{
    QWidget* page = pages->currentWidget();
    if (page == pg4) {
        // A proposed title is proposed anew the next time.
        if (txtTitle->text() == GeneratedTitle)
            txtTitle->clear();
        ShowPage(pg3);
    } else if (page == pg3) {
        // The option on the first page tells which of the two middle pages led here.
        ShowPage(optChoosePredefinedReadingPlan->isChecked() ? pg2A : pg2);
    } else if (page == pg2A || page == pg2) {
        ShowPage(pg1);
    }
    UpdateButtons();
}

void TfrmNewReadingPlan::reject()
{
    // Going back first clears a title that was only proposed; the dialog then closes in either
    // case.
    if (pages->currentWidget() == pg4)
        cmdPrevClick();
    QDialog::reject();
}

// ---- passages ---------------------------------------------------------------------------------

TBCVRs TfrmNewReadingPlan::ParseVerseRanges(const QString& text, bool& ok)
{
    ok = true;
    TBCVRs ranges;
    if (text.size() <= 1)
        return ranges;
    QStringList pieces = text.split(u';');
    // "Luke 1; Luke 2;" splits into three pieces, and the blank last one is dropped so that a
    // closing semicolon is no error.
    if (!pieces.isEmpty() && pieces.back().trimmed().isEmpty())
        pieces.removeLast();
    for (QString piece : pieces) {
        piece = piece.trimmed();
        // Quotes around a piece are taken off, with the length test keeping a lone quote from
        // counting as both ends.
        if (piece.size() >= 2 && piece.startsWith(u'"') && piece.endsWith(u'"'))
            piece = piece.mid(1, piece.size() - 2).trimmed();
        TBCVR r{};
        TVolume::ParseReferenceRange(piece, r);
        // A zero start means that the piece was not understood. The remaining pieces are still
        // parsed, so the user sees what was recognised next to the error.
        if (r.First == 0) {
            ok = false;
            continue;
        }
        ranges.push_back(r);
    }
    return ranges;
}

void TfrmNewReadingPlan::cmbPassagesChange()
{
    const int i = cmbPassages->currentIndex();
    if (i < 0)
        return;
    // The last entry is the user's own list: it has no preset text, and what is already in the box
    // stays.
    if (i == cmbPassages->count() - 1) {
        AppMessageBox(Translate("rc_rdp_enterpassages"), MB_OK | MB_ICONINFORMATION, this);
        memoPassages->setFocus();
        return;
    }
    memoPassages->setPlainText(PresetLines(i).join(u'\n'));
}

void TfrmNewReadingPlan::memoPassagesChange()
{
    // The whole text is parsed anew at each change, so lines and error state never mix old and new
    // input.
    PassageLines.clear();
    HasParseErrors = false;
    QStringList parsed{Translate("rc_rdp_parsed")};
    for (const QString& raw : memoPassages->toPlainText().split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = true;
        const TBCVRs ranges = ParseVerseRanges(line, ok);
        HasParseErrors = HasParseErrors || !ok;
        QString shown;
        try {
            shown = GlobalUtils::BcvrsToDisplayText(ranges, 3);
        } catch (const std::exception&) {
        }
        parsed << QStringLiteral(" %1 %2").arg(QChar(0x2022), shown);
        // Added even after an error, so the entries match the bullets shown. Blank lines are
        // skipped, so an index here counts filled lines and not lines of the box.
        PassageLines.push_back(ranges);
    }
    memoParsed->setPlainText(parsed.join(u'\n'));
    // The normal colour comes from the dialog's palette, since the box's own may still be red from
    // the last error.
    QPalette p = memoPassages->palette();
    p.setColor(QPalette::Text, HasParseErrors ? QColor(Qt::red) : palette().color(QPalette::Text));
    memoPassages->setPalette(p);
    UpdateButtons();
}

bool TfrmNewReadingPlan::eventFilter(QObject* watched, QEvent* e)
{
    // Typing in the passages makes them the user's own list.
    if (watched == memoPassages && e->type() == QEvent::KeyRelease && cmbPassages->count() > 0)
        cmbPassages->setCurrentIndex(cmbPassages->count() - 1);
    return QDialog::eventFilter(watched, e);
}

// ---- schedule page ----------------------------------------------------------------------------

void TfrmNewReadingPlan::WeekdayOptionClick()
{
    // Ticking boxes from code sends signals too; the flag marks these changes as not made by the
    // user.
    m_settingDays = true;
    // Boxes 0 and 6 are the weekend: "every day" ticks all seven, otherwise only 1 to 5 are
    // ticked.
    for (int i = 0; i < 7; ++i)
        chkDays[i]->setChecked(optEveryDay->isChecked() || (i != 0 && i != 6));
    m_settingDays = false;
    UpdateButtons();
    UpdateQuickInfo();
}

void TfrmNewReadingPlan::WeekdayBoxClick()
{
    // Starts from the free choice and moves to a named one only when the boxes fit it exactly: 1
    // to 5 on with 0 and 6 off selects "every weekday".
    optDaysChoose->setChecked(true);
    bool all = true, weekdays = true;
    for (int i = 0; i < 7; ++i) {
        const bool on = chkDays[i]->isChecked();
        all = all && on;
        weekdays = weekdays && on == (i != 0 && i != 6);
    }
    if (all)
        optEveryDay->setChecked(true);
    else if (weekdays)
        optEveryWeekday->setChecked(true);
    UpdateButtons();
    UpdateQuickInfo();
}

void TfrmNewReadingPlan::ScheduleOptionClick()
{
    // An option can be chosen yet disabled, as chkNoCalendarClick does, so its fields need both
    // conditions.
    dateFinishOn->setEnabled(optFinishOn->isChecked() && optFinishOn->isEnabled());
    spinFinishIn->setEnabled(optFinishIn->isChecked() && optFinishIn->isEnabled());
    cmbFinishIn->setEnabled(optFinishIn->isChecked() && optFinishIn->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(spinReadEachTime), static_cast<QWidget*>(cmbReadEachTime),
                       static_cast<QWidget*>(lblReadEachTime)})
        w->setEnabled(optReadEachTime->isChecked());
    UpdateQuickInfo();
}

void TfrmNewReadingPlan::chkNoCalendarClick()
{
    const bool on = chkNoCalendar->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(dateStart), static_cast<QWidget*>(optEveryDay),
                       static_cast<QWidget*>(optEveryWeekday), static_cast<QWidget*>(optDaysChoose),
                       static_cast<QWidget*>(lstDays), static_cast<QWidget*>(optFinishOn),
                       static_cast<QWidget*>(optFinishIn)})
        w->setEnabled(!on);
    // Without a calendar there is no finish date to work towards, so the amount per reading has to
    // set the pace.
    if (on)
        optReadEachTime->setChecked(true);
    // Must come last, as it reads the enabled and checked states set above.
    ScheduleOptionClick();
}

void TfrmNewReadingPlan::dateFinishOnChange()
{
    if (dateFinishOn->date() < dateStart->date()) {
        AppMessageBox(Translate("rc_rdp_invaliddate"), MB_OK | MB_ICONINFORMATION, this);
        // Signals are held back so that the corrected date does not start this handler again. The
        // new finish is one year after the start.
        const QSignalBlocker block(dateFinishOn);
        dateFinishOn->setDate(dateStart->date().addYears(1));
    }
    UpdateButtons();
    UpdateQuickInfo();
}

TScheduleSettings TfrmNewReadingPlan::CurrentSettings() const
{
    TScheduleSettings s;
    s.Predefined = optChoosePredefinedReadingPlan->isChecked();
    s.Template = SelectedTemplate();
    s.PassageLines = PassageLines;
    s.Start = dateStart->date();
    for (int i = 0; i < 7; ++i)
        s.Days[size_t(i)] = chkDays[i]->isChecked();
    // Reading a fixed amount is the fallback when neither finish option is chosen.
    s.Mode = optFinishOn->isChecked()   ? TScheduleMode::FinishOn
             : optFinishIn->isChecked() ? TScheduleMode::FinishIn
                                        : TScheduleMode::ReadEachTime;
    s.FinishOn = dateFinishOn->date();
    s.FinishIn = spinFinishIn->value();
    // An empty selection gives -1, which becomes 0, so the cast stays within the three units.
    s.FinishInUnit = TFinishInUnit(std::clamp(cmbFinishIn->currentIndex(), 0, 2));
    s.ReadEachTime = spinReadEachTime->value();
    s.ReadInVerses = cmbReadEachTime->currentIndex() == 1;
    s.Amounts = PassageAmounts;
    s.NoCalendar = chkNoCalendar->isChecked();
    return s;
}

TPlanSchedule TfrmNewReadingPlan::BuildSchedule() const
{
    return ReadingPlanSchedule::BuildSchedule(CurrentSettings());
}

void TfrmNewReadingPlan::UpdateQuickInfo()
{
    // Changes made while the dialog is hidden do not cost a schedule calculation.
    if (!isVisible())
        return;
    // Taken once, so that the text and the schedule it describes come from the same state of the
    // controls.
    const TScheduleSettings s = CurrentSettings();
    const QString info = ReadingPlanSchedule::QuickInfo(s, ReadingPlanSchedule::BuildSchedule(s));
    // An empty result leaves the previous text in place.
    if (!info.isEmpty())
        lblQuickInfo->setText(info);
}
