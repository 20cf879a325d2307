/*
 * Shows how far a reading plan has come and lets the user reschedule or restart it.
 * ComputePlanProgress walks the sessions once and totals them into a TPlanProgress;
 * PlanProgressHtml turns those totals into a table for the reader, while the chart takes just the
 * done and remaining session counts. ShowProgress runs this chain when a plan is loaded and again
 * after either command, since both can change the plan behind the figures. The plan belongs to the
 * caller and has to outlive its use here.
 */
#include "TfmReadingPlanProperties.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include "RvReader.h"
#include "TLangManager.h"
#include "TModuleTexts.h"
#include "TReadingPlan.h"
#include "TdataMod.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

QLabel* Label(QWidget* parent, const char* name, const QString& text, bool bold = false)
{
    return FormUtils::MakeLabel(parent, name, text, true, bold);
}

QString DateText(const QDate& date)
{
    return QLocale().toString(date, QStringLiteral("ddd, dd MMM yyyy"));
}

// The extra text lands inside the opening td tag, so it has to bring its own leading space: "
// width=90%" gives "<td width=90%>", the default gives "<td>".
QString Row(const QString& label, const QString& value, const char* extra = "")
{
    return QStringLiteral("<tr><td><b>") + label + QStringLiteral("</b></td><td") + QString::fromLatin1(extra)
           + u'>' + value + QStringLiteral("</td></tr>");
}

QString ColouredRow(const char* colour, const QString& label, int sessions, double percent)
{
    const QString font = QStringLiteral("<font color=\"") + QString::fromLatin1(colour) + QStringLiteral("\">");
    return QStringLiteral("<tr><td><b>") + font + label + QStringLiteral(": </b></font></td><td>") + font
           + QStringLiteral("<b>") + QString::number(sessions) + QStringLiteral("</b> ")
           + Translate("rc_rdp_props_sessions") + QStringLiteral(", ") + QString::number(percent, 'f', 1)
           + QStringLiteral("%</font></td></tr>");
}

} // namespace

TPieChart::TPieChart(QWidget* parent) : QWidget(parent)
{
    // Room for the pie and its two legend lines.
    setMinimumSize(140, 170);
}

// Negative counts become 0, which paintEvent relies on: its total is 0 only when both counts are,
// and no slice gets a negative share.
void TPieChart::SetValues(int done, int remaining)
{
    m_done = std::max(0, done);
    m_remaining = std::max(0, remaining);
    update();
}

QStringList TPieChart::Labels() const
{
    const auto line = [](const char* key, int count) {
        return Translate(key) + QStringLiteral(" (") + QString::number(count) + u')';
    };
    return {line("rc_rdp_props_completed", m_done), line("rc_rdp_props_remaining", m_remaining)};
}

// The legend is placed against the bottom edge, and the pie gets the largest square left above it.
// With a font height of 16 in a 140 by 170 widget, the legend takes 40 pixels and the pie's side
// is min(140, 130) - 8 = 122.
void TPieChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Index 0 is done and 1 is remaining, the order of Labels(); a third label would need a third
    // colour here.
    const QColor colours[2] = {QColor(0, 0x80, 0), QColor(0xFF, 0, 0)};
    const QStringList labels = Labels();
    const QFontMetrics fm(font());
    const int lineHeight = fm.height() + 2;
    const int legendHeight = int(labels.size()) * lineHeight + 4;

    // The legend under the pie: a swatch in the slice's colour and its line.
    int y = height() - legendHeight + 4;
    for (int i = 0; i < int(labels.size()); ++i, y += lineHeight) {
        const int swatch = fm.height() - 4;
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(colours[i]);
        p.drawRect(4, y + 2, swatch, swatch);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(8 + swatch, y, width() - 12 - swatch, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   labels[i]);
    }

    const int side = std::min(width(), height() - legendHeight) - 8;
    if (side <= 0)
        return;
    const QRect circle((width() - side) / 2, (height() - legendHeight - side) / 2, side, side);
    const int total = m_done + m_remaining;
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    // No sessions at all: an empty outline is drawn, and the division by total below is not
    // reached.
    if (total == 0) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        return;
    }
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock.
    const int doneSpan = int(qint64(m_done) * 5760 / total);
    // Slices start at twelve o'clock (90 * 16) and negative spans run clockwise. With 3 done and 1
    // remaining, doneSpan is 3 * 5760 / 4 = 4320, or 270 degrees. The product is taken in 64 bits
    // because an int would overflow beyond about 372,000 sessions.
    if (m_done > 0) {
        p.setBrush(colours[0]);
        p.drawPie(circle, 90 * 16, -doneSpan);
    }
    if (m_remaining > 0) {
        p.setBrush(colours[1]);
        // Takes what is left of the circle, not a share of its own, so rounding doneSpan down
        // leaves no gap between the slices.
        p.drawPie(circle, 90 * 16 - doneSpan, -(5760 - doneSpan));
    }
}

// Each passage is reduced to a range of verse indices, from which verses and chapters are counted;
// those of done sessions go into the Done totals as well. A verse read in two sessions counts
// twice, since nothing is merged across passages.
TPlanProgress ComputePlanProgress(TReadingPlan& plan)
{
    TPlanProgress pr;
    for (const TReadingPlanSession& s : plan.GetSessions(false)) {
        ++pr.Sessions;
        pr.Done += s.Done ? 1 : 0;
        for (const QString& passage : s.Passages) {
            TBCVR r{};
            try {
                r = StrToBcvr(passage.toLatin1());
                if (r.Last == 0)
                    r.Last = r.First;
                ExpandBcvrToVerses(r);
            } catch (const std::exception&) {
                continue;  // a passage that cannot be read counts nothing
            }
            const int first = BcvToVerseIndex(r.First), last = BcvToVerseIndex(r.Last);
            if (first < 1 || last < first)
                continue;
            // Both ends are inclusive: indices 1 to 80 make 80 verses. A chapter counts as soon as
            // the range touches it, so a passage from the last verse of one chapter to the first
            // of the next is 2 verses and 2 chapters.
            const int verses = last - first + 1;
            const int chapters = GlobalUtils::VerseIndexToChapterIndex(last)
                                 - GlobalUtils::VerseIndexToChapterIndex(first) + 1;
            pr.Verses += verses;
            pr.Chapters += chapters;
            if (s.Done) {
                pr.DoneVerses += verses;
                pr.DoneChapters += chapters;
            }
        }
        // Undated sessions (0) add to the counts but leave the dates alone. The first dated one
        // sets both First and Last, so the two are filled in together.
        if (s.Date != 0) {
            const QDate day = ZvDate::ToQDate(s.Date);
            if (!pr.First.isValid() || day < pr.First)
                pr.First = day;
            if (!pr.Last.isValid() || day > pr.Last)
                pr.Last = day;
        }
    }
    return pr;
}

QByteArray PlanProgressHtml(TReadingPlan& plan, const TPlanProgress& p)
{
    using ModuleTexts::TranslateFormat;
    const auto n = [](int v) { return QString::number(v); };
    // Divisor for the averages, kept at 1 or more so that a plan without sessions does not divide
    // by zero; 100 verses in 3 sessions show as 33 per session.
    const int n0 = std::max(1, p.Sessions);
    QString html = QStringLiteral("<table>");
    html += Row(Translate("rc_rdp_prev_sessions"),
        TranslateFormat("rc_rdp_props_sessions_msg", {n(p.Done), n(p.Sessions)}), " width=90%");
    html += Row(Translate("rc_rdp_props_verses") + QStringLiteral(": "),
        TranslateFormat("rc_rdp_props_verses_msg", {n(p.DoneVerses), n(p.Verses), n(qRound(double(p.Verses) / n0))}));
    html += Row(Translate("rc_rdp_props_chapters") + QStringLiteral(": "),
                TranslateFormat("rc_rdp_props_chapters_msg",
                                {n(p.DoneChapters), n(p.Chapters), n(qRound(double(p.Chapters) / n0))}));
    // Testing First is enough, as Last is set along with it. Without dated sessions the creation
    // date stands in as the start and no finish is shown; without that too, both rows are left
    // out.
    if (p.First.isValid()) {
        html += Row(Translate("rc_rdp_prev_starton"), DateText(p.First));
        html += Row(Translate("rc_rdp_finishon"), DateText(p.Last));
    } else if (plan.GetCreateDate() != 0) {
        html += Row(Translate("rc_rdp_prev_starton"), DateText(ZvDate::ToQDate(plan.GetCreateDate())));
    }
    html += ColouredRow("green", Translate("rc_rdp_props_completed"), p.Done, p.DonePercent());
    html += ColouredRow("red", Translate("rc_rdp_props_remaining"), p.Sessions - p.Done, 100 - p.DonePercent());
    html += QStringLiteral("</table>");
    return html.toUtf8();
}

TfmReadingPlanProperties::TfmReadingPlanProperties(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fmReadingPlanProperties"));
    lblProgress = Label(this, "lblProgress", QStringLiteral("Current Progress"), true);
    chartRPProgress = new TPieChart(this);
    chartRPProgress->setObjectName(QStringLiteral("chartRPProgress"));
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setFrameShape(QFrame::NoFrame);
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    lblFallBehind = Label(this, "lblFallBehind", QStringLiteral("Falling behind on your schedule?"), true);
    lblFallBehindTip1 = Label(this, "lblFallBehindTip1",
        QStringLiteral("Shift scheduled readings so that you start today with the first unread session. "));
    lblFallBehindTip2 = Label(this, "lblFallBehindTip2",
        QStringLiteral("Your plan will be re-scheduled by placing the first unread passage on the next "
                       "planned day of the week; all subsequent sessions will be moved accordingly."));
    cmdCatchUp = new QPushButton(QStringLiteral("Catch Up..."), this);
    cmdCatchUp->setObjectName(QStringLiteral("cmdCatchUp"));
    lblRestart = Label(this, "lblRestart", QStringLiteral("Want to restart?"), true);
    lblRestartTip = Label(this, "lblRestartTip",
                          QStringLiteral("Restarting your plan will reset all reading history and will re-schedule the "
                                         "starting day on the next planned day of the week."));
    cmdRestart = new QPushButton(QStringLiteral("Restart Plan..."), this);
    cmdRestart->setObjectName(QStringLiteral("cmdRestart"));

    auto* progress = new QHBoxLayout;
    progress->addWidget(chartRPProgress);
    progress->addWidget(reader, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addLayout(progress, 1);
    for (QWidget* w : {static_cast<QWidget*>(lblFallBehind), static_cast<QWidget*>(lblFallBehindTip1),
                       static_cast<QWidget*>(lblFallBehindTip2), static_cast<QWidget*>(cmdCatchUp),
                       static_cast<QWidget*>(lblRestart), static_cast<QWidget*>(lblRestartTip),
                       static_cast<QWidget*>(cmdRestart)})
        layout->addWidget(w, 0, w == cmdCatchUp || w == cmdRestart ? Qt::AlignLeft : Qt::Alignment());
    connect(cmdCatchUp, &QPushButton::clicked, this, [this] { cmdCatchUpClick(); });
    connect(cmdRestart, &QPushButton::clicked, this, [this] { cmdRestartClick(); });
    // Registered once all child widgets exist; the destructor takes the form out again so that the
    // manager is not left with a deleted widget.
    if (LangManager())
        LangManager()->AddForm(this);
}

TfmReadingPlanProperties::~TfmReadingPlanProperties()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

// A null plan is accepted: the display stays as it is and both commands do nothing.
void TfmReadingPlanProperties::LoadPlan(TReadingPlan* plan)
{
    m_plan = plan;
    ShowProgress();
}

void TfmReadingPlanProperties::ShowProgress()
{
    if (!m_plan || m_plan->GetSessions(false).empty())
        return;
    const TPlanProgress progress = ComputePlanProgress(*m_plan);
    reader->Clear();
    reader->AddHtml(PlanProgressHtml(*m_plan, progress));
    reader->Format();
    chartRPProgress->SetValues(progress.Done, progress.Sessions - progress.Done);
    // Catching up shifts dates, so it is offered only if at least one session has one.
    cmdCatchUp->setEnabled(progress.First.isValid());
}

// No is the default button, so pressing Enter straight away leaves the plan unchanged.
bool TfmReadingPlanProperties::AskUpdate()
{
    return AppMessageBox(Translate("rc_rdp_props_ask_update"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, window())
           == IDYES;
}

void TfmReadingPlanProperties::cmdCatchUpClick()
{
    if (!m_plan || !AskUpdate())
        return;
    // A failure is reported, but the figures are refreshed either way, so the display follows
    // whatever state the plan is in now.
    if (!m_plan->RescheduleFromToday(true))
        AppMessageBox(Translate("rc_rdp_updateerr"), MB_OK | MB_ICONERROR, window());
    ShowProgress();
}

void TfmReadingPlanProperties::cmdRestartClick()
{
    if (!m_plan || !AskUpdate())
        return;
    if (!m_plan->RestartPlan())
        AppMessageBox(Translate("rc_rdp_updateerr"), MB_OK | MB_ICONERROR, window());
    ShowProgress();
}
