// Automatic tree supports on a large overhang: a closed sphere of radius 40 mm
// whose lowest point stands 20 mm above the plate (500 layers of 0.2 mm),
// at about 250k, 500k and 1M triangles. Each run reports the time of every
// stage (slicing, areas and points, tree growth, structures), the peak heap
// of the call against the mesh's own arrays, and the call again on the warm
// slice cache; beside it the mesh library's read of the same sphere as STL
// and a flat 100 x 100 mm overhang. A 127k-triangle mushroom (stem, wide cap,
// side arm) is timed on one thread and on every core, side by side.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchQuiet.h"
#include "MeshLoader.h"
#include "Simple3DObject.h"
#include "Parallel.h"
#include "SupportGenerator.h"
#include "base/Mesh.h"

// Live and peak heap bytes of the whole program, so the peak of one call can
// be read off exactly (atomic: the per-layer stages run on several threads).
namespace {
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
// Off while threads are timed: shared counters every allocation touches would
// measure their own contention.
std::atomic<bool> g_counting{true};

void* counted(size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (!g_counting.load(std::memory_order_relaxed))
        return p;
    const size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void release(void* p)
{
    if (!p)
        return;
    if (g_counting.load(std::memory_order_relaxed))
        g_live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
} // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }

namespace {

typedef std::vector<std::vector<std::shared_ptr<support::SupportStructure>>> Results;

// About `triangles` faces: slices = 2 x stacks, 2 x slices x (stacks - 1) triangles.
std::shared_ptr<zqmesh::Mesh> sphere(int triangles)
{
    static std::map<int, std::shared_ptr<zqmesh::Mesh>> cache;
    std::shared_ptr<zqmesh::Mesh>& mesh = cache[triangles];
    if (!mesh) {
        int stacks = 4;
        while (4 * (stacks + 1) * stacks < triangles)
            ++stacks;
        mesh = zqmesh::Simple3DObject::makeSphere(40.0f, 2 * stacks, stacks);
        for (zqmesh::Vector3& v : mesh->m_vertices)
            v.z += 60.0f;  // lowest point 20 mm up
        mesh->updateBoundingBox();
    }
    return mesh;
}

support::ModelInfo modelInfo(const std::shared_ptr<zqmesh::Mesh>& mesh)
{
    support::ModelInfo info;
    info.meshes.push_back({mesh, zqmesh::Matrix4::identity, mesh->m_aabb});
    info.box = mesh->m_aabb;
    return info;
}

double arraysBytes(const zqmesh::Mesh& mesh)
{
    return static_cast<double>(mesh.m_vertices.capacity() * sizeof(zqmesh::Vector3) +
                               mesh.m_normals.capacity() * sizeof(zqmesh::Vector3) +
                               mesh.m_indices.capacity() * sizeof(uint32_t));
}

// Stage boundaries of the tree pipeline's progress: slicing ends at 10, areas
// and points at 20, growth at 95, structures at 100.
struct StageClock {
    std::chrono::steady_clock::time_point start;
    double at[4] = {0, 0, 0, 0};
    int next = 0;
    static void onProgress(int percent, void* self)
    {
        StageClock& c = *static_cast<StageClock*>(self);
        static const int bounds[4] = {10, 20, 95, 100};
        while (c.next < 4 && percent >= bounds[c.next])
            c.at[c.next++] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start).count();
    }
};

void BM_TreeSupportSphereCold(benchmark::State& state)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = sphere(static_cast<int>(state.range(0)));
    const support::ModelInfo info = modelInfo(mesh);
    const support::SupportParam param;
    double stages[4] = {0, 0, 0, 0};
    double peakRatio = 0, peakMb = 0;
    size_t roots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        support::SupportGenerator().clearCachedData();
        Results results;
        StageClock clock;
        const size_t base = g_live.load();
        g_peak.store(base);
        state.ResumeTiming();
        clock.start = std::chrono::steady_clock::now();
        support::SupportGenerator().generateSupport(results, {0}, info, param, &StageClock::onProgress, &clock);
        state.PauseTiming();
        peakMb = static_cast<double>(g_peak.load() - base) / (1 << 20);
        peakRatio = static_cast<double>(g_peak.load() - base) / arraysBytes(*mesh);
        for (int k = 0; k < 4; ++k)
            stages[k] += clock.at[k] - (k ? clock.at[k - 1] : 0.0);
        roots = results[0].size();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["slice_ms"] = stages[0] / n;
    state.counters["points_ms"] = stages[1] / n;
    state.counters["trees_ms"] = stages[2] / n;
    state.counters["build_ms"] = stages[3] / n;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_x_arrays"] = peakRatio;
    state.counters["roots"] = static_cast<double>(roots);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh->m_indices.size() / 3));
}
BENCHMARK(BM_TreeSupportSphereCold)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_TreeSupportSphereWarm(benchmark::State& state)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = sphere(static_cast<int>(state.range(0)));
    const support::ModelInfo info = modelInfo(mesh);
    const support::SupportParam param;
    {
        Results warmup;
        support::SupportGenerator().generateSupport(warmup, {0}, info, param, nullptr, nullptr);
    }
    for (auto _ : state) {
        Results results;
        support::SupportGenerator().generateSupport(results, {0}, info, param, nullptr, nullptr);
        benchmark::DoNotOptimize(results);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh->m_indices.size() / 3));
}
BENCHMARK(BM_TreeSupportSphereWarm)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The mesh library's read of the same sphere from binary STL, for scale.
void BM_SphereStlRead(benchmark::State& state)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = sphere(static_cast<int>(state.range(0)));
    char name[] = "/tmp/support_bench_XXXXXX.stl";
    const int fd = mkstemps(name, 4);
    if (fd < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    close(fd);
    {
        QuietStdout quiet;
        if (zqmesh::MeshLoader::saveMesh(name, {{mesh, zqmesh::Matrix4::identity}}, true, nullptr, nullptr) != 0) {
            state.SkipWithError("cannot write the sphere");
            unlink(name);
            return;
        }
    }
    for (auto _ : state) {
        QuietStdout quiet;
        std::shared_ptr<zqmesh::Mesh> read = zqmesh::MeshLoader::loadMesh(name, nullptr, nullptr);
        benchmark::DoNotOptimize(read);
    }
    unlink(name);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh->m_indices.size() / 3));
}
BENCHMARK(BM_SphereStlRead)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A flat 100 x 100 mm plate 10 mm up: one wide overhang of many points.
void BM_TreeSupportFlatOverhang(benchmark::State& state)
{
    auto mesh = zqmesh::Simple3DObject::makeCube(1.0f);
    for (zqmesh::Vector3& v : mesh->m_vertices) {
        v.x *= 100.0f;
        v.y *= 100.0f;
        v.z = v.z * 1.0f + 10.0f;
    }
    mesh->updateBoundingBox();
    const support::ModelInfo info = modelInfo(mesh);
    const support::SupportParam param;
    size_t roots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        support::SupportGenerator().clearCachedData();
        state.ResumeTiming();
        Results results;
        support::SupportGenerator().generateSupport(results, {0}, info, param, nullptr, nullptr);
        roots = results[0].size();
    }
    state.counters["roots"] = static_cast<double>(roots);
}
BENCHMARK(BM_TreeSupportFlatOverhang)->Unit(benchmark::kMillisecond);

// Line supports as the support panel asks for them (0.2 mm between 1.5 mm
// posts, 55 degrees, not only on the plate) and pillar supports with cross
// links, each from cold caches, beside the tree time above.
support::SupportParam lineParam()
{
    support::SupportParam p;
    p.type = support::Line;
    p.overhangAngle = 55.0f;
    p.pointSpacing = 0.2f;
    p.postSize = 1.5f;
    p.touchPlatOnly = false;
    return p;
}

support::SupportParam pillarParam()
{
    support::SupportParam p;
    p.type = support::Pillar;
    p.linkPillars = true;
    return p;
}

void coldRun(benchmark::State& state, const support::SupportParam& param)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = sphere(static_cast<int>(state.range(0)));
    const support::ModelInfo info = modelInfo(mesh);
    size_t structures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        support::SupportGenerator().clearCachedData();
        state.ResumeTiming();
        Results results;
        support::SupportGenerator().generateSupport(results, {0}, info, param, nullptr, nullptr);
        structures = results[0].size();
    }
    state.counters["structures"] = static_cast<double>(structures);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh->m_indices.size() / 3));
}

void BM_LineSupportSphereCold(benchmark::State& state) { coldRun(state, lineParam()); }
BENCHMARK(BM_LineSupportSphereCold)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PillarSupportSphereCold(benchmark::State& state) { coldRun(state, pillarParam()); }
BENCHMARK(BM_PillarSupportSphereCold)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Supports placed by hand on the 1M sphere with its slices cached, as the
// editor asks for them on a click, a two-click drag and every drag move.
void BM_HandPlacedSphere(benchmark::State& state)
{
    const std::shared_ptr<zqmesh::Mesh> mesh = sphere(1000000);
    const support::ModelInfo info = modelInfo(mesh);
    const zqmesh::Vector3 under(12.0f, 5.0f, 60.0f - std::sqrt(1600.0f - 169.0f));  // on the lower half
    const zqmesh::Vector3 normal = (under - zqmesh::Vector3(0, 0, 60)) / 40.0f;
    support::SupportParam param = state.range(0) == 0 ? lineParam() : support::SupportParam();
    if (state.range(0) == 1)
        param.type = support::Pillar;
    support::SupportGenerator g;
    {
        Results warm;
        g.generateSupport(warm, {0}, info, param, nullptr, nullptr);
    }
    support::SupportData drag;
    drag.topContact = true;
    drag.points = {under, under - zqmesh::Vector3(0, 0, 0.6f), zqmesh::Vector3(under.x, under.y, 0)};
    bool made = true;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            made = g.generateSingleLineSupport(info, info.box, under, true, info.box.max.z, param).first != nullptr;
            break;
        case 1:
            made = g.generateSinglePillarSupport_1(info, under, normal, param) != nullptr;
            break;
        case 2:
            made = g.generateSingleTreeSupport(info, under, zqmesh::Vector3(under.x, under.y, 0), true, false,
                                               param) != nullptr;
            break;
        default:
            made = !g.getSupportMeshInfo(drag, param).empty();
            break;
        }
    }
    if (!made)
        state.SkipWithError("no support made");
}
// 0 line click, 1 pillar click, 2 two-click tree, 3 drag preview pieces.
BENCHMARK(BM_HandPlacedSphere)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

// A stem under a wide, flattened cap with an arm out of its side: about 127,000
// triangles in three meshes.
support::ModelInfo mushroom()
{
    static support::ModelInfo info = [] {
        auto stem = zqmesh::Simple3DObject::makeCylinder(6.0f, 32.0f, 2000);
        auto cap = zqmesh::Simple3DObject::makeSphere(25.0f, 300, 190);
        for (zqmesh::Vector3& v : cap->m_vertices) v = zqmesh::Vector3(v.x, v.y, 30.0f + 0.45f * v.z);
        cap->generateNormal();
        cap->updateBoundingBox();
        auto arm = zqmesh::Simple3DObject::makeCylinder(3.0f, 22.0f, 1500);
        // Lying along x, out of the stem at 14 mm.
        for (zqmesh::Vector3& v : arm->m_vertices) v = zqmesh::Vector3(v.z, v.y, 14.0f + v.x);
        arm->generateNormal();
        arm->updateBoundingBox();
        support::ModelInfo made;
        made.box = zqmesh::AABB::invalid;
        for (const std::shared_ptr<zqmesh::Mesh>& mesh : {stem, cap, arm}) {
            made.meshes.push_back({mesh, zqmesh::Matrix4::identity, mesh->m_aabb});
            made.box.merge(mesh->m_aabb);
        }
        return made;
    }();
    return info;
}

// First time each stage boundary of slicing (10), preparation (11), areas (17) and
// points (20) was reported.
struct LayoutClock {
    std::chrono::steady_clock::time_point start;
    double at[4] = {0, 0, 0, 0};
    int next = 0;
    static void onProgress(int percent, void* self)
    {
        LayoutClock& c = *static_cast<LayoutClock*>(self);
        static const int bounds[4] = {10, 11, 17, 20};
        while (c.next < 4 && percent >= bounds[c.next])
            c.at[c.next++] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start).count();
    }
};

void BM_TreeSupportMushroomThreads(benchmark::State& state)
{
    const support::ModelInfo info = mushroom();
    size_t triangles = 0;
    for (const support::MeshInfo& m : info.meshes) triangles += m.mesh->m_indices.size() / 3;
    const support::SupportParam param;
    double ms[2] = {0, 0};
    double at[2][4] = {};
    g_counting = false;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            support::setWorkerThreads(k == 0 ? 1 : 0);
            support::SupportGenerator().clearCachedData();
            Results results;
            LayoutClock clock;
            clock.start = std::chrono::steady_clock::now();
            support::SupportGenerator().generateSupport(results, {0, 1, 2}, info, param, &LayoutClock::onProgress,
                                                        &clock);
            ms[k] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clock.start).count();
            for (int b = 0; b < 4; ++b) at[k][b] = clock.at[b];
        }
        support::setWorkerThreads(0);
        state.SetIterationTime(ms[1] / 1000.0);
    }
    // What was made uncounted goes before counting resumes.
    support::SupportGenerator().clearCachedData();
    g_counting = true;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["threads"] = support::workerThreads();
    state.counters["one_thread_ms"] = ms[0];
    state.counters["all_threads_ms"] = ms[1];
    state.counters["speedup"] = ms[0] / ms[1];
    const char* stages[4] = {"slice", "prepare", "areas", "points"};
    for (int b = 0; b < 4; ++b) {
        const std::string name = stages[b];
        state.counters["one_thread_" + name + "_ms"] = at[0][b] - (b ? at[0][b - 1] : 0.0);
        state.counters["all_threads_" + name + "_ms"] = at[1][b] - (b ? at[1][b - 1] : 0.0);
    }
}
BENCHMARK(BM_TreeSupportMushroomThreads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
