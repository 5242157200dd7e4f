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

ReliefStl& relief()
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

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when absent.
long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    return -1;
}

// Peak resident memory `work` adds, in bytes, measured in a child process so that
// memory the allocator kept from earlier runs cannot hide it; -1 when unknown.
double peakBytesOf(const std::function<bool()>& work)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        double peak = -1;
        // Large blocks mapped afresh, freed heap pages given back: what the work
        // allocates shows in the resident size instead of reusing pages counted before.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";  // restarts VmHWM from VmRSS
        const long before = statusKb("VmRSS");
        if (before >= 0 && work()) {
            const long high = statusKb("VmHWM");
            if (high >= before) peak = 1024.0 * static_cast<double>(high - before);
        }
        const ssize_t written = write(fds[1], &peak, sizeof(peak));
        _exit(written == sizeof(peak) ? 0 : 1);
    }
    close(fds[1]);
    double peak = -1;
    if (child < 0 || read(fds[0], &peak, sizeof(peak)) != sizeof(peak)) peak = -1;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return peak;
}

void BM_ModelManagerLoadStl(benchmark::State& state)
{
    ReliefStl& f = relief();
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
    state.counters["peak_MB"] = peakBytesOf([&] {
        return zqmesh::MeshLoader::loadMesh(f.path, nullptr, nullptr) != nullptr;
    }) / 1e6;
}
BENCHMARK(BM_MeshLoaderLoadStl)->Unit(benchmark::kMillisecond);

}  // namespace
