#pragma once
// The shell's dialogs answered by the test: while a dialog runs, `answer` acts on it as the
// user would (ZvTest::AnswerDialog); a file chooser gives `file`. The program provides its
// own questions in its context, so the test provides these there, once the program has
// started (AnswerTheProgram); they end with the program's context.
#include <functional>
#include "DialogAnswers.h"
#include "IShellQuestions.h"
#include "TestEnv.h"

class TShellAnswers final : public IShellQuestions {
public:
    std::function<void(QDialog&)> answer;
    QString file;  // empty: the chooser is cancelled
    int filesAsked = 0;

    int RunDialog(QDialog& dialog) override { return ZvTest::AnswerDialog(dialog, answer); }
    QString FileToWrite(QWidget*, const QString&, const QString&) override
    {
        ++filesAsked;
        return file;
    }
    void AnswerTheProgram() { ZvTest::Provide<IShellQuestions>(this); }
};
