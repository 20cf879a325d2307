#pragma once
// What the tools ask of the user and of the desktop, answered by the test. TToolsAnswers:
// each question answered by its function, or cancelled while the function is unset; a
// dialog run modally answered by `dialog` (ZvTest::AnswerDialog). TTestInput: the keys
// held, the pointer and the clock, as the test sets them (offscreen no key is ever held
// and the pointer never moves). Each is provided in the test's context while it lives.
#include <functional>
#include <QDialog>
#include "DialogAnswers.h"
#include "ISystemInput.h"
#include "IToolsQuestions.h"
#include "zvAppContext.h"
#include "MessageBoxTypes.h"

class TToolsAnswers final : public IToolsQuestions {
public:
    std::function<QStringList(QWidget* parent, const QString& filter)> filesToInstall;
    std::function<int(QWidget* parent, const QString& text)> replace;
    std::function<bool(QWidget* parent, const QString& title, const QString& prompt, QString& password)> password;
    std::function<QString(QWidget* owner, const QString& folder, const QString& proposed)> planFile;
    std::function<void(QDialog&)> dialog;

    QStringList FilesToInstall(QWidget* parent, const QString& filter) override
    {
        return filesToInstall ? filesToInstall(parent, filter) : QStringList();
    }
    int ReplaceInstalledFile(QWidget* parent, const QString& text) override
    {
        return replace ? replace(parent, text) : int(IDNO);
    }
    bool ArchivePassword(QWidget* parent, const QString& title, const QString& prompt, QString& pw) override
    {
        return password && password(parent, title, prompt, pw);
    }
    QString ReadingPlanFile(QWidget* owner, const QString& folder, const QString& proposed) override
    {
        return planFile ? planFile(owner, folder, proposed) : QString();
    }
    int RunDialog(QDialog& d) override { return ZvTest::AnswerDialog(d, dialog); }

private:
    TProvided<IToolsQuestions> m_provided{this};
};

class TTestInput final : public TSystemInput {
public:
    Qt::KeyboardModifiers keys = Qt::NoModifier;
    QPoint pointer;
    qint64 now = 100000;

    Qt::KeyboardModifiers KeyboardModifiers() const override { return keys; }
    QPoint CursorPos() const override { return pointer; }
    qint64 Milliseconds() const override { return now; }

private:
    TProvided<ISystemInput> m_provided{this};
};
