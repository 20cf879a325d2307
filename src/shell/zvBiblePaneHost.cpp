// The main window as the Bible panes and the popup tips window see it.
#include <QCoreApplication>
#include "IBiblePaneHost.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvAppContext.h"
#include "zvMessages.h"
#include "zvPaneServices.h"

namespace {

// Looked up anew at each call and may give null, so every caller tests it before use.
TMainReaderForm* Main()
{
    return FindService<TMainReaderForm>();
}

// Passes each request on to the main window. When there is none the answers are neutral: an empty
// caption, no pane, false, or an empty rectangle.
class TBiblePaneHost final : public IBiblePaneHost {
public:
    QString PaneCaption(const QWidget* pane) const override
    {
        TTbxDockablePanelEx* panel = Main() ? Main()->PanelOf(pane) : nullptr;
        return panel ? panel->Caption() : QString();
    }
    TfmBibleView* ActiveBiblePane() const override { return Main() ? Main()->GetActiveBiblePane() : nullptr; }
    // False means that no study pane was there to take the jump; true means it was passed on, not
    // that the target was found.
    bool JumpInActiveStudyPane(RvPart& part, int itemNo) override
    {
        TfmBookView* pane = Main() ? Main()->GetActiveStudyPane() : nullptr;
        if (!pane)
            return false;
        pane->readerJump(part, itemNo);
        return true;
    }
    void ReadingPlanProgress(TfmBibleView* pane, const TReadingPlanSession& session) override
    {
        // Sent, not posted: the other panes and the readings follow before the sending
        // pane renders again.
        if (TMainReaderForm* main = Main()) {
            // The event carries bare pointers to the session and the pane as integers. That works
            // because sendEvent returns only after delivery, while both the caller's session and
            // this local event still exist.
            TZvMessageEvent e(ZvMessages::WM_READING_PLAN_PROGRESS, reinterpret_cast<quintptr>(&session),
                              reinterpret_cast<qintptr>(static_cast<QObject*>(pane)));
            QCoreApplication::sendEvent(main, &e);
        }
    }
    QRect MainWindowRect() const override { return Main() ? Main()->frameGeometry() : QRect(); }
};

} // namespace

std::unique_ptr<IBiblePaneHost> MakeBiblePaneHost()
{
    return std::make_unique<TBiblePaneHost>();
}
