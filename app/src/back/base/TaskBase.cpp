/*
 * Gives each task the affinity of a worker thread and turns library progress callbacks into
 * updated signals carrying the task's description.
 */
#include "back/base/TaskBase.h"

#include "back/base/TaskMgr.h"

TaskBase::TaskBase() : TaskBase(Singleton<TaskMgr>::instance()) {}

TaskBase::TaskBase(TaskMgr* worker)
{
    moveToThread(worker);
}

void TaskBase::updateCall(int percent, void* task)
{
    auto* self = static_cast<TaskBase*>(task);
    emit self->updated(TaskStatus{percent, self->description()});
}
