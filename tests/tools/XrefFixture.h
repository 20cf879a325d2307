#pragma once
// The cross-reference dialogs' world: the core services, a fresh user data folder with its
// user data manager, the sample Bibles as copy sources, every message box answered by
// script, and the file questions answered by the test.
#include <gtest/gtest.h>
#include <QDir>
#include <deque>
#include <memory>
#include "../render/BibleRenderFixtures.h"
#include "../render/RenderFixtures.h"
#include "CoreFakes.h"
#include "TUserDataManager.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvMessageBox.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"
#include "IFileQuestions.h"

namespace XrefTest {

// The fixture answers the file questions itself: the next of `files`, empty (Cancel) when
// none is left; every question is kept in `asked`.
class XrefFixture : public ::testing::Test, public IFileQuestions {
public:
    QString AskFile(QWidget*, const TFileAsk& ask) override
    {
        asked.push_back(ask);
        if (files.empty())
            return QString();
        const QString next = files.front();
        files.pop_front();
        return next;
    }

protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        for (const char* key : {"xrefs.file.paths", "xrefs.file.stopped.paths", "new.mod.def.dir"})
            RenderTest::ClearGeneral(key);
        GetConfig()->DeleteKey(QStringLiteral("tlbx.bibleview.template"), QStringLiteral("dbv.xrefs.overlay.userlist"));
        QDir(GetUserDataFolder()).removeRecursively();
        QDir().mkpath(GetUserDataFolder());
        Restart();
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            if (answers.empty())
                return answer;
            const int next = answers.front();
            answers.pop_front();
            return next;
        });
        ZvTest::Provide<IFileQuestions>(this);
    }
    void TearDown() override
    {
        ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
            RenderTest::StartCore().append(r.text);
            return IDOK;
        });
        ZvTest::Provide<TUserDataManager>(nullptr);
        manager.reset();
    }
    // A new start of the personal data: the module folders scanned again.
    TUserDataManager& Restart()
    {
        ZvTest::Provide<TUserDataManager>(nullptr);
        manager.reset();
        TFileManager::Finalize();
        TFileManager::Initialize();
        manager = std::make_unique<TUserDataManager>();
        ZvTest::Provide<TUserDataManager>(manager.get());
        return *manager;
    }
    TVolume* Web() { return BibleRender::Sample(QStringLiteral("web.ont")); }

    std::unique_ptr<TUserDataManager> manager;
    QStringList boxes;
    int answer = IDOK;
    std::deque<int> answers;       // answered first, in order
    std::deque<QString> files;     // the files the file questions give
    std::vector<TFileAsk> asked;
    const QString data = GetUserDataFolder();
};

} // namespace XrefTest
