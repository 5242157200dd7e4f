// The G-code preview on a sliced file of about 100 MB (written once per process):
// reading its bytes into one buffer (the baseline), the preview read (reader and
// layers, estimate not planned, as for ".gx") with its peak resident memory, the
// same for the file without layer markers (split by Z), the planned estimate over
// the reader's lists, a whole loadGcode through the model manager, and frames in
// the benchmark's own OpenGL context. The GL path is the context's: run once as
// offered (OpenGL 3.3 program) and once with MESA_GL_VERSION_OVERRIDE=2.1
// MESA_GLSL_VERSION_OVERRIDE=120 (display lists). Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QOpenGLFramebufferObject>
#include <QString>

#include <GL/gl.h>

#include "BenchGcode.h"
#include "BenchGl.h"
#include "BenchMemory.h"
#include "BenchMesh.h"
#include "G1Command.h"
#include "GcodeConsume.h"
#include "GcodeModel.h"
#include "GcodeParser.h"
#include "ModelLoader.h"
#include "ModelManagerImpl.h"
#include "OpenGLFunctions.h"

namespace {

const double kMB = 1024.0 * 1024.0;

graph::GTimeParam machineParam()
{
    graph::GTimeParam p;
    p.minPlannerSpeed = 0.05f;
    p.minFeedrate = 0.0f;
    p.maxFeedrateX = p.maxFeedrateY = 200.0f;
    p.maxFeedrateZ = 12.0f;
    p.maxFeedrateE = 120.0f;
    p.acceleration = 1250.0f;
    p.maxAccelX = p.maxAccelY = 1250.0f;
    p.maxAccelZ = 100.0f;
    p.maxAccelE = 10000.0f;
    p.maxJerkXY = 10.0f;
    p.maxJerkZ = 0.4f;
    p.maxJerkE = 5.0f;
    return p;
}

size_t fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? size_t(in.tellg()) : 0;
}

struct PrintFiles {
    BenchScratchDir dir{"gcode"};
    std::string marked = dir.file("print.gcode");
    std::string unmarked = dir.file("unmarked.gcode");
    std::string lifted = dir.file("lifted.gcode");
    size_t markedSize = 0;
    size_t unmarkedSize = 0;
    size_t liftedSize = 0;
    double baselineSeconds = 0.0;
    bool ready = false;

    PrintFiles()
    {
        const int layers = 1100;  // about 100 MB
        {
            PrintWriter w(marked);
            if (!w.ok()) return;
            w.write(layers, true);
        }
        {
            PrintWriter w(unmarked);
            if (!w.ok()) return;
            w.write(layers, false);
        }
        {
            PrintWriter w(lifted);
            if (!w.ok()) return;
            w.write(layers, false, true);
        }
        markedSize = fileSize(marked);
        unmarkedSize = fileSize(unmarked);
        liftedSize = fileSize(lifted);
        ready = markedSize > 0 && unmarkedSize > 0 && liftedSize > 0;
    }
};

PrintFiles& files()
{
    static PrintFiles f;
    return f;
}

// The file's bytes into one fresh buffer of its size.
size_t readWhole(const std::string& path)
{
    const size_t size = fileSize(path);
    std::unique_ptr<char[]> buffer(new char[size]);
    std::ifstream in(path, std::ios::binary);
    in.read(buffer.get(), std::streamsize(size));
    benchmark::DoNotOptimize(buffer.get());
    return size_t(in.gcount());
}

double baselineSeconds()
{
    PrintFiles& f = files();
    if (f.baselineSeconds == 0.0) {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            readWhole(f.marked);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        f.baselineSeconds = best;
    }
    return f.baselineSeconds;
}

// Resident memory now and at its peak since the last reset, in bytes.
long procStatus(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, std::strlen(key), key) == 0) return std::stol(line.substr(std::strlen(key))) * 1024;
    }
    return 0;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The preview read: reader and layers without planning, as the loader makes them
// (a file without layer markers is split as it is read).
std::unique_ptr<graph::GcodeModel> previewRead(const std::string& path)
{
    graph::FrameMode frameMode = graph::_FM_SINGLE;
    return std::unique_ptr<graph::GcodeModel>(graph::ModelLoader::getGcodeModel(
        frameMode, path, machineParam(), nullptr, nullptr, graph::_CCT_HEADER));
}

void BM_GcodeFileBytes(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    for (auto _ : state) benchmark::DoNotOptimize(readWhole(f.marked));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.markedSize));
    state.counters["file_MB"] = double(f.markedSize) / kMB;
}
BENCHMARK(BM_GcodeFileBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void runPreviewRead(benchmark::State& state, const std::string& path, size_t size)
{
    const double baseline = baselineSeconds();
    double peak = 0.0;
    int layers = 0;
    for (auto _ : state) {
        const long before = procStatus("VmRSS:");
        resetPeak();
        std::unique_ptr<graph::GcodeModel> model = previewRead(path);
        peak = std::max(peak, double(procStatus("VmHWM:") - before));
        if (!model) return state.SkipWithError("load failed");
        layers = model->layerCount();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["layers"] = layers;
    state.counters["peak_MB"] = peak / kMB;
    state.counters["peak_per_file"] = peak / double(size);
    state.counters["x_baseline"] =
        benchmark::Counter(baseline * double(state.iterations()),
                           benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
}

void BM_GcodePreviewRead(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    runPreviewRead(state, f.marked, f.markedSize);
}
BENCHMARK(BM_GcodePreviewRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GcodePreviewReadSplitByZ(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    runPreviewRead(state, f.unmarked, f.unmarkedSize);
}
BENCHMARK(BM_GcodePreviewReadSplitByZ)->Unit(benchmark::kMillisecond)->Iterations(3);

// Another program's file: its own comments, and a lift over every travel.
void BM_GcodePreviewReadSplitByZWithLifts(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    runPreviewRead(state, f.lifted, f.liftedSize);
}
BENCHMARK(BM_GcodePreviewReadSplitByZWithLifts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GcodePlannedEstimate(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    const double baseline = baselineSeconds();
    graph::GcodeParser parser;
    std::vector<graph::LayerCommand> layers;
    if (parser.loadGcode(f.marked, layers, nullptr, nullptr) != 0)
        return state.SkipWithError("load failed");
    float minutes = 0.0f;
    for (auto _ : state) {
        graph::GcodeConsume consume(layers, machineParam());
        minutes = consume.getTimeConsume();
    }
    state.counters["print_h"] = minutes / 60.0f;
    state.counters["x_baseline"] =
        benchmark::Counter(baseline * double(state.iterations()),
                           benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
}
BENCHMARK(BM_GcodePlannedEstimate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole load as the window asks for it (reader, layers, planned estimate) of
// our marked file (0) and of another program's file of the same size (1).
void BM_GcodeModelManagerLoad(benchmark::State& state)
{
    PrintFiles& f = files();
    if (!f.ready) return state.SkipWithError("cannot write the G-code file");
    const bool lifted = state.range(0) == 1;
    state.SetLabel(lifted ? "lifted, no markers" : "marked");
    const double baseline = baselineSeconds();
    graph::ModelManagerImpl manager;
    double peak = 0.0;
    for (auto _ : state) {
        const long before = procStatus("VmRSS:");
        resetPeak();
        graph::GcodeId id;
        if (manager.loadGcode(id, QString::fromStdString(lifted ? f.lifted : f.marked), machineParam(), QString(),
                              nullptr, nullptr) != 0)
            return state.SkipWithError("load failed");
        peak = std::max(peak, double(procStatus("VmHWM:") - before));
        delete id.model;
    }
    state.counters["peak_MB"] = peak / kMB;
    state.counters["x_baseline"] =
        benchmark::Counter(baseline * double(state.iterations()),
                           benchmark::Counter::Flags(benchmark::Counter::kIsRate | benchmark::Counter::kInvert));
}
BENCHMARK(BM_GcodeModelManagerLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Frames of the marked file's preview, looking down at an angle onto the part.
struct PreviewFrames {
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::unique_ptr<graph::GcodeModel> model;

    PreviewFrames()
    {
        benchGl();
        if (!files().ready) return;
        model = previewRead(files().marked);
        setSamples(0);
    }

    // The frames drawn from here on go to a target of this many samples per pixel
    // (the window's view has four).
    void setSamples(int samples)
    {
        if (fbo && fbo->format().samples() == samples) return;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        fbo.reset(new QOpenGLFramebufferObject(800, 600, format));
    }

    void begin()
    {
        fbo->bind();
        glViewport(0, 0, 800, 600);
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-60, 60, -45, 45, -500, 500);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -40.0f);
        const GLfloat position[] = {0.0f, 0.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_LIGHT0);
    }
    void frame()
    {
        begin();
        model->render(1.0f, false);
        glFinish();
    }
};

PreviewFrames& frames()
{
    static PreviewFrames f;
    return f;
}

void glPathLabel(benchmark::State& state)
{
    state.SetLabel(graph::isSupportOpenGL_3_3() ? "OpenGL 3.3 program" : "display lists");
}

void BM_GcodeFrameOneLayer(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    const int middle = f.model->layerCount() / 2;
    f.model->setCurrentLayerOnly(true);
    f.model->setCurrentLayer(middle);
    f.model->setCurrentLayerPath(1u << 30);
    f.frame();  // colours and drawing data of every layer
    for (auto _ : state) f.frame();
    state.counters["segments"] = f.model->getCurrentLayerPathCount();
    glPathLabel(state);
}
BENCHMARK(BM_GcodeFrameOneLayer)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GcodeFrameSwitchLayer(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    f.model->setCurrentLayerOnly(true);
    int layer = 1;
    f.frame();
    for (auto _ : state) {
        layer = layer % f.model->layerCount() + 1;
        f.model->setCurrentLayer(layer);
        f.model->setCurrentLayerPath(1u << 30);
        f.frame();
    }
    glPathLabel(state);
}
BENCHMARK(BM_GcodeFrameSwitchLayer)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_GcodeFrameAllLayers(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    f.model->setCurrentLayerOnly(false);
    f.model->setCurrentLayer(-1);
    f.model->setCurrentLayerPath(1u << 30);
    f.frame();
    for (auto _ : state) f.frame();
    glPathLabel(state);
}
BENCHMARK(BM_GcodeFrameAllLayers)->Unit(benchmark::kMillisecond)->Iterations(2);

// A fresh model's first frame and the frame after a colouring change both turn
// every layer's segments into drawing data.
void BM_GcodeFrameRecolourAll(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    f.model->setCurrentLayerOnly(false);
    f.model->setCurrentLayer(-1);
    f.model->setCurrentLayerPath(1u << 30);
    graph::GcodeRenderMode mode = graph::_GRM_STRUCTURE;
    for (auto _ : state) {
        mode = mode == graph::_GRM_STRUCTURE ? graph::_GRM_SPEED : graph::_GRM_STRUCTURE;
        f.model->setRenderMode(mode);
        f.frame();
    }
    glPathLabel(state);
}
BENCHMARK(BM_GcodeFrameRecolourAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GcodeFirstFrame(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<graph::GcodeModel> fresh = previewRead(files().marked);
        state.ResumeTiming();
        std::swap(f.model, fresh);
        f.frame();
        std::swap(f.model, fresh);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    glPathLabel(state);
}
BENCHMARK(BM_GcodeFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// A step of the layer slider (up and back down, alternating) at a height: the layers
// below come from the kept picture. Beside it the same frame drawing every layer
// below (a fresh picture each time) and the goal base, a step near the bottom.
double stepMs(PreviewFrames& f, int layer)
{
    f.model->setCurrentLayer(layer);
    f.model->setCurrentLayerPath(1u << 30);
    const auto start = std::chrono::steady_clock::now();
    f.frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_GcodeLayerStep(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    f.model->setCurrentLayerOnly(false);
    f.setSamples(int(state.range(1)));
    const int count = f.model->layerCount();
    const int at = std::max(3, int(count * state.range(0) / 100));
    const int bottom = 5;
    std::vector<double> steps, bottomSteps, full;
    for (auto _ : state) {
        steps.clear();
        bottomSteps.clear();
        full.clear();
        stepMs(f, bottom);
        for (int k = 0; k < 10; ++k) bottomSteps.push_back(stepMs(f, bottom + (k % 2 ? -1 : 1)));
        stepMs(f, at);
        for (int k = 0; k < 10; ++k) steps.push_back(stepMs(f, at + (k % 2 ? -1 : 1)));
        for (int k = 0; k < 2; ++k) {
            f.model->setRenderMode(k % 2 ? graph::_GRM_STRUCTURE : graph::_GRM_SPEED);  // no kept picture
            full.push_back(stepMs(f, at));
        }
        f.model->setRenderMode(graph::_GRM_STRUCTURE);
        state.SetIterationTime(medianOf(steps) / 1000.0);
    }
    state.counters["layer"] = at;
    state.counters["layers"] = count;
    state.counters["step_ms"] = medianOf(steps);
    state.counters["bottom_step_ms"] = medianOf(bottomSteps);
    state.counters["step_vs_bottom"] = medianOf(steps) / medianOf(bottomSteps);
    state.counters["all_layers_redrawn_ms"] = medianOf(full);
    state.counters["samples"] = f.fbo->format().samples();
    glPathLabel(state);
    f.setSamples(0);
}
BENCHMARK(BM_GcodeLayerStep)->ArgsProduct({{50, 98}, {0, 4}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory after 200 steps over the whole file against after the first.
void BM_GcodeLayerStepsMemory(benchmark::State& state)
{
    PreviewFrames& f = frames();
    if (!f.model) return state.SkipWithError("no preview model");
    f.model->setCurrentLayerOnly(false);
    const int count = f.model->layerCount();
    long afterOne = 0, afterAll = 0;
    for (auto _ : state) {
        int layer = count / 3;
        stepMs(f, layer);
        afterOne = statusKb("VmRSS");
        for (int k = 0; k < 200; ++k) {
            // Up for a while, down for a while, and a few jumps.
            layer += (k / 25) % 2 ? -1 : 1;
            if (k % 50 == 49) layer = (layer * 7) % count + 1;
            layer = std::min(std::max(layer, 1), count);
            stepMs(f, layer);
        }
        afterAll = statusKb("VmRSS");
    }
    state.counters["rss_after_1_MB"] = double(afterOne) / 1024.0;
    state.counters["rss_after_200_MB"] = double(afterAll) / 1024.0;
    state.counters["growth_percent"] = 100.0 * double(afterAll - afterOne) / double(afterOne);
    glPathLabel(state);
}
BENCHMARK(BM_GcodeLayerStepsMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
