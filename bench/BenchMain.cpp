// The main of every benchmark program: the program's context around the benchmarks, and
// what they kept ended before that context and before the process's own end.
#include <benchmark/benchmark.h>
#include <vector>
#include "BenchKeep.h"
#include "zvAppContext.h"

namespace {

TAppContext* programContext = nullptr;

std::vector<std::function<void()>>& Ends()
{
    static std::vector<std::function<void()>> ends;
    return ends;
}

}  // namespace

TAppContext& Bench::ProgramContext()
{
    return *programContext;
}

void Bench::AtEnd(std::function<void()> end)
{
    Ends().push_back(std::move(end));
}

void Bench::EndKept()
{
    // One by one from the back: ending one may keep or end others.
    while (!Ends().empty()) {
        std::function<void()> end = std::move(Ends().back());
        Ends().pop_back();
        end();
    }
}

int main(int argc, char** argv)
{
    TAppContext context;
    programContext = &context;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Bench::EndKept();
    return 0;
}
