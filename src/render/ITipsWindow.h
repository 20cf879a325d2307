#pragma once
// The one popup tips window of the program as every pane and dialog sees it. The window
// itself belongs to the Bible view; panes that cannot include that library (the study
// pane, the cross-reference dialogs) reach it through this interface, which the shell
// installs at start-up. The protocol: ask IsAvailable, compare what the window holds,
// name the new content, PrepareContent, render into HiddenDocument, then ShowAt.
#include <cstdint>
#include <functional>
#include <QByteArray>
#include <QString>
#include "zvAppContext.h"

class QWidget;
class RvDocument;
class RvPart;
class TModule;

class ITipsWindow {
public:
    // What a click on a link in the shown content runs: the part and item of the popup's
    // own reader, and the link's tag.
    using TJumpHandler = std::function<void(RvPart& part, int itemNo, const QByteArray& tag)>;

    virtual ~ITipsWindow() = default;
    // The popup exists, the user has not activated it and it is not held open.
    virtual bool IsAvailable() const = 0;
    // The hidden document the next tip is rendered into.
    virtual RvDocument& HiddenDocument() = 0;
    // Prepares the popup for a kind of content (0: Bible text, 1: module topic).
    virtual void PrepareContent(int kind) = 0;
    // Sizes the popup to its content and shows it next to the control.
    virtual void ShowAt(QWidget* control) = 0;
    virtual bool IsVisible() const = 0;
    virtual void HideTip() = 0;

    // Whether the popup holds (or is preparing) this topic of this module, so a caller
    // does not render the same topic again.
    virtual bool HoldsTopic(const TModule* module, int32_t topicId) const = 0;
    // Names the topic about to be rendered (the content key and its module).
    virtual void SetTopicContent(TModule* module, int32_t topicId) = 0;
    // The anchor the shown content is scrolled to (empty: the top).
    virtual void SetPendingAnchor(const QString& anchor) = 0;
    // Link clicks in the content being prepared go to this handler instead of the
    // program's default routing, until the next content is prepared.
    virtual void SetJumpHandler(TJumpHandler handler) = 0;
};

namespace PopupTips {
// Whether a link tag holds a command link ("[cmd]" as the link's module name). Such
// links belong to the study pane's own placeholder pages; content taken from a module
// (a topic shown or previewed) must never run them.
bool IsCommandLinkTag(const QByteArray& tag);
// Renders a module topic into the window's hidden document for a hover preview and hands
// it the topic's anchor. The document, or null when there is no usable window, it already
// holds that topic, or the topic cannot be read (opening it then shows why).
RvDocument* PrepareTopicPreview(TModule* module, int32_t topicId);
}
