#pragma once
// Hands results from worker threads to the thread that made the mailbox (the GUI thread).
//
// A worker puts a result in under a mutex of ours and then only rings a bell: one write to
// an eventfd, which allocates nothing and touches no Qt object. The owner's event loop
// hears the bell through a socket notifier, takes everything waiting under the same mutex
// and hands it, oldest first, to the receiver. Why not a queued call: the queue's lock is
// Qt's own, out of sight of the thread checker, and the worker would build Qt objects that
// the GUI thread frees; here the payload crosses under our mutex only, so its hand-over is
// plainly ordered, and nothing of Qt's is shared between the threads.
//
// Lifetime: the mailbox must outlive every thread that posts to it (join the workers
// first). Destroying it drops what is still waiting. The receiver may destroy the mailbox
// while it runs; nothing is delivered after that.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class QObject;
class QSocketNotifier;

// The bell: Ring on any thread, OnRing runs later on the thread that made the bell.
class TThreadBell {
public:
    explicit TThreadBell(std::function<void()> onRing);
    ~TThreadBell();
    TThreadBell(const TThreadBell&) = delete;
    TThreadBell& operator=(const TThreadBell&) = delete;

    // Never blocks; rings that come before the owner listens are heard as one.
    void Ring();

private:
    void Heard();

    std::function<void()> m_onRing;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Only when the system gives no eventfd: a queued call to this object instead.
    std::unique_ptr<QObject> m_fallback;
};

template <class T>
class TThreadMailbox {
public:
    using TReceiver = std::function<void(T&&)>;

    // Call on the thread the receiver runs on.
    explicit TThreadMailbox(TReceiver receiver)
        : m_receiver(std::move(receiver)), m_bell([this] { DeliverWaiting(); })
    {
    }
    ~TThreadMailbox() { *m_alive = false; }
    TThreadMailbox(const TThreadMailbox&) = delete;
    TThreadMailbox& operator=(const TThreadMailbox&) = delete;

    // Any thread.
    void Post(T item)
    {
        {
            std::lock_guard lk(m_lock);
            m_waiting.push_back(std::move(item));
        }
        m_bell.Ring();
    }
    // Drops what waits, also the rest of a delivery under way (on the owner's thread, e.g.
    // once the workers are stopped).
    void Discard()
    {
        ++m_discards;
        std::deque<T> dropped;
        std::lock_guard lk(m_lock);
        dropped.swap(m_waiting);
    }

private:
    void DeliverWaiting()
    {
        std::deque<T> items;
        {
            std::lock_guard lk(m_lock);
            items.swap(m_waiting);
        }
        // The receiver may destroy this mailbox: it runs from copies.
        const std::shared_ptr<bool> alive = m_alive;
        const TReceiver receiver = m_receiver;
        const unsigned discards = m_discards;
        for (T& item : items) {
            if (!*alive || m_discards != discards)
                return;
            receiver(std::move(item));
        }
    }

    TReceiver m_receiver;
    std::mutex m_lock;
    std::deque<T> m_waiting;
    // Owner's thread only: cleared by the destructor, counted up by Discard.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    unsigned m_discards = 0;
    TThreadBell m_bell;  // last: silenced before the rest goes
};
