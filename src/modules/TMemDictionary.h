#pragma once
// A dictionary that lives only in memory and holds generated topics (the notes collected
// while a Bible chapter is converted). It is never in the module registry's list, only in
// its memory modules, where look-ups that ask for them find it by its "_mem_obj_" id.
#include <memory>
#include "TDictionary.h"

class TMemDictionary : public TDictionary {
public:
    // A new empty dictionary, registered with the module manager (when one exists) until
    // it is freed.
    static std::shared_ptr<TMemDictionary> Create();
    ~TMemDictionary() override;

    // Empties the topics and their contents.
    void Clear();
    // A topic with its content; its id, or 0 when the content could not be stored (nothing
    // is kept then).
    int32_t AddTopic(const QString& subject, const QByteArray& content);
    using TDictionary::AddTopic;

    struct TPrivate {};
    TMemDictionary(sqlite3* db, TPrivate);
};
