// The worker-to-GUI mailbox: what workers post arrives on the owner's thread, once each and
// in each worker's order, only when the event loop runs; what is dropped (discarded,
// mailbox gone, mailbox destroyed or emptied by its own receiver) never arrives.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include "TestEnv.h"
#include "zvThreadMailbox.h"

namespace {

struct TItem {
    int Worker = 0;
    int Seq = 0;
};

using ZvTest::ProcessEventsUntil;

// Lets the event loop run a while: what is still to arrive would arrive.
void ProcessEventsFor(int ms)
{
    ProcessEventsUntil([deadline = QDeadlineTimer(ms)] { return deadline.hasExpired(); });
}

TEST(ThreadMailbox, EveryPostArrivesOnceOnTheOwnerThreadInEachWorkersOrder)
{
    constexpr int kWorkers = 4, kItems = 500;
    std::vector<TItem> received;
    bool elsewhere = false;
    const QThread* owner = QThread::currentThread();
    TThreadMailbox<TItem> mailbox([&](TItem&& item) {
        elsewhere = elsewhere || QThread::currentThread() != owner;
        received.push_back(item);
    });

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&mailbox, w] {
            for (int i = 0; i < kItems; ++i)
                mailbox.Post(TItem{w, i});
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_TRUE(received.empty()) << "nothing is handed over before the event loop runs";

    ASSERT_TRUE(ProcessEventsUntil([&] { return received.size() >= size_t(kWorkers * kItems); }));
    ProcessEventsFor(50);
    EXPECT_EQ(received.size(), size_t(kWorkers * kItems)) << "no item twice";
    EXPECT_FALSE(elsewhere);
    std::map<int, int> next;
    for (const TItem& item : received) {
        EXPECT_EQ(item.Seq, next[item.Worker]) << "worker " << item.Worker;
        next[item.Worker] = item.Seq + 1;
    }
}

TEST(ThreadMailbox, WhatIsDroppedNeverArrives)
{
    using TBox = TThreadMailbox<int>;
    struct Case {
        const char* name;
        // Runs after three items were posted, before the event loop runs.
        std::function<void(std::unique_ptr<TBox>&)> before;
        // Runs in the receiver with each item.
        std::function<void(std::unique_ptr<TBox>&, int)> during;
        std::vector<int> arrived;
    } cases[] = {
        {"nothing dropped", nullptr, nullptr, {1, 2, 3}},
        {"discarded before the loop runs", [](auto& box) { box->Discard(); }, nullptr, {}},
        {"mailbox destroyed with items waiting", [](auto& box) { box.reset(); }, nullptr, {}},
        {"receiver destroys the mailbox", nullptr, [](auto& box, int) { box.reset(); }, {1}},
        {"receiver discards the rest", nullptr, [](auto& box, int) { box->Discard(); }, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int> arrived;
        std::unique_ptr<TBox> box;
        box = std::make_unique<TBox>([&](int&& item) {
            arrived.push_back(item);
            if (c.during)
                c.during(box, item);
        });
        std::thread worker([&box] {
            for (int i = 1; i <= 3; ++i)
                box->Post(i);
        });
        worker.join();
        if (c.before)
            c.before(box);
        ProcessEventsUntil([&] { return arrived.size() >= c.arrived.size(); });
        ProcessEventsFor(50);
        EXPECT_EQ(arrived, c.arrived) << c.name;
        if (box) {
            // The mailbox still works after a discard.
            std::thread again([&box] { box->Post(9); });
            again.join();
            arrived.clear();
            EXPECT_TRUE(ProcessEventsUntil([&] { return !arrived.empty(); })) << c.name;
            EXPECT_EQ(arrived, std::vector<int>{9}) << c.name;
        }
    }
}

} // namespace
