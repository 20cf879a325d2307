/*
 * Keeps a reading plan's sessions, dates and progress in SQLite tables and presents them through a
 * topic tree that exists only in memory. Three tables share the session number sid: sessions holds
 * the passages, calendar the dates and instance the progress. GetSessions joins them into a cache,
 * and a second map leads from sid to the position in that cache, so the two have to change
 * together. GetSession, SetSessionDone and the rescheduling code work on the cache, while the
 * questions about today's and the first open session go straight to the file. Changes are written
 * inside a transaction, and the cache follows the file afterwards.
 */
#include "TReadingPlan.h"
#include "IReadingPlanClock.h"
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvEncoding.h"
#include "zvModuleCreation.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"
#include "zvStrings.h"
#include "zvAppContext.h"
#include "zvSystem.h"

const TReadingPlanSession EmptyReadingPlanSession{};

namespace {

QByteArray DateText(const QDate& date)
{
    // Year first with padded numbers, so that sorting the stored text sorts by date and equal days
    // compare equal as text. The queries on calendar rely on both.
    return date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

QByteArray DateText(TDateTime date)
{
    return DateText(ZvDate::ToQDate(date));
}

// 0 for an empty or unreadable date.
TDateTime ReadDate(const QByteArray& text)
{
    // Callers test for 0 instead of catching, so one bad date in a file does not stop the rest
    // from loading.
    try {
        return GlobalUtils::StrToDateYmd(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// 1 = Sunday ... 7 = Saturday.
char WeekdayDigit(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7. Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2 and
    // Saturday 6 + 1 = 7.
    return char('0' + date.dayOfWeek() % 7 + 1);
}

// The date itself or the next one whose weekday is among the digits.
QDate NextScheduledDay(QDate date, const QByteArray& days)
{
    // Ends only if days holds a digit from 1 to 7, so callers check HasWeekdayDigit first. With
    // one valid digit it takes at most six steps.
    while (!days.contains(WeekdayDigit(date)))
        date = date.addDays(1);
    return date;
}

bool HasWeekdayDigit(const QByteArray& days)
{
    for (const char c : days)
        if (c >= '1' && c <= '7')
            return true;
    return false;
}

constexpr const char* kReadingPlan = "Reading Plan";

} // namespace

TReadingPlanSessions ReadingPlanSessionToArray(const TReadingPlanSession& session)
{
    // A session with Sid 0 still gives a list of one element, not an empty list.
    return {session};
}

TReadingPlan::TReadingPlan(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
    : TVirtualBook(mkReadingPlan, db, std::move(config), fileName)
{
}

QDateTime TReadingPlan::Now()
{
    const IReadingPlanClock* clock = FindService<IReadingPlanClock>();
    return clock ? clock->Now() : QDateTime::currentDateTime();
}

std::shared_ptr<TReadingPlan> TReadingPlan::CreateNew(const QString& fileName, const TNewModuleInfo& info)
{
    // The creation date is written in the form GetCreateDate reads back. The days of the week are
    // not set here; SetDaysOfWeek has to supply them before RescheduleFromToday can move any date.
    return ModuleCreation::OpenNew<TReadingPlan>(fileName, {ModuleFormat::CreateReadingPlanSql},
                                                 {{"title", info.Title},
                                                  {"description", info.Description},
                                                  {"abbrev", info.Abbrev},
                                                  {"type", 5},
                                                  {"user", 0},
                                                  {"content.type", info.ContentType},
                                                  {"preserve.fonts", "1"},
                                                  {"schema.version", "1"},
                                                  {"id", GlobalUtils::NewGuidHex()},
                                                  {"create.date", DateText(TReadingPlan::Now().date())}});
}

// ---- virtual topics --------------------------------------------------------------------------

void TReadingPlan::AddVirtualTopic(int32_t id, int32_t parentId, const QByteArray& subject, const QByteArray& type,
                                   const QByteArray& content)
{
    auto topic = std::make_unique<TTopic>(id, parentId, id + (parentId ? 1 : 0), subject, type);
    TTopic* t = topic.get();
    // The content is held here, not in a content table (a plan file has none): the tree
    // must not ask the file whether the topic has any.
    t->ContentState = 0;
    // The parent has to be in Topics already, because the result of the look-up is used unchecked;
    // LoadTopics therefore adds the views before their months. Topics takes ownership of the new
    // topic, and the tree links hold plain pointers to it.
    TTopic* parent = parentId ? Topics.FindByKey(parentId) : &Root;
    Topics.AddWithKey(id, std::move(topic));
    parent->AddChild(t);
    m_virtualContent[id] = content;
}

void TReadingPlan::LoadTopics(int mode)
{
    if (TopicsLoaded())
        return;
    try {
        const QByteArray rtf = "rtf";
        AddVirtualTopic(1, 0, "rc_Calendar_View", rtf, kReadingPlan);
        AddVirtualTopic(2, 0, "rc_List_View", rtf, kReadingPlan);
        AddVirtualTopic(3, 0, "rc_Stats_&_Actions", rtf, {});
        for (int32_t id = 1; id <= 3; ++id) {
            TTopic* t = Topics.FindByKey(id);
            t->ContentState = 0;
            // A view without months still has a child list, an empty one instead of null.
            if (!t->Children)
                t->Children = std::make_unique<std::vector<TTopic*>>();
        }
        TreeMode = 4;
        // The first seven characters of a date are its year and month: "2024-03-15" gives
        // "2024-03", and adding "-01" below makes a full date again. Sorting this text puts the
        // months in time order.
        TSqlStatement st(Db, "select distinct(substr(wDate, 1, 7)) from calendar order by 1");
        int32_t id = 4;
        while (st.Step()) {
            const TDateTime first = ReadDate(st.Text(0) + "-01");
            if (first == 0)
                continue;  // an unreadable month gets no topics
            const QDate month = ZvDate::ToQDate(first);
            const QByteArray subject = month.toString(QStringLiteral("MMM yyyy")).toUtf8();
            const QByteArray anchor = QString::asprintf("bkm-%4d-%.2d", month.year(), month.month()).toLatin1();
            // Each month takes two ids in a row, the even one under the calendar view and the odd
            // one under the list view. The first month gets 4 and 5, the second 6 and 7.
            for (const int32_t view : {1, 2}) {
                // A month topic is a link, not a page. March 2024 under the calendar view points
                // to topic 1 at anchor bkm-2024-03, so the renderers' anchors must have this same
                // form.
                const QByteArray meta = QByteArray(ModuleFormat::MetaMarker) + "\rtype=link\rid="
                                        + QByteArray::number(view) + "\ranchor=" + anchor;
                AddVirtualTopic(id, view, subject, "meta", meta);
                ++id;
            }
        }
    } catch (const std::exception&) {
        AppMessageBox(ModuleTexts::TranslateFormat("rc_bookview_loadtopics_err", {Title}), MB_OK | MB_ICONERROR);
    }
}

QString TReadingPlan::GetTopicSubject(int32_t id)
{
    if (!TopicsLoaded())
        LoadTopics(0);
    return TVirtualBook::GetTopicSubject(id);
}

QByteArray TReadingPlan::GetTopicContentType(int32_t id, bool)
{
    // Has to agree with the types LoadTopics gives its topics: rtf for the three fixed ones, meta
    // for the month links.
    return id >= 1 && id <= 3 ? QByteArray("rtf") : QByteArray("meta");
}

bool TReadingPlan::GetTopicContent(int32_t id, QByteArray& content, bool)
{
    // The two views answer even before LoadTopics has run. For other ids the topic is looked up
    // first, since indexing m_virtualContent with an unknown id would add an entry. An unknown id
    // leaves content unchanged and still returns true.
    if (id == 1 || id == 2)
        content = kReadingPlan;
    else if (Topics.FindByKey(id))
        content = m_virtualContent[id];
    return true;
}

QByteArray TReadingPlan::GetTopicAnchor(int32_t id)
{
    return id == 1 || id == 2 ? QByteArray("bkm-today") : TModule::GetTopicAnchor(id);
}

// ---- sessions --------------------------------------------------------------------------------

void TReadingPlan::SetSessions(const TBCVRsArray& sessions, const std::vector<TDateTime>& dates)
{
    // Checked before anything is deleted and outside the try block, so a wrong length reaches the
    // caller and the file keeps its plan.
    if (!dates.empty() && dates.size() != sessions.size())
        throw EZvError(QStringLiteral("Length of ranges cannot be different from number of days"));
    try {
        TSqlTransaction transaction(Db);
        sql_exec(Db, "delete from sessions; delete from instance; delete from calendar;");
        for (size_t i = 0; i < sessions.size(); ++i) {
            const TBCVRs& passages = sessions[i];
            // The index i still counts a skipped session, which keeps dates aligned: with passages
            // only in the first and third sessions, the third still gets dates[2].
            if (passages.empty())
                continue;
            // A session takes its sid from the row id of its first passage, which is known only
            // after the insert; hence the update that follows. If three passages get rows 1 to 3,
            // all carry sid 1 and the next session becomes sid 4. Sids therefore rise in plan
            // order but have gaps, and must not be used as session numbers or positions.
            sql_exec_params(Db, "insert into sessions(itemorder, url) values(?, ?)", {1, BcvrToStr(passages[0])});
            const int sid = int(sqlite3_last_insert_rowid(Db));
            sql_exec_params(Db, "update sessions set sid=? where id=?", {sid, sid});
            for (size_t j = 1; j < passages.size(); ++j)
                sql_exec_params(Db, "insert into sessions(sid, itemorder, url) values(?,?,?)",
                                {sid, int(j + 1), BcvrToStr(passages[j])});
            if (!dates.empty())
                sql_exec_params(Db, "insert into calendar(sid, wdate) values(?,?)", {sid, DateText(dates[i])});
        }
        transaction.Commit();
    } catch (const std::exception&) {
        // The plan keeps what it had; the wizard reads the sessions again.
    }
}

// The result refers to the cache itself. A reload replaces its contents, so references to single
// sessions must not be kept across one.
const TReadingPlanSessions& TReadingPlan::GetSessions(bool reload)
{
    if (!reload && !m_sessions.empty())
        return m_sessions;
    const int n = sql_scalar_int(Db, "select count(distinct(sid)) from sessions", 0);
    TReadingPlanSessions sessions(size_t(std::max(n, 0)));
    // The outer joins keep sessions that have no progress or no date: they come out as not done
    // and with Date 0. Sorting by sid keeps the passages of a session together, which the grouping
    // below needs.
    TSqlStatement st(Db,
                     "select s.sid, s.url, ifnull(i.status,0) status, c.wdate from sessions s left outer join instance "
                     "i on s.sid = i.sid   left outer join calendar c on s.sid = c.sid order by s.sid, s.itemorder");
    int k = -1;
    while (st.Step()) {
        const int32_t sid = st.Int(0);
        // A new sid starts the next element; rows with sids 1, 1, 4 go to positions 0, 0, 1.
        if (k < 0 || sid != sessions[size_t(k)].Sid)
            ++k;
        // The list was sized by a separate count, so this keeps a surplus session from being
        // written past its end.
        if (k >= n)
            break;
        TReadingPlanSession& s = sessions[size_t(k)];
        s.Plan = this;
        s.Sid = sid;
        s.Done = st.Int(2) == 1;
        s.Date = ReadDate(st.Text(3));
        s.Passages.push_back(Utf8ToWide(st.Text(1)));
    }
    // The cache is replaced only once all rows are read; a failure on the way leaves the old one
    // in place. The index holds positions, so it is rebuilt at once.
    m_sessions = std::move(sessions);
    IndexSessions(m_sessions);
    return m_sessions;
}

void TReadingPlan::IndexSessions(const TReadingPlanSessions& sessions)
{
    // GetSession applies these positions to m_sessions, so the list given here must have the same
    // order as the cache. If a sid occurs twice, the first position stays.
    m_sessionIndex.clear();
    for (size_t i = 0; i < sessions.size(); ++i)
        m_sessionIndex.emplace(sessions[i].Sid, i);
}

TReadingPlanSession TReadingPlan::GetSession(int32_t sid)
{
    if (m_sessions.empty())
        GetSessions(false);
    const auto it = m_sessionIndex.find(sid);
    return it == m_sessionIndex.end() ? EmptyReadingPlanSession : m_sessions[it->second];
}

bool TReadingPlan::SetSessionDone(int32_t sid, bool done)
{
    try {
        TSqlTransaction transaction(Db);
        if (sql_exec_params(Db, "select id from instance where sid=?", {sid}))
            sql_exec_params(Db, "update instance set status=? where sid=?", {done ? 1 : 0, sid});
        else
            sql_exec_params(Db, "insert into instance(sid, status) values(?, ?)", {sid, done ? 1 : 0});
        transaction.Commit();
        // The cache changes only after the commit, so it never shows a state the file refused.
        // With nothing cached there is nothing to update, and the next GetSessions reads the new
        // state.
        if (const auto it = m_sessionIndex.find(sid); it != m_sessionIndex.end())
            m_sessions[it->second].Done = done;
        return true;
    } catch (const std::exception&) {
        // Rolled back: the session is as it was; the caller tells the user.
        return false;
    }
}

void TReadingPlan::ReadSession(TSqlStatement& st, TReadingPlanSession& session)
{
    // Expects the columns sid, passage, status and date, in that order, and fills one session from
    // the leading rows. Without rows the session keeps Sid 0.
    session = EmptyReadingPlanSession;
    session.Plan = this;
    while (st.Step()) {
        const int32_t sid = st.Int(0);
        // Stops at the first row of another session: of rows with sids 4, 4, 7 only the first two
        // are used.
        if (session.Sid != 0 && sid != session.Sid)
            break;
        session.Sid = sid;
        session.Done = st.Int(2) == 1;
        if (const QByteArray date = st.Text(3); !date.isEmpty())
            session.Date = ReadDate(date);
        session.Passages.push_back(Utf8ToWide(st.Text(1)));
    }
}

TReadingPlanSession TReadingPlan::GetTodaySession()
{
    // The inner join leaves out undated sessions. The day is compared as text, which works because
    // SetSessions and RescheduleFromToday store dates through DateText too.
    TSqlStatement st(Db,
                     "select s.sid, s.url, ifnull(i.status,0) status, c.wdate from sessions s left outer join instance "
                     "i on s.sid = i.sid   inner join calendar c on s.sid = c.sid  where c.wDate=?  order by "
                     "s.itemorder",
                     {DateText(TReadingPlan::Now().date())});
    TReadingPlanSession session;
    ReadSession(st, session);
    return session;
}

TReadingPlanSession TReadingPlan::GetFirstOpenSession()
{
    // status is a text column: a session marked open again holds '0', which only equals 0 as
    // a number.
    TSqlStatement st(Db,
                     "select s.sid, s.url, ifnull(i.status,0) status, \"\" wdate from sessions s left outer join "
                     "instance i on s.sid = i.sid  where cast(ifnull(i.status,0) as integer) = 0  order by s.sid, "
                     "s.itemorder");
    // The rows hold every open session, lowest sid first, and ReadSession takes just the first of
    // them. A session without a progress row counts as open.
    TReadingPlanSession session;
    ReadSession(st, session);
    return session;
}

bool TReadingPlan::HasCalendar()
{
    // The file is asked only while the state is 2, and later calls use the stored answer. The
    // inner limit stops at the first row, so a long calendar costs no more than a short one.
    if (CalendarState == 2)
        CalendarState = sql_scalar_int(Db, "select count(*) from (select id from calendar limit 1)", 0) != 0 ? 0 : 1;
    return CalendarState == 0;
}

bool TReadingPlan::RescheduleFromToday(bool reload)
{
    const QByteArray days = GetDaysOfWeek();
    // Without a valid weekday NextScheduledDay would never end, so nothing is moved, which counts
    // as success.
    if (!HasWeekdayDigit(days))
        return true;
    size_t k = 0;
    // Searches the cache and not the file, so the sessions must have been read before. Undated and
    // finished sessions are passed over.
    while (k < m_sessions.size() && (m_sessions[k].Date == 0 || m_sessions[k].Done))
        ++k;
    if (k == m_sessions.size())
        return true;
    const QDateTime now = TReadingPlan::Now();
    // A session's date is midnight, so at any time on its own day the current time is no longer
    // below it and the plan moves. A session dated tomorrow or later leaves everything in place.
    if (ZvDate::FromQDateTime(now) < m_sessions[k].Date)
        return true;
    try {
        TSqlTransaction transaction(Db);
        // With days "246" (Monday, Wednesday, Friday) and today a Tuesday, the sessions from k on
        // land on Wednesday, Friday, Monday and so on. Adding a day before each further search
        // keeps two sessions off the same date.
        QDate day = NextScheduledDay(now.date(), days);
        for (size_t i = k; i < m_sessions.size(); ++i) {
            // Sessions after k move even if they are done. For one without a calendar row the
            // update matches nothing, yet it still uses up a day.
            sql_exec_params(Db, "update calendar set wDate=? where sid=?", {DateText(day), m_sessions[i].Sid});
            day = NextScheduledDay(day.addDays(1), days);
        }
        transaction.Commit();
        // Until this reload the cache holds the old dates. RestartPlan passes false because it
        // reads the sessions again itself.
        if (reload)
            GetSessions(true);
        return true;
    } catch (const std::exception&) {
        // Rolled back: the dates are as they were; the caller tells the user.
        return false;
    }
}

bool TReadingPlan::RestartPlan()
{
    bool restarted = false;
    try {
        // Rescheduling works on the cached sessions; a plan restarted before anything read
        // them would otherwise keep its old dates.
        GetSessions(false);
        // Done first, so that RescheduleFromToday starts at the first dated session. With ten
        // sessions finished it would otherwise begin at the eleventh and leave the earlier dates
        // alone.
        for (TReadingPlanSession& s : m_sessions)
            s.Done = false;
        TSqlTransaction transaction(Db);
        if (RescheduleFromToday(false)) {
            // Removing the progress rows marks every session open, since a missing row reads as
            // status 0. This also happens when the plan starts in the future and no date had to
            // move.
            sql_exec(Db, "delete from instance");
            transaction.Commit();
            StoreConfig("create.date", DateText(TReadingPlan::Now().date()));
            restarted = true;
        } else {
            transaction.Rollback();
        }
    } catch (const std::exception&) {
        // Rolled back: the plan is as it was; the caller tells the user.
    }
    try {
        // The cache was changed above: it reads what the file now holds.
        GetSessions(true);
    } catch (const std::exception&) {
        // Unreadable now: nothing cached, so the next question reads the file again.
        m_sessions.clear();
        m_sessionIndex.clear();
        return false;
    }
    return restarted;
}

// ---- settings --------------------------------------------------------------------------------

QByteArray TReadingPlan::GetDaysOfWeek() const
{
    // The digits of the chosen weekdays as WeekdayDigit forms them, such as "17" for Sunday and
    // Saturday.
    return Config->Value("days.of.week");
}

void TReadingPlan::SetDaysOfWeek(const QByteArray& days)
{
    StoreConfig("days.of.week", days);
}

TDateTime TReadingPlan::GetCreateDate() const
{
    // Gives 0 if the stored date is empty or unreadable.
    return ReadDate(Config->Value("create.date"));
}

QString TReadingPlan::GetDefaultModuleId() const
{
    return Utf8ToWide(Config->Value("def.module.id"));
}

void TReadingPlan::SetDefaultModuleId(const QString& id)
{
    // An empty id means no default module: the setting is removed from both the file and the
    // loaded configuration, so that the two agree.
    if (id.isEmpty()) {
        sql_exec_params(Db, "delete from config where name=?", {QByteArray("def.module.id")});
        Config->Remove("def.module.id");
    } else {
        StoreConfig("def.module.id", WideToUtf8(id));
    }
}

bool TReadingPlan::IsTemplate() const
{
    return Config->Value("template") == "1";
}
