#include "back/base/Events.h"
#include "back/base/TaskMgr.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "TaskTestKit.h"

// Wakes the conditions without changing the values: what a stale or spurious
// wake-up looks like to a waiter.
struct EventTestAccess {
    static void wakeTrue(DblEvent& e) { e.m_becameTrue.wakeAll(); }
    static void wakeFalse(DblEvent& e) { e.m_becameFalse.wakeAll(); }
    static void wakeTrue(WaitEvent& e) { e.m_becameTrue.wakeAll(); }
    static DblEvent& busy(TaskMgr& mgr) { return mgr.m_busy; }
};

namespace {

const unsigned long kForever = std::numeric_limits<unsigned long>::max();

TEST(EventsTest, ValuesAndImmediateWaits)
{
    DblEvent dbl(false);
    EXPECT_FALSE(dbl.get());
    EXPECT_TRUE(dbl.waitFlse(0));
    EXPECT_FALSE(dbl.waitTrue(0));
    dbl.set(true);
    EXPECT_TRUE(dbl.get());
    EXPECT_TRUE(dbl.waitTrue(kForever));

    WaitEvent once(false);
    EXPECT_FALSE(once.waitTrue(0));
    once.set(true);
    EXPECT_TRUE(once.waitTrue(0));
    once.set(false);
    EXPECT_FALSE(once.get());
}

TEST(EventsTest, SetFromAnotherThreadEndsAnUnlimitedWait)
{
    DblEvent dbl(false);
    WaitEvent once(false);
    std::atomic<int> woken{0};
    std::atomic<bool> aDone{false};
    std::thread a([&]() {
        woken += dbl.waitTrue(kForever);
        aDone = true;
    });
    std::thread b([&]() { woken += once.waitTrue(kForever); });
    std::atomic<bool> sawTrue{false};
    std::thread c([&]() {
        dbl.waitTrue(kForever);
        sawTrue = true;
        woken += dbl.waitFlse(kForever);
    });
    // Pacing: the threads most likely wait by now; one that comes later finds the
    // value set and does not wait, which the test accepts.
    QThread::msleep(20);
    dbl.set(true);
    once.set(true);
    // Only turn it back once a and c have seen it true, or one of them would wait for
    // true forever (under load a thread may not run at all before the value turns back).
    while (!sawTrue || !aDone)
        QThread::msleep(1);  // pacing
    dbl.set(false);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(woken, 3);
}

TEST(EventsTest, TimedWaitEndsFalseWhenTheValueNeverCame)
{
    WaitEvent once(false);
    DblEvent dbl(true);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(once.waitTrue(30));
    EXPECT_FALSE(dbl.waitFlse(30));
    EXPECT_GE(timer.elapsed(), 55);
}

// A waiter woken while its value does not hold keeps waiting for the rest of
// its time.
TEST(EventsTest, WakeWithoutTheValueDoesNotEndAWait)
{
    WaitEvent once(false);
    DblEvent dbl(false);
    DblEvent dblHigh(true);
    std::atomic<int> done{0};
    bool onceResult = true;
    bool dblResult = true;
    bool highResult = true;
    std::thread a([&]() { onceResult = once.waitTrue(300); ++done; });
    std::thread b([&]() { dblResult = dbl.waitTrue(300); ++done; });
    std::thread c([&]() { highResult = dblHigh.waitFlse(300); ++done; });
    // Keep waking until the waiters give up (each is surely waiting by then).
    while (done < 3) {
        EventTestAccess::wakeTrue(once);
        EventTestAccess::wakeTrue(dbl);
        EventTestAccess::wakeFalse(dblHigh);
        QThread::msleep(5);  // pacing
    }
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(onceResult);
    EXPECT_FALSE(dblResult);
    EXPECT_FALSE(highResult);
}

TEST(EventsTest, WorkerRunsOnlyHandedOverTasks)
{
    TaskMgr mgr;
    mgr.init(nullptr);
    SignalLog log(mgr);
    FnTask task(&mgr);
    ASSERT_TRUE(mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(1));
    // The worker waits for the next hand-over; wake it without one.
    for (int i = 0; i < 10; ++i) {
        EventTestAccess::wakeTrue(EventTestAccess::busy(mgr));
        QThread::msleep(5);  // pacing
    }
    log.waitStops(2, 100);
    EXPECT_EQ(task.runs, 1);
    EXPECT_EQ(log.stops, 1);
    EXPECT_FALSE(mgr.isBusy());
}

}  // namespace
