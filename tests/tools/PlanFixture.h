#pragma once
// Shared by the reading-plan tests: the sample Bibles and a module folder holding a
// predefined plan (a template of twelve sessions), opened through the volume and module
// managers as the program opens them; a pinned clock; message boxes recorded; and small
// helpers to make plans and read them back.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <memory>
#include "RvBibleUtilOptions.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "TURLDataHooks.h"
#include "TVolumeManager.h"
#include "TestEnv.h"
#include "TfmBibleView.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"
#include "zvSqlite.h"

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace PlanTest {

inline TBCVR Range(int book, int chapter, int verse, int lastBook, int lastChapter, int lastVerse)
{
    return MakeBcvr(MakeBcv(book, chapter, verse), MakeBcv(lastBook, lastChapter, lastVerse));
}

inline TBCVR Chapters(int book, int first, int last)
{
    return MakeBcvr(MakeBcv(book, first, 0), MakeBcv(book, last, 0));
}

inline QDate Day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// Pins "today" for the plans and everything that asks them.
inline void SetToday(const QDate& date, QTime time = QTime(9, 0))
{
    TReadingPlan::SetClock([date, time] { return QDateTime(date, time, Qt::UTC); });
}

// A plan file with sessions (and dates when given), registered nowhere.
inline std::shared_ptr<TReadingPlan> MakePlan(const QString& folder, const QString& title, const TBCVRsArray& sessions,
                                              const std::vector<QDate>& dates = {})
{
    const QString path = folder + u'/' + title + QStringLiteral(".rdp.zvm");
    auto plan = TReadingPlan::CreateNew(path, {.Title = title, .Abbrev = title.left(3), .ContentType = "rvf"});
    std::vector<TDateTime> days;
    for (const QDate& d : dates)
        days.push_back(ZvDate::FromQDate(d));
    plan->SetSessions(sessions, days);
    return plan;
}

class TSamples {
public:
    static TSamples& Get()
    {
        static TSamples samples;
        // The samples outlive a test's context: every test that asks provides them again.
        ZvTest::Provide<TModuleManager>(samples.Modules.get());
        ZvTest::Provide<TVolumeManager>(samples.Volumes.get());
        return samples;
    }
    TVolume* Kjv() const { return Volumes->FindByFileName("kjv"); }

    QString Program;
    std::unique_ptr<TVolumeManager> Volumes;
    std::unique_ptr<TModuleManager> Modules;

private:
    TSamples()
    {
        qputenv("TZ", "UTC");
        qputenv("LC_ALL", "C.UTF-8");
        tzset();
        if (!GetConfig())
            OpenConfig();
        UserDefaultLangId = [] { return 1033; };
        CreateLanguageManager();
        FinishLanguageSetup();
        Program = ZvTest::MakeTempDir("program") + "/";
        const QString bibles = ZvTest::MakeTempDir("bibles") + "/";
        for (const char* name : {"kjv.ont", "web.ont"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, bibles + name);
        // A predefined plan: twelve sessions of one chapter each, marked as a template.
        TBCVRsArray sessions;
        for (int c = 1; c <= 12; ++c)
            sessions.push_back({Chapters(40, c, c)});
        {
            auto plan = MakePlan(Program.chopped(1), QStringLiteral("Twelve Days of Matthew"), sessions);
            plan->StoreConfig("template", "1");
            plan->StoreConfig("description", "Matthew 1 to 12");
            plan->SetAbout("{\\rtf1 A plan to copy.}");
        }
        SetProgramFolder(Program);
        GetConfig()->WriteString("general", "volume.root.paths", bibles);
        GetConfig()->WriteString("general", "vol.default", "kjv");
        // An earlier test of the program may have listed the module files of another
        // program folder: list them again, with the predefined plan.
        TFileManager::Finalize();
        TFileManager::Initialize();
        Volumes = std::make_unique<TVolumeManager>();
        Modules = std::make_unique<TModuleManager>();
        ZvTest::Provide<TModuleManager>(Modules.get());
        ZvTest::Provide<TVolumeManager>(Volumes.get());
        URLHooks::FindVolumeByFileName = [this](const QString& n) { return Volumes->FindByFileName(n); };
        URLHooks::FindVolumeById = [this](const QString& id) { return Volumes->FindById(id); };
        URLHooks::FindModuleById = [this](const QString& id, int kind) {
            return Modules->FindById(id, TModuleKind(kind), true).get();
        };
    }
};

class PlanFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        samples = &TSamples::Get();
        SetToday(Day(2025, 1, 1));  // a Wednesday
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        TReadingPlan::SetClock(nullptr);
        for (const TModulePtr& m : added)
            ModuleManager()->RemoveModule(m.get());
    }
    // A plan in the module manager for this test only.
    std::shared_ptr<TReadingPlan> AddPlan(const QString& title, const TBCVRsArray& sessions,
                                          const std::vector<QDate>& dates = {})
    {
        auto plan = MakePlan(ZvTest::MakeTempDir("plans"), title, sessions, dates);
        ModuleManager()->AddModule(plan);
        added.push_back(plan);
        return plan;
    }

    TSamples* samples = nullptr;
    QStringList boxes;
    int answer = IDOK;
    std::vector<TModulePtr> added;
};

} // namespace PlanTest
