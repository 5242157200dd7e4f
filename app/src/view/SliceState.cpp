#include "view/SliceState.h"

#include "back/base/TaskMgr.h"

bool isSliceRunning()
{
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    if (!tasks->isBusy())
        return false;
    // By the class name, so the view does not build against the slicing code.
    const TaskBase* task = tasks->currentTask();
    return task && task->inherits("TaskSlice");
}
