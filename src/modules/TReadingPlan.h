#pragma once
// A reading plan: Bible passages divided into numbered sessions, each optionally dated,
// with the user's progress. The file has no topics; the plan shows three fixed virtual
// topics (calendar view, list view, statistics and actions) and one link topic per
// calendar month under each of the first two, which the renderers turn into calendars,
// lists and progress pages.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include "TDateTime.h"
#include "TNewModuleInfo.h"
#include "TVirtualBook.h"

class TReadingPlan;
class TSqlStatement;

struct TReadingPlanSession {
    TReadingPlan* Plan = nullptr;  // not owned
    int32_t Sid = 0;               // 0: no session
    std::vector<QString> Passages; // storage texts of the passages ("1.1.0-1.1.0", ...)
    bool Done = false;
    TDateTime Date = 0;            // its calendar day (midnight); 0 without a date
};
using TReadingPlanSessions = std::vector<TReadingPlanSession>;

// The session that stands for "no session".
extern const TReadingPlanSession EmptyReadingPlanSession;

TReadingPlanSessions ReadingPlanSessionToArray(const TReadingPlanSession& session);

class TReadingPlan : public TVirtualBook {
public:
    TReadingPlan(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName);

    // Creates and opens a new plan (uses Abbrev, Title, Description and ContentType of the
    // info); no sessions yet. The caller registers it and fills it with SetSessions.
    static std::shared_ptr<TReadingPlan> CreateNew(const QString& fileName, const TNewModuleInfo& info);

    // The current time of the run's IReadingPlanClock (the system clock without one), so
    // that views mark the same day as "today" as the plan.
    static QDateTime Now();

    TModuleKind GetKind() const override { return mkReadingPlan; }
    void SetUserModule(bool flag) override {}
    bool IsUserModule() const override { return false; }
    // Makes the virtual topics once; later calls with topics present do nothing.
    void LoadTopics(int mode) override;
    QString GetTopicSubject(int32_t id) override;
    QByteArray GetTopicContentType(int32_t id, bool followMeta) override;
    bool GetTopicContent(int32_t id, QByteArray& content, bool followMeta) override;
    QByteArray GetTopicAnchor(int32_t id) override;

    // Replaces every session, done state and date. dates is empty or holds one date per
    // session; another length raises "Length of ranges cannot be different from number of
    // days" and changes nothing. A session without passages is left out.
    void SetSessions(const TBCVRsArray& sessions, const std::vector<TDateTime>& dates);
    // The cached sessions in sid order; read from the file when reload is set or the cache
    // is empty.
    const TReadingPlanSessions& GetSessions(bool reload);
    void IndexSessions(const TReadingPlanSessions& sessions);
    // A copy of the session with the sid; EmptyReadingPlanSession when there is none.
    TReadingPlanSession GetSession(int32_t sid);
    // False when the file refused the change: the session stays as it was.
    bool SetSessionDone(int32_t sid, bool done);
    // The session dated today; the first session not done (without its date). Sid 0 when
    // there is none.
    TReadingPlanSession GetTodaySession();
    TReadingPlanSession GetFirstOpenSession();
    bool HasCalendar();
    // Moves the first open dated session, once its day has come, and every later session
    // onto today and the following chosen weekdays. False when the file refused the
    // change (the dates stay as they were); true also when nothing had to move.
    bool RescheduleFromToday(bool reload);
    // Marks every session open, moves a started plan to start today and sets its creation
    // date to today. False when the file refused it: the plan stays as it was.
    bool RestartPlan();

    QByteArray GetDaysOfWeek() const;
    void SetDaysOfWeek(const QByteArray& days);
    TDateTime GetCreateDate() const;
    QString GetDefaultModuleId() const;
    void SetDefaultModuleId(const QString& id);
    bool IsTemplate() const;

    uint8_t CalendarState = 2;  // 2 not yet known, 0 the calendar has rows, 1 it has none

private:
    void ReadSession(TSqlStatement& st, TReadingPlanSession& session);
    void AddVirtualTopic(int32_t id, int32_t parentId, const QByteArray& subject, const QByteArray& type,
                         const QByteArray& content);

    TReadingPlanSessions m_sessions;
    std::unordered_map<int32_t, size_t> m_sessionIndex;  // sid -> position in m_sessions
    std::unordered_map<int32_t, QByteArray> m_virtualContent;
};
