#pragma once
// Shared by the renderer tests of topics and reading plans: the core services started
// once (settings, English texts, book names and patterns), module files made in a test,
// and readers of the documents the renderers build.
#include <gtest/gtest.h>
#include <functional>
#include <QString>
#include "../modules/KindFixtures.h"
#include "CoreFakes.h"
#include "RvDocument.h"
#include "TDictionary.h"
#include "TCommentary.h"
#include "TReadingPlan.h"
#include "zvSettings.h"
#include "zvStartup.h"

namespace RenderTest {

// Starts the core services once for the test program; in the running test, every script
// shows and boxes are answered OK and kept (unless the test answers them itself).
inline QStringList& StartCore()
{
    static QStringList boxes;
    static const bool started = [] {
        InitGlobals();
        return true;
    }();
    (void)started;
    if (!ZvTest::TestContext().FindOwn<IMessageBox>())
        ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return IDOK;
        });
    if (!ZvTest::TestContext().FindOwn<IScriptSupport>())
        ZvTest::ShowScripts([](int) { return true; });
    return boxes;
}

inline void SetGeneral(const char* key, const QString& value)
{
    GetConfig()->WriteString(QStringLiteral("general"), QString::fromLatin1(key), value);
}

inline void ClearGeneral(const char* key)
{
    GetConfig()->DeleteKey(QStringLiteral("general"), QString::fromLatin1(key));
}

// A dictionary file with topics (id, subject, content, content type), opened as T.
template <typename T = TDictionary>
std::shared_ptr<T> MakeDictionary(const std::vector<std::tuple<int, QString, QByteArray, QByteArray>>& topics,
                                  const std::vector<std::pair<QByteArray, QByteArray>>& config,
                                  TModuleKind kind = mkDictionary)
{
    const QString path = ZvTest::MakeTempDir("dct") + QStringLiteral("/test.zvm");
    ModuleTest::CreateModuleFile(path, kind, config);
    sqlite3* db = sql_open(path);
    int order = 1;
    for (const auto& [id, subject, content, type] : topics) {
        sql_exec_params(db, "insert into topics(id, pid, rel_order, subject, content_type) values(?,0,?,?,?)",
                        {id, order++, subject, type});
        sql_exec_params(db, "insert into content(topic_id, data) values(?,?)", {id, TSqlBlob(content)});
    }
    sql_close(db);
    auto module = KindTest::OpenAs<T>(path);
    module->LoadTopics(0);
    return module;
}

// A commentary with one entry per (range, content).
inline std::shared_ptr<TCommentary> MakeCommentary(const std::vector<std::pair<TBCVR, QByteArray>>& entries,
                                                   const std::vector<std::pair<QByteArray, QByteArray>>& config)
{
    const QString path = ZvTest::MakeTempDir("cmt") + QStringLiteral("/test.cmt.zvm");
    ModuleTest::CreateModuleFile(path, mkCommentary, config);
    sqlite3* db = sql_open(path);
    int id = 1;
    for (const auto& [range, content] : entries) {
        sql_exec_params(db, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(?,?,?,?,?)",
                        {id, BcvBook(range.First), BcvChapter(range.First), BcvVerse(range.First),
                         BcvVerse(range.Last)});
        sql_exec_params(db, "insert into content(topic_id, data) values(?,?)", {id, TSqlBlob(content)});
        ++id;
    }
    sql_close(db);
    auto module = KindTest::OpenAs<TCommentary>(path);
    module->LoadTopics(0);
    return module;
}

// The texts of the part's text items (table cells included), in walking order.
inline QStringList Texts(RvPart& part)
{
    QStringList texts;
    RvForEachItem(part, false, [&](RvPart& p, int i) {
        texts << p.Item(i).text;
        return true;
    });
    return texts;
}

inline QString JoinedText(RvPart& part)
{
    return Texts(part).join(QString());
}

// The first text item (table cells included) whose text contains the needle; null if none.
inline RvItem* FindItem(RvPart& part, const QString& needle)
{
    RvItem* found = nullptr;
    RvForEachItem(part, false, [&](RvPart& p, int i) {
        if (!p.Item(i).text.contains(needle))
            return true;
        found = &p.Item(i);
        return false;
    });
    return found;
}

// Every item of the part that satisfies the test (table cells included, all kinds).
inline std::vector<RvItem*> Items(RvPart& part, const std::function<bool(const RvItem&)>& test)
{
    std::vector<RvItem*> items;
    RvForEachItem(part, true, [&](RvPart& p, int i) {
        if (test(p.Item(i)))
            items.push_back(&p.Item(i));
        return true;
    });
    return items;
}

inline const RvTextStyle& StyleOf(const RvDocument& doc, const RvItem& item)
{
    return doc.Style().Text(item.styleNo);
}

} // namespace RenderTest
