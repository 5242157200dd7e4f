#ifndef APP_TASKABORTMGR_H
#define APP_TASKABORTMGR_H

#include <QObject>
#include <QString>

#include <atomic>

#include "back/base/Singleton.h"

class TaskBase;
class TaskMgr;

// Answers whether the running task may be interrupted now: asks about a
// running save or slice (and stops a slice on request), refuses while printer
// firmware is written, and waits for whatever it lets go on, so the caller
// meets an idle worker.
class TaskAbortMgr : public QObject, public Singleton<TaskAbortMgr> {
    Q_OBJECT
public:
    // The application's worker (Singleton<TaskMgr>); tests give their own.
    TaskAbortMgr();
    explicit TaskAbortMgr(TaskMgr* worker);

    // Once: follows the worker's hand-overs, starts and stops.
    void initialize();
    // The task handed over last while it runs; null when the worker is idle.
    TaskBase* runningTask() const { return m_task.load(); }
    // Asks over the main window; on Yes stops the task when it is still the
    // one asked about and can be stopped, then waits until the worker is idle.
    bool questionAbort(const QString& text);

public slots:
    // True when the caller may go on: no task, or one the user let be
    // interrupted or waited for; false when declined or firmware is written.
    bool abortAll();
    // False, after telling the user, while a firmware task runs (for any
    // connection); true otherwise.
    bool abortCom(int connectionId);

private:
    // Returns once the worker is idle; meanwhile the window repaints (the
    // status bar shows the task) and user input is held back.
    void waitIdle();

    TaskMgr* m_worker;
    // Written on the worker thread (start, stop) and by doTask on the GUI
    // thread; read on the GUI thread.
    std::atomic<TaskBase*> m_task{nullptr};
};

#endif
