// One task hand-over as the user interface sees it: doTask on the GUI thread to
// taskStoped delivered back on the GUI thread, with an empty run().
#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include "back/base/TaskMgr.h"

namespace {

class EmptyTask : public TaskBase {
public:
    explicit EmptyTask(TaskMgr* worker) : TaskBase(worker) {}
    QString description() override { return QString(); }
    void run() override {}
};

void BM_TaskHandOver(benchmark::State& state)
{
    TaskMgr mgr;
    mgr.init(nullptr);
    EmptyTask task(&mgr);
    QEventLoop loop;
    QObject::connect(&mgr, &TaskMgr::taskStoped, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    for (auto _ : state) {
        if (!mgr.doTask(&task)) {
            state.SkipWithError("hand-over refused");
            break;
        }
        loop.exec();
    }
    mgr.exit(1000);
}
BENCHMARK(BM_TaskHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
