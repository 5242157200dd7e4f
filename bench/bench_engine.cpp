// The slicing engine executable end to end, run as the driver runs it: a one-million-triangle
// sphere and the models of the print-quality tests, 0.2 mm layers, the configuration's
// defaults otherwise (2 shells, 15 % honeycomb, combing, cooling). Reports wall time, the
// child's peak resident memory (and per input triangle), the layer count and the filament
// length. With DEZEDURI_BASELINE_EXE naming another build of the engine, each model is also
// sliced by it and the ratios of time and memory are reported (vs_baseline_time,
// vs_baseline_rss). BM_EngineThreadsAgree slices the sphere on 1, 2 and all threads and
// fails unless the three outputs are the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineFixtures.h"
#include "EngineProcess.h"
#include "Simple3DObject.h"
#include "ZQMParser.h"
#include "duvire_config.h"

namespace {

// The models, configuration and outputs live in a directory of this run, removed at exit.
struct WorkDir {
    std::string path;
    WorkDir()
    {
        auto p = std::filesystem::temp_directory_path() / ("engine_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        path = p.string();
    }
    ~WorkDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string workDir()
{
    static const WorkDir dir;
    return dir.path;
}

std::string writeModel(const char* name, const std::shared_ptr<zqmesh::Mesh>& mesh, float lift)
{
    const std::string path = workDir() + "/" + name + ".zqm";
    zqmesh::ZQMParser parser;
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> list{
        {mesh, zqmesh::Matrix4::translation(zqmesh::Vector3(0, 0, lift))}};
    if (parser.save(path, list, nullptr, nullptr) != 0) std::abort();
    return path;
}

std::string writeConfig()
{
    dezeduri::duvire_config_t c;
    dezeduri::ConfigParser::set_default(c);
    c.layerHeight = c.firstLayerHeight = 0.2f;
    c.shell.count = 2;
    c.infill.density = 0.2f;
    c.platform.sizeX = c.platform.sizeY = c.platform.sizeZ = 200;
    const std::string path = workDir() + "/bench.cfg";
    dezeduri::ConfigParser parser;
    parser.save(std::make_shared<dezeduri::DiskFile>(path), c);
    return path;
}

// Layer markers and filament (the highest E of each tool) of a G-code file.
void measure(const std::string& gcode, long& layers, double& filament)
{
    std::ifstream in(gcode);
    std::string line;
    double e[2] = {0, 0};
    int tool = 0;
    layers = 0;
    while (std::getline(in, line)) {
        if (line.rfind(";layer:", 0) == 0) ++layers;
        else if (line.rfind("M108 T1", 0) == 0) tool = 1;
        else if (line.rfind("M108 T0", 0) == 0) tool = 0;
        else if (line.rfind("G1", 0) == 0) {
            const size_t p = line.find(" E");
            if (p != std::string::npos) e[tool] = std::max(e[tool], std::atof(line.c_str() + p + 2));
        }
    }
    filament = e[0] + e[1];
}

std::vector<std::string> argsFor(const std::string& model, const std::string& out)
{
    static const std::string config = writeConfig();
    return {"-G", out, "--config", config, "--model",
            "file:" + model + "*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120*preExtrudeLen1:120"};
}

void sliceModel(benchmark::State& state, const std::string& model, size_t triangles)
{
    const std::string out = workDir() + "/out.gcode";
    const auto args = argsFor(model, out);
    ProcessResult r;
    for (auto _ : state) {
        r = runProcess(DEZEDURI_EXE, args, workDir(), 600000);
        if (r.exitCode != 0) state.SkipWithError(r.err.c_str());
    }
    long layers = 0;
    double filament = 0;
    measure(out, layers, filament);
    state.counters["peak_rss_MB"] = double(r.peakRssKb) / 1024.0;
    // Per triangle only where the mesh outweighs the process's own fixed memory.
    if (triangles >= 100000)
        state.counters["bytes_per_triangle"] = double(r.peakRssKb) * 1024.0 / double(triangles);
    state.counters["layers"] = double(layers);
    state.counters["filament_mm"] = filament;

    // The same slices by another build, timed the same way (the median of as many runs).
    if (const char* baseline = std::getenv("DEZEDURI_BASELINE_EXE")) {
        auto timed = [&](const char* exe, long& rss) {
            std::vector<double> t;
            for (int i = 0; i < std::max<int>(3, int(state.iterations())); ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                const ProcessResult p = runProcess(exe, args, workDir(), 600000);
                t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                rss = std::max(rss, p.peakRssKb);
            }
            std::sort(t.begin(), t.end());
            return t[t.size() / 2];
        };
        long rssNew = 0, rssOld = 0;
        // Interleaved, so both see the same load on the machine.
        const double tNew = timed(DEZEDURI_EXE, rssNew), tOld = timed(baseline, rssOld);
        const double tNew2 = timed(DEZEDURI_EXE, rssNew), tOld2 = timed(baseline, rssOld);
        state.counters["vs_baseline_time"] = std::min(tNew, tNew2) / std::min(tOld, tOld2);
        state.counters["vs_baseline_rss"] = double(rssNew) / double(std::max(1L, rssOld));
    }
}

std::shared_ptr<zqmesh::Mesh> sphere()
{
    // 1000 slices x 500 bands: 2 x 1000 x 500 = 1,000,000 triangles.
    return zqmesh::Simple3DObject::makeSphere(25.0f, 1000, 501);
}

void BM_EngineSphere1M(benchmark::State& state)
{
    static const auto mesh = sphere();
    static const std::string model = writeModel("sphere", mesh, 25.0f);
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

void BM_EngineCube20(benchmark::State& state)
{
    static const auto mesh = zqmesh::Simple3DObject::makeCube(20.0f);
    static const std::string model = writeModel("cube", mesh, 0.0f);
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

// The models of the print-quality tests.
std::shared_ptr<zqmesh::Mesh> qualityModel(int which)
{
    using namespace fixtures;
    switch (which) {
    case 0: return frustum(0.15f, 6, 6, 64);
    case 1: return merged({prism({circle(0, 0, 5, 64), circle(0, 0, 4.7, 64, true)}, 0, 0.2f), prism({circle(0, 0, 5, 64)}, 0.2f, 8)});
    case 2: return prism({circle(0, 0, 6, 96), circle(0, 0, 4.7, 96, true)}, 0, 4);
    case 3: return prism({{{-7.5, -0.05}, {7.5, -0.5}, {7.5, 0.5}, {-7.5, 0.05}}}, 0, 3);
    case 4: return prism({circle(0, 0, 1.5, 48)}, 0, 4);
    case 5: return merged({box(-10, -10, 0, 10, 10, 10), inverted(*box(-9.2f, -9.2f, 0.8f, 9.2f, 9.2f, 9.2f))});
    case 6: return box(-8, -0.3f, 0, 8, 0.3f, 6);
    case 7: return merged({cube(10, -3, -2), cube(10, 3, 2)});
    case 8: {
        std::vector<Contour> c{rect(-17, -14, 17, 14)};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) c.push_back(circle(-13 + 6.5 * i, -9.75 + 6.5 * j, 1.25, 32, true));
        return prism(c, 0, 3);
    }
    case 9: return wedge(-10, -6, 10, 6, 1, 6);
    default: return merged({box(-10, -6, 0, 10, 6, 2), box(-10, -6, 2, 0, 6, 5)});
    }
}

void BM_EngineQualityModel(benchmark::State& state)
{
    static const char* names[] = {"cone", "ring_foot", "ring_1_3mm", "taper", "tip_3mm", "hollow_box",
                                  "fin_0_6mm", "two_cubes", "holes_20", "sloped_top", "stepped_top"};
    const int which = int(state.range(0));
    const auto mesh = qualityModel(which);
    const std::string model = writeModel(names[which], mesh, 0.0f);
    state.SetLabel(names[which]);
    sliceModel(state, model, mesh->m_indices.size() / 3);
}

void BM_EngineThreadsAgree(benchmark::State& state)
{
    static const auto mesh = sphere();
    static const std::string model = writeModel("sphere", mesh, 25.0f);
    const unsigned all = std::max(1u, std::thread::hardware_concurrency());
    for (auto _ : state) {
        std::string first;
        for (unsigned threads : {1u, 2u, all}) {
            const std::string out = workDir() + "/threads" + std::to_string(threads) + ".gcode";
            const ProcessResult r = runProcess(DEZEDURI_EXE, argsFor(model, out), workDir(), 600000,
                                               {"DEZEDURI_THREADS=" + std::to_string(threads)});
            if (r.exitCode != 0) state.SkipWithError(r.err.c_str());
            const std::string bytes = slurp(out);
            if (first.empty()) first = bytes;
            else if (bytes != first) state.SkipWithError("outputs differ between thread counts");
        }
        state.counters["identical_outputs"] = 3;
        state.counters["output_MB"] = double(first.size()) / 1e6;
    }
}

} // namespace

BENCHMARK(BM_EngineSphere1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineCube20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineQualityModel)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineThreadsAgree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
