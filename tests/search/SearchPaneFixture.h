#pragma once
// The bundled Bibles opened through discovery and the volume manager, once per test
// program, for the search pane tests.
#include <memory>
#include "TVolumeManager.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace SearchPaneTest {

inline TVolumeManager& Volumes()
{
    static std::unique_ptr<TVolumeManager> m;
    if (!m) {
        if (!GetConfig())
            OpenConfig();
        SetProgramFolder(ZvTest::MakeTempDir("program"));
        GetConfig()->WriteString("general", "volume.root.paths", ZvTest::SamplesDir());
        TFileManager::Finalize();
        TFileManager::Initialize();
        m = std::make_unique<TVolumeManager>();
    }
    return *m;
}

inline int Index(int book, int chapter, int verse)
{
    return GlobalUtils::EncodeVerseIndex(book, chapter, verse);
}

}  // namespace SearchPaneTest
