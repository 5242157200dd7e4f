// Loading a large binary STL through the model manager against reading the mesh alone:
// the difference is the manager's own work (lay-flat plane and manifold test). Each
// also reports the load's peak memory above what the process held before it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QOpenGLContext>
#include <QString>
#include <QSurface>

#include "BenchQuiet.h"
#include "BenchMemory.h"
#include "BenchMesh.h"
#include "MeshLoader.h"
#include "Model.h"
#include "ModelManagerImpl.h"

namespace {

// The relief mesh (about a million triangles) as binary STL, written once per process.
struct ReliefStl {
    BenchScratchDir dir{"mm"};
    std::string path = dir.file("relief.stl");
    int64_t triangles = 0;
    bool ready = false;

    ReliefStl()
    {
        std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
        triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
        ready = saveBenchStl(path, mesh, true);
    }
};

ReliefStl& reliefStl()
{
    static ReliefStl f;
    return f;
}

// As on the loading thread, no OpenGL context is current: the model's display
// lists are built at its first draw (bench_graph_meshmodel measures that).
class NoCurrentContext {
public:
    NoCurrentContext() : m_context(QOpenGLContext::currentContext())
    {
        if (m_context) {
            m_surface = m_context->surface();
            m_context->doneCurrent();
        }
    }
    ~NoCurrentContext()
    {
        if (m_context) m_context->makeCurrent(m_surface);
    }

private:
    QOpenGLContext* m_context;
    QSurface* m_surface = nullptr;
};

void BM_ModelManagerLoadStl(benchmark::State& state)
{
    ReliefStl& f = reliefStl();
    if (!f.ready) {
        state.SkipWithError("could not write the STL file");
        return;
    }
    graph::ModelManagerImpl manager;
    const QString path = QString::fromStdString(f.path);
    NoCurrentContext worker;
    QuietStdout quiet;
    for (auto _ : state) {
        std::vector<std::shared_ptr<graph::Model>> models;
        bool hasError = true;
        if (manager.loadModel(models, hasError, path, nullptr, nullptr) != 0 || models.size() != 1 ||
            hasError) {
            state.SkipWithError("load failed");
            return;
        }
        // Freeing the model is not part of the load.
        state.PauseTiming();
        models.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * f.triangles);
    state.counters["peak_MB"] = peakBytesOf([&] {
        std::vector<std::shared_ptr<graph::Model>> models;
        bool hasError = true;
        return manager.loadModel(models, hasError, path, nullptr, nullptr) == 0;
    }) / 1e6;
}
BENCHMARK(BM_ModelManagerLoadStl)->Unit(benchmark::kMillisecond);

void BM_MeshLoaderLoadStl(benchmark::State& state)
{
    ReliefStl& f = reliefStl();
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
    state.counters["peak_MB"] = peakBytesOf([&] {
        return zqmesh::MeshLoader::loadMesh(f.path, nullptr, nullptr) != nullptr;
    }) / 1e6;
}
BENCHMARK(BM_MeshLoaderLoadStl)->Unit(benchmark::kMillisecond);

}  // namespace
