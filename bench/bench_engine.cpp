// The slicing engine executable end to end, run as the driver runs it: a one-million-triangle
// sphere and the models of the print-quality tests, 0.2 mm layers, the configuration's
// defaults otherwise (2 shells, 15 % honeycomb, combing, cooling). Reports wall time, the
// child's CPU time and peak resident memory (and per input triangle), the layer count and the
// filament length. With DEZEDURI_BASELINE_EXE naming another build of the engine, each model
// is also sliced by it in the same run, the two interleaved, and both figures are printed side
// by side (cpu_s against base_cpu_s, peak_rss_MB against base_peak_rss_MB) with their ratios
// (vs_baseline_cpu, vs_baseline_rss). BM_EngineThreadsAgree slices the sphere on 1, 2 and all
// threads and fails unless the three outputs are the same bytes.
//
// The engine runs under this program started again as a small launcher ("--measure"): a
// process started from a big one inherits that one's peak memory as its own, so the
// benchmark's meshes would hide the engine's figure.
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
#include "GcodeCheck.h"
#include "TravelShapes.h"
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

// One engine run's figures, taken by the launcher.
struct Usage {
    int exitCode = -1;
    double cpuSeconds = 0;  // user and system time of the engine and its threads
    double wallSeconds = 0;
    long peakRssKb = 0;
    std::string err;
};

std::string selfExe()
{
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Runs the engine under the launcher and reads back what it measured.
Usage runMeasured(const std::string& exe, const std::vector<std::string>& args)
{
    static const std::string self = selfExe();
    const std::string result = workDir() + "/measure.txt";
    const std::string inner = workDir() + "/launch";
    std::filesystem::create_directories(inner);
    std::vector<std::string> launch{"--measure", result, inner, exe};
    launch.insert(launch.end(), args.begin(), args.end());
    Usage u;
    const auto t0 = std::chrono::steady_clock::now();
    const ProcessResult r = runProcess(self, launch, workDir(), 700000);
    u.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::ifstream in(result);
    if (r.exitCode != 0 || !(in >> u.exitCode >> u.cpuSeconds >> u.peakRssKb)) {
        u.exitCode = -1;
        u.err = "the launcher failed: " + r.err;
        return u;
    }
    u.err = slurp(inner + "/engine.stderr");
    return u;
}

void sliceModel(benchmark::State& state, const std::string& model, size_t triangles)
{
    const std::string out = workDir() + "/out.gcode";
    const auto args = argsFor(model, out);
    Usage u;
    double cpu = 1e300;
    for (auto _ : state) {
        u = runMeasured(DEZEDURI_EXE, args);
        if (u.exitCode != 0) state.SkipWithError(u.err.c_str());
        cpu = std::min(cpu, u.cpuSeconds);
    }
    long layers = 0;
    double filament = 0;
    measure(out, layers, filament);
    state.counters["cpu_s"] = cpu;
    state.counters["peak_rss_MB"] = double(u.peakRssKb) / 1024.0;
    // Per triangle only where the mesh outweighs the process's own fixed memory.
    if (triangles >= 100000)
        state.counters["bytes_per_triangle"] = double(u.peakRssKb) * 1024.0 / double(triangles);
    state.counters["layers"] = double(layers);
    state.counters["filament_mm"] = filament;

    // The same slices by another build, the two interleaved so that both see the same load on
    // the machine; the least CPU time and the highest peak memory of each.
    if (const char* baseline = std::getenv("DEZEDURI_BASELINE_EXE")) {
        const int runs = std::max<int>(3, int(state.iterations()));
        double cpuNew = cpu, cpuOld = 1e300;
        long rssNew = u.peakRssKb, rssOld = 0;
        for (int i = 0; i < runs; ++i) {
            for (const bool old : {true, false}) {
                const Usage v = runMeasured(old ? baseline : DEZEDURI_EXE, args);
                if (v.exitCode != 0) state.SkipWithError(v.err.c_str());
                (old ? cpuOld : cpuNew) = std::min(old ? cpuOld : cpuNew, v.cpuSeconds);
                (old ? rssOld : rssNew) = std::max(old ? rssOld : rssNew, v.peakRssKb);
            }
        }
        state.counters["cpu_s"] = cpuNew;
        state.counters["peak_rss_MB"] = double(rssNew) / 1024.0;
        state.counters["base_cpu_s"] = cpuOld;
        state.counters["base_peak_rss_MB"] = double(rssOld) / 1024.0;
        state.counters["vs_baseline_cpu"] = cpuNew / std::max(1e-9, cpuOld);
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

// Travel figures of the parts of the travel tests: retractions, travels and their length, and
// travels that leave the part unretracted (none expected), with one run's CPU time and peak
// memory, for this build and the baseline.
void BM_EngineTravel(benchmark::State& state)
{
    static const std::vector<fixtures::TravelShape> shapes = fixtures::travelShapes();
    const size_t which = size_t(state.range(0));
    if (which >= shapes.size()) {
        state.SkipWithError("no such shape");
        return;
    }
    const fixtures::TravelShape& shape = shapes[which];
    std::string file = "travel" + std::to_string(which);
    const std::string model = writeModel(file.c_str(), shape.mesh, 0.0f);
    state.SetLabel(shape.name);
    const check::Sections sections({shape.mesh.get()});
    auto figures = [&](const char* exe, const std::string& prefix) {
        const std::string out = workDir() + "/" + file + prefix + ".gcode";
        const Usage u = runMeasured(exe, argsFor(model, out));
        if (u.exitCode != 0) {
            state.SkipWithError(u.err.c_str());
            return;
        }
        state.counters[prefix + "cpu_s"] = u.cpuSeconds;
        state.counters[prefix + "peak_rss_MB"] = double(u.peakRssKb) / 1024.0;
        const check::Gcode g = check::parse(slurp(out), 0, 0);
        const check::TravelFigures f = check::travelFigures(g, sections, check::Limits{});
        state.counters[prefix + "retractions"] = f.retractions;
        state.counters[prefix + "travels"] = f.travels;
        state.counters[prefix + "travel_mm"] = f.travelMm;
        state.counters[prefix + "unretracted_out"] = f.unretractedOutside;
        state.counters[prefix + "island_changes"] = f.islandChanges;
    };
    for (auto _ : state) figures(DEZEDURI_EXE, "");
    if (const char* baseline = std::getenv("DEZEDURI_BASELINE_EXE")) figures(baseline, "base_");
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

// The launcher: runs the engine given after the result file and its working directory, and
// writes its exit code, CPU seconds and peak resident kilobytes to the result file.
static int measureChild(int argc, char** argv)
{
    if (argc < 5) return 2;
    const std::vector<std::string> args(argv + 5, argv + argc);
    const ProcessResult r = runProcess(argv[4], args, argv[3], 600000);
    std::ofstream out(argv[2]);
    out << r.exitCode << ' ' << r.cpuSeconds << ' ' << r.peakRssKb << '\n';
    return out.good() ? 0 : 1;
}

BENCHMARK(BM_EngineSphere1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineCube20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineQualityModel)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_EngineTravel)->DenseRange(0, 14)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_EngineThreadsAgree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--measure") return measureChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
