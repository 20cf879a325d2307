// Showing a topic: the one pipeline every caller goes through (tree, topic box, tabs,
// history, links, following verses and words). A topic is rendered only when what it
// resolves to changed or a render is forced; showing it again re-applies its anchor.
#include <utility>
#include "RvBookUtil.h"
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "ReadingPlanUtils.h"
#include "RvReaderAccess.h"
#include "TBookViewGuards.h"
#include "TDictionary.h"
#include "TVerseSelectEdit.h"
#include "TdataMod.h"
#include "TfmBookView.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvSettings.h"

bool TfmBookView::IsVerseSynced(const TModule& module) const
{
    return module.GetKind() == mkCommentary || module.VerseSynced;
}

void TfmBookView::FireTopicShown(TModule* module, int32_t topicId)
{
    if (OnTopicShown)
        OnTopicShown(this, module, topicId);
}

void TfmBookView::ApplyStyleSet(bool topicStyles)
{
    if (topicStyles) {
        // A fresh copy each time: a topic's RTF adds its own styles to the sheet.
        std::shared_ptr<RvStyleSheet> sheet = dataMod().CopyBookStyle();
        // Style 0 is what the user types in: it takes the font chosen for new text.
        if (const TTntMemIniFile* ini = GetConfig(); ini && !sheet->TextStyles.empty()) {
            const BookViewSettings::TGeneralOptions general = BookViewSettings::ReadGeneral(*ini);
            sheet->TextStyles[0].fontName = general.UserFontName;
            sheet->TextStyles[0].sizeHalfPt = general.UserFontSize * 2;
        }
        reader->Document().SetStyleSheet(std::move(sheet));
        m_placeholder = false;
        return;
    }
    // The placeholder pages: style 0 plain text, style 1 a link.
    auto sheet = std::make_shared<RvStyleSheet>();
    RvTextStyle plain;
    plain.fontName = QApplication::font().family();
    plain.sizeHalfPt = 20;
    RvTextStyle link = plain;
    link.name = QStringLiteral("Hypertext");
    link.jump = true;
    link.color = 0x00FF0000;  // blue
    link.underline = RvUnderline::Single;
    sheet->TextStyles = {plain, link};
    sheet->HoverColor = 0x000080FF;
    reader->Document().SetStyleSheet(std::move(sheet));
}

void TfmBookView::RefreshPlanSession(const TReadingPlanSession& session)
{
    if (!Module || !session.Plan || session.Plan != Module.get() || RenderedTopicId == 0)
        return;
    // Only the session's box changes: the reader keeps its place, its selection and every
    // other control. The plan already holds the new state, so the box is set with no plan
    // to store it again and no main window to hear of it once more.
    RvForEachItem(reader->Document().Main(), true, [&](RvPart& part, int i) {
        auto* box = dynamic_cast<TDoneCheckState*>(part.Item(i).control.data());
        if (!box || box->Sid != session.Sid)
            return true;
        TReadingPlan* plan = std::exchange(box->Plan, nullptr);
        box->SetChecked(session.Done);
        box->Plan = plan;
        return false;
    });
}

void TfmBookView::ShowTopic(int32_t topicId, const TModulePtr& moduleIn, TShowTopicFlags flags)
{
    // The user may keep editing instead: the topic and its text stay.
    if (!flags.KeepEdits && !CommitOrAsk()) {
        SelectTreeNode(TopicId);
        return;
    }
    const TModulePtr module = moduleIn ? moduleIn : Module;
    if (!module || topicId == 0 || (!flags.Force && module == Module && topicId == TopicId))
        return;

    reader->setTabChangesFocus(true);
    TBusyCursorGuard busy;
    TSuspendUpdatesGuard suspended(reader);
    reader->setReadOnly(true);

    if (module != Module) {
        const TModulePtr old = Module;
        Module = module;
        if (OnModuleLeft && old)
            OnModuleLeft(this, old.get(), module.get());
        ReloadTopicsTree();
    }
    SelectorRange = {};
    RelRefRange = {};
    TopicId = topicId;

    QByteArray content;
    const bool hasContent = module->GetTopicContent(topicId, content, true);
    const QString subject = module->GetTopicSubject(topicId);
    if (IsVerseSynced(*module))
        TopicRange = module->GetTopicVerseRange(topicId);
    else if (flags.NotifyWord && dynamic_cast<TDictionary*>(module.get())) {
        DictionaryWord = subject;
        if (OnDictionaryWordChanged)
            OnDictionaryWordChanged(this, subject);
    }
    edtTopics->setText(module->GetKind() == mkCommentary ? subject.trimmed() : subject);
    SelectTreeNode(topicId);

    if (!hasContent) {
        RenderedTopicId = 0;
        RenderedModule.reset();
        if (module->IsUserModule())
            ShowEmptyTopicPage(topicId, {});
        else
            ShowSelectTopicPage(0, false);
        // Both pages report the empty display themselves.
        return;
    }

    if (!NavigatingHistory && !flags.NoHistory && !HistoryShows(module.get(), topicId)) {
        PushHistory();
        HistoryPushed = true;
    }
    TopicPerModule[module.get()] = topicId;
    const int32_t resolved = module->ResolveTopicId(topicId);
    // A pane restored before its window is laid out builds the topic's page only when its
    // reader is shown with its real width (LayOutDeferredTopic); until then it keeps the
    // page it has, so the reader's model and layout stay one.
    const bool deferred = m_restoring && !reader->isVisible();
    if (deferred)
        m_deferredLayout = TDeferredLayout{reader->document()->revision(), 0};
    else if (flags.Force || resolved != RenderedTopicId || module != RenderedModule) {
        // Cleared first: a topic that fails to render leaves an empty page, not the last one.
        RenderedTopicId = 0;
        RenderedModule.reset();
        reader->Clear();
        ApplyStyleSet(true);
        RvBookUtil::RenderTopic(reader->Document(), nullptr, module.get(), topicId, {}, RvBookUtil::StudyPaneFlags);
        RvDeleteUnusedStyles(reader->Document(), true, true);
        UpdateAutoResizeCommand();
        AutoSizeImagesNow(false);
        reader->setLayoutDirection(module->IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        ReformatReader();
        // The caret starts at the top: a caret left at the end would pull the view down
        // there when the reader is first shown (a restored pane opened at its last line).
        reader->moveCursor(QTextCursor::Start);
        reader->ScrollTo(0);
        reader->document()->setModified(false);
        UpdateWheelStep();
        EnterEditState(true, true);
    }
    EnterEditState(true, false);
    if (!deferred) {
        RenderedTopicId = resolved;
        RenderedModule = module;
    }

    const QByteArray anchor = module->GetTopicAnchor(topicId);
    RvReaderAccess view(*reader);
    if (anchor.isEmpty() || !JumpToAnchor(view, QString::fromUtf8(anchor), false))
        reader->ScrollTo(0);
    StartLiveSpelling();
    FireTopicShown(module.get(), topicId);
    UpdateWantTabs();
    if (!SuppressMarking) {
        if (IsVerseSynced(*module))
            StartModuleMarking({}, module->GetTopicVerseRange(topicId));
        else
            StartModuleMarking(subject, {});
    }
    FollowRelatedReference();
}
