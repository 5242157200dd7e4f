// .zqm save and load, and OBJ load, on the shared relief mesh (about a million triangles).
// The engine gets a .zqm for every slice, so its save is on the slicing path.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMesh.h"
#include "ObjParser.h"
#include "ZQMParser.h"

namespace {

// Written once per process: the relief mesh as .zqm and OBJ in a scratch folder.
struct MeshFiles {
    std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
    // A real placement, so the save pays for the transform as it does when slicing.
    zqmesh::Matrix4 place = zqmesh::Matrix4::translation({50, 60, 0});
    BenchScratchDir dir{"zqm"};
    std::string zqm = dir.file("relief.zqm");
    std::string obj = dir.file("relief.obj");
    std::string output = dir.file("out.zqm");
    int64_t triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
    bool ready = false;

    MeshFiles()
    {
        zqmesh::ZQMParser zqmParser;
        zqmesh::ObjParser objParser(nullptr);
        ready = zqmParser.save(zqm, {{mesh, place}}, nullptr, nullptr) == 0 &&
                objParser.saveMesh(obj, {{mesh, place}}, nullptr) == 0;
    }
};

MeshFiles& zqmFiles()
{
    static MeshFiles f;
    return f;
}

void BM_ZqmSave(benchmark::State& state)
{
    MeshFiles& f = zqmFiles();
    for (auto _ : state) {
        zqmesh::ZQMParser parser;
        if (parser.save(f.output, {{f.mesh, f.place}}, nullptr, nullptr) != 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * f.triangles);
}

void BM_ZqmLoad(benchmark::State& state)
{
    MeshFiles& f = zqmFiles();
    runBenchLoad(state, f.ready, "could not write the mesh files", f.triangles,
                 [&f](zqmesh::Mesh& mesh) {
                     zqmesh::ZQMParser parser;
                     return parser.load(mesh, f.zqm, nullptr, nullptr);
                 });
}

void BM_ObjLoad(benchmark::State& state)
{
    MeshFiles& f = zqmFiles();
    runBenchLoad(state, f.ready, "could not write the mesh files", f.triangles,
                 [&f](zqmesh::Mesh& mesh) {
                     zqmesh::ObjParser parser(nullptr);
                     return parser.loadMesh(f.obj, mesh, nullptr);
                 });
}

} // namespace

BENCHMARK(BM_ZqmSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZqmLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjLoad)->Unit(benchmark::kMillisecond);
