/*
 * Recognises links that a module's text must not run, and renders a topic into the tips window's
 * hidden document for a preview. The two functions share no state. PrepareTopicPreview does not
 * show the window: it names the topic, prepares, renders and passes on the anchor, and showing the
 * result is left to its caller.
 */
#include "ITipsWindow.h"
#include "RvBookUtil.h"
#include "RvDocument.h"
#include "TModule.h"
#include "zvLinks.h"

namespace PopupTips {


bool IsCommandLinkTag(const QByteArray& tag)
{
    // Every "zv://" part counts: "zv://" [kind "."] name ["?" query] ["#" anchor].
    for (const QByteArray& part : tag.split('|')) {
        const QByteArray trimmed = part.trimmed();
        if (!trimmed.startsWith(ZvLinks::Scheme))
            continue;
        QByteArray target = trimmed.mid(int(qstrlen(ZvLinks::Scheme)));
        const qsizetype end = target.indexOf('?') >= 0 ? target.indexOf('?') : target.indexOf('#');
        if (end >= 0)
            target.truncate(end);
        // A '?' can also stand inside the anchor: "m.[cmd]#a?b" is first cut to "m.[cmd]#a", and
        // this second cut leaves the bare target.
        if (const qsizetype hash = target.indexOf('#'); hash >= 0)
            target.truncate(hash);
        // Without a dot indexOf gives -1, so mid(0) keeps the whole target.
        const QByteArray name = target.mid(target.indexOf('.') + 1).toLower();
        if (name == ZvLinks::NameCmd || target.toLower() == ZvLinks::NameCmd)
            return true;
    }
    return false;
}

RvDocument* PrepareTopicPreview(TModule* module, int32_t topicId)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    if (!module || topicId == 0 || !tips || !tips->IsAvailable() || tips->HoldsTopic(module, topicId))
        return nullptr;
    RvDocument& doc = tips->HiddenDocument();
    doc.Clear();
    tips->SetTopicContent(module, topicId);
    tips->PrepareContent(1);
    bool rendered = false;
    try {
        rendered = RvBookUtil::RenderTopic(doc, &doc.Main(), module, topicId, {}, RvBookUtil::PopupFlags);
    } catch (const std::exception&) {
        // A topic that cannot be read is not previewed; opening it shows why.
    }
    if (!rendered)
        return nullptr;
    tips->SetPendingAnchor(QString::fromUtf8(module->GetTopicAnchor(topicId)));
    return &doc;
}

} // namespace PopupTips
