#ifndef APP_TASKBASE_H
#define APP_TASKBASE_H

#include <QMetaType>
#include <QObject>
#include <QString>

class TaskMgr;

// Progress of a task's current step: percent 0 to 100; -1 announces a new step.
struct TaskStatus {
    int progress = 0;
    QString text;
};

// Why a run failed: 1 to 3 for exceptions that escaped the task (1 unknown,
// 2 std::exception, 3 out of memory), 4 to 11 set by the tasks themselves.
struct TaskError {
    int code = 0;
    QString message;
};

Q_DECLARE_METATYPE(TaskStatus)
Q_DECLARE_METATYPE(TaskError)

// One kind of long job, run on TaskMgr's worker thread one at a time. Task
// objects live for the whole run and are handed over again for every job; their
// arguments are set on the GUI thread before the hand-over.
class TaskBase : public QObject {
    Q_OBJECT
public:
    // Lives in the worker thread of Singleton<TaskMgr>.
    TaskBase();
    // Lives in the given worker's thread (a worker other than the application's).
    explicit TaskBase(TaskMgr* worker);

    // Called from the GUI thread while run() works: must be thread-safe.
    virtual void abort() {}
    virtual bool canAbort() { return false; }
    // Loads or changes models (New Project is refused meanwhile).
    virtual bool isModelTask() { return false; }
    virtual QString description() = 0;
    // Reports failure by emitting errored() and returning normally.
    virtual void run() = 0;

    // The plain progress callback of library calls: percent, the task itself.
    static void updateCall(int percent, void* task);

signals:
    void aborted();
    void errored(TaskError error);
    void updated(TaskStatus status);
};

#endif
