// The Daily Readings window: today's sessions of every plan (dated plans and the next
// session of undated ones), links that survive any plan id or Bible name and are routed
// by their kind, whether the window opens at start-up, its start-up options, and a
// window left open overnight.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "PlanFixture.h"
#include "RvPlainText.h"
#include "RvReader.h"
#include "TfrmDailyReading.h"
#include "ToolsAnswers.h"

using namespace PlanTest;
using namespace DailyReadingLinks;

namespace {

// Drives a real TfrmDailyReading against plans made in code: a test fills the configuration and
// the plans, renders the window, then reads its document back as plain text or as a list of link
// tags. Today is 1 January 2025 until a test moves it with SetToday. The options, the day last
// shown and the days on which undated plans were last read share one configuration section, so
// that section decides much of what the tests see.
class DailyTest : public PlanFixture {
public:
    void SetUp() override
    {
        PlanFixture::SetUp();
        // Start-up mode, day last shown and box state written by an earlier test live in this
        // section and would decide the next one; with it erased, a test begins from the built-in
        // defaults.
        GetConfig()->EraseSection(QString::fromLatin1(TfrmDailyReading::Section));
    }
    static QString Text(TfrmDailyReading& w) { return RvPlainText::FromDocument(w.reader->Document()); }
    // The link targets of the view, in order.
    static QList<QByteArray> Links(TfrmDailyReading& w)
    {
        QList<QByteArray> links;
        // A link is an item of the main part with a non-empty tag, and the tag is the link target
        // itself. Equal targets are kept, so the list mirrors the document.
        const RvPart& part = w.reader->Document().Main();
        for (int i = 0; i < part.ItemCount(); ++i)
            if (!part.Item(i).tag.isEmpty())
                links << part.Item(i).tag;
        return links;
    }
    // The modes used below are 1 for once a day, 2 for when something is scheduled, 3 for at each
    // start and 4 for not at all.
    static void SetMode(int mode)
    {
        GetConfig()->WriteInteger(QString::fromLatin1(TfrmDailyReading::Section), QStringLiteral("startup.mode"), mode);
    }
    // Three dated days from 1 January 2025, and a plan without dates.
    void AddPlans()
    {
        // Each inner list is one session and pairs with the date at the same position, so 2
        // January is Psalm 2. Chapters(19, 1, 1) is the whole of Psalm 1, which the passage test
        // sees as verses 19.1.1 to 19.1.6.
        dated = AddPlan(QStringLiteral("Psalms daily"), {{Chapters(19, 1, 1)}, {Chapters(19, 2, 2)}, {Chapters(19, 3, 3)}},
                        {Day(2025, 1, 1), Day(2025, 1, 2), Day(2025, 1, 3)});
        // With no dates given, the plan has no session of today; the window offers its first open
        // session instead, here Acts 1.
        undated = AddPlan(QStringLiteral("Acts at leisure"), {{Chapters(44, 1, 1)}, {Chapters(44, 2, 2)}});
    }

    // Shared ownership keeps the plan objects alive after a test takes them out of the module
    // manager, so they can still be compared with afterwards.
    std::shared_ptr<TReadingPlan> dated, undated;
};

} // namespace

TEST_F(DailyTest, ListsTodaysSessionOfEveryPlan)
{
    TfrmDailyReading w;
    // Rendered before a plan is added, so both placeholder texts must show. The same window is
    // rendered again later, which also proves that a second rendering replaces the first.
    w.RenderReadings();
    EXPECT_TRUE(Text(w).contains(Translate("rc_dr_no_readings")));
    EXPECT_TRUE(Text(w).contains(Translate("rc_dr_no_more")));
    AddPlans();
    auto second = AddPlan(QStringLiteral("Genesis daily"), {{Chapters(1, 1, 1), Chapters(40, 1, 1)}}, {Day(2025, 1, 1)});
    w.RenderReadings();
    const QString text = Text(w);
    EXPECT_FALSE(text.contains(Translate("rc_dr_no_readings")));
    // Dated plans by name, then the plan without dates.
    const qsizetype genesis = text.indexOf(QStringLiteral("Genesis daily"));
    const qsizetype psalms = text.indexOf(QStringLiteral("Psalms daily"));
    const qsizetype acts = text.indexOf(QStringLiteral("Acts at leisure"));
    // indexOf gives -1 for a missing name. Testing only the first for >= 0 is enough, because the
    // rising chain then forces the other two to be present as well.
    EXPECT_TRUE(genesis >= 0 && genesis < psalms && psalms < acts) << text;
    EXPECT_TRUE(text.contains(GlobalUtils::BcvrToDisplayText(Chapters(19, 1, 1), 3))) << text;
    EXPECT_TRUE(text.contains(GlobalUtils::BcvrToDisplayText(Chapters(44, 1, 1), 3))) << text;
    const QList<QByteArray> links = Links(w);
    // The second argument is the topic the link opens: 1 for a dated plan, 2 for one without
    // dates. The session comes from the calendar in the first case and from the reading progress
    // in the second.
    EXPECT_TRUE(links.contains(PlanLink(dated->Id, 1, dated->GetTodaySession().Sid)));
    EXPECT_TRUE(links.contains(PlanLink(undated->Id, 2, undated->GetFirstOpenSession().Sid)));
    const TReadingPlanSession today = dated->GetTodaySession();
    // The target is spelled out instead of built with PassageLink, so a change of the link format
    // shows up here. The star stands where a Bible name would, as the plan has no default module
    // set.
    EXPECT_TRUE(links.contains("zv://bible.*?id=" + today.Passages.front().toLatin1() + "&popup=2&rpsid="
                               + QByteArray::number(today.Sid) + "&rpmodid=" + dated->Id.toUtf8()))
        << links.join('\n').toStdString();
    ModuleManager()->RemoveModule(second.get());
}

TEST_F(DailyTest, ShowUnreadOnlyLeavesOutTodaysDoneSessions)
{
    AddPlans();
    dated->SetSessionDone(dated->GetTodaySession().Sid, true);
    TfrmDailyReading w;
    // The box starts checked because SetUp erased the stored state; the rendering below depends on
    // that default.
    ASSERT_TRUE(w.chkShowUnreadOnly->isChecked());
    w.RenderReadings();
    EXPECT_FALSE(Text(w).contains(QStringLiteral("Psalms daily")));
    // The click goes near the left edge at half height, where the box's indicator is. No
    // RenderReadings call follows, so the text checked next proves that toggling the box renders
    // the view anew.
    QTest::mouseClick(w.chkShowUnreadOnly, Qt::LeftButton, {}, QPoint(4, w.chkShowUnreadOnly->height() / 2));
    EXPECT_FALSE(w.chkShowUnreadOnly->isChecked());
    EXPECT_TRUE(Text(w).contains(QStringLiteral("Psalms daily"))) << "shown with the done picture";
}

TEST_F(DailyTest, LinksKeepAnyIdAndAreRoutedByKind)
{
    struct Case {
        const char* name;
        QString planId, bible;
    };
    // The ids hold characters that also structure a link (& = ? #), so they come back whole only
    // if building and parsing agree on the escaping. A plan called bible.kjv must still parse as a
    // module, not as a Bible.
    const Case cases[] = {
        {"plain", QStringLiteral("0A1B2C"), QStringLiteral("kjv")},
        {"query characters", QStringLiteral("a&b=c?d#e"), QStringLiteral("my bible&x")},
        {"a plan named like a Bible", QStringLiteral("bible.kjv"), QString()},
        {"non-ASCII", QStringLiteral("Plan \u00e9t\u00e9 \u65e5"), QStringLiteral("B\u00edblia")},
    };
    for (const Case& c : cases) {
        const TLink plan = Parse(PlanLink(c.planId, 2, 7));
        EXPECT_EQ(plan.Kind, TKind::Module) << c.name;
        EXPECT_EQ(plan.Name, c.planId) << c.name;
        EXPECT_EQ(plan.Value("tid"), QStringLiteral("2")) << c.name;
        EXPECT_EQ(plan.Value("rpsid"), QStringLiteral("7")) << c.name;
        const TLink passage = Parse(PassageLink(c.bible, QStringLiteral("19.1.1-19.1.6"), 7, c.planId));
        EXPECT_EQ(passage.Kind, TKind::Bible) << c.name;
        // An empty Bible name is written as a star, and the parser hands back that star rather
        // than an empty name.
        EXPECT_EQ(passage.Name, c.bible.isEmpty() ? QStringLiteral("*") : c.bible) << c.name;
        EXPECT_EQ(passage.Value("id"), QStringLiteral("19.1.1-19.1.6")) << c.name;
        EXPECT_EQ(passage.Value("rpmodid"), c.planId) << c.name;
    }
    EXPECT_EQ(Parse("zv://[cmd]?cmd=newrdp").Kind, TKind::Command);
    EXPECT_EQ(Parse("file:///etc/passwd").Kind, TKind::None);
}

TEST_F(DailyTest, APassageLinkOpensItsVersesWithTheSession)
{
    AddPlans();
    // Gives the passage links a Bible to name, so the click handler must receive that volume.
    dated->SetDefaultModuleId(QStringLiteral("kjv"));
    TfrmDailyReading w;
    int first = 0, last = 0;
    TVolume* volume = nullptr;
    TReadingPlanSession session;
    QString topicAnchor;
    int topicId = 0;
    w.OnBookVerseClick = [&](QObject*, int f, int l, TVolume* v, const TReadingPlanSession& s) {
        first = f;
        last = l;
        volume = v;
        session = s;
    };
    w.OnBookTopicClick = [&](QObject*, TModule* m, int id, const QString& anchor) {
        EXPECT_EQ(m, dated.get());
        topicId = id;
        topicAnchor = anchor;
    };
    w.RenderReadings();
    const QList<QByteArray> links = Links(w);
    // Dated plans are listed first, so the first passage link belongs to Psalm 1. The iterator
    // points into the local list, which therefore must stay unchanged until the second jump below.
    const auto passage = std::find_if(links.begin(), links.end(), [](const QByteArray& l) { return l.contains("bible."); });
    ASSERT_NE(passage, links.end());
    w.readerJump(*passage);
    EXPECT_EQ(first, BcvToVerseIndex(MakeBcv(19, 1, 1)));
    EXPECT_EQ(last, BcvToVerseIndex(MakeBcv(19, 1, 6)));
    EXPECT_EQ(volume, samples->Kjv());
    EXPECT_EQ(session.Plan, dated.get());
    EXPECT_EQ(session.Sid, dated->GetTodaySession().Sid);
    w.readerJump(PlanLink(dated->Id, 1, session.Sid));
    EXPECT_EQ(topicId, 1);
    EXPECT_EQ(topicAnchor, QStringLiteral("bkm-today"));
    // A plan that is gone: the verses open without a session.
    ModuleManager()->RemoveModule(dated.get());
    w.readerJump(*passage);
    // The handler overwrites the session of the first jump, so a Sid of 0 shows that it ran again
    // and got an empty session.
    EXPECT_EQ(session.Sid, 0);
    EXPECT_EQ(first, BcvToVerseIndex(MakeBcv(19, 1, 1)));
}

TEST_F(DailyTest, WhetherTheWindowOpensAtStartUp)
{
    const QString section = QString::fromLatin1(TfrmDailyReading::Section);
    struct Case {
        const char* name;
        int mode;
        std::function<void(DailyTest&)> prepare;
        bool shown;
    };
    const Case cases[] = {
        {"never", 4, [](DailyTest& t) { t.AddPlans(); }, false},
        {"always", 3, [](DailyTest&) {}, true},
        {"once: first start of the day", 1, [](DailyTest&) {}, true},
        {"once: already shown today", 1,
         [section](DailyTest&) { GetConfig()->WriteIsoDate(section, "last.displayed", ZvDate::FromQDate(Day(2025, 1, 1))); },
         false},
        {"scheduled: no plans", 2, [](DailyTest&) {}, false},
        {"scheduled: today's session open", 2,
         [](DailyTest& t) { t.dated = t.AddPlan("d", {{Chapters(19, 1, 1)}}, {Day(2025, 1, 1)}); }, true},
        {"scheduled: today's session done", 2,
         [](DailyTest& t) {
             t.dated = t.AddPlan("d", {{Chapters(19, 1, 1)}}, {Day(2025, 1, 1)});
             t.dated->SetSessionDone(t.dated->GetTodaySession().Sid, true);
         },
         false},
        {"scheduled: nothing dated today", 2,
         [](DailyTest& t) { t.dated = t.AddPlan("d", {{Chapters(19, 1, 1)}}, {Day(2025, 1, 2)}); }, false},
        {"scheduled: undated plan not read today", 2,
         [](DailyTest& t) { t.undated = t.AddPlan("u", {{Chapters(44, 1, 1)}}); }, true},
        {"scheduled: undated plan read today", 2,
         [section](DailyTest& t) {
             t.undated = t.AddPlan("u", {{Chapters(44, 1, 1)}});
             // The key is made from the plan's id, so the plan has to exist before the date can be
             // written. A date equal to today counts the plan as read.
             GetConfig()->WriteString(section, t.undated->Id + ".last.done", "2025-01-01");
         },
         false},
        {"scheduled: undated plans not counted", 2,
         [section](DailyTest& t) {
             t.undated = t.AddPlan("u", {{Chapters(44, 1, 1)}});
             // Undated plans count unless this is switched off: the case two above opens the
             // window without the key being set.
             GetConfig()->WriteBool(section, "startup.consider.plan.no.cal", false);
         },
         false},
        {"unknown mode", 9, [](DailyTest&) {}, false},
    };
    for (const Case& c : cases) {
        // The order matters: erasing also removes the mode, so SetMode comes after it, and prepare
        // comes last because it writes to the same section and adds the plans of its own case.
        // Plans left from the previous case would turn "no plans" into something scheduled.
        GetConfig()->EraseSection(section);
        for (const TModulePtr& m : added)
            ModuleManager()->RemoveModule(m.get());
        added.clear();
        SetMode(c.mode);
        c.prepare(*this);
        EXPECT_EQ(TfrmDailyReading::ShouldShowDailyReading(), c.shown) << c.name;
    }
}

TEST_F(DailyTest, ShowingRemembersTheDaySoOnceADayMeansOnce)
{
    SetMode(1);
    TfrmDailyReading w;
    // Creating the window does not count as showing it; the day is recorded by show().
    EXPECT_TRUE(TfrmDailyReading::ShouldShowDailyReading());
    w.show();
    EXPECT_FALSE(TfrmDailyReading::ShouldShowDailyReading());
    SetToday(Day(2025, 1, 2));
    EXPECT_TRUE(TfrmDailyReading::ShouldShowDailyReading());
    // Hiding keeps the box's state.
    w.chkShowUnreadOnly->setChecked(false);
    w.hide();
    // The default passed here is true, so false can only come from a value written when the window
    // was hidden.
    EXPECT_FALSE(GetConfig()->ReadBool(QString::fromLatin1(TfrmDailyReading::Section), "show.unread.only", true));
}

TEST_F(DailyTest, StartupOptionsAreWrittenOnOkOnly)
{
    const QString section = QString::fromLatin1(TfrmDailyReading::Section);
    TfrmDailyReading w;
    TToolsAnswers questions;
    // The callback answers the modal dialog that ShowOptions opens, so it must press a button or
    // the call would not return. Scheduled is the preset choice, and the box for undated plans is
    // enabled along with it.
    questions.dialog = ZvTest::AnswerAs<TfrmDROptions>([](TfrmDROptions& o) {
        EXPECT_TRUE(o.optScheduled->isChecked());
        EXPECT_TRUE(o.chkNoCal->isEnabled());
        QTest::mouseClick(o.optNever, Qt::LeftButton, {}, QPoint(4, o.optNever->height() / 2));
        EXPECT_FALSE(o.chkNoCal->isEnabled());
        o.chkOntop->setChecked(true);
        QTest::mouseClick(o.cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(w.ShowOptions());
    // The default 0 is none of the modes, so reading it back proves that Cancel wrote nothing.
    EXPECT_EQ(ReadConfigInteger("startup.mode", "DailyReading", 0), 0);
    questions.dialog = ZvTest::AnswerAs<TfrmDROptions>([](TfrmDROptions& o) {
        o.optAlways->setChecked(true);
        o.chkOntop->setChecked(true);
        QTest::mouseClick(o.cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(w.ShowOptions());
    EXPECT_EQ(ReadConfigInteger("startup.mode", "DailyReading", 0), 3);
    EXPECT_TRUE(GetConfig()->ReadBool(section, "ontop", false));
    // The on-top option takes effect on the existing window at once, not just at the next start.
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(DailyTest, AWindowLeftOpenOvernightShowsTheNewDay)
{
    AddPlans();
    const int interval = TfrmDailyReading::DayCheckIntervalMs;
    // The interval is static and shared by all windows, so it is shortened before the window is
    // made and put back at the end for the tests that follow.
    TfrmDailyReading::DayCheckIntervalMs = 20;
    TfrmDailyReading w;
    w.show();
    EXPECT_EQ(w.RenderedDay(), Day(2025, 1, 1));
    EXPECT_TRUE(Text(w).contains(GlobalUtils::BcvrToDisplayText(Chapters(19, 1, 1), 3)));
    SetToday(Day(2025, 1, 2), QTime(0, 0, 5));
    // Nothing here asks for a rendering: waiting runs the event loop, and the window's own day
    // check has to notice the new date within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.RenderedDay() == Day(2025, 1, 2); }, 2000));
    EXPECT_TRUE(Text(w).contains(GlobalUtils::BcvrToDisplayText(Chapters(19, 2, 2), 3)));
    TfrmDailyReading::DayCheckIntervalMs = interval;
}

TEST_F(DailyTest, TheWindowHasItsOwnTaskBarEntryAndOnlyHidesOnClose)
{
    TfrmDailyReading w;
    EXPECT_TRUE(w.isWindow());
    EXPECT_EQ(w.parentWidget(), nullptr);
    w.show();
    // The window is a stack object that is used again below, so closing it may hide it but must
    // not delete it.
    w.close();
    EXPECT_FALSE(w.isVisible());
    QTest::mouseClick(w.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}
