/*
 * Drives the worker loop. doTask, on the GUI thread, stores the task and raises the busy event.
 * run(), on the worker, waits for that event and passes the task to runOne. runOne connects the
 * task's signals to this object's slots, maps escaped exceptions to codes 1 to 3, clears busy,
 * then emits the closing signals. init must come before any doTask. exit sets the stop flag and
 * raises busy, so the loop wakes once more and ends.
 */
#include "back/base/TaskMgr.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <limits>
#include <new>

#include "back/base/TextMgr.h"

TaskMgr::TaskMgr() = default;

TaskMgr::~TaskMgr()
{
    // A negative wait means exit() joins without a time limit.
    if (isRunning())
        exit(-1);
    delete m_context;
    delete m_surface;
}

void TaskMgr::init(QOpenGLContext* share)
{
    m_stop = false;
    qRegisterMetaType<TaskError>("TaskError");
    qRegisterMetaType<TaskStatus>("TaskStatus");
    // Task signals then reach the slots directly, on the worker thread.
    moveToThread(this);

    if (share) {
        // A surface of the worker's own: the view's window stays the view's.
        m_surface = new QOffscreenSurface;
        m_surface->setFormat(share->format());
        m_surface->create();
        m_context = new QOpenGLContext;
        m_context->setFormat(share->format());
        m_context->setShareContext(share);
        // On failure only the context is dropped, so the thread still starts and tasks run without
        // a current context.
        if (!m_surface->isValid() || !m_context->create()) {
            delete m_context;
            m_context = nullptr;
        }
    }
    if (m_context) {
        // The context must belong to the worker thread before start, so that run() may make it
        // current there.
        m_context->moveToThread(this);
        start(QThread::InheritPriority);
        m_contextReady.waitTrue(std::numeric_limits<unsigned long>::max());
    } else {
        start(QThread::InheritPriority);
    }
}

bool TaskMgr::doTask(TaskBase* task)
{
    // Only the GUI thread sets busy, so the test and the set cannot be split.
    if (m_stop || m_busy.get())
        return false;
    // The task is stored before busy is raised, so the woken worker reads this task and not the
    // previous one.
    m_task = task;
    emit taskHandedOver(task);
    m_busy.set(true);
    return true;
}

TaskBase* TaskMgr::currentTask() const
{
    return m_task;
}

void TaskMgr::abortTask()
{
    TaskBase* task = m_task;
    if (isBusy() && task && task->canAbort())
        task->abort();
}

bool TaskMgr::canAbortTask()
{
    TaskBase* task = m_task;
    return isBusy() && task && task->canAbort();
}

void TaskMgr::waitTask(unsigned long ms)
{
    if (isBusy())
        m_busy.waitFlse(ms);
}

bool TaskMgr::exit(int ms)
{
    m_stop = true;
    // Together with the stop flag, the woken loop leaves after its wait instead of running a task.
    m_busy.set(true);  // wakes an idle worker
    if (ms < 0)
        return wait();
    return wait(QDeadlineTimer(qint64(ms)));
}

void TaskMgr::onTaskAborted()
{
    m_aborted = true;
}

void TaskMgr::onTaskErrored(TaskError error)
{
    m_errorCode = error.code;
    m_errorText = error.message;
}

void TaskMgr::onTaskUpdated(TaskStatus status)
{
    emit taskUpdated(m_task, status);
}

void TaskMgr::run()
{
    if (m_context) {
        m_context->makeCurrent(m_surface);
        m_contextReady.set(true);
    }
    while (!m_stop) {
        // Loops inside until busy holds: a stale wake-up runs nothing.
        m_busy.waitTrue(std::numeric_limits<unsigned long>::max());
        if (m_stop)
            break;
        runOne(m_task);
    }
    if (m_context)
        m_context->doneCurrent();
}

void TaskMgr::runOne(TaskBase* task)
{
    emit taskStarted(task);
    // Reset for each run, so an abort or error of the previous task is not reported again.
    m_aborted = false;
    m_errorCode = 0;
    m_errorText = QString("");

    connect(task, &TaskBase::aborted, this, &TaskMgr::onTaskAborted);
    connect(task, &TaskBase::errored, this, &TaskMgr::onTaskErrored);
    connect(task, &TaskBase::updated, this, &TaskMgr::onTaskUpdated);
    try {
        task->run();
    } catch (const std::bad_alloc&) {
        m_errorCode = 3;
        m_errorText = TextMgr::text(Tx642_OutOfMemoryYou);
    } catch (const std::exception& e) {
        m_errorCode = 2;
        m_errorText = QString::fromUtf8(e.what());
    } catch (...) {
        m_errorCode = 1;
        m_errorText = TextMgr::text(Tx672_UnknownError);
    }
    // Cuts the links again, so the next run's connect does not double them and a task's signals
    // outside a run reach no slot.
    disconnect(task, nullptr, this, nullptr);
    m_busy.set(false);

    // An abort wins over an error: a task that emits errored and then aborted ends with
    // taskAborted.
    if (m_aborted)
        emit taskAborted(task);
    else if (m_errorCode != 0)
        emit taskErrored(task, TaskError{m_errorCode, m_errorText});
    else
        emit taskFinished(task);
    emit taskStoped(task);
}
