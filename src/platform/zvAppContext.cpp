/*
 * Keeps the contexts as a linked chain from the newest to the oldest, with the head in one atomic
 * pointer. Construction pushes a context and destruction unlinks it, while each context guards its
 * own list of key and service pairs with its own mutex.
 */
#include "zvAppContext.h"
#include <atomic>

namespace {
// The newest context; each one remembers the one before it.
std::atomic<TAppContext*> g_current{nullptr};
}

TAppContext::TAppContext() : m_previous(g_current.load())
{
    g_current.store(this);
}

TAppContext::~TAppContext()
{
    // Contexts end in the reverse order of their start; one ending out of order must not
    // leave a dead context current.
    TAppContext* self = this;
    // The exchange succeeds only for the newest context. Otherwise the chain is searched for the
    // one that points here: with A, B, C started in that order and B ending first, C is linked to
    // A.
    if (!g_current.compare_exchange_strong(self, m_previous))
        for (TAppContext* c = g_current.load(); c; c = c->m_previous)
            if (c->m_previous == this) {
                c->m_previous = m_previous;
                break;
            }
}

TAppContext* TAppContext::Current()
{
    return g_current.load();
}

bool TAppContext::IsLive(const TAppContext* context)
{
    // Compares addresses only, so the pointer asked about may belong to a context already
    // destroyed.
    for (const TAppContext* c = g_current.load(); c; c = c->m_previous)
        if (c == context)
            return true;
    return false;
}

void TAppContext::Set(const void* key, void* service)
{
    std::lock_guard guard(m_lock);
    for (auto it = m_services.begin(); it != m_services.end(); ++it)
        if (it->first == key) {
            if (service)
                it->second = service;
            else
                m_services.erase(it);
            return;
        }
    if (service)
        m_services.emplace_back(key, service);
}

void TAppContext::Reset(const void* key, const void* service)
{
    std::lock_guard guard(m_lock);
    // Both key and service must match, so a late withdrawal leaves a replacement in place.
    for (auto it = m_services.begin(); it != m_services.end(); ++it)
        if (it->first == key && it->second == service) {
            m_services.erase(it);
            return;
        }
}

void* TAppContext::Get(const void* key) const
{
    std::lock_guard guard(m_lock);
    for (const auto& [k, s] : m_services)
        if (k == key)
            return s;
    return nullptr;
}
