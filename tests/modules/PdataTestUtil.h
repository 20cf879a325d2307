#pragma once
// Small helpers shared by the tests of the personal data tables: a fresh file path per
// test, a second connection to inspect a file, and a message box that answers by script.
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <QDir>
#include "CoreFakes.h"
#include "TestEnv.h"
#include "zvMessageBox.h"
#include "zvSqlite.h"

namespace PdataTest {

// A path in a new empty folder.
inline QString NewFile(const QString& name)
{
    return QDir(ZvTest::MakeTempDir(QStringLiteral("pdata"))).filePath(name);
}

// A connection of the test's own, closed at the end of the scope.
using TDbPtr = std::unique_ptr<sqlite3, void (*)(sqlite3*)>;
inline TDbPtr OpenDb(const QString& path)
{
    return TDbPtr(sql_create(path), [](sqlite3* db) { sql_close(db); });
}

inline int Count(sqlite3* db, const QByteArray& sql)
{
    return sql_scalar_int(db, sql, -1);
}

// Answers every box with the given button and records the texts shown.
class TScriptedBox {
public:
    explicit TScriptedBox(int answer)
    {
        ZvTest::AnswerBoxes([this, answer](const TMessageBoxRequest& r) {
            Texts.push_back(r.text);
            return answer;
        });
    }
    ~TScriptedBox() { ZvTest::AnswerBoxes({}); }
    std::vector<QString> Texts;
};

}
