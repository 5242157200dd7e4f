// The running application's file and drawing paths, each beside the scene
// library's own time for the same work (run under Xvfb with QT_QPA_PLATFORM=xcb,
// or offscreen): a 1M-triangle STL from LoadDlgMgr::loadFile to modelLoaded on
// the GUI thread (layout on) against the model manager's load; 200 small STL
// files in one list; the project save through TaskSaveFile against the
// writer plus one 256x256 thumbnail; a paint of the view against
// SceneManager::render alone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGLWidget>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include "BenchMesh.h"
#include "ConfigMgr.h"
#include "FileTasks.h"
#include "GraphFactory.h"
#include "GraphMgr.h"
#include "GraphicsView.h"
#include "LoadDlgMgr.h"
#include "ModelManager.h"
#include "ProjectManager.h"
#include "SceneManager.h"
#include "TaskMgr.h"

namespace {

GraphicsView* view()
{
    static GraphicsView* v = [] {
        auto* created = new GraphicsView;
        created->resize(1024, 768);
        created->show();
        QCoreApplication::processEvents();
        return created;
    }();
    return v;
}

GraphMgr* graphMgr()
{
    view();
    return Singleton<GraphMgr>::instance();
}

void spinWhile(const std::function<bool()>& busy)
{
    while (busy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void settle()
{
    spinWhile([] { return Singleton<TaskMgr>::instance()->isBusy(); });
    QCoreApplication::processEvents();
}

// The fixture files, written once.
struct Files {
    BenchScratchDir dir{"app-view"};
    std::string big;
    std::vector<QString> small;
    bool ready = true;
    Files()
    {
        big = dir.file("relief.stl");
        ready = saveBenchStl(big, makeBenchRelief(500), true);
        auto cube = makeBenchRelief(2);
        for (int i = 0; i < 200; ++i) {
            const std::string p = dir.file("s" + std::to_string(i) + ".stl");
            ready = ready && saveBenchStl(p, cube, true);
            small.push_back(QString::fromStdString(p));
        }
    }
};

Files& files()
{
    static Files f;
    return f;
}

void clearScene()
{
    graphMgr()->newProj();
    graphMgr()->clearUndoStack();
}

void BM_FrontEndLoad1M(benchmark::State& state)
{
    if (!files().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    Singleton<ConfigMgr>::instance()->autoLayout = true;
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    const QString path = QString::fromStdString(files().big);
    for (auto _ : state) {
        bool loaded = false;
        QMetaObject::Connection c =
            QObject::connect(graphMgr(), &GraphMgr::modelLoaded, [&loaded](graph::ModelPtrs) { loaded = true; });
        if (!loader->loadFile(path)) {
            state.SkipWithError("refused");
            break;
        }
        spinWhile([&loaded] { return !loaded; });
        QObject::disconnect(c);
        state.PauseTiming();
        settle();
        clearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrontEndLoad1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ModelManagerLoad1M(benchmark::State& state)
{
    graphMgr();
    graph::GraphFactory factory;
    graph::ModelManager* models = factory.createModelManager();
    const QString path = QString::fromStdString(files().big);
    for (auto _ : state) {
        graph::ModelPtrs loaded;
        bool error = false;
        if (models->loadModel(loaded, error, path, nullptr, nullptr) != 0) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
    factory.deleteModelManager(models);
}
BENCHMARK(BM_ModelManagerLoad1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrontEndLoad200Small(benchmark::State& state)
{
    Singleton<ConfigMgr>::instance()->autoLayout = true;
    QStringList list;
    for (const QString& p : files().small)
        list << p;
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    for (auto _ : state) {
        if (!loader->loadFile(list)) {
            state.SkipWithError("refused");
            break;
        }
        settle();
        if (graphMgr()->getModelCnt() != 200) {
            state.SkipWithError("not all loaded");
            break;
        }
        state.PauseTiming();
        clearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrontEndLoad200Small)->Unit(benchmark::kMillisecond)->Iterations(3);

// One 1M-triangle model in the scene for the save and draw benchmarks.
void ensureBigScene()
{
    if (graphMgr()->getModelCnt() == 1)
        return;
    clearScene();
    Singleton<LoadDlgMgr>::instance()->loadFile(QString::fromStdString(files().big));
    settle();
}

void BM_TaskSaveProject1M(benchmark::State& state)
{
    ensureBigScene();
    const QString target = QString::fromStdString(files().dir.file("task.kvx"));
    for (auto _ : state) {
        QImage thumb;
        graphMgr()->getModelThumb(thumb, 256, 256, true, true, 0);
        LoadDlgMgr::s_saveTask.setFileName(thumb, target, true);
        if (!Singleton<TaskMgr>::instance()->doTask(&LoadDlgMgr::s_saveTask)) {
            state.SkipWithError("refused");
            break;
        }
        settle();
    }
}
BENCHMARK(BM_TaskSaveProject1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriterSaveProject1MWithThumbnail(benchmark::State& state)
{
    ensureBigScene();
    graph::GraphFactory factory;
    graph::ProjectManager* project = factory.createProjectManager();
    const QString target = QString::fromStdString(files().dir.file("writer.kvx"));
    for (auto _ : state) {
        QImage thumb;
        graphMgr()->getModelThumb(thumb, 256, 256, true, true, 0);
        if (project->saveProject(target, thumb, QImage(), nullptr, nullptr) != 0) {
            state.SkipWithError("save failed");
            break;
        }
    }
    factory.deleteProjectManager(project);
}
BENCHMARK(BM_WriterSaveProject1MWithThumbnail)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ViewPaint1M(benchmark::State& state)
{
    ensureBigScene();
    QWidget* viewport = view()->viewport();
    for (auto _ : state) {
        viewport->repaint();
        view()->glWidget()->makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
}
BENCHMARK(BM_ViewPaint1M)->Unit(benchmark::kMillisecond);

void BM_SceneRender1M(benchmark::State& state)
{
    ensureBigScene();
    view()->glWidget()->makeCurrent();
    for (auto _ : state) {
        graphMgr()->render();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
}
BENCHMARK(BM_SceneRender1M)->Unit(benchmark::kMillisecond);

}  // namespace
