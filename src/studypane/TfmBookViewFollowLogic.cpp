/*
 * Decides what a pane following the reader should show, without touching any widget. The link
 * options and the module's kind settle whether to follow at all; TopicForVerse and TopicForWord
 * then turn a verse or word into a topic id, with 0 for none. TFollowMemo keeps the last verse and
 * word separately, so that the pane can skip a repeat. The pane must record each follow after
 * showing its result, since the shown topic is part of the comparison.
 */
#include "TfmBookViewFollowLogic.h"

namespace BookFollow {

bool IsDictionaryKind(const TModule& module)
{
    return module.GetKind() != mkCommentary;
}

bool IsVerseSynced(const TModule& module)
{
    return module.GetKind() == mkCommentary || module.VerseSynced;
}

bool IsLinkedKind(const TLinkOptions& options, const TModule& module)
{
    if (!options.Link)
        return false;
    if (module.GetKind() == mkCommentary)
        return options.LinkCmt;
    return options.LinkDct && IsDictionaryKind(module);
}

bool IsLinkedFor(const TLinkOptions& options, const TModule& module, bool isActive)
{
    return IsLinkedKind(options, module) && (isActive || options.LinkEvenIfInactive);
}

bool FollowsVerses(const TLinkOptions& options)
{
    return options.Link && options.LinkCmt;
}

bool FollowsWords(const TLinkOptions& options)
{
    return options.Link && options.LinkDct;
}

TVerseTopic TopicForVerse(TModule& module, TBCV verse)
{
    TVerseTopic result;
    if (!IsVerseSynced(module) || verse == 0)
        return result;
    const TBCVR range = BcvToBcvr(verse);
    result.TopicId = module.CommentExists(range, result.Found);
    // A user commentary with only a chapter or book entry for the verse offers a comment on
    // the verse itself instead of showing the wider entry; a read-only module shows what it
    // has.
    const bool namesVerse = BcvVerse(result.Found.First) != 0;
    // For a verse in chapter 3 with only a chapter entry, the found range has verse 0: a user
    // module gets ShowEntry false with TopicId still set, a read-only one gets true.
    result.ShowEntry = result.TopicId != 0 && (namesVerse || !module.IsUserModule());
    return result;
}

int32_t TopicForWord(TModule& module, const QString& word, bool fuzzy, bool* matchedFuzzy)
{
    if (matchedFuzzy)
        *matchedFuzzy = false;
    if (!IsDictionaryKind(module) || IsVerseSynced(module) || word.trimmed().isEmpty())
        return 0;
    // Passed in as permission to match by stems and read back after the call as the way the match
    // was made.
    bool stems = fuzzy;
    const int32_t id = module.FindTopicByWord(word, stems);
    if (matchedFuzzy)
        *matchedFuzzy = id != 0 && stems;
    return id;
}

bool TFollowMemo::IsSameVerse(int verseIndex, const TModule* module, int32_t shownTopicId) const
{
    // The module pointer is only compared, never followed, so the memo neither owns the module nor
    // keeps it alive.
    return m_verse.Set && verseIndex == m_verseIndex && module == m_verse.Module && shownTopicId == m_verse.TopicId;
}

void TFollowMemo::VerseFollowed(int verseIndex, const TModule* module, int32_t shownTopicId)
{
    m_verseIndex = verseIndex;
    m_verse = {module, shownTopicId, true};
}

bool TFollowMemo::IsSameWord(const QString& word, const TModule* module, int32_t shownTopicId) const
{
    return m_wordEntry.Set && word == m_word && module == m_wordEntry.Module && shownTopicId == m_wordEntry.TopicId;
}

void TFollowMemo::WordFollowed(const QString& word, const TModule* module, int32_t shownTopicId)
{
    m_word = word;
    m_wordEntry = {module, shownTopicId, true};
}

void TFollowMemo::Forget()
{
    m_verseIndex = 0;
    m_verse = {};
    m_word.clear();
    m_wordEntry = {};
}

} // namespace BookFollow
