#pragma once
// The study pane's dialogs answered by the test: while a dialog shows, `answer` acts on it
// as the user would (ZvTest::AnswerDialog). Provided in the test's context while it lives.
#include "DialogAnswers.h"
#include "IStudyPaneQuestions.h"
#include "zvAppContext.h"

class TStudyPaneAnswers final : public IStudyPaneQuestions {
public:
    int RunDialog(QDialog& dialog) override
    {
        ++asked;
        return ZvTest::AnswerDialog(dialog, answer);
    }
    std::function<void(QDialog&)> answer;
    int asked = 0;

private:
    TProvided<IStudyPaneQuestions> m_provided{this};
};
