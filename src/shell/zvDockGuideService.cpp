// The dock guide as the panes and the dock panels reach it: the one overlay window over
// a pane or over the place a dragged panel would land in the main window's dock areas.
#include <QRect>
#include <QWidget>
#include "DockMultiDock.h"
#include "IDockGuide.h"
#include "zvDockAreas.h"
#include "zvDockGuide.h"
#include "zvPaneServices.h"

namespace {

class TDockGuideService final : public IDockGuide {
public:
    void ShowOverPane(QWidget* pane) override
    {
        if (pane && pane->isVisible())
            TfrmDockGuide::EnsureCreated()->ShowAt(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
    }
    void ShowDropTarget(TMultiDock* dock, int index) override
    {
        if (!dock)
            return TfrmDockGuide::HideGuide();
        QRect r = dock->DropRect();
        // A dock of the main window knows the place between its panels.
        if (const int kind = TDockInfo::KindOf(dock); kind >= 0)
            TDockInfo::GetDropRect(kind, index, r);
        TfrmDockGuide::EnsureCreated()->ShowAt(r);
    }
    void HideGuide() override { TfrmDockGuide::HideGuide(); }
};

} // namespace

std::unique_ptr<IDockGuide> MakeDockGuideService()
{
    return std::make_unique<TDockGuideService>();
}
