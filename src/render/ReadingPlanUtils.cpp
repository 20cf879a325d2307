/*
 * Renders a reading plan into a document as month calendars, as month lists or, for a plan without
 * dates, as one list of sessions. RenderPlan first finds or adds the plan's styles in the
 * document's sheet, then installs the gradient painter, loads the sessions with an index by date
 * and walks the months from the first session to the last. TRenderingHelper carries the style
 * offsets, sessions and today's date through these steps. SyncDoneCheckbox works later, on a
 * document already rendered, and changes a check box in place.
 */
#include "ReadingPlanUtils.h"
#include <map>
#include <QLocale>
#include <QPainter>
#include "IReadingPlanControls.h"
#include "TdataMod.h"
#include "zvAppContext.h"
#include "zvFillGradient.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvSysUtils.h"
#include "zvSystem.h"

namespace ReadingPlanUtils {

namespace {

// The second and third arguments still carry the higher bytes (0xE0EDCB gives 0xE0, 0xE0ED and
// 0xE0EDCB), so this counts on RvRgb using the low eight bits of each.
constexpr RvColor Html(uint32_t rgb)
{
    return RvRgb(int(rgb >> 16), int(rgb >> 8), int(rgb));
}
constexpr RvColor kDone = Html(0xE0EDCB);
constexpr RvColor kToday = Html(0xFEFDE0);
constexpr RvColor kTodayListCell = Html(0xFFE776);
constexpr RvColor kDayNumberCell = Html(0xA5BFE1);
constexpr RvColor kRules = Html(0x8DAED9);
constexpr RvColor kWhite = Html(0xFFFFFF);
constexpr RvColor kPlanBlue = Html(0x335F99);

// Style numbers of the reading-plan sheet.
enum : int { tsLink, tsHeading, tsDayNames, tsDayNumbers, tsListDates, tsListText };
// Both enums are positions in the style lists of dataMod().rvsReadingPlan. A style inserted or
// moved there must be matched here, or text takes on its neighbour's look.
enum : int { psDefault, psHeading, psDayNumber, psText, psDaysOfWeek, psListDates };

// The candidate is taken by value because one of its fields is overwritten before the comparison;
// the sheet itself stays as it is.
template <typename Style>
bool SameStyle(Style candidate, const Style& wanted)
{
    // Protection comes and goes with the read-only state of the topic shown, so it does
    // not tell the plan's styles apart.
    if constexpr (std::is_same_v<Style, RvTextStyle>)
        candidate.protection = wanted.protection;
    else
        candidate.readOnly = wanted.readOnly;
    return candidate.name == wanted.name && candidate.SameAs(wanted);
}

// The first place where the whole block of styles already stands, else -1.
template <typename Style>
int FindBlock(const std::vector<Style>& sheet, const std::vector<Style>& block)
{
    // Adding on the left instead of subtracting on the right keeps the unsigned sizes from
    // wrapping when the sheet is shorter than the block. With 8 styles and a block of 6, the bases
    // tried are 0, 1 and 2.
    for (size_t base = 0; base + block.size() <= sheet.size(); ++base) {
        size_t i = 0;
        while (i < block.size() && SameStyle(sheet[base + i], block[i]))
            ++i;
        if (i == block.size())
            return int(base);
    }
    return -1;
}

// Returns the index of the block's first style. Reusing a block that is already there keeps the
// sheet from growing each time a plan is rendered into the same document.
template <typename Style>
int PlaceBlock(std::vector<Style>& sheet, const std::vector<Style>& block)
{
    const int found = FindBlock(sheet, block);
    if (found >= 0)
        return found;
    const int base = int(sheet.size());
    sheet.insert(sheet.end(), block.begin(), block.end());
    return base;
}

// Paints the day numbers and table headers (paragraphs of the plan's "DayNumber" style in
// table cells) with a gradient: golden for today, blue otherwise.
struct TPlanParaPainter {
    // Where the plan's paragraph styles start in this sheet; InstallPainter renews it at each
    // rendering.
    int ParaBase = 0;
    // The hook that was installed before this one, possibly empty; it still gets the paragraphs
    // that are not the plan's.
    std::function<void(QPainter&, const QRect&, const RvPart&, int, bool&)> Saved;

    void operator()(QPainter& canvas, const QRect& rect, const RvPart& part, int itemNo, bool& doDefault) const
    {
        const RvItem* item = part.ValidIndex(itemNo) ? &part.Item(itemNo) : nullptr;
        if (!item || !part.OwnerCell() || item->paraNo != ParaBase + psDayNumber) {
            if (Saved)
                Saved(canvas, rect, part, itemNo, doDefault);
            return;
        }
        const RvParaStyle& para = dataMod().rvsReadingPlan.Para(psDayNumber);
        // Widens the area by the left indent and the spacing above and below, so that the gradient
        // also covers the margins the paragraph style leaves free.
        const QRect area = rect.adjusted(-para.leftIndent, -para.spaceBefore, 0, para.spaceAfter + 1);
        // PutCalendarDay puts this tag on the day number. The table headers share the paragraph
        // style but carry no tag, so they come out blue.
        const bool today = part.Item(part.ParagraphStart(itemNo)).tag == "1";
        const TColor blue = TColor(kPlanBlue);
        if (today)
            FillGradient(canvas, Html(0xFFE776), Html(0xFED86B), 5, area);
        else
            FillGradient(canvas, RvColor(Utils::ColorWithLuminance(blue, 190)),
                         RvColor(Utils::ColorWithLuminance(blue, 230)), 5, area);
        doDefault = false;
    }
};

void InstallPainter(RvStyleSheet& sheet, int paraBase)
{
    auto& hook = sheet.Hooks.OnDrawParaBack;
    // When the hook is already ours, only the base changes. Wrapping it again would make the
    // painter its own Saved hook, one level deeper with each rendering.
    if (auto* installed = hook.target<TPlanParaPainter>()) {
        installed->ParaBase = paraBase;
        return;
    }
    // The braces are evaluated before the assignment, so the former hook has moved into Saved by
    // the time its place is overwritten.
    hook = TPlanParaPainter{paraBase, std::move(hook)};
}

// The data of one rendering.
struct TRenderingHelper {
    TReadingPlan* Plan = nullptr;
    RvDocument* View = nullptr;
    int TextBase = 0, ParaBase = 0;
    // Sessions placed in the calendar so far; once all are placed, the remaining days skip the
    // lookup.
    int Rendered = 0;
    // Must not change once DateIndex is filled: the index holds positions in it, and SessionOn
    // returns pointers into it.
    TReadingPlanSessions Sessions;
    std::map<QByteArray, size_t> DateIndex;  // "yyyymmdd" -> first session of that day
    QDate FirstDate, LastDate;
    QDate Today;

    int T(int n) const { return TextBase + n; }
    int P(int n) const { return ParaBase + n; }

    const TReadingPlanSession* SessionOn(const QDate& day) const
    {
        const auto it = DateIndex.find(day.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        return it == DateIndex.end() ? nullptr : &Sessions[it->second];
    }
};

// Sessions without a usable date stay in Sessions but not in the index. If no session has one,
// FirstDate stays invalid, and RenderPlan takes that as a plan without a calendar.
void LoadSessions(TRenderingHelper& h)
{
    h.Sessions = h.Plan->GetSessions(false);
    for (size_t i = 0; i < h.Sessions.size(); ++i) {
        if (h.Sessions[i].Date == 0)
            continue;
        const QDate day = ZvDate::ToQDate(h.Sessions[i].Date);
        if (!day.isValid())
            continue;
        // emplace leaves an existing entry alone, so of two sessions on one day the earlier in the
        // list is found.
        h.DateIndex.emplace(day.toString(QStringLiteral("yyyyMMdd")).toLatin1(), i);
        if (!h.FirstDate.isValid() || day < h.FirstDate)
            h.FirstDate = day;
        if (!h.LastDate.isValid() || day > h.LastDate)
            h.LastDate = day;
    }
}

std::unique_ptr<RvTable> PlanTable(int rows, int cols, RvColor rules)
{
    auto table = std::make_unique<RvTable>(rows, cols);
    table->BorderColor = kRules;
    table->HRuleColor = table->VRuleColor = rules;
    table->HRuleWidth = table->VRuleWidth = 1;
    table->CellHSpacing = table->CellVSpacing = 1;
    table->CellPadding = 0;
    table->BorderWidth = 0;
    return table;
}

// The session's check box (when a factory is installed) at the end of the part.
void AddCheckbox(TRenderingHelper& h, RvPart& part, const TReadingPlanSession& session, bool today,
                 RvCell* contentCell, RvCell* dateCell, int paraNo)
{
    IReadingPlanControls* controls = FindService<IReadingPlanControls>();
    if (!controls)
        return;
    QObject* control = controls->MakeDoneCheckbox(session.Done, session.Sid, *h.Plan);
    // The service hands over a plain QObject; the cast crosses to its TDoneCheckState side. An
    // object without that side is deleted here, since it was made without an owner.
    auto* state = dynamic_cast<TDoneCheckState*>(control);
    if (!state) {
        delete control;
        return;
    }
    state->Sid = session.Sid;
    // DoneClicked uses the plan and the two cells long after this rendering, so they must live as
    // long as the box can be clicked.
    state->Plan = h.Plan;
    state->IsToday = today;
    state->ContentCell = contentCell;
    state->DateCell = dateCell;
    state->SetHint(Translate("rc_rdpc_check_tip"));
    // Reads the cell's present colour, so callers must colour the cell before they add the box.
    state->SetBackColor(contentCell && contentCell->Color != RvColorNone ? contentCell->Color : state->ViewColor);
    part.AddControl(control, 16, 16, paraNo, {}, {}, true);
}

void AddPassageLinks(TRenderingHelper& h, RvPart& part, const TReadingPlanSession& session, int firstPara,
                     int nextPara, bool separated)
{
    // A paragraph number of -1 continues the current line. The calendar passes a real number as
    // nextPara and gets one passage per line; the lists pass -1 and get them in a row, split by
    // semicolons.
    bool first = true;
    for (const QString& passage : session.Passages) {
        if (!first && separated)
            part.AddText(QStringLiteral("; "), h.T(tsListText), -1);
        part.AddText(PassageText(passage), h.T(tsLink), first ? firstPara : nextPara,
                     SessionLink(*h.Plan, session.Sid, passage));
        first = false;
    }
}

void AddTitle(TRenderingHelper& h, const QDate& month)
{
    const QString title = QLocale().standaloneMonthName(month.month(), QLocale::LongFormat) + u' '
                          + QString::number(month.year());
    h.View->Main().AddText(title, h.T(tsHeading), h.P(psHeading));
}

// ------------------------------------------------------------------ calendar

void FillCalendarDay(TRenderingHelper& h, RvCell& outer, RvCell& content, const QDate& day)
{
    const TReadingPlanSession* session =
        h.Rendered >= int(h.Sessions.size()) ? nullptr : h.SessionOn(day);
    if (!session) {
        // Three blank lines give a day without a session some height.
        for (int i = 0; i < 3; ++i)
            content.Part.AddText({}, h.T(tsLink), h.P(psDefault));
        return;
    }
    // Comes after PutCalendarDay has coloured today's cells, so a finished session shows as done
    // even today.
    if (session->Done)
        content.Color = outer.Color = kDone;
    AddCheckbox(h, content.Part, *session, day == h.Today, &content, &outer, h.P(psText));
    // With a check box in the cell the first passage goes on its line; when no box was added the
    // cell is still empty and the passage has to open a paragraph.
    AddPassageLinks(h, content.Part, *session, content.Part.IsEmpty() ? h.P(psText) : -1, h.P(psText), false);
    content.Part.AddText({}, h.T(tsLink), h.P(psText));
    ++h.Rendered;
}

void PutCalendarDay(TRenderingHelper& h, RvCell& cell, const QDate& day)
{
    auto inner = std::make_unique<RvTable>(2, 1);
    // The day's number bar fills its cell of the month.
    inner->BestWidth = -100;
    inner->Color = kWhite;
    inner->CellPadding = 0;
    RvCell& number = *inner->Cell(0, 0);
    RvCell& content = *inner->Cell(1, 0);
    number.Color = kDayNumberCell;
    const bool today = day == h.Today;
    // The tag is what TPlanParaPainter reads to choose between golden and blue.
    number.Part.AddText(QString::number(day.day()), h.T(tsDayNumbers), h.P(psDayNumber), today ? "1" : "0");
    if (today) {
        cell.Color = content.Color = kToday;
        cell.Part.AddCheckpoint(QStringLiteral("bkm-today"));
    }
    FillCalendarDay(h, cell, content, day);
    cell.Part.AddTable(std::move(inner), h.P(psDefault));
}

void RenderCalendarMonth(TRenderingHelper& h, const QDate& month)
{
    AddTitle(h, month);
    const int days = month.daysInMonth();
    const int f = month.dayOfWeek();  // 1 Monday .. 7 Sunday
    // Rounds up the days plus the blanks before the 1st to whole weeks. A month of 31 days that
    // starts on a Saturday (f = 6) gives (31 + 5 + 6) / 7 = 6 rows; 28 days from a Monday give 34
    // / 7 = 4.
    const int weeks = (days + f - 1 + 6) / 7;
    auto table = PlanTable(1 + weeks, 7, kRules);
    // The month spans the view as its title bar does, in seven columns of one width.
    table->BestWidth = -100;
    for (int c = 0; c < 7; ++c) {
        // Negative widths count as per cent: seven columns of 14 take 98 of the 100.
        table->Cell(0, c)->BestWidth = -14;
        table->Cell(0, c)->Part.AddText(WeekdayNames()[c], h.T(tsDayNames), h.P(psDaysOfWeek));
    }
    for (int c = 0; c < f - 1; ++c)
        table->Cell(1, c)->Background = HatchBitmap();
    // The whole last week is hatched without working out where the month ends; cells that hold a
    // day get a white table on top of it.
    for (int c = 0; c < 7; ++c)
        table->Cell(weeks, c)->Background = HatchBitmap();
    // With the 1st on a Saturday (f = 6), day 1 gives 5, which is row 1, column 5; day 3 gives 7,
    // which is row 2, column 0, a Monday. Row 0 holds the weekday names.
    for (int d = 1; d <= days; ++d)
        PutCalendarDay(h, *table->Cell((d + f - 2) / 7 + 1, (d + f - 2) % 7), month.addDays(d - 1));
    h.View->Main().AddTable(std::move(table), h.P(psDefault));
}

// ------------------------------------------------------------------ lists

RvColor ListRules()
{
    return RvColor(Utils::ColorWithLuminance(TColor(kRules), 200));
}

// The row count includes the header. Its cells use the day number style, which brings them the
// painter's blue gradient.
std::unique_ptr<RvTable> ListTable(TRenderingHelper& h, int rows, const char* firstHeader)
{
    auto table = PlanTable(rows, 2, ListRules());
    table->BestWidth = -100;
    table->Cell(0, 0)->Part.AddText(Translate(firstHeader), h.T(tsDayNumbers), h.P(psDayNumber));
    table->Cell(0, 1)->Part.AddText(Translate("rc_rdpc_list_passages"), h.T(tsDayNumbers), h.P(psDayNumber));
    return table;
}

// Column 1 of a list row: blanks around the check box, then the passages.
void FillListSession(TRenderingHelper& h, RvCell& dateCell, RvCell& passages, const TReadingPlanSession& session,
                     bool today)
{
    passages.Part.AddText(QStringLiteral(" "), h.T(tsListDates), h.P(psListDates));
    // For today the box gets no date cell, so a click on it recolours the passages only and the
    // date stays golden.
    AddCheckbox(h, passages.Part, session, today, &passages, today ? nullptr : &dateCell, -1);
    passages.Part.AddText(QStringLiteral(" "), h.T(tsListDates), -1);
    AddPassageLinks(h, passages.Part, session, -1, -1, true);
}

void RenderListMonth(TRenderingHelper& h, const QDate& month)
{
    AddTitle(h, month);
    const int days = month.daysInMonth();
    auto table = ListTable(h, 1 + days, "rc_rdpc_list_date");
    for (int d = 1; d <= days; ++d) {
        const QDate day = month.addDays(d - 1);
        RvCell& date = *table->Cell(d, 0);
        RvCell& passages = *table->Cell(d, 1);
        const bool today = day == h.Today;
        if (today) {
            date.Color = kTodayListCell;
            date.Part.AddCheckpoint(QStringLiteral("bkm-today"));
        }
        const QString text = QLocale().toString(day, QStringLiteral("ddd")) + QStringLiteral(", ")
                             + GlobalUtils::DateToLocalStr(ZvDate::FromQDate(day), 1);
        date.Part.AddText(text, h.T(tsListDates), h.P(psListDates));
        if (today)
            date.Part.AddText(QStringLiteral(" "), h.T(tsListDates), -1);
        const TReadingPlanSession* session = h.SessionOn(day);
        if (!session) {
            // A day without a session keeps its row, hatched and without a check box, so that row
            // d is day d.
            date.Background = passages.Background = HatchBitmap();
            continue;
        }
        if (session->Done) {
            passages.Color = kDone;
            if (!today)
                date.Color = kDone;
        }
        FillListSession(h, date, passages, *session, today);
    }
    h.View->Main().AddTable(std::move(table), h.P(psDefault));
}

void RenderSessionList(TRenderingHelper& h)
{
    auto table = ListTable(h, 1 + int(h.Sessions.size()), "rc_rdpc_list_sessions");
    const QByteArray format = TranslateUtf8("rc_rdpc_list_session");
    for (size_t i = 0; i < h.Sessions.size(); ++i) {
        const TReadingPlanSession& session = h.Sessions[i];
        RvCell& number = *table->Cell(int(i) + 1, 0);
        RvCell& passages = *table->Cell(int(i) + 1, 1);
        const QByteArray label = SafeFormatOr(format, "%s", QByteArray::number(qulonglong(i + 1)));
        number.Part.AddText(QString::fromUtf8(label), h.T(tsListDates), h.P(psListDates));
        if (session.Done)
            number.Color = passages.Color = kDone;
        // These sessions have no dates, so none of them is today's and both cells follow the done
        // state.
        FillListSession(h, number, passages, session, false);
    }
    h.View->Main().AddTable(std::move(table), h.P(psDefault));
}

} // namespace

const QStringList& WeekdayNames()
{
    // Filled at the first call and kept: a default locale set later does not change the names.
    // Index 0 is Monday, as in the calendar's columns.
    static const QStringList names = [] {
        QStringList list;
        for (int d = 14; d <= 20; ++d)  // 14 February 2011 was a Monday
            list << QLocale().toString(QDate(2011, 2, d), QStringLiteral("ddd"));
        return list;
    }();
    return names;
}

const QImage& HatchBitmap()
{
    static const QImage tile = [] {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(RvToQColor(RvColor(Utils::ColorWithLuminance(TColor(kDayNumberCell), 210))));
        // Line k covers the points where x + y = 8k - 1. The tile's side of 24 is a multiple of
        // the spacing of 8, so the diagonals run on unbroken from one tile to the next.
        for (int k = 1; k <= 10; ++k)
            p.drawLine(-1, 8 * k, 8 * k, -1);
        return image;
    }();
    return tile;
}

QByteArray SessionLink(const TReadingPlan& plan, int32_t sid, const QString& passage)
{
    const QString module = plan.GetDefaultModuleId();
    return "zv://bible." + (module.isEmpty() ? QByteArray("*") : module.toUtf8()) + "?id=" + passage.toLatin1()
           + "&popup=2&rpsid=" + QByteArray::number(sid);
}

QString PassageText(const QString& passage)
{
    TBCVR range{};
    try {
        range = StrToBcvr(passage.toLatin1());
        CollapseBcvrToChapters(range);
        return GlobalUtils::BcvrToDisplayText(range, 3);
    } catch (const std::exception&) {
        // A passage that cannot be read may leave the range half filled. It is cleared and shown
        // as an empty range, so that one bad passage does not stop the rendering of the plan.
        ClearBcvr(range);
        return GlobalUtils::BcvrToDisplayText(range, 3);
    }
}

void RenderPlan(RvDocument& view, TReadingPlan& plan, bool listView)
{
    RvStyleSheet& sheet = view.Style();
    const RvStyleSheet& planStyles = dataMod().rvsReadingPlan;
    TRenderingHelper h;
    h.Plan = &plan;
    h.View = &view;
    h.TextBase = PlaceBlock(sheet.TextStyles, planStyles.TextStyles);
    h.ParaBase = PlaceBlock(sheet.ParaStyles, planStyles.ParaStyles);
    // Taken once, so that a rendering that runs past midnight still marks a single day as today.
    h.Today = TReadingPlan::Now().date();
    view.Clear();
    InstallPainter(sheet, h.ParaBase);
    LoadSessions(h);
    if (h.FirstDate.isValid()) {
        // Starts on the 1st so that the last month is not lost: from 20 January to 5 March, steps
        // from the 20th would reach 20 March, already past the end, while 1 March is not.
        for (QDate month(h.FirstDate.year(), h.FirstDate.month(), 1); month <= h.LastDate; month = month.addMonths(1)) {
            view.Main().AddCheckpoint(QString::asprintf("bkm-%4d-%.2d", month.year(), month.month()));
            if (listView)
                RenderListMonth(h, month);
            else
                RenderCalendarMonth(h, month);
            view.Main().AddText({}, h.T(tsLink), h.P(psDefault));
            view.Main().AddBreak(3, kDayNumberCell);
        }
    } else if (listView) {
        // Without dates the list view can still number the sessions, but the calendar has nothing
        // to place and shows a message instead.
        RenderSessionList(h);
    } else {
        view.Main().AddText(Translate("rc_rdpc_no_calendar"), h.T(tsListText), h.P(psDefault));
    }
}

void SyncDoneCheckbox(RvDocument& view, const TReadingPlanSession& session)
{
    // The boxes sit in table cells, so the walk has to go into nested parts. Items without a
    // control fail the cast and are passed over; returning false ends the walk at the first box of
    // the session.
    RvForEachItem(view.Main(), true, [&](RvPart& part, int i) {
        auto* state = dynamic_cast<TDoneCheckState*>(part.Item(i).control.data());
        if (!state || state->Sid != session.Sid)
            return true;
        state->SetChecked(session.Done);
        return false;
    });
}

} // namespace ReadingPlanUtils
