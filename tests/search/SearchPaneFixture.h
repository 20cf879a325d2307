#pragma once
// The bundled Bibles opened through discovery and the volume manager, once per test
// program, for the search pane tests.
#include <memory>
#include <QFile>
#include <QTreeView>
#include "TfmBibleSearch.h"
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
        // Discovery probes and may write in the folders it scans; links in a folder of
        // our own keep that away from the shared samples other test programs read.
        const QString folder = ZvTest::MakeTempDir("bibles");
        for (const char* name : {"kjv.ont", "rv1909.ont", "web.ont"})
            QFile::link(ZvTest::SamplesDir() + "/" + name, folder + "/" + name);
        GetConfig()->WriteString("general", "volume.root.paths", folder);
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

// A row of the results tree by position: a Bible, a book under it, a verse under that.
inline QModelIndex ResultRow(const TfmBibleSearch& pane, int bible, int book = -1, int verse = -1)
{
    const QAbstractItemModel* m = pane.vt->model();
    QModelIndex row = m->index(bible, 0);
    if (book >= 0)
        row = m->index(book, 0, row);
    if (verse >= 0)
        row = m->index(verse, 0, row);
    return row;
}

inline int RowCount(const TfmBibleSearch& pane, const QModelIndex& parent = {})
{
    return pane.vt->model()->rowCount(parent);
}

inline int RoleOf(const QModelIndex& row, int role)
{
    return row.siblingAtColumn(0).data(role).toInt();
}

}  // namespace SearchPaneTest
