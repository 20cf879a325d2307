#pragma once
// The module-marking worker of a study pane: finds out in the background which modules of
// the pane's tabs have something for the word or verse the pane shows, so that the tabs
// can be marked (nothing, an exact entry, a fuzzy match or a wider entry).
//
// One worker per pane, owned by it: its own mutex and condition variable, a thread at
// low priority that sleeps until a request comes. A new request replaces the one being
// worked on after the module in hand, so holding an arrow key never builds a queue: only
// the newest request is ever finished and delivered. Results reach the GUI thread through
// a mailbox under a mutex of ours (no queued call carries them); what still waits there is
// dropped once Stop ran, and a result whose receiver is gone is never handed over. Stop
// (and the destructor) joins the thread, so no worker outlives its owner or the modules
// it holds.
//
// Marks are kept by module: when the tab list changes, every module keeps its last mark
// wherever its tab moved, and a new module starts unmarked.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <QPointer>
#include <QString>
#include "TModule.h"
#include "zvConst.h"
#include "zvThreadMailbox.h"

class QObject;
class QThread;

using TMarkedStyles = std::vector<TMarkedStyle>;

// One finished request: the modules in the request's order with their marks.
struct TModuleMarks {
    TModules Modules;
    TMarkedStyles Marks;
    QString Word;
    TBCVR Range;
    // The mark of a module, msNone when it is not in the list.
    TMarkedStyle MarkOf(const TModule* module) const;
};

class TMarkModulesThread {
public:
    using TCallback = std::function<void(const TModuleMarks&)>;

    // Starts the thread (it sleeps until the first request). Call on the GUI thread:
    // results are delivered on the thread that created the worker.
    TMarkModulesThread();
    // Stops and joins.
    ~TMarkModulesThread();
    TMarkModulesThread(const TMarkModulesThread&) = delete;
    TMarkModulesThread& operator=(const TMarkModulesThread&) = delete;

    // Asks for the marks of the modules for a word (dictionaries and books) and a verse
    // range (verse-synced modules). Ignored when the word is empty and the range names no
    // verse. The callback runs on the GUI thread with the result, unless the receiver
    // (when given) was destroyed or Stop ran in the meantime.
    void Request(const TModules& modules, const QString& word, const TBCVR& range, bool fuzzy,
                 QObject* receiver, TCallback callback);
    // Drops the callback, ends the thread after the module in hand and joins it; no
    // result is delivered afterwards. Safe to call twice.
    void Stop();

    // Test and benchmark aid: waits until no request is pending or being worked on (its
    // result is then in the mailbox, delivered once the event loop runs). False on timeout.
    bool WaitUntilIdle(int timeoutMs);

private:
    struct TRequest {
        TModules Modules;
        TMarkedStyles Marks;  // carried over by module from the last finished request
        QString Word;
        TBCVR Range;
        bool Fuzzy = false;
        QPointer<QObject> Receiver;
        bool HasReceiver = false;
        TCallback Callback;
    };

    void Run();
    // False when a newer request or Stop came while the request was being worked on.
    bool Work(TRequest& request);
    static TMarkedStyle MarkModule(TModule& module, const TRequest& request, TMarkedStyle previous);
    // A finished request on its way to the GUI thread.
    struct TDelivery {
        TModuleMarks Result;
        QPointer<QObject> Receiver;
        bool HasReceiver = false;
        TCallback Callback;
    };
    static void Deliver(TDelivery&& delivery);

    std::mutex m_lock;
    std::condition_variable m_wake;  // a request came, or Stop
    std::condition_variable m_idle;  // the worker has nothing left to do
    bool m_pending = false;
    bool m_busy = false;
    bool m_stop = false;
    TRequest m_request;
    // The modules and marks of the last finished request, for carrying marks over.
    TModules m_lastModules;
    TMarkedStyles m_lastMarks;
    // Lives on the GUI thread; emptied by Stop after the join.
    TThreadMailbox<TDelivery> m_results;
    std::unique_ptr<QThread> m_thread;
};
