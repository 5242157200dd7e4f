#include "back/tasks/SliceRun.h"

#include "back/base/TaskMgr.h"
#include "back/tasks/TaskSlice.h"

SliceRun::SliceRun() : SliceRun(Singleton<TaskMgr>::instance()) {}

SliceRun::SliceRun(TaskMgr* worker) : m_worker(worker), m_task(std::make_unique<TaskSlice>(worker))
{
    // A task is alive while the worker is busy with it: a run handed over
    // before this object existed still counts.
    m_handedSlice = worker->isBusy() && isSlice(worker->currentTask());
    // Direct: the state follows the worker in the order of its signals, on the
    // thread that emits them.
    connect(worker, &TaskMgr::taskHandedOver, this, &SliceRun::onHandedOver, Qt::DirectConnection);
    connect(worker, &TaskMgr::taskStarted, this, &SliceRun::onStarted, Qt::DirectConnection);
    connect(worker, &TaskMgr::taskFinished, this, &SliceRun::onFinished, Qt::DirectConnection);
    connect(worker, &TaskMgr::taskStoped, this, &SliceRun::onStopped, Qt::DirectConnection);
}

SliceRun::~SliceRun() = default;

bool SliceRun::start()
{
    return m_worker->doTask(m_task.get());
}

bool SliceRun::running() const
{
    // A stopped worker reads busy (its stop wakes it that way) but runs nothing.
    return m_handedSlice && m_worker->isBusy() && m_worker->isRunning();
}

bool SliceRun::isSlice(const TaskBase* task)
{
    return dynamic_cast<const TaskSlice*>(task) != nullptr;
}

void SliceRun::onHandedOver(TaskBase* task)
{
    m_handedSlice = isSlice(task);
}

void SliceRun::onStarted(TaskBase* task)
{
    if (!isSlice(task))
        return;
    m_inRun = true;
    emit started();
}

void SliceRun::onFinished(TaskBase* task)
{
    if (task == m_task.get())
        emit completed();
}

void SliceRun::onStopped(TaskBase*)
{
    // One task runs at a time: whatever stops, the slice before it is over.
    if (m_inRun.exchange(false))
        emit finished();
}
