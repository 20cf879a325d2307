#pragma once
// The study pane's dialogs that wait for the user's answer (the module properties, the
// module sets). The program runs them modally; a test answers them through a fake of its
// own, so no modal loop waits for a user who is not there.
class QDialog;

class IStudyPaneQuestions {
public:
    virtual ~IStudyPaneQuestions() = default;
    // Shows the dialog modally until the user closes it; the dialog's result code.
    virtual int RunDialog(QDialog& dialog) = 0;
};

// Runs a dialog of the study pane through the questions of the run, or modally when none
// are provided.
int RunStudyPaneDialog(QDialog& dialog);
