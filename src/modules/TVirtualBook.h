#pragma once
// A book without topic rows of its own: its topics are made in memory by the kind built on
// it (reading plans). It has no search data and no word index, and is never searched.
#include "TDictionary.h"

class TVirtualBook : public TBook {
public:
    TVirtualBook(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TVirtualBook(mkVirtualBook, db, std::move(config), fileName)
    {
    }

    TModuleKind GetKind() const override { return mkVirtualBook; }
    bool NeedsTopicsWordIndex() override { return false; }
    bool IsSearchable() const override { return false; }
    void BuildTopicsWordIndex() override {}
    bool BuildSearchIndex(bool buildAllowed, bool force) override { return true; }
    QString GetTopicSubject(int32_t id) override;
    QByteArray GetTopicContentType(int32_t id, bool followMeta) override { return "rtf"; }
    bool GetTopicContent(int32_t id, QByteArray& content, bool followMeta) override;
    int32_t FindTopicByWord(const QString& word, bool& fuzzy) override { return 0; }

protected:
    // For kinds built on a virtual book, which pass their own kind.
    TVirtualBook(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName)
        : TBook(classKind, db, std::move(config), fileName)
    {
    }
};
