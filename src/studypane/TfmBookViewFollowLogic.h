#pragma once
// What a study pane shows when it follows the reader: the commentary entry for the Bible
// verse the active Bible pane shows, the dictionary or book topic for a word the user
// clicked or looked up, and whether the pane's link options let it follow at all. No
// widgets here: the pane asks these questions and then shows the answer, so the rules can
// be checked on the modules alone.
#include <cstdint>
#include <QString>
#include "TModule.h"
#include "zvConst.h"

namespace BookFollow {

// The pane's link options (the "Link options" submenu).
struct TLinkOptions {
    bool Link = true;                // the pane follows links at all
    bool LinkCmt = true;             // commentaries follow Bible verses
    bool LinkDct = true;             // dictionaries and books follow looked-up words
    bool LinkEvenIfInactive = true;  // also while another study pane is the active one
};

// Dictionaries and every kind built like one (books, media, reading plans, virtual books).
bool IsDictionaryKind(const TModule& module);
// Commentaries and books that carry verse references for their topics: they follow
// verses, never words.
bool IsVerseSynced(const TModule& module);

// The pane follows topics of this module's kind at all (link options only).
bool IsLinkedKind(const TLinkOptions& options, const TModule& module);
// The main window's question: may a topic of this module be routed to the pane?
bool IsLinkedFor(const TLinkOptions& options, const TModule& module, bool isActive);
bool FollowsVerses(const TLinkOptions& options);
bool FollowsWords(const TLinkOptions& options);

// What following a verse comes to for the shown module.
struct TVerseTopic {
    int32_t TopicId = 0;  // the entry found for the verse; 0 when none
    TBCVR Found;          // the range that entry is stored for
    // True: show the entry. False: show the page that lists the verse (no entry, or only a
    // chapter or book entry in a user commentary, which offers a comment on the verse).
    bool ShowEntry = false;
};
// Asks a verse-synced module for its most specific entry on the verse. A module that is
// not verse-synced gives no entry and no page (the caller leaves the reader alone).
TVerseTopic TopicForVerse(TModule& module, TBCV verse);

// The dictionary topic for a word: exact first, then (with fuzzy) by word stems. 0 when
// the module does not follow words (commentaries, verse-synced books) or has no topic.
// `matchedFuzzy` tells whether only the stems matched.
int32_t TopicForWord(TModule& module, const QString& word, bool fuzzy, bool* matchedFuzzy = nullptr);

// Remembers what a pane followed last, so that the Bible pane reporting the same verse
// again (scrolling inside it, a repaint) or the same word being clicked again does not
// show, re-render and re-mark the same page a second time. Following counts as done only
// while the pane still shows the topic it showed for it: once the user moved to another
// topic, the same verse or word is followed again.
class TFollowMemo {
public:
    // True when following this verse would show what the pane already shows for it.
    bool IsSameVerse(int verseIndex, const TModule* module, int32_t shownTopicId) const;
    void VerseFollowed(int verseIndex, const TModule* module, int32_t shownTopicId);
    bool IsSameWord(const QString& word, const TModule* module, int32_t shownTopicId) const;
    void WordFollowed(const QString& word, const TModule* module, int32_t shownTopicId);
    // Link options changed, the tabs changed, the pane was restored: follow anew.
    void Forget();

private:
    struct TEntry {
        const TModule* Module = nullptr;
        int32_t TopicId = 0;
        bool Set = false;
    };
    int m_verseIndex = 0;
    TEntry m_verse;
    QString m_word;
    TEntry m_wordEntry;
};

} // namespace BookFollow
