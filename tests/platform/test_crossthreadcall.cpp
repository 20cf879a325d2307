// A worker's blocking call on the GUI thread: the work runs there, the worker waits for its
// result, and a receiver that goes away before its thread gets to the call releases the
// worker without running the work.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include "TestEnv.h"
#include "zvCrossThreadCall.h"

using ZvTest::ProcessEventsUntil;

TEST(CrossThreadCall, TheWorkRunsOnTheReceiversThreadAndTheWorkerWaitsForIt)
{
    QObject receiver;
    const QThread* gui = QThread::currentThread();
    const QThread* ranOn = nullptr;
    int answer = 0;
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        ran = ZvCallOnThreadOf(&receiver, [&] {
            ranOn = QThread::currentThread();
            answer = 42;
        });
        returned = true;
    });
    QThread::msleep(50);
    EXPECT_FALSE(returned) << "the worker waits while the GUI thread has not run the call";
    ASSERT_TRUE(ProcessEventsUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, gui);
    EXPECT_EQ(answer, 42) << "what the work wrote is there for the worker";
}

TEST(CrossThreadCall, OnTheReceiversOwnThreadTheWorkRunsAtOnce)
{
    QObject receiver;
    int runs = 0;
    EXPECT_TRUE(ZvCallOnThreadOf(&receiver, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(ZvCallOnThreadOf(nullptr, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(CrossThreadCall, AReceiverGoneBeforeTheCallReleasesTheWorkerWithoutRunningIt)
{
    auto* receiver = new QObject;
    std::atomic<bool> posted{false}, returned{false};
    std::atomic<int> runs{0};
    bool ran = true;
    std::thread worker([&] {
        posted = true;
        ran = ZvCallOnThreadOf(receiver, [&] { ++runs; });
        returned = true;
    });
    // Give the worker time to put the call in the receiver's queue (it is the next thing
    // it does), then destroy the receiver before its thread gets to the call.
    while (!posted)
        QThread::msleep(1);
    QThread::msleep(100);
    delete receiver;
    QDeadlineTimer deadline(5000);
    while (!returned && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(returned) << "the worker does not wait for a receiver that is gone";
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(runs, 0);
}
