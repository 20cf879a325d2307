#pragma once
// The widgets that reading-plan documents embed: a session's done check box and the plan's
// progress frame (its statistics topic). Both belong to the study pane, above this
// library; the program provides this service. Without it plans render without check
// boxes and the statistics topic shows nothing.
#include <cstdint>

class QObject;
class TReadingPlan;

// A control made without owner and the size it takes in the document.
struct TEmbeddedControl {
    QObject* Control = nullptr;
    int Width = 0;
    int Height = 0;
};

class IReadingPlanControls {
public:
    virtual ~IReadingPlanControls() = default;
    // An unchecked or checked done check box for a session: a QObject that is also a
    // TDoneCheckState (ReadingPlanUtils.h), owned by the caller.
    virtual QObject* MakeDoneCheckbox(bool checked, int32_t sid, TReadingPlan& plan) = 0;
    // The progress frame at the given size with the plan loaded, scaled for the screen,
    // and its final size.
    virtual TEmbeddedControl MakeProgressFrame(TReadingPlan& plan, int width, int height) = 0;
};
