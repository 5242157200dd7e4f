#ifndef APP_TASKMGR_H
#define APP_TASKMGR_H

#include <QString>
#include <QThread>

#include <atomic>

#include "back/base/Events.h"
#include "back/base/Singleton.h"
#include "back/base/TaskBase.h"

class QOffscreenSurface;
class QOpenGLContext;

// The worker thread: runs one handed-over task at a time, with its own OpenGL
// context sharing objects with the 3D view's. Signals for one hand-over, all
// emitted on the worker thread: taskStarted, any taskUpdated, exactly one of
// taskAborted / taskErrored (the last error reported) / taskFinished, then
// taskStoped. isBusy() is already false for the closing pair, so their slots
// may hand over the next task.
class TaskMgr : public QThread, public Singleton<TaskMgr> {
    Q_OBJECT
public:
    // Reached through Singleton<TaskMgr>::instance(); tests build their own.
    TaskMgr();
    // Stops and joins a worker that is still running (never happens to the
    // application's own, which lives until the process ends).
    ~TaskMgr() override;

    // Once, from the view: a worker context sharing with share, the view's (null
    // or a failed creation: tasks run without a current context), then starts
    // the thread and waits until the context is current.
    void init(QOpenGLContext* share);
    // False, and nothing else, while busy or after exit().
    bool doTask(TaskBase* task);
    bool isBusy() const { return m_busy.get(); }
    void abortTask();
    bool canAbortTask();
    // Blocks while busy, at most ms milliseconds (ULONG_MAX: no limit).
    void waitTask(unsigned long ms);
    // Stops the worker for good; whether it ended within ms milliseconds.
    bool exit(int ms);

    // The task handed over last (compare its dynamic type while busy).
    TaskBase* currentTask() const;
    // The worker's context; null when there is none (or before init).
    QOpenGLContext* workerContext() const { return m_context; }

signals:
    // Emitted by doTask on the GUI thread, before the worker is woken: the
    // task runs from here on, though taskStarted comes later.
    void taskHandedOver(TaskBase* task);
    void taskStarted(TaskBase* task);
    void taskUpdated(TaskBase* task, TaskStatus status);
    void taskAborted(TaskBase* task);
    void taskErrored(TaskBase* task, TaskError error);
    void taskFinished(TaskBase* task);
    void taskStoped(TaskBase* task);

public slots:
    void onTaskAborted();
    void onTaskErrored(TaskError error);
    void onTaskUpdated(TaskStatus status);

protected:
    void run() override;

private:
    friend struct EventTestAccess;
    void runOne(TaskBase* task);

    // Current on the worker thread for its whole life, on a surface of its own.
    QOpenGLContext* m_context = nullptr;
    QOffscreenSurface* m_surface = nullptr;
    WaitEvent m_contextReady{false};
    DblEvent m_busy{false};
    std::atomic<TaskBase*> m_task{nullptr};
    bool m_aborted = false;
    int m_errorCode = 0;
    QString m_errorText;
    std::atomic<bool> m_stop{false};
};

#endif
