// The running application's file and drawing paths, each beside the scene
// library's own time for the same work (run under Xvfb with QT_QPA_PLATFORM=xcb,
// or offscreen): a 1M-triangle STL from LoadDlgMgr::loadFile to modelLoaded on
// the GUI thread (layout on) against the model manager's load; 200 small STL
// files in one list; the project save through TaskSaveFile against the
// writer plus one 256x256 thumbnail; a paint of the view against
// SceneManager::render alone; the executable from a 1M-triangle STL on its
// command line to the first frame showing it (xcb only); many copies of a
// 100k-triangle model: a frame, select all, a move and its undo, with the frames
// each drew, beside one copy's frame.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QEvent>
#include <QGLWidget>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "BenchApp.h"
#include "BenchMesh.h"
#include "PaintCounter.h"
#include "back/core/ConfigMgr.h"
#include "back/tasks/FileTasks.h"
#include "GraphFactory.h"
#include "back/core/GraphMgr.h"
#include "view/GraphicsView.h"
#include "files/LoadDlgMgr.h"
#include "ModelManager.h"
#include "ProjectManager.h"
#include "SceneManager.h"
#include "back/base/TaskMgr.h"

namespace {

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
    benchGraph()->newProj();
    benchGraph()->clearUndoStack();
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
            QObject::connect(benchGraph(), &GraphMgr::modelLoaded, [&loaded](graph::ModelPtrs) { loaded = true; });
        if (!loader->loadFile(path)) {
            state.SkipWithError("refused");
            break;
        }
        const bool done = spinWhile([&loaded] { return !loaded; });
        QObject::disconnect(c);
        if (!done) {
            state.SkipWithError("load never ended");
            break;
        }
        state.PauseTiming();
        settle();
        clearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrontEndLoad1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ModelManagerLoad1M(benchmark::State& state)
{
    benchGraph();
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
    if (!smallFiles().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    // The view starts the worker thread; without it a handed-over load never runs.
    benchGraph();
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
        if (!settle()) {
            state.SkipWithError("load never ended");
            break;
        }
        if (benchGraph()->getModelCnt() != 200) {
            state.SkipWithError("not all loaded");
            break;
        }
        state.PauseTiming();
        clearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrontEndLoad200Small)->Unit(benchmark::kMillisecond)->Iterations(3);

int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Mean colour of the 20x20 square of image around at.
QColor meanAround(const QImage& image, const QPoint& at)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = at.y() - 10; y < at.y() + 10; ++y)
        for (int x = at.x() - 10; x < at.x() + 10; ++x) {
            if (!image.valid(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            sum[0] += c.red();
            sum[1] += c.green();
            sum[2] += c.blue();
            ++n;
        }
    return n == 0 ? QColor() : QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
}

QColor screenAt(const QPoint& at)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x() - 10, at.y() - 10, 20, 20).toImage();
    return meanAround(shot, QPoint(10, 10));
}

// The middle of the densest patch of pixels that differ clearly between two
// screenshots of the same size (a model, not the buttons it enables: the middle of
// all changes can fall on the unchanged background); null when no patch is mostly
// changed.
QPoint middleOfChange(const QImage& before, const QImage& after)
{
    const int cell = 16;
    const int columns = before.width() / cell;
    const int rows = before.height() / cell;
    std::vector<int> changed(size_t(columns * rows), 0);
    for (int y = 0; y < rows * cell; y += 2)
        for (int x = 0; x < columns * cell; x += 2)
            if (colourDistance(before.pixelColor(x, y), after.pixelColor(x, y)) > 150)
                ++changed[size_t((y / cell) * columns + x / cell)];
    int best = 0;
    QPoint at;
    for (int r = 1; r + 1 < rows; ++r)
        for (int c = 1; c + 1 < columns; ++c) {
            int score = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) score += changed[size_t((r + dr) * columns + c + dc)];
            if (score > best) {
                best = score;
                at = QPoint(c * cell + cell / 2, r * cell + cell / 2);
            }
        }
    const int samples = 9 * (cell / 2) * (cell / 2);
    return best * 4 >= samples * 3 ? at : QPoint();
}

// The whole wait of a user: the executable started with a 1M-triangle STL on
// its command line until the screen's centre shows the model, against the
// centre of the same program started without files. Needs an X display
// (QT_QPA_PLATFORM=xcb); the benchmark's own windows are hidden meanwhile.
void BM_CommandLineToFirstFrame1M(benchmark::State& state)
{
    if (!bigFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    if (QGuiApplication::platformName() != "xcb") {
        state.SkipWithError("needs QT_QPA_PLATFORM=xcb");
        return;
    }
    struct HiddenWindows {
        QList<QWidget*> windows;
        HiddenWindows()
        {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) {
                    w->hide();
                    windows << w;
                }
            QCoreApplication::processEvents();
        }
        ~HiddenWindows()
        {
            for (QWidget* w : windows)
                w->show();
        }
    } hidden;
    auto stop = [](QProcess& process) {
        process.kill();
        process.waitForFinished(5000);
    };
    auto wait = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    // Where the model shows and its colour there, from screenshots taken once
    // each window has had time to come up and draw: empty, and with the model.
    // A timed run ends at the first frame with the model's colour at that spot
    // (the bare screen and an unpainted window do not count).
    const QString path = QString::fromStdString(bigFile().big);
    auto settledShot = [&wait, &stop](const QStringList& args, QImage& shot) {
        QProcess process;
        process.start(TESSOR_DUVIRE_EXE, args);
        if (!process.waitForStarted(5000))
            return false;
        wait(args.isEmpty() ? 4000 : 20000);
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        stop(process);
        wait(500);
        return true;
    };
    QImage empty;
    QImage withModel;
    if (!settledShot({}, empty) || !settledShot({path}, withModel)) {
        state.SkipWithError("executable did not start");
        return;
    }
    const QPoint spot = middleOfChange(empty, withModel);
    if (spot.isNull()) {
        state.SkipWithError("model not told apart from the empty view");
        return;
    }
    const QColor model = meanAround(withModel, spot);

    for (auto _ : state) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(TESSOR_DUVIRE_EXE, QStringList{path});
        bool shown = false;
        while (!shown && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            shown = colourDistance(screenAt(spot), model) < 12;
        }
        state.PauseTiming();
        stop(process);
        wait(500);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("model never shown");
            break;
        }
    }
}
BENCHMARK(BM_CommandLineToFirstFrame1M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One 1M-triangle model in the scene for the save and draw benchmarks.
void ensureBigScene()
{
    if (benchGraph()->getModelCnt() == 1)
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
        benchGraph()->getModelThumb(thumb, 256, 256, true, true, 0);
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
        benchGraph()->getModelThumb(thumb, 256, 256, true, true, 0);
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
    QWidget* viewport = benchView()->viewport();
    for (auto _ : state) {
        viewport->repaint();
        benchView()->glWidget()->makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
}
BENCHMARK(BM_ViewPaint1M)->Unit(benchmark::kMillisecond);

void BM_SceneRender1M(benchmark::State& state)
{
    ensureBigScene();
    benchView()->glWidget()->makeCurrent();
    for (auto _ : state) {
        benchGraph()->render();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
}
BENCHMARK(BM_SceneRender1M)->Unit(benchmark::kMillisecond);

Files& ballFile()
{
    static Files f = [] {
        Files made;
        made.big = scratch().file("ball.stl");
        // About 100,000 triangles.
        made.ready = saveBenchStl(made.big, makeBenchRelief(158), true);
        return made;
    }();
    return f;
}

// `copies` copies of the 100k-triangle model, laid out, nothing picked.
bool ensureCopies(int copies)
{
    if (benchGraph()->getModelCnt() == copies) return true;
    clearScene();
    Singleton<ConfigMgr>::instance()->autoLayout = false;
    Singleton<LoadDlgMgr>::instance()->loadFile(QString::fromStdString(ballFile().big));
    settle();
    benchGraph()->pickAll();
    if (copies > 1) benchGraph()->duplicatePickedModel(copies - 1);
    settle();
    benchGraph()->layoutModel(2.0f);
    settle();
    benchGraph()->clearPickedModel();
    settle(120000, 3);
    return benchGraph()->getModelCnt() == copies;
}

// Runs `edit` and every event it leads to; the time to the last frame's end and the
// frames drawn on the way.
std::pair<double, int> timedEdit(const std::function<void()>& edit)
{
    QWidget* viewport = benchView()->viewport();
    PaintCounter paints(viewport);
    QElapsedTimer clock;
    clock.start();
    edit();
    for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
    benchView()->glWidget()->makeCurrent();
    QOpenGLContext::currentContext()->functions()->glFinish();
    return {double(clock.nsecsElapsed()) / 1e6, paints.count};
}

double copyFrameMs(int copies)
{
    if (!ensureCopies(copies)) return -1.0;
    QWidget* viewport = benchView()->viewport();
    viewport->repaint();  // uploads first
    double total = 0.0;
    const int frames = 3;
    for (int i = 0; i < frames; ++i)
        total += timedEdit([viewport] { viewport->repaint(); }).first;
    return total / frames;
}

// A frame, select all, a move and its undo with N copies in the running view, each
// beside one copy's frame times N (goal: within 2x) and with the frames it drew.
void BM_ViewCopies(benchmark::State& state)
{
    const int copies = int(state.range(0));
    if (!ballFile().ready) {
        state.SkipWithError("fixture not written");
        return;
    }
    const double one = copyFrameMs(1);
    if (one < 0.0 || !ensureCopies(copies)) {
        state.SkipWithError("copies not made");
        return;
    }
    std::pair<double, int> frame, select, move, undo;
    for (auto _ : state) {
        frame = {copyFrameMs(copies), 1};
        benchGraph()->clearPickedModel();
        settle(120000, 3);
        select = timedEdit([] { benchGraph()->pickAll(); });
        move = timedEdit([] { benchGraph()->movePickedModel(3.0f, 0.0f, 0.0f); });
        undo = timedEdit([] { benchGraph()->undoEdit(); });
        state.SetIterationTime((frame.first + select.first + move.first + undo.first) / 1000.0);
    }
    state.counters["one_copy_frame_x_copies_ms"] = one * copies;
    state.counters["frame_ms"] = frame.first;
    state.counters["select_all_ms"] = select.first;
    state.counters["select_all_frames"] = select.second;
    state.counters["move_ms"] = move.first;
    state.counters["move_frames"] = move.second;
    state.counters["undo_ms"] = undo.first;
    state.counters["undo_frames"] = undo.second;
}
BENCHMARK(BM_ViewCopies)->Arg(50)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
