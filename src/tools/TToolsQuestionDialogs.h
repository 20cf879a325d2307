#pragma once
// The tools' questions as the program asks them: Qt's file dialogs, the replace question
// with its "Yes to All" in the user's language, the masked password box, and a plain
// modal run of a dialog.
#include "IToolsQuestions.h"

class TToolsQuestionDialogs : public IToolsQuestions {
public:
    QStringList FilesToInstall(QWidget* parent, const QString& filter) override;
    int ReplaceInstalledFile(QWidget* parent, const QString& text) override;
    bool ArchivePassword(QWidget* parent, const QString& title, const QString& prompt, QString& password) override;
    QString ReadingPlanFile(QWidget* owner, const QString& folder, const QString& proposed) override;
    int RunDialog(QDialog& dialog) override;
};
