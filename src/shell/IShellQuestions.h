#pragma once
// The shell's dialogs that wait for the user's answer: the Bible view options, the print
// dialog and the file choosers of the shell's dialogs. The program asks with the real
// dialogs (TUserQuestions); a test answers through a fake of its own, provided in the run's
// context once the program has started.
#include <QString>

class QDialog;
class QWidget;

class IShellQuestions {
public:
    virtual ~IShellQuestions() = default;
    // Shows the dialog modally until the user closes it; the dialog's result code.
    virtual int RunDialog(QDialog& dialog) = 0;
    // A file to write, asked in folder with the filter ("Text files (*.txt)"); empty on
    // Cancel. Whether an existing file may be replaced is the caller's business.
    virtual QString FileToWrite(QWidget* parent, const QString& folder, const QString& filter) = 0;
};

// Runs a dialog of the shell through the questions of the run, or modally when none are
// provided.
int RunShellDialog(QDialog& dialog);
