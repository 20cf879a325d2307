// When the Daily Readings open by themselves: the start-up rule and its options dialog.
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "TModuleManager.h"
#include "TfrmDailyReading.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvSettings.h"

// Decides at start-up whether the Daily Readings open, and provides the dialog that edits this
// rule. Both sides share the number saved as startup.mode: 1 is once a day, 2 an unread reading, 3
// always, 4 never, with 2 as the default. The dialog's constructor reads no settings, so
// LoadSettings has to run first; it also names the section that accept writes to. A change takes
// effect the next time ShouldShowDailyReading is asked.
bool TfrmDailyReading::ShouldShowDailyReading()
{
    const int mode = ReadConfigInteger("startup.mode", Section, 2);
    const QDate today = TReadingPlan::Now().date();
    const TTntMemIniFileEx* ini = GetConfig();
    // Without a configuration the answer is false, so mode 1 then shows the readings.
    auto isToday = [ini, &today](const QString& key) {
        return ini && ZvDate::ToQDate(ini->ReadIsoDate(QString::fromLatin1(Section), key, 0)) == today;
    };
    switch (mode) {
    case 4:
        return false;
    case 3:
        return true;
    case 1:
        return !isToday(QStringLiteral("last.displayed"));
    case 2: {
        const bool countUndated = ReadConfigBool("startup.consider.plan.no.cal", Section, true);
        if (!ModuleManager())
            return false;
        for (const TModulePtr& m : ModuleManager()->Modules()) {
            // The module list can hold other kinds of modules; the cast gives null for those and
            // they are skipped.
            auto* plan = dynamic_cast<TReadingPlan*>(m.get());
            if (!plan)
                continue;
            // With a calendar, only today's session counts, and a finished one just moves the
            // search on to the next plan. Without one, the plan needs an open session and no
            // reading done today: after one session is finished today, the next open one does not
            // count until tomorrow.
            if (plan->HasCalendar()) {
                const TReadingPlanSession session = plan->GetTodaySession();
                if (session.Sid != 0 && !session.Done)
                    return true;
            } else if (countUndated && plan->GetFirstOpenSession().Sid != 0
                       && !isToday(plan->Id + QStringLiteral(".last.done"))) {
                return true;
            }
        }
        return false;
    }
    // An unknown number, such as 7, opens nothing.
    default:
        return false;
    }
}

TfrmDROptions::TfrmDROptions(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDROptions"));
    setWindowTitle(QStringLiteral("Daily Reading startup options"));
    auto* layout = new QVBoxLayout(this);
    optOnce = FormUtils::MakeOption(this, "optOnce", QStringLiteral("Show once a day"));
    optScheduled = FormUtils::MakeOption(this, "optScheduled", QStringLiteral("Show if there is an unread scheduled reading"));
    optAlways = FormUtils::MakeOption(this, "optAlways", QStringLiteral("Show every time the program starts"));
    optNever = FormUtils::MakeOption(this, "optNever", QStringLiteral("Never show on program startup"));
    // Checked before the signals are connected, so RadioClick does not run here; chkNoCal is
    // enabled by default, which already fits this choice.
    optScheduled->setChecked(true);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {optOnce, optScheduled, optAlways, optNever}) {
        group->addButton(b);
        layout->addWidget(b);
        // A change of choice emits toggled twice, for the button going off and the one going on.
        // RadioClick only reads the current state, so the repeat does no harm.
        connect(b, &QRadioButton::toggled, this, [this] { RadioClick(); });
    }
    chkNoCal = new QCheckBox(QStringLiteral("Consider a single reading per day for plans with no calendar"), this);
    chkNoCal->setObjectName(QStringLiteral("chkNoCal"));
    chkNoCal->setChecked(true);
    chkOntop = new QCheckBox(QStringLiteral("Keep the 'Daily Readings' dialog above other windows"), this);
    chkOntop->setObjectName(QStringLiteral("chkOntop"));
    layout->addWidget(chkNoCal);
    layout->addWidget(chkOntop);
    auto* bar = new QHBoxLayout;
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOK->setDefault(true);
    bar->addStretch();
    bar->addWidget(cmdOK);
    bar->addWidget(cmdCancel);
    layout->addLayout(bar);
    // accept is virtual, so this connection still reaches the override below, which saves before
    // closing.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmDROptions::LoadSettings(const QString& section)
{
    m_section = section;
    const QByteArray s = section.toUtf8();
    switch (ReadConfigInteger("startup.mode", s, 2)) {
    case 1: optOnce->setChecked(true); break;
    case 3: optAlways->setChecked(true); break;
    case 4: optNever->setChecked(true); break;
    default: optScheduled->setChecked(true); break;
    }
    chkNoCal->setChecked(ReadConfigBool("startup.consider.plan.no.cal", s, true));
    chkOntop->setChecked(ReadConfigBool("ontop", s, false));
    // Checking a button that is already checked emits no toggled, so the dependent box is updated
    // explicitly.
    RadioClick();
}

void TfrmDROptions::RadioClick()
{
    // Disabling keeps the tick, and accept saves it in every mode, so the choice is still there
    // when mode 2 is picked again.
    chkNoCal->setEnabled(optScheduled->isChecked());
}

void TfrmDROptions::accept()
{
    // Without a section there is nowhere to write, and returning before QDialog::accept leaves the
    // dialog open.
    if (m_section.isEmpty())
        return;
    if (TTntMemIniFileEx* ini = GetConfig()) {
        // The buttons exclude one another, so when the first three are unchecked the remaining
        // case is optOnce, mode 1.
        const int mode = optNever->isChecked() ? 4 : optAlways->isChecked() ? 3 : optScheduled->isChecked() ? 2 : 1;
        ini->WriteInteger(m_section, QStringLiteral("startup.mode"), mode);
        ini->WriteBool(m_section, QStringLiteral("startup.consider.plan.no.cal"), chkNoCal->isChecked());
        ini->WriteBool(m_section, QStringLiteral("ontop"), chkOntop->isChecked());
    }
    QDialog::accept();
}
