#pragma once
// A commentary: entries keyed to verses instead of subjects. Each bible_refs row ties a
// topic id to a book, a chapter (0: the whole book) and a verse span (first verse 0: the
// whole chapter; last verse 0 or equal to the first: one verse); the entry's text is the
// content row of that id. Bible panes ask which entry comments on a verse, study panes show
// and edit the entries in one of three tree shapes.
#include <memory>
#include "TModule.h"
#include "TNewModuleInfo.h"

class TCommentary : public TModule {
public:
    TCommentary(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& fileName);

    // Creates the file with its tables and config, opens it and builds its search data.
    // The caller registers the module (TModuleManager::AddModule).
    static std::shared_ptr<TCommentary> CreateNew(const QString& fileName, const TNewModuleInfo& info);

    TModuleKind GetKind() const override { return mkCommentary; }
    // 0 flat list, 1 by chapter (real entries only), any other value by verse (missing
    // book and chapter nodes made up).
    void SetTopicTreeMode(int mode) override;
    void LoadTopics(int mode) override;
    bool TopicExists(int32_t id) override;
    // The most specific entry on the range (verse entries before the chapter entry before
    // the book entry); 0 and a cleared found range when none.
    int32_t CommentExists(const TBCVR& range, TBCVR& found) override;
    TBCVR GetTopicVerseRange(int32_t id) override;
    QByteArray GetRelRefPosition(int32_t id, const TBCVR& range) override { return {}; }
    TRelRefRecs GetRelRefs(int32_t id, const QByteArray& prefix) override { return {}; }
    bool SaveTopicsToFolder(const QString& folder, bool flag = false) override;

    void LoadTopicsFlat();
    void LoadTopicsByChapter();
    void LoadTopicsByVerse();
    // One slot per verse of the range (within one chapter): the entry lying wholly inside
    // the range that covers the verse, else 0.
    void CommentExistsForRange(const TBCVR& range, std::vector<int32_t>& ids);
    // The entry stored for exactly this verse or span; 0 when none.
    int32_t FindExactComment(const TBCVR& range);
    // The narrowest verse entry covering the verse; chapter and book entries never answer.
    int32_t CommentExistForVerse(TBCV verse, TBCVR& found);
    // Appends (subject, topic id as data) for each loaded entry of the book (chapter and
    // verse 0), of the verse (entries starting there) or of the chapter.
    void ListTopicsForReference(TTntStringListWin9x& list, TBCV bcv);
    // The entry for exactly this range, made (and the topics reloaded) when missing.
    int32_t GetOrAddCommentTopic(TBCVR range);
    // Stores an entry's text and its plain text for searching; false on failure.
    bool SetCommentContent(int32_t id, const QByteArray& content, const QString& plainText);
    bool SetCommentRange(int32_t id, const TBCVR& range);

private:
    struct TEntryRow;
    // Reads the bible_refs rows in place order into fresh topics; with skipRepeats a row at
    // the place of the row before is left out.
    template <typename F>
    void ForEachEntryRow(bool skipRepeats, F&& onRow);
    std::unique_ptr<TTopic> MakeEntryTopic(const TEntryRow& row, int32_t relOrder) const;
    void EnsureVerseIndex();
    TTopic* AddUnder(std::unique_ptr<TTopic> topic, TTopic* parent);
};
