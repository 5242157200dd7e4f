// The repair library on large spheres: the automatic repair with its stages, its peak
// memory, and self-intersection removal through the spatial grid.
#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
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
#include "MeshLoader.h"
#include "STLParser.h"
#include "core/ModelRepairData.h"
#include "core/RepairModel.h"

namespace {

// A closed UV sphere of about `triangles` faces, centred at (cx, 0, 0).
zqrepair::_s_mesh_data makeSphere(int triangles, float radius, float cx = 0.0f)
{
    // Example: 1,000,000 gives sqrt(250000) = 500, so rings = 501 and segments = 1002. That makes
    // 1002 faces in each cap plus 2·1002 faces in each of 499 bands, 1,002,000 faces in all.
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
    // Vertex 0 is the north pole. Rings 1 to rings−1 follow with `segments` vertices each, and the
    // south pole comes last.
    vertex(0, 0, radius);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const double t = pi * r / rings, p = 2 * pi * s / segments;
            vertex(radius * std::sin(t) * std::cos(p), radius * std::sin(t) * std::sin(p), radius * std::cos(t));
        }
    vertex(0, 0, -radius);
    // The index of the south pole, the last vertex pushed.
    const uint32_t bottom = static_cast<uint32_t>(d.vertices.size() / 3 - 1);
    // `s % segments` maps s = segments back to 0, which closes the seam of each ring.
    auto ring = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + s % segments); };
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { d.indices.insert(d.indices.end(), {a, b, c}); };
    // The top cap: a fan from the pole to ring 1.
    for (int s = 0; s < segments; ++s) face(0, ring(1, s), ring(1, s + 1));
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Each quad between rings r and r+1 becomes two triangles. Their shared edge runs from
            // ring(r, s) to ring(r+1, s+1).
            face(ring(r, s), ring(r + 1, s), ring(r + 1, s + 1));
            face(ring(r, s), ring(r + 1, s + 1), ring(r, s + 1));
        }
    // The order is reversed against the top cap. Each edge next to the last ring is then used once
    // in each direction, as the band faces use it, so the sphere is closed and consistently wound.
    for (int s = 0; s < segments; ++s) face(bottom, ring(rings - 1, s + 1), ring(rings - 1, s));
    // Zero-filled and sized to the index count.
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
        // Starts fall in [4, faces − 12), and a run is at most 8 faces, so it ends before faces −
        // 4. Runs can overlap or touch. `faces - 16` needs more than 16 faces.
        const size_t start = (h * 2654435761u) % (faces - 16) + 4;
        // The run length is 1 + h % 8, so from 1 to 8 faces.
        for (size_t k = 0; k < 1 + h % 8; ++k) drop[start + k] = true;
    }
    std::vector<uint32_t> kept;
    kept.reserve(d.indices.size());
    for (size_t f = 0; f < faces; ++f)
        if (!drop[f]) kept.insert(kept.end(), d.indices.begin() + 3 * f, d.indices.begin() + 3 * f + 3);
    // Only faces are removed. The vertex array stays as it was.
    d.indices.swap(kept);
    d.normals.assign(d.indices.size(), 0.0f);
    return d;
}

// One holed sphere per triangle count, built on first use and reused by every benchmark and
// argument after that. References into a std::map stay valid as more entries are added.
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
    // CLOCK_THREAD_CPUTIME_ID counts only the processor time of the calling thread.
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double msSince(double start) { return cpuMs() - start; }

// Turns flat float triples into Vector3s. The indices are copied as they are, and each face gets
// the same constant normal.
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
    // The holed sphere is written once as an STL file. The lambda is what each pass calls to load
    // that file back.
    runBenchLoad(state, saveBenchStl(path, toMesh(d), true), "could not write the STL file", triangles,
                 [&path](zqmesh::Mesh& mesh) {
                     QuietStdout quiet;
                     zqmesh::STLParser parser(nullptr);
                     return parser.loadMesh(mesh, path, nullptr);
                 });
}

void BM_RepairAuto(benchmark::State& state)
{
    // The argument is the sphere's approximate triangle count, for example 1,000,000.
    const zqrepair::_s_mesh_data& d = holed(static_cast<int>(state.range(0)));
    double construct = 0, repair = 0;
    for (auto _ : state) {
        zqrepair::_s_mesh_data out;
        QuietStdout quiet;
        double t = cpuMs();
        // Construction and repairAuto go into separate totals, both measured in thread CPU time.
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

// Declared here because BM_RepairStages uses it, and it is defined further down.
const zqrepair::_s_mesh_data& largeHoles();

// Construction, every stage and the write-back timed one by one.
void BM_RepairStages(benchmark::State& state)
{
    // -1: the sphere with 30 large holes.
    const zqrepair::_s_mesh_data& d = state.range(0) < 0 ? largeHoles() : holed(static_cast<int>(state.range(0)));
    // The order of the labels must match ms: construct goes in slot 0, the seven stage calls fill
    // slots 1 to 7 in the order they are written, and writeBack goes in slot 8.
    const char* names[] = {"construct", "fragments", "edges4", "edges3", "folded", "hangup", "findHole", "fillHole", "writeBack"};
    std::vector<double> ms(9, 0.0);
    for (auto _ : state) {
        QuietStdout quiet;
        double t = cpuMs();
        zqrepair::ModelRepairData m(d);
        ms[0] += msSince(t);
        int i = 1;
        // Each call to stage adds its time to the next slot and moves i on by one. A stage's
        // position in the list therefore decides its label, and a new stage needs a new name and a
        // larger ms.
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
        // The write-back copies every position and the vertex ids of each face not marked deleted.
        stage([&] {
            zqrepair::_s_mesh_data out;
            out.vertices.reserve(m.m_positions.size() * 3);
            for (const zqrepair::Vector3& p : m.m_positions) out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
            for (const zqrepair::Face* f : m.m_faces)
                if (!f->deleted()) out.indices.insert(out.indices.end(), f->vertexIds, f->vertexIds + 3);
            benchmark::DoNotOptimize(out.indices.data());
        });
    }
    // Each counter is the total divided by the number of iterations.
    for (size_t k = 0; k < ms.size(); ++k) state.counters[std::string(names[k]) + "_ms"] = ms[k] / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(d.indices.size() / 3));
}

// Finds the line that starts with `key` in /proc/self/status. stol skips the spaces and stops at "
// kB", so the value is in kilobytes. Returns −1 when no line matches.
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
    // g_memoryProbe is a global, so this constructor runs before main. In the child process
    // started with REPAIR_MEMORY_PROBE, it repairs the sphere, prints the figure and leaves
    // through _exit before any benchmark runs. In a normal run it returns at once.
    MemoryProbe()
    {
        if (!std::getenv("REPAIR_MEMORY_PROBE")) return;
        const zqrepair::_s_mesh_data d = makeHoledSphere(1000000);
        long before, peak;
        {
            QuietStdout quiet;
            // VmHWM is the process's peak resident size. The difference between before and after
            // is how far the repair raised that peak: 200,000 kB before and 900,000 kB after
            // prints 700,000.
            before = statusKb("VmHWM:");
            zqrepair::_s_mesh_data out;
            zqrepair::RepairModel model(d);
            model.repairAuto(out, nullptr, nullptr);
            peak = statusKb("VmHWM:");
        }
        // The figure is written to stderr, because the parent's command sends the child's stdout
        // to /dev/null.
        std::fprintf(stderr, "%ld\n", peak - before);
        std::fflush(stderr);
        _exit(0);
    }
} g_memoryProbe;

void BM_RepairPeakMemory(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = holed(1000000);
    // Every float and uint32_t is 4 bytes, and dividing by 1 << 20 gives MiB. peakMb below divides
    // kB by 1024, which is the same unit.
    const double arraysMb = (d.vertices.size() + d.normals.size() + d.indices.size()) * 4.0 / (1 << 20);
    char self[4096] = {0};
    // readlink writes no terminating NUL. The zeroed buffer and the size − 1 limit keep the path
    // terminated.
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    double peakMb = 0;
    for (auto _ : state) {
        // The order of the redirections matters. 2>&1 first points stderr at the pipe, then
        // >/dev/null sends only stdout away, so fscanf reads the probe's figure.
        const std::string command = std::string("REPAIR_MEMORY_PROBE=1 '") + self + "' 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        long peakKb = -1;
        // When nothing can be parsed, peakKb stays −1 and the benchmark is marked as failed.
        if (!pipe || std::fscanf(pipe, "%ld", &peakKb) != 1) state.SkipWithError("the probe gave no figure");
        if (pipe) pclose(pipe);
        peakMb = peakKb / 1024.0;
    }
    state.counters["arrays_MB"] = arraysMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["times_arrays"] = peakMb / arraysMb;
}

// Only removeSelfInterSectFace is timed. Building and freeing the repair data happen with timing
// paused, and construction runs with the quiet guard held.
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
        // Candidate pairs per face, read after the call. For example, 3,000,000 candidates over
        // 1,002,000 faces gives about 2.99.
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
    // A static, so the sphere is built once however many times the benchmark runs.
    static const zqrepair::_s_mesh_data d = makeSphere(1000000, 50.0f);
    runSelfIntersect(state, d);
}

// Two 500k spheres through each other, joined by two faces into one piece.
void BM_SelfIntersectCrossingSpheres(benchmark::State& state)
{
    // Sphere b has its centre 30 units along x and the same radius of 50, so the two surfaces pass
    // through each other. Its indices are shifted by a's vertex count (`base`) so they point at
    // b's copied vertices.
    static const zqrepair::_s_mesh_data d = [] {
        zqrepair::_s_mesh_data a = makeSphere(500000, 50.0f), b = makeSphere(500000, 50.0f, 30.0f);
        const uint32_t base = static_cast<uint32_t>(a.vertices.size() / 3);
        a.vertices.insert(a.vertices.end(), b.vertices.begin(), b.vertices.end());
        for (uint32_t i : b.indices) a.indices.push_back(i + base);
        // The first edge of each sphere's first face, bridged.
        const uint32_t p0 = a.indices[0], p1 = a.indices[1], q0 = b.indices[0] + base, q1 = b.indices[1] + base;
        // The first bridge face runs p1→p0, the opposite direction to a's first face.
        a.indices.insert(a.indices.end(), {p1, p0, q0, p1, q0, q1});
        a.normals.assign(a.indices.size(), 0.0f);
        return a;
    }();
    runSelfIntersect(state, d);
}

// A closed sphere of about 120,000 faces with 30 long holes cut out, like a scan's: each a
// strip three faces rows deep, its rim 100 to 400 edges long.
const zqrepair::_s_mesh_data& largeHoles()
{
    static const zqrepair::_s_mesh_data d = [] {
        zqrepair::_s_mesh_data sphere = makeSphere(120000, 50.0f);
        // This must repeat makeSphere's arithmetic for 120,000: sqrt(30000) ≈ 173.2 gives rings =
        // 174 and segments = 348.
        const int rings = static_cast<int>(std::sqrt(120000 / 4.0)) + 1, segments = 2 * rings;
        const size_t faces = sphere.indices.size() / 3;
        std::vector<bool> drop(faces, false);
        // Face numbers: `segments` cap faces, then two per ring and segment.
        auto quad = [&](int r, int s) { return static_cast<size_t>(segments + 2 * ((r - 1) * segments + s % segments)); };
        for (int h = 0; h < 30; ++h) {
            // Strip h covers rows r0 to r0+2, with r0 = 8 + 5h. The last strip covers rows 153 to
            // 155, below the last band at 172. Lengths grow from 47 at h = 0 to 47 + 150 = 197 at
            // h = 29, and strips start at (37h) mod 348.
            const int r0 = 8 + 5 * h, length = 47 + h * 150 / 29, s0 = (h * 37) % segments;
            for (int r = r0; r < r0 + 3; ++r)
                for (int s = s0; s < s0 + length; ++s) drop[quad(r, s)] = drop[quad(r, s) + 1] = true;
        }
        zqrepair::_s_mesh_data out;
        // Every vertex is kept, so the vertices inside a strip stay in the array with no face
        // using them.
        out.vertices = sphere.vertices;
        for (size_t f = 0; f < faces; ++f)
            if (!drop[f]) out.indices.insert(out.indices.end(), sphere.indices.begin() + 3 * f, sphere.indices.begin() + 3 * f + 3);
        out.normals.assign(out.indices.size(), 0.0f);
        return out;
    }();
    return d;
}

// The rims of a mesh's holes: loops of vertex numbers, each edge used by one face, in the
// order of those faces' own winding.
std::vector<std::vector<uint32_t>> holeLoops(const std::vector<uint32_t>& indices)
{
    // Counts each directed edge, a→b, of every face.
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
        for (int k = 0; k < 3; ++k) ++directed[{indices[f + k], indices[f + (k + 1) % 3]}];
    std::map<uint32_t, uint32_t> next;  // rim edges, reversed so that a loop runs round its hole
    for (const auto& e : directed)
        if (!directed.count({e.first.second, e.first.first})) next[e.first.second] = e.first.first;
    std::vector<std::vector<uint32_t>> loops;
    while (!next.empty()) {
        std::vector<uint32_t> loop;
        // The walk starts at the smallest vertex left in the map and erases each step as it goes.
        // It stops when it reaches a vertex with no entry, and the starting vertex was the first
        // to be erased.
        uint32_t v = next.begin()->first;
        while (next.count(v)) {
            loop.push_back(v);
            const uint32_t w = next[v];
            next.erase(v);
            v = w;
        }
        loops.push_back(loop);
    }
    return loops;
}

// A plain ear-clipping pass: each loop projected on the plane of its Newell normal and cut
// ear by ear (an ear: a convex corner whose triangle holds no other corner of the loop).
size_t earClip(const std::vector<float>& v, const std::vector<uint32_t>& loop, std::vector<uint32_t>& out)
{
    // The Newell sum gives the loop's normal from its corners. It does not need the loop to be
    // convex.
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const float* a = &v[3 * loop[i]];
        const float* b = &v[3 * loop[(i + 1) % loop.size()]];
        nx += (a[1] - b[1]) * (a[2] + b[2]);
        ny += (a[2] - b[2]) * (a[0] + b[0]);
        nz += (a[0] - b[0]) * (a[1] + b[1]);
    }
    // A frame (u, w) of the plane.
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= len, ny /= len, nz /= len;
    // The start axis is y, or x when |nx| ≥ 0.9. Its component along the normal is removed and it
    // is scaled to length 1. w = n × u then completes the frame.
    double ux = std::fabs(nx) < 0.9 ? 0 : 1, uy = std::fabs(nx) < 0.9 ? 1 : 0, uz = 0;
    double d = ux * nx + uy * ny + uz * nz;
    ux -= d * nx, uy -= d * ny, uz -= d * nz;
    const double ul = std::sqrt(ux * ux + uy * uy + uz * uz);
    ux /= ul, uy /= ul, uz /= ul;
    const double wx = ny * uz - nz * uy, wy = nz * ux - nx * uz, wz = nx * uy - ny * ux;
    std::vector<double> px(loop.size()), py(loop.size());
    for (size_t i = 0; i < loop.size(); ++i) {
        const float* p = &v[3 * loop[i]];
        px[i] = p[0] * ux + p[1] * uy + p[2] * uz;
        py[i] = p[0] * wx + p[1] * wy + p[2] * wz;
    }
    // A positive value means c lies to the left of a→b in the (u, w) frame.
    auto cross = [&](size_t a, size_t b, size_t c) {
        return (px[b] - px[a]) * (py[c] - py[a]) - (py[b] - py[a]) * (px[c] - px[a]);
    };
    std::vector<size_t> left(loop.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    size_t made = 0;
    while (left.size() > 3) {
        bool cut = false;
        for (size_t i = 0; i < left.size() && !cut; ++i) {
            const size_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // Corners that turn the other way, or are straight, are not ears.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t p : left) {
                if (p == a || p == b || p == c) continue;
                // The ≥ 0 tests count a corner lying on the triangle's edge as inside, so such a
                // corner also blocks the ear.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {loop[a], loop[b], loop[c]});
            ++made;
            // The middle corner b is removed. `left` holds positions in `loop`, not vertex
            // numbers.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) {  // no ear (a degenerate rest): a fan closes it
            // The fan gives left.size() − 2 triangles from left[0]. These are counted with the
            // ears already cut.
            for (size_t i = 1; i + 1 < left.size(); ++i) out.insert(out.end(), {loop[left[0]], loop[left[i]], loop[left[i + 1]]});
            return made + left.size() - 2;
        }
    }
    // The last three corners make the final triangle. A loop of n corners that is clipped ear by
    // ear gives n − 2 triangles: a square gives one ear plus this one, so 2.
    out.insert(out.end(), {loop[left[0]], loop[left[1]], loop[left[2]]});
    return made + 1;
}

// The automatic repair of the large holes beside the plain ear-clipping of the same rims
// (goal: within 3 times), the clipping alone and with the finding of its rims. Processor
// time.
void BM_RepairLargeHoles(benchmark::State& state)
{
    const zqrepair::_s_mesh_data& d = largeHoles();
    // The loops are found once here to count the rim edges. They are found again inside the loop,
    // where that search is timed.
    std::vector<std::vector<uint32_t>> loops = holeLoops(d.indices);
    double repair = 0, clip = 0, construct = 0, rims = 0;
    size_t rimEdges = 0, clipped = 0;
    for (const auto& loop : loops) rimEdges += loop.size();
    for (auto _ : state) {
        zqrepair::_s_mesh_data out;
        QuietStdout quiet;
        double t = cpuMs();
        zqrepair::RepairModel model(d);
        construct += msSince(t);
        t = cpuMs();
        if (model.repairAuto(out, nullptr, nullptr) != 0) state.SkipWithError("repair failed");
        repair += msSince(t);
        // Finding the rims by an ordered map of directed edges, as a plain pass would.
        t = cpuMs();
        loops = holeLoops(d.indices);
        rims += msSince(t);
        t = cpuMs();
        std::vector<uint32_t> faces;
        clipped = 0;
        for (const auto& loop : loops) clipped += earClip(d.vertices, loop, faces);
        clip += msSince(t);
        benchmark::DoNotOptimize(faces.data());
        benchmark::DoNotOptimize(out.indices.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["faces"] = static_cast<double>(d.indices.size() / 3);
    state.counters["holes"] = static_cast<double>(loops.size());
    state.counters["rim_edges"] = static_cast<double>(rimEdges);
    state.counters["construct_ms"] = construct / n;
    state.counters["repairAuto_ms"] = repair / n;
    state.counters["earclip_ms"] = clip / n;
    // The max guards against division by zero. A ratio of the totals equals the ratio of the
    // per-iteration averages.
    state.counters["times_earclip"] = repair / std::max(clip, 1e-9);
    state.counters["rims_ms"] = rims / n;
    state.counters["times_rims_earclip"] = repair / std::max(rims + clip, 1e-9);
}

// A flat ring of `n` corners on each rim: the two round holes it leaves are filled corner
// by corner, and the filling gathers hundreds of faces at some corners (as the holes of
// scans do).
zqrepair::_s_mesh_data makeRing(int n)
{
    // Vertex 2i lies on the inner rim (radius 50) and 2i+1 on the outer rim (radius 60). Corner i
    // joins corner j, which wraps from n−1 back to 0. For n = 500 this gives 1000 vertices, 1000
    // faces and two rims of 500 edges each.
    zqrepair::_s_mesh_data d;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * pi * i / n;
        d.vertices.insert(d.vertices.end(), {static_cast<float>(50 * std::cos(a)), static_cast<float>(50 * std::sin(a)), 0.0f});
        d.vertices.insert(d.vertices.end(), {static_cast<float>(60 * std::cos(a)), static_cast<float>(60 * std::sin(a)), 0.0f});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        d.indices.insert(d.indices.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
    }
    d.normals.assign(d.indices.size(), 0.0f);
    return d;
}

// The largest number of faces around one corner after the repair.
size_t largestFan(const std::vector<uint32_t>& indices)
{
    // A vertex appears once in the index list for each face that uses it, so its count is its fan
    // size.
    std::map<uint32_t, size_t> around;
    size_t largest = 0;
    for (uint32_t v : indices) largest = std::max(largest, ++around[v]);
    return largest;
}

void BM_RepairRoundHoles(benchmark::State& state)
{
    const zqrepair::_s_mesh_data d = makeRing(static_cast<int>(state.range(0)));
    const std::vector<std::vector<uint32_t>> loops = holeLoops(d.indices);
    double repair = 0, clip = 0;
    size_t fan = 0;
    for (auto _ : state) {
        zqrepair::_s_mesh_data out;
        QuietStdout quiet;
        // Unlike BM_RepairAuto, construction here happens outside the measured span.
        zqrepair::RepairModel model(d);
        double t = cpuMs();
        if (model.repairAuto(out, nullptr, nullptr) != 0) state.SkipWithError("repair failed");
        repair += msSince(t);
        fan = largestFan(out.indices);
        t = cpuMs();
        std::vector<uint32_t> faces;
        for (const auto& loop : loops) earClip(d.vertices, loop, faces);
        clip += msSince(t);
        benchmark::DoNotOptimize(faces.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["largest_fan"] = static_cast<double>(fan);
    state.counters["repairAuto_ms"] = repair / n;
    state.counters["earclip_ms"] = clip / n;
    state.counters["times_earclip"] = repair / std::max(clip, 1e-9);
}

// Wall time of a command run to its end, in milliseconds; -1 when it could not run or
// failed. Its output goes to /dev/null.
double runMs(const std::vector<std::string>& argv)
{
    // The pointers point into argv's strings, which outlive the exec. const_cast is there only to
    // fit execvp's signature.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    timespec start {}, end {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    // The clock starts before fork, so creating the process and the exec both count.
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        // Reached only when execvp fails. Exit code 127 then makes the parent return −1.
        _exit(127);
    }
    int status = 0;
    // A run that fails, or exits nonzero, returns −1 before the end time is read.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    clock_gettime(CLOCK_MONOTONIC, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

double wallMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A real scan beside a repair tool of the system, in one run: the file read, repaired and
// written as binary STL by us, and by `admesh` with its checks, hole filling and
// orientation pass (goal: within 3 times its time). The scan is the `head.stl` of
// Debian's occt-misc, at QUILLON_SCAN_STL or where that package puts it; without the file
// or the tool the benchmark says so and measures nothing. Wall time of both, as the tool
// runs as a process.
void BM_RepairScanBesidePeer(benchmark::State& state)
{
    const char* given = std::getenv("QUILLON_SCAN_STL");
    const std::string scan = given ? given : "/usr/share/opencascade/data/stl/head.stl";
    const char* tool = std::getenv("QUILLON_PEER_REPAIR");
    const std::string peer = tool ? tool : "admesh";
    if (access(scan.c_str(), R_OK) != 0) {
        state.SkipWithError("no scan file (QUILLON_SCAN_STL, or Debian's occt-misc)");
        return;
    }
    BenchScratchDir dir("repair-scan");
    const std::string ours = dir.file("ours.stl"), theirs = dir.file("peer.stl");
    // The tool must first run with --help and exit 0. Otherwise the benchmark skips.
    if (runMs({peer, "--help"}) < 0) {
        state.SkipWithError("no peer repair tool (QUILLON_PEER_REPAIR, or Debian's admesh)");
        return;
    }
    double usMs = 0, repairMs = 0, peerMs = 0;
    size_t faces = 0;
    bool sound = false;
    for (auto _ : state) {
        // usMs covers the load, the conversion, the repair and the write of the result.
        const double start = wallMs();
        std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::MeshLoader::loadMesh(scan, nullptr, nullptr);
        if (!mesh) {
            state.SkipWithError("could not read the scan");
            return;
        }
        zqrepair::_s_mesh_data data;
        data.vertices.reserve(mesh->m_vertices.size() * 3);
        for (const zqmesh::Vector3& v : mesh->m_vertices) data.vertices.insert(data.vertices.end(), {v.x, v.y, v.z});
        // swap moves the indices into `data` without copying them, and leaves the mesh's index
        // array empty.
        data.indices.swap(mesh->m_indices);
        data.normals.assign(data.indices.size(), 0.0f);
        zqrepair::_s_mesh_data out;
        const double repairStart = wallMs();
        {
            zqrepair::RepairModel model(data);
            // `data` is reset once the model is built, which frees the input arrays during the
            // repair. This relies on the model no longer needing them after its constructor.
            data = zqrepair::_s_mesh_data();
            if (model.repairAuto(out, nullptr, nullptr) != 0) state.SkipWithError("repair failed");
            // The report is read while the model still exists, inside this block.
            sound = model.report().sound();
        }
        repairMs += wallMs() - repairStart;
        auto repaired = std::make_shared<zqmesh::Mesh>("scan");
        for (size_t i = 0; i + 2 < out.vertices.size(); i += 3)
            repaired->m_vertices.emplace_back(out.vertices[i], out.vertices[i + 1], out.vertices[i + 2]);
        // Normals are rebuilt from triples of out.normals.
        for (size_t i = 0; i + 2 < out.normals.size(); i += 3)
            repaired->m_normals.emplace_back(out.normals[i], out.normals[i + 1], out.normals[i + 2]);
        repaired->m_indices.swap(out.indices);
        faces = repaired->m_indices.size() / 3;
        if (zqmesh::MeshLoader::saveMesh(ours, {{repaired, zqmesh::Matrix4::identity}}, true, nullptr, nullptr) != 0)
            state.SkipWithError("could not write the result");
        usMs += wallMs() - start;
        // The peer reads the original scan on every pass, and its time is measured with the same
        // monotonic clock.
        const double p = runMs({peer, "--nearby", "--remove-unconnected", "--fill-holes",
                                "--normal-directions", "--normal-values", "--write-binary-stl=" + theirs, scan});
        if (p < 0) {
            state.SkipWithError("the peer repair tool failed");
            return;
        }
        peerMs += p;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["sound"] = sound ? 1 : 0;
    state.counters["read_repair_write_ms"] = usMs / n;
    state.counters["repair_ms"] = repairMs / n;
    state.counters["peer_ms"] = peerMs / n;
    state.counters["times_peer"] = usMs / std::max(peerMs, 1e-9);
}

} // namespace

// Fixed iteration counts keep these long runs to one to three passes. BM_RepairStages is
// registered twice: once with −1 for the large-hole sphere, and once for three sizes of holed
// sphere.
BENCHMARK(BM_RepairScanBesidePeer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepairRoundHoles)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepairLargeHoles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepairStages)->Arg(-1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepairSphereStlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairAuto)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RepairStages)->Arg(250000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepairPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelfIntersectSphere)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelfIntersectCrossingSpheres)->Unit(benchmark::kMillisecond)->Iterations(1);
