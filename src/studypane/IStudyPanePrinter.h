#pragma once
// The print preview of a study pane's text. The preview is the main window's, which the
// study pane cannot include; the shell provides it in the run's context. A pane without
// one (a pane on its own, as in its tests) offers no Print.
class TfmBookView;

class IStudyPanePrinter {
public:
    virtual ~IStudyPanePrinter() = default;
    // Shows the preview of the pane's text, modally.
    virtual void PrintBookView(TfmBookView& pane) = 0;
};
