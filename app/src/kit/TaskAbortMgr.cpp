#include "kit/TaskAbortMgr.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

#include <typeinfo>

#include "back/base/TaskMgr.h"
#include "back/base/TextMgr.h"
#include "back/core/MainWndAid.h"
#include "back/tasks/FileTasks.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/SliceRun.h"
#include "kit/MsgBox.h"

namespace {

// Exact type, as the running task's kind decides (a subclass is another kind).
template <typename T>
bool isExactly(TaskBase* task)
{
    return task && typeid(*task) == typeid(T);
}

}  // namespace

TaskAbortMgr::TaskAbortMgr() : TaskAbortMgr(Singleton<TaskMgr>::instance()) {}

TaskAbortMgr::TaskAbortMgr(TaskMgr* worker) : m_worker(worker) {}

void TaskAbortMgr::initialize()
{
    // Direct: the pointer follows the worker in the order of its signals, on
    // the thread that emits them.
    connect(m_worker, &TaskMgr::taskHandedOver, this, [this](TaskBase* task) { m_task = task; },
            Qt::DirectConnection);
    connect(m_worker, &TaskMgr::taskStarted, this, [this](TaskBase* task) { m_task = task; },
            Qt::DirectConnection);
    // A stop may come after the next hand-over (busy is cleared first): it
    // clears only its own task.
    connect(m_worker, &TaskMgr::taskStoped, this,
            [this](TaskBase* task) { m_task.compare_exchange_strong(task, nullptr); },
            Qt::DirectConnection);
}

bool TaskAbortMgr::abortAll()
{
    TaskBase* task = m_task;
    if (!task)
        return true;
    if (isExactly<TaskSaveFile>(task))
        return questionAbort(TextMgr::text(Tx582_SavingFileTaskIs));
    if (SliceRun::isSlice(task))
        return questionAbort(TextMgr::text(Tx584_SliceTaskIsIn));
    if (!abortCom(-1))
        return false;
    // A load, repair or cut is let finish: what comes next needs the worker.
    waitIdle();
    return true;
}

bool TaskAbortMgr::questionAbort(const QString& text)
{
    TaskBase* task = m_task;
    if (MsgBox::question(mainWnd(), TextMgr::text(Tx16_Information), text) != QMessageBox::Yes)
        return false;
    // The task may have ended (and another begun) while the question was open.
    if (task && m_task == task && task->canAbort())
        m_worker->abortTask();
    waitIdle();
    return true;
}

bool TaskAbortMgr::abortCom(int connectionId)
{
    Q_UNUSED(connectionId);
    if (!isExactly<TaskFirmware>(m_task))
        return true;
    MsgBox::information(mainWnd(), TextMgr::text(Tx16_Information), TextMgr::text(Tx671_UpdateFirmwareTaskIs));
    return false;
}

void TaskAbortMgr::waitIdle()
{
    while (m_worker->isBusy()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        m_worker->waitTask(20);
    }
}
