// The owner of the slice run on a worker of its own: which runs count as a
// slice, its signals in order, and that only its own task hands an output on.
#include "back/tasks/SliceRun.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "SliceTestKit.h"
#include "TaskTestKit.h"
#include "back/tasks/TaskSlice.h"

namespace {

bool runUntil(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A slice of the test's own that runs until released.
class HeldSlice : public TaskSlice {
public:
    explicit HeldSlice(TaskMgr* worker) : TaskSlice(worker) {}
    void run() override
    {
        entered = true;
        while (!release)
            QThread::msleep(1);
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
};

class SliceRunOwnerTest : public ::testing::Test {
protected:
    SliceRunOwnerTest()
    {
        m_mgr.init(nullptr);
        QObject::connect(&m_run, &SliceRun::started, &m_receiver, [this] { m_log << "started"; });
        QObject::connect(&m_run, &SliceRun::completed, &m_receiver, [this] { m_log << "completed"; });
        QObject::connect(&m_run, &SliceRun::finished, &m_receiver, [this] { m_log << "finished"; });
    }
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void setArgs(const QString& enginePath)
    {
        m_run.task().setArgs(cubeModels(m_dir.path()), defaultSliceProfile(m_dir.path(), enginePath),
                             graph::GTimeParam(), m_dir.filePath("out.gx"), nullptr, nullptr);
    }
    // Waits until the worker's stop has reached this thread.
    bool settle(SignalLog& log, int stops) { return log.waitStops(stops, 30000); }

    TaskMgr m_mgr;
    SliceRun m_run{&m_mgr};
    QObject m_receiver;
    QStringList m_log;
    QTemporaryDir m_dir;
};

TEST_F(SliceRunOwnerTest, OwnSliceRunsFromTheHandOverAndHandsItsOutputOn)
{
    setArgs(DEZEDURI_EXE);
    SignalLog log(m_mgr);
    EXPECT_FALSE(m_run.running());
    ASSERT_TRUE(m_run.start());
    // Already at the hand-over, before the worker has begun it.
    EXPECT_TRUE(m_run.running());
    EXPECT_FALSE(m_run.start());
    ASSERT_TRUE(settle(log, 1));
    ASSERT_TRUE(runUntil([this] { return m_log.size() >= 3; }));
    EXPECT_EQ(m_log, (QStringList{"started", "completed", "finished"}));
    EXPECT_FALSE(m_run.running());
}

TEST_F(SliceRunOwnerTest, StoppedSliceEndsWithoutAnOutput)
{
    setArgs(scriptEngine(m_dir.path(), "sleep 30\n"));
    SignalLog log(m_mgr);
    ASSERT_TRUE(m_run.start());
    ASSERT_TRUE(runUntil([this] { return m_log.contains("started"); }));
    EXPECT_TRUE(m_run.running());
    m_mgr.abortTask();
    ASSERT_TRUE(settle(log, 1));
    ASSERT_TRUE(runUntil([this] { return m_log.size() >= 2; }));
    EXPECT_EQ(m_log, (QStringList{"started", "finished"}));
    EXPECT_FALSE(m_run.running());
}

TEST_F(SliceRunOwnerTest, AnySliceCountsAndOtherTasksDoNot)
{
    SignalLog log(m_mgr);
    int stops = 0;
    for (const bool slice : {true, false}) {
        SCOPED_TRACE(slice ? "a slice of another owner" : "a task that is no slice");
        m_log.clear();
        HeldSlice held(&m_mgr);
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        FnTask other(&m_mgr, [&entered, &release](FnTask&) {
            entered = true;
            while (!release)
                QThread::msleep(1);
        });
        ASSERT_TRUE(m_mgr.doTask(slice ? static_cast<TaskBase*>(&held) : &other));
        EXPECT_EQ(m_run.running(), slice);
        ASSERT_TRUE(runUntil([&] { return held.entered || entered; }));
        EXPECT_EQ(m_run.running(), slice);
        {
            // An owner made while the run goes on sees it too (and is gone
            // before the worker signals again).
            SliceRun late(&m_mgr);
            EXPECT_EQ(late.running(), slice);
        }
        held.release = true;
        release = true;
        ASSERT_TRUE(settle(log, ++stops));
        EXPECT_FALSE(m_run.running());
        QCoreApplication::processEvents();
        const QStringList expected = slice ? QStringList{"started", "finished"} : QStringList();
        EXPECT_EQ(m_log, expected);
    }
}

}  // namespace
