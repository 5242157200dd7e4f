// Project files and mesh export with the bench's closed relief mesh (about a
// million triangles): saving and opening a project against writing and reading
// the same byte count with plain fwrite/fread, the open's peak memory against
// the mesh's arrays, and STL and 3MF export through the model manager against
// the mesh library's and lib3mf's own writers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QImage>
#include <QString>

#include "BenchQuiet.h"
#include "BenchMemory.h"
#include "BenchMesh.h"
#include "MeshLoader.h"
#include "MeshModel.h"
#include "ModelManagerImpl.h"
#include "ProjectManagerImpl.h"
#include "Scene.h"
#include "Singleton.h"
#include "_3mfParser.h"

namespace {

// Built once through fixture() and shared by every benchmark in the file. The constructor saves
// the project a single time, so the open and fread benchmarks read a file that already exists. The
// saved size `bytes` sets the rate of the save, open, fwrite and fread runs. `ready` is false when
// that first save failed, and the benchmarks that need the file then skip.
struct KvxFixture {
    BenchScratchDir dir{"kvx"};
    std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
    std::shared_ptr<graph::Model> model = std::make_shared<graph::MeshModel>(mesh);
    std::string project = dir.file("relief.kvx");
    // The size of the saved project file, read back from disk. The open, fread, fwrite and save
    // rates are all given per this many bytes.
    int64_t bytes = 0;
    // The raw size of the mesh's vertex, index and normal arrays. BM_KvxOpen reports it beside the
    // open's peak memory, so the two can be compared.
    int64_t arrayBytes = 0;
    bool ready = false;

    KvxFixture()
    {
        // The scene singleton is reset to hold only this model before the save below. The save
        // call itself is passed no model.
        model->setName("relief.stl");
        graph::Singleton<graph::Scene>::instance()->resetModel({model});
        arrayBytes = static_cast<int64_t>(mesh->m_vertices.size() * sizeof(zqmesh::Vector3) +
                                          mesh->m_indices.size() * sizeof(uint32_t) +
                                          mesh->m_normals.size() * sizeof(zqmesh::Vector3));
        graph::ProjectManagerImpl manager;
        // A return of 0 counts as success here. Both images are empty and both pointer arguments
        // are null.
        ready = manager.saveProject(QString::fromStdString(project), QImage(), QImage(), nullptr,
                                    nullptr) == 0;
        // Opening at the end (ios::ate) puts the read position at the file's size, so tellg gives
        // the byte count.
        std::ifstream in(project, std::ios::binary | std::ios::ate);
        bytes = static_cast<int64_t>(in.tellg());
    }
};

// A function-local static, so the fixture and its first save are built on the first call. That
// call comes before any timing loop starts.
KvxFixture& fixture()
{
    static KvxFixture f;
    return f;
}

// Bytes per second come from the iteration count times the project size. The MB counter shows the
// size in decimal megabytes: 120,000,000 bytes shows as 120.
void setRate(benchmark::State& state, int64_t bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_KvxSave(benchmark::State& state)
{
    KvxFixture& f = fixture();
    if (!f.ready) return state.SkipWithError("could not save the project");
    graph::ProjectManagerImpl manager;
    // The save goes to a second file, so the fixture's project stays unchanged for BM_KvxOpen and
    // BM_FreadSameBytes.
    const QString path = QString::fromStdString(f.dir.file("save.kvx"));
    QuietStdout quiet;
    for (auto _ : state)
        if (manager.saveProject(path, QImage(), QImage(), nullptr, nullptr) != 0)
            return state.SkipWithError("save failed");
    setRate(state, f.bytes);
}
BENCHMARK(BM_KvxSave)->Unit(benchmark::kMillisecond);

void BM_FwriteSameBytes(benchmark::State& state)
{
    KvxFixture& f = fixture();
    // A buffer of the project's exact size, filled with 1s. Each pass reopens the file with "wb",
    // which truncates it, so every iteration writes the whole byte count afresh.
    std::vector<char> buffer(static_cast<size_t>(f.bytes), 1);
    const std::string path = f.dir.file("plain.bin");
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return state.SkipWithError("cannot write");
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
    }
    setRate(state, f.bytes);
}
BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_KvxOpen(benchmark::State& state)
{
    KvxFixture& f = fixture();
    if (!f.ready) return state.SkipWithError("could not save the project");
    graph::ProjectManagerImpl manager;
    const QString path = QString::fromStdString(f.project);
    QuietStdout quiet;
    for (auto _ : state) {
        std::shared_ptr<graph::Project> project;
        // A successful open must also yield exactly the one model that was saved. Any other result
        // ends the benchmark.
        if (manager.openProject(project, path, nullptr, nullptr) != 0 || project->models.size() != 1)
            return state.SkipWithError("open failed");
        // Freeing the opened project is kept out of the timed part, so only the open is measured.
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    setRate(state, f.bytes);
    // One more open, outside the timed loop, measured for peak memory. The lambda's project is
    // freed when the lambda returns.
    const double peak = peakBytesOf([&] {
        std::shared_ptr<graph::Project> project;
        return manager.openProject(project, path, nullptr, nullptr) == 0;
    });
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["arrays_MB"] = static_cast<double>(f.arrayBytes) / 1e6;
}
BENCHMARK(BM_KvxOpen)->Unit(benchmark::kMillisecond);

void BM_FreadSameBytes(benchmark::State& state)
{
    KvxFixture& f = fixture();
    if (!f.ready) return state.SkipWithError("could not save the project");
    // Sized exactly to the project, so a read shorter than the file is caught as an error below.
    std::vector<char> buffer(static_cast<size_t>(f.bytes));
    for (auto _ : state) {
        FILE* file = std::fopen(f.project.c_str(), "rb");
        if (!file) return state.SkipWithError("cannot read");
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        if (n != buffer.size()) return state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    setRate(state, f.bytes);
}
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);

// Mesh export: the model manager against the writer it hands the mesh to.
void BM_SaveMeshStl(benchmark::State& state)
{
    KvxFixture& f = fixture();
    graph::ModelManagerImpl manager;
    const QString path = QString::fromStdString(f.dir.file("export.stl"));
    // This call is identical to the one in BM_SaveMesh3mf. The two differ only in the suffix of
    // the path.
    for (auto _ : state)
        if (manager.saveMesh(path, {f.model}, false, true, nullptr, nullptr) != 0)
            return state.SkipWithError("save failed");
    // Items are triangles: the index count divided by three.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.mesh->m_indices.size() / 3));
}
BENCHMARK(BM_SaveMeshStl)->Unit(benchmark::kMillisecond);

void BM_MeshLoaderSaveStl(benchmark::State& state)
{
    KvxFixture& f = fixture();
    const std::string path = f.dir.file("plain.stl");
    for (auto _ : state)
        if (zqmesh::MeshLoader::saveMesh(path, {{f.mesh, f.model->fullTransformedMatrix()}}, true, nullptr,
                                         nullptr) != 0)
            return state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.mesh->m_indices.size() / 3));
}
BENCHMARK(BM_MeshLoaderSaveStl)->Unit(benchmark::kMillisecond);

void BM_SaveMesh3mf(benchmark::State& state)
{
    KvxFixture& f = fixture();
    graph::ModelManagerImpl manager;
    const QString path = QString::fromStdString(f.dir.file("export.3mf"));
    for (auto _ : state)
        if (manager.saveMesh(path, {f.model}, false, true, nullptr, nullptr) != 0)
            return state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.mesh->m_indices.size() / 3));
}
BENCHMARK(BM_SaveMesh3mf)->Unit(benchmark::kMillisecond);

void BM_3mfParserSave(benchmark::State& state)
{
    KvxFixture& f = fixture();
    const QString path = QString::fromStdString(f.dir.file("plain.3mf"));
    for (auto _ : state) {
        // A new parser is made on each pass, so its construction is timed along with the save.
        graph::_3mfParser parser;
        if (parser.saveModels({{f.mesh, f.model->fullTransformedMatrix()}}, path) != 0)
            return state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.mesh->m_indices.size() / 3));
}
BENCHMARK(BM_3mfParserSave)->Unit(benchmark::kMillisecond);

}  // namespace
