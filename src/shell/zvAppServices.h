#pragma once
// The one place that wires a run of the program. Every service that a lower library
// declares as an interface is implemented by the shell and provided in the run's
// context here; nothing else provides them. The program's start routine
// (TZelvoraProgram) and the tests that start the program both go through it, so a test
// never builds a world that the program does not have.
#include <memory>

class TAppContext;

class TAppServices {
public:
    // Provides every service in `context`, which must outlive this object.
    explicit TAppServices(TAppContext& context);
    // Withdraws them again.
    ~TAppServices();
    TAppServices(const TAppServices&) = delete;
    TAppServices& operator=(const TAppServices&) = delete;

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};
