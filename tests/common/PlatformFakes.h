#pragma once
// Stand-ins for the platform's services that tests provide: the keyboard modifiers
// "held" (a test cannot hold a key on the offscreen platform), colour dialogs answered
// without a person and message-box captions in a language of the test's choosing.
#include <functional>
#include <memory>
#include <QString>
#include "IColorDialogRunner.h"
#include "ISystemInput.h"
#include "IMessageBoxCaptions.h"
#include "TestEnv.h"
#include "zvAppContext.h"

class QColorDialog;

namespace ZvTest {

// Provided in the context current at its construction while it lives.

// The modifier keys held; the rest of the devices answers as the real ones do.
class THeldKeys final : public TSystemInput {
public:
    explicit THeldKeys(Qt::KeyboardModifiers held = {}) : Held(held), m_provided(this) {}
    Qt::KeyboardModifiers KeyboardModifiers() const override { return Held; }
    Qt::KeyboardModifiers Held;

private:
    TProvided<ISystemInput> m_provided;
};

// Answers every colour dialog of the running test (also in a program it starts): answer
// may set the dialog's colour and says whether OK was chosen. An empty answer brings the
// modal dialog back.
inline void AnswerColorDialogs(std::function<bool(QColorDialog& dialog)> answer)
{
    class TColorAnswer final : public IColorDialogRunner {
    public:
        explicit TColorAnswer(std::function<bool(QColorDialog&)> answer) : m_answer(std::move(answer)) {}
        bool Run(QColorDialog& dialog) override { return m_answer(dialog); }

    private:
        std::function<bool(QColorDialog&)> m_answer;
    };
    if (!answer) {
        TestContext().Provide<IColorDialogRunner>(nullptr);
        return;
    }
    auto runner = std::make_shared<TColorAnswer>(std::move(answer));
    KeepUntilTestEnd(runner);
    TestContext().Provide<IColorDialogRunner>(runner.get());
}

// Button texts and kind captions of the message boxes on screen for the running test; an
// empty function answers empty (the toolkit's own text, no caption). Both empty: the
// captions of the test's program again.
inline void CaptionBoxes(std::function<QString(TMsgDlgBtn)> buttons, std::function<QString(TMsgDlgType)> kinds)
{
    class TCaptions final : public IMessageBoxCaptions {
    public:
        TCaptions(std::function<QString(TMsgDlgBtn)> buttons, std::function<QString(TMsgDlgType)> kinds)
            : m_buttons(std::move(buttons)), m_kinds(std::move(kinds))
        {
        }
        QString ButtonCaption(TMsgDlgBtn button) const override { return m_buttons ? m_buttons(button) : QString(); }
        QString DialogCaption(TMsgDlgType kind) const override { return m_kinds ? m_kinds(kind) : QString(); }

    private:
        std::function<QString(TMsgDlgBtn)> m_buttons;
        std::function<QString(TMsgDlgType)> m_kinds;
    };
    if (!buttons && !kinds) {
        TestContext().Provide<IMessageBoxCaptions>(nullptr);
        return;
    }
    auto captions = std::make_shared<TCaptions>(std::move(buttons), std::move(kinds));
    KeepUntilTestEnd(captions);
    TestContext().Provide<IMessageBoxCaptions>(captions.get());
}

} // namespace ZvTest
