#include "zvTipsWindowAdapter.h"
#include "ITipsWindow.h"
#include "RvReader.h"
#include "Ttips2.h"

namespace {

// The study pane and the cross-reference dialogs reach the popup tips window of the run
// through this; it follows the window's life, so a pane asking before or after it finds
// none free.
class TTipsWindowAdapter final : public ITipsWindow {
public:
    bool IsAvailable() const override { return Ttips2::Instance() && Ttips2::Instance()->IsAvailable(); }
    RvDocument& HiddenDocument() override
    {
        Ttips2* tips = Ttips2::Instance();
        return tips ? tips->reader->Document() : m_spare;
    }
    void PrepareContent(int kind) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->PrepareContent(kind);
    }
    void ShowAt(QWidget* control) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->ShowAt(control);
    }
    bool IsVisible() const override { return Ttips2::Instance() && Ttips2::Instance()->isVisible(); }
    void HideTip() override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->HideTip();
    }
    bool HoldsTopic(const TModule* module, int32_t topicId) const override
    {
        const Ttips2* tips = Ttips2::Instance();
        return tips && tips->ContentModule == module && tips->ContentKey() == topicId;
    }
    void SetTopicContent(TModule* module, int32_t topicId) override
    {
        if (Ttips2* tips = Ttips2::Instance()) {
            tips->SetContentKey(topicId);
            tips->ContentModule = module;
        }
    }
    void SetPendingAnchor(const QString& anchor) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->PendingAnchor = anchor;
    }
    void SetJumpHandler(TJumpHandler handler) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->SetJumpHandler(std::move(handler));
    }

private:
    RvDocument m_spare;  // rendered into and dropped while there is no window
};
}

std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter()
{
    return std::make_unique<TTipsWindowAdapter>();
}
