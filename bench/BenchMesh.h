#ifndef BENCH_BENCHMESH_H
#define BENCH_BENCHMESH_H

// A closed relief block of about 2 * n * n * 2 triangles: a wavy top grid over a flat
// bottom grid, joined by walls. Shared by the benchmarks so they time the same mesh,
// with the scratch folder, the STL writing and the load loop their fixtures share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

#include "STLParser.h"
#include "base/Matrix4.h"
#include "base/Mesh.h"

// A latitude-ring sphere of radius 40 standing on the plate, 2 * rings *
// segments triangles, every face number in holes left out.
inline std::shared_ptr<zqmesh::Mesh> makeBenchSphere(int rings, int segments, const std::set<size_t>& holes = {})
{
    auto mesh = std::make_shared<zqmesh::Mesh>("sphere");
    const double pi = 3.14159265358979323846, r = 40;
    mesh->m_vertices.emplace_back(0.0f, 0.0f, float(2 * r));
    for (int i = 1; i < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            const double t = pi * i / rings, p = 2 * pi * k / segments;
            mesh->m_vertices.emplace_back(float(r * std::sin(t) * std::cos(p)), float(r * std::sin(t) * std::sin(p)),
                                          float(r + r * std::cos(t)));
        }
    mesh->m_vertices.emplace_back(0.0f, 0.0f, 0.0f);
    const uint32_t bottom = uint32_t(mesh->m_vertices.size() - 1);
    const auto ring = [segments](int i, int k) { return uint32_t(1 + (i - 1) * segments + k % segments); };
    size_t f = 0;
    auto& ix = mesh->m_indices;
    ix.reserve(size_t(rings) * segments * 6);
    const auto face = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (!holes.count(f++))
            ix.insert(ix.end(), {a, b, c});
    };
    for (int k = 0; k < segments; ++k)
        face(0, ring(1, k), ring(1, k + 1));
    for (int i = 1; i + 1 < rings; ++i)
        for (int k = 0; k < segments; ++k) {
            face(ring(i, k), ring(i + 1, k), ring(i + 1, k + 1));
            face(ring(i, k), ring(i + 1, k + 1), ring(i, k + 1));
        }
    for (int k = 0; k < segments; ++k)
        face(bottom, ring(rings - 1, k + 1), ring(rings - 1, k));
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

inline std::shared_ptr<zqmesh::Mesh> makeBenchRelief(unsigned n)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("relief");
    const unsigned row = n + 1;
    mesh->m_vertices.reserve(2 * row * row);
    for (int layer = 0; layer < 2; ++layer)
        for (unsigned j = 0; j <= n; ++j)
            for (unsigned i = 0; i <= n; ++i) {
                float x = 0.1f * i, y = 0.1f * j;
                float z = layer ? 5.0f + std::sin(x) * std::cos(y * 1.3f) : 0.0f;
                mesh->m_vertices.emplace_back(x, y, z);
            }
    auto idx = [row](int layer, unsigned i, unsigned j) {
        return static_cast<uint32_t>(layer * row * row + j * row + i);
    };
    auto& ix = mesh->m_indices;
    ix.reserve(size_t(n) * n * 12 + size_t(n) * 24);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i) {
            // top faces up, bottom faces down
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j), idx(1, i + 1, j + 1)});
            ix.insert(ix.end(), {idx(1, i, j), idx(1, i + 1, j + 1), idx(1, i, j + 1)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i + 1, j + 1), idx(0, i + 1, j)});
            ix.insert(ix.end(), {idx(0, i, j), idx(0, i, j + 1), idx(0, i + 1, j + 1)});
        }
    for (unsigned k = 0; k < n; ++k) {
        // walls: y = 0, y = max, x = 0, x = max
        ix.insert(ix.end(), {idx(0, k, 0), idx(0, k + 1, 0), idx(1, k + 1, 0)});
        ix.insert(ix.end(), {idx(0, k, 0), idx(1, k + 1, 0), idx(1, k, 0)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(0, k, n), idx(1, k, n)});
        ix.insert(ix.end(), {idx(0, k + 1, n), idx(1, k, n), idx(1, k + 1, n)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(0, 0, k), idx(1, 0, k)});
        ix.insert(ix.end(), {idx(0, 0, k + 1), idx(1, 0, k), idx(1, 0, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(0, n, k + 1), idx(1, n, k + 1)});
        ix.insert(ix.end(), {idx(0, n, k), idx(1, n, k + 1), idx(1, n, k)});
    }
    mesh->generateNormal();
    mesh->updateBoundingBox();
    return mesh;
}

// A folder of scratch files named after the benchmark and the process, so that parallel
// runs never share files; made at once and removed with the object.
class BenchScratchDir {
public:
    explicit BenchScratchDir(const std::string& tag)
        : m_dir(std::filesystem::temp_directory_path() /
                ("quillon-bench-" + tag + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_dir);
    }
    ~BenchScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    BenchScratchDir(const BenchScratchDir&) = delete;
    BenchScratchDir& operator=(const BenchScratchDir&) = delete;

    std::string file(const std::string& name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};

// Writes `mesh` unplaced as binary or ASCII STL; true once written.
inline bool saveBenchStl(const std::string& path, const std::shared_ptr<zqmesh::Mesh>& mesh, bool binary)
{
    zqmesh::STLParser parser(nullptr);
    return parser.saveMesh(path, {{mesh, zqmesh::Matrix4::identity}}, binary, nullptr) == 0;
}

// Times load(mesh) into a fresh mesh per iteration. Skipped with `notReady` when the fixture
// files could not be written; a failed load or a triangle count other than `triangles` ends
// the run.
template <class Load>
void runBenchLoad(benchmark::State& state, bool ready, const char* notReady, int64_t triangles,
                  Load load)
{
    if (!ready) {
        state.SkipWithError(notReady);
        return;
    }
    for (auto _ : state) {
        zqmesh::Mesh mesh;
        if (load(mesh) != 0 || mesh.m_normals.size() != static_cast<size_t>(triangles)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(mesh.m_vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}

#endif
