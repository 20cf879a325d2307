// The module-marking worker: the request hand-over, the thread body and the delivery of
// results to the GUI thread.
#include "TMarkModulesThread.h"
#include <QThread>

TMarkedStyle TModuleMarks::MarkOf(const TModule* module) const
{
    // Modules and Marks run in parallel by index; testing both sizes keeps a shorter Marks from
    // being read past its end. Modules are matched by address.
    for (size_t i = 0; i < Modules.size() && i < Marks.size(); ++i)
        if (Modules[i].get() == module)
            return Marks[i];
    return TMarkedStyle::msNone;
}

TMarkModulesThread::TMarkModulesThread() : m_results(&TMarkModulesThread::Deliver)
{
    // Started in the constructor's body, when the members that Run uses have all been constructed.
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->setObjectName(QStringLiteral("zv-mark-modules"));
    // Marking must never slow down reading.
    m_thread->start(QThread::LowPriority);
}

TMarkModulesThread::~TMarkModulesThread()
{
    Stop();
}

void TMarkModulesThread::Request(const TModules& modules, const QString& word, const TBCVR& range, bool fuzzy,
                                 QObject* receiver, TCallback callback)
{
    if (word.isEmpty() && range.First == 0)
        return;
    // Held for the whole hand-over, because the worker replaces m_lastModules and m_lastMarks
    // under the same lock.
    std::lock_guard lk(m_lock);
    if (m_stop)
        return;
    TRequest r;
    r.Modules = modules;
    r.Word = word;
    r.Range = range;
    r.Fuzzy = fuzzy;
    r.Receiver = receiver;
    r.HasReceiver = receiver != nullptr;
    r.Callback = std::move(callback);
    // Each module starts from its own last mark, wherever its tab is now.
    r.Marks.reserve(modules.size());
    // If the last result was A exact and B none, a request for B, C, A starts with none, none,
    // exact. One mark is pushed per module, which Work relies on when it indexes Marks.
    for (const TModulePtr& m : modules) {
        TMarkedStyle mark = TMarkedStyle::msNone;
        for (size_t i = 0; i < m_lastModules.size(); ++i)
            if (m_lastModules[i] == m) {
                mark = m_lastMarks[i];
                break;
            }
        r.Marks.push_back(mark);
    }
    // Overwrites a request still waiting, together with its callback, which then never runs.
    m_request = std::move(r);
    m_pending = true;
    m_wake.notify_one();
}

void TMarkModulesThread::Stop()
{
    {
        // The lock is released before the join: the worker needs it to see m_stop and to leave
        // Run, so waiting with it held would never end.
        std::lock_guard lk(m_lock);
        m_stop = true;
        m_pending = false;
        m_request = TRequest();
    }
    m_wake.notify_all();
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
    // After the join nothing is posted any more: what waits is never handed over.
    m_results.Discard();
    std::lock_guard lk(m_lock);
    m_lastModules.clear();
    m_lastMarks.clear();
    m_idle.notify_all();
}

bool TMarkModulesThread::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock lk(m_lock);
    // m_busy covers the time in which Work runs unlocked and m_pending is already false again.
    return m_idle.wait_for(lk, std::chrono::milliseconds(timeoutMs), [this] { return !m_pending && !m_busy; });
}

void TMarkModulesThread::Run()
{
    std::unique_lock lk(m_lock);
    for (;;) {
        m_wake.wait(lk, [this] { return m_pending || m_stop; });
        if (m_stop)
            break;
        // Cleared before the work starts, so that finding it true later can only mean a newer
        // request.
        m_pending = false;
        m_busy = true;
        // Work runs on a copy without the lock, so Request can replace m_request in the meantime.
        TRequest request = m_request;
        lk.unlock();
        const bool finished = Work(request);
        lk.lock();
        // A request that a newer one overtook is dropped: only the newest is delivered.
        if (finished && !m_pending && !m_stop) {
            // Copied before the vectors are moved into the delivery below, which leaves the
            // request without them.
            m_lastModules = request.Modules;
            m_lastMarks = request.Marks;
            m_results.Post(TDelivery{
                TModuleMarks{std::move(request.Modules), std::move(request.Marks), request.Word, request.Range},
                std::move(request.Receiver), request.HasReceiver, std::move(request.Callback)});
        }
        m_busy = false;
        // With a newer request pending the loop goes straight on, so waiters are not woken yet.
        if (!m_pending)
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

bool TMarkModulesThread::Work(TRequest& request)
{
    for (size_t i = 0; i < request.Modules.size(); ++i) {
        {
            // Locked only for this look, so Request does not have to wait for a module's search.
            std::lock_guard lk(m_lock);
            if (m_pending || m_stop)
                return false;
        }
        try {
            request.Marks[i] = MarkModule(*request.Modules[i], request, request.Marks[i]);
        } catch (...) {
            // A module that fails to answer keeps its mark; the others are still checked.
        }
    }
    return true;
}

TMarkedStyle TMarkModulesThread::MarkModule(TModule& module, const TRequest& request, TMarkedStyle previous)
{
    const TModuleKind kind = module.GetKind();
    // A module the request has no question for keeps its mark: a reading plan here, or at the end
    // a verse-synced module when only a word was given.
    if (kind == mkReadingPlan)
        return previous;
    const bool dictionaryFamily = kind == mkDictionary || kind == mkBook || kind == mkMedia || kind == mkVirtualBook;
    if (!request.Word.isEmpty() && dictionaryFamily && !module.VerseSynced) {
        // A copy, as the request is const; its value after the call decides between a fuzzy and an
        // exact mark.
        bool fuzzy = request.Fuzzy;
        if (module.FindTopicByWord(request.Word, fuzzy) == 0)
            return TMarkedStyle::msNone;
        return fuzzy ? TMarkedStyle::msFuzzy : TMarkedStyle::msExact;
    }
    if (request.Range.First != 0 && module.VerseSynced) {
        TBCVR found;
        if (module.CommentExists(request.Range, found) == 0)
            return TMarkedStyle::msNone;
        // A single verse may be written with or without its end.
        const auto last = [](const TBCVR& r) { return r.Last == 0 ? r.First : r.Last; };
        // For a request of verse X without an end, an entry X to X is exact, while an entry X to X
        // + 2 is fuzzy.
        const bool same = found.First == request.Range.First && last(found) == last(request.Range);
        return same ? TMarkedStyle::msExact : TMarkedStyle::msFuzzy;
    }
    return previous;
}

void TMarkModulesThread::Deliver(TDelivery&& delivery)
{
    // A null pointer alone cannot tell a destroyed receiver from one that was not given;
    // HasReceiver keeps the two apart, and without a receiver the callback still runs.
    if ((delivery.HasReceiver && delivery.Receiver.isNull()) || !delivery.Callback)
        return;
    delivery.Callback(delivery.Result);
}
