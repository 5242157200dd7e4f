// STL load and save throughput on the shared relief mesh (about a million triangles).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMesh.h"
#include "STLParser.h"

namespace {

// Written once per process: the relief mesh as binary and ASCII STL in a scratch folder.
struct StlFiles {
    // Members initialise in declaration order: the mesh comes before triangles and ready, and dir
    // comes before the paths. Reordering these members would make those members read objects that
    // are not yet built.
    std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
    BenchScratchDir dir{"stl"};
    std::string binary = dir.file("relief-bin.stl");
    std::string ascii = dir.file("relief-ascii.stl");
    std::string output = dir.file("out.stl");
    int64_t triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
    // This is false if either save fails. The load benchmarks then stop with an error instead of
    // reading missing files.
    bool ready = saveBenchStl(binary, mesh, true) && saveBenchStl(ascii, mesh, false);
};

StlFiles& files()
{
    // Built by the first benchmark that asks for it, before that benchmark's timed loop starts.
    static StlFiles f;
    return f;
}

// loadMesh without its console lines.
int loadQuietly(zqmesh::Mesh& mesh, const std::string& path)
{
    zqmesh::STLParser parser(nullptr);
    // The format is read from the file itself, which picks the loader used below.
    const bool binary = parser.isBinary(path);
    parser.openStream(path, binary, false);
    const int result = binary ? parser.loadBinaryMesh(mesh, nullptr)
                              : parser.loadAsciiMesh(mesh, nullptr);
    parser.closeStream();
    return result;
}

void runLoad(benchmark::State& state, const std::string& path)
{
    StlFiles& f = files();
    runBenchLoad(state, f.ready, "could not write the STL files", f.triangles,
                 [&path](zqmesh::Mesh& mesh) { return loadQuietly(mesh, path); });
}

void BM_StlLoadBinary(benchmark::State& state)
{
    runLoad(state, files().binary);
}

void BM_StlLoadAscii(benchmark::State& state)
{
    runLoad(state, files().ascii);
}

void BM_StlSaveBinary(benchmark::State& state)
{
    StlFiles& f = files();
    zqmesh::STLParser parser(nullptr);
    for (auto _ : state) {
        // The mesh is saved untransformed as binary. A non-zero result ends the benchmark at once.
        if (parser.saveMesh(f.output, {{f.mesh, zqmesh::Matrix4::identity}}, true, nullptr) != 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
    // Items are triangles, so the rate reads as triangles per second.
    state.SetItemsProcessed(state.iterations() * f.triangles);
}

} // namespace

BENCHMARK(BM_StlLoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StlLoadAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StlSaveBinary)->Unit(benchmark::kMillisecond);
