// The model list, the relief dialog and the language switch in the running
// main window, each beside the work they start done without them. Run alone
// (--benchmark_filter=Lists): the window owns the process's one 3D view.
// Under Xvfb with QT_QPA_PLATFORM=xcb.
//   - 1,000 copies of a cube: the list shown (rebuilt with its selection);
//     updateStatus after all are picked; all rows selected, reaching the
//     scene, in turns with GraphMgr::setModelSelected alone; the undo of
//     deleting all 1,000 with the list open.
//   - A 1M-triangle model deleted while the list is hidden, its undo history
//     emptied: the heap in use against before its load (after one warm-up
//     cycle). Mesa's rasterizer threads hold buffers of their own that come
//     and go by tens of megabytes: LP_NUM_THREADS=0 keeps them out.
//   - The relief dialog opening on a 4000 x 3000 PNG in turns with
//     QImage::load alone; its OK to the model in the scene in turns with
//     ModelManager::loadAnaglyphImage alone on the worker thread.
//   - A language switch from the preferences' OK to the last widget
//     retranslated, with every panel and dialog of the window built.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

#include "BenchApp.h"
#include "BenchMesh.h"
#include "GraphFactory.h"
#include "MainWindow.h"
#include "ModelManager.h"
#include "OverlayMenu.h"
#include "back/base/TaskBase.h"
#include "back/base/TaskMgr.h"
#include "back/core/ConfigMgr.h"
#include "back/core/GraphMgr.h"
#include "files/Img2StlDlg.h"
#include "files/LoadDlgMgr.h"
#include "workspace/ModelListWgt.h"
#include "view/GraphicsView.h"
#include "workspace/PrefDlg.h"

namespace {

BenchScratchDir& scratch()
{
    static BenchScratchDir dir{"app-lists"};
    return dir;
}

GraphMgr* graph()
{
    benchWindow();
    return Singleton<GraphMgr>::instance();
}

ModelListWgt* modelList()
{
    return benchWindow()->overlay()->modelListWgt();
}

void emptyScene()
{
    graph()->newProj();
    graph()->clearUndoStack();
    QCoreApplication::processEvents();
}

// A 10 mm cube, loaded once through the front end, and count - 1 copies.
bool cubes(int count)
{
    static const std::string path = [] {
        auto cube = std::make_shared<zqmesh::Mesh>("cube");
        for (int k = 0; k < 8; ++k)
            cube->m_vertices.emplace_back(10.0f * (k & 1), 10.0f * ((k >> 1) & 1), 10.0f * (k >> 2));
        cube->m_indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        cube->generateNormal();
        cube->updateBoundingBox();
        const std::string p = scratch().file("cube.stl");
        return saveBenchStl(p, cube, true) ? p : std::string();
    }();
    emptyScene();
    if (path.empty() || !Singleton<LoadDlgMgr>::instance()->loadFile(QString::fromStdString(path)) || !settle(120000, 2))
        return false;
    if (count > 1)
        graph()->duplicatePickedModel(count - 1);
    QCoreApplication::processEvents();
    return graph()->getModelCnt() == count;
}

void showList(bool shown)
{
    modelList()->setVisible(shown);
    QCoreApplication::processEvents();
}

// ---- the model list over 1,000 models -----------------------------------------

void BM_ListsShow1000(benchmark::State& state)
{
    if (!cubes(1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    graph()->pickAll();
    for (auto _ : state) {
        state.PauseTiming();
        modelList()->hide();
        state.ResumeTiming();
        modelList()->show();  // rebuilt, its selection from the scene
    }
    state.counters["rows"] = modelList()->listWidget()->count();
    showList(false);
}
BENCHMARK(BM_ListsShow1000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ListsUpdateStatus1000AllPicked(benchmark::State& state)
{
    if (!cubes(1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    showList(true);
    graph()->pickAll();
    for (auto _ : state)
        modelList()->updateStatus();
    state.counters["selected"] = modelList()->listWidget()->selectedItems().size();
    showList(false);
}
BENCHMARK(BM_ListsUpdateStatus1000AllPicked)->Unit(benchmark::kMillisecond)->Iterations(50);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// All rows selected in the open list, reaching the scene, taken in turns with
// GraphMgr::setModelSelected of the same 1,000 models alone with the list
// closed (the same machine moments for both); the time is the list's, the
// counters the medians of both and their ratio.
void BM_ListsSelectAllRowsBesideSetModelSelected1000(benchmark::State& state)
{
    if (!cubes(1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    showList(true);
    QListWidget* rows = modelList()->listWidget();
    graph::ModelPtrs all;
    graph()->getModelList(all);
    std::vector<double> list, alone;
    for (auto _ : state) {
        showList(true);
        graph()->setModelSelected({});
        QElapsedTimer timer;
        timer.start();
        rows->selectAll();  // through setModelSelected and back without an echo
        list.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (graph()->getPickedModelCnt() != 1000) {
            state.SkipWithError("not all picked");
            break;
        }
        // Alone: with the list closed, so nothing of it runs.
        showList(false);
        graph()->setModelSelected({});
        timer.restart();
        graph()->setModelSelected(all);
        alone.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(list.back() / 1e3);
    }
    state.counters["listMs"] = median(list);
    state.counters["aloneMs"] = median(alone);
    state.counters["ratio"] = median(list) / median(alone);
    showList(false);
}
BENCHMARK(BM_ListsSelectAllRowsBesideSetModelSelected1000)->Unit(benchmark::kMillisecond)->Iterations(200)->UseManualTime();

void BM_ListsUndoDelete1000WithTheListOpen(benchmark::State& state)
{
    if (!cubes(1000)) {
        state.SkipWithError("scene not built");
        return;
    }
    showList(true);
    for (auto _ : state) {
        state.PauseTiming();
        graph()->pickAll();
        graph()->deletePickedModel();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        graph()->undoEdit();  // the open list is rebuilt with the 1,000
    }
    state.counters["rows"] = modelList()->listWidget()->count();
    showList(false);
}
BENCHMARK(BM_ListsUndoDelete1000WithTheListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---- a deleted 1M-triangle model is freed ---------------------------------------

// The heap in use, the least of a few readings 50 ms apart with the events
// processed between them: the renderer's and the worker's passing buffers come
// and go, the model's would stay.
size_t heapInUse()
{
    size_t least = SIZE_MAX;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        malloc_trim(0);
        least = std::min(least, size_t(mallinfo2().uordblks));
    }
    return least;
}

void BM_ListsDeletedMillionFreedWhileHidden(benchmark::State& state)
{
    static const std::string path = [] {
        const std::string p = scratch().file("relief1M.stl");
        return saveBenchStl(p, makeBenchRelief(500), true) ? p : std::string();
    }();
    if (path.empty()) {
        state.SkipWithError("fixture not written");
        return;
    }
    // One cycle first: what a first load sets up once (caches, pools) is not the model.
    bool freed = false;
    const auto cycle = [&freed](double& before, double& loaded, double& after) {
        emptyScene();
        showList(true);
        before = double(heapInUse());
        if (!Singleton<LoadDlgMgr>::instance()->loadFile(QString::fromStdString(path)) || !settle(120000, 2))
            return false;
        benchWindow()->view()->viewport()->repaint();  // its drawing lists too
        loaded = double(heapInUse());
        graph::ModelPtrs held;
        graph()->getModelList(held);
        std::weak_ptr<graph::Model> model = held.front();
        held.clear();
        showList(false);
        graph()->pickAll();
        graph()->deletePickedModel();
        graph()->clearUndoStack();
        benchWindow()->view()->viewport()->repaint();
        settle(120000, 2);
        freed = model.expired();
        after = double(heapInUse());
        return true;
    };
    double before = 0, loaded = 0, after = 0;
    if (!cycle(before, loaded, after)) {
        state.SkipWithError("load failed");
        return;
    }
    state.counters["firstAfterOverBefore"] = after / before;
    for (auto _ : state) {
        if (!cycle(before, loaded, after)) {
            state.SkipWithError("load failed");
            return;
        }
    }
    state.counters["beforeMB"] = before / 1e6;
    state.counters["loadedMB"] = loaded / 1e6;
    state.counters["afterMB"] = after / 1e6;
    state.counters["afterOverBefore"] = after / before;
    // The share of what the load added that came back.
    state.counters["freedShare"] = (loaded - after) / (loaded - before);
    state.counters["modelFreed"] = freed;
}
BENCHMARK(BM_ListsDeletedMillionFreedWhileHidden)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the relief dialog on a 4000 x 3000 image ---------------------------------------

const QString& bigImage()
{
    static const QString path = [] {
        QImage img(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int g = (x * 7 + y * 13) % 256;
                line[x] = qRgb(g, (g * 3) % 256, 255 - g);
            }
        }
        const QString p = QString::fromStdString(scratch().file("big.png"));
        return img.save(p, "PNG") ? p : QString();
    }();
    return path;
}

Img2StlDlg* reliefDialog()
{
    return benchWindow()->findChild<Img2StlDlg*>();
}

// Runs the dialog on the image; atShow runs (queued) once it shows.
void openRelief(const std::function<void(Img2StlDlg*)>& atShow)
{
    Img2StlDlg* dlg = reliefDialog();
    struct Watcher : QObject {
        std::function<void()> onShow;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show && onShow)
                QMetaObject::invokeMethod(this, onShow, Qt::QueuedConnection);
            return false;
        }
    } watcher;
    watcher.onShow = [dlg, atShow]() { atShow(dlg); };
    dlg->installEventFilter(&watcher);
    dlg->onImageSelected(bigImage());
    dlg->removeEventFilter(&watcher);
}

// The dialog from the image's path to shown (the image loaded, the fields
// filled, the defaults applied), in turns with QImage::load of the same file
// alone; the counters are the medians of both and their ratio.
void BM_ListsReliefDialogOpensBesideImageLoad4000x3000(benchmark::State& state)
{
    if (bigImage().isEmpty()) {
        state.SkipWithError("image not written");
        return;
    }
    benchWindow();
    Singleton<ConfigMgr>::instance()->img2stl.shape = Img2StlDlg::Plane;
    std::vector<double> dialog, alone;
    for (auto _ : state) {
        QElapsedTimer timer;
        qint64 shownAfter = 0;
        timer.start();
        openRelief([&](Img2StlDlg* dlg) {
            shownAfter = timer.nsecsElapsed();
            dlg->reject();
        });
        dialog.push_back(double(shownAfter) / 1e6);
        timer.restart();
        QImage image;
        benchmark::DoNotOptimize(image.load(bigImage()));
        alone.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.SetIterationTime(dialog.back() / 1e3);
    }
    state.counters["dialogMs"] = median(dialog);
    state.counters["loadMs"] = median(alone);
    state.counters["ratio"] = median(dialog) / median(alone);
}
BENCHMARK(BM_ListsReliefDialogOpensBesideImageLoad4000x3000)
    ->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

// The library call alone, on the worker thread the relief task runs on.
class AnaglyphAlone : public TaskBase {
public:
    AnaglyphAlone() : TaskBase(Singleton<TaskMgr>::instance()) {}
    QString description() override { return QString(); }
    void run() override
    {
        std::shared_ptr<graph::Model> model;
        bool hasError = false;
        QElapsedTimer timer;
        timer.start();
        result = manager->loadAnaglyphImage(model, hasError, *image, name, param, nullptr, nullptr);
        ns = timer.nsecsElapsed();
    }
    graph::ModelManager* manager = nullptr;
    const QImage* image = nullptr;
    QString name;
    graph::AnaglyphParam param;
    int result = -1;
    qint64 ns = 0;
};

// OK to the model in the scene (modelCntChanged, before the front end levels
// and places it), in turns with ModelManager::loadAnaglyphImage alone on the
// worker thread with the parameters the dialog gives; the counters are the
// medians of both, their ratio, and the mean time until the window has
// settled (levelled, placed, drawn).
void BM_ListsReliefOkBesideLoadAnaglyphAlone(benchmark::State& state)
{
    if (bigImage().isEmpty()) {
        state.SkipWithError("image not written");
        return;
    }
    benchWindow();
    Singleton<ConfigMgr>::instance()->img2stl.shape = Img2StlDlg::Plane;
    graph::AnaglyphParam param;
    openRelief([&param](Img2StlDlg* dlg) {
        param = dlg->anaglyphParam();
        dlg->reject();
    });
    QImage image;
    image.load(bigImage());
    graph::GraphFactory factory;
    AnaglyphAlone aloneTask;
    aloneTask.manager = factory.createModelManager();
    aloneTask.image = &image;
    aloneTask.name = bigImage();
    aloneTask.param = param;
    TaskMgr* worker = Singleton<TaskMgr>::instance();
    std::vector<double> ok, alone;
    double settled = 0;
    for (auto _ : state) {
        emptyScene();
        QElapsedTimer timer;
        qint64 inScene = -1;
        // Waiting sleeps in an event loop: the worker has the processor to itself.
        QEventLoop wait;
        QObject::connect(graph(), &GraphMgr::modelCntChanged, &wait, [&]() {
            if (inScene < 0 && graph()->getModelCnt() == 1) {
                inScene = timer.nsecsElapsed();
                wait.quit();
            }
        });
        openRelief([&](Img2StlDlg* dlg) {
            timer.start();
            dlg->okButton()->click();
        });
        QTimer::singleShot(120000, &wait, &QEventLoop::quit);
        if (inScene < 0)
            wait.exec();
        if (inScene < 0 || !settle(120000, 2)) {
            state.SkipWithError("no relief");
            break;
        }
        settled += double(timer.nsecsElapsed()) / 1e6;
        ok.push_back(double(inScene) / 1e6);
        emptyScene();

        QEventLoop stop;
        QObject::connect(worker, &TaskMgr::taskStoped, &stop, &QEventLoop::quit);
        QTimer::singleShot(120000, &stop, &QEventLoop::quit);
        if (!worker->doTask(&aloneTask)) {
            state.SkipWithError("worker busy");
            break;
        }
        stop.exec();
        if (aloneTask.result != 0) {
            state.SkipWithError("relief failed");
            break;
        }
        alone.push_back(double(aloneTask.ns) / 1e6);
        state.SetIterationTime(ok.back() / 1e3);
    }
    factory.deleteModelManager(aloneTask.manager);
    state.counters["okMs"] = median(ok);
    state.counters["aloneMs"] = median(alone);
    state.counters["ratio"] = median(ok) / median(alone);
    state.counters["settledMs"] = ok.empty() ? 0 : settled / double(ok.size());
    emptyScene();
}
BENCHMARK(BM_ListsReliefOkBesideLoadAnaglyphAlone)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// ---- the language switch -------------------------------------------------------

void BM_ListsLanguageSwitchFromPreferencesOk(benchmark::State& state)
{
    PrefDlg* pref = benchWindow()->findChild<PrefDlg*>();
    QComboBox* languages = pref->languageCombo();
    const QString codes[2] = {"fr_FR", "en_US"};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        languages->setCurrentIndex(languages->findData(codes[turn++ % 2]));
        state.ResumeTiming();
        pref->okButton()->click();
        // Every window's widgets, down to the last.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    state.counters["widgets"] = double(benchWindow()->findChildren<QWidget*>().size() +
                                       benchWindow()->overlay()->findChildren<QWidget*>().size());
}
BENCHMARK(BM_ListsLanguageSwitchFromPreferencesOk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
