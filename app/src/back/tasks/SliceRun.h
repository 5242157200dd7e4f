#ifndef APP_SLICERUN_H
#define APP_SLICERUN_H

#include <QObject>

#include <atomic>
#include <memory>

#include "back/base/Singleton.h"

class TaskBase;
class TaskMgr;
class TaskSlice;

// The one owner of the slice run: holds the window's slice task and is the
// only place that answers "is a slice running?". It follows the worker's
// signals, so any TaskSlice the worker runs counts as a slice (tests hold runs
// of their own), and only its own task's end leaves an output to take over.
class SliceRun : public QObject, public Singleton<SliceRun> {
    Q_OBJECT
public:
    // Follows Singleton<TaskMgr>; tests give a worker of their own.
    SliceRun();
    explicit SliceRun(TaskMgr* worker);
    ~SliceRun() override;

    // The window's slice: set its arguments, then start().
    TaskSlice& task() { return *m_task; }
    // Hands task() over to the worker; false when the worker is busy.
    bool start();
    // From a slice's hand-over until the worker is free again.
    bool running() const;
    // Whether the task is a slice (subclasses too).
    static bool isSlice(const TaskBase* task);

signals:
    // Emitted on the worker's thread: receivers on other threads get them queued.
    void started();
    // The slice that started has ended, however: the worker's next stop ends it.
    void finished();
    // task() ran to its end without error or stop: its output file is there.
    void completed();

private:
    void onHandedOver(TaskBase* task);
    void onStarted(TaskBase* task);
    void onFinished(TaskBase* task);
    void onStopped(TaskBase* task);

    TaskMgr* m_worker;
    std::unique_ptr<TaskSlice> m_task;
    // The task handed over last is a slice; set by each hand-over (GUI thread).
    std::atomic<bool> m_handedSlice{false};
    // Between a slice's start and the worker's next stop (worker thread).
    std::atomic<bool> m_inRun{false};
};

#endif
