// The repair library on large spheres: the automatic repair with its stages, its peak
// memory, and self-intersection removal through the spatial grid.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchQuiet.h"
#include "BenchMesh.h"
#include "STLParser.h"
#include "core/ModelRepairData.h"
#include "core/RepairModel.h"

namespace {

// A closed UV sphere of about `triangles` faces, centred at (cx, 0, 0).
zqrepair::_s_mesh_data makeSphere(int triangles, float radius, float cx = 0.0f)
{
    const int rings = static_cast<int>(std::sqrt(triangles / 4.0)) + 1, segments = 2 * rings;
    zqrepair::_s_mesh_data d;
    d.vertices.reserve(3 * (static_cast<size_t>(rings) * segments + 2));
    d.indices.reserve(6 * static_cast<size_t>(rings) * segments);
    const double pi = 3.14159265358979323846;
    auto vertex = [&](double x, double y, double z) {
        d.vertices.push_back(static_cast<float>(x) + cx);
        d.vertices.push_back(static_cast<float>(y));
        d.vertices.push_back(static_cast<float>(z));
    };
    vertex(0, 0, radius);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const double t = pi * r / rings, p = 2 * pi * s / segments;
            vertex(radius * std::sin(t) * std::cos(p), radius * std::sin(t) * std::sin(p), radius * std::cos(t));
        }
    vertex(0, 0, -radius);
    const uint32_t bottom = static_cast<uint32_t>(d.vertices.size() / 3 - 1);
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + s % segments); };
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { d.indices.insert(d.indices.end(), {a, b, c}); };
    for (int s = 0; s < segments; ++s) face(0, ring(1, s), ring(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            face(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            face(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    for (int s = 0; s < segments; ++s) face(bottom, ring(rings - 1, s + 1), ring(rings - 1, s));
    d.normals.assign(d.indices.size(), 0.0f);
    return d;
}

// Three hundred holes of one to eight faces scattered over the sphere.
zqrepair::_s_mesh_data makeHoledSphere(int triangles)
{
    zqrepair::_s_mesh_data d = makeSphere(triangles, 50.0f);
    const size_t faces = d.indices.size() / 3;
    std::vector<bool> drop(faces, false);
    for (size_t h = 0; h < 300; ++h) {
        const size_t start = (h * 2654435761u) % (faces - 16) + 4;
        for (size_t k = 0; k < 1 + h % 8; ++k) drop[start + k] = true;
    }
    std::vector<uint32_t> kept;
    kept.reserve(d.indices.size());
    for (size_t f = 0; f < faces; ++f)
        if (!drop[f]) kept.insert(kept.end(), d.indices.begin() + 3 * f, d.indices.begin() + 3 * f + 3);
    d.indices.swap(kept);
    d.normals.assign(d.indices.size(), 0.0f);
    return d;
}

const zqrepair::_s_mesh_data& holed(int triangles)
{
    static std::map<int, zqrepair::_s_mesh_data> cache;
    auto it = cache.find(triangles);
    if (it == cache.end()) it = cache.emplace(triangles, makeHoledSphere(triangles)).first;
    return it->second;
}

// This thread's processor time in milliseconds: the stage figures stay meaningful on a
// machine shared with other work.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double msSince(double start) { return cpuMs() - start; }

std::shared_ptr<zqmesh::Mesh> toMesh(const zqrepair::_s_mesh_data& d)
{
    auto mesh = std::make_shared<zqmesh::Mesh>("sphere");
    for (size_t i = 0; i + 2 < d.vertices.size(); i += 3)
        mesh->m_vertices.emplace_back(d.vertices[i], d.vertices[i + 1], d.vertices[i + 2]);
    mesh->m_indices = d.indices;
    mesh->m_normals.assign(d.indices.size() / 3, zqmesh::Vector3(0, 0, 1));
    return mesh;
}

void BM_RepairSphereStlRead(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = holed(1000000);
    BenchScratchDir dir("repair");
    const std::string path = dir.file("sphere.stl");
    const int64_t triangles = static_cast<int64_t>(d.indices.size() / 3);
    runBenchLoad(state, saveBenchStl(path, toMesh(d), true), "could not write the STL file", triangles,
                 [&path](zqmesh::Mesh& mesh) {
                     QuietStdout quiet;
                     zqmesh::STLParser parser(nullptr);
                     return parser.loadMesh(mesh, path, nullptr);
                 });
}

void BM_RepairAuto(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = holed(static_cast<int>(state.range(0)));
    double construct = 0, repair = 0;
    for (auto _ : state) {
        zqrepair::_s_mesh_data out;
        QuietStdout quiet;
        double t = cpuMs();
        zqrepair::RepairModel model(d);
        construct += msSince(t);
        t = cpuMs();
        if (model.repairAuto(out, nullptr, nullptr) != 0) state.SkipWithError("repair failed");
        repair += msSince(t);
        benchmark::DoNotOptimize(out.indices.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["construct_ms"] = construct / n;
    state.counters["repairAuto_ms"] = repair / n;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.indices.size() / 3));
}

// Construction, every stage and the write-back timed one by one.
void BM_RepairStages(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = holed(static_cast<int>(state.range(0)));
    const char* names[] = {"construct", "fragments", "edges4", "edges3", "folded", "hangup", "findHole", "fillHole", "writeBack"};
    std::vector<double> ms(9, 0.0);
    for (auto _ : state) {
        QuietStdout quiet;
        double t = cpuMs();
        zqrepair::ModelRepairData m(d);
        ms[0] += msSince(t);
        int i = 1;
        auto stage = [&](auto&& run) {
            const double s = cpuMs();
            run();
            ms[static_cast<size_t>(i++)] += msSince(s);
        };
        stage([&] { m.removeIsolateFace(10); });
        stage([&] { m.removeEdgeErr4Face(); });
        stage([&] { m.removeEdgeErr3Face(); });
        stage([&] { m.removeEdgeErr2Face(); });
        stage([&] { m.removeHangUpFace(); });
        stage([&] { m.findHole(); });
        stage([&] { m.fillHole(); });
        stage([&] {
            zqrepair::_s_mesh_data out;
            out.vertices.reserve(m.m_positions.size() * 3);
            for (const zqrepair::Vector3& p : m.m_positions) out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
            for (const zqrepair::Face* f : m.m_faces)
                if (!f->deleted()) out.indices.insert(out.indices.end(), f->vertexIds, f->vertexIds + 3);
            benchmark::DoNotOptimize(out.indices.data());
        });
    }
    for (size_t k = 0; k < ms.size(); ++k) state.counters[std::string(names[k]) + "_ms"] = ms[k] / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.indices.size() / 3));
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// Peak resident memory of construction, repairAuto and the result, measured in a fresh
// process (this program started again with REPAIR_MEMORY_PROBE set), whose high-water
// mark holds nothing of the other benchmarks.
struct MemoryProbe {
    MemoryProbe()
    {
        if (!std::getenv("REPAIR_MEMORY_PROBE")) return;
        const zqrepair::_s_mesh_data d = makeHoledSphere(1000000);
        long before, peak;
        {
            QuietStdout quiet;
            before = statusKb("VmHWM:");
            zqrepair::_s_mesh_data out;
            zqrepair::RepairModel model(d);
            model.repairAuto(out, nullptr, nullptr);
            peak = statusKb("VmHWM:");
        }
        std::fprintf(stderr, "%ld\n", peak - before);
        std::fflush(stderr);
        _exit(0);
    }
} g_memoryProbe;

void BM_RepairPeakMemory(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = holed(1000000);
    const double arraysMb = (d.vertices.size() + d.normals.size() + d.indices.size()) * 4.0 / (1 << 20);
    char self[4096] = {0};
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        const std::string command = std::string("REPAIR_MEMORY_PROBE=1 '") + self + "' 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        long peakKb = -1;
        if (!pipe || std::fscanf(pipe, "%ld", &peakKb) != 1) state.SkipWithError("the probe gave no figure");
        if (pipe) pclose(pipe);
        peakMb = peakKb / 1024.0;
    }
    state.counters["arrays_MB"] = arraysMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["times_arrays"] = peakMb / arraysMb;
}

void runSelfIntersect(benchmark::State& state, const zqrepair::_s_mesh_data& d)
{
    double candidates = 0, removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<zqrepair::ModelRepairData> m;
        {
            QuietStdout quiet;
            m.reset(new zqrepair::ModelRepairData(d));
        }
        state.ResumeTiming();
        removed = m->removeSelfInterSectFace();
        candidates = static_cast<double>(m->m_selfIntersectCandidates) / static_cast<double>(m->m_faces.size());
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    state.counters["candidates_per_face"] = candidates;
    state.counters["faces_removed"] = removed;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.indices.size() / 3));
}

void BM_SelfIntersectSphere(benchmark::State& state)
{
    static const zqrepair::_s_mesh_data d = makeSphere(1000000, 50.0f);
    runSelfIntersect(state, d);
}

// Two 500k spheres through each other, joined by two faces into one piece.
void BM_SelfIntersectCrossingSpheres(benchmark::State& state)
{
    static const zqrepair::_s_mesh_data d = [] {
        zqrepair::_s_mesh_data a = makeSphere(500000, 50.0f), b = makeSphere(500000, 50.0f, 30.0f);
        const uint32_t base = static_cast<uint32_t>(a.vertices.size() / 3);
        a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
        for (uint32_t i : b.indices) a.indices.push_back(i + base);
        // The first edge of each sphere's first face, bridged.
        const uint32_t p0 = a.indices[0], p1 = a.indices[1], q0 = b.indices[0] + base, q1 = b.indices[1] + base;
        a.indices.insert(a.indices.end(), {p1, p0, q0, p1, q0, q1});
        a.normals.assign(a.indices.size(), 0.0f);
        return a;
    }();
    runSelfIntersect(state, d);
}

} // namespace

BENCHMARK(BM_RepairSphereStlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairAuto)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RepairStages)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepairPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelfIntersectSphere)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelfIntersectCrossingSpheres)->Unit(benchmark::kMillisecond)->Iterations(1);
