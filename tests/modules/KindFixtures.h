#pragma once
// Module files of the kinds (commentaries, dictionaries, books, plans) made in a test and
// opened as the kind's own class, and short book names for the subjects commentaries build.
#include <memory>
#include <QDir>
#include "test_module_fixture.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace KindTest {

// Opens a module file as the class T, as the module manager would.
template <typename T>
std::shared_ptr<T> OpenAs(const QString& path, TModuleOpenMode mode = TModuleOpenMode::ReadWrite)
{
    sqlite3* db = OpenModuleDatabase(path, mode);
    auto config = std::make_unique<TModuleConfig>();
    config->ReadFrom(db);
    return std::make_shared<T>(db, std::move(config), path);
}

// A commentary file with the given bible_refs rows (topic_id, bi, ci, fvi, tvi), each with a
// content row holding "text <id>".
inline QString MakeCommentaryFile(const std::vector<std::array<int, 5>>& rows,
                                  const std::vector<std::pair<QByteArray, QByteArray>>& config = {{"type", "2"}})
{
    const QString path = ZvTest::MakeTempDir("cmt") + QStringLiteral("/test.cmt.zvm");
    ModuleTest::CreateModuleFile(path, mkCommentary, config);
    sqlite3* db = sql_open(path);
    for (const auto& r : rows) {
        sql_exec_params(db, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(?,?,?,?,?)",
                        {r[0], r[1], r[2], r[3], r[4]});
        sql_exec_params(db, "insert into content(topic_id, data) values(?,?)",
                        {r[0], QByteArray("text ") + QByteArray::number(r[0])});
    }
    sql_close(db);
    return path;
}

// Short book names ("Gen", "Exo", ..., other books "B<n>") as the language file gives them.
inline void SetShortBookNames()
{
    static const char* names[] = {"", "Gen", "Exo", "Lev"};
    for (int b = 1; b <= MaxBook; ++b)
        BookInfos[b].Names[3].Name = b < 4 ? QString::fromLatin1(names[b]) : QStringLiteral("B%1").arg(b);
    BookInfos[43].Names[3].Name = QStringLiteral("John");
    BookInfos[45].Names[3].Name = QStringLiteral("Rom");
}

// A program folder of the test's own as the module root, and an empty user data folder,
// for the managers that take their files from discovery.
class TModuleFolders {
public:
    TModuleFolders()
    {
        if (!GetConfig())
            OpenConfig();
        program = ZvTest::MakeTempDir("prog") + "/";
        SetProgramFolder(program);
        ClearUserData();
    }
    ~TModuleFolders()
    {
        TFileManager::Finalize();
        SetProgramFolder(QString());
        ClearUserData();
        ForgetModuleSettings();
    }
    // Scans the folders again, as a new start of the program does.
    static void Discover()
    {
        TFileManager::Finalize();
        TFileManager::Initialize();
    }
    static void ClearUserData()
    {
        QDir(GetUserDataFolder()).removeRecursively();
        QDir().mkpath(GetUserDataFolder());
    }
    // What the user changed of the folder's modules (an abbreviation, a font) is kept in
    // the settings by module id; the next test's modules of the same id start without it.
    static void ForgetModuleSettings()
    {
        if (TTntMemIniFile* ini = GetConfig())
            for (const QString& section : ini->ReadSections())
                if (section.startsWith(QStringLiteral("module:"), Qt::CaseInsensitive))
                    ini->EraseSection(section);
    }

    QString program;
};

inline int Count(sqlite3* db, const QByteArray& sql)
{
    return sql_scalar_int(db, sql, -1);
}

} // namespace KindTest
