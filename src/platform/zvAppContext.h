#pragma once
// The services of one run of the program. A library that needs something of a library
// above it declares a small interface (an abstract class named for the service); the
// shell implements it and provides it here, in the one wiring function that the start
// routine and the tests both call. The process-wide objects of a run (the module, volume
// and user-data managers, the language manager) are provided here by their owner too, so
// every library finds them under one name without a global pointer of its own.
//
// Lifetime: a context is current from its construction to its destruction. Contexts nest
// (a test runs inside one of its own, and the program a story test starts makes another);
// the newest one is current and the one before it comes back when it ends. A service not
// provided in a context is looked for in the one it nests in, so what a test provides
// (an answering message box) reaches the program it starts, unless the program's wiring
// provides its own. Providing
// never transfers ownership: whoever provides a service withdraws it before the service
// dies, or lets the context end first. A service is provided once per context.
//
// Threads: provided and withdrawn on the GUI thread while no worker runs; found from any
// thread.
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// A service was needed and nobody provided it: a wiring fault, reported at once.
class EServiceMissing : public std::logic_error {
public:
    explicit EServiceMissing(const char* interfaceName)
        : std::logic_error(std::string("service not provided: ") + interfaceName)
    {
    }
};

class TAppContext {
public:
    TAppContext();
    ~TAppContext();
    TAppContext(const TAppContext&) = delete;
    TAppContext& operator=(const TAppContext&) = delete;

    // The context of the run, or null outside every context.
    static TAppContext* Current();
    // Whether context has not ended yet (every living context is in the chain of the
    // current one).
    static bool IsLive(const TAppContext* context);

    // Makes `service` the implementation of I in this context (null removes it).
    template <class I>
    void Provide(I* service)
    {
        Set(Key<I>(), service);
    }
    // Removes `service`, when it is still the one provided for I in this context.
    template <class I>
    void Withdraw(const I* service)
    {
        Reset(Key<I>(), service);
    }
    // The service I of this context or, when it has none, of the contexts it nests in.
    template <class I>
    I* Find() const
    {
        for (const TAppContext* c = this; c; c = c->m_previous)
            if (void* s = c->Get(Key<I>()))
                return static_cast<I*>(s);
        return nullptr;
    }
    // The service I provided in this context itself.
    template <class I>
    I* FindOwn() const
    {
        return static_cast<I*>(Get(Key<I>()));
    }
    template <class I>
    I& Need() const
    {
        if (I* s = Find<I>())
            return *s;
        throw EServiceMissing(typeid(I).name());
    }

private:
    // One address per interface type: the linker merges the static of each
    // instantiation, so every library asks with the same key.
    template <class I>
    static const void* Key()
    {
        static const char key = 0;
        return &key;
    }
    void Set(const void* key, void* service);
    void Reset(const void* key, const void* service);
    void* Get(const void* key) const;

    mutable std::mutex m_lock;
    std::vector<std::pair<const void*, void*>> m_services;
    TAppContext* m_previous = nullptr;
};

// The service I of the current context, or null when none is provided (a library used on
// its own, as its tests use it).
template <class I>
I* FindService()
{
    TAppContext* c = TAppContext::Current();
    return c ? c->Find<I>() : nullptr;
}

// The service I of the current context; raises EServiceMissing when the wiring left it out.
template <class I>
I& NeedService()
{
    TAppContext* c = TAppContext::Current();
    if (!c)
        throw EServiceMissing(typeid(I).name());
    return c->Need<I>();
}

// Provides a service for its own lifetime, in the context current at its construction;
// the service provided before it comes back at its end. When that context ended first
// (a program a test started and stopped), there is nothing to give back.
template <class I>
class TProvided {
public:
    explicit TProvided(I* service) : m_context(TAppContext::Current()), m_service(service)
    {
        if (m_context) {
            m_previous = m_context->FindOwn<I>();
            m_context->Provide<I>(service);
        }
    }
    ~TProvided()
    {
        if (m_context && TAppContext::IsLive(m_context) && m_context->FindOwn<I>() == m_service)
            m_context->Provide<I>(m_previous);
    }
    TProvided(const TProvided&) = delete;
    TProvided& operator=(const TProvided&) = delete;

private:
    TAppContext* m_context;
    I* m_service;
    I* m_previous = nullptr;
};
