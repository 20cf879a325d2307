#pragma once
// Module files made in a test with SQL, opened as modules of a chosen kind, and recorders
// for what modules show the user.
#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QString>
#include <QStringList>
#include "TModule.h"
#include "TModuleServices.h"
#include "TestEnv.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace ModuleTest {

// A module of any kind over the base operations (the kinds' own classes live elsewhere).
class TTestModule : public TModule {
public:
    TTestModule(TModuleKind kind, sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TModule(kind, db, std::move(config), fileName), m_kind(kind)
    {
    }
    TModuleKind GetKind() const override { return m_kind; }

private:
    TModuleKind m_kind;
};

// The tables a new file of the kind gets, and its config rows (name, value).
inline void CreateModuleFile(const QString& path, TModuleKind kind,
                             const std::vector<std::pair<QByteArray, QByteArray>>& config)
{
    sqlite3* db = sql_create(path);
    if (kind == mkCommentary) {
        sql_exec(db, ModuleFormat::CreateBibleRefsSql);
        sql_exec(db, ModuleFormat::CreateBibleRefsIndexSql);
    } else {
        sql_exec(db, ModuleFormat::CreateTopicsSql);
        sql_exec(db, ModuleFormat::CreateTopicsOrderIndexSql);
    }
    sql_exec(db, ModuleFormat::CreateContentSql);
    sql_exec(db, ModuleFormat::CreateConfigSql);
    for (const auto& [name, value] : config)
        sql_exec_params(db, "insert into config(name, value) values(?,?)", {name, value});
    sql_close(db);
}

inline void ExecOnFile(const QString& path, const QByteArray& sql)
{
    sqlite3* db = sql_open(path);
    sql_exec(db, sql);
    sql_close(db);
}

inline std::shared_ptr<TTestModule> OpenModule(const QString& path, TModuleKind kind,
                                               TModuleOpenMode mode = TModuleOpenMode::ReadWrite)
{
    sqlite3* db = OpenModuleDatabase(path, mode);
    auto config = std::make_unique<TModuleConfig>();
    config->ReadFrom(db);
    return std::make_shared<TTestModule>(kind, db, std::move(config), path);
}

// A module file in a fresh folder: made, filled by the SQL and opened.
inline std::shared_ptr<TTestModule> MakeModule(TModuleKind kind, const QByteArray& sql,
                                               const std::vector<std::pair<QByteArray, QByteArray>>& config = {},
                                               const QString& name = QStringLiteral("test.zvm"))
{
    const QString path = ZvTest::MakeTempDir("module") + u'/' + name;
    CreateModuleFile(path, kind, config);
    if (!sql.isEmpty())
        ExecOnFile(path, sql);
    return OpenModule(path, kind);
}

// A copy of a bundled sample in a fresh folder, so the original is never written.
inline QString CopySample(const QString& name)
{
    const QString path = ZvTest::MakeTempDir("sample") + u'/' + name;
    EXPECT_TRUE(QFile::copy(ZvTest::SamplesDir() + u'/' + name, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Records messages and status texts, answers questions, and translates the keys it knows
// (others come back as the key in angle brackets, so tests see which text was used).
class TServicesRecorder {
public:
    explicit TServicesRecorder(bool answerYes = false)
    {
        ModuleServices::SetTranslateHook([](const QByteArray& key) -> QString {
            if (key == "rc_bookview_inline_matches")
                return QStringLiteral("Inline matches:");
            if (key == "rc_bookview_tip_title")
                return QStringLiteral("Title");
            if (key == "rc_bookview_tip_description")
                return QStringLiteral("Description");
            if (key == "rc_missing")
                return QStringLiteral("...");
            return u'<' + QString::fromUtf8(key) + QStringLiteral(":%s>");
        });
        ModuleServices::SetMessageHook([this, answerYes](const QString& text, TModuleMessage kind) {
            messages.append(text);
            kinds.push_back(kind);
            return answerYes;
        });
        ModuleServices::SetStatusHook([this](const QString& text) { statuses.append(text); });
    }
    ~TServicesRecorder()
    {
        ModuleServices::SetTranslateHook(nullptr);
        ModuleServices::SetMessageHook(nullptr);
        ModuleServices::SetStatusHook(nullptr);
    }
    QStringList messages;
    std::vector<TModuleMessage> kinds;
    QStringList statuses;
};

} // namespace ModuleTest
