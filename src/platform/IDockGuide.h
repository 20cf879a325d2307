#pragma once
// The translucent overlay that shows the user which pane a menu entry means, or where a
// dragged panel would land. The overlay and the geometry of the main window's dock areas
// belong to the shell, which provides this service; without it (a pane or a dock used on
// its own) nothing is shown.
class QWidget;
class TMultiDock;

class IDockGuide {
public:
    virtual ~IDockGuide() = default;
    // Over the pane while its entry is highlighted in a menu; nothing for a hidden pane.
    virtual void ShowOverPane(QWidget* pane) = 0;
    // Over the place in the dock where a panel dropped now would go (index: the slot the
    // dock found for the pointer); a null dock hides the overlay.
    virtual void ShowDropTarget(TMultiDock* dock, int index) = 0;
    virtual void HideGuide() = 0;
};
