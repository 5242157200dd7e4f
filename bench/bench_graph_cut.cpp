// Cutting the one-million-triangle relief by a plane (through its middle, and
// horizontally through its wavy top, welded and unwelded), and building relief
// meshes from large images. No display needed.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>

#include <QImage>

#include "BenchMesh.h"
#include "GraphTypes.h"
#include "ModelLoader.h"
#include "PlaneCut.h"
#include "base/Mesh.h"

namespace {

const zqmesh::Mesh& relief()
{
    // Built once per process on first call, so every cut benchmark shares the same mesh and only
    // the first to run pays for building it.
    static const std::shared_ptr<zqmesh::Mesh> mesh = makeBenchRelief(500);
    return *mesh;
}

const zqmesh::Mesh& unweldedRelief()
{
    // Gives every index its own copy of the vertex, so no two triangles share a vertex and the
    // vertex count equals the index count; only positions and indices are copied, normals stay
    // empty.
    static const zqmesh::Mesh mesh = [] {
        zqmesh::Mesh m;
        const zqmesh::Mesh& src = relief();
        m.m_vertices.reserve(src.m_indices.size());
        m.m_indices.reserve(src.m_indices.size());
        for (uint32_t i : src.m_indices) {
            m.m_indices.push_back(static_cast<uint32_t>(m.m_vertices.size()));
            m.m_vertices.push_back(src.m_vertices[i]);
        }
        return m;
    }();
    return mesh;
}

// Each iteration cuts into two fresh halves, so allocating the halves is part of the timed cost.
void cut(benchmark::State& state, const zqmesh::Mesh& mesh, const zqmesh::Vector3& point,
         const zqmesh::Vector3& normal)
{
    int64_t capTriangles = 0;
    for (auto _ : state) {
        zqmesh::Mesh half1, half2;
        // The normal is normalised here, so callers may pass an axis like (1, 1, 0) as it is.
        graph::PlaneCut().cutMesh(mesh, point, normal.normalisedCopy(), half1, half2);
        // Triangles of both halves together, kept from the last iteration for the output counter.
        capTriangles = static_cast<int64_t>((half1.m_indices.size() + half2.m_indices.size()) / 3);
        benchmark::DoNotOptimize(half1.m_vertices.data());
    }
    // Throughput counts input triangles, so runs on the welded and unwelded meshes compare per
    // source triangle.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh.m_indices.size() / 3));
    state.counters["output_triangles"] = static_cast<double>(capTriangles);
}

// The relief spans [0, 50] x [0, 50]; its top waves between z = 4 and 6.
void BM_PlaneCutThroughTheMiddle(benchmark::State& state)
{
    cut(state, relief(), zqmesh::Vector3(25.0f, 25.0f, 2.5f), zqmesh::Vector3(1.0f, 0.0f, 0.0f));
}
BENCHMARK(BM_PlaneCutThroughTheMiddle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneCutDiagonal(benchmark::State& state)
{
    cut(state, relief(), zqmesh::Vector3(25.0f, 25.0f, 2.5f), zqmesh::Vector3(1.0f, 1.0f, 0.0f));
}
BENCHMARK(BM_PlaneCutDiagonal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneCutThroughTheWavyTop(benchmark::State& state)
{
    cut(state, relief(), zqmesh::Vector3(0.0f, 0.0f, 5.3f), zqmesh::Vector3(0.0f, 0.0f, 1.0f));
}
BENCHMARK(BM_PlaneCutThroughTheWavyTop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaneCutThroughTheWavyTopUnwelded(benchmark::State& state)
{
    cut(state, unweldedRelief(), zqmesh::Vector3(0.0f, 0.0f, 5.3f), zqmesh::Vector3(0.0f, 0.0f, 1.0f));
}
BENCHMARK(BM_PlaneCutThroughTheWavyTopUnwelded)->Unit(benchmark::kMillisecond)->UseRealTime();

// A smooth grey pattern: g runs from 0 to 255, e.g. x = 0 gives sin 0 = 0 and so g = 127.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int g = static_cast<int>(127.5 + 127.5 * std::sin(x * 0.05) * std::cos(y * 0.07));
            line[x] = qRgb(g, g, g);
        }
    }
    return image;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; it is the process's
    // peak since start, so it can include memory held by benchmarks run earlier.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void relief(benchmark::State& state, const QImage& image, const graph::AnaglyphParam& param)
{
    // Values from the last iteration only; the mesh is rebuilt and freed each time.
    size_t vertices = 0, bytes = 0;
    for (auto _ : state) {
        const std::shared_ptr<zqmesh::Mesh> mesh = graph::ModelLoader::getReliefImageMesh(image, param, nullptr, nullptr);
        vertices = mesh->m_vertices.size();
        // Estimated size of the three arrays alone, without any container overhead.
        bytes = mesh->m_vertices.size() * sizeof(zqmesh::Vector3) + mesh->m_normals.size() * sizeof(zqmesh::Vector3) +
                mesh->m_indices.size() * sizeof(uint32_t);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices));
    state.counters["mesh_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = peakMegabytes();
}

// 1000 x 1000 grid points: a 200 mm plate at the 0.2 mm pitch.
void BM_ReliefPlate(benchmark::State& state)
{
    graph::AnaglyphParam p;
    p.type = 0;
    p.width = p.depth = 200.0f;
    p.reliefThickness = 3.4f;
    p.baseThickness = 0.6f;
    p.pixelSize = 0.2f;
    relief(state, picture(1000, 1000), p);
}
BENCHMARK(BM_ReliefPlate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReliefSphere(benchmark::State& state)
{
    graph::AnaglyphParam p;
    p.type = 5;
    p.sphereRadius = 50.0f;
    p.baseThickness = 1.0f;
    p.reliefThickness = 2.0f;
    p.pixelSize = 0.2f;
    // The image is twice as wide as it is tall, unlike the square plate picture.
    relief(state, picture(2000, 1000), p);
}
BENCHMARK(BM_ReliefSphere)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
