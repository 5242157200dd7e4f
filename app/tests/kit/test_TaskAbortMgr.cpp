// The task abort manager on a worker of the test's own: which running task is
// asked about, refused or waited for, and what a Yes stops.
#include "kit/TaskAbortMgr.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "BoxTestKit.h"
#include "SliceTestKit.h"
#include "TaskTestKit.h"
#include "back/base/TextMgr.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/TaskSlice.h"

namespace {

const QString kInfo = "Information|";

bool abortWaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A slice of a cube whose engine is a script of the test's: with "sleep 30"
// it runs until stopped, with "exit 3" after a pause it fails by itself.
class SliceFixture {
public:
    SliceFixture(TaskMgr* worker, const QByteArray& engineBody) : task(worker)
    {
        task.setArgs(cubeModels(dir.path()), defaultSliceProfile(dir.path(), scriptEngine(dir.path(), engineBody)),
                     graph::GTimeParam(), dir.filePath("out.gx"), nullptr, nullptr);
    }
    QTemporaryDir dir;
    TaskSlice task;
};

// A slice of a kind of its own, as the tests' held slices are: it runs until
// stopped, or until released.
class OwnSlice : public TaskSlice {
public:
    explicit OwnSlice(TaskMgr* worker) : TaskSlice(worker) {}
    void run() override
    {
        entered = true;
        while (!stopped && !released)
            QThread::msleep(1);
    }
    void abort() override { stopped = true; }
    std::atomic<bool> entered{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> released{false};
};

// A worker that never runs anything: a handed-over task stays handed over.
class HeldWorkerTest : public ::testing::Test {
protected:
    HeldWorkerTest() : m_abort(&m_worker) { m_abort.initialize(); }
    TaskMgr m_worker;
    TaskAbortMgr m_abort;
    std::shared_ptr<BoxLog> m_log = std::make_shared<BoxLog>();
};

// A worker that runs its tasks.
class RunningWorkerTest : public ::testing::Test {
protected:
    RunningWorkerTest() : m_abort(&m_worker)
    {
        m_worker.init(nullptr);
        m_abort.initialize();
    }
    TaskMgr m_worker;
    TaskAbortMgr m_abort;
    std::shared_ptr<BoxLog> m_log = std::make_shared<BoxLog>();
};

TEST_F(HeldWorkerTest, NoTaskLetsEveryCallerGoOn)
{
    EXPECT_EQ(m_abort.runningTask(), nullptr);
    EXPECT_TRUE(m_abort.abortAll());
    EXPECT_TRUE(m_abort.abortCom(-1));
    EXPECT_TRUE(m_abort.abortCom(7));
    EXPECT_TRUE(m_log->boxes.isEmpty());
}

// The worker announces a task only once it wakes; the hand-over itself must
// already count as running.
TEST_F(HeldWorkerTest, HandedOverTaskCountsAsRunningAtOnce)
{
    TaskSaveFile save(&m_worker);
    ASSERT_TRUE(m_worker.doTask(&save));
    EXPECT_EQ(m_abort.runningTask(), &save);
    answerBox(m_log, "No");
    EXPECT_FALSE(m_abort.abortAll());
    EXPECT_EQ(m_log->boxes, QStringList{kInfo + "Saving file task is in progress, do you want to abort it?"});
}

TEST_F(HeldWorkerTest, NoToTheQuestionKeepsTheTaskRunning)
{
    TaskSaveFile save(&m_worker);
    SliceFixture slice(&m_worker, "sleep 30\n");
    const struct {
        const char* name;
        TaskBase* task;
        QString text;
    } cases[] = {
        {"save", &save, TextMgr::text(Tx582_SavingFileTaskIs)},
        {"slice", &slice.task, TextMgr::text(Tx584_SliceTaskIsIn)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskMgr worker;  // held: the task stays handed over
        TaskAbortMgr abort(&worker);
        abort.initialize();
        ASSERT_TRUE(worker.doTask(c.task));
        m_log->boxes.clear();
        answerBox(m_log, "No");
        EXPECT_FALSE(abort.abortAll());
        EXPECT_EQ(m_log->boxes, QStringList{kInfo + c.text});
        EXPECT_TRUE(worker.isBusy());
        EXPECT_EQ(abort.runningTask(), c.task);
    }
}

TEST_F(HeldWorkerTest, FirmwareWriteRefusesEveryDisconnectionAndTheClose)
{
    TaskFirmware firmware(&m_worker);
    ASSERT_TRUE(m_worker.doTask(&firmware));
    const QString busy = kInfo + "Update firmware task is in progress, pending...";
    for (int id : {-1, 0, 3}) {
        SCOPED_TRACE(id);
        m_log->boxes.clear();
        answerBox(m_log, "OK");
        EXPECT_FALSE(m_abort.abortCom(id));
        EXPECT_EQ(m_log->boxes, QStringList{busy});
    }
    m_log->boxes.clear();
    answerBox(m_log, "OK");
    EXPECT_FALSE(m_abort.abortAll());
    EXPECT_EQ(m_log->boxes, QStringList{busy});
}

TEST_F(RunningWorkerTest, YesStopsASliceAndWaitsForItsEnd)
{
    SliceFixture slice(&m_worker, "sleep 30\n");
    SignalLog log(m_worker);
    ASSERT_TRUE(m_worker.doTask(&slice.task));
    ASSERT_TRUE(abortWaitFor([&log] { return log.lines.filter("updated").size() >= 2; }));
    answerBox(m_log, "Yes");
    EXPECT_TRUE(m_abort.abortAll());
    // Back only once the slice has stopped.
    EXPECT_FALSE(m_worker.isBusy());
    EXPECT_EQ(m_log->boxes, QStringList{kInfo + TextMgr::text(Tx584_SliceTaskIsIn)});
    ASSERT_TRUE(log.waitStops(1));
    EXPECT_TRUE(log.lines.contains("aborted"));
    EXPECT_TRUE(log.lines.filter("errored").isEmpty());
    EXPECT_EQ(m_abort.runningTask(), nullptr);
}

// Whatever its class, a slice counts as one, as everywhere else in the window:
// the user is asked, and a Yes stops it.
TEST_F(RunningWorkerTest, SliceOfADerivedClassIsAskedAboutAndStoppedOnYes)
{
    OwnSlice slice(&m_worker);
    ASSERT_TRUE(m_worker.doTask(&slice));
    ASSERT_TRUE(abortWaitFor([&slice] { return slice.entered.load(); }));
    // Only bounds a run that asks nothing and waits for the slice to end by itself.
    QTimer release;
    release.setSingleShot(true);
    QObject::connect(&release, &QTimer::timeout, [&slice] { slice.released = true; });
    release.start(5000);
    answerBox(m_log, "Yes");
    EXPECT_TRUE(m_abort.abortAll());
    EXPECT_EQ(m_log->boxes, QStringList{kInfo + TextMgr::text(Tx584_SliceTaskIsIn)});
    EXPECT_TRUE(slice.stopped);
    EXPECT_FALSE(m_worker.isBusy());
}

// A load, repair or cut cannot be stopped: the caller meets an idle worker.
TEST_F(RunningWorkerTest, TaskThatCannotBeAskedAboutIsWaitedFor)
{
    std::atomic<bool> ended{false};
    FnTask load(&m_worker, [&ended](FnTask&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // pacing: a load that takes a while
        ended = true;
    });
    ASSERT_TRUE(m_worker.doTask(&load));
    EXPECT_TRUE(m_abort.abortAll());
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m_worker.isBusy());
    EXPECT_FALSE(load.abortRequested);
    EXPECT_TRUE(m_log->boxes.isEmpty());
}

// The slice asked about ends while the question is open and another task
// starts: a Yes stops nothing, and the caller still meets an idle worker.
TEST_F(RunningWorkerTest, TaskEndingWhileTheQuestionIsOpenIsNotReplacedByTheNext)
{
    SliceFixture slice(&m_worker, "sleep 1\nexit 3\n");
    std::atomic<bool> nextEnded{false};
    FnTask next(&m_worker, [&nextEnded](FnTask&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));  // pacing: a task that takes a while
        nextEnded = true;
    });
    next.abortable = true;
    SignalLog log(m_worker);
    ASSERT_TRUE(m_worker.doTask(&slice.task));
    ASSERT_TRUE(abortWaitFor([&log] { return log.lines.contains("started"); }));
    TaskMgr* worker = &m_worker;
    answerBox(m_log, "Yes", [worker, &next, &log]() {
        abortWaitFor([&log] { return log.stops >= 1; });
        worker->doTask(&next);
        abortWaitFor([&next] { return next.runs > 0; });
    });
    EXPECT_TRUE(m_abort.abortAll());
    EXPECT_EQ(m_log->boxes, QStringList{kInfo + TextMgr::text(Tx584_SliceTaskIsIn)});
    EXPECT_EQ(next.runs, 1);
    EXPECT_FALSE(next.abortRequested);
    EXPECT_TRUE(nextEnded);
    EXPECT_FALSE(m_worker.isBusy());
}

}  // namespace
