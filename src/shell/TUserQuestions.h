#pragma once
// The questions of the study pane's and the shell's dialogs as the program asks them: the
// dialog run modally, the file chosen in Qt's file dialog.
#include "IShellQuestions.h"
#include "IStudyPaneQuestions.h"

class TUserQuestions final : public IStudyPaneQuestions, public IShellQuestions {
public:
    int RunDialog(QDialog& dialog) override;
    QString FileToWrite(QWidget* parent, const QString& folder, const QString& filter) override;
};
