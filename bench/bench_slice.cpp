// The slicing driver's own cost, around the engine: wrapping engine output into a ".gx"
// against a plain copy of the same file, and one slice run's overhead for a one-million-
// triangle model with an engine that exits at once (temporary ".zqm", configuration, start,
// conversion).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "Duvire.h"
#include "EngineUtils.h"
#include "GraphFactory.h"
#include "MeshModel.h"
#include "ModelManager.h"
#include "Simple3DObject.h"
#include "ZQConverter.h"

namespace {

// Created on the first call and shared by every benchmark, so all scratch files sit in one folder
// that Qt removes when the static is destroyed at exit.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString path(const QString& name)
{
    return workDir().filePath(name);
}

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; it is a high-water mark
// and never goes down.
double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// 200 MB of G-code-like lines, written once.
const QString& bigGcode()
{
    // The lambda runs once, so only the first caller pays for writing the file. Failing to open it
    // aborts, since every benchmark that uses it needs the file.
    static const QString file = [] {
        const QString p = path("big.gcode");
        QFile out(p);
        if (!out.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block;
        while (block.size() < (1 << 20))
            block += "G1 X123.456 Y78.901 E0.12345 F1800\n";
        // The loop overshoots 1 MiB, and the last line is cut here. This leaves exactly 1,048,576
        // bytes per block and 200 x 1,048,576 = 209,715,200 bytes in the file.
        block.truncate(1 << 20);
        for (int i = 0; i < 200; ++i)
            out.write(block);
        return p;
    }();
    return file;
}

engine::SliceProfile benchProfile()
{
    engine::SliceProfile profile;
    dezeduri::ConfigParser::set_default(profile.config);
    return profile;
}

// The ".gx" container: header, thumbnails and the engine output in 4 KB blocks. The print-time
// estimate that follows reads the G-code as a preview model and is not part of the wrap.
void BM_GxWrap200MB(benchmark::State& state)
{
    const QString input = bigGcode();
    const engine::SliceProfile profile = benchProfile();
    // A fixed-size thumbnail is written once, outside the timed loop, so each wrap reads the same
    // bytes.
    const QString thumb = path("thumb.bmp");
    {
        QFile t(thumb);
        t.open(QIODevice::WriteOnly);
        t.write(QByteArray(14454, 'B'));
    }
    // Peak memory is sampled before the loop, so the growth counter is zero unless the wraps push
    // the peak above whatever came earlier, such as building the big file.
    const double rssBefore = peakRssMb();
    for (auto _ : state) {
        QFile out(path("wrapped.gx"));
        // Truncate makes each iteration write into an empty file instead of over the previous
        // output.
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        engine::ZQConverter converter;
        converter.writeGxHeader(out, profile, thumb, QString(), 0);
        converter.writeThumb(out, thumb);
        if (converter.writeFile(out, input) < 0)
            state.SkipWithError("write failed");
        out.close();
    }
    // Only the G-code input is counted, not the header or thumbnail, so the byte rate compares
    // directly with BM_PlainCopy200MB.
    state.SetBytesProcessed(state.iterations() * QFile(input).size());
    state.counters["peak_rss_growth_MB"] = peakRssMb() - rssBefore;
}
BENCHMARK(BM_GxWrap200MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy200MB(benchmark::State& state)
{
    const QString input = bigGcode();
    for (auto _ : state) {
        // QFile::copy does not overwrite an existing destination, so the previous copy is removed
        // first.
        QFile::remove(path("copied.gcode"));
        if (!QFile::copy(input, path("copied.gcode")))
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(input).size());
}
BENCHMARK(BM_PlainCopy200MB)->Unit(benchmark::kMillisecond)->UseRealTime();

std::shared_ptr<graph::Model> millionTriangleModel()
{
    static const std::shared_ptr<graph::Model> model = [] {
        // The triangles_per_s counter below counts one million triangles for this mesh.
        auto mesh = zqmesh::Simple3DObject::makeSphere(25.0f, 1000, 501);
        mesh->m_drawBuffers.push_back(1); // never drawn
        auto m = std::make_shared<graph::MeshModel>(mesh);
        m->setName("sphere");
        return std::static_pointer_cast<graph::Model>(m);
    }();
    return model;
}

void BM_TempModelFile1MTriangles(benchmark::State& state)
{
    // The model is built once and cached, so building it stays outside every timed loop.
    const std::vector<std::shared_ptr<graph::Model>> models{millionTriangleModel()};
    graph::GraphFactory factory;
    graph::ModelManager* manager = factory.createModelManager();
    for (auto _ : state) {
        if (manager->saveMesh(path("temp.zqm"), models, false, true, nullptr, nullptr) != 0)
            state.SkipWithError("saveMesh failed");
    }
    // The manager is handed back to the factory that created it.
    factory.deleteModelManager(manager);
    // With kIsRate the counter is divided by elapsed time, so it gives one million triangles per
    // save per second.
    state.counters["triangles_per_s"] =
        benchmark::Counter(1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TempModelFile1MTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SliceRunOverhead1MTriangles(benchmark::State& state)
{
    const QString engineDouble = path("engine.sh");
    {
        // The script creates an empty file at the argument after -G and then exits. A slice
        // therefore costs only the driver's own steps.
        QFile out(engineDouble);
        out.open(QIODevice::WriteOnly);
        out.write("#!/bin/sh\nprev=''\nfor a in \"$@\"; do\n"
                  "  case \"$prev\" in -G) : > \"$a\";; esac\n  prev=\"$a\"\ndone\n");
        // It must be executable by its owner to be started as the engine path.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
    }
    engine::SliceProfile profile = benchProfile();
    profile.enginePath = engineDouble;
    profile.tempDir = path("tmp");
    profile.configPath = path("base.cfg");
    // The configuration is saved once before the loop, so every slice reads the same file.
    dezeduri::ConfigParser().save(
        std::make_shared<dezeduri::DiskFile>(profile.configPath.toStdString()), profile.config);
    const std::vector<std::shared_ptr<graph::Model>> models{millionTriangleModel()};
    graph::GTimeParam timeParam;
    std::unique_ptr<engine::Duvire> duvire(engine::EngineFactory().createDuvire());
    for (auto _ : state) {
        // The old output is removed, so each run's file comes from this slice and not from the
        // previous iteration.
        QFile::remove(path("out.gcode"));
        if (duvire->slice(path("out.gcode"), models, profile, timeParam, nullptr, nullptr,
                          nullptr, nullptr) != 0)
            state.SkipWithError("slice failed");
    }
}
BENCHMARK(BM_SliceRunOverhead1MTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object exists before any benchmark runs and lives until main returns.
    QCoreApplication app(argc, argv);
    // This consumes the benchmark library's own command-line flags before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
