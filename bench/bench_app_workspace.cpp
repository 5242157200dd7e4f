// The workspace's input and hand-overs, each beside the scene library's own time
// for the same work (run under Xvfb with QT_QPA_PLATFORM=xcb, or offscreen):
// - hover: mouse moves over a 1M-triangle model through the view, hover already
//   set, with the frames they ask for, against SceneManager::pointPick alone;
//   the counter "redraws" is the number of repaints asked for per move;
// - a drag step of the picked 1M-triangle model through the view with its
//   repaint, against the edit manager's step plus one repaint;
// - the context menu opened with 1,000 models picked;
// - a 100 MB G-code file from TaskLoadFile's hand-over to gcodeLoaded, against
//   ModelManager::loadGcode alone;
// - a 1M-triangle sphere with 300 holes through LoadDlgMgr::repairModels to
//   modelRepaired, against repairMesh plus updateMesh;
// - entering support editing with the 1M-triangle relief: the overlay shows
//   the support panel and the height slider builds its range.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QSlider>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <set>

#include "BenchGcode.h"
#include "BenchApp.h"
#include "BenchMesh.h"
#include "EditManager.h"
#include "GraphFactory.h"
#include "ModelManager.h"
#include "SceneManager.h"
#include "back/base/TaskMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "back/core/UiStateMgr.h"
#include "back/profile/DataMgr.h"
#include "back/tasks/FileTasks.h"
#include "files/LoadDlgMgr.h"
#include "view/GraphicsScene.h"
#include "view/GraphicsView.h"
#include "view/MainContextMenu.h"
#include "OverlayMenu.h"

namespace {

// The runs on the big fixtures get five minutes before they count as stalled.
constexpr qint64 kLongMs = 300000;

BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-workspace"};
    return dir;
}

struct Fixture {
    QString path;
    bool ready = false;
};

// The 1M-triangle relief block.
const Fixture& reliefFile()
{
    static Fixture f = [] {
        Fixture made;
        made.path = QString::fromStdString(scratch().file("relief.stl"));
        made.ready = saveBenchStl(made.path.toStdString(), makeBenchRelief(500), true);
        return made;
    }();
    return f;
}

// The 1M-triangle sphere with 300 single-face holes spread over it.
const Fixture& holedSphereFile()
{
    static Fixture f = [] {
        std::set<size_t> holes;
        const size_t faces = size_t(2) * 500 * 1000;
        for (size_t i = 0; i < 300; ++i)
            holes.insert(2000 + i * (faces - 4000) / 300);
        Fixture made;
        made.path = QString::fromStdString(scratch().file("holes.stl"));
        made.ready = saveBenchStl(made.path.toStdString(), makeBenchSphere(500, 1000, holes), true);
        return made;
    }();
    return f;
}

const Fixture& gcodeFile()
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

void clearScene()
{
    benchGraph()->setRenderMode(graph::_RM_MODEL);
    benchGraph()->newProj();
    benchGraph()->clearUndoStack();
}

bool loadIntoScene(const QString& path)
{
    TaskLoadFile load;
    load.setArgs({path}, graph::GTimeParam(), false);
    return Singleton<TaskMgr>::instance()->doTask(&load) && settle(kLongMs) && benchGraph()->getModelCnt() > 0;
}

// A GL position over the model, searched from the view's centre.
QPoint modelPoint()
{
    QWidget* vp = benchView()->viewport();
    for (int r = 0; r < 300; r += 6)
        for (int dx = -r; dx <= r; dx += 6)
            for (int dy = -r; dy <= r; dy += 6)
                if (benchGraph()->pointPick(vp->width() / 2 + dx, vp->height() / 2 + dy, true))
                    return QPoint(vp->width() / 2 + dx, vp->height() / 2 + dy);
    return QPoint(-1, -1);
}

void sendMove(QPoint widgetPos, Qt::MouseButtons held)
{
    QWidget* vp = benchView()->viewport();
    QMouseEvent event(QEvent::MouseMove, QPointF(widgetPos), QPointF(vp->mapToGlobal(widgetPos)), Qt::NoButton,
                      held, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &event);
}

void sendButton(QEvent::Type type, QPoint widgetPos)
{
    QWidget* vp = benchView()->viewport();
    QMouseEvent event(type, QPointF(widgetPos), QPointF(vp->mapToGlobal(widgetPos)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &event);
}

QPoint toWidget(QPoint gl)
{
    return QPoint(gl.x(), int(benchView()->sceneRect().height()) - gl.y());
}

// The relief in the scene once, for the hover and drag figures.
bool reliefInScene()
{
    static bool loaded = false;
    if (!loaded && reliefFile().ready) {
        clearScene();
        loaded = loadIntoScene(reliefFile().path);
    }
    return loaded;
}

void BM_HoverMoveThroughTheView(benchmark::State& state)
{
    if (!reliefInScene()) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    Singleton<UiStateMgr>::instance()->setUiMode(UiModeModel, nullptr);
    const QPoint gl = modelPoint();
    if (gl.x() < 0) {
        state.SkipWithError("model not in view");
        return;
    }
    const QPoint at = toWidget(gl);
    sendMove(at, Qt::NoButton);  // the hover is set once
    benchView()->viewport()->repaint();
    int redraws = 0;
    QMetaObject::Connection c = QObject::connect(benchGraph(), &GraphMgr::sceneUpdated, [&redraws] { ++redraws; });
    int64_t moves = 0;
    for (auto _ : state) {
        sendMove(at + QPoint(int(moves % 2), 0), Qt::NoButton);
        QCoreApplication::processEvents();
        ++moves;
    }
    QObject::disconnect(c);
    state.counters["redraws"] = benchmark::Counter(double(redraws) / double(moves));
}
BENCHMARK(BM_HoverMoveThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_HoverPointPickAlone(benchmark::State& state)
{
    if (!reliefInScene()) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    const QPoint gl = modelPoint();
    graph::GraphFactory factory;
    graph::SceneManager* scene = factory.createSceneManager();
    int64_t moves = 0;
    for (auto _ : state) {
        graph::UpdateType update = graph::_UT_NONE;
        benchmark::DoNotOptimize(scene->pointPick(update, gl.x() + int(moves % 2), gl.y(), true));
        ++moves;
    }
    factory.deleteSceneManager(scene);
}
BENCHMARK(BM_HoverPointPickAlone)->Unit(benchmark::kMillisecond)->Iterations(1000);

void BM_DragStepThroughTheView(benchmark::State& state)
{
    if (!reliefInScene()) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    ui->setModelEditMode(EditMove, nullptr);
    benchGraph()->pickAll();
    const QPoint at = toWidget(modelPoint());
    sendButton(QEvent::MouseButtonPress, at);
    sendMove(at + QPoint(1, 0), Qt::LeftButton);  // the drag begins
    int step = 0;
    for (auto _ : state) {
        ++step;
        sendMove(at + QPoint(1 + step % 2, 0), Qt::LeftButton);
        benchView()->viewport()->repaint();
    }
    sendButton(QEvent::MouseButtonRelease, at + QPoint(1 + step % 2, 0));
    ui->setModelEditMode(EditView, nullptr);
}
BENCHMARK(BM_DragStepThroughTheView)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_DragStepEditManagerAndPaint(benchmark::State& state)
{
    if (!reliefInScene()) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    benchGraph()->pickAll();
    const QPoint gl = modelPoint();
    graph::GraphFactory factory;
    graph::EditManager* edit = factory.createEditManager();
    edit->setDraggingMode(graph::DM_TRANSLATE);
    edit->beginDragPickedModel(gl.x(), gl.y());
    int step = 0;
    for (auto _ : state) {
        ++step;
        edit->dragPickedModel(gl.x() + 1 + step % 2, gl.y(), false);
        benchView()->viewport()->repaint();
    }
    edit->endDragPickedModel();
    factory.deleteEditManager(edit);
}
BENCHMARK(BM_DragStepEditManagerAndPaint)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_EnterSupportEditing1M(benchmark::State& state)
{
    if (!reliefInScene()) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    static OverlayMenu* overlay = [] {
        auto* made = new OverlayMenu;
        made->resize(1024, 768);
        made->show();
        return made;
    }();
    UiStateMgr* ui = Singleton<UiStateMgr>::instance();
    ui->setUiMode(UiModeModel, nullptr);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ui->setUiMode(UiModeSupport, nullptr);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!overlay->supportDlg()->isVisible() || overlay->hideHeightWgt()->slider()->maximum() <= 0)
            state.SkipWithError("the panel or the range is missing");
        ui->setUiMode(UiModeModel, nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterSupportEditing1M)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ContextMenuWith1000Picked(benchmark::State& state)
{
    clearScene();
    const QString cube = QString::fromStdString(scratch().file("cube.stl"));
    if (!saveBenchStl(cube.toStdString(), makeBenchRelief(4), true) || !loadIntoScene(cube)) {
        state.SkipWithError("fixture not loaded");
        return;
    }
    benchGraph()->duplicatePickedModel(999);
    benchGraph()->pickAll();
    if (benchGraph()->getPickedModelCnt() != 1000) {
        state.SkipWithError("not 1000 picked");
        return;
    }
    MainContextMenu menu;
    for (auto _ : state) {
        menu.popup(QPoint(100, 100));
        state.PauseTiming();
        menu.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    clearScene();
}
BENCHMARK(BM_ContextMenuWith1000Picked)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GcodeThroughTheLoadTask(benchmark::State& state)
{
    if (!gcodeFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    benchGraph();
    TaskLoadFile load;
    graph::GTimeParam param;
    DataMgr::getTimeParam(212, param);
    for (auto _ : state) {
        // Timed up to the signal itself: the frames it asks for come after.
        QElapsedTimer timer;
        qint64 at = -1;
        QMetaObject::Connection c =
            QObject::connect(benchGraph(), &GraphMgr::gcodeLoaded, [&timer, &at] { at = timer.nsecsElapsed(); });
        timer.start();
        load.setArgs({gcodeFile().path}, param, false);
        if (!Singleton<TaskMgr>::instance()->doTask(&load) || !spinWhile([&at] { return at < 0; }, kLongMs)) {
            QObject::disconnect(c);
            state.SkipWithError("load failed");
            break;
        }
        QObject::disconnect(c);
        state.SetIterationTime(double(at) * 1e-9);
        settle(kLongMs);
        benchGraph()->setRenderMode(graph::_RM_GCODE);
        benchGraph()->setRenderMode(graph::_RM_MODEL);  // drops the preview
    }
}
BENCHMARK(BM_GcodeThroughTheLoadTask)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_GcodeModelManagerAlone(benchmark::State& state)
{
    if (!gcodeFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    benchGraph();
    graph::GraphFactory factory;
    graph::ModelManager* models = factory.createModelManager();
    graph::GTimeParam param;
    DataMgr::getTimeParam(212, param);
    double sceneMs = 0;
    int runs = 0;
    for (auto _ : state) {
        graph::GcodeId id;
        QElapsedTimer timer;
        timer.start();
        if (models->loadGcode(id, gcodeFile().path, param, QString(), nullptr, nullptr) != 0) {
            state.SkipWithError("load failed");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
        // Handed to the scene as the facade does (timed apart: the counter
        // "scene_ms"), then dropped with the preview.
        timer.restart();
        emit benchGraph()->_gcodeLoaded(id);
        sceneMs += double(timer.nsecsElapsed()) * 1e-6;
        ++runs;
        benchGraph()->setRenderMode(graph::_RM_GCODE);
        benchGraph()->setRenderMode(graph::_RM_MODEL);
    }
    factory.deleteModelManager(models);
    state.counters["scene_ms"] = runs ? sceneMs / runs : 0.0;
}
BENCHMARK(BM_GcodeModelManagerAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The holed sphere freshly loaded and picked (outside the timing).
bool holedSphereInScene()
{
    clearScene();
    return holedSphereFile().ready && loadIntoScene(holedSphereFile().path);
}

// The load's repair question and the repaired message are modal boxes with no
// one to answer them here: the front end's reactions are left out.
LoadDlgMgr* quietFrontEnd()
{
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    QObject::disconnect(benchGraph(), &GraphMgr::modelLoaded, loader, nullptr);
    QObject::disconnect(benchGraph(), &GraphMgr::modelRepaired, loader, nullptr);
    return loader;
}

void BM_RepairThroughTheFrontEnd(benchmark::State& state)
{
    LoadDlgMgr* loader = quietFrontEnd();
    for (auto _ : state) {
        if (!holedSphereInScene()) {
            state.SkipWithError("fixture not loaded");
            break;
        }
        graph::ModelPtrs models;
        benchGraph()->getModelList(models);
        // Timed up to the signal itself: the frames it asks for come after.
        QElapsedTimer timer;
        qint64 at = -1;
        QMetaObject::Connection c =
            QObject::connect(benchGraph(), &GraphMgr::modelRepaired, [&timer, &at] { at = timer.nsecsElapsed(); });
        timer.start();
        const bool started = loader->repairModels(models);
        const bool done = started && spinWhile([&at] { return at < 0; }, kLongMs);
        QObject::disconnect(c);
        if (!done) {
            state.SkipWithError("repair failed");
            break;
        }
        state.SetIterationTime(double(at) * 1e-9);
        settle(kLongMs);
    }
}
BENCHMARK(BM_RepairThroughTheFrontEnd)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_RepairMeshAndUpdateAlone(benchmark::State& state)
{
    quietFrontEnd();
    graph::GraphFactory factory;
    graph::ModelManager* manager = factory.createModelManager();
    for (auto _ : state) {
        if (!holedSphereInScene()) {
            state.SkipWithError("fixture not loaded");
            break;
        }
        graph::ModelPtrs models;
        benchGraph()->getModelList(models);
        QElapsedTimer timer;
        timer.start();
        if (manager->repairMesh(models, nullptr, nullptr) != 0) {
            state.SkipWithError("repair failed");
            break;
        }
        manager->updateMesh(models);
        state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
    }
    factory.deleteModelManager(manager);
}
BENCHMARK(BM_RepairMeshAndUpdateAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace
