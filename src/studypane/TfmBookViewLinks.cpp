// Following links clicked in the reader: anchors inside the topic, module topics (here or
// in the pane the main window chooses), Bible passages, and the pane's own command links.
// Text that comes from a module is outside input: its links never run a pane command and
// never open a file or start a program; only web and mail addresses leave the program,
// through the safe opener.
#include "ITipsWindow.h"
#include "RvBibleUtilVerse.h"
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "RvReaderAccess.h"
#include "TCommentary.h"
#include "TReadingPlan.h"
#include "TURLData.h"
#include "TVerseSelectEdit.h"
#include "TfmBookView.h"
#include "TTopicSelectEdit.h"
#include "zvRefParser.h"
#include "zvSafeOpener.h"
#include "zvSettings.h"

namespace {

bool CentreLinkTarget()
{
    return ReadConfigBool("bkv.center.link.target", "general", false);
}

// A chapter (verse 0) stands for all its verses.
TBCVR WidenChapter(TBCVR range)
{
    auto widen = [](TBCV v, bool last) {
        if (BcvBook(v) == 0 || BcvChapter(v) == 0 || BcvVerse(v) != 0)
            return v;
        return MakeBcv(BcvBook(v), BcvChapter(v), last ? ChapterVerseCount(BcvBook(v), BcvChapter(v)) : 1);
    };
    const TBCV last = range.Last == 0 ? range.First : range.Last;
    return {widen(range.First, false), widen(last, true)};
}

} // namespace

bool TfmBookView::FollowLinkItem(RvPart& part, int itemNo)
{
    if (!part.ValidIndex(itemNo))
        return false;
    const QByteArray tag = RvBibleUtil::TagText(part.Item(itemNo).tag);
    RvReaderAccess view(*reader);

    if (tag.startsWith('#')) {
        PushHistory();
        return JumpToAnchor(view, QString::fromUtf8(tag.mid(1)), CentreLinkTarget());
    }
    if (!tag.contains("zv://"))
        return false;
    const IURLDataPtr link = ParseURL(tag, Module.get());
    if (!link || !link->IsValid())
        return false;

    if (!link->GetCmd().isEmpty()) {
        // Only the pane's own pages, in its own reader, carry command links.
        if (m_placeholder && &part == &reader->Document().Main())
            RunCommandLink(tag);
        return true;
    }
    if (link->IsModuleLink()) {
        TModule* target = link->GetModule();
        bool canShow = target && target == Module.get();
        if (target && !canShow) {
            NavigatingHistory = true;
            try {
                canShow = SelectTab(target);
            } catch (...) {
                NavigatingHistory = false;
                throw;
            }
            NavigatingHistory = false;
            // The user kept unsaved text here: the link goes nowhere.
            if (canShow && Module.get() != target)
                return true;
        }
        if (!canShow) {
            if (OnModuleLink && target)
                OnModuleLink(this, target, link->GetTopicId(), link->GetAnchor().toUtf8());
            return true;
        }
        HistoryPushed = false;
        ShowTopic(link->GetTopicId());
        if (const QString anchor = link->GetAnchor(); !anchor.isEmpty()) {
            if (!HistoryPushed)
                PushHistory();
            JumpToAnchor(view, anchor, CentreLinkTarget());
        }
        return true;
    }

    const TBCVR range = WidenChapter(link->GetRange());
    TReadingPlanSession session = EmptyReadingPlanSession;
    if (auto* plan = dynamic_cast<TReadingPlan*>(Module.get()); plan && link->GetReadingPlanSessionId() != 0)
        session = plan->GetSession(link->GetReadingPlanSessionId());
    const int first = BcvToVerseIndex(range.First);
    const int last = BcvToVerseIndex(range.Last);
    if (OnShowVerse && first > 0)
        OnShowVerse(this, first, last > 0 ? last : first, link->GetVolume(), session);
    return true;
}

void TfmBookView::readerJump(RvPart& part, int itemNo)
{
    if (FollowLinkItem(part, itemNo) || !Module || !part.ValidIndex(itemNo))
        return;
    // The item's visible text may be a reference ("John 3:16") where its target is not.
    int16_t first = 0, last = 0;
    auto showVerses = [&] {
        OnShowVerse(this, first, last > 0 ? last : first, nullptr, EmptyReadingPlanSession);
    };
    if (OnShowVerse && Utils::ParseVerseRange(part.Item(itemNo).text, first, last) && first > 0) {
        showVerses();
        return;
    }
    const QByteArray tag = RvBibleUtil::TagText(part.Item(itemNo).tag);
    if (TURLData::IsInternalLink(tag))
        return;
    // Outside addresses leave the program only as web or mail addresses; a target that
    // reads as a reference shows the verses; anything else (a file, a program, another
    // scheme) does nothing.
    const QString target = QString::fromUtf8(tag).trimmed();
    if (SafeOpener::OpenExternal(target))
        return;
    if (OnShowVerse && Utils::ParseVerseRange(target, first, last) && first > 0)
        showVerses();
}

void TfmBookView::RunCommandLink(const QByteArray& tag)
{
    const IURLDataPtr link = ParseURL(tag, Module.get());
    if (!link || !link->IsValid())
        return;
    const QByteArray cmd = link->GetCmd();
    if (cmd == "ListTopics") {
        edtTopics->clear();
        edtTopics->setFocus();
        TopicSelector()->DropDownTree();
    } else if (cmd == "AddNewTopic") {
        actNewTopic->trigger();
    } else if (cmd == "AddNewComment") {
        AddNewComment(*link);
    }
}

void TfmBookView::AddNewComment(const IURLData& link)
{
    // Entries are added only to the user's own commentaries, shown in this pane.
    auto* commentary = dynamic_cast<TCommentary*>(link.GetModule());
    if (!commentary || commentary != Module.get() || !commentary->IsUserModule())
        return;
    TBCVR range;
    if (link.GetTopicId() != 0)
        range = commentary->GetTopicVerseRange(link.GetTopicId());
    if (BcvBook(range.First) == 0)
        range = link.GetRange();
    // A command link keeps its "t=" range as the subject text.
    if (BcvBook(range.First) == 0)
        range = StrToBcvr(link.GetSubject().toUtf8());
    if (BcvBook(range.First) == 0)
        return;
    const TModulePtr module = Module;
    const int32_t topic = commentary->GetOrAddCommentTopic(range);
    if (topic == 0)
        return;
    RebuildTopicsTree(ShownTreeMode, true);
    if (OnCommentaryChanged)
        OnCommentaryChanged(this, commentary, range);
    ShowTopic(topic, module);
    reader->setReadOnly(false);
    reader->SetModified(true);
    reader->setFocus();
}
