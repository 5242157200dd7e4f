// The G-code preview panels with the 100 MB print (1,100 layers) loaded, each
// beside the scene's own work for the same step (run under Xvfb with
// QT_QPA_PLATFORM=xcb, or offscreen). Every figure stops before the frame the
// change asks for:
// - the layer panel's information update after a load, against the three
//   GraphMgr calls of a layer change alone (layer, height, segment count);
// - one layer step through the slider (layer, height, segment count, both
//   controls), against the same three calls;
// - the legend's layer-height recomputation and the estimate panel's summary;
// - a finished load to every panel updated on the GUI thread (the overlay's
//   switch into the preview and the queued size adjustments included), beside
//   the load's own time.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "BenchGcode.h"
#include "BenchApp.h"
#include "BenchMesh.h"
#include "OverlayMenu.h"
#include "back/base/TaskMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "preview/GInfoWgt.h"
#include "preview/GPreviewDetailWgt.h"
#include "preview/GPreviewWgt.h"
#include "view/GraphicsView.h"

namespace {

// The runs on the big fixtures get five minutes before they count as stalled.
constexpr qint64 kLongMs = 300000;

BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-preview"};
    return dir;
}

struct Fixture {
    QString path;
    bool ready = false;
};

const Fixture& printFile()
{
    static Fixture f = [] {
        Fixture made;
        made.path = QString::fromStdString(scratch().file("print.gcode"));
        {
            PrintWriter w(made.path.toStdString());
            if (!w.ok())
                return made;
            w.write(1100, true);
        }
        made.ready = QFile(made.path).size() > 90 * 1024 * 1024;
        return made;
    }();
    return f;
}

// Loads the print into the scene through the load task (once per process).
bool printLoaded()
{
    static bool loaded = [] {
        if (!printFile().ready)
            return false;
        benchGraph();
        static TaskLoadFile load;
        graph::GTimeParam param;
        DataMgr::getTimeParam(212, param);
        load.setArgs({printFile().path}, param, false);
        return Singleton<TaskMgr>::instance()->doTask(&load) &&
               spinWhile([] { return Singleton<TaskMgr>::instance()->isBusy(); }, kLongMs) &&
               benchGraph()->getGcodeLayerCnt() == 1100;
    }();
    if (loaded)
        QCoreApplication::processEvents();
    return loaded;
}

// The three scene calls of a layer change.
unsigned sceneLayerStep(int layer)
{
    GraphMgr* g = benchGraph();
    g->setGcodeCurLayer(layer);
    benchmark::DoNotOptimize(g->getGcodeCurHeight());
    return g->getGcodeCurrentLayerPathCount();
}

struct Panels {
    QWidget host;
    GPreviewWgt* layers;
    GPreviewDetailWgt* legend;
    GInfoWgt* info;
    Panels()
    {
        host.resize(1200, 800);
        layers = new GPreviewWgt(&host);
        legend = new GPreviewDetailWgt(&host);
        info = new GInfoWgt(&host);
        host.show();
        QCoreApplication::processEvents();
    }
};

void BM_SceneLayerCallsAlone(benchmark::State& state)
{
    if (!printLoaded()) {
        state.SkipWithError("print not loaded");
        return;
    }
    int layer = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sceneLayerStep(layer));
        layer = layer % 1100 + 1;
    }
    sceneLayerStep(1100);
}
BENCHMARK(BM_SceneLayerCallsAlone)->Unit(benchmark::kMicrosecond);

void BM_LayerPanelInformationUpdate(benchmark::State& state)
{
    if (!printLoaded()) {
        state.SkipWithError("print not loaded");
        return;
    }
    Panels panels;
    for (auto _ : state)
        panels.layers->updateInfo();
    state.counters["layers"] = panels.layers->layerSlider()->maximum();
}
BENCHMARK(BM_LayerPanelInformationUpdate)->Unit(benchmark::kMicrosecond);

void BM_LayerPanelStep(benchmark::State& state)
{
    if (!printLoaded()) {
        state.SkipWithError("print not loaded");
        return;
    }
    Panels panels;
    panels.layers->updateInfo();
    QSlider* slider = panels.layers->layerSlider();
    int layer = 1;
    for (auto _ : state) {
        slider->setValue(layer);
        layer = layer % 1100 + 1;
    }
    state.counters["segments"] = panels.layers->stepSlider()->maximum();
}
BENCHMARK(BM_LayerPanelStep)->Unit(benchmark::kMicrosecond);

void BM_LegendHeightRecomputation(benchmark::State& state)
{
    if (!printLoaded()) {
        state.SkipWithError("print not loaded");
        return;
    }
    Panels panels;
    for (auto _ : state)
        panels.legend->onGcodeShowModeChanged(graph::GcodeRenderMode(2));
}
BENCHMARK(BM_LegendHeightRecomputation)->Unit(benchmark::kMicrosecond);

void BM_EstimateSummaryUpdate(benchmark::State& state)
{
    if (!printLoaded()) {
        state.SkipWithError("print not loaded");
        return;
    }
    Panels panels;
    for (auto _ : state)
        panels.info->updateWidgets();
}
BENCHMARK(BM_EstimateSummaryUpdate)->Unit(benchmark::kMicrosecond);

// From taskFinished reaching the GUI thread to its last receiver and the
// queued calls it caused; the load itself (hand-over to taskFinished) is the
// counter "load_ms".
void BM_FinishedLoadToAllPanelsUpdated(benchmark::State& state)
{
    if (!printFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    benchGraph();
    TaskMgr* tasks = Singleton<TaskMgr>::instance();
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    QElapsedTimer clock;
    qint64 finishedAt = -1;
    // Connected before the overlay's panels: the first receiver.
    QObject first;
    QObject::connect(tasks, &TaskMgr::taskFinished, &first, [&](TaskBase*) { finishedAt = clock.nsecsElapsed(); });
    auto overlay = std::make_unique<OverlayMenu>();
    overlay->resize(1200, 800);
    overlay->show();
    QCoreApplication::processEvents();
    bool drained = false;
    QObject last;
    QObject::connect(tasks, &TaskMgr::taskFinished, &last, [&](TaskBase*) {
        // Behind the size adjustments the panels queued meanwhile.
        QMetaObject::invokeMethod(&last, [&] { drained = true; }, Qt::QueuedConnection);
    });
    TaskLoadFile load;
    graph::GTimeParam param;
    DataMgr::getTimeParam(212, param);
    // No 3D frame meanwhile: the first frame of the print builds its drawing
    // data, which is the view's work, not the panels'.
    benchView()->hide();
    QCoreApplication::processEvents();
    double loadMs = 0, panelMs = 0;
    int runs = 0;
    for (auto _ : state) {
        ui->setUiMode(UiModeModel, nullptr);  // drops the preview; the load enters it again
        QCoreApplication::processEvents();
        finishedAt = -1;
        drained = false;
        load.setArgs({printFile().path}, param, false);
        clock.start();
        if (!tasks->doTask(&load) || !spinWhile([&] { return !drained; }, kLongMs)) {
            state.SkipWithError("load failed");
            break;
        }
        const qint64 end = clock.nsecsElapsed();
        state.SetIterationTime(double(end - finishedAt) * 1e-9);
        loadMs += double(finishedAt) * 1e-6;
        panelMs += double(end - finishedAt) * 1e-6;
        ++runs;
        spinWhile([tasks] { return tasks->isBusy(); }, kLongMs);
    }
    if (runs) {
        state.counters["load_ms"] = loadMs / runs;
        state.counters["panels_ms"] = panelMs / runs;
    }
    ui->setUiMode(UiModeModel, nullptr);
    benchView()->show();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_FinishedLoadToAllPanelsUpdated)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
