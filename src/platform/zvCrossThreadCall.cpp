#include "zvCrossThreadCall.h"
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

struct TCall {
    const std::function<void()>* work = nullptr;
    QPointer<QObject> receiver;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool ran = false;
};

QEvent::Type CallEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Receivers ignore this event type; the call runs when the event is let go, which the
// receiver's thread does after delivering it, or at once when the receiver is destroyed
// with the event still waiting (then the receiver is already gone and nothing runs).
class TCallEvent : public QEvent {
public:
    explicit TCallEvent(TCall* call) : QEvent(CallEventType()) { m_call.store(call, std::memory_order_release); }
    ~TCallEvent() override
    {
        TCall* call = m_call.load(std::memory_order_acquire);
        const bool run = !call->receiver.isNull();
        if (run)
            (*call->work)();
        std::lock_guard lk(call->lock);
        call->ran = run;
        call->done = true;
        call->finished.notify_one();
    }

private:
    std::atomic<TCall*> m_call{nullptr};
};

} // namespace

bool ZvCallOnThreadOf(QObject* receiver, const std::function<void()>& work)
{
    if (!receiver || !work)
        return false;
    if (receiver->thread() == QThread::currentThread()) {
        work();
        return true;
    }
    TCall call;
    call.work = &work;
    call.receiver = receiver;
    QCoreApplication::postEvent(receiver, new TCallEvent(&call));
    std::unique_lock lk(call.lock);
    call.finished.wait(lk, [&] { return call.done; });
    return call.ran;
}
