// Loading a large binary STL through the model manager against reading the mesh alone:
// the difference is the manager's own work (lay-flat plane, manifold test, and the
// model's display lists).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QString>

#include "BenchGl.h"
#include "BenchMesh.h"
#include "MeshLoader.h"
#include "Model.h"
#include "ModelManagerImpl.h"
#include "STLParser.h"

namespace {

namespace fs = std::filesystem;

// The relief mesh (about a million triangles) as binary STL, written once per process.
struct ReliefStl {
    fs::path dir = fs::temp_directory_path() / ("quillon-bench-mm-" + std::to_string(getpid()));
    std::string path = (dir / "relief.stl").string();
    int64_t triangles = 0;
    bool ready = false;

    ReliefStl()
    {
        std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
        triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
        fs::create_directories(dir);
        zqmesh::STLParser parser(nullptr);
        ready = parser.saveMesh(path, {{mesh, zqmesh::Matrix4::identity}}, true, nullptr) == 0;
    }
    ~ReliefStl()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

ReliefStl& relief()
{
    static ReliefStl f;
    return f;
}

// The loaders talk on standard output; the benchmark's own report must stay readable.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }

private:
    int m_saved = -1;
};

void BM_ModelManagerLoadStl(benchmark::State& state)
{
    benchGl();
    ReliefStl& f = relief();
    if (!f.ready) {
        state.SkipWithError("could not write the STL file");
        return;
    }
    graph::ModelManagerImpl manager;
    const QString path = QString::fromStdString(f.path);
    QuietStdout quiet;
    for (auto _ : state) {
        std::vector<std::shared_ptr<graph::Model>> models;
        bool hasError = true;
        if (manager.loadModel(models, hasError, path, nullptr, nullptr) != 0 || models.size() != 1 ||
            hasError) {
            state.SkipWithError("load failed");
            return;
        }
        // Freeing the display lists is not part of the load.
        state.PauseTiming();
        models.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * f.triangles);
}
BENCHMARK(BM_ModelManagerLoadStl)->Unit(benchmark::kMillisecond);

void BM_MeshLoaderLoadStl(benchmark::State& state)
{
    ReliefStl& f = relief();
    if (!f.ready) {
        state.SkipWithError("could not write the STL file");
        return;
    }
    QuietStdout quiet;
    for (auto _ : state) {
        std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::MeshLoader::loadMesh(f.path, nullptr, nullptr);
        if (!mesh || mesh->m_normals.size() != static_cast<size_t>(f.triangles)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(mesh->m_vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * f.triangles);
}
BENCHMARK(BM_MeshLoaderLoadStl)->Unit(benchmark::kMillisecond);

}  // namespace
