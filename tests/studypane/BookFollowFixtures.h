#pragma once
// The bundled study modules (the MHCC commentary, Nave's, Strong's) installed in a program
// folder of their own and opened once by a module manager, for the study-pane tests that
// follow verses and words and save and restore panes. The files are copies, so the samples
// stay untouched.
#include <ostream>
#include <QFile>
#include "../render/RenderFixtures.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "zvModuleFiles.h"
#include "zvFolders.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace FollowTest {

struct TSamples {
    std::unique_ptr<TModuleManager> manager;
    TModulePtr naves, strongs, mhcc;

    // The samples outlive a test's context: every test that needs them provides them again.
    void Install() { ZvTest::Provide<TModuleManager>(manager.get()); }
};

inline TSamples& Samples()
{
    RenderTest::StartCore();  // each test: the core's answering box
    static TSamples samples = [] {
        TSamples s;
        const QString program = ZvTest::MakeTempDir("followprog") + u'/';
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"}) {
            QFile::copy(ZvTest::SamplesDir() + u'/' + QLatin1String(name), program + QLatin1String(name));
            QFile::setPermissions(program + QLatin1String(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        SetProgramFolder(program);
        TFileManager::Finalize();
        TFileManager::Initialize();
        s.manager = std::make_unique<TModuleManager>();
        s.mhcc = s.manager->FindById(QStringLiteral("MHCC"), mkAny);
        s.naves = s.manager->FindById(QStringLiteral("Naves"), mkAny);
        s.strongs = s.manager->FindById(QStringLiteral("Strongs"), mkAny);
        for (TModulePtr* m : {&s.naves, &s.strongs, &s.mhcc})
            (*m)->LoadTopics(0);
        return s;
    }();
    samples.Install();
    return samples;
}

// Makes a module count as the user's own while it lives.
class TUserModuleScope {
public:
    explicit TUserModuleScope(TModule& module) : m_module(module), m_was(module.IsUser) { module.IsUser = true; }
    ~TUserModuleScope() { m_module.IsUser = m_was; }

private:
    TModule& m_module;
    bool m_was;
};

} // namespace FollowTest
