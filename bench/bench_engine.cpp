// The slicing engine executable end to end, run as the driver runs it: a one-million-triangle
// sphere and a 20 mm cube, 0.2 mm layers, 2 shells, 20 % infill. Reports wall time, the
// child's peak resident memory, the layer count and the filament length.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "ConfigParser.h"
#include "DiskFile.h"
#include "EngineProcess.h"
#include "Simple3DObject.h"
#include "ZQMParser.h"
#include "duvire_config.h"

namespace {

std::string workDir()
{
    static const std::string dir = [] {
        auto p = std::filesystem::temp_directory_path() / ("engine_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return dir;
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

void sliceModel(benchmark::State& state, const std::string& model)
{
    static const std::string config = writeConfig();
    const std::string out = workDir() + "/out.gcode";
    const std::vector<std::string> args{
        "-G", out, "--config", config, "--model",
        "file:" + model + "*extruder:0*type:model*format:zqm*sequence:0*preExtrudeLen0:120*preExtrudeLen1:120"};
    ProcessResult r;
    for (auto _ : state) {
        r = runProcess(DEZEDURI_EXE, args, workDir(), 600000);
        if (r.exitCode != 0) state.SkipWithError(r.err.c_str());
    }
    long layers = 0;
    double filament = 0;
    measure(out, layers, filament);
    state.counters["peak_rss_MB"] = double(r.peakRssKb) / 1024.0;
    state.counters["layers"] = double(layers);
    state.counters["filament_mm"] = filament;
}

void BM_EngineSphere1M(benchmark::State& state)
{
    // 1000 slices x 500 bands: 2 x 1000 x 500 = 1,000,000 triangles.
    static const std::string model =
        writeModel("sphere", zqmesh::Simple3DObject::makeSphere(25.0f, 1000, 501), 25.0f);
    sliceModel(state, model);
}

void BM_EngineCube20(benchmark::State& state)
{
    static const std::string model = writeModel("cube", zqmesh::Simple3DObject::makeCube(20.0f), 0.0f);
    sliceModel(state, model);
}

} // namespace

BENCHMARK(BM_EngineSphere1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EngineCube20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
