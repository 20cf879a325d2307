#pragma once
// The study-module kinds arranged by subject in the topics table: dictionaries, books
// (topic trees), media collections (maps and pictures) and Strong's dictionaries, which
// also keep the Greek or Hebrew source word of each entry. All reading goes through
// TModule; these add creating files and editing the topics of user modules.
#include <memory>
#include "TModule.h"
#include "TNewModuleInfo.h"

class TDictionary : public TModule {
public:
    TDictionary(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TDictionary(mkDictionary, db, std::move(config), fileName)
    {
    }

    // Creates a file of the dictionary layout, opens it and builds its word index and
    // search data. The caller registers the module (TModuleManager::AddModule).
    static std::shared_ptr<TDictionary> CreateNew(const QString& fileName, const TNewModuleInfo& info);

    TModuleKind GetKind() const override { return mkDictionary; }

    // Adds a topic as the last child of the reference topic, or as its sibling just before
    // or after it; the content and plain text may be empty. The new id, 0 on failure. The
    // loaded tree is not changed: the caller reloads it.
    virtual int32_t AddTopic(const QString& subject, const QByteArray& content, bool asChild, bool before,
                             int32_t referenceId, const QString& plainText);
    // Puts the topic just before or after the target in the one order of the table; target
    // 0 moves it to the start ("before") or the end. False when the target is not in the
    // table or the write fails.
    bool MoveTopic(int32_t id, int32_t targetId, bool before);
    // Renames the topic and/or replaces its content (empty content deletes it).
    bool UpdateTopic(int32_t id, const QString& subject, bool rename, bool replaceContent, const QString& plainText,
                     const QByteArray& content);

protected:
    TDictionary(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TModule(classKind, db, std::move(config), fileName)
    {
    }
    TDictionary(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, TBaseOnly base)
        : TModule(classKind, db, std::move(config), base)
    {
    }

    // Makes the file (dictionary tables, config rows with the given type) and opens it as T.
    template <typename T>
    static std::shared_ptr<T> CreateFile(const QString& fileName, const TNewModuleInfo& info, int type);

private:
    void MoveLoadedTopic(int32_t id, int32_t targetId, bool before);
};

class TBook : public TDictionary {
public:
    TBook(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TDictionary(mkBook, db, std::move(config), fileName)
    {
    }
    static std::shared_ptr<TBook> CreateNew(const QString& fileName, const TNewModuleInfo& info);

    TModuleKind GetKind() const override { return mkBook; }
    // Moves a loaded topic under another parent (0: the top level). A move under the topic
    // itself or one of its descendants would make the tree a ring and is refused.
    void SetTopicParent(int32_t id, int32_t newParentId);

protected:
    TBook(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TDictionary(classKind, db, std::move(config), fileName)
    {
    }
};

class TMedia : public TBook {
public:
    TMedia(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TBook(mkMedia, db, std::move(config), fileName)
    {
    }
    static std::shared_ptr<TMedia> CreateNew(const QString& fileName, const TNewModuleInfo& info);

    TModuleKind GetKind() const override { return mkMedia; }
};

// A dictionary of Strong's numbers (subjects such as G25 or H430) whose topics table also
// has the column strong_orig_word.
class TStrongDictionary : public TDictionary {
public:
    using TDictionary::TDictionary;

    // The source word (UTF-8, byte for byte as stored) of the entry whose subject is the
    // key; failing that, of the first row whose subject is not below the key; failing
    // that, the key itself. Never raises.
    QByteArray GetOriginalWord(const QString& key);
};
