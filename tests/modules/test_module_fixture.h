#pragma once
// Module files made in a test with SQL, opened as modules of a chosen kind, and recorders
// for what modules show the user.
#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QString>
#include <QStringList>
#include "CoreFakes.h"
#include "TModule.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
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
    sql_exec(db, "begin");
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
    sql_exec(db, "commit");
    sql_close(db);
}

inline void ExecOnFile(const QString& path, const QByteArray& sql)
{
    sqlite3* db = sql_open(path);
    sql_exec(db, "begin;" + sql + ";commit;");
    sql_close(db);
}

inline std::shared_ptr<TTestModule> OpenModule(const QString& path, TModuleKind kind,
                                               TModuleOpenMode mode = TModuleOpenMode::ReadWrite)
{
    sqlite3* db = OpenModuleDatabase(path, mode);
    sql_exec(db, "pragma synchronous=off");  // test files need no crash safety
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

// A copy of a bundled sample in a fresh folder, so the bundled file is never written.
inline QString CopySample(const QString& name)
{
    const QString path = ZvTest::MakeTempDir("sample") + u'/' + name;
    EXPECT_TRUE(QFile::copy(ZvTest::SamplesDir() + u'/' + name, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Records the boxes modules show (answering each with one button) and the status texts
// sent to the main window; texts come from the built-in English language file.
class TServicesRecorder : public QObject {
public:
    explicit TServicesRecorder(int answer = IDOK)
    {
        InitCoreResources();
        ZvTest::AnswerBoxes([this, answer](const TMessageBoxRequest& r) {
            messages.append(r.text);
            types.push_back(r.type);
            return answer;
        });
        ZvTest::ProvideMainForm(this);
    }
    ~TServicesRecorder() override
    {
        ZvTest::AnswerBoxes({});
        ZvTest::ProvideMainForm(nullptr);
    }
    bool event(QEvent* e) override
    {
        if (e->type() != ZvMessages::WM_ZV_STATUS)
            return QObject::event(e);
        const auto* m = static_cast<TZvMessageEvent*>(e);
        statuses.append(m->WParam == 1 ? QString::fromUtf8(reinterpret_cast<const char*>(m->LParam)) : QString());
        return true;
    }
    // The status texts so far; clearing is posted, so posted events are delivered first.
    QStringList Statuses()
    {
        QCoreApplication::sendPostedEvents(this);
        return statuses;
    }
    QStringList messages;
    std::vector<uint32_t> types;

private:
    QStringList statuses;
};

} // namespace ModuleTest
