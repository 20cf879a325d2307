#pragma once
// The study tools' file questions, asked with Qt's file dialog.
#include "IFileQuestions.h"

class TFileQuestions final : public IFileQuestions {
public:
    QString AskFile(QWidget* parent, const TFileAsk& ask) override;
};
