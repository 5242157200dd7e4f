// The main window's menus and action state, the status bar during a long
// load, the slicing task beside the slice manager alone, and the programmer's
// progress parser. Run alone (--benchmark_filter=Window|TaskSlice|Avrdude):
// the window owns the process's one 3D view. Under Xvfb with
// QT_QPA_PLATFORM=xcb, or offscreen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "BenchApp.h"
#include "BenchMesh.h"
#include "ConfigParser.h"
#include "GraphFactory.h"
#include "MainWindow.h"
#include "ModelManager.h"
#include "OverlayMenu.h"
#include "Simple3DObject.h"
#include "StatusBar.h"
#include "back/base/TaskMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/tasks/SliceMgr.h"
#include "back/tasks/PrinterTasks.h"
#include "back/tasks/TaskSlice.h"
#include "files/LoadDlgMgr.h"

namespace {

BenchScratchDir& scratch()
{
    // A function-local static, so the directory object is built on first use and then shared by
    // every fixture in this file.
    static BenchScratchDir dir{"app-window"};
    return dir;
}

GraphMgr* graphMgr()
{
    // Called only for its effect: the window exists before the graph manager singleton is handed
    // back, so callers never reach the manager without it.
    benchWindow();
    return Singleton<GraphMgr>::instance();
}

// Runs the event loop (sleeping while nothing comes) until the worker's
// next taskStoped reaches this thread; false after two minutes.
bool waitStop(TaskMgr* worker)
{
    QEventLoop loop;
    bool stopped = false;
    // The lambda captures locals by reference. It is safe because the connection's context is the
    // loop itself, so the connection is dropped when the loop is destroyed on return.
    QObject::connect(worker, &TaskMgr::taskStoped, &loop, [&loop, &stopped](TaskBase*) {
        stopped = true;
        loop.quit();
    });
    // After 120000 ms (two minutes) the loop quits without setting stopped, which is how a stalled
    // worker yields false.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return stopped;
}

// A sphere of about a million triangles standing on the plate.
const std::string& sphereFile()
{
    // An immediately invoked lambda in a static initialiser: the sphere is built and written once
    // per process, and the path is empty if the write failed, which callers test.
    static const std::string path = [] {
        std::shared_ptr<zqmesh::Mesh> sphere = zqmesh::Simple3DObject::makeSphere(40.0f, 1000, 501);
        for (auto& v : sphere->m_vertices)
            v.z += 40.0f;
        // The vertices were moved in place, so the box is recomputed afterwards; without this it
        // would still describe the unmoved sphere.
        sphere->updateBoundingBox();
        const std::string p = scratch().file("sphere.stl");
        return saveBenchStl(p, sphere, true) ? p : std::string();
    }();
    return path;
}

void BM_WindowMenuSetupAndTranslate(benchmark::State& state)
{
    MainWindow* w = benchWindow();
    for (auto _ : state) {
        // Each iteration rebuilds the whole menu bar and then retranslates it, over a fixed 20
        // iterations.
        w->setupMenuBar();
        w->translate();
    }
}
BENCHMARK(BM_WindowMenuSetupAndTranslate)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowTranslate(benchmark::State& state)
{
    MainWindow* w = benchWindow();
    // Translation alone, without the rebuild, so the two figures can be set side by side.
    for (auto _ : state)
        w->translate();
}
BENCHMARK(BM_WindowTranslate)->Unit(benchmark::kMillisecond);

// 1,000 picked copies of a cube, made once.
bool thousandPicked()
{
    // Computed once: if any step fails, false is cached and every later call of the benchmark
    // skips.
    static const bool ready = [] {
        GraphMgr* graph = graphMgr();
        QFile cube(QString::fromStdString(scratch().file("cube.stl")));
        if (!saveBenchStl(cube.fileName().toStdString(), zqmesh::Simple3DObject::makeCube(5.0f), true))
            return false;
        // The loaded file must also settle before any picking, or the cube may not be in the graph
        // yet.
        if (!Singleton<LoadDlgMgr>::instance()->loadFile(cube.fileName()) || !settle())
            return false;
        graph->pickAll();
        // One picked cube plus 999 duplicates gives 1 + 999 = 1,000 models.
        graph->duplicatePickedModel(999);
        // Picked again so all 1,000 count, whichever models the duplication left picked.
        graph->pickAll();
        // Lets queued signals from the duplication reach their receivers before the count is read.
        QCoreApplication::processEvents();
        return graph->getPickedModelCnt() == 1000;
    }();
    return ready;
}

void BM_WindowHandlers1000Picked(benchmark::State& state)
{
    if (!thousandPicked()) {
        state.SkipWithError("no 1,000 picked models");
        return;
    }
    MainWindow* w = benchWindow();
    // The argument indexes this array: 0 calls updateModelEditEnabled, 1 calls
    // onPickedModelChanged, 2 calls onProjStateUpdated, in the order ArgName lists them.
    const std::function<void()> handlers[] = {[w] { w->updateModelEditEnabled(); },
                                              [w] { w->onPickedModelChanged(); },
                                              [w] { w->onProjStateUpdated(); }};
    const std::function<void()>& handler = handlers[state.range(0)];
    for (auto _ : state)
        handler();
}
BENCHMARK(BM_WindowHandlers1000Picked)
    ->Arg(0)->Arg(1)->Arg(2)->ArgName("updateModelEdit|pickedModel|projState")
    ->Unit(benchmark::kMicrosecond);

// The load from LoadDlgMgr::loadFile to the run's taskStoped on the GUI thread,
// the status bar following it or disconnected, in turns; the best of each.
void BM_WindowLoad1MStatusBar(benchmark::State& state)
{
    const QString path = QString::fromStdString(sphereFile());
    if (path.isEmpty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    StatusBar* bar = benchWindow()->overlay()->statusBar();
    // Each run starts from a new project with an empty undo stack, so the previous load's models
    // and undo entries do not add to the next one. It returns milliseconds, or -1 if the load did
    // not start or did not stop in time.
    auto loadOnce = [&]() {
        graphMgr()->newProj();
        graphMgr()->clearUndoStack();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        if (!Singleton<LoadDlgMgr>::instance()->loadFile(path) || !waitStop(tasks))
            return -1.0;
        return double(clock.nsecsElapsed()) / 1e6;
    };
    // Both start at the largest double so the first min() takes the first measured value; after
    // that each keeps only the best run.
    double shown = std::numeric_limits<double>::max(), off = shown;
    for (auto _ : state) {
        shown = std::min(shown, loadOnce());
        // Removes every connection from the task manager to the status bar, so the second run
        // loads with the bar not following.
        QObject::disconnect(tasks, nullptr, bar, nullptr);
        off = std::min(off, loadOnce());
        // The four slots are reconnected here, so the next iteration's first run again has the bar
        // following the load.
        QObject::connect(tasks, &TaskMgr::taskErrored, bar, &StatusBar::onTaskErrored);
        QObject::connect(tasks, &TaskMgr::taskStarted, bar, &StatusBar::onTaskStarted);
        QObject::connect(tasks, &TaskMgr::taskStoped, bar, &StatusBar::onTaskStoped);
        QObject::connect(tasks, &TaskMgr::taskUpdated, bar, &StatusBar::onTaskUpdated);
    }
    state.counters["shown_ms"] = shown;
    state.counters["disconnected_ms"] = off;
    // Above 1 means following the load costs time; for example, 1200 ms shown against 1000 ms
    // disconnected gives 1.2.
    state.counters["ratio"] = shown / off;
}
// Real time, because the load runs on other threads and through the event loop, not on this
// thread's CPU alone.
BENCHMARK(BM_WindowLoad1MStatusBar)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// The slicing task on a worker of its own, from the hand-over to its stop on
// this thread, against SliceMgr::slice called directly, in turns.
void BM_TaskSliceBesideSliceMgr1M(benchmark::State& state)
{
    if (sphereFile().empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    graph::ModelPtrs models;
    {
        // The factory and its model manager live only for the load; the loaded models stay in
        // models after the manager is deleted.
        graph::GraphFactory factory;
        graph::ModelManager* manager = factory.createModelManager();
        bool hasError = false;
        manager->loadModel(models, hasError, QString::fromStdString(sphereFile()), nullptr, nullptr);
        factory.deleteModelManager(manager);
    }
    if (models.size() != 1) {
        state.SkipWithError("model not loaded");
        return;
    }
    engine::SliceProfile profile;
    profile.enginePath = DEZEDURI_EXE;
    profile.configPath = DEZEDURI_DEFAULT_CONFIG;
    profile.tempDir = QString::fromStdString(scratch().file("slice-tmp"));
    // Fills profile.config with the parser's defaults before any slice uses it.
    dezeduri::ConfigParser::set_default(profile.config);
    graph::GTimeParam timeParam;
    // A static worker and task: initialised once and reused by every run of this benchmark, with
    // started guarding init().
    static TaskMgr worker;
    static bool started = false;
    if (!started) {
        worker.init(nullptr);
        started = true;
    }
    static TaskSlice task(&worker);
    int run = 0;
    // Each call gives a new name (out0.gx, out1.gx, and so on) and removes any old file of that
    // name. It is called twice per iteration, once for each path.
    auto output = [&run]() {
        const QString p = QString::fromStdString(scratch().file("out" + std::to_string(run++) + ".gx"));
        QFile::remove(p);
        return p;
    };
    double viaTask = std::numeric_limits<double>::max(), direct = viaTask;
    bool failed = false;
    for (auto _ : state) {
        // The error connection dies with this object at the end of each iteration, so connections
        // do not pile up across iterations.
        QObject context;
        QObject::connect(&worker, &TaskMgr::taskErrored, &context, [&failed](TaskBase*, TaskError) { failed = true; });
        task.setArgs(models, profile, timeParam, output(), nullptr, nullptr);
        QElapsedTimer clock;
        clock.start();
        worker.doTask(&task);
        // A timeout or an error signal marks the run failed, and the || keeps an earlier failure.
        failed = !waitStop(&worker) || failed;
        viaTask = std::min(viaTask, double(clock.nsecsElapsed()) / 1e6);

        QString out = output();
        clock.restart();
        // A nonzero return from the direct slice counts as a failure too.
        failed = Singleton<SliceMgr>::instance()->slice(models, profile, timeParam, nullptr, nullptr, out, nullptr,
                                                         nullptr) != 0 || failed;
        direct = std::min(direct, double(clock.nsecsElapsed()) / 1e6);
    }
    // The failure is reported only after the loop; the counters are still written below.
    if (failed)
        state.SkipWithError("a slice failed");
    state.counters["task_ms"] = viaTask;
    state.counters["direct_ms"] = direct;
    state.counters["ratio"] = viaTask / direct;
}
BENCHMARK(BM_TaskSliceBesideSliceMgr1M)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

// 10 MB of programmer output in 4 KB pieces, a progress mark every 40 characters.
void BM_ParseAvrdudeProgress10MB(benchmark::State& state)
{
    static TaskMgr idle;  // never started: the progress reaches no one
    TaskFirmware task(&idle);
    QString piece;
    for (int i = 0; i < 4096; ++i)
        piece += i % 40 == 0 ? QChar('#') : QChar("avrdude: writing flash "[i % 23]);
    // 10 MiB / 4 KiB = 2,560 pieces per iteration.
    const int pieces = 10 * 1024 * 1024 / 4096;
    for (auto _ : state) {
        // setArgs is called at the start of each iteration, so every pass parses from the same
        // task arguments.
        task.setArgs("fw.hex", 0, "/dev/ttyACM0");
        for (int i = 0; i < pieces; ++i)
            benchmark::DoNotOptimize(task.parseAvrdudeProgress(piece));
    }
    // Characters are counted as bytes: 2,560 × 4,096 = 10 MiB per iteration.
    state.SetBytesProcessed(state.iterations() * int64_t(pieces) * 4096);
}
BENCHMARK(BM_ParseAvrdudeProgress10MB)->Unit(benchmark::kMillisecond);

}  // namespace
