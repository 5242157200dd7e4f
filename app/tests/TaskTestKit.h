#ifndef APP_TESTS_TASKTESTKIT_H
#define APP_TESTS_TASKTESTKIT_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

#include "FileSizeLimit.h"
#include "back/base/TaskMgr.h"

// A task whose work is given by the test.
class FnTask : public TaskBase {
public:
    explicit FnTask(TaskMgr* worker, std::function<void(FnTask&)> work = {})
        : TaskBase(worker), m_work(std::move(work))
    {
    }
    QString description() override { return "test task"; }
    void run() override
    {
        ++runs;
        if (m_work)
            m_work(*this);
    }
    bool canAbort() override { return abortable; }
    void abort() override { abortRequested = true; }

    // Signals of the task itself, for work functions.
    void reportError(int code, const QString& text) { emit errored(TaskError{code, text}); }
    void reportAborted() { emit aborted(); }
    void reportProgress(int percent) { emit updated(TaskStatus{percent, "step"}); }

    std::atomic<int> runs{0};
    std::atomic<bool> abortable{false};
    std::atomic<bool> abortRequested{false};

private:
    std::function<void(FnTask&)> m_work;
};

// Records a worker's signals as they reach the GUI thread (queued), as text.
class SignalLog : public QObject {
public:
    explicit SignalLog(TaskMgr& mgr)
    {
        connect(&mgr, &TaskMgr::taskStarted, this, [this](TaskBase*) { lines << "started"; });
        connect(&mgr, &TaskMgr::taskUpdated, this, [this](TaskBase*, TaskStatus s) {
            lines << QStringLiteral("updated %1 %2").arg(s.progress).arg(s.text);
        });
        connect(&mgr, &TaskMgr::taskAborted, this, [this](TaskBase*) { lines << "aborted"; });
        connect(&mgr, &TaskMgr::taskErrored, this, [this](TaskBase*, TaskError e) {
            lines << QStringLiteral("errored %1 %2").arg(e.code).arg(e.message);
        });
        connect(&mgr, &TaskMgr::taskFinished, this, [this](TaskBase*) { lines << "finished"; });
        connect(&mgr, &TaskMgr::taskStoped, this, [this](TaskBase*) {
            lines << "stoped";
            ++stops;
        });
    }
    // Processes events until n stops have arrived or the time is up.
    bool waitStops(int n, int ms = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (stops < n && timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return stops >= n;
    }

    QStringList lines;
    int stops = 0;
};

// While it lives, every task of the worker meets a disk that takes at most
// `bytes` of any one file: a stand-in for a full disk that needs no file system
// of its own. The limit holds from each task's start to its stop, on the
// worker, so the test's and the window's own files are not cut.
class WorkerFileSizeLimit {
public:
    WorkerFileSizeLimit(TaskMgr& mgr, rlim_t bytes)
    {
        QObject::connect(
            &mgr, &TaskMgr::taskStarted, &m_context,
            [this, bytes](TaskBase*) { m_limit = std::make_unique<FileSizeLimit>(bytes); }, Qt::DirectConnection);
        QObject::connect(
            &mgr, &TaskMgr::taskStoped, &m_context, [this](TaskBase*) { m_limit.reset(); }, Qt::DirectConnection);
    }

private:
    QObject m_context;
    std::unique_ptr<FileSizeLimit> m_limit;
};

#endif
