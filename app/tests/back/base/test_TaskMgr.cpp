/*
 * Tests a task manager that runs one task at a time on its own worker thread, judged by the
 * signals a SignalLog helper records: "started", any "updated" lines, then a closing pair. Each
 * test hands FnTask objects to the fixture's manager, and each task's work function decides how
 * its run ends. The test then waits on the log's stop count before checking. The cases cover how
 * errors, exceptions and aborts pick the closing signal, that doTask refuses a second task while
 * one runs, that abort reaches only abortable tasks, and what waitTask and exit do.
 */
#include "back/base/TaskMgr.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "TaskTestKit.h"
#include "back/base/TextMgr.h"

namespace {

// A worker of the test's own, started without an OpenGL context.
class TaskMgrTest : public ::testing::Test {
protected:
    // The worker starts before any test body runs, so every test begins with an idle, running
    // manager of its own.
    TaskMgrTest() { m_mgr.init(nullptr); }
    TaskMgr m_mgr;
};

TEST_F(TaskMgrTest, SignalOrderOfEachWayARunEnds)
{
    struct Case {
        const char* name;
        std::function<void(FnTask&)> work;
        QStringList closing;  // after "started" and any updates
    };
    // Each row shows how the run's end is chosen. An error replaces "finished", and a later
    // reportError overwrites an earlier one. reportAborted wins over a reported error. A thrown
    // exception becomes an error code: bad_alloc gives 3 with the out-of-memory text, a
    // std::exception gives 2 with its what() read as UTF-8 (replacing the error reported before
    // the throw), and anything else gives 1 with the unknown-error text.
    const Case cases[] = {
        {"finished", [](FnTask&) {}, {"finished", "stoped"}},
        {"progress", [](FnTask& t) { t.reportProgress(-1); t.reportProgress(40); },
         {"updated -1 step", "updated 40 step", "finished", "stoped"}},
        {"errored", [](FnTask& t) { t.reportError(5, "load failed"); },
         {"errored 5 load failed", "stoped"}},
        {"last error wins",
         [](FnTask& t) { t.reportError(5, "first file"); t.reportError(5, "second file"); },
         {"errored 5 second file", "stoped"}},
        {"aborted over errored", [](FnTask& t) { t.reportError(8, "x"); t.reportAborted(); },
         {"aborted", "stoped"}},
        {"out of memory", [](FnTask&) { throw std::bad_alloc(); },
         {"errored 3 " + TextMgr::text(Tx642_OutOfMemoryYou), "stoped"}},
        {"std exception", [](FnTask& t) { t.reportError(5, "earlier"); throw std::runtime_error("boom \xc3\xa9"); },
         {QString::fromUtf8("errored 2 boom \xc3\xa9"), "stoped"}},
        {"other exception", [](FnTask&) { throw 42; },
         {"errored 1 " + TextMgr::text(Tx672_UnknownError), "stoped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log per case keeps the previous case's lines out of this comparison, and
        // waitStops(1) counts only this log's stops.
        SignalLog log(m_mgr);
        FnTask task(&m_mgr, c.work);
        ASSERT_TRUE(m_mgr.doTask(&task));
        ASSERT_TRUE(log.waitStops(1));
        EXPECT_EQ(log.lines, QStringList{"started"} + c.closing);
        // Exactly one run per case, even when the work function throws out of the task.
        EXPECT_EQ(task.runs, 1);
        EXPECT_FALSE(m_mgr.isBusy());
    }
    // Pins the English out-of-memory text that the bad_alloc row expects after the code 3.
    EXPECT_EQ(TextMgr::text(Tx642_OutOfMemoryYou),
              "Out of memory! You can have a try by clicking [Edit]--[Clear Undo-Stack] to "
              "release memory.");
}

TEST_F(TaskMgrTest, ClosingSignalsComeWhenNoLongerBusy)
{
    std::atomic<int> busyInClosing{0};
    std::atomic<int> closing{0};
    // Runs on the worker thread through the direct connections, hence the atomics; it counts
    // closing signals and how many of them saw the manager still busy.
    const auto check = [&](TaskBase*) {
        ++closing;
        busyInClosing += m_mgr.isBusy();
    };
    // On the worker thread, as they are emitted.
    QObject::connect(&m_mgr, &TaskMgr::taskFinished, &m_mgr, check, Qt::DirectConnection);
    QObject::connect(&m_mgr, &TaskMgr::taskStoped, &m_mgr, check, Qt::DirectConnection);

    // A queued receiver on the GUI thread hands the next task over at once.
    SignalLog log(m_mgr);
    FnTask first(&m_mgr);
    FnTask second(&m_mgr);
    QObject receiver;
    bool handedOver = false;
    // Because this receiver lives on the test thread, the stop signal reaches it after the worker
    // has let go of the first task, and doTask must then accept the second task.
    QObject::connect(&m_mgr, &TaskMgr::taskStoped, &receiver, [&](TaskBase* task) {
        if (task == &first)
            handedOver = m_mgr.doTask(&second);
    });
    ASSERT_TRUE(m_mgr.doTask(&first));
    ASSERT_TRUE(log.waitStops(2));
    EXPECT_TRUE(handedOver);
    EXPECT_EQ(second.runs, 1);
    // Two runs, each emitting "finished" and "stoped", make 4 calls to check, and none of them may
    // see isBusy() true.
    EXPECT_EQ(closing, 4);
    EXPECT_EQ(busyInClosing, 0);
    // Drops the direct connections, whose lambda captures these locals, before the locals go out
    // of scope.
    m_mgr.disconnect();
}

TEST_F(TaskMgrTest, HandOverIsRefusedWhileATaskRuns)
{
    WaitEvent release(false);
    SignalLog log(m_mgr);
    // Holds the worker for up to 5000 ms until the test sets release, so the manager is still busy
    // when the second doTask comes.
    FnTask slow(&m_mgr, [&](FnTask&) { release.waitTrue(5000); });
    FnTask other(&m_mgr);
    ASSERT_TRUE(m_mgr.doTask(&slow));
    EXPECT_TRUE(m_mgr.isBusy());
    // Refused rather than queued: the running task stays current and other never runs.
    EXPECT_FALSE(m_mgr.doTask(&other));
    EXPECT_EQ(m_mgr.currentTask(), &slow);
    release.set(true);
    ASSERT_TRUE(log.waitStops(1));
    // Gives a wrongly accepted second run 50 ms to show up. The result is ignored; the stop count
    // below is what is checked.
    log.waitStops(2, 50);
    EXPECT_EQ(slow.runs, 1);
    EXPECT_EQ(other.runs, 0);
    EXPECT_EQ(log.stops, 1);
}

TEST_F(TaskMgrTest, AbortReachesOnlyAnAbortableRunningTask)
{
    SignalLog log(m_mgr);
    // Polls abortRequested every 2 ms for at most 100 rounds, so a run that is not aborted ends on
    // its own after about 200 ms.
    FnTask slice(&m_mgr, [](FnTask& t) {
        for (int i = 0; i < 100 && !t.abortRequested; ++i)
            QThread::msleep(2);  // pacing: a slice that takes a while
        if (t.abortRequested)
            t.reportAborted();
    });
    EXPECT_FALSE(m_mgr.canAbortTask());  // idle
    // With abortable false, abortTask must leave abortRequested unset, so the slice runs to the
    // end and closes with "finished".
    slice.abortable = false;
    ASSERT_TRUE(m_mgr.doTask(&slice));
    EXPECT_FALSE(m_mgr.canAbortTask());
    m_mgr.abortTask();
    ASSERT_TRUE(log.waitStops(1));
    EXPECT_FALSE(slice.abortRequested);
    // Index 1 is the closing signal that follows "started".
    EXPECT_EQ(log.lines.value(1), "finished");

    slice.abortable = true;
    // The log's stop count is not cleared with its lines, so the second run is awaited as stop
    // number 2.
    log.lines.clear();
    ASSERT_TRUE(m_mgr.doTask(&slice));
    EXPECT_TRUE(m_mgr.canAbortTask());
    m_mgr.abortTask();
    ASSERT_TRUE(log.waitStops(2));
    EXPECT_EQ(log.lines, (QStringList{"started", "aborted", "stoped"}));
}

TEST_F(TaskMgrTest, WaitTaskBlocksUntilTheRunEnds)
{
    std::atomic<bool> ended{false};
    FnTask slow(&m_mgr, [&](FnTask&) {
        QThread::msleep(30);  // pacing: a run that takes a while
        ended = true;
    });
    ASSERT_TRUE(m_mgr.doTask(&slow));
    // The largest unsigned long is used as the timeout, so the wait has no practical limit.
    m_mgr.waitTask(std::numeric_limits<unsigned long>::max());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m_mgr.isBusy());
}

TEST_F(TaskMgrTest, ProgressCallbackCarriesTheTaskDescription)
{
    SignalLog log(m_mgr);
    // updateCall reports the progress value together with the task's own description, which FnTask
    // gives as "test task".
    FnTask task(&m_mgr, [](FnTask& t) { TaskBase::updateCall(25, &t); });
    ASSERT_TRUE(m_mgr.doTask(&task));
    ASSERT_TRUE(log.waitStops(1));
    EXPECT_EQ(log.lines, (QStringList{"started", "updated 25 test task", "finished", "stoped"}));
}

TEST_F(TaskMgrTest, ExitWhileIdleEndsTheWorkerQuietly)
{
    SignalLog log(m_mgr);
    // An idle worker quits within the 100 ms. After that doTask refuses, and no signal at all is
    // emitted.
    EXPECT_TRUE(m_mgr.exit(100));
    EXPECT_TRUE(m_mgr.isFinished());
    FnTask task(&m_mgr);
    EXPECT_FALSE(m_mgr.doTask(&task));
    log.waitStops(1, 30);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(task.runs, 0);
}

TEST_F(TaskMgrTest, ExitWhileBusyLetsTheTaskFinishThenStops)
{
    WaitEvent started(false);
    WaitEvent release(false);
    SignalLog log(m_mgr);
    FnTask slow(&m_mgr, [&](FnTask&) {
        started.set(true);
        release.waitTrue(5000);
    });
    ASSERT_TRUE(m_mgr.doTask(&slow));
    ASSERT_TRUE(started.waitTrue(5000));
    // exit does not interrupt the running task: after 100 ms it gives up and returns false, while
    // the thread keeps running.
    EXPECT_FALSE(m_mgr.exit(100));  // the task is not interrupted
    EXPECT_TRUE(m_mgr.isRunning());
    release.set(true);
    // Once released, the task finishes with its normal signals and the worker then ends on the
    // exit asked for earlier.
    EXPECT_TRUE(m_mgr.wait(5000));
    ASSERT_TRUE(log.waitStops(1));
    EXPECT_EQ(log.lines, (QStringList{"started", "finished", "stoped"}));
    FnTask later(&m_mgr);
    // After the worker has ended, doTask refuses new work.
    EXPECT_FALSE(m_mgr.doTask(&later));
}

}  // namespace
