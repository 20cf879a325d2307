// The topics tree's preview of a topic in the popup tips window, and its information
// boxes about a topic.
#include "ITipsWindow.h"
#include "RvBookUtil.h"
#include "RvDocument.h"
#include "RvReader.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

void TfmBookTopics::vtMouseMove(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (TipsMode != 1 && !(TipsMode == 2 && modifiers.testFlag(Qt::ControlModifier)))
        return;
    const QModelIndex index = vt->indexAt(pos);
    if (!index.isValid() || !vt->LabelRect(index).contains(pos))
        return;
    if (!ReadConfigBool("show.tips.on.book.topics.tree", "general", true))
        return;
    const TModulePtr module = Module();
    const int32_t topicId = m_model->TopicId(index);
    if (!PopupTips::PrepareTopicPreview(module.get(), topicId))
        return;
    ITipsWindow* tips = FindService<ITipsWindow>();
    if (Reader) {
        // Links in the preview are answered as in the pane's reader, except the pane's own
        // command links: text from a module never runs them.
        QPointer<RvReader> reader = Reader;
        tips->SetJumpHandler([reader](RvPart& part, int itemNo, const QByteArray& tag) {
            if (reader && reader->OnJump && !PopupTips::IsCommandLinkTag(tag))
                reader->OnJump(part, itemNo, tag);
        });
    }
    tips->ShowAt(vt->viewport());
}

void TfmBookTopics::vtKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    const int32_t topicId = FocusedTopicId();
    const TModulePtr& module = Module();
    if (!module || !vt->currentIndex().isValid())
        return;
    Qt::KeyboardModifiers held = modifiers;
    held.setFlag(Qt::KeypadModifier, false);
    if (key == Qt::Key_Insert && held == (Qt::ControlModifier | Qt::AltModifier)) {
        AppMessageBox(TranslateFormat("rc_bookview_topic_ids", {module->Abbrev, module->GetTopicSubject(topicId), topicId}));
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OnTopicChosen)
        OnTopicChosen(topicId);
}

void TfmBookTopics::vtDblClick(Qt::KeyboardModifiers modifiers)
{
    const int32_t topicId = FocusedTopicId();
    const TModulePtr& module = Module();
    if (!module || topicId == 0 || !vt->currentIndex().isValid())
        return;
    if (!modifiers.testFlag(Qt::ShiftModifier) || !modifiers.testFlag(Qt::ControlModifier))
        return;
    qint64 size = 0;
    try {
        size = module->GetTopicDataSize(topicId);
    } catch (const std::exception&) {
        // The box still names the topic; a size that cannot be read shows as 0.
    }
    AppMessageBox(TranslateFormat("rc_bookview_topic_info",
                                  {module->Abbrev, topicId, module->GetTopicSubject(topicId), qlonglong(size / 1024)}),
                  MB_OK | MB_ICONINFORMATION);
}
