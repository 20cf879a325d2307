#pragma once
// Stand-ins for the core's services that tests provide: message boxes answered without a
// person, a main window for the status message, the user's language and the fonts of
// the machine fixed, the end of the application counted instead of done. Each ends with
// the test (or, for the scoped ones, with its scope), so no test sees another's answers.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include "IApplicationExit.h"
#include "IMainForm.h"
#include "IMessageBox.h"
#include "IScriptSupport.h"
#include "IUserLocale.h"
#include "TestEnv.h"

namespace ZvTest {

// What a test answers to a box: the id of the pressed button.
using TBoxAnswer = std::function<int(const TMessageBoxRequest& request)>;

// Answers every message box of the running test with answer, also in a program the test
// starts (the program then shows no box of its own). A new answer replaces the one
// before; an empty one takes the answering box away, so boxes go to the log and take
// their default button.
inline void AnswerBoxes(TBoxAnswer answer)
{
    class TAnsweringBox final : public IMessageBox {
    public:
        explicit TAnsweringBox(TBoxAnswer answer) : m_answer(std::move(answer)) {}
        int Show(const TMessageBoxRequest& request) override { return m_answer(request); }

    private:
        TBoxAnswer m_answer;
    };
    if (!answer) {
        TestContext().Provide<IMessageBox>(nullptr);
        return;
    }
    // The box before stays alive to the end of the test: it may be the one answering now.
    auto box = std::make_shared<TAnsweringBox>(std::move(answer));
    KeepUntilTestEnd(box);
    TestContext().Provide<IMessageBox>(box.get());
}

// Makes window the main window of the running test (the status message goes to it, a box
// without owner belongs to it); null takes it away. The window may close at any time.
inline void ProvideMainForm(QObject* window)
{
    class TMainFormStandIn final : public IMainForm {
    public:
        explicit TMainFormStandIn(QObject* window) : m_window(window) {}
        QObject* Window() override { return m_window.data(); }
        bool CloseQuery() override { return true; }

    private:
        QPointer<QObject> m_window;
    };
    if (!window) {
        TestContext().Provide<IMainForm>(nullptr);
        return;
    }
    auto main = std::make_shared<TMainFormStandIn>(window);
    KeepUntilTestEnd(main);
    TestContext().Provide<IMainForm>(main.get());
}

// The user's language id while it lives (a Windows-style LCID, 1033 for US English), in
// the context current at its construction.
class TUserLangId final : public IUserLocale {
public:
    explicit TUserLangId(int langId) : m_langId(langId), m_provided(this) {}
    int DefaultLangId() const override { return m_langId; }

private:
    int m_langId;
    TProvided<IUserLocale> m_provided;
};

// Every script counts as shown (or none, or as the function says) for the running test,
// so no warning about missing fonts depends on the machine.
inline void ShowScripts(std::function<bool(int langId)> shows)
{
    class TScriptSupport final : public IScriptSupport {
    public:
        explicit TScriptSupport(std::function<bool(int)> shows) : m_shows(std::move(shows)) {}
        bool ShowsScriptOf(int langId) const override { return m_shows(langId); }

    private:
        std::function<bool(int)> m_shows;
    };
    auto support = std::make_shared<TScriptSupport>(std::move(shows));
    KeepUntilTestEnd(support);
    TestContext().Provide<IScriptSupport>(support.get());
}

// Counts the program's requests to end the application instead of ending the test
// program, while it lives, in the context current at its construction.
class TExitCounter final : public IApplicationExit {
public:
    TExitCounter() : m_provided(this) {}
    void Terminate() override { ++Count; }
    int Count = 0;

private:
    TProvided<IApplicationExit> m_provided;
};

} // namespace ZvTest
