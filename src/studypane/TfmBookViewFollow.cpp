// Following the reader: the commentary entry of the verse the active Bible pane shows, the
// dictionary topic of a clicked or looked-up word, the link options that allow it, and
// topics routed to the pane from elsewhere (TryShowTopic).
#include <QAction>
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "RvReaderAccess.h"
#include "TfmBookView.h"

using namespace BookFollow;

namespace {

// SuppressMarking holds while a followed topic is shown (the follow itself started the
// marking for the verse or word), also when showing fails.
class TSuppressMarking {
public:
    explicit TSuppressMarking(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TSuppressMarking() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

TLinkOptions TfmBookView::LinkOptions() const
{
    return {cmdLinkAction->isChecked(), cmdLinkCmt->isChecked(), cmdLinkDct->isChecked(),
            cmdLinkEvenIfInactive->isChecked()};
}

bool TfmBookView::GetLinkEvenIfInactive() const
{
    return cmdLinkEvenIfInactive->isChecked();
}

bool TfmBookView::IsLinkedFor(const TModule* module, bool isActive) const
{
    return module && BookFollow::IsLinkedFor(LinkOptions(), *module, isActive);
}

void TfmBookView::SyncToVerse(int verseIndex)
{
    if (verseIndex <= 0)
        return;
    const bool replaces = FollowsVerses(LinkOptions()) && !FollowMemo.IsSameVerse(verseIndex, Module.get(), TopicId)
                          && Module && BookFollow::IsVerseSynced(*Module);
    if (replaces) {
        // The reader is about to show the verse's entry or page: a text that cannot be
        // saved stays, with the verse it belongs to, unless the user lets it go.
        if (!CommitOrAsk())
            return;
    } else {
        // Nothing replaces the text here: a failed save leaves it marked as changed, and
        // whatever replaces it later asks first.
        CommitEdits();
    }
    LastVerseIndex = verseIndex;
    if (!FollowsVerses(LinkOptions()))
        return;
    if (FollowMemo.IsSameVerse(verseIndex, Module.get(), TopicId))
        return;
    const TBCVR range = VerseIndexToBcvr(verseIndex);
    TopicRange = range;
    FollowedVerse = range.First;
    if (OnCommentaryRefChanged)
        OnCommentaryRefChanged(this, range);
    StartModuleMarking(QString(), range);
    if (Module && BookFollow::IsVerseSynced(*Module)) {
        TVerseTopic found;
        try {
            found = TopicForVerse(*Module, range.First);
        } catch (const std::exception&) {
            // A module that cannot answer shows the page for the verse.
        }
        TSuppressMarking suppress(SuppressMarking);
        if (found.ShowEntry) {
            ShowTopic(found.TopicId);
            JumpToRelRef(found.TopicId, range);
        } else {
            ShowSelectTopicPage(FollowedVerse, true);
        }
    }
    FollowMemo.VerseFollowed(verseIndex, Module.get(), TopicId);
}

void TfmBookView::SyncToWord(const QString& word, bool noShow)
{
    LastWord = word;
    if (noShow || !FollowsWords(LinkOptions()))
        return;
    if (FollowMemo.IsSameWord(word, Module.get(), TopicId))
        return;
    DictionaryWord = word;
    StartModuleMarking(word, TBCVR{});
    if (Module) {
        int32_t id = 0;
        try {
            id = TopicForWord(*Module, word, cmdFuzzyMatching->isChecked());
        } catch (const std::exception&) {
            // An unreadable word index finds nothing; the shown topic stays.
        }
        if (id != 0) {
            TSuppressMarking suppress(SuppressMarking);
            ShowTopic(id);
        }
    }
    FollowMemo.WordFollowed(word, Module.get(), TopicId);
    if (OnDictionaryWordChanged)
        OnDictionaryWordChanged(this, DictionaryWord);
}

void TfmBookView::cmdLinkClick()
{
    // Whatever was followed before the change is followed anew under the new options.
    FollowMemo.Forget();
    if (!cmdLinkAction->isChecked())
        return;
    if (cmdLinkCmt->isChecked() && LastVerseIndex > 0)
        SyncToVerse(LastVerseIndex);
    if (cmdLinkDct->isChecked() && !LastWord.isEmpty())
        SyncToWord(LastWord, false);
}

void TfmBookView::SyncTreeMode()
{
    if (Module && Module->TreeMode != ShownTreeMode)
        RebuildTopicsTree(Module->TreeMode, true);
}

bool TfmBookView::JumpToRelRef(int32_t topicId, const TBCVR& range)
{
    if (!Module)
        return false;
    QByteArray position;
    try {
        position = Module->GetRelRefPosition(topicId, range);
    } catch (const std::exception&) {
        return false;
    }
    if (position.startsWith("bkm:"))
        position = position.mid(4);
    if (position.isEmpty())
        return false;
    RvReaderAccess view(*reader);
    return JumpToAnchor(view, QString::fromUtf8(position), false);
}
