#pragma once
// What a benchmark program keeps for all its benchmarks (its application, a pane, open
// modules, the fakes it provides): made on first use, and ended by the program's main
// (BenchMain.cpp) in the reverse order of their making once the benchmarks have run.
// So they end inside the program's context and before the toolkit's own globals go,
// which function-local statics (ended after main returns) did not: programs crashed at
// exit after printing their figures.
#include <functional>
#include <utility>

class TAppContext;

namespace Bench {

// The context main made around the whole program.
TAppContext& ProgramContext();

// Runs `end` when the program ends its kept objects.
void AtEnd(std::function<void()> end);

// A T made now and kept until the program ends; use once per call site, as in
//   static TPane& pane = Bench::Keep<TPane>(...);
template <class T, class... Args>
T& Keep(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    AtEnd([object] { delete object; });
    return *object;
}

// Ends what was kept, newest first (main calls it after the benchmarks ran).
void EndKept();

}  // namespace Bench
