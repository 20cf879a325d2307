#pragma once
// Stand-ins for the services of the shared forms that tests provide: the small text input
// box answered without a person.
#include <functional>
#include <memory>
#include <QString>
#include "IInputQuery.h"
#include "TestEnv.h"

namespace ZvTest {

// What a test answers to an input box: true with the text in value, false for Cancel.
using TInputAnswer = std::function<bool(const QString& caption, const QString& prompt, QString& value)>;

// Answers every input box of the running test (also in a program it starts); an empty
// answer brings the toolkit's dialog back.
inline void AnswerInputQueries(TInputAnswer answer)
{
    class TInputAnswerer final : public IInputQuery {
    public:
        explicit TInputAnswerer(TInputAnswer answer) : m_answer(std::move(answer)) {}
        bool Ask(const QString& caption, const QString& prompt, QString& value) override
        {
            return m_answer(caption, prompt, value);
        }

    private:
        TInputAnswer m_answer;
    };
    if (!answer) {
        TestContext().Provide<IInputQuery>(nullptr);
        return;
    }
    auto query = std::make_shared<TInputAnswerer>(std::move(answer));
    KeepUntilTestEnd(query);
    TestContext().Provide<IInputQuery>(query.get());
}

} // namespace ZvTest
