// The pane's own pages for a topic it cannot show: "select a topic" with a link to the
// topic list, the no-entry page of a commentary following a verse (with the other
// commentaries that have one), and the add-comment page of the user's own modules. Their
// command links are the only ones the pane ever runs (see FollowLinkItem).
#include "RvBibleUtilVerse.h"
#include "RvEditor.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TfmBookView.h"
#include "TVerseSelectEdit.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"

namespace {

constexpr int StylePlain = 0;
constexpr int StyleLink = 1;

// Appends a paragraph (or, with sameParagraph, continues the last one).
void Add(RvPart& part, const QString& text, int style, const QByteArray& target = {}, bool sameParagraph = false)
{
    part.AddText(text, style, sameParagraph ? -1 : 0, target.isEmpty() ? QByteArray() : RvBibleUtil::MakeTag(target));
}

// A module id that would change the meaning of the link it is written into.
bool HoldsLinkSyntax(const QString& id)
{
    for (QChar c : {QChar('|'), QChar('?'), QChar('#'), QChar('&')})
        if (id.contains(c))
            return true;
    return false;
}

// A translated text with its one "%s" filled through the checked formatter.
QString Fill(const QByteArray& key, const QString& value)
{
    return TranslateFormat(key, TFormatArgs{TFormatArg(value)});
}

QByteArray CommandTarget(const QByteArray& query)
{
    return "zv://[cmd]?" + query;
}

} // namespace

void TfmBookView::ShowSelectTopicPage(TBCV verse, bool clearTopic)
{
    // The page replaces the reader's text: typed text is saved first, or stays.
    if (!CommitOrAsk())
        return;
    reader->setLayoutDirection(Qt::LeftToRight);
    FireTopicShown(Module.get(), 0);
    if (clearTopic) {
        // The box names no topic while none is shown (it would name the last one).
        TopicId = 0;
        edtTopics->SetTextEx(QString());
    }
    RenderedTopicId = 0;
    RenderedModule.reset();
    reader->Clear();
    ApplyStyleSet(false);
    m_placeholder = true;
    RvPart& page = reader->Document().Main();

    if (Module && Module->GetKind() == mkCommentary && BcvBook(TopicRange.First) != 0) {
        if (Module->IsUserModule()) {
            ShowEmptyTopicPage(0, BcvToBcvr(verse));
            return;
        }
        Add(page, Module->GetDisplayName() + QLatin1Char(':'), StyleLink);
        Add(page, Translate("rc_bookview_nocmtentry"), StylePlain);
        Add(page, GlobalUtils::BcvrToDisplayText(BcvToBcvr(verse), 1), StyleLink, {}, true);
        // The pane's commentaries that have the verse. When none has it, the page says so
        // instead of offering an empty list.
        std::vector<std::pair<TModulePtr, int32_t>> others;
        for (const TModulePtr& other : m_modules) {
            if (!other || other->GetKind() != mkCommentary || !IsVerseSynced(*other))
                continue;
            const int32_t id = other->GetCommentTopicId(BcvToBcvr(verse));
            if (id > 0)
                others.emplace_back(other, id);
        }
        Add(page, Translate(others.empty() ? "rc_bookview_noothercmts" : "rc_bookview_seeothercmts"), StylePlain);
        for (const auto& [other, id] : others) {
            Add(page, QStringLiteral("  - "), StylePlain);
            if (HoldsLinkSyntax(other->Id))
                Add(page, other->Title, StylePlain, {}, true);
            else
                Add(page, other->Title, StyleLink,
                    "zv://cmt." + other->Id.toUtf8() + "?tid=" + QByteArray::number(id), true);
        }
    } else {
        Add(page, Translate("rc_bookview_selecttopic"), StylePlain);
        if (Module) {
            Add(page, Fill("rc_bookview_topicslist", Module->Title), StyleLink,
                CommandTarget("cmd=ListTopics"));
            if (Module->IsUserModule()) {
                Add(page, Translate("rc_bookview_addtopic_or"), StylePlain);
                Add(page, Translate("rc_bookview_addtopic"), StyleLink, CommandTarget("cmd=AddNewTopic"));
            }
        }
    }
    reader->Format();
    reader->setReadOnly(true);
}

void TfmBookView::ShowEmptyTopicPage(int32_t topicId, const TBCVR& rangeIn)
{
    if (!CommitOrAsk())
        return;
    RenderedTopicId = 0;
    RenderedModule.reset();
    reader->Clear();
    ApplyStyleSet(false);
    m_placeholder = true;
    if (!Module) {
        reader->Format();
        return;
    }
    FireTopicShown(Module.get(), 0);
    RvPart& page = reader->Document().Main();
    const bool emptyTopic = topicId != 0 && (Module->IsGroupTopic(topicId) || !Module->TopicHasContent(topicId));
    auto* commentary = dynamic_cast<TCommentary*>(Module.get());

    if (commentary && (topicId == 0 || emptyTopic)) {
        TBCVR range = rangeIn;
        QByteArray addTarget;
        if (emptyTopic) {
            range = Module->GetTopicVerseRange(topicId);
            addTarget = CommandTarget("tid=" + QByteArray::number(topicId) + "&cmd=AddNewComment");
        } else
            addTarget = CommandTarget("t=" + BcvrToStr(range) + "&cmd=AddNewComment");
        if (BcvBook(range.First) != 0) {
            const QString shown = GlobalUtils::BcvrToDisplayText(range, 1);
            Add(page, Translate("rc_bookview_nocommentsfor"), StylePlain);
            Add(page, shown, StyleLink, ZvLinks::MakeBibleLink(range), true);
            Add(page, Fill("rc_bookview_addcomments", shown), StyleLink, addTarget);
            Add(page, QString(), StylePlain);

            const TBCV first = range.First;
            bool chapterOffered = false, bookOffered = false, alternativesWritten = false;
            if (BcvVerse(first) != 0) {
                const TBCVR chapter = BcvToBcvr(MakeBcv(BcvBook(first), BcvChapter(first), 0));
                if (commentary->FindExactComment(chapter) == 0) {
                    Add(page, Translate("rc_bookview_alternatively"), StylePlain);
                    alternativesWritten = true;
                    Add(page, Fill("rc_bookview_addchaptercomments", GlobalUtils::BcvrToDisplayText(chapter, 1)),
                        StyleLink, CommandTarget("t=" + BcvrToStr(chapter) + "&cmd=AddNewComment"));
                    chapterOffered = true;
                }
            }
            if (BcvChapter(first) != 0) {
                const TBCVR book = BcvToBcvr(MakeBcv(BcvBook(first), 0, 0));
                if (commentary->FindExactComment(book) == 0) {
                    if (!alternativesWritten)
                        Add(page, Translate("rc_bookview_alternatively"), StylePlain);
                    Add(page, Fill("rc_bookview_addbookcomments", BookInfos[BcvBook(first)].Name),
                        StyleLink, CommandTarget("t=" + BcvrToStr(book) + "&cmd=AddNewComment"));
                    bookOffered = true;
                }
            }
            if (!(chapterOffered && bookOffered)) {
                Add(page, QString(), StylePlain);
                if (!chapterOffered && BcvVerse(first) != 0) {
                    const TBCVR ofChapter = BcvToBcvr(MakeBcv(BcvBook(first), BcvChapter(first), 0));
                    Add(page, Fill("rc_bookview_existingchapter", GlobalUtils::BcvrToDisplayText(ofChapter, 1)),
                        StyleLink, "zv://[self]?t=" + BcvrToStr(ofChapter));
                }
                if (!bookOffered && BcvChapter(first) != 0) {
                    const TBCVR ofBook = BcvToBcvr(MakeBcv(BcvBook(first), 0, 0));
                    Add(page, Fill("rc_bookview_existingbook", GlobalUtils::BcvrToDisplayText(ofBook, 1)),
                        StyleLink, "zv://[self]?t=" + BcvrToStr(ofBook));
                }
            }
        }
        reader->Format();
        reader->setReadOnly(true);
        return;
    }

    const bool dictionary = dynamic_cast<TDictionary*>(Module.get()) != nullptr;
    bool writable = false;
    if ((topicId == 0 || !Module->IsGroupTopic(topicId)) && (!dictionary || Module->IsUserModule())) {
        // The user writes the topic here: on the styles it is shown with later.
        writable = topicId != 0;
        if (writable) {
            ApplyStyleSet(true);
            m_placeholder = false;
        }
        Add(reader->Document().Main(), Translate("rc_bookview_entercomments"), StylePlain);
        reader->setLayoutDirection(Module->IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    }
    reader->Format();
    reader->document()->setModified(false);
    EnterEditState(writable, true);
    // Typing replaces the prompt.
    if (!reader->isReadOnly())
        reader->selectAll();
}
