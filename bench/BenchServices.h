#pragma once
// The context around everything a benchmark program does (the one its main made), and
// what the benchmarks provide in it: message boxes answered without a person,
// every script shown, the user's language US English. A program a benchmark starts
// nests its own context inside this one and finds them there.
#include <functional>
#include <memory>
#include "BenchKeep.h"
#include "IMessageBox.h"
#include "IScriptSupport.h"
#include "IUserLocale.h"
#include "MessageBoxTypes.h"
#include "zvAppContext.h"

inline TAppContext& BenchContext()
{
    return Bench::ProgramContext();
}

// Provides service in the program's context until the handle ends; keep the handle next
// to the service, declared after it, so it ends first.
template <class I>
std::unique_ptr<TProvided<I>> BenchProvide(I* service)
{
    return std::make_unique<TProvided<I>>(service);
}

// Answers every message box of the benchmark program with answer; an empty one takes the
// answering box away (boxes go to the log with their default button).
inline void BenchAnswerBoxes(std::function<int(const TMessageBoxRequest& request)> answer)
{
    struct TAnsweringBox final : IMessageBox {
        std::function<int(const TMessageBoxRequest&)> answer;
        int Show(const TMessageBoxRequest& request) override
        {
            return answer ? answer(request) : MessageBoxTypes::DefaultButtonId(request.type);
        }
    };
    static TAnsweringBox box;
    box.answer = std::move(answer);
    BenchContext().Provide<IMessageBox>(box.answer ? &box : nullptr);
}

// Every script counts as shown, so no warning about fonts stops a benchmark.
inline void BenchShowEveryScript()
{
    struct TEveryScript final : IScriptSupport {
        bool ShowsScriptOf(int) const override { return true; }
    };
    static TEveryScript support;
    BenchContext().Provide<IScriptSupport>(&support);
}

// The user's language is US English (1033), whatever the machine says.
inline void BenchEnglishUser()
{
    struct TEnglish final : IUserLocale {
        int DefaultLangId() const override { return 1033; }
    };
    static TEnglish locale;
    BenchContext().Provide<IUserLocale>(&locale);
}
