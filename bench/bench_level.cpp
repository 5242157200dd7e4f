#include <benchmark/benchmark.h>

#include "BenchMesh.h"
#include "MeshLevel.h"

// The whole lay-flat search on a relief of about a million triangles.
static void BM_LevelPlane(benchmark::State& state)
{
    auto mesh = makeBenchRelief(500);
    const int64_t triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
    for (auto _ : state) {
        zqmesh::Plane plane;
        bool found = zqmesh::MeshLevel::getLevelPlane(*mesh, plane);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(plane);
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_LevelPlane)->Unit(benchmark::kMillisecond);

// Adjacency alone: the edge table is the step that scales with the triangle count.
static void BM_LevelAdjacency(benchmark::State& state)
{
    auto mesh = makeBenchRelief(500);
    const int64_t triangles = static_cast<int64_t>(mesh->m_indices.size() / 3);
    std::vector<std::array<unsigned int, 3>> adjacents;
    for (auto _ : state) {
        zqmesh::MeshLevel::getAdjacents(*mesh, adjacents);
        benchmark::DoNotOptimize(adjacents.data());
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
BENCHMARK(BM_LevelAdjacency)->Unit(benchmark::kMillisecond);
