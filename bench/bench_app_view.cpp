// The running application's file and drawing paths, each beside the scene
// library's own time for the same work (run under Xvfb with QT_QPA_PLATFORM=xcb,
// or offscreen): a 1M-triangle STL from LoadDlgMgr::loadFile to modelLoaded on
// the GUI thread (layout on) against the model manager's load; 200 small STL
// files in one list; the project save through TaskSaveFile against the
// writer plus one 256x256 thumbnail; a paint of the view against
// SceneManager::render alone.
#include <QCoreApplication>
#include <QFile>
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

// A closed 10 mm cube as binary STL at x.
bool writeCubeStl(const QString& path, float x)
{
    const float v[8][3] = {{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0},
                           {x, 0, 10}, {x + 10, 0, 10}, {x + 10, 10, 10}, {x, 10, 10}};
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    QByteArray data(80, '\0');
    const uint32_t count = 12;
    data.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& tri : f) {
        const float normal[3] = {0, 0, 0};
        data.append(reinterpret_cast<const char*>(normal), 12);
        for (int i : tri)
            data.append(reinterpret_cast<const char*>(v[i]), 12);
        data.append(2, '\0');
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The fixture files, each kind written once, when first needed.
BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-view"};
    return dir;
}

struct Files {
    std::string big;
    std::vector<QString> small;
    bool ready = true;
};

Files& bigFile()
{
    static Files f = [] {
        Files made;
        made.big = scratch().file("relief.stl");
        made.ready = saveBenchStl(made.big, makeBenchRelief(500), true);
        return made;
    }();
    return f;
}

Files& smallFiles()
{
    static Files f = [] {
        Files made;
        for (int i = 0; i < 200; ++i) {
            const QString p = QString::fromStdString(scratch().file("s" + std::to_string(i) + ".stl"));
            made.ready = made.ready && writeCubeStl(p, float(i % 10) * 12);
            made.small.push_back(p);
        }
        return made;
    }();
    return f;
}

void clearScene()
{
    graphMgr()->newProj();
    graphMgr()->clearUndoStack();
}

void BM_FrontEndLoad1M(benchmark::State& state)
{
    if (!bigFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    Singleton<ConfigMgr>::instance()->autoLayout = true;
    LoadDlgMgr* loader = Singleton<LoadDlgMgr>::instance();
    const QString path = QString::fromStdString(bigFile().big);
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
    const QString path = QString::fromStdString(bigFile().big);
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
    for (const QString& p : smallFiles().small)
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
    Singleton<LoadDlgMgr>::instance()->loadFile(QString::fromStdString(bigFile().big));
    settle();
}

void BM_TaskSaveProject1M(benchmark::State& state)
{
    ensureBigScene();
    const QString target = QString::fromStdString(scratch().file("task.kvx"));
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
    const QString target = QString::fromStdString(scratch().file("writer.kvx"));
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
